/*
 * Turns a node about a pivot, writing its local rotation and position together. Looping just
 * steps; swinging steps first, then tests the new angle and flips `rotationDir`, which takes
 * effect on the next step. A swinging object with no limits stands still.
 */
#include "game/ui/effects/rotation_around.h"

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"

#include <cmath>

void RotationAround::Describe(engine::TypeInfo<RotationAround>& type) {
  type.Field("type", &RotationAround::type)
      .Field("Pivot", &RotationAround::Pivot)
      .Field("RotateX", &RotationAround::RotateX)
      .Field("RotateY", &RotationAround::RotateY)
      .Field("RotateZ", &RotationAround::RotateZ)
      .Field("speed", &RotationAround::speed)
      .Field("ABAngles", &RotationAround::ABAngles)
      .Field("rotationDir", &RotationAround::rotationDir);
}

void RotationAround::OnFixedStep() {
  const float step = Time().FixedDelta();
  if (type == RotationType::Loop) {
    Step(step);
  } else if (!ABAngles.empty()) {
    Step(step);
    CheckLimits();
  }
}

void RotationAround::Step(float step) {
  engine::Node* node = GetNode();
  engine::Quat rotation = node->LocalRotation();
  // The pivot's place in the parent's frame under the old rotation; taking off the newly rotated
  // offset below keeps that point fixed.
  engine::Vec3 position = node->LocalPosition() + rotation * Pivot;
  const float angle = glm::radians(speed * static_cast<float>(rotationDir) * step);
  if (RotateX) rotation = rotation * glm::angleAxis(angle, engine::Vec3(1, 0, 0));
  if (RotateY) rotation = rotation * glm::angleAxis(angle, engine::Vec3(0, 1, 0));
  if (RotateZ) rotation = rotation * glm::angleAxis(angle, engine::Vec3(0, 0, 1));
  position -= rotation * Pivot;
  node->SetLocalRotation(rotation);
  node->SetLocalPosition(position);
}

void RotationAround::CheckLimits() {
  const engine::Vec3 euler = GetNode()->LocalEulerAngles();
  // The first enabled axis, in the order X, Y, Z, is the one tested.
  float a = RotateX ? euler.x : RotateY ? euler.y : RotateZ ? euler.z : 0.0f;
  a = std::fmod(a, 360.0f);
  // `fmod` keeps the sign, so -31 becomes 329, which is past a negative-side limit of 330.
  if (a < 0) a += 360.0f;
  if (a < 180 && a > ABAngles[0]) rotationDir = -rotationDir;
  // A single angle swings only on the positive side.
  if (a > 180 && ABAngles.size() > 1 && a < ABAngles[1]) rotationDir = -rotationDir;
}

TORVANE_REGISTER(RotationAround);
