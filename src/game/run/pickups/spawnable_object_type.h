#pragma once

#include "engine/scene/component.h"
#include "game/run/game_enums.h"

/// The pool type of a spawned road object: what it is reported as when collected, and where it goes back. The spawn
/// manager adds it to an object that lacks it and sets the type at every placement; its schedule (distances,
/// priorities, the special-event flags) lives in its own records, not here.
class SpawnableObjectType : public engine::Component {
  TORVANE_COMPONENT(SpawnableObjectType, engine::Component)

 public:
  static void Describe(engine::TypeInfo<SpawnableObjectType>& type);

  torvane::ObjectType type = torvane::ObjectType::None;
};
