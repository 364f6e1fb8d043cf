/*
 * Chooses where on the road the car should head and how fast, and leaves the driving to
 * VehicleAIBase. Each frame it reads the sensor's front regions, picks a sideways offset, and has
 * the track turn that offset and a look-ahead distance into a world position. The result goes into
 * the base's targetPosition, targetSpeed and forceBrake, which its next UpdateInputs uses. Only
 * evadeDir is remembered from one frame to the next.
 */
#include "game/track/vehicles/inputs/vehicle_race_ai.h"

#include "engine/scene/node.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/road/token.h"
#include "game/track/vehicles/inputs/vehicle_ai_base.h"
#include "game/track/vehicles/inputs/vehicle_ai_sensor.h"
#include "game/track/vehicles/simple/vehicle_physics_interface.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXVector3;
using Region = VehicleAISensor::Region;

TORVANE_REGISTER(VehicleRaceAI);

namespace {
constexpr float kArcInside = 0.4f;
constexpr float kEdgeLimit = 0.9f;
constexpr float kCrowdedLookAhead = 0.33f;
constexpr float kSideClearance = 2;
constexpr float kFollowDistance = 15;
}  // namespace

void VehicleRaceAI::Describe(engine::TypeInfo<VehicleRaceAI>& type) {
  type.Field("lookAheadCoeff", &VehicleRaceAI::lookAheadCoeff)
      .Field("lookAheddCoeffSpeed", &VehicleRaceAI::lookAheddCoeffSpeed)
      .Field("evadeWidth", &VehicleRaceAI::evadeWidth)
      .Handler("SetAIEnabled", &VehicleRaceAI::SetAIEnabled)
      .Handler("DisableInputs", &VehicleRaceAI::DisableInputs);
}

void VehicleRaceAI::OnCreate() {
  vehiclePhysics = GetNode()->Get<KVX::Racing::IVehiclePhysics>();
  aiBase = GetNode()->Get<VehicleAIBase>();
  trackData = GetNode()->Get<VehicleTrackData>();
}

void VehicleRaceAI::OnFrame() {
  VehicleTrackData* data = trackData.Get();
  VehicleAIBase* ai = aiBase.Get();
  const RacingManager* race = RacingManager::Instance();
  // Off the track or without a race the last target stays in place.
  if (!data || !ai || !data->IsOnTrack() || !data->IsOnToken() || !race || !race->track) return;
  const Token* token = data->GetToken();
  VehicleAISensor* sensor = ai->sensor.Get();
  const float speed = vehiclePhysics ? vehiclePhysics->CurrentSpeed() : 0;
  float lookAhead = token->width * lookAheadCoeff + speed * lookAheddCoeffSpeed;

  auto near = [&](Region region) { return sensor ? sensor->GetNearestNeighbour(region) : nullptr; };
  auto trackDataOf = [](engine::Node* node) { return node ? node->Get<VehicleTrackData>() : nullptr; };
  engine::Node* front = near(Region::FrontCenter);
  float target = 0;
  if (!near(Region::FrontLeft) && !front && !near(Region::FrontRight)) {
    evadeDir = EvadeDir::None;
    // On a free road, bends are taken 0.4 of the half width off centre, to the right for a
    // curveDir of -1 and to the left otherwise; straights use the middle.
    if (token->type == Token::TokenType::Curve) target = token->curveDir == -1 ? kArcInside : -kArcInside;
  } else if (const VehicleTrackData* frontData = trackDataOf(front)) {
    // The side is chosen once and kept while a car stays in front, so that the evasion does not
    // flip between frames.
    if (evadeDir == EvadeDir::None) {
      evadeDir = data->Trasversal() >= frontData->Trasversal() ? EvadeDir::Right : EvadeDir::Left;
    }
    const bool right = evadeDir == EvadeDir::Right;
    target = frontData->Trasversal() + (right ? evadeWidth : -evadeWidth);
    if (const VehicleTrackData* sideData = trackDataOf(near(right ? Region::FrontRight : Region::FrontLeft))) {
      // Compares the gap in road units, not fractions: on a road 10 wide, a side car at 0.5 and a
      // target of 0.3 are 1 apart, so the target moves past that car too.
      if (std::fabs(token->width * (sideData->Trasversal() - target) * 0.5f) < kSideClearance) {
        target = sideData->Trasversal() + (right ? evadeWidth : -evadeWidth);
      }
    }
    target = std::clamp(target, -kEdgeLimit, kEdgeLimit);
    // A nearer aim point makes the car swerve sooner: 20 ahead becomes 6.6.
    lookAhead *= kCrowdedLookAhead;
  } else {
    // Only the front corners are taken, or the car ahead has no track data: hold the middle at
    // full look-ahead.
    evadeDir = EvadeDir::None;
  }

  KVXVector3 pos, tangent;
  race->track->EvaluateAt(data->TrackBranch(), data->TrackPosition() + lookAhead, target, data->branchesMask, pos,
                          tangent);
  ai->targetPosition = pos;
  // Cleared every frame, so the limits below last only while a car is close ahead.
  ai->targetSpeed = -1;
  ai->forceBrake = false;
  if (const VehicleTrackData* frontData = trackDataOf(front)) {
    if (frontData->TrackPosition() - data->TrackPosition() < kFollowDistance) {
      const auto* frontPhysics = front->Get<KVX::Racing::IVehiclePhysics>();
      // One below the leader's speed lets the gap grow: behind a car at 20 the target is 19. With
      // forceBrake even an excess smaller than minSpeedDelta brakes.
      ai->targetSpeed = (frontPhysics ? frontPhysics->CurrentSpeed() : 0) - 1;
      ai->forceBrake = true;
    }
  }
}
