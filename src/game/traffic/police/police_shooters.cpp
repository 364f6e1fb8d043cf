/*
 * Arms police cars: one shooter hits the player, one destroys the traffic behind, and a separate
 * follower steers its car into the player's lane. They act only while their police car keeps its
 * distance. A shooter's fixed step runs the shot clock down, and a shot plays the explosion sound,
 * shows the muzzle flash and sends a message to the car that was hit; the step ends by growing or
 * ending the flash. The kinematics and police components are taken from the car's own node at
 * creation, while the player is found by tag.
 */
#include "game/traffic/police/police_shooters.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_effects_sounds.h"
#include "game/run/player/player_kinematics.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/police/police_behaviour.h"

namespace {

const engine::Name kPlayerTag("Player");

constexpr float kShooterFlashScale = 1.5f;
constexpr float kShooterFlashGrowth = 45;
constexpr float kBackShooterFlashScale = 2;
constexpr float kBackShooterFlashGrowth = 15;
// Seconds in another lane before a shooter moves into the player's.
constexpr float kMinLaneDelay = 0.6f;
constexpr float kMaxLaneDelay = 1.2f;

PlayerKinematics* FindPlayerOf(const engine::Component& self) {
  engine::Node* player = self.GetWorld().FindWithTag(kPlayerTag);
  return player ? player->Get<PlayerKinematics>() : nullptr;
}

// A car without a police component counts as not holding station, so its shooter stays idle.
bool HoldsStation(const PoliceBehaviour* police) {
  return police && police->State() == PoliceBehaviour::EnemyState::KeepDistance;
}

void PlayExplosionSound(const engine::Vec3& at) {
  if (TorvaneEffectsSounds* sounds = TorvaneEffectsSounds::Instance())
    sounds->PlayFxSoundInPosition(at, torvane::ObjectType::Explosion);
}

}  // namespace

TORVANE_REGISTER(PoliceShooterBase);

void PoliceShooterBase::OnCreate() {
  opponentK = GetNode()->Get<OpponentKinematics>();
  police = GetNode()->Get<PoliceBehaviour>();
  FindPlayer();
}

void PoliceShooterBase::OnBegin() { FlashOff(); }

// Retries the tag lookup on each call until it succeeds, so a player that appears after OnCreate
// is still picked up.
bool PoliceShooterBase::FindPlayer() {
  if (!playerKin) playerKin = FindPlayerOf(*this);
  return playerKin.Get() != nullptr;
}

bool PoliceShooterBase::HoldingStation() const { return HoldsStation(police.Get()); }

void PoliceShooterBase::FlashOnNow(float startScale) {
  shooterMuzzleScale = startScale;
  if (shooterMuzzle) {
    shooterMuzzle->SetActive(true);
    shooterMuzzle->SetLocalScale(engine::Vec3(startScale, startScale, startScale));
  }
  // From here Firing() is true, until FlashOff puts the timer back to -1.
  shooterMuzzleTimer = kFlashSeconds;
}

void PoliceShooterBase::FlashOff() {
  if (shooterMuzzle) shooterMuzzle->SetActive(false);
  shooterMuzzleTimer = -1;
}

void PoliceShooterBase::UpdateFlash(float dt, float growthPerSecond) {
  if (shooterMuzzleTimer < 0) return;
  shooterMuzzleTimer -= dt;
  if (shooterMuzzleTimer < 0) {
    FlashOff();
    return;
  }
  // Growth is per second over the 0.1 s flash: the player's shooter goes from 1.5 at 45 per second
  // towards 6, the backward one from 2 at 15 per second towards 3.5.
  shooterMuzzleScale += growthPerSecond * dt;
  if (shooterMuzzle)
    shooterMuzzle->SetLocalScale(engine::Vec3(shooterMuzzleScale, shooterMuzzleScale, shooterMuzzleScale));
}

void ShooterBehaviour::Describe(engine::TypeInfo<ShooterBehaviour>& type) {
  // Both fields belong to the base class, so a plain member pointer would have the base type; the
  // casts turn them into pointers of the registered class.
  type.Field("fireRate", static_cast<float ShooterBehaviour::*>(&ShooterBehaviour::fireRate))
      .Field("shooterMuzzle",
             static_cast<engine::Ref<engine::Node> ShooterBehaviour::*>(&ShooterBehaviour::shooterMuzzle));
}
TORVANE_REGISTER(ShooterBehaviour);

void ShooterBehaviour::OnFixedStep() {
  const float t = GetWorld().Time().FixedDelta();
  if (HoldingStation() && opponentK && FindPlayer()) {
    if (opponentK->CurrentLane() == playerKin->CurrentLane()) {
      nextShotTime -= t;
      // Redrawn on every step in the shared lane, so the delay starts counting only once the
      // player has left it.
      changeLaneTimer = GetWorld().GetRandom().Range(kMinLaneDelay, kMaxLaneDelay);
      if (nextShotTime < 0) {
        PlayExplosionSound(GetNode()->Position());
        nextShotTime = fireRate;
        FlashOnNow(kShooterFlashScale);
        playerKin->GetNode()->Send(engine::Name("OnShooterDamage"));
      }
    } else {
      // Being out of the lane refills the shot clock, so after lining up again a full `fireRate`
      // passes before the next shot.
      nextShotTime = fireRate;
      changeLaneTimer -= t;
      if (changeLaneTimer < 0) opponentK->CurrentLane(playerKin->CurrentLane());
    }
  } else {
    FlashOff();
    nextShotTime = fireRate;
  }
  UpdateFlash(t, kShooterFlashGrowth);
}

void ShooterModifiedBehaviour::Describe(engine::TypeInfo<ShooterModifiedBehaviour>& type) {
  type.Field("fireRate", static_cast<float ShooterModifiedBehaviour::*>(&ShooterModifiedBehaviour::fireRate))
      .Field("shooterMuzzle", static_cast<engine::Ref<engine::Node> ShooterModifiedBehaviour::*>(
                                  &ShooterModifiedBehaviour::shooterMuzzle));
}
TORVANE_REGISTER(ShooterModifiedBehaviour);

void ShooterModifiedBehaviour::OnFixedStep() {
  const float t = GetWorld().Time().FixedDelta();
  if (HoldingStation()) {
    nextShotTime -= t;
    if (nextShotTime < 0) {
      // The clock restarts before the ray is cast, so a miss also costs the whole interval.
      nextShotTime = kShotInterval;
      engine::Node* node = GetNode();
      // The ray starts 4 behind the centre and 1 up, and runs towards negative z, against the
      // direction of travel.
      const engine::Vec3 origin = node->Position() - node->Forward() * 4.0f + engine::Vec3(0, 1, 0);
      engine::RaycastHit hit;
      engine::PhysicsWorld* physics = GetWorld().Physics();
      if (physics && physics->Raycast(origin, engine::Vec3(0, 0, -1), hit) && hit.collider) {
        engine::Node* target = hit.collider->GetNode();
        OpponentKinematics* car = target ? target->Get<OpponentKinematics>() : nullptr;
        // The collider may sit on a child of the car, so the parents are searched as well.
        if (!car && target) car = target->GetInParent<OpponentKinematics>();
        if (car && car->GetNode() != node) {
          PlayExplosionSound(node->Position());
          FlashOnNow(kBackShooterFlashScale);
          car->GetNode()->Send(engine::Name("OnOpponentDestroyed"));
        }
      }
    }
  } else {
    FlashOff();
  }
  UpdateFlash(t, kBackShooterFlashGrowth);
}

void SeekForPlayerBehaviour::Describe(engine::TypeInfo<SeekForPlayerBehaviour>& type) {
  type.Field("minChangeLaneTimer", &SeekForPlayerBehaviour::minChangeLaneTimer)
      .Field("maxChangeLaneTimer", &SeekForPlayerBehaviour::maxChangeLaneTimer);
}
TORVANE_REGISTER(SeekForPlayerBehaviour);

void SeekForPlayerBehaviour::OnCreate() {
  opponentK = GetNode()->Get<OpponentKinematics>();
  police = GetNode()->Get<PoliceBehaviour>();
  playerKin = FindPlayerOf(*this);
}

void SeekForPlayerBehaviour::OnFixedStep() {
  const float t = GetWorld().Time().FixedDelta();
  // Runs down even while the car is not holding station.
  if (deactivateTimer >= 0) deactivateTimer -= t;
  if (!HoldsStation(police.Get()) || deactivateTimer >= 0 || !opponentK) return;
  if (!playerKin) playerKin = FindPlayerOf(*this);
  if (!playerKin) return;
  if (opponentK->CurrentLane() == playerKin->CurrentLane()) {
    changeLaneTimer = GetWorld().GetRandom().Range(minChangeLaneTimer, maxChangeLaneTimer);
    return;
  }
  changeLaneTimer -= t;
  if (changeLaneTimer < 0) {
    // The old lane must be stored first, because the next line overwrites it.
    opponentK->PreviousLane(opponentK->CurrentLane());
    opponentK->CurrentLane(playerKin->CurrentLane());
  }
}
