/*
 * Reads the keyboard afresh whenever the vehicle asks, keeping no state of its own; without an
 * input system every control is at rest.
 */
#include "game/track/vehicles/inputs/vehicle_inputs.h"

#include "engine/input/input_system.h"
#include "engine/scene/world.h"

#include <cmath>

TORVANE_REGISTER(VehicleInputs);
TORVANE_REGISTER(KeyboardInputs);

namespace {
constexpr float kSteeringShape = 0.55f;
}  // namespace

void KeyboardInputs::Describe(engine::TypeInfo<KeyboardInputs>& type) {
  type.Handler("SetAIEnabled", &KeyboardInputs::SetAIEnabled).Handler("DisableInputs", &KeyboardInputs::DisableInputs);
}

float KeyboardInputs::Axis(bool negative, bool positive) const {
  // Opposite keys held together cancel out to 0.
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

float KeyboardInputs::Throttle() const {
  const engine::InputSystem* input = GetWorld().Input();
  if (!input) return 0;
  return Axis(input->GetKey(engine::Key::Down), input->GetKey(engine::Key::Up));
}

float KeyboardInputs::Steering() const {
  const engine::InputSystem* input = GetWorld().Input();
  if (!input) return 0;
  const float h = Axis(input->GetKey(engine::Key::Left), input->GetKey(engine::Key::Right));
  // The sign is taken off first because pow gives NaN for a negative base with a fractional
  // exponent. The exponent would raise 0.5 to about 0.68, but Axis yields only -1, 0 or 1, which
  // keep their size.
  return (h < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(h), kSteeringShape);
}

bool KeyboardInputs::Handbrake() const {
  const engine::InputSystem* input = GetWorld().Input();
  return input && input->GetKey(engine::Key::Space);
}
