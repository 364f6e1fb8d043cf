#pragma once

#include "engine/scene/component.h"
#include "game/run/game_enums.h"

/// The pool type of a spawned road object: what it is reported as when collected, and where it goes back.
///
/// TODO: the spawn manager's own fields of this component (spawn distances, lanes, the special-event flags) come with
/// the traffic; only the type is here, because the pick-ups and their prefabs need it now.
class SpawnableObjectType : public engine::Component {
  TORVANE_COMPONENT(SpawnableObjectType, engine::Component)

 public:
  static void Describe(engine::TypeInfo<SpawnableObjectType>& type);

  torvane::ObjectType type = torvane::ObjectType::None;
};
