/*
 * Hands its object to the car as the chassis graphics, then places the shadow each frame while the
 * car is simulating. At other times the shadow stays where it was last put.
 */
#include "game/track/vehicles/companions/chassis_graphics.h"

#include "engine/scene/node.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(ChassisGraphics);

namespace {
constexpr float kShadowLift = 0.05f;
}  // namespace

void ChassisGraphics::Describe(engine::TypeInfo<ChassisGraphics>& type) {
  type.Field("heightOffset", &ChassisGraphics::heightOffset)
      .Field("vehiclePhysics", &ChassisGraphics::vehiclePhysics)
      .Field("shadow", &ChassisGraphics::shadow)
      .Field("shadowIsProjector", &ChassisGraphics::shadowIsProjector);
}

void ChassisGraphics::Init() {
  if (initialized) return;
  // Set before the search, so a later call does nothing even if no car was found.
  initialized = true;
  if (!vehiclePhysics) vehiclePhysics = GetNode()->GetInParent<VehiclePhysics>();
  if (VehiclePhysics* car = vehiclePhysics.Get()) car->SetChassisGraphics(GetNode(), heightOffset);
}

void ChassisGraphics::OnFrame() {
  const VehiclePhysics* car = vehiclePhysics.Get();
  engine::Node* shade = shadow.Get();
  if (!car || !car->Simulating() || !shade) return;
  const KVXVector3 forward = car->Transform().zAxis();
  if (shadowIsProjector) {
    // Looking straight down leaves the heading open; the car's forward as the up direction makes
    // the shadow turn with it.
    shade->SetRotation(KVXQuaternion::LookRotation(KVXVector3::down, forward));
    return;
  }
  KVXVector3 contact = KVXVector3::zero;
  KVXVector3 normal = KVXVector3::zero;
  for (int i = 0; i < 4; ++i) {
    contact = contact + car->GetWheelContactProperties(i).position;
    normal = normal + car->GetWheelContactProperties(i).normal;
  }
  contact = contact / 4;
  normal = normal.normalized();
  // Only the height comes from the wheels: level contacts at 2 put the shadow at 2.05, under this
  // object's x and z.
  const KVXVector3 at(GetNode()->Position().x, (contact + normal * kShadowLift).y, GetNode()->Position().z);
  // Removing the part along the normal lays the heading in the road's plane.
  const KVXVector3 along = (forward - normal * KVXVector3::Dot(forward, normal)).normalized();
  shade->SetPositionAndRotation(at, KVXQuaternion::LookRotation(along, normal));
}
