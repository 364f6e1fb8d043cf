/*
 * Advances a car by one fixed step. The body pose is cached first, then inputs set throttle,
 * brakes, steering, gear and clutch, four raycasts find the ground, and the drivetrain, wings,
 * suspension and tyres add up one world-space force and torque. That sum reaches the rigid body
 * once, at the end of the step. Later stages read what earlier ones stored, such as contacts,
 * displacements and drive torques, so the order matters. Wheels 0 and 1 are the front pair, 2 and
 * 3 the rear; gear 0 is neutral and negative gears are reverse.
 */
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/finite_state_machine.h"
#include "game/core/math/kvx_math.h"
#include "game/track/vehicles/inputs/vehicle_inputs.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using KVX::Math::KVXMath;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;
using KVX::Racing::VehicleUtils;

namespace {
constexpr float kRayLength = 10;
constexpr float kMaxNormalAngle = 75;
constexpr float kFreezeThrottle = -0.35f;
constexpr float kLimiterRange = 50;
constexpr float kLimiterMaxBrake = 0.8f;
constexpr float kHandbrakeCoeff = 4;
constexpr float kClutchOpenRate = 20;
constexpr float kRestDamping = 0.8f;
constexpr float kRearingForce = 8000;
constexpr float kOverTravelCap = 0.00125f;
}  // namespace

// The rest of the step works from this snapshot, so every lever arm and axis refers to the same
// pose. The rotation is brought to unit length because it is used to rotate vectors; a zero
// quaternion is left as it is to avoid dividing by zero.
void VehiclePhysics::CachePose() {
  engine::Rigidbody* body = rigidBody.Get();
  if (!body) return;
  cachedRBOri = KVXQuaternion(body->Rotation());
  const float n = std::sqrt(cachedRBOri.x * cachedRBOri.x + cachedRBOri.y * cachedRBOri.y +
                            cachedRBOri.z * cachedRBOri.z + cachedRBOri.w * cachedRBOri.w);
  if (n > 0) cachedRBOri = cachedRBOri / n;
  cachedRBPos = body->Position();
  cachedRBMat = KVXMatrix4x4::TRS(cachedRBPos, cachedRBOri, KVXVector3::one);
  // World-space centre of mass, the point about which AddForceAt takes its torques.
  cachedRBCom = cachedRBMat.MultiplyPoint3x4(body->CenterOfMass());
}

void VehiclePhysics::OnFixedStep() {
  engine::Rigidbody* body = rigidBody.Get();
  if (!simulating || !body) return;
  prevSpeed = body->Velocity();
  CachePose();
  // -1 means no start speed is pending. The request is used once, and only after CachePose,
  // because the launch velocity is turned by the cached rotation.
  if (dynamicStart != -1) {
    InititializeDynamicStart(dynamicStart);
    dynamicStart = -1;
  }
  const float dt = Time().FixedDelta();
  HandleInputs(dt);
  UpdateCarWheelCollisions();
  // Lowered after HandleInputs has read it and held at zero, the value ShiftAutoClutch takes as a
  // finished shift.
  remainingShiftTime = std::max(0.0f, remainingShiftTime - dt);
  UpdateVehicle(dt);
  PlaceGraphics();
  if (FiniteStateMachine* camera = cameraFSM.Get()) camera->ForceUpdate();
}

// Launches the car already rolling, with body speed, wheel spin, engine revs and gear made to
// agree so that the drivetrain does not start with a jolt.
void VehiclePhysics::InititializeDynamicStart(float speedKmh) {
  using Pos = VehicleUtils::DifferentialPos;
  const float v = speedKmh * VehicleUtils::ToMetersPerSecs;
  rigidBody->SetVelocity(cachedRBOri * KVXVector3(0, 0, v));
  const float ws = v / WheelHubRadius(0);
  const Pos driving = traction == VehicleUtils::Traction::AWD   ? Pos::CENTRAL
                      : traction == VehicleUtils::Traction::RWD ? Pos::REAR
                                                                : Pos::FRONT;
  const float finalDrive = differentials[static_cast<int>(driving)]->FinalDrive();
  int gear = 1;
  float rpm = 0;
  // Takes the lowest gear that keeps the engine under its limit. At 72 km/h v is 20 m/s; a 0.3 m
  // wheel turns at 66.7 rad/s, and with final drive 4 a ratio of 3 needs about 7640 rpm and a
  // ratio of 2 about 5090, so a 7000 rpm limit picks the second. The top gear is accepted even
  // above the limit.
  for (; gear <= gearbox->ForwardGears(); ++gear) {
    rpm = finalDrive * ws * gearbox->GetGearRatio(gear) / (2 * std::numbers::pi_v<float>)*60;
    if (rpm < enginePart->RPMLimit() || gear == gearbox->ForwardGears()) break;
  }
  engine::Log::Info("linVelocity: {} finalDrive: {} gear[{}] = {} ws: {} engineRPM: {}", v, finalDrive, gear,
                    gearbox->GetGearRatio(gear), ws, rpm);
  enginePart->SetRPM(rpm);
  gearbox->ChangeGear(gear);
  for (int i = 0; i < 4; ++i) {
    wheels[i]->AngularVelocity(ws);
    engine::Log::Info("wheel vel[{}]: {}", i, ws);
  }
}

void VehiclePhysics::HandleInputs(float dt) {
  // Enabled inputs are not blended: the last one in the list wins. With none enabled, the values
  // of the previous step stay in force.
  for (const auto& input : inputs) {
    if (!input || !input->Enabled()) continue;
    input->UpdateInputs();
    throttleFromInput = input->Throttle();
    steeringFromInput = input->Steering();
    handbrakeFromInput = input->Handbrake();
  }
  // From here on positive throttle drives and negative throttle brakes. Reverse gear flips the
  // sign, so pulling back accelerates the car backwards and pushing forward brakes it.
  float throttle = freezed ? kFreezeThrottle : throttleFromInput * (gearbox->CurrentGear() < 0 ? -1.0f : 1.0f);
  if (limitSpeed == -1) {
    enginePart->PowerLimit(false);
  } else {
    const float mph = rigidBody->Velocity().length() * VehicleUtils::ToMph;
    enginePart->PowerLimit(mph > limitSpeed);
    // Above the limit the player's throttle is replaced by braking that grows with the excess: 20
    // mph over gives 20 / 50 = 0.4, and from 40 mph over it stays at 0.8.
    if (mph > limitSpeed) throttle = -std::min((mph - limitSpeed) / kLimiterRange, kLimiterMaxBrake);
  }
  if (rigidBody->IsKinematic()) throttle = 0;
  float engineThrottle = std::max(0.0f, throttle);
  // The engine gets no throttle while the automatic clutch is open for a shift. The signed
  // throttle itself is left alone, since the brakes and AutoShift still need it.
  if (ShiftAutoClutch() < 1 && autoClutch) engineThrottle = 0;
  enginePart->Throttle(engineThrottle);
  for (auto& brake : brakes) {
    brake->BrakeCoeff(std::max(0.0f, -throttle));
    brake->HandbrakeCoeff(handbrakeFromInput ? kHandbrakeCoeff : 0);
  }

  float steer = freezed ? 0 : -steeringFromInput;
  // A positive isOnGroundCounter keeps the steering alive after the wheels report no ground.
  if (!WheelsOnGround() && isOnGroundCounter < 1) steer = 0;
  SetSteering(steer);
  prevSteer = steer;

  int change = 0;
  if (autoShiftEnabled) {
    if (gearbox->CurrentGear() != 0 || autoShiftInNeuter) change = AutoShift(throttle);
  } else {
    change = inputGearChange;
  }
  // A new shift can't start while one is pending, and a request beyond the gearbox's range is
  // dropped.
  if (change != 0 && shifted) {
    const int next = gearbox->CurrentGear() + change;
    if (next >= -gearbox->ReverseGears() && next <= gearbox->ForwardGears()) ShiftGears(next, next == 0);
  }
  // The gear itself changes halfway through the delay, the moment when ShiftAutoClutch is still 0
  // and about to rise. With a 0.4 s delay that is at 0.2 s remaining.
  if (remainingShiftTime <= gearbox->ShiftDelay() * 0.5f && !shifted) {
    shifted = true;
    gearbox->ChangeGear(shiftGear);
    // Clearing the manual request here keeps one request from starting a second shift.
    if (!autoShiftEnabled) inputGearChange = 0;
  }
  if (autoClutch) {
    prevAutoClutch = AutoClutch(prevAutoClutch, dt);
    friction->Position(prevAutoClutch);
    if (enginePart->Stalled()) enginePart->StartEngine();
  }
}

// From third gear up, this is the rpm at which the next lower gear would turn exactly at the
// redline. With a 7000 rpm redline and ratios 1.5 in this gear and 2.0 below it, the result is
// 5250. Lower gears, neutral and reverse use a fixed 4000.
float VehiclePhysics::DownshiftPoint(int gear) const {
  if (gear >= 3) {
    return static_cast<float>(static_cast<double>(gearbox->GetGearRatio(gear)) * enginePart->RPMRedline() /
                              gearbox->GetGearRatio(gear - 1));
  }
  return 4000;
}

// Returns the step to take: 1 up, -1 down, 0 to stay. Braking from first gear passes through
// neutral before reverse, and neutral needs more than half throttle either way to leave it. The
// frozen throttle of -0.35 is below that, so it can bring a slow car into neutral but not out of
// it.
int VehiclePhysics::AutoShift(float throttle) const {
  if (!shifted) return 0;
  const float rpm = GetDriveshaftRPM();
  const int gear = gearbox->CurrentGear();
  if (gear >= 1) {
    // A clutch that still slips lets the revs run ahead of the car, so an upshift waits until it
    // is fully closed.
    if (friction->Position() >= 1 && rpm > enginePart->RPMRedline() && gear < gearbox->ForwardGears()) return 1;
    if (rpm < DownshiftPoint(gear)) {
      if (throttle <= 0) return -1;
      if (MasterTime() <= lastCollisionTime + 1 && gearDownOnCollision) return -1;
      // Under power a downshift needs a further 1000 rpm of margin, so that the new gear does not
      // land near the redline: with a downshift point of 5250 the revs must be below 4250.
      if (gear >= 2 && immediateGearDown && rpm + 1000 < DownshiftPoint(gear)) return -1;
    }
    return 0;
  }
  if (gear == 0) return throttle > 0.5f ? 1 : (throttle < -0.5f ? -1 : 0);
  // In reverse a negative throttle means the player is pushing forward, so the gearbox steps up to
  // neutral.
  return throttle < 0 && rpm < DownshiftPoint(gear) ? 1 : 0;
}

// Clutch share allowed by the shift timer: open for the first half, then closing linearly. With a
// 0.4 s delay, 0.3 s remaining gives 0, 0.1 s gives 0.5 and 0 s gives 1. A zero delay never
// reaches the division, because one of the two early returns takes it.
float VehiclePhysics::ShiftAutoClutch() const {
  const float half = gearbox->ShiftDelay() * 0.5f;
  if (remainingShiftTime > half) return 0;
  if (remainingShiftTime <= 0) return 1;
  return 1 - remainingShiftTime / half;
}

// Closes the clutch as revs climb from low to high. With a 7000 rpm limit and a 650 rpm stall, low
// is 1000 and high is 5000 in first gear but 2000 from second up. At 2000 rpm in first the
// position is 0.25.
float VehiclePhysics::AutoClutch(float previous, float dt) const {
  const float limit = enginePart->RPMLimit();
  const float low = limit / 2000 * 100 + enginePart->RPMStall();
  const float k = gearbox->CurrentGear() > 1 ? 1.0f : 2.0f;
  float high = low + limit / 7000 * 1000 * k * k;
  // An engaged clutch holds on at lower revs than it needed to close: in that example high drops
  // to 2500 and 2000 rpm gives 0.67. Where halving brings high down to low or below, the position
  // is simply 1.
  if (friction->Engaged()) high *= 0.5f;
  float position = high > low ? std::clamp((enginePart->RPM() - low) / (high - low), 0.0f, 1.0f) : 1.0f;
  if (gearbox->CurrentGear() == 0) position = 0;
  position *= ShiftAutoClutch();
  // Only opening is rate limited. At dt 0.02 the position can fall by 0.4 a step, so going from 1
  // to 0 takes three steps, while closing follows the target at once.
  if ((previous - position) / dt > kClutchOpenRate) position = previous - kClutchOpenRate * dt;
  return position;
}

void VehiclePhysics::UpdateCarWheelCollisions() {
  engine::PhysicsWorld* physics = GetWorld().Physics();
  if (!physics) return;
  const KVXVector3 down = cachedRBOri * KVXVector3::down;
  const float cosMax = std::cos(kMaxNormalAngle * KVXMath::ToRadians);
  std::vector<engine::RaycastHit> hits;
  for (int i = 3; i >= 0; --i) {
    const float radius = WheelHubRadius(i);
    // The ray starts one radius above the wheel's rest position, so a wheel that is slightly sunk
    // into the ground still finds it. That radius is taken off the hit distance again: radius 0.3
    // and a hit at 0.7 give a wheel height of 0.4.
    const KVXVector3 origin = cachedRBMat.MultiplyPoint3x4(localWheelsRestPosition[i]) - down * radius;
    physics->RaycastAll(origin, down, hits, kRayLength, ~ignoreLayers, engine::TriggerQuery::Ignore);
    const engine::RaycastHit* best = nullptr;
    for (const auto& hit : hits) {
      if (hit.rigidbody == rigidBody.Get()) continue;
      // Surfaces tilted more than 75 degrees from world up count as walls and can't carry a wheel.
      if (KVXVector3::Dot(hit.normal, KVXVector3::up) < cosMax) continue;
      if (!best || hit.distance < best->distance) best = &hit;
    }
    KVX::Racing::ContactData& contact = wheelContacts[i];
    wheelRaycastHits[i] = best ? *best : engine::RaycastHit{};
    if (best) {
      contact = {best->distance - radius,
                 best->point,
                 best->normal,
                 damaged ? 30.0f : 1.0f,
                 damaged ? 0.055f : 0.0f,
                 grip,
                 grip * 0.9f,
                 1,
                 1,
                 KVX::Racing::ContactData::SurfaceType::Asphalt};
    } else {
      // With no ground found, the surface is placed well beyond the ray's reach so the suspension
      // hangs free. The wave length stays nonzero because UpdateSuspensionTravel divides by it,
      // and the normal is the car's own up axis, which keeps the sum in ApplyRearingLift usable in
      // the air.
      contact = {100, origin + down * 100, -down, 1, 0, 1, 0.9f, 1, 0, KVX::Racing::ContactData::SurfaceType::None};
    }
  }
}

void VehiclePhysics::UpdateVehicle(float dt) {
  for (int i = 0; i < 4; ++i) {
    const KVXVector3 centre = GetWheelPosition(i);
    wheelVelocities[i] = (centre - prevWheelPositions[i]) * (1 / dt);
    prevWheelPositions[i] = centre;
  }
  // The two engine integration halves bracket the force pass and run even when enablePhysics is
  // off.
  enginePart->Integrate1(dt);
  if (enablePhysics) ApplyForces(dt);
  enginePart->Integrate2(dt);
}

// Adds to the caller's sums and leaves the body alone. A force of 1000 up, applied 2 m ahead of
// the centre of mass, adds a torque of -2000 about x.
void VehiclePhysics::AddForceAt(KVXVector3 force, KVXVector3 point, KVXVector3& totalForce,
                                KVXVector3& totalTorque) const {
  totalForce = totalForce + force;
  totalTorque = totalTorque + KVXVector3::Cross(point - cachedRBCom, force);
}

// Cuts the throttle when driven tyres slip past their best grip. It runs before the suspension, so
// the load is that of the previous step.
void VehiclePhysics::UpdateAntispin() {
  for (int i = 0; i < 4; ++i) {
    const float load = lastSuspensionForce[i].magnitude();
    const float sigmaMax = tyres[i]->GetSigmaMax(load);
    if (enginePart->Throttle() <= 0.1f) {
      asActive[i] = false;
      continue;
    }
    const float excess = (gearbox->CurrentGear() < 0 ? -1.0f : 1.0f) * tyres[i]->Slide() - sigmaMax;
    // Separate on and off thresholds stop the control from flickering. With sigmaMax 0.1 and a
    // slide of 0.12 the excess is 0.02, which takes 0.2 off the throttle at a closed clutch; each
    // wheel works on the value left by the one before.
    if (excess > sigmaMax * ASR_engageCoeff) asActive[i] = true;
    if (excess < -sigmaMax * ASR_disengageCoeff) asActive[i] = false;
    if (asActive[i]) {
      enginePart->Throttle(
          std::clamp(enginePart->Throttle() + excess * -10 * std::clamp(friction->Position(), 0.0f, 1.0f), 0.0f, 1.0f));
    }
  }
}

// Combines wheel speeds towards the gearbox; with AWD the central differential takes the two axle
// results as its sides. UpdateDriveTorque sends torque back along the same path.
float VehiclePhysics::CalcDriveshaftSpeed() {
  using Pos = VehicleUtils::DifferentialPos;
  auto axle = [this](Pos pos, int left) {
    return differentials[static_cast<int>(pos)]->UpdateDriveshaftSpeed(wheels[left]->AngularVelocity(),
                                                                       wheels[left + 1]->AngularVelocity());
  };
  switch (traction) {
    case VehicleUtils::Traction::FWD: return axle(Pos::FRONT, 0);
    case VehicleUtils::Traction::RWD: return axle(Pos::REAR, 2);
    case VehicleUtils::Traction::AWD: {
      const float front = axle(Pos::FRONT, 0);
      const float rear = axle(Pos::REAR, 2);
      return differentials[static_cast<int>(Pos::CENTRAL)]->UpdateDriveshaftSpeed(front, rear);
    }
  }
  return 0;
}

void VehiclePhysics::UpdateDriveTorque(float shaftTorque) {
  using Pos = VehicleUtils::DifferentialPos;
  // Wheels on an undriven axle must end up with zero, not with the torque of an earlier step.
  driveTorques.fill(0);
  auto axle = [this](Pos pos, int left, float torque) {
    KVX::Racing::Differential& differential = *differentials[static_cast<int>(pos)];
    differential.UpdateWheelTorques(torque);
    driveTorques[left] = differential.SideLeftTorque();
    driveTorques[left + 1] = differential.SideRightTorque();
  };
  switch (traction) {
    case VehicleUtils::Traction::FWD: axle(Pos::FRONT, 0, shaftTorque); break;
    case VehicleUtils::Traction::RWD: axle(Pos::REAR, 2, shaftTorque); break;
    case VehicleUtils::Traction::AWD: {
      KVX::Racing::Differential& central = *differentials[static_cast<int>(Pos::CENTRAL)];
      central.UpdateWheelTorques(shaftTorque);
      axle(Pos::FRONT, 0, central.SideLeftTorque());
      axle(Pos::REAR, 2, central.SideRightTorque());
      break;
    }
  }
}

void VehiclePhysics::ApplyForces(float dt) {
  engine::Rigidbody& body = *rigidBody;
  KVXVector3 force = KVXVector3::zero;
  KVXVector3 torque = KVXVector3::zero;
  // Has to precede StepDrivetrain, whose engine update uses the corrected throttle.
  if (ASR_enabled) UpdateAntispin();
  StepDrivetrain(dt);
  if (WheelsOnGround()) {
    const KVXVector3 reaction = cachedRBOri * KVXVector3(enginePart->Torque() * engineTorqueCoeff, 0, 0);
    torque = torque + reaction;
  }
  ApplyWingForces(force, torque);
  // All four displacements must be set before the suspension forces, because each wheel's
  // anti-roll term reads its neighbour.
  UpdateSuspensionTravel();
  const std::array<float, 4> suspensionForces = ApplySuspensionForces(dt, force, torque);

  const bool onGround = WheelsOnGround() || isOnGroundCounter > 0;
  UpdateBodyDrags(onGround);
  const float forwardSpeed = KVXVector3::Dot(body.Velocity(), cachedRBOri * KVXVector3::forward);
  const bool noThrottle = freezed || throttleFromInput == 0;
  // Near standstill without drive, tyre forces are skipped and the velocity is damped instead,
  // from 1 to 0.8 to 0.64 on successive steps, so the car settles. Wings and suspension still act.
  if (onGround && (noThrottle || gearbox->CurrentGear() == 0) && std::fabs(forwardSpeed) < velocityThreshold) {
    if (!body.IsKinematic()) {
      body.SetVelocity(body.Velocity() * kRestDamping);
      body.SetAngularVelocity(body.AngularVelocity() * kRestDamping);
    }
    for (auto& wheel : wheels) wheel->Reset();
  } else {
    for (int i = 3; i >= 0; --i) ApplyWheelForces(dt, i, suspensionForces[i], force, torque);
  }
  if (rearing) ApplyRearingLift(force, torque);

  body.AddForce(force);
  body.AddTorque(torque);
}

// A slipping clutch passes its friction torque both ways, loading the engine and driving the
// gearbox. Once engaged, the engine gets no friction load and its own torque, read after its
// update, goes to the gearbox. Neutral cuts both sides. The wheel speeds used here date from the
// previous step, as the wheels turn later.
void VehiclePhysics::StepDrivetrain(float dt) {
  const float clutchSpeed = gearbox->GetClutchSpeed(CalcDriveshaftSpeed());
  const float clutchTorque = friction->GetTorque(enginePart->AngularVelocity(), clutchSpeed);
  enginePart->ExtraTorque(engineExtraPower + engineNitroPower);
  const bool neutral = gearbox->CurrentGear() == 0;
  enginePart->ApplyFrictionTorque(neutral || friction->Engaged() ? 0 : clutchTorque);
  enginePart->Update(dt);
  const float sent = friction->Engaged() ? enginePart->Torque() : clutchTorque;
  UpdateDriveTorque(neutral ? 0 : gearbox->GetTorque(sent));
}

void VehiclePhysics::ApplyWingForces(KVXVector3& force, KVXVector3& torque) {
  // The air is taken as still, so the wind is the body's velocity reversed and expressed in the
  // car's axes: 30 m/s forward gives (0, 0, -30).
  const KVXVector3 wind = cachedRBOri.inverse() * (-KVXVector3(rigidBody->Velocity()));
  for (auto wing = wings.rbegin(); wing != wings.rend(); ++wing) {
    AddForceAt(cachedRBOri * wing->GetForce(wind, wingDragCoeff), cachedRBMat.MultiplyPoint3x4(wing->Position()), force,
               torque);
  }
}

void VehiclePhysics::UpdateSuspensionTravel() {
  for (int i = 0; i < 4; ++i) {
    const KVX::Racing::ContactData& contact = wheelContacts[i];
    const float p = (contact.position.x + contact.position.z) * 2 * std::numbers::pi_v<float> / contact.bumpWaveLength;
    const float root2 = 1.414214f;
    // The two sines less 2 stay between -4 and 0, so the bump can only lower the road, by at most
    // its amplitude. With travel 0.2, radius 0.3 and wheel height 0.4 the displacement is 0.1 on a
    // flat road, and no less than 0.045 at amplitude 0.055.
    const float bump =
        contact.bumpAmplitude * 0.25f * (std::sin(p + 2 * std::sin(root2 * p)) + std::sin(root2 * p) - 2);
    suspensions[i]->Displacement(suspensions[i]->Travel() - ((contact.wheelHeight - WheelHubRadius(i)) - bump));
  }
}

std::array<float, 4> VehiclePhysics::ApplySuspensionForces(float dt, KVXVector3& force, KVXVector3& torque) {
  engine::Rigidbody& body = *rigidBody;
  std::array<float, 4> suspensionForces{};
  const KVXVector3 down = cachedRBOri * KVXVector3::down;
  for (int i = 3; i >= 0; --i) {
    KVX::Racing::Suspension& suspension = *suspensions[i];
    // Flipping the lowest bit gives the other wheel of the axle: 0 with 1, 2 with 3.
    const int other = i ^ 1;
    // Not held at 0: a damper that extends faster than its spring pushes pulls the body toward the wheel.
    float f = suspension.GetForce(dt) +
              suspension.AntirollCoeff() * (suspension.Displacement() - suspensions[other]->Displacement());
    const KVXVector3 centre = GetWheelPosition(i);
    KVXVector3 total = cachedRBOri * KVXVector3(0, f, 0);
    if (suspension.Overtravel() > 0) {
      const KVXVector3 r = centre - cachedRBCom;
      const KVXVector3 n = KVXVector3::Cross(r, down);
      const KVXVector3 inertia = body.InertiaTensor();
      const KVXVector3 nLocal = cachedRBOri.inverse() * n;
      // An axis with zero inertia adds nothing rather than dividing by zero.
      auto inv = [](float value) { return value > 0 ? 1 / value : 0.0f; };
      const float nIn = nLocal.x * nLocal.x * inv(inertia.x) + nLocal.y * nLocal.y * inv(inertia.y) +
                        nLocal.z * nLocal.z * inv(inertia.z);
      const float k = 1 / body.Mass() + nIn;
      // The force that stops the downward motion at this wheel within one step, raised by the
      // restitution. With 1 / k = 1000 kg, 1 m/s downward, no restitution and dt 0.02 it is 50000
      // N. Motion already going up gives 0, so the stop never pulls.
      const float j = std::max(
          0.0f, (suspension.Restitution() + 1) *
                    (KVXVector3::Dot(body.Velocity(), down) + KVXVector3::Dot(n, body.AngularVelocity())) / (k * dt));
      total = total +
              cachedRBOri *
                  KVXVector3(
                      0, j + suspension.Penalty() * std::min(kOverTravelCap, suspension.Overtravel()) * body.Mass(), 0);
    }
    AddForceAt(total, centre, force, torque);
    lastSuspensionForce[i] = total;
    // The tyre's load is the push along the body's up axis; a pulling suspension loads it with nothing.
    suspensionForces[i] = KVXVector3::Dot(total, cachedRBOri * KVXVector3::up);
  }
  return suspensionForces;
}

void VehiclePhysics::UpdateBodyDrags(bool onGround) {
  engine::Rigidbody& body = *rigidBody;
  const float angularDrag = onGround ? prevAngularDrag : onAirAngularDrag;
  const float linearDrag = onGround ? prevLinearDrag : onAirLinearDrag;
  if (std::fabs(body.AngularDrag() - angularDrag) > 0.000001f) body.SetAngularDrag(angularDrag);
  if (std::fabs(body.Drag() - linearDrag) > 0.000001f) body.SetDrag(linearDrag);
}

void VehiclePhysics::ApplyRearingLift(KVXVector3& force, KVXVector3& torque) {
  KVXVector3 normal = KVXVector3::zero;
  for (const auto& contact : wheelContacts) normal = normal + contact.normal;
  normal = normal / 4;
  const float angle = std::clamp(KVXVector3::Angle(normal, cachedRBOri * KVXVector3::up), 0.0f, 10.0f);
  // The two branches meet at an angle of 8, where both give 8000; an angle of 9 gives 4000 and 10
  // or more gives 0.
  const float lift = angle < 8 ? kRearingForce : (10 - angle) * 0.5f * kRearingForce;
  AddForceAt(cachedRBOri * KVXVector3(0, lift, 0), cachedRBMat.MultiplyPoint3x4({0, 0, 2}), force, torque);
  // Reaching 8 ends the manoeuvre, so the tapered force acts on that one step.
  if (angle >= 8) rearing = false;
}

// Works in the wheel's own frame, where z is the rolling direction and x points sideways. It must
// run after UpdateDriveTorque and ApplySuspensionForces, which supply the drive torque and the
// tyre's load.
void VehiclePhysics::ApplyWheelForces(float dt, int i, float suspensionForce, KVXVector3& totalForce,
                                      KVXVector3& totalTorque) {
  KVX::Racing::Wheel& wheel = *wheels[i];
  KVX::Racing::Tyre& tyre = *tyres[i];
  KVX::Racing::Brake& brake = *brakes[i];
  const KVX::Racing::ContactData& contact = wheelContacts[i];
  const KVXVector3 centre = GetWheelPosition(i);
  const KVXQuaternion wheelFrame = cachedRBOri * GetWheelSteerSuspOrientation(i);
  const KVXVector3 hub = wheelFrame.inverse() * KVXVector3(rigidBody->GetPointVelocity(centre));
  wheel.Integrate1(dt);

  const float radius = tyre.Radius();
  const float frictionCoeff = tyre.Tread() * contact.frictionTread + (1 - tyre.Tread()) * contact.frictionNoTread;
  const KVXVector3 wheelUp = wheelFrame * KVXVector3::up;
  KVXVector3 normalInWheel = wheelFrame.inverse() * contact.normal;
  // Dropping the forward part leaves just the sideways tilt between wheel and ground.
  normalInWheel.z = 0;
  const float camber = -KVXVector3::Angle(KVXVector3::up, normalInWheel) * (normalInWheel.x < 0 ? -1.0f : 1.0f);
  (void)wheelUp;
  KVXVector3 forces = tyre.GetForces(suspensionForce, frictionCoeff, hub, wheel.AngularVelocity() * radius, camber);
  tyreForces[i] = forces;

  wheel.DriveTorque(driveTorques[i]);
  const float brakeTorque = -brake.GetTorque(wheel.AngularVelocity());
  wheel.BrakeTorque(brakeTorque);
  const float net = driveTorques[i] - std::fabs(brakeTorque);
  float reaction = forces.z * radius;
  // The torque passed to the body is held to what drive and brake supply: a tyre reaction of 600
  // with a net torque of 400 passes 400, and -900 with a net of -500 passes -500.
  if (net > 0) reaction = std::min(reaction, net);
  if (net < 0) reaction = std::max(reaction, net);

  const float factor = WheelOnGround(i) ? contact.rollingResistance : 1.0f;
  wheel.RollResistanceTorque(
      brake.Locked() ? 0
                     : (-tyre.GetRollResistance(wheel.AngularVelocity(), factor) * radius - forces.z * radius) * 0.25f);
  // Taken off after the wheel's torques are set, so rolling drag slows the body without changing
  // the wheel's spin directly.
  forces.x -= hub.x * contact.rollingDrag;
  forces.z -= hub.z * contact.rollingDrag;

  if (brake.Locked()) {
    wheel.Reset();
  } else {
    wheel.Update(dt);
  }
  wheel.Integrate2(dt);

  // The y part is left out because the suspension has already applied the vertical load. In the
  // next line forces.y acts as a moment about the wheel's up axis.
  AddForceAt(wheelFrame * KVXVector3(forces.x, 0, forces.z), centre, totalForce, totalTorque);
  totalTorque = totalTorque + wheelFrame * KVXVector3(reaction, forces.y, 0);
}
