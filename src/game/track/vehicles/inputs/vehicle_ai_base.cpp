/*
 * Turns a target position and speed into throttle and steering. UpdateInputs first derives the
 * allowed speed from the road token under the car, then brake and gain from the difference to the
 * actual speed, then looks along the track for points that need braking now. ComputeThrottle and
 * ComputeSteering turn the outcome into the stored inputs. The stuck state runs through all of
 * this: it is entered after standing too long, reverses the throttle, holds the wheels straight
 * and ends by its own timer.
 */
#include "game/track/vehicles/inputs/vehicle_ai_base.h"

#include "game/track/vehicles/inputs/vehicle_ai_sensor.h"

#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "game/core/math/kvx_math.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/road/token.h"
#include "game/track/vehicles/simple/vehicle_physics_interface.h"
#include "game/track/vehicles/simple/vehicle_physics_simple.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXMath;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehicleAIBase);

namespace {
constexpr float kStraightRadius = 10000;
constexpr float kNoLimitSpeed = 1000;
constexpr float kStuckSpeed = 2;
constexpr float kLookAheadStep = 40;
// Throttle change allowed per second: with a fixed step of 0.02 s that is 0.1 per update.
constexpr float kThrottleRate = 5;
}  // namespace

void VehicleAIBase::Describe(engine::TypeInfo<VehicleAIBase>& type) {
  type.Field("enableAtStart", &VehicleAIBase::enableAtStart)
      .Field("sensor", &VehicleAIBase::sensor)
      .Field("skill", &VehicleAIBase::skill)
      .Field("targetPosition", &VehicleAIBase::targetPosition)
      .Field("targetSpeed", &VehicleAIBase::targetSpeed)
      .Field("minSpeedDelta", &VehicleAIBase::minSpeedDelta)
      .Field("maxSpeedDelta", &VehicleAIBase::maxSpeedDelta)
      .Field("brakeDistanceThreshold", &VehicleAIBase::brakeDistanceThreshold)
      .Field("forceBrake", &VehicleAIBase::forceBrake)
      .Field("timeInRearAfterStuck", &VehicleAIBase::timeInRearAfterStuck)
      .Field("timeToStartStuck", &VehicleAIBase::timeToStartStuck)
      .Handler("SetAIEnabled", &VehicleAIBase::SetAIEnabled)
      .Handler("DisableInputs", &VehicleAIBase::DisableInputs);
}

void VehicleAIBase::OnCreate() {
  engine::Node* self = GetNode();
  // The full simulation takes precedence; the simple physics is used only when there is none.
  if (auto* full = self->Get<VehiclePhysics>()) {
    vehiclePhysics = full;
  } else {
    vehiclePhysics = self->Get<VehiclePhysicsSimple>();
  }
  trackData = self->Get<VehicleTrackData>();
  if (!sensor) sensor = self->Get<VehicleAISensor>();
  SetEnabled(enableAtStart);
  // Sent after SetEnabled so that the message carries the resulting state; KeyboardInputs reacts
  // to it by taking the opposite one.
  self->Send("SetAIEnabled", Enabled(), true);
}

float VehicleAIBase::FixedDelta() const { return Time().FixedDelta(); }

void VehicleAIBase::Reset() {
  ResetStuck();
  throttle = steering = 0;
}

void VehicleAIBase::ResetStuck() {
  isStuckTimer = 0;
  isStuck = false;
  rearTime = 0;
}

void VehicleAIBase::ForceStuck() {
  // Starts the backing-out period from zero, without waiting for the stuck timer.
  isStuck = true;
  rearTime = 0;
}

// Solves the balance of cornering force and grip for the speed: v² = r·g·friction / (1 - a), where
// a is the part that the aerodynamic load adds to the grip. A negative downforce coefficient
// presses the car down. With r = 100, g = 9.81, friction 1 and no downforce, v² is 981 and the
// limit about 31 m/s.
float VehicleAIBase::GetLimitSpeed(const Token* token, float latFriction) const {
  const KVX::Racing::IVehiclePhysics* physics = vehiclePhysics.Get();
  if (!physics) return kNoLimitSpeed;
  const float r = token && token->type == Token::TokenType::Curve ? token->lengthOrRadius : kStraightRadius;
  const float downforce = physics->AerodynamicDownforceCoeff();
  const float mass = physics->Mass();
  // Above 1 the load gains grip faster than the bend demands it. The cap keeps the divisor at
  // -0.01 or more, v2 turns negative and the result is the no-limit speed.
  const float a = std::min(1.01f, -(r * downforce * latFriction) / mass);
  const float v2 = r * physics->Gravity() * latFriction / (1 - a);
  return v2 <= 0 ? kNoLimitSpeed : std::sqrt(v2);
}

// Integrates a deceleration of g times friction plus k·v² over the distance. From 30 to 10 m/s
// with gm = 10, it gives 40 m for k = 0 and about 38 m for k = 0.001. A limit above the current
// speed gives a negative distance, which NeedsBrakeAt never takes as a need to brake.
float VehicleAIBase::GetBrakeDistance(float vehicleSpeed, float limitSpeed, float longFriction) const {
  const KVX::Racing::IVehiclePhysics* physics = vehiclePhysics.Get();
  if (!physics) return 0;
  const float g = physics->Gravity();
  const float k =
      (physics->AerodynamicDragCoeff() - physics->AerodynamicDownforceCoeff() * longFriction) / physics->Mass();
  const float gm = g * longFriction;
  // Without drag the logarithm's limit: plain braking at g times the friction.
  if (std::fabs(k) <= KVXMath::Epsilon * KVXMath::Epsilon) {
    return gm == 0 ? 0 : (vehicleSpeed * vehicleSpeed - limitSpeed * limitSpeed) / (2 * gm);
  }
  return std::log((gm + limitSpeed * limitSpeed * k) / (gm + vehicleSpeed * vehicleSpeed * k)) / (-2 * k);
}

float VehicleAIBase::ComputeThrottle(float prevThrottle, float brake, float gain) const {
  float target = brake > 0 ? -brake : (0.5f * skill + 0.7f) * gain;
  // Flips the sign, so that a wish to drive forward becomes reverse: a target of 1.2 (skill 1,
  // full gain) turns into -1.08.
  if (isStuck) target *= -0.9f;
  const float step = FixedDelta() * kThrottleRate;
  return std::clamp(target, prevThrottle - step, prevThrottle + step);
}

float VehicleAIBase::ComputeSteering(KVXVector3 targetPos) const {
  const KVX::Racing::IVehiclePhysics* physics = vehiclePhysics.Get();
  if (isStuck || !physics) return 0;
  const auto transform = physics->Transform();
  KVXVector3 forward = transform.zAxis();
  KVXVector3 toTarget = targetPos - transform.position();
  forward.y = 0;
  toTarget.y = 0;
  float angle = 0;
  if (forward.sqrMagnitude() > KVXMath::SqrEpsilon && toTarget.sqrMagnitude() > KVXMath::SqrEpsilon) {
    angle = KVXVector3::Angle(forward, toTarget);
    // std::clamp lets NaN through, so without this check it would reach the steering.
    if (std::isnan(angle)) angle = 0;
    // The angle itself has no sign; the vertical part of the cross product tells the side.
    if (KVXVector3::Cross(forward, toTarget).y < 0) angle = -angle;
  }
  const float best = physics->BestSteeringAngle();
  // Limited to the best angle first and scaled by the largest one afterwards: an angle of 40 with
  // a best of 15 and a maximum of 30 steers 0.5.
  angle = std::clamp(angle, -best, best);
  const float maxAngle = physics->MaxSteeringAngle();
  return maxAngle == 0 ? 0 : std::clamp(angle / maxAngle, -1.0f, 1.0f);
}

bool VehicleAIBase::NeedsBrakeAt(float distance, float speed, float latFriction, float longFriction) const {
  const RacingManager* race = RacingManager::Instance();
  const VehicleTrackData* data = trackData.Get();
  if (!race || !race->track || !data) return false;
  KVXVector3 pos, tangent;
  const Token* token = race->track->EvaluateAt(data->TrackBranch(), data->TrackPosition() + distance, 0,
                                               data->branchesMask, pos, tangent);
  if (!token) return false;
  const float limit = GetLimitSpeed(token, latFriction) * skill;
  return GetBrakeDistance(speed, limit, longFriction) > distance;
}

void VehicleAIBase::UpdateInputs() {
  const KVX::Racing::IVehiclePhysics* physics = vehiclePhysics.Get();
  if (!physics) return;
  const float dt = FixedDelta();
  const float latFriction = physics->LateralFrictionCoeff();
  const float longFriction = physics->LongitudinalFrictionCoeff();
  const float speed = physics->Velocity().magnitude();
  const VehicleTrackData* data = trackData.Get();
  float limit = GetLimitSpeed(data ? data->GetToken() : nullptr, latFriction) * skill;
  // A negative target speed means that only the road sets the limit.
  if (targetSpeed >= 0) limit = std::min(limit, targetSpeed);

  if (speed < kStuckSpeed && physics->IsOnGround()) {
    if (!isStuck) {
      isStuckTimer += dt;
      if (isStuckTimer > timeToStartStuck) {
        isStuck = true;
        rearTime = 0;
      }
    }
  } else if (!isStuck) {
    isStuckTimer = 0;
  }

  float brake = 0;
  float gain = 0;
  const float diff = limit - speed;
  if (diff < 0) {
    const float excess = -diff;
    // With the default deltas, an excess of 2 m/s brakes at 0.5, while 0.5 m/s merely lets the car
    // roll unless forceBrake is set.
    if (excess >= minSpeedDelta || forceBrake) brake = std::min(excess / maxSpeedDelta, 1.0f);
  } else {
    gain = !(diff <= maxSpeedDelta) ? 1.0f : diff / maxSpeedDelta;
  }

  const float stepBrake = brake;
  const float stepGain = gain;
  // No point farther away than a full stop plus the margin can call for braking yet. A reach of 90
  // checks the points at 40 and 80; a reach of 40 or less checks none.
  const float reach = GetBrakeDistance(speed, 0, longFriction) + brakeDistanceThreshold;
  for (float distance = kLookAheadStep; distance < reach; distance += kLookAheadStep) {
    if (!NeedsBrakeAt(distance, speed, latFriction, longFriction)) continue;
    brake = 1;
    gain = 0;
    // A single point that asks for braking is let go when the one after it does not, unless braking was asked
    // for already.
    for (int more = 1; more <= 2; ++more) {
      // Both following points must ask too: a need at 80 stands only if 120 and 160 confirm it.
      // Otherwise the values from before the look-ahead return.
      if (!NeedsBrakeAt(distance + more * kLookAheadStep, speed, latFriction, longFriction)) {
        if (stepBrake <= 0 && !forceBrake) {
          brake = stepBrake;
          gain = stepGain;
        }
        break;
      }
    }
    break;
  }

  const KVXVector3 forward = physics->Transform().zAxis();
  // Rolling backwards faster than the limit, the car is slowed by driving forward. Presetting the
  // throttle to 1 skips the gradual rise in ComputeThrottle.
  if (diff < 0 && KVXVector3::Dot(physics->Velocity(), forward) < 0) {
    gain = 1;
    brake = 0;
    throttle = 1;
  }

  throttle = ComputeThrottle(throttle, brake, gain);
  steering = ComputeSteering(targetPosition);

  // Comes after the inputs are computed, so the step in which the time runs out still reverses.
  if (isStuck) {
    rearTime += dt;
    if (rearTime > timeInRearAfterStuck) ResetStuck();
  }
}
