#pragma once

#include "engine/scene/component.h"
#include "game/core/signal.h"

#include <string>

namespace engine {
class Collider;
}

/// Lets scene content react to the car: when an object tagged `tag` enters this object's trigger, `onEnter` fires
/// once. Taking the object again (a road block reused from its cache) re-arms it.
class PlayerTriggerSignal : public engine::Component {
  TORVANE_COMPONENT(PlayerTriggerSignal, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PlayerTriggerSignal>& type);

  void OnEnable() { fired = false; }
  void OnTriggerEnter(engine::Collider& other);
  bool Fired() const { return fired; }

  std::string tag = "Player";
  KVX::Core::Signal onEnter = KVX::Core::Signal::CreateVoid();

 private:
  bool fired = false;
};
