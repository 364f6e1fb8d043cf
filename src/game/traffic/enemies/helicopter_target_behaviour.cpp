/*
 * Turns the spot's trigger contacts into the messages OnTargetEntered and OnTargetExit for the
 * helicopter's node, ignoring other objects and a disarmed spot.
 */
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "game/traffic/enemies/helicopter_behaviour.h"

#include <algorithm>

TORVANE_REGISTER(HelicopterTargetBehaviour);

namespace {
const engine::Name kPlayerTag("Player");
}

void HelicopterTargetBehaviour::Describe(engine::TypeInfo<HelicopterTargetBehaviour>& type) {
  type.Field("helicopterRef", &HelicopterTargetBehaviour::helicopterRef);
}

void HelicopterTargetBehaviour::OnTriggerEnter(engine::Collider& other) {
  // A hidden spot (the spotlight off) must not put the car on air.
  if (!armed || other.GetNode()->Tag() != kPlayerTag) return;
  // The flag is -1 outside and 0 inside. It is no count of contacts: a second entry leaves it at
  // 0, and one exit brings it to -1.
  flagEnter = std::clamp(flagEnter + 1, -1, 0);
  if (flagEnter == 0 && helicopterRef) helicopterRef->Send(engine::Name("OnTargetEntered"));
}

void HelicopterTargetBehaviour::OnTriggerExit(engine::Collider& other) {
  if (!armed || other.GetNode()->Tag() != kPlayerTag) return;
  flagEnter = std::clamp(flagEnter - 1, -1, 0);
  if (flagEnter == -1 && helicopterRef) helicopterRef->Send(engine::Name("OnTargetExit"));
}
