#pragma once

#include "engine/scene/component.h"

namespace engine {
class Collider;
}

/// The checkpoint's volume on the road: the first time the car tagged "Player" enters it, the checkpoint counts
/// (achievements, then the UI root's checkpoint step). Leaving re-arms it, and so does taking it again from its pool.
class CheckpointTrigger : public engine::Component {
  TORVANE_COMPONENT(CheckpointTrigger, engine::Component)

 public:
  static void Describe(engine::TypeInfo<CheckpointTrigger>& type);

  void OnEnable() { entered = false; }
  void OnTriggerEnter(engine::Collider& other);
  void OnTriggerExit(engine::Collider& other);
  bool Entered() const { return entered; }

 private:
  bool entered = false;
};
