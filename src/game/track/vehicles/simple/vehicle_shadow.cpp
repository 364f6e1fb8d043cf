/*
 * Averages the ground points and normals of one wheel set each frame, moves its own node there,
 * then turns the node so that the wheels' heading runs along the ground. Nothing moves until the
 * wheel set has sized its per-wheel state.
 */
#include "game/track/vehicles/simple/vehicle_shadow.h"

#include "engine/scene/node.h"
#include "game/core/math/kvx_math.h"
#include "game/core/math/kvx_vector3.h"
#include "game/track/vehicles/simple/wheel_ray.h"

using KVX::Math::KVXMath;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehicleShadow);

void VehicleShadow::Describe(engine::TypeInfo<VehicleShadow>& type) {
  type.Field("wheelRay", &VehicleShadow::wheelRay).Field("offset", &VehicleShadow::offset);
}

void VehicleShadow::OnFrame() {
  const WheelRay* wheels = wheelRay.Get();
  if (!wheels || !wheels->HasWheels()) return;
  KVXVector3 point = KVXVector3::zero;
  // The mean normal is left unnormalised: on level ground it is up, and only its direction turns the shadow.
  KVXVector3 normal = KVXVector3::zero;
  const int count = wheels->WheelCount();
  for (int i = 0; i < count; ++i) {
    point = point + wheels->GetGroundPosition(i);
    normal = normal + wheels->GetGroundNormal(i);
  }
  // HasWheels has ruled out an empty set, so the count is at least one.
  point = point * (1.0f / static_cast<float>(count));
  normal = normal * (1.0f / static_cast<float>(count));
  engine::Node* shadow = GetNode();
  shadow->SetPosition(point + normal * offset);
  const float normalSquared = KVXVector3::Dot(normal, normal);
  // Normals that cancel out give no plane to lie in, so the node keeps its last rotation.
  if (normalSquared <= KVXMath::Epsilon) return;
  const KVXVector3 heading = wheels->GetNode()->Forward();
  // Dividing by the squared length makes up for a normal that isn't unit: heading (0, 0, 1) and
  // normal (0, 1, 1) give (0, -0.5, 0.5).
  const KVXVector3 along = heading - normal * (KVXVector3::Dot(heading, normal) / normalSquared);
  if (KVXVector3::Dot(along, along) <= KVXMath::Epsilon) return;
  shadow->SetRotation(engine::LookRotation(along, normal));
}
