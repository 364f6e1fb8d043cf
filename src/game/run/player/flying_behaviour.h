#pragma once

#include "engine/scene/component.h"

#include <cstdint>

/// The flight height of a flying special vehicle: take-off to `flyingHeight`, level flight, landing.
class FlyingBehaviour : public engine::Component {
  TORVANE_COMPONENT(FlyingBehaviour, engine::Component)

 public:
  enum class FlyingStates : int32_t { None = 0, TakeOff = 1, Flying = 2, Landing = 3 };

  static void Describe(engine::TypeInfo<FlyingBehaviour>& type);
  void OnFixedStep();

  void StartFlying() { state = FlyingStates::TakeOff; }
  void EndFlying() { state = FlyingStates::Landing; }
  void TestFlying();
  bool IsFLying() const { return state != FlyingStates::None; }
  FlyingStates State() const { return state; }

  float flyingHeight = 5;
  float verticalSpeed = 2;  // units per second

 private:
  FlyingStates state = FlyingStates::None;
};
