#pragma once

#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

/// The player car's control, on the object tagged "Player": it holds the car on its lane at its target speed by
/// velocity changes each physics step, and handles turbo, slipstream, jumps and hits. Its accessors are the run's
/// view of the car.
///
/// TODO: the whole control (lanes, speeds, turbo, draft, jumps, hits, power states) and its description for scenes;
/// only what the follow camera reads is here.
class PlayerKinematics : public engine::Component {
  TORVANE_COMPONENT(PlayerKinematics, engine::Component)

 public:
  /// The car's physics body, or null without one.
  engine::Rigidbody* Body() const { return GetNode()->Get<engine::Rigidbody>(); }
};
