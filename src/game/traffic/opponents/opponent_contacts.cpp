/*
 * Decides what happens to a traffic car when something touches, shoots or traps it. Solid contacts
 * go through OnContactEnter, while trigger and shield hits meet in TriggerKill; the special
 * vehicles reach the car through messages. The outcomes are a wreck (exploded), a car knocked
 * loose (wandering), a push into the next lane, or a short swerve. These paths write the flags,
 * lane and timers that the car's driving step reads, and OnReset clears the flags and timers for
 * the next use. Coins and mission reports are made by the callers of Explode, not by Explode
 * itself.
 */
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_effects_sounds.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/bonus_behaviour.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/track/level/level_root.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/opponents/road_layers.h"
#include "game/traffic/police/police_behaviour.h"
#include "game/traffic/police/police_shooters.h"

#include <cmath>
#include <string>

namespace {

// One destroyed car for the achievements.
void ReportVehicleDestroyed() {
  TorvaneAchievements::Notify(torvane::AchievementType::DESTROY_VEHICLE_EASY, 1);
  TorvaneAchievements::Notify(torvane::AchievementType::DESTROY_VEHICLE_MEDIUM, 1);
}

// One car destroyed by a special vehicle, for the missions: once by kind, once more when it was oncoming.
void ReportSpecialKill(torvane::CarId vehicle, int lane) {
  TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  if (!missions) return;
  // The vehicle is the player's special one, while the lane is that of the destroyed car.
  missions->OnDestroyCarsSpecialWrongLane(vehicle, lane);
  missions->OnDestroyCarsSpecialVehicle(vehicle);
}

using torvane::ObjectType;
using torvane::traffic::BroadcastToLevel;

const engine::Name kPlayerTag("Player");

// The missions' event numbers (`TorvaneSingleRunMissions::MissionType`).
constexpr int kBumpOnTraffic = 12;
constexpr int kMoveAwayTraffic = 13;
constexpr int kDestroyTraffic = 14;
constexpr int kDestroyCarsInTurbo = 28;

// Applied as velocity changes, so the strength, the upward lift and the kick below act the same on
// a light car and a heavy truck.
constexpr float kExplosionStrength = 30;
constexpr float kExplosionRadius = 2;
constexpr float kExplosionUpwards = 3;
const engine::Vec3 kExplosionKick{0, 0, 60};
// Contacts this close after a lane push at the road's edge, while swerving, are the same hit.
constexpr float kLateralRepeat = 0.1f;
constexpr float kFxInterval = 0.5f;
constexpr float kUfoThrowBack = 300;
constexpr float kFiretruckPush = 20;

// Judges by the first contact point. A contact without points counts as not side, so wherever side
// is true the first point can be read without another test.
bool IsSide(const engine::Contact& contact) {
  return contact.pointCount > 0 && std::abs(contact.points[0].normal.x) >= OpponentKinematics::kSideNormal;
}

OpponentKinematics* OpponentOf(engine::Node* node) { return node ? node->Get<OpponentKinematics>() : nullptr; }

bool HasTruck(engine::Node* node) {
  const OpponentKinematics* car = OpponentOf(node);
  return car && car->IsTruck();
}

}  // namespace

// One step ahead of the body, inside the blast radius of 2. It reads rb directly, so callers test
// rb first.
engine::Vec3 OpponentKinematics::FrontPoint() const { return rb->Position() + GetNode()->Forward(); }

void OpponentKinematics::CoinsForCollision(int coins) const {
  // The coins fly from the car into the counter and count when they land.
  if (UIIngamePage* hud = UIIngamePage::Active(); hud && rb)
    hud->OnCoinsForCollision(rb->GetNode()->Position(), coins, false);
}

// Sends two events, one with the car's model number and one for the general count; the kills by a
// special vehicle below send just the general one.
void OpponentKinematics::DestroyedEvents() const {
  BroadcastToLevel("OnDestroyspecificCar", static_cast<int>(vehicleId));
  BroadcastToLevel("OnGenericMissionEvent", kDestroyTraffic);
}

// Turns the car into a wreck and needs a valid rb. The exploded flag ends the steering and makes
// OnContactEnter ignore the car. Coins, missions and achievements are left to the caller.
void OpponentKinematics::Explode(const engine::Vec3& point) {
  rb->AddExplosionForce(kExplosionStrength, point, kExplosionRadius, kExplosionUpwards,
                        engine::ForceMode::VelocityChange);
  rb->AddForce(kExplosionKick, engine::ForceMode::VelocityChange);
  // The driving constraints would hold the car to its upright path, so they are lifted for the
  // throw; OnReset puts them back.
  rb->SetConstraints(engine::kFreezeNone);
  GetNode()->Broadcast(engine::Name("ActivateShadow"), false);
  exploded = true;
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    if (TorvaneEffectsSounds* sounds = TorvaneEffectsSounds::Instance())
      sounds->PlayFxSoundInPosition(rb->Position(), ObjectType::Explosion);
    pool->RequestEffect(GetNode(), engine::Vec3(0, 1, 0), ObjectType::CarExplosion, true);
  }
  // TriggerKill does not test exploded, so switching the collider off is what keeps the wreck from
  // starting new hits until OnReset enables it again.
  if (auto* collider = GetNode()->Get<engine::Collider>()) collider->SetEnabled(false);
}

// Sorts a solid contact through a chain of cases in which the first match ends the work, so the
// order of the tests is part of the rules. Cars that survive reach CollisionEffects at the end.
void OpponentKinematics::OnContactEnter(const engine::Contact& contact) {
  if (exploded || !rb) return;
  engine::Node* other = contact.collider ? contact.collider->GetNode() : nullptr;
  if (!other) return;
  const bool side = IsSide(contact);
  OpponentKinematics* otherCar = OpponentOf(other);
  // A bad guy that scrapes a truck's flank is told to change lane, and the truck itself takes no
  // harm.
  if (otherCar && otherCar->IsBadGuy() && isTruck && side) {
    other->Send(engine::Name("OnTruckLateralcollision"));
    return;
  }
  // Running nose or tail into a truck wrecks any car that is not a truck, without coins or mission
  // events.
  if (!side && HasTruck(other) && !isTruck) {
    Explode(FrontPoint());
    return;
  }
  // A car knocked loose by the fire truck blows up at its next contact; OnFiretruckHit has already
  // reported it to the missions.
  if (wandering) {
    Explode(FrontPoint());
    return;
  }
  if (other->GetName().find("mine") != std::string::npos) return;
  const bool byPlayer = other->Tag() == kPlayerTag;
  // The value -1 means no hit is being handled. Once a hit is recorded, contacts with anything but
  // the player are dropped.
  if (!byPlayer && lastCollisionTime != -1) return;
  PlayerKinematics* player = byPlayer ? other->Get<PlayerKinematics>() : nullptr;
  // A player coming down on an ordinary car throws it away. The collider becomes a trigger first,
  // so the car no longer blocks the player; trucks stay solid.
  if (player && player->IsJumping() && !isTruck) {
    if (auto* own = GetNode()->Get<engine::Collider>()) own->SetTrigger(true);
    OnPlayerEndJump(0);
    return;
  }
  const float t = torvane::traffic::MasterTotalTime();
  const bool edge = currentLane == 0 || currentLane == 4;
  if (t - lastLateralCollisionTime < kLateralRepeat && edge && backCollisionTime > 0) return;

  TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  const bool oncoming = gameplay && gameplay->IsInWrongDirection(currentLane);
  if (byPlayer) {
    if (!side) {
      BroadcastToLevel("OnGenericMissionEvent", kBumpOnTraffic);
      // An oncoming car hit by a living player counts both as a bump and as destroyed; a node
      // without PlayerKinematics is treated as alive.
      if (oncoming && !(player && player->PlayerIsDead())) BroadcastToLevel("OnGenericMissionEvent", kDestroyTraffic);
    } else {
      BroadcastToLevel("OnGenericMissionEvent", kMoveAwayTraffic);
    }
  }
  // A bad guy wrecks ordinary traffic it touches from any side, and no coins are paid for it.
  if (otherCar && otherCar->IsBadGuy() && !isTruck && !IsBadGuy()) {
    Explode(FrontPoint());
    return;
  }
  if (isTruck) {
    // Trucks shrug off front and rear hits without even sparks. On a side hit the player is the
    // one moved, as bad guys were dealt with above.
    if (!side) return;
    if (byPlayer) other->Send(engine::Name("OnTruckLateralcollision"));
  } else if (!IsBadGuy()) {
    // A side hit counts when no swerve is running (-1) or when less than 1.3 s of it is left: with
    // 1.0 s left it goes through, with 1.5 s left it does not.
    if (side && backCollisionTime < 1.3f) {
      backCollisionTime = -1;
      lastCollisionTime = t;
      sideAcc = backupSideAcc;
      // While a push is under way, more side hits do not move the car another lane; MyFixedUpdate
      // clears the flag once the lane is reached.
      if (!isChangingLaneCollision) {
        // In lanes 0 and 4 a side hit wrecks the car whichever way it pushes, so a push below
        // starts from lanes 1 to 3 and ends within 0 to 4.
        if (edge) {
          if (byPlayer) DestroyedEvents();
          CoinsForCollision(coinsForCrashNormal);
          ReportVehicleDestroyed();
          Explode(FrontPoint());
          return;
        }
        // The push follows the contact normal: in lane 2 with normal.x = 0.9 the car gets an
        // impulse to +x and lane 3 as its new target.
        const float direction = contact.points[0].normal.x > 0 ? 1.0f : -1.0f;
        lastLateralCollisionTime = t;
        // The car lives on, so the mark is taken back; otherwise its later contacts with other
        // cars would be ignored.
        lastCollisionTime = -1;
        rb->AddForce(engine::Vec3(direction * kLanePushImpulse, 0, 0), engine::ForceMode::Impulse);
        isChangingLaneCollision = true;
        currentLane += direction > 0 ? 1 : -1;
      }
    } else if (!side && backCollisionTime < 0) {
      if (oncoming && byPlayer) {
        CoinsForCollision(coinsForCrashNormal);
        // The old speed is cleared so that the blast alone decides how the wreck flies.
        rb->SetVelocity(engine::Vec3(0, 0, 0));
        ReportVehicleDestroyed();
        Explode(FrontPoint());
        return;
      }
      // Starts a swerve: the side acceleration is swapped for its duration, and CountDownTimers
      // restores it when the time runs out. A further front or rear hit during the swerve does not
      // start a new one.
      backCollisionTime = kSwerveSeconds;
      sideAcc = kSwerveSideAcc;
      const float direction = GetWorld().GetRandom().Range(0, 100) < 51 ? 1.0f : -1.0f;
      rb->AddForce(engine::Vec3(direction * kSwerveImpulse, 0, 0), engine::ForceMode::Impulse);
    }
  }
  CollisionEffects(contact, side);
}

// Shows sparks, a blast and smoke on a car that was hit but not wrecked. Hits at the front set no
// offset and so show nothing.
void OpponentKinematics::CollisionEffects(const engine::Contact& contact, bool side) {
  if (contact.pointCount == 0) return;
  const engine::ContactPoint& first = contact.points[0];
  const auto* box = GetNode()->Get<engine::BoxCollider>();
  const engine::Vec3 size = box ? box->Size() : engine::Vec3(0, 0, 0);
  bool hasOffset = false;
  engine::Vec3 offset{0, 0, 0};
  if (!side && first.point.z < rb->Position().z) {
    // A hit behind the centre puts the blast past the tail: a box 4 long gives -2.4. Without a box
    // collider the size is zero and the effect sits at the centre.
    offset = engine::Vec3(0, 0, -0.6f * size.z);
    hasOffset = true;
  } else if (side) {
    // A normal towards +x means the car was struck on its -x flank, so a box 2 wide gives an
    // offset of -1.
    offset = engine::Vec3(first.normal.x >= 0 ? -0.5f * size.x : 0.5f * size.x, 0, 0);
    hasOffset = true;
  }
  const float t = torvane::traffic::MasterTotalTime();
  TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
  if (!pool || !hasOffset || exploded || t - lastFxCollisionTime <= kFxInterval) return;
  lastFxCollisionTime = t;
  pool->RequestEffectInPoint(first.point, engine::Vec3(0, 0, 0), ObjectType::Sparks);
  pool->RequestEffect(GetNode(), offset, ObjectType::Explosion, true);
  if (TorvaneEffectsSounds* sounds = TorvaneEffectsSounds::Instance())
    sounds->PlayFxSoundInPosition(rb->Position(), ObjectType::Explosion);
  if (!IsBadGuy()) pool->RequestEffect(GetNode(), engine::Vec3(0, 0, 0), ObjectType::Smoke, true);
}

void OpponentKinematics::OnTriggerEnter(engine::Collider& other) { TriggerKill(other); }

// The shield hit is handled like a trigger hit, then the shield is switched off unless a special
// vehicle is active.
void OpponentKinematics::OnPlayerWithShieldCollison(engine::Collider* collider) {
  if (!collider) return;
  TriggerKill(*collider);
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  if (!(gameplay && gameplay->IsSpecialCarActive())) collider->GetNode()->Send(engine::Name("OnShieldActive"), false);
}

// Wrecks the car when the player drives through it. Bonus objects and anything not tagged as the
// player are left out, and each special vehicle or turbo gets its own treatment before the common
// wreck.
void OpponentKinematics::TriggerKill(engine::Collider& other) {
  if (GetNode()->Get<BonusBehaviour>() || !rb) return;
  engine::Node* playerNode = other.GetNode();
  if (playerNode->Tag() != kPlayerTag) return;
  TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  const bool special = gameplay && gameplay->IsSpecialCarActive();
  if (special) {
    ReportSpecialKill(gameplay->CurrentSpecialCar(), currentLane);
    // With the plane the kill is reported here, but the car is neither paid for nor wrecked.
    if (gameplay->CurrentSpecialCar() == torvane::CarId::Plane) return;
    if (gameplay->CurrentSpecialCar() == torvane::CarId::Ufo) {
      CoinsForCollision(coinsForCrashSpecial);
      // The swallowed car is put 300 units back, out of the UFO's way. The broadcast then hands
      // its node to UfoTrigger::OnExitFromUfo, which drops it from the beam. There is no blast,
      // since a trapped car is already marked exploded.
      rb->SetPosition(rb->Position() - engine::Vec3(0, 0, kUfoThrowBack));
      playerNode->Broadcast(engine::Name("OnExitFromUfo"), GetNode());
      return;
    }
  }
  if (gameplay && gameplay->IsTurboActive()) {
    BroadcastToLevel("OnGenericMissionEvent", kDestroyCarsInTurbo);
    if (TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance())
      missions->OnDestroyCarsTurboWrongLane(torvane::MissionType::DestroyCarsInTurboWrongLane, currentLane);
  }
  CoinsForCollision(special ? coinsForCrashSpecial : coinsForCrashNormal);
  const PlayerKinematics* player = playerNode->Get<PlayerKinematics>();
  // A truck survives a player who is lifting off or jumping over it.
  if (isTruck && player && (player->IsLifting() || player->IsJumping())) return;
  if (lastCollisionTime != -1) return;
  lastCollisionTime = torvane::traffic::MasterTotalTime();
  const engine::Vec3 carPosition = rb->Position();
  const engine::Vec3 playerPosition = playerNode->Position();
  const engine::Rigidbody* playerBody = player ? player->PlayerRigidbody() : nullptr;
  // The car flies away from the player, to +x when both share the same x. With the car at 3, the
  // player at 1 and a player speed of 40, the velocity is 12 to 25 sideways and 37.6 forward.
  const float side = carPosition.x - playerPosition.x >= 0 ? 1.0f : -1.0f;
  const float playerSpeed = playerBody ? playerBody->Velocity().z : 0;
  rb->SetVelocity(engine::Vec3(side * GetWorld().GetRandom().Range(12.0f, 25.0f), 0, playerSpeed * 0.94f));
  DestroyedEvents();
  ReportVehicleDestroyed();
  // The blast sits midway between the two, which drives the car away from the player.
  Explode((carPosition + playerPosition) * 0.5f);
}

void OpponentKinematics::OnTriggerExit(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (node->Tag() != kPlayerTag) return;
  const PlayerKinematics* player = node->Get<PlayerKinematics>();
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  // The shield ends when the player has left the car, not at first touch; in a special vehicle it
  // stays as it is.
  if (player && player->ShieldOn() && !(gameplay && gameplay->IsSpecialCarActive()))
    node->Send(engine::Name("OnShieldActive"), false);
}

// Throws the car up and forward without using Explode, so its collider is not switched off here.
// The angle turns the throw about the vertical axis.
void OpponentKinematics::OnPlayerEndJump(float angleDegrees) {
  if (!rb) return;
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  CoinsForCollision(gameplay && gameplay->IsSpecialCarActive() ? coinsForCrashSpecial : coinsForCrashNormal);
  exploded = true;
  GetNode()->Broadcast(engine::Name("ActivateShadow"), false);
  // At angle 0 the speed added below is (0, 60, 90).
  const engine::Vec3 direction = engine::AngleAxis(angleDegrees, engine::Vec3(0, 1, 0)) * engine::Vec3(0, 2, 3);
  rb->AddForceAtPosition(direction * 30.0f, rb->Position(), engine::ForceMode::VelocityChange);
  rb->SetConstraints(engine::kFreezeNone);
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->RequestEffectInPoint(rb->Position(), engine::Vec3(0, 0, 0), ObjectType::Sparks);
    pool->RequestEffect(GetNode(), engine::Vec3(0, 0, 0), ObjectType::Explosion, true);
    pool->RequestEffect(GetNode(), engine::Vec3(0, 0, 0), ObjectType::Smoke, true);
  }
  if (TorvaneEffectsSounds* sounds = TorvaneEffectsSounds::Instance())
    sounds->PlayFxSoundInPosition(rb->Position(), ObjectType::Explosion);
  DestroyedEvents();
}

void OpponentKinematics::OnOpponentDestroyed() {
  // The exploded test keeps a second message from paying and reporting the same car again.
  if (!rb || exploded) return;
  CoinsForCollision(coinsForCrashSpecial);
  ReportVehicleDestroyed();
  Explode(FrontPoint());
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  if (gameplay && gameplay->CurrentSpecialCar() == torvane::CarId::Tank) {
    if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance())
      pool->RequestEffect(GetNode(), engine::Vec3(0, 0.1f, 0), ObjectType::AsphaltCrack, false);
  }
  if (gameplay) ReportSpecialKill(gameplay->CurrentSpecialCar(), currentLane);
  BroadcastToLevel("OnGenericMissionEvent", kDestroyTraffic);
}

// Knocks the car loose instead of wrecking it. As wandering it is no longer steered, and it blows
// up on its next contact or once MyFixedUpdate finds it past the road edge.
void OpponentKinematics::OnFiretruckHit() {
  if (wandering || !rb) return;
  // Lanes 0 and 1 go to -x, lanes 3 and 4 to +x, the shorter way off the road; the middle lane
  // draws a side at nearly even odds.
  float side = currentLane <= 1 ? -1.0f : 1.0f;
  if (currentLane == 2) side = GetWorld().GetRandom().Range(0, 100) < 51 ? -1.0f : 1.0f;
  const engine::Vec3 push(side * kFiretruckPush, 0, 0);
  rb->SetVelocity(engine::Vec3(0, 0, 0));
  rb->AddForceAtPosition(push, engine::Vec3(0, 0, 0), engine::ForceMode::Impulse);
  rb->AddForce(kExplosionKick + push, engine::ForceMode::VelocityChange);
  // Height, pitch and roll stay locked, so the car slides flat and can spin only about the
  // vertical axis.
  rb->SetConstraints(engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ);
  wandering = true;
  ReportSpecialKill(torvane::CarId::Firetruck, currentLane);
  BroadcastToLevel("OnGenericMissionEvent", kDestroyTraffic);
  ReportVehicleDestroyed();
}

void OpponentKinematics::OnTankShot(bool rightDirection) {
  // A wreck in the blast zone has already paid.
  if (!insideTankShotArea || exploded || !rb) return;
  // A shot to the right reaches lanes 3 and 4, one to the left lanes 0 and 1; a car in lane 2 is
  // not hit by either.
  const bool onSide = rightDirection ? currentLane >= 3 : currentLane <= 1;
  if (!onSide) return;
  CoinsForCollision(coinsForCrashSpecial);
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance())
    pool->RequestEffect(GetNode(), engine::Vec3(0, 0.1f, 0), ObjectType::AsphaltCrack, false);
  Explode(FrontPoint());
}

// Hands the car over to the beam. Setting exploded stops the steering that would fight
// UfoTrigger::OnFrame, and as a trigger the car still reports touching the player to TriggerKill.
void OpponentKinematics::OnTrappedByUfo() {
  if (!rb) return;
  exploded = true;
  if (auto* collider = GetNode()->Get<engine::Collider>()) collider->SetTrigger(true);
  rb->SetRotation(engine::LookRotation(engine::Vec3(0, 0, 1)));
  rb->SetVelocity(engine::Vec3(0, 0, 0));
  rb->SetConstraints(engine::kFreezeNone);
  rb->SetUseGravity(false);
}

// Sends the car back to the lane it came from. Police also have their seeker paused, so that it
// does not steer straight back into the truck.
void OpponentKinematics::OnTruckLateralcollision() {
  if (vehicleId == OpponentId::TrafficPolice) {
    currentLane = prevLane;
    if (auto* seeker = GetNode()->Get<SeekForPlayerBehaviour>()) seeker->DeactivateTime(1);
    return;
  }
  if (prevLane != currentLane) {
    currentLane = prevLane;
  } else {
    // With no earlier lane to return to, it moves one lane within the road: 0 to 1, 1 to 2, 2 to
    // 1, 3 to 2, 4 to 3.
    currentLane += currentLane <= 1 ? 1 : -1;
  }
}

// Picks a new target lane for a bad guy; the steering does the moving. The flag is set even if no
// lane is free, so the next step near the lane's centre still reports the change as ended to the
// police.
void OpponentKinematics::OnChangeLaneBadGuy(int delta) {
  isChangingLane = true;
  // From an edge lane there is one way to go, so delta and the free-lane test are skipped.
  if (currentLane == 0) {
    currentLane = 1;
    return;
  }
  if (currentLane == 4) {
    currentLane = 3;
    return;
  }
  if (delta == 0) delta = GetWorld().GetRandom().Range(0, 100) < 51 ? -1 : 1;
  // The wanted side comes first, then the opposite one: from lane 2 with delta 1, lane 3 is tried
  // and then lane 1. If both are taken the car keeps its lane.
  if (LaneIsFree(currentLane + delta)) {
    currentLane += delta;
  } else if (LaneIsFree(currentLane - delta)) {
    currentLane -= delta;
  }
}
