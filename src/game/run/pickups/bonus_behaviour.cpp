/*
 * Moves a pick-up along the road and hands it over when the player touches it. At each fixed step
 * the pick-up drifts at its own speed, may be caught by a magnet, turns, and bobs if it was not
 * caught. A touch starts an effect, broadcasts the type and coins to the level under the name that
 * TorvaneGameplay::OnBonusCollected bears, and then notifies the objects pool. ResetBonus clears
 * the state of the last use, so it has to run before a pick-up is used again.
 */
#include "game/run/pickups/bonus_behaviour.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/time_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/pickups/spawnable_object_type.h"
#include "game/run/player/flying_behaviour.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/object_type_names.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/level/level_root.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <algorithm>
#include <cmath>

namespace {

const engine::Name kPlayerTag("Player");
const engine::Name kSpecialTriggerTag("BonusSpecialTrigger");
const engine::Name kGameplayManagersTag("GameplayManagers");

constexpr bool IsACoin(torvane::ObjectType type) {
  return type == torvane::ObjectType::BonusMoney || type == torvane::ObjectType::BonusMoneyBig;
}

}  // namespace

// The quoted names are the link to the outside: fields are set and handlers are called by these
// strings, so renaming a member in C++ must leave them as they are unless their users change too.
void BonusBehaviour::Describe(engine::TypeInfo<BonusBehaviour>& type) {
  type.Field("bonusSpeed", &BonusBehaviour::bonusSpeed)
      .Field("rotationSpeed", &BonusBehaviour::rotationSpeed)
      .Field("verticalSpeed", &BonusBehaviour::verticalSpeed)
      .Field("bonusType", &BonusBehaviour::bonusType)
      .Field("coinsGiven", &BonusBehaviour::coinsGiven)
      .Field("verticalDistance", &BonusBehaviour::verticalDistance)
      .Field("magnetMovementDuration", &BonusBehaviour::magnetMovementDuration)
      .Field("magnetRadius", &BonusBehaviour::magnetRadius)
      .Field("isInRoadWorks", &BonusBehaviour::isInRoadWorks)
      .Handler("ResetBonus", &BonusBehaviour::ResetBonus)
      .Handler("OnTrappedByUfo", &BonusBehaviour::OnTrappedByUfo)
      .Handler("OnChangePlayerCar", &BonusBehaviour::OnChangePlayerCar);
}
TORVANE_REGISTER(BonusBehaviour);

// Looks up what the other methods need. A missing piece is not fatal: the player and the object
// type are searched for again later, and the gameplay falls back to its instance.
void BonusBehaviour::OnCreate() {
  FindPlayer();
  rb = GetNode()->Get<engine::Rigidbody>();
  spawnObjType = GetNode()->Get<SpawnableObjectType>();
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayManagersTag)) {
    gameplayManager = managers->Get<TorvaneGameplay>();
    spawnManager = managers;
  }
}

// The spawn manager's list holds the pick-up while it is enabled; OnDisable takes it out again.
void BonusBehaviour::OnEnable() {
  if (TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance()) spawn->BonusesList().Add(this);
}

void BonusBehaviour::OnDisable() {
  if (TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance()) spawn->BonusesList().Remove(this);
}

void BonusBehaviour::OnBegin() {
  // The guard keeps the first height and time, which Bob uses as the middle and the start of its
  // swing.
  if (started) return;
  started = true;
  startPosition = GetNode()->LocalPosition();
  startTime = MasterTotalTime();
}

void BonusBehaviour::OnTriggerEnter(engine::Collider& other) {
  engine::Node* collector = other.GetNode();
  if (collector->Tag() != kPlayerTag && collector->Tag() != kSpecialTriggerTag) return;
  const ObjectType type = ReportedType();
  engine::Vec3 offset = kEffectOffset;
  TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  if (gameplay && (gameplay->CurrentSpecialCar() == torvane::CarId::Plane ||
                   gameplay->CurrentSpecialCar() == torvane::CarId::Ufo)) {
    const FlyingBehaviour* flying = playerRef ? playerRef->Get<FlyingBehaviour>() : nullptr;
    // Under a flying car the effect is shifted down in proportion to the flying height. Without a
    // FlyingBehaviour the offset becomes zero, not the usual kEffectOffset.
    offset = engine::Vec3(0, -kFlyingEffectDrop * (flying ? flying->flyingHeight : 0), 0);
  }
  TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
  if (const ObjectType effect = EffectOf(type); pool && effect != ObjectType::None) {
    pool->RequestEffect(collector, offset, effect, true);
  }
  const BonusData data{type, coinsGiven};
  if (LevelRoot* level = LevelRoot::Instance())
    level->GetNode()->Broadcast(engine::Name("OnBonusCollected"), engine::Arg::Of(data));
  // Comes last because it gives the node up to the pool; the type and coins have been copied into
  // data and sent by then.
  if (pool) pool->NotifyDestroyingParent(GetNode(), type);
}

// The order of the steps matters: Magnet runs before Bob, so a pick-up caught in this step is
// already free of the bob. One trapped by the Ufo skips everything until ResetBonus.
void BonusBehaviour::MyFixedUpdate() {
  if (underUfo) return;
  const float dt = GetWorld().Time().FixedDelta();
  if (!playerRef) FindPlayer();
  engine::Node* node = GetNode();
  engine::Rigidbody* playerBody = playerRb.Get();

  TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  // The turbo lesson opens when a bolt comes within kTutorialBoltDistance ahead of the player,
  // provided it is the next lesson and none is on screen.
  if (bonusType == ObjectType::BonusTurbo && tutorial && playerBody && tutorial->TutorialActive() &&
      !tutorial->IsTutorialOnScreen() && tutorial->NextTutorial() == TorvaneTutorialManager::TutorialType::Turbo &&
      node->Position().z - playerBody->Position().z < kTutorialBoltDistance) {
    tutorial->ShowTutorial();
  }
  // Road works stop the drift alone; the magnet, the turning and the bob go on.
  if (!isInRoadWorks) Drift(dt);
  Magnet();
  if (rotationSpeed != 0) node->Rotate(engine::Vec3(0, dt * rotationSpeed, 0), true);
  // A caught pick-up is the magnet's in all three axes: the bob would hold it at the road's height, under a flying
  // car that then never takes it, and a bunch of them would follow it until a car on the road took them all at once.
  if (verticalSpeed != 0 && !magnetActivated) Bob();
}

void BonusBehaviour::Drift(float dt) {
  engine::Rigidbody* body = rb.Get();
  if (!body) return;
  const float playerSpeed = playerRb ? playerRb->Velocity().z : 0;
  const float ownSpeed = bonusSpeed * kKmhToUnits;
  float speed = ownSpeed;
  if (activateSlowingDown) {
    // The target lies a little under the player's speed so that the player catches up, and the
    // floor of 0 keeps the pick-up from rolling backwards.
    const float target = std::max(0.0f, playerSpeed - kBrakeBelowPlayerKmh * kKmhToUnits);
    const float current = body->Velocity().z;
    // Closes part of the gap at each step instead of jumping to the target. With a gain of 2, a
    // step of 0.02 and speeds of 20 now and 10 wanted, the new speed is 19.6.
    speed = current + dt * (target - current) * kBrakeGain;
  }
  body->SetVelocity(engine::Vec3(0, 0, speed));
  if (activateSlowingDown && playerSpeed >= speed && playerSpeed >= ownSpeed) activateSlowingDown = false;
  // Tested after the release above, so slowing down stays on while the player is dead or stopping
  // and can end once they drive fast enough again.
  if (playerKinematics && (playerKinematics->PlayerIsDead() || playerKinematics->PlayerIsStopping())) {
    activateSlowingDown = true;
  }
}

void BonusBehaviour::Magnet() {
  if (!playerRef) return;
  if (!spawnObjType) spawnObjType = GetNode()->Get<SpawnableObjectType>();
  const ObjectType type = ReportedType();
  if (!MagnetPulls(type)) return;
  engine::Node* node = GetNode();
  const engine::Vec3 playerPosition = playerRb ? playerRb->Position() : playerRef->Position();
  if (glm::distance(playerPosition, node->Position()) >= magnetRadius) return;
  const float now = static_cast<float>(GetWorld().Time().Time());
  magnetActivated = true;
  // The zero vector stands for "not caught yet". The starting point and time are stored once, at
  // the first step inside the radius, and ResetBonus puts the mark back.
  if (startMagnetPoint == engine::Vec3(0, 0, 0)) {
    startMagnetPoint = node->Position();
    startMagnetTime = now;
  }
  const float t =
      magnetMovementDuration > 0 ? std::clamp((now - startMagnetTime) / magnetMovementDuration, 0.0f, 1.0f) : 1.0f;
  // The line runs from the fixed starting point to where the player is now, so the pick-up follows
  // a moving car. After 0.2 of 0.5 seconds t is 0.4, and at 1 it sits on the player; a duration of
  // 0 takes it there at once.
  const engine::Vec3 position = startMagnetPoint + (playerPosition - startMagnetPoint) * t;
  if (rb) {
    rb->SetPosition(position);
  } else {
    node->SetPosition(position);
  }
}

bool BonusBehaviour::MagnetPulls(ObjectType type) const {
  const TorvaneGameplay* gameplay = gameplayManager ? gameplayManager.Get() : TorvaneGameplay::Instance();
  // A coin that was caught stays caught even if the magnet runs out on the way. Bolts have no such
  // memory and need the vehicle's magnet at each step.
  const bool coinMagnet = magnetActivated || (gameplay && gameplay->MagnetActive());
  if (coinMagnet && IsACoin(type)) return true;
  return type == ObjectType::BonusTurbo && gameplay && gameplay->TankMagnetActive();
}

void BonusBehaviour::Bob() {
  // Only the height is the bob's: the lane, the drift and the magnet own x and z.
  engine::Node* node = GetNode();
  engine::Vec3 position = node->LocalPosition();
  // Swings around the starting height: a verticalDistance of 0.5 moves the pick-up between 0.5
  // below and 0.5 above it.
  position.y = startPosition.y + verticalDistance * std::sin((MasterTotalTime() - startTime) * verticalSpeed);
  node->SetLocalPosition(position);
}

void BonusBehaviour::ResetBonus(int lane) {
  engine::Node* node = GetNode();
  engine::Vec3 position = node->Position();
  // A lane outside the table is moved to the nearest valid one, so -1 becomes 0 and the index
  // below stays in range.
  const int clamped = std::clamp(lane, 0, TorvaneEnvironment::kLaneCount - 1);
  position.x = kLaneHalfWidth * TorvaneEnvironment::lanes[static_cast<size_t>(clamped)];
  node->SetPosition(position);
  isInRoadWorks = false;
  underUfo = false;
  magnetActivated = false;
  activateSlowingDown = false;
  resetted = true;
  startMagnetPoint = engine::Vec3(0, 0, 0);
  startMagnetTime = 0;
  if (IsACoin(bonusType)) {
    node->SetRotation(engine::Quat(1, 0, 0, 0));
    // The turn depends on the place along the road, so coins in a row stand at gradually changing
    // angles. At z = 90 it is -45, and at z = 450 the remainder is 90 again, with the same result.
    node->Rotate(engine::Vec3(0, -std::fmod(position.z, 360.0f) * 0.5f, 0), true);
  }
}

// Hands the body over to the Ufo: it is set upright, stopped and freed of its constraints, and
// underUfo keeps MyFixedUpdate from moving it.
void BonusBehaviour::OnTrappedByUfo() {
  underUfo = true;
  if (engine::Rigidbody* body = rb.Get()) {
    body->SetRotation(engine::Quat(1, 0, 0, 0));
    body->SetVelocity(engine::Vec3(0, 0, 0));
    body->SetConstraints(engine::kFreezeNone);
  }
}

void BonusBehaviour::OnChangePlayerCar() { FindPlayer(); }

void BonusBehaviour::IsInRoadWorks(bool value) {
  isInRoadWorks = value;
  // Drift no longer runs in road works, so the body would keep its last speed if it were not
  // stopped here.
  if (value && rb) rb->SetVelocity(engine::Vec3(0, 0, 0));
}

// The type on the SpawnableObjectType component wins over bonusType, which serves as the fallback.
// The component is looked up again as long as it has not been found.
BonusBehaviour::ObjectType BonusBehaviour::ReportedType() {
  if (!spawnObjType) spawnObjType = GetNode()->Get<SpawnableObjectType>();
  return spawnObjType ? spawnObjType->type : bonusType;
}

// All three references are renewed together, and cleared together when there is no player, so they
// can't point to different cars after a change.
void BonusBehaviour::FindPlayer() {
  engine::Node* player = GetWorld().FindWithTag(kPlayerTag);
  playerRef = player;
  playerRb = player ? player->Get<engine::Rigidbody>() : nullptr;
  playerKinematics = player ? player->Get<PlayerKinematics>() : nullptr;
}

BonusBehaviour::ObjectType BonusBehaviour::EffectOf(ObjectType type) {
  switch (type) {
    case ObjectType::BonusTurbo: return ObjectType::PickupBolt;
    case ObjectType::BonusMoney:
    case ObjectType::BonusMoneyBig: return ObjectType::PickupCoins;
    case ObjectType::BonusMagnet: return ObjectType::PickupMagnet;
    case ObjectType::BonusShield: return ObjectType::PickupShield;
    // None tells OnTriggerEnter to request no effect; the pick-up is still reported and collected.
    default: return ObjectType::None;
  }
}

float BonusBehaviour::MasterTotalTime() {
  const TimeManager* time = TimeManager::Instance();
  // Without a master time source the time is 0, which holds the bob still instead of failing.
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : 0;
}
