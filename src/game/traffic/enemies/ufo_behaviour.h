#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <vector>

namespace engine {
class Collider;
}

/// The UFO's wobble: a slow roll and pitch and a bob, from the time since creation.
///
/// The run's sounds are optional: without them the saucer is silent.
class UfoBehaviour : public engine::Component {
  TORVANE_COMPONENT(UfoBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UfoBehaviour>& type);

  void OnFixedStep();

  float zMaxAngle = 6;
  float xMaxAngle = 8;
  float zRotationSpeed = 3;
  float xRotationSpeed = 2;
  float yMaxHeightFactor = 0.8f;
  float yMaxHeightSpeed = 4;

 private:
  float startFlyingTime = 0;
};

/// The tractor beam under the UFO: traffic and police caught in it rise and shrink until they touch the UFO and are
/// swallowed with a pulse of the body.
class UfoTrigger : public engine::Component {
  TORVANE_COMPONENT(UfoTrigger, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UfoTrigger>& type);

  void OnTriggerEnter(engine::Collider& other);
  void OnFrame();
  void OnExitFromUfo(engine::Node* car);
  void OnFlyingEnded() { carInsideCone.clear(); }
  size_t HeldCount() const { return carInsideCone.size(); }

  float upSpeed = 8.5f;
  float scaleSpeed = 1.4f;

 private:
  engine::Routine Pulse();

  std::vector<engine::Ref<engine::Node>> carInsideCone;
};
