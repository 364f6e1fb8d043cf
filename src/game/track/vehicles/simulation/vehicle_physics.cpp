/*
 * Sets a vehicle up from its XML file and answers questions about its wheels, grip, steering and
 * speed. Init builds and primes the parts, records the reference mass values and finally turns
 * simulation on. Geometry works from a cached body pose: CachePose must run before wheel
 * positions, conversions to vehicle space or graphics placement can be right. Wheels 0 and 1 are
 * the front pair, 2 and 3 the rear, with even indices on the left; the per-wheel arrays share this
 * order. Setters for tyres, springs, mass centre and torque curve change the built parts in place.
 */
#include "game/track/vehicles/simulation/vehicle_physics.h"

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/finite_state_machine.h"
#include "game/core/math/kvx_math.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/vehicles/companions/chassis_graphics.h"
#include "game/track/vehicles/companions/vehicle_sounds.h"
#include "game/track/vehicles/inputs/vehicle_inputs.h"
#include "game/track/vehicles/simple/vehicles_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

using KVX::Math::KVXMath;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;
using KVX::Racing::VehicleUtils;

TORVANE_REGISTER(VehiclePhysics);

namespace {
// Least vertical component of a contact normal that counts as ground. It admits surfaces tilted up
// to about 41 degrees from level, since cos 41.4° is 0.75.
constexpr float kGroundNormal = 0.75f;
}  // namespace

void VehiclePhysics::Describe(engine::TypeInfo<VehiclePhysics>& type) {
  type.Field("xml", &VehiclePhysics::xml)
      .Field("enablePhysics", &VehiclePhysics::enablePhysics)
      .Field("immediateGearDown", &VehiclePhysics::immediateGearDown)
      .Field("autoShiftEnabled", &VehiclePhysics::autoShiftEnabled)
      .Field("autoShiftInNeuter", &VehiclePhysics::autoShiftInNeuter)
      .Field("limitSpeed", &VehiclePhysics::limitSpeed)
      .Field("cameraFSM", &VehiclePhysics::cameraFSM)
      .Field("frontTyreSlideBiasOffs", &VehiclePhysics::frontTyreSlideBiasOffs)
      .Field("rearTyreSlideBiasOffs", &VehiclePhysics::rearTyreSlideBiasOffs)
      .Handler("SetAIEnabled", &VehiclePhysics::SetAIEnabled);
}

VehiclePhysics::VehiclePhysics() = default;
VehiclePhysics::~VehiclePhysics() = default;

void VehiclePhysics::OnCreate() {
  dynamicStart = -1;
  RefreshInputs();
  trackData = GetNode()->Get<VehicleTrackData>();
  myCollider = GetNode()->Get<engine::Collider>();
  // A missing layer gives a negative index, which must not reach the shift below; the mask then
  // stays as it was.
  const int ignoreRaycast = engine::LayerTable::Index("Ignore Raycast");
  if (ignoreRaycast >= 0) ignoreLayers |= 1u << ignoreRaycast;
}

void VehiclePhysics::OnDestroy() {
  if (VehiclesManager* manager = VehiclesManager::Instance()) manager->RemoveVehicle(GetNode());
}

// Replaces the whole list with the input components now on the node, so it has to run again after
// one is added or removed.
void VehiclePhysics::RefreshInputs() {
  std::vector<VehicleInputs*> found;
  GetNode()->GetAll<VehicleInputs>(found);
  inputs.assign(found.begin(), found.end());
}

void VehiclePhysics::ResetInputs() {
  throttleFromInput = steeringFromInput = 0;
  handbrakeFromInput = false;
}

// Prefers the time manager's master source and falls back to the frame clock when there is no
// manager or no source.
float VehiclePhysics::MasterTime() const {
  if (const TimeManager* time = TimeManager::Instance()) {
    if (time->MasterSource()) return time->MasterSource()->TotalTime();
  }
  return static_cast<float>(Time().Time());
}

// The flag is set before anything can fail, so a failed set-up is not retried by a later call.
// Each early return leaves before `simulating` is turned on.
void VehiclePhysics::Init() {
  if (initialized) return;
  initialized = true;
  rigidBody = GetNode()->Get<engine::Rigidbody>();
  engine::Rigidbody* body = rigidBody.Get();
  // Keeps the sign of the world's Y component, negative when gravity pulls down; the friction
  // queries take its absolute value to get a wheel load.
  if (engine::PhysicsWorld* physics = GetWorld().Physics()) gravity = physics->Gravity().y;
  if (body) {
    prevAngularDrag = body->AngularDrag();
    prevLinearDrag = body->Drag();
  }
  engine::Result<std::string> text = GetWorld().Assets().ReadText(xml);
  if (!text) {
    engine::Log::Error("VehiclePhysics: {} has no readable vehicle file {}: {}", GetNode()->GetName(), xml,
                       text.Error());
    return;
  }
  // The file is parsed before the body is tested, so its errors are collected and logged even when
  // the rigid body is missing.
  if (!ParseVehicleXml(text.Value(), xml) || !body) {
    for (const std::string& error : fileErrors) engine::Log::Error("{}", error);
    engine::Log::Error("VehiclePhysics: {} is not simulated", GetNode()->GetName());
    return;
  }
  for (int i = 0; i < 4; ++i) {
    // The offset is added to the bias the tyre already has. Running this twice would add it twice,
    // which the guard at the top of Init prevents.
    if (tyres[i]) tyres[i]->SlideBias(tyres[i]->SlideBias() + (i < 2 ? frontTyreSlideBiasOffs : rearTyreSlideBiasOffs));
  }
  // The file sets the centre of mass; the inertia is the colliders' own about it, and later moves of the centre
  // shift it by the parallel-axis rule.
  body->ResetInertiaTensor();
  // These two values are the fixed reference for RefreshCenterOfMass, so they are read after the
  // tensor has been reset.
  originalCenterOfMass = body->CenterOfMass();
  originalInertiaTensor = body->InertiaTensor();
  // The wheel positions and WorldToVehicle calls below read the cached pose, so it has to be taken
  // first.
  CachePose();
  enginePart->SetInitialConditions();
  for (auto& wheel : wheels) wheel->SetInitialConditions();
  for (int i = 0; i < 4; ++i) {
    wheelVelocities[i] = lastSuspensionForce[i] = KVXVector3::zero;
    wheelContacts[i] = {};
    wheelRaycastHits[i] = {};
    asActive[i] = false;
    // Fraction 1 is full suspension travel, so this is the wheel's fully pressed-in position,
    // stored in vehicle space.
    localWheelsRestPosition[i] = WorldToVehicle(GetWheelPositionAtDisplacement(i, 1));
  }
  // Seeds the positions that PlaceGraphics draws the wheels at, using each suspension's current
  // displacement.
  for (int i = 0; i < 4; ++i) prevWheelPositions[i] = GetWheelPosition(i);
  if (VehicleSounds* sounds = Get<VehicleSounds>()) sounds->Init();
  if (VehiclesManager* manager = VehiclesManager::Instance()) {
    if (!manager->HasVehicle(GetNode())) manager->AddVehicle(GetNode());
  }
  simulating = true;
}

float VehiclePhysics::Mass() const { return rigidBody ? rigidBody->Mass() : 0; }

KVXVector3 VehiclePhysics::Velocity() const { return rigidBody ? KVXVector3(rigidBody->Velocity()) : KVXVector3::zero; }

// Uses the pose from the last CachePose, not the live body. The translation is removed first, then
// the rotation; no scale is applied.
KVXVector3 VehiclePhysics::WorldToVehicle(KVXVector3 point) const {
  return cachedRBOri.inverse() * (point - cachedRBPos);
}

bool VehiclePhysics::WheelOnGround(int i) const { return suspensions[i] && suspensions[i]->Displacement() > 0; }

bool VehiclePhysics::WheelsOnGround() const {
  for (int i = 0; i < 4; ++i) {
    if (WheelOnGround(i)) return true;
  }
  return false;
}

// True for a body resting on its shell as well as on its wheels: the counter covers collider
// contacts, the second test the suspensions.
bool VehiclePhysics::IsOnGround() const { return isOnGroundCounter > 0 || WheelsOnGround(); }

float VehiclePhysics::AerodynamicDragCoeff() const {
  float sum = 0;
  for (const auto& wing : wings) sum += wing.GetAerodynamicDragCoeff();
  return sum;
}

float VehiclePhysics::AerodynamicDownforceCoeff() const {
  float sum = 0;
  for (const auto& wing : wings) sum += wing.GetAerodynamicDownforceCoeff();
  return sum;
}

float VehiclePhysics::LongitudinalFrictionCoeff() const {
  float sum = 0;
  // An even share of the weight on each wheel, whatever the real load transfer. With 1200 kg and
  // gravity -9.81 its size is 2943 N.
  const float quarterLoad = gravity * Mass() * 0.25f;
  for (const auto& tyre : tyres) {
    if (tyre) sum += tyre->GetMaximumLongitudinalForce(std::fabs(quarterLoad));
  }
  return sum * longitudinalFrictionCoeff / (gravity * Mass());
}

float VehiclePhysics::LateralFrictionCoeff() const {
  float sum = 0;
  const float quarterLoad = gravity * Mass() * 0.25f;
  for (const auto& tyre : tyres) {
    if (tyre) sum += tyre->GetMaximumLateralForce(std::fabs(quarterLoad), 0);
  }
  return sum * lateralFrictionCoeff / (gravity * Mass());
}

float VehiclePhysics::BestSteeringAngle() const {
  return tyres[0] ? tyres[0]->GetBestSteeringAngle(gravity * Mass() * 0.25f) : 0;
}

// The limit falls linearly with speed above `steeringMinSpeed`, down to a floor that is half as
// high again for AI drivers. With a maximum of 30 degrees, a threshold of 40 km/h and a ratio of
// 0.2, at 90 km/h the limit is 30 - 50 * 0.2 = 20 degrees; a minimum of 15 would leave that as it
// is for a player but raise it to 22.5 for AI.
float VehiclePhysics::MaxSteeringAngle() const {
  const float speedKmh = Velocity().magnitude() * VehicleUtils::ToKmh;
  const float excess = std::max(0.0f, speedKmh - steeringMinSpeed);
  return std::max(maxSteeringAngle - excess * steeringSpeedRatio, minSteeringAngle * (isAI ? 1.5f : 1.0f));
}

bool VehiclePhysics::IsDriveWheel(int index) const {
  switch (traction) {
    case VehicleUtils::Traction::RWD: return index == 2 || index == 3;
    case VehicleUtils::Traction::FWD: return index == 0 || index == 1;
    case VehicleUtils::Traction::AWD: return true;
  }
  return false;
}

// Speed as the driven wheels see it, from their spin and hub radius. It differs from the body's
// velocity when wheels slip or lock, and one wheel's radius stands for both on its axle.
float VehiclePhysics::GetSpeed() const {
  if (!wheels[0] || !wheels[2]) return 0;
  const float front = (wheels[0]->AngularVelocity() + wheels[1]->AngularVelocity()) * 0.5f * WheelHubRadius(0);
  const float rear = (wheels[2]->AngularVelocity() + wheels[3]->AngularVelocity()) * 0.5f * WheelHubRadius(2);
  switch (traction) {
    case VehicleUtils::Traction::FWD: return front;
    case VehicleUtils::Traction::RWD: return rear;
    case VehicleUtils::Traction::AWD: return (front + rear) * 0.5f;
  }
  return 0;
}

// Works back from the driven differential through the current gear. Side speeds of 50 and 54 rad/s
// with a final drive of 4 give 208 rad/s at the shaft; a gear ratio of 2 makes that 416 rad/s,
// which is then converted to RPM.
float VehiclePhysics::GetDriveshaftRPM() const {
  using Pos = VehicleUtils::DifferentialPos;
  const Pos driving = traction == VehicleUtils::Traction::AWD   ? Pos::CENTRAL
                      : traction == VehicleUtils::Traction::RWD ? Pos::REAR
                                                                : Pos::FRONT;
  const KVX::Racing::Differential* differential = differentials[static_cast<int>(driving)].get();
  if (!differential || !gearbox) return 0;
  return gearbox->GetClutchSpeed(differential->DriveshaftSpeed()) * VehicleUtils::ToRPM;
}

void VehiclePhysics::Freeze(bool resetVelocities) {
  if (resetVelocities && rigidBody) {
    rigidBody->SetVelocity({0, 0, 0});
    rigidBody->SetAngularVelocity({0, 0, 0});
  }
  freezed = true;
}

// Only records the request: the gearbox keeps its current gear here. A call during a pending shift
// replaces its target and restarts its timer. The clutch position is saved as the shift's starting
// point.
void VehiclePhysics::ShiftGears(int newGear, bool immediate) {
  if (!gearbox || !friction) return;
  remainingShiftTime = immediate ? 0.001f : gearbox->ShiftDelay();
  shiftGear = newGear;
  shifted = false;
  shiftClutchStart = friction->Position();
}

// Ackermann steering: the inner wheel takes the full angle `a` and the outer a smaller `b`, so
// both roll around one turning centre. A positive value turns left, making wheel 0 the inner one.
// With a = 30 degrees, a track of 1.5 and a wheelbase of 2.5, cot b = 1.732 + 0.6, so b is about
// 23.2 degrees.
void VehiclePhysics::SetSteering(float value) {
  if (!wheels[0] || !wheels[1] || !wheels[2]) return;
  // The lower bound keeps tan(a) above zero, as its reciprocal is taken below. A centred wheel
  // therefore gets a negligible angle instead of exactly zero.
  const float a =
      std::max(std::numeric_limits<float>::epsilon(), std::fabs(MaxSteeringAngle() * value) * KVXMath::ToRadians);
  const KVXVector3 w0 = wheels[0]->RelaxPosition();
  const KVXVector3 w1 = wheels[1]->RelaxPosition();
  const KVXVector3 w2 = wheels[2]->RelaxPosition();
  const float b = std::atan2(1.0f, 1.0f / std::tan(a) - (w0.x - w1.x) / (w0.z - w2.z));
  if (value > 0) {
    wheels[0]->SteerAngle(a * KVXMath::ToDegrees);
    wheels[1]->SteerAngle(b * KVXMath::ToDegrees);
  } else {
    wheels[0]->SteerAngle(-b * KVXMath::ToDegrees);
    wheels[1]->SteerAngle(-a * KVXMath::ToDegrees);
  }
}

KVXVector3 VehiclePhysics::GetWheelPositionAtDisplacement(int i, float fraction) const {
  if (!wheels[i] || !suspensions[i]) return cachedRBPos;
  const KVXVector3 hinge = suspensions[i]->Hinge();
  const KVXVector3 arm = wheels[i]->RelaxPosition() - hinge;
  const float length = arm.magnitude();
  KVXVector3 turned = arm;
  if (length > KVXMath::Epsilon) {
    const KVXVector3 axis = KVXVector3::Cross(KVXVector3::up, arm).normalized();
    // The axis is up crossed with the arm, so a positive turn would lower the wheel; the minus
    // sign raises it.
    const float radians = -(suspensions[i]->Travel() * fraction / length);
    turned = KVXQuaternion::AngleAxis(radians * KVXMath::ToDegrees, axis) * arm;
  }
  return cachedRBMat.MultiplyPoint3x4(turned + hinge);
}

KVXVector3 VehiclePhysics::GetWheelPosition(int i) const {
  return GetWheelPositionAtDisplacement(i, suspensions[i] ? suspensions[i]->DisplacementPerc() : 0);
}

// Camber and toe change sign on the left, so equal settings give a mirrored axle. The rightmost
// rotation acts first: steering, then toe, then camber.
KVXQuaternion VehiclePhysics::GetWheelSteerSuspOrientation(int i) const {
  if (!suspensions[i] || !wheels[i]) return KVXQuaternion::identity;
  const bool left = i == 0 || i == 2;
  const float camber = left ? -suspensions[i]->Camber() : suspensions[i]->Camber();
  const float toe = left ? -suspensions[i]->Toe() : suspensions[i]->Toe();
  return KVXQuaternion::AngleAxis(camber, KVXVector3::back) * KVXQuaternion::AngleAxis(toe, KVXVector3::up) *
         KVXQuaternion::AngleAxis(-wheels[i]->SteerAngle(), KVXVector3::up);
}

void VehiclePhysics::OnContactEnter(const engine::Contact& contact) {
  for (const engine::ContactPoint& point : contact.Points()) {
    // Looked up again for each point, because an earlier point of the same contact may just have
    // added the collider. A collider with four level points thus counts once.
    const bool known =
        std::find(groundColliders.begin(), groundColliders.end(), contact.collider) != groundColliders.end();
    if (!known && std::fabs(KVXVector3::Dot(point.normal, KVXVector3::up)) > kGroundNormal) {
      ++isOnGroundCounter;
      groundColliders.push_back(contact.collider);
    }
  }
}

KVXQuaternion VehiclePhysics::GetWheelOrientation(int i, const KVXQuaternion& parentOrientation) const {
  const KVXQuaternion spin = wheels[i] ? wheels[i]->Spin() : KVXQuaternion::identity;
  // The spin is applied first, about the wheel's own axle; steering and suspension angles then
  // tilt that spinning wheel, and the parent's orientation comes last.
  return parentOrientation * GetWheelSteerSuspOrientation(i) * spin;
}

void VehiclePhysics::RefreshTyreParams(int tyre, std::vector<float> longitudinal, std::vector<float> lateral,
                                       std::vector<float> align) {
  if (tyre < 0 || tyre >= 4 || !tyres[tyre]) return;
  tyres[tyre]->SetParams(std::move(longitudinal), std::move(lateral), std::move(align));
}

void VehiclePhysics::RefreshSuspensionSpringCoeff(int index, float springCoeff) {
  // The given coefficient is scaled by 0.1 before it is stored, so 200000 becomes 20000.
  if (index >= 0 && index < 4 && suspensions[index]) suspensions[index]->SpringCoeff(springCoeff * 0.1f);
}

void VehiclePhysics::RefreshDifferentialCentralSplit(float split) {
  if (differentials[2]) differentials[2]->TorqueSplit(split);
}

// Computes from the values saved in Init, not the current ones, so repeated calls don't
// accumulate. Moving the centre 0.1 down on a 1000 kg body adds 1000 * 0.01 = 10 to the x and z
// inertias and nothing to y, because the shift lies along that axis.
void VehiclePhysics::RefreshCenterOfMass(KVXVector3 centre) {
  engine::Rigidbody* body = rigidBody.Get();
  if (!body) return;
  const KVXVector3 d = centre - originalCenterOfMass;
  const float m = body->Mass();
  const float dd = d.sqrMagnitude();
  body->SetCenterOfMass(centre);
  body->SetInertiaTensor(KVXVector3(originalInertiaTensor.x + m * (dd - d.x * d.x),
                                    originalInertiaTensor.y + m * (dd - d.y * d.y),
                                    originalInertiaTensor.z + m * (dd - d.z * d.z)));
}

void VehiclePhysics::SetChassisGraphics(engine::Node* object, float heightOffset) {
  chassisGraphics = object;
  chassisHeightOffset = heightOffset;
}

void VehiclePhysics::SetWheelGraphics(int index, engine::Node* object) {
  if (index >= 0 && index < 4) wheelGraphics[index] = object;
}

// Draws from the cached pose and the stored wheel positions without updating either, so both must
// be current before the call.
void VehiclePhysics::PlaceGraphics() {
  if (engine::Node* chassis = chassisGraphics.Get()) {
    chassis->SetPositionAndRotation(cachedRBMat.MultiplyPoint3x4({0, chassisHeightOffset, 0}), cachedRBOri);
  }
  for (int i = 0; i < 4; ++i) {
    if (engine::Node* wheel = wheelGraphics[i].Get()) {
      wheel->SetPositionAndRotation(prevWheelPositions[i], GetWheelOrientation(i));
    }
  }
}

// ---- state and queries ----

void VehiclePhysics::StartRearing(float time) {
  constexpr float kRearingInterval = 2;
  // A negative last time means there has been no rearing yet. Otherwise more than two seconds must
  // pass between starts: after one at 10, a call at 12 is refused and one at 12.1 is accepted,
  // provided the earlier rearing has ended.
  if (rearing || (lastRearingTime >= 0 && time - lastRearingTime <= kRearingInterval)) return;
  lastRearingTime = time;
  rearing = true;
}

// Counter and list are cleared together. A collider left in the list would be taken as known and
// not counted at its next contact.
void VehiclePhysics::ResetGroundCounter() {
  isOnGroundCounter = 0;
  groundColliders.clear();
  groundColliders.reserve(8);
}

bool VehiclePhysics::AntispinActive() const {
  return ASR_enabled && std::any_of(asActive.begin(), asActive.end(), [](bool active) { return active; });
}

KVXVector3 VehiclePhysics::GetWheelVelocity(int i) const {
  return rigidBody ? KVXVector3(rigidBody->GetPointVelocity(GetWheelPosition(i))) : KVXVector3::zero;
}

float VehiclePhysics::GetTyreMaximumLongitudinalForce(int i) const {
  return tyres[i] ? tyres[i]->GetMaximumLongitudinalForce(std::fabs(gravity * Mass() * 0.25f)) : 0;
}

float VehiclePhysics::GetTyreMaximumLateralForce(int i) const {
  return tyres[i] ? tyres[i]->GetMaximumLateralForce(std::fabs(gravity * Mass() * 0.25f), 0) : 0;
}

void VehiclePhysics::SetWheelContactProperties(int i, float wheelHeight, KVXVector3 position, KVXVector3 normal,
                                               float bumpWaveLength, float bumpAmplitude, float frictionNoTread,
                                               float frictionTread, float rollingResistance, float rollingDrag,
                                               KVX::Racing::ContactData::SurfaceType surfaceType) {
  if (i < 0 || i >= 4) return;
  // Values are matched to ContactData's members by position. Several neighbours are plain floats,
  // so a changed member order there would mix them up without a compile error.
  wheelContacts[i] = {wheelHeight,   position,          normal,      bumpWaveLength, bumpAmplitude, frictionNoTread,
                      frictionTread, rollingResistance, rollingDrag, surfaceType};
}

// Rebuilds the curve from the stored samples, applying the RPM and torque factors afresh, so a
// changed factor takes effect without reading the file again. It also makes the engine search its
// idle throttle anew.
void VehiclePhysics::RefreshEngineTorqueCurve() {
  if (!enginePart || torqueCurveSamples.empty()) return;
  std::vector<engine::Keyframe> keys;
  keys.reserve(torqueCurveSamples.size() + 1);
  for (const auto& [rpm, torque] : torqueCurveSamples)
    keys.push_back({rpm * xmlRPMCoeff, torque * xmlTorqueCoeff, 0, 0});
  // Anchors the curve at zero torque for zero RPM unless the first sample already sits there.
  if (keys.front().time != 0) keys.insert(keys.begin(), engine::Keyframe{0, 0, 0, 0});
  enginePart->SetTorqueCurve(enginePart->RPMRedline(), keys, VehicleUtils::CurveSmooth::Auto);
}

void VehiclePhysics::ForceUpdateGraphics() {
  if (!rigidBody) return;
  // The order matters: the wheel positions are worked out from this pose, and PlaceGraphics then
  // draws from both.
  CachePose();
  if (engine::Node* chassis = chassisGraphics.Get()) {
    if (ChassisGraphics* graphics = chassis->Get<ChassisGraphics>()) graphics->Init();
  }
  for (int i = 0; i < 4; ++i) prevWheelPositions[i] = GetWheelPosition(i);
  PlaceGraphics();
}

// Gathers the chassis and wheel renderers into one box in vehicle space, using the cached pose.
void VehiclePhysics::UpdateLocalBoundingBox() {
  localBBox.Reset();
  std::vector<engine::Renderer*> renderers;
  const auto measure = [&](engine::Node* part) {
    if (!part) return;
    renderers.clear();
    part->GetAllInChildren(renderers);
    for (engine::Renderer* renderer : renderers) {
      const engine::Bounds world = renderer->WorldBounds();
      const KVX::Math::KVXBounds box{(KVXVector3(world.min) + KVXVector3(world.max)) * 0.5f,
                                     KVXVector3(world.max) - KVXVector3(world.min)};
      // The corners belong to a world-aligned box, so the result grows when the vehicle is turned.
      // A 2 m cube yawed by 45 degrees has a world box 2.83 m wide, whose corners span 4 m once
      // turned back into vehicle space.
      for (const KVXVector3& corner : box.GetVertices()) localBBox.Encapsulate(WorldToVehicle(corner));
    }
  };
  measure(chassisGraphics.Get());
  for (const auto& wheel : wheelGraphics) measure(wheel.Get());
  engine::Log::Info("### localBBox: center {} {} {}, size {} {} {}", localBBox.center().x, localBBox.center().y,
                    localBBox.center().z, localBBox.size().x, localBBox.size().y, localBBox.size().z);
}
