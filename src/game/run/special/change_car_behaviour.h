#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

/// The trigger on a transform truck: when the player's car, having climbed the ramp, drives into it, the car turns
/// into the vehicle the truck carries. It fires once per set-up of the truck.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the level root may be missing (a truck set up on its own:
/// then nobody hears of the change).
class ChangeCarBehaviour : public engine::Component {
  TORVANE_COMPONENT(ChangeCarBehaviour, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ChangeCarBehaviour>& type);

  void OnCreate();
  void OnTriggerEnter(engine::Collider& other);

  /// The truck arms or disarms the trigger when it is set up.
  void TriggerActive(bool value) { triggerActive = value; }
  bool TriggerActive() const { return triggerActive; }

 private:
  engine::Ref<engine::Node> truck;
  bool triggerActive = true;
};
