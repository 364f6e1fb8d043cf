/*
 * After each physics step, looks back along the straight line from the last position to the
 * present one and pulls the body back if a ray along it hits something. Sizes are measured once at
 * creation, so a collider resized later keeps its old limits.
 */
#include "game/run/player/dont_go_through_things.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>

TORVANE_REGISTER(DontGoThroughThings);

void DontGoThroughThings::Describe(engine::TypeInfo<DontGoThroughThings>& type) {
  type.Field("layerMask", &DontGoThroughThings::layerMask)
      .Field("skinWidth", &DontGoThroughThings::skinWidth)
      .Handler("OnBallRespawn", &DontGoThroughThings::OnBallRespawn);
}

void DontGoThroughThings::OnCreate() {
  myRigidbody = GetNode()->Get<engine::Rigidbody>();
  previousPosition = GetNode()->Position();
  if (const engine::Collider* collider = GetNode()->Get<engine::Collider>()) {
    const engine::Vec3 half = collider->GetBounds().Extents();
    minimumExtent = std::min({half.x, half.y, half.z});
  }
  // With a smallest half-extent of 0.5 and a skin of 0.1 this is 0.45: the body's position is put
  // 0.45 before the hit point, measured along its path.
  partialExtent = minimumExtent * (1 - skinWidth);
  sqrMinimumExtent = minimumExtent * minimumExtent;
}

void DontGoThroughThings::OnFixedStep() {
  engine::Rigidbody* body = myRigidbody.Get();
  engine::PhysicsWorld* physics = GetWorld().Physics();
  if (!body || !physics) return;
  const engine::Vec3 movement = body->Position() - previousPosition;
  const float sqrLength = glm::dot(movement, movement);
  // The strict comparison also keeps a zero movement out, so the division by `length` below has a
  // nonzero divisor.
  if (sqrLength > sqrMinimumExtent) {
    const float length = std::sqrt(sqrLength);
    engine::RaycastHit hit;
    if (physics->Raycast(previousPosition, movement / length, hit, length, layerMask)) {
      body->SetPosition(hit.point - (movement / length) * partialExtent);
    }
  }
  // Read again after a possible correction, so that the next ray starts where the body was put.
  previousPosition = body->Position();
}
