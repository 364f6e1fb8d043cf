/*
 * Runs a police car as a small state machine on its z distance to the player: it approaches, holds
 * a station ahead, then leaves and is finished; a car from behind may first wait for its turn.
 * Each OnFixedStep looks for obstacles, steps the state and then applies the range limits, while
 * OpponentKinematics does the driving, told through Drive and OnChangeLaneBadGuy. Cars from behind
 * form a queue: one that ends its service sends ActivateNextPoliceCar with its isMyTurn.
 * Initialize saves the car's former drive and ResetBadGuy gives it back.
 */
#include "game/traffic/police/police_behaviour.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/object_type_names.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/opponents/road_layers.h"

#include <algorithm>
#include <cmath>

namespace {

using EnemyState = PoliceBehaviour::EnemyState;
using torvane::traffic::BroadcastToLevel;

const engine::Name kPlayerTag("Player");
const engine::Name kGameplayManagersTag("GameplayManagers");

constexpr float kKmhToUnits = 1 / 3.6f;
constexpr int kDestroyTraffic = 14;

// Drives handed to the kinematics: (forward acceleration, top speed in km/h).
struct DriveSetting {
  float acceleration;
  float topSpeed;
};
constexpr DriveSetting kFromBehindEntry{15, 380};
constexpr DriveSetting kFromFrontEntry{5, 140};
constexpr DriveSetting kSpeedOff{90, 280};
// Strong acceleration towards a low top speed: the player overtakes and the car falls out of range
// behind.
constexpr DriveSetting kDropBack{70, 50};
constexpr DriveSetting kCatchUp{20, 380};

constexpr float kRayLength = 4;
constexpr float kFastRayLength = 15;
constexpr float kOncomingRayLength = 100;
constexpr float kFastKmh = 250;
constexpr float kNearDrag = 0.1f;
constexpr float kFarDrag = 0.3f;
constexpr float kWaitingStationFactor = 1.5f;
constexpr float kWaitingSpeedFactor = 0.8f;
// A car from behind counts as arrived this much short of its station.
constexpr float kArrivalSlack = 20;

// Climbs the parents, since the collider that was hit may sit on a child of the car.
bool IsPoliceCar(engine::Node* node) {
  for (; node; node = node->Parent()) {
    if (node->Get<PoliceBehaviour>()) return true;
  }
  return false;
}

}  // namespace

void PoliceBehaviour::Describe(engine::TypeInfo<PoliceBehaviour>& type) {
  type.Field("enterStyle", &PoliceBehaviour::enterStyle)
      .Field("behaviour", &PoliceBehaviour::behaviour)
      .Field("keepDistance", &PoliceBehaviour::keepDistance)
      .Field("lifeTime", &PoliceBehaviour::lifeTime)
      .Field("clampSpeedAt", &PoliceBehaviour::clampSpeedAt)
      .Field("policeLights", &PoliceBehaviour::policeLights)
      .Field("shadow", &PoliceBehaviour::shadow)
      .Field("policeMaterials", &PoliceBehaviour::policeMaterials)
      .Field("ignoreLayers", &PoliceBehaviour::ignoreLayers)
      .Handler("InitializeDistance", &PoliceBehaviour::InitializeDistance)
      .Handler("Initialize", &PoliceBehaviour::Initialize)
      .Handler("ActivatePolice", &PoliceBehaviour::ActivatePolice)
      .Handler("DectivatePolice", &PoliceBehaviour::DectivatePolice)
      .Handler("ResetBadGuy", &PoliceBehaviour::ResetBadGuy)
      .Handler("OnChangeLaneEnd", &PoliceBehaviour::OnChangeLaneEnd);
}
TORVANE_REGISTER(PoliceBehaviour);

void PoliceBehaviour::OnCreate() {
  engine::Node* node = GetNode();
  rb = node->Get<engine::Rigidbody>();
  opponentK = node->Get<OpponentKinematics>();
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayManagersTag)) {
    spawnManager = managers;
    enemiesManager = managers;
    gameplayManager = managers->Get<TorvaneGameplay>();
    environmentManager = managers->Get<TorvaneEnvironment>();
  }
  FindPlayer();
  ignoreLayers |= torvane::traffic::ProbeIgnoredLayers();
  ApplyLocationMaterial();
  // Comes after the lookups, because it needs opponentK for the backup and gameplayManager for the
  // flag.
  Initialize(false);
}

void PoliceBehaviour::ApplyLocationMaterial() {
  const TorvaneEnvironment* environment = environmentManager.Get();
  engine::Node* body = GetNode()->FindChild("police_car");
  auto* renderer = body ? body->Get<engine::MeshRenderer>() : nullptr;
  if (!environment || !renderer) return;
  // The index is a position in policeMaterials, so the scene must list them as NY, Asia, Europe,
  // USA. A short list or an empty entry leaves the car's material as it is.
  int index = -1;
  switch (environment->currentEnvironment) {
    case torvane::Environments::Europe: index = 2; break;
    case torvane::Environments::NY: index = 0; break;
    case torvane::Environments::USA: index = 3; break;
    case torvane::Environments::Asia: index = 1; break;
    default: break;
  }
  if (index < 0 || index >= static_cast<int>(policeMaterials.size()) || !policeMaterials[index]) return;
  if (renderer->materials.empty()) renderer->materials.resize(1);
  renderer->materials[0] = policeMaterials[index];
}

// Keeps the player once found and searches again while there is none, so a player created after
// this car is still picked up.
bool PoliceBehaviour::FindPlayer() {
  if (!playerKin) {
    if (engine::Node* player = GetWorld().FindWithTag(kPlayerTag)) playerKin = player->Get<PlayerKinematics>();
  }
  return playerKin.Get() != nullptr;
}

// A place outside the table leaves keepDistance at its present value.
void PoliceBehaviour::InitializeDistance(int place) {
  if (place >= 0 && place < static_cast<int>(std::size(kColumnDistances))) keepDistance = kColumnDistances[place];
}

void PoliceBehaviour::Initialize(bool markRun) {
  state = EnemyState::Approaching;
  badGuyBackupValues.clear();
  // Saved before Drive hands over the entry drive, in the order that ResetBadGuy reads:
  // acceleration, then top speed.
  if (opponentK) {
    badGuyBackupValues.push_back(opponentK->forwardAcc);
    badGuyBackupValues.push_back(opponentK->maxSpeed);
  }
  isNowSuperable = false;
  if (FromBehind()) {
    Drive(kFromBehindEntry.acceleration, kFromBehindEntry.topSpeed);
    LightsOn();
  } else {
    Drive(kFromFrontEntry.acceleration, kFromFrontEntry.topSpeed);
    LightsOff();
  }
  if (TorvaneGameplay* gameplay = gameplayManager.Get()) gameplay->IsBadGuyActive(markRun);
}

void PoliceBehaviour::OnBegin() {
  LightsOff();
  if (shadow) shadow->SetActive(true);
  isNowSuperable = false;
  if (FromBehind()) LightsOn();
}

void PoliceBehaviour::Drive(float forwardAcceleration, float topSpeedKmh) {
  if (opponentK) opponentK->SetupBadGuyParameters(forwardAcceleration, topSpeedKmh);
}

void PoliceBehaviour::SetDrag(float drag) {
  if (rb) rb->SetDrag(drag);
}

void PoliceBehaviour::LightsOn() {
  if (policeLights) {
    if (auto* particles = policeLights->Get<engine::ParticleSystem>()) {
      particles->Clear();
      particles->Play();
    }
  }
  auto* siren = GetNode()->Get<engine::AudioSource>();
  if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance(); sounds && siren) sounds->PlaySource(siren);
}

void PoliceBehaviour::LightsOff() {
  // Switching the lights off also shows the shadow, so a caller that wants it hidden must do that
  // afterwards.
  if (shadow) shadow->SetActive(true);
  auto* siren = GetNode()->Get<engine::AudioSource>();
  if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance(); sounds && siren) sounds->StopSource(siren);
  if (policeLights) {
    if (auto* particles = policeLights->Get<engine::ParticleSystem>()) particles->Stop();
  }
}

// Positive while this car is ahead of the player: car at z 120 and player at 100 give 20. Without
// a player it is 0.
float PoliceBehaviour::Dz() const {
  const PlayerKinematics* player = playerKin.Get();
  return player ? GetNode()->Position().z - player->GetNode()->Position().z : 0;
}

void PoliceBehaviour::OnFixedStep() {
  if (!opponentK || !rb || !FindPlayer()) return;
  // LaneCheck sets this flag when it asks for a change, which stops further probes until the flag
  // is cleared.
  if (!isChangingLane) LaneCheck();
  // A stopping player ends the chase: the car speeds off ahead. The test for GoAway keeps the
  // drive from being handed over again on each step.
  if (playerKin->PlayerIsStopping() && state != EnemyState::GoAway) {
    state = EnemyState::GoAway;
    Drive(kSpeedOff.acceleration, kSpeedOff.topSpeed);
  }
  const float dz = Dz();
  StepState(GetWorld().Time().FixedDelta(), dz);
  RangeRule(dz);
}

// Probes the lane ahead and asks for a change when something other than a police car is in the
// way.
void PoliceBehaviour::LaneCheck() {
  engine::PhysicsWorld* physics = GetWorld().Physics();
  if (!physics) return;
  engine::Node* node = GetNode();
  const engine::Vec3 forward = node->Forward();
  const engine::Vec3 start = node->Position() + forward * kRayAhead + engine::Vec3(0, 1, 0);
  // The ray grows with the closing speed: 4 units normally, 15 above 250 km/h (70 units per second
  // is 252 km/h), and 100 in a lane that runs the wrong way, which is tested last and so overrides
  // the others.
  float length = kRayLength;
  // The car's own speed: its velocity along its heading.
  if (glm::dot(rb->Velocity(), forward) / kKmhToUnits > kFastKmh) length = kFastRayLength;
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  if (gameplay && gameplay->IsInWrongDirection(opponentK->CurrentLane())) length = kOncomingRayLength;
  engine::RaycastHit hit;
  if (!physics->Raycast(start, forward, hit, length, ~ignoreLayers)) return;
  if (hit.collider && IsPoliceCar(hit.collider->GetNode())) return;

  const int lane = opponentK->CurrentLane();
  const bool leftBlocked = SideBlocked(start, -1);
  const bool rightBlocked = SideBlocked(start, 1);
  const int r = GetWorld().GetRandom().Range(0, 100);
  // 0 means stay. In lane 2 with only the right side blocked, a draw of 30 still asks for +1 and
  // relies on the fallback, while a draw of 80 asks for -1. With both sides blocked either draw
  // leaves 0.
  int step = 0;
  // Both branches prefer +1: the kinematics fall back to the other side when that lane is taken.
  if ((r <= 50 && lane != 0) || lane == 4) {
    if (!(leftBlocked && rightBlocked)) step = 1;
  } else if (!rightBlocked) {
    step = 1;
  } else if (!leftBlocked) {
    step = -1;
  }
  // isChangingLane stays false here, so a car that is boxed in probes again on the next step.
  if (step == 0) return;
  isChangingLane = true;
  opponentK->OnChangeLaneBadGuy(step);
}

// Casts the forward ray again from a start moved sideways; side is -1 for left and 1 for right.
// Without a physics world nothing blocks.
bool PoliceBehaviour::SideBlocked(const engine::Vec3& start, float side) const {
  engine::PhysicsWorld* physics = GetWorld().Physics();
  engine::RaycastHit hit;
  return physics && physics->Raycast(start + engine::Vec3(side * kSideRayShift, 0, 0), GetNode()->Forward(), hit,
                                     kSideRayLength, ~ignoreLayers);
}

void PoliceBehaviour::StepState(float dt, float dz) {
  const float playerAcc = playerKin->ForwardAcceleration();
  const float playerTop = playerKin->CurrentSpeed();
  const engine::Rigidbody* playerBody = playerKin->PlayerRigidbody();
  const float playerKmh = playerBody ? playerBody->Velocity().z / kKmhToUnits : 0;
  switch (state) {
    case EnemyState::Approaching: {
      // A car from behind comes up from negative dz, one from the front closes in from a large dz,
      // so the comparisons run in opposite directions. With keepDistance 30 the first arrives
      // above 10, the second below 30.
      const bool reached = FromBehind() ? dz > keepDistance - kArrivalSlack : dz < keepDistance;
      if (!reached) {
        // A car that has not arrived when the player uses the turbo gives up and drops back.
        if (playerKin->TurboOn()) {
          state = EnemyState::GoAway;
          Drive(kDropBack.acceleration, kDropBack.topSpeed);
        }
      } else if (!FromBehind() || isMyTurn == 0) {
        Activate();
      } else {
        // Only the car with turn 0 goes straight into service; the others hold here until an
        // ActivatePolice message arrives.
        state = EnemyState::WaitingMyTurn;
        Drive(playerAcc, playerTop);
      }
      break;
    }
    case EnemyState::KeepDistance:
      // Beyond its station the car gets the higher drag, which pulls it back towards the player.
      SetDrag(dz <= keepDistance ? kNearDrag : kFarDrag);
      // Follows the player's measured speed rather than the top speed. The lower bound covers a
      // player moving backwards, and clampSpeedAt must not be negative, since std::clamp needs
      // ordered bounds.
      Drive(playerAcc, std::clamp(playerKmh, 0.0f, clampSpeedAt));
      lifeTimer -= dt;
      // Service ends by falling back. A car from behind calls its successor already now, while it
      // is still in range, and Finish sends the message again at the end.
      if (lifeTimer < 0) {
        state = EnemyState::GoAway;
        Drive(kDropBack.acceleration, kDropBack.topSpeed);
        if (FromBehind()) spawnManager->Send(engine::Name("ActivateNextPoliceCar"), isMyTurn);
      }
      break;
    case EnemyState::GoAway:
      // Both ways out end here: dropping back passes kBehindLimit, speeding off passes
      // kGoAwayAheadLimit.
      if (dz >= kBehindLimit && dz <= kGoAwayAheadLimit) break;
      Finish();
      break;
    case EnemyState::CanBeDestroyed: break;
    case EnemyState::WaitingMyTurn:
      // Waiting cars queue a little further out. With keepDistance 20, a car at 15 catches up, at
      // 25 it runs at 0.8 of the player's speed with low drag, and at 35 the higher drag is added.
      SetDrag(dz <= kWaitingStationFactor * keepDistance ? kNearDrag : kFarDrag);
      if (dz < keepDistance && !playerKin->TurboOn()) {
        Drive(kCatchUp.acceleration, kCatchUp.topSpeed);
      } else {
        Drive(playerAcc, std::clamp(kWaitingSpeedFactor * playerTop, 0.0f, clampSpeedAt));
      }
      break;
  }
}

void PoliceBehaviour::Finish() {
  state = EnemyState::CanBeDestroyed;
  LightsOff();
  if (FromBehind() && spawnManager) spawnManager->Send(engine::Name("ActivateNextPoliceCar"), isMyTurn);
}

void PoliceBehaviour::RangeRule(float dz) {
  // A car from behind may start beyond the rear limit, so the range applies to it only after it
  // has been ahead of the player once. The flag then stays set, and falling back later does finish
  // the car.
  if (FromBehind() && !isNowSuperable && dz > 0) isNowSuperable = true;
  // StepState may have finished the car in this very step; without this return Finish would run
  // twice.
  if (state == EnemyState::CanBeDestroyed) return;
  if ((!FromBehind() || isNowSuperable) && (dz < kBehindLimit || dz > kRangeAheadLimit)) Finish();
}

void PoliceBehaviour::ActivatePolice() { Activate(); }

void PoliceBehaviour::Activate() {
  if (!FromBehind()) {
    if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::PoliceEnter);
  }
  // The station lies ahead of the player, so a car level or behind keeps its state. With
  // keepDistance 10, arrival counts from dz above -10, and an approaching car with turn 0 tries
  // again each step until dz is above 0.
  if (!FindPlayer() || Dz() <= 0) return;
  state = EnemyState::KeepDistance;
  Drive(playerKin->ForwardAcceleration(), playerKin->CurrentSpeed());
  // Starts only now, so time spent approaching or waiting does not shorten the service.
  lifeTimer = lifeTime;
  LightsOn();
}

void PoliceBehaviour::OnContactEnter(const engine::Contact& contact) {
  if (!contact.collider || contact.collider->GetNode()->Tag() != kPlayerTag || contact.pointCount == 0) return;
  if (opponentK && opponentK->IsExploded()) return;
  // Only a hit from the side destroys the car, judged by the first contact point: a normal with x
  // 0.95 counts, a bump from behind with x 0.1 does not.
  if (std::abs(contact.points[0].normal.x) < OpponentKinematics::kSideNormal) return;
  Destroyed(true);
}

// A trigger of the player destroys the car from any direction, but without the HUD and mission
// messages.
void PoliceBehaviour::OnTriggerEnter(engine::Collider& other) {
  if (other.GetNode()->Tag() != kPlayerTag || (opponentK && opponentK->IsExploded())) return;
  Destroyed(false);
}

void PoliceBehaviour::Destroyed(bool withMissionEvents) {
  if (withMissionEvents) {
    if (UIIngamePage* hud = UIIngamePage::Active()) hud->OnPoliceDestroyed();
    BroadcastToLevel("OnDestroyspecificCar", static_cast<int>(torvane::OpponentId::TrafficPolice));
    BroadcastToLevel("OnGenericMissionEvent", kDestroyTraffic);
  }
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::BadGuy);
  if (rb) {
    rb->AddExplosionForce(30, GetNode()->Position() + GetNode()->Forward(), 2, 3, engine::ForceMode::VelocityChange);
    // A driving car has its height and rotations frozen; lifting this lets the blast throw it up
    // and tumble it.
    rb->SetConstraints(engine::kFreezeNone);
  }
  // Both collision handlers test this flag, so further touches do not destroy the car a second
  // time.
  if (opponentK) opponentK->IsExploded(true);
  LightsOff();
  // Has to follow LightsOff, which would show the shadow again.
  if (shadow) shadow->SetActive(false);
  DectivatePolice();
}

void PoliceBehaviour::DectivatePolice() {
  if (enemiesManager) enemiesManager->Send(engine::Name("OnEndPoliceCar"));
  state = EnemyState::Approaching;
  if (FromBehind() && spawnManager) spawnManager->Send(engine::Name("ActivateNextPoliceCar"), isMyTurn);
}

void PoliceBehaviour::ResetBadGuy() {
  isChangingLane = false;
  if (TorvaneGameplay* gameplay = gameplayManager.Get()) gameplay->IsBadGuyActive(false);
  // Restores only a complete backup; clearing it afterwards makes a second reset without a new
  // Initialize leave the drive alone.
  if (opponentK && badGuyBackupValues.size() == 2) Drive(badGuyBackupValues[0], badGuyBackupValues[1]);
  badGuyBackupValues.clear();
  state = EnemyState::Approaching;
  BroadcastToLevel("RestartEnemiesManager", false);
}
