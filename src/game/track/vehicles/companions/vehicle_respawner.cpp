/*
 * Watches a car's track position each late frame and puts the car back at its best one when it
 * drops too far behind or R is pressed. StartRespawn raises inRespawn and runs OnFadeCompleted, at
 * once or after the fade; that places the car, and EndRespawn resets the tracking and lowers the
 * flag. While the flag is up, the watch and further requests are ignored.
 */
#include "game/track/vehicles/companions/vehicle_respawner.h"

#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/vehicles/simulation/vehicle_physics.h"
#include "game/track/vehicles/vehicle_utils.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <cmath>

using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(VehicleRespawner);

namespace {
constexpr float kRespawnTrasversal = 0.25f;
constexpr float kRespawnSpeedKmh = 80;
// The ground ray starts this far above the road point and runs twice as far, so it also reaches
// this far below.
constexpr float kDropHeight = 500;
constexpr float kAboveGround = 1;
constexpr float kLapJump = 0.9f;
}  // namespace

// OnLateFrame asks for a respawn by sending the handler's name, so the two strings must stay the
// same.
void VehicleRespawner::Describe(engine::TypeInfo<VehicleRespawner>& type) {
  type.Field("maxDeltaTrackPos", &VehicleRespawner::maxDeltaTrackPos)
      .Field("fadeOutTime", &VehicleRespawner::fadeOutTime)
      .Field("fadeInTime", &VehicleRespawner::fadeInTime)
      .Handler("StartRespawn", &VehicleRespawner::StartRespawn);
}

void VehicleRespawner::OnCreate() { trackData = GetNode()->Get<VehicleTrackData>(); }

void VehicleRespawner::OnEnabled() {
  // Starts the best place at the present one, so ground lost before enabling does not count.
  if (trackData) maxTrackPos = trackData->TrackPosition();
}

void VehicleRespawner::OnLateFrame() {
  const VehicleTrackData* data = trackData.Get();
  if (!data || inRespawn) return;
  const float trackPos = data->TrackPosition();
  maxTrackPos = std::max(maxTrackPos, trackPos);
  const float delta = trackPos - prevTrackPos;
  prevTrackPos = trackPos;
  const RacingManager* race = RacingManager::Instance();
  const float length = race && race->track ? race->track->Length() : 0;
  float behind = 0;
  // A jump of nearly a whole lap means the line was crossed. On a track of 1000, going from 995 to
  // 3 is a change of -992, beyond 900, so the best place restarts at 3; otherwise the car would
  // seem 992 behind and be respawned.
  if (length > 0 && std::fabs(delta) >= kLapJump * length) {
    maxTrackPos = trackPos;
  } else {
    behind = maxTrackPos - trackPos;
  }
  const engine::InputSystem* input = GetWorld().Input();
  if (behind >= maxDeltaTrackPos || (input && input->GetKeyDown(engine::Key::R))) GetNode()->Send("StartRespawn");
}

void VehicleRespawner::StartRespawn() {
  if (inRespawn) return;
  inRespawn = true;
  // Behind the legacy screen's fade when it has one; its fade calls back only with an overlay, so without one the
  // car is placed at once.
  if (UIManager_OLD* ui = UIManager_OLD::Instance(); ui && ui->FadeOverlay()) {
    // The fade may outlast this component, so the callback holds a Ref and checks it rather than
    // capturing `this`.
    engine::Ref<VehicleRespawner> self(this);
    ui->StartFadeOut(fadeOutTime, [self] {
      if (VehicleRespawner* respawner = self.Get()) respawner->OnFadeCompleted();
    });
    return;
  }
  OnFadeCompleted();
}

void VehicleRespawner::OnFadeCompleted() {
  const VehicleTrackData* data = trackData.Get();
  const RacingManager* race = RacingManager::Instance();
  if (!inRespawn || !data || !race || !race->track) {
    inRespawn = false;
    return;
  }
  KVXVector3 point, tangent;
  if (!race->track->EvaluateAt(data->TrackBranch(), maxTrackPos, kRespawnTrasversal, data->branchesMask, point,
                               tangent)) {
    // With no point on the track the car stays where it is, but the screen still fades back in and
    // tracking restarts.
    EndRespawn();
    return;
  }
  // Over the road, or at the road's own point when nothing lies below it.
  KVXVector3 ground = point;
  if (engine::PhysicsWorld* physics = GetWorld().Physics()) {
    uint32_t mask = engine::kAllLayers;
    const int ignore = engine::LayerTable::Index("Ignore Raycast");
    // The index is negative when no such layer exists, and shifting by a negative amount is
    // undefined.
    if (ignore >= 0) mask &= ~(1u << ignore);
    engine::RaycastHit hit;
    if (physics->Raycast(point + KVXVector3::up * kDropHeight, KVXVector3::down, hit, 2 * kDropHeight, mask,
                         engine::TriggerQuery::Ignore)) {
      ground = hit.point;
    }
  }
  // Drops the road's slope so that the car is set down level, facing along the track.
  tangent.y = 0;
  const KVXQuaternion heading = KVXQuaternion::LookRotation(tangent.normalized());
  const KVXVector3 position = ground + KVXVector3::up * kAboveGround;
  if (auto* body = GetNode()->Get<engine::Rigidbody>()) {
    body->SetPosition(position);
    body->SetRotation(heading);
    // Stops any tumbling, which would otherwise go on from the new place.
    body->SetAngularVelocity({0, 0, 0});
    if (auto* full = GetNode()->Get<VehiclePhysics>()) {
      full->DynamicStart(kRespawnSpeedKmh);
    } else {
      // A simple vehicle has no drivetrain to launch: it is given the speed itself.
      body->SetVelocity(heading * KVXVector3(0, 0, kRespawnSpeedKmh * KVX::Racing::VehicleUtils::ToMetersPerSecs));
    }
  } else {
    GetNode()->SetPositionAndRotation(position, heading);
  }
  EndRespawn();
}

void VehicleRespawner::EndRespawn() {
  if (UIManager_OLD* ui = UIManager_OLD::Instance(); ui && ui->FadeOverlay()) ui->StartFadeIn(fadeInTime, {});
  if (trackData) {
    // The track position must be recomputed after the move, or the one read next would be from
    // before it. Setting both values to it gives the next frame no false jump and no distance
    // behind.
    trackData->ForceUpdate();
    maxTrackPos = prevTrackPos = trackData->TrackPosition();
  }
  inRespawn = false;
}
