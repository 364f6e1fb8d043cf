/*
 * Swings the tank's turret to the side the player taps and fires once it is aimed. The input
 * handlers only record a tap; the fixed step's TakeInput turns it into a goal angle, moves the
 * turret and calls Fire on reaching the goal. Fire sets the goal back to 0, and the turret has to
 * be nearly centred again before another tap counts. The blast zone keeps the traffic inside its
 * trigger in two lists by side of the road and tells each car when it enters and leaves.
 */
#include "game/traffic/enemies/tank_behaviour.h"

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_effects_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/track/camera/follow_character.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/opponents/road_layers.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(TankBehaviour);
TORVANE_REGISTER(TankAreaBehaviour);

namespace {

// The turret turns by linear interpolation of its rotation, the factor clamped to [0, 1], along the shorter way and
// normalised.
engine::Quat LinearTurn(const engine::Quat& from, engine::Quat to, float factor) {
  // A quaternion and its negative are the same rotation, but blending towards the one with a
  // negative dot product would go the long way round.
  if (glm::dot(from, to) < 0) to = -to;
  return glm::normalize(glm::lerp(from, to, std::clamp(factor, 0.0f, 1.0f)));
}

using torvane::ObjectType;

const engine::Name kTrafficTag("Traffic");
const engine::Name kMainCameraTag("MainCamera");

/// The turret counts as centred within this many degrees, and as aimed within this many of its goal.
constexpr float kCentredTolerance = 2;
constexpr float kAimedTolerance = 0.2f;
constexpr float kBoomChance = 75;  // a roll of [0, 100) above this speaks
const FollowCharacter::ShakeData kShotShake{0.3f, 0.4f, 0};
/// A shell that hits nothing lands this far to the side, in units.
constexpr float kMissSideMin = 2;
constexpr float kMissSideMax = 8;
constexpr float kCrackLift = 0.1f;
constexpr float kMuzzleStartScale = 2;
constexpr float kMuzzleSeconds = 0.1f;
constexpr float kMuzzleGrowth = 15;
/// Lanes right of this one are on the right of the road.
constexpr int kLastLeftLane = 1;

/// The turret's angle about y in [0, 360).
float YawOf(const engine::Node& node) {
  // The remainder keeps its sign, so -30 stays -30 and becomes 330 below, the form in which goals
  // to the left are stored.
  const float yaw = std::fmod(node.LocalEulerAngles().y, 360.0f);
  return yaw < 0 ? yaw + 360 : yaw;
}

float AngleGap(float a, float b) {
  // Measured around the circle: 359 and 1 differ by 358, and the smaller of 358 and 2 is taken.
  // Without this a turret just left of centre would never count as centred.
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360 - d);
}
}  // namespace

void TankBehaviour::Describe(engine::TypeInfo<TankBehaviour>& type) {
  type.Field("TankMuzzle", &TankBehaviour::TankMuzzle)
      .Field("TankMuzzleSmoke", &TankBehaviour::TankMuzzleSmoke)
      .Field("minShotDistance", &TankBehaviour::minShotDistance)
      .Field("maxShotDistance", &TankBehaviour::maxShotDistance)
      .Field("turretSpeed", &TankBehaviour::turretSpeed)
      .Field("turretReturnSpeed", &TankBehaviour::turretReturnSpeed)
      .Field("goalRotation", &TankBehaviour::goalRotation)
      .Handler("OnLeftInputDown", &TankBehaviour::OnLeftInputDown)
      .Handler("OnLeftInputUp", &TankBehaviour::OnLeftInputUp)
      .Handler("OnRightInputDown", &TankBehaviour::OnRightInputDown)
      .Handler("OnRightInputUp", &TankBehaviour::OnRightInputUp)
      .Handler("OnDestroyTankArea", &TankBehaviour::OnDestroyTankArea);
}

void TankBehaviour::OnBegin() {
  turret = GetNode()->FindChild("PlayerCar/tank_turret");
  cameraManager = GetWorld().FindWithTag(kMainCameraTag);
  // Sets the flash timer to its off value as well as hiding the flash.
  Muzzle(false);
  inputsEnable = true;
  readyToMove = true;
  if (engine::Node* node = turret.Get()) node->SetLocalRotation(engine::Quat{1, 0, 0, 0});
  goalYRotation = 0;
}

void TankBehaviour::OnLeftInputDown() {
  // After one press the inputs stay shut until a release, so holding the key gives a single tap.
  // The tap is only noted here and is used in the fixed step.
  if (!inputsEnable || !readyToMove) return;
  inputsEnable = false;
  inputLeft = true;
}

void TankBehaviour::OnRightInputDown() {
  if (!inputsEnable || !readyToMove) return;
  inputsEnable = false;
  inputRight = true;
}

void TankBehaviour::OnLeftInputUp() { inputsEnable = true; }
void TankBehaviour::OnRightInputUp() { inputsEnable = true; }

void TankBehaviour::OnFixedStep() {
  const float dt = Time().Delta();
  TakeInput(dt);
  // A negative timer means that no flash is showing. Over its 0.1 s the flash grows by 15 units of
  // scale a second, from 2 to about 3.5.
  if (tankMuzzleTimer >= 0) {
    tankMuzzleTimer -= dt;
    if (tankMuzzleTimer < 0) {
      Muzzle(false);
    } else if (engine::Node* flash = TankMuzzle.Get()) {
      tankMuzzleScale += kMuzzleGrowth * dt;
      flash->SetLocalScale(engine::Vec3(tankMuzzleScale));
    }
  }
}

void TankBehaviour::TakeInput(float dt) {
  engine::Node* node = turret.Get();
  const PlayerKinematics* tank = Get<PlayerKinematics>();
  // Settled: on its lane and not ordered to another. The tap that starts a lane change is thus kept until the tank
  // has arrived, and fires from the new lane.
  if (tank && (!tank->IsOnLane() || tank->PrevLane() != tank->CurrentLane())) {
    // A swing under way is dropped and the turret snaps to the front. The return comes before the
    // input flags are read, which is what keeps the tap.
    if (node) node->SetLocalRotation(engine::Quat{1, 0, 0, 0});
    goalYRotation = 0;
    return;
  }
  if (inputLeft || inputRight) {
    // With a goalRotation of 30 the goals are 330 for left and 30 for right. It has to lie between
    // 0 and 180, because a goal of 0 means swinging back and Fire takes angles below 180 as right.
    const float goal = inputLeft ? 360 - goalRotation : goalRotation;
    if (goal != goalYRotation) {
      goalYRotation = goal;
      // The blend factor grows with this time, so a new goal has to start it from 0 or the turret
      // would jump.
      startTurretTime = 0;
      fireOnceFlag = inputLeft ? 1 : -1;
    }
    inputLeft = inputRight = false;
  }
  startTurretTime += dt;
  if (!node) return;
  const engine::Quat current = node->LocalRotation();
  if (goalYRotation != 0) {
    // Blends from the current rotation, not from the one at the start, so the swing speeds up.
    // With a turretSpeed of 2 and steps of 0.02 s it covers 0.04 of the gap, then 0.08 of what is
    // left, and lands on the goal when the factor reaches 1.
    node->SetLocalRotation(
        LinearTurn(current, engine::FromEuler({0, goalYRotation, 0}), startTurretTime * turretSpeed));
  } else {
    node->SetLocalRotation(LinearTurn(current, engine::Quat{1, 0, 0, 0}, startTurretTime * turretReturnSpeed));
    // Updated only on the way back, so after a shot new taps wait until the turret is within 2
    // degrees of the front.
    readyToMove = AngleGap(YawOf(*node), 0) < kCentredTolerance;
  }
  if (goalYRotation != 0 && AngleGap(YawOf(*node), goalYRotation) <= kAimedTolerance) {
    readyToFire = true;
    if (fireOnceFlag != oldFireOnceFlag) Fire();
  } else {
    readyToFire = false;
  }
}

void TankBehaviour::Fire() {
  // Has to be read before the goal is cleared below: 30 is a shot to the right, 330 one to the
  // left.
  const bool right = goalYRotation < 180;
  oldFireOnceFlag = 0;
  // The swing back goes on with the time that the swing out started: it is not counted from 0 again.
  goalYRotation = 0;
  ++shotsFired;
  torvane::traffic::BroadcastToLevel("OnTankShot", engine::Arg(right));
  engine::Random& random = GetWorld().GetRandom();
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::TankCannon);
    // The roll is a whole number from 0 to 99 and has to be above 75, so 24 shots in 100 speak.
    if (static_cast<int>(random.Value() * 100000) % 100 > kBoomChance) sounds->PlaySpeech(TorvaneSounds::Speech::Boom);
  }
  if (engine::Node* camera = cameraManager.Get())
    camera->Send(engine::Name("StartShakeCamera"), engine::Arg::Of(kShotShake));
  Muzzle(true);

  engine::Node* node = GetNode();
  const engine::Vec3 side = node->Right() * (right ? 1.0f : -1.0f);
  // An offset from the tank, not a place in the world, which is why the sound below adds the
  // tank's position.
  const engine::Vec3 impact = side * random.Range(kMissSideMin, kMissSideMax) + node->Forward() * maxShotDistance;
  TorvaneSpawnManager* spawn = TorvaneSpawnManager::Instance();
  const bool hit = spawn && spawn->ShotNearestTrafficVehicle(right, minShotDistance, maxShotDistance);
  TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
  if (pool) pool->RequestEffect(node, impact, ObjectType::TankExplosion, false);
  // A hit ends here, after the explosion effect; the sound and the crack in the road below are for
  // a miss.
  if (hit) return;
  if (TorvaneEffectsSounds* effects = TorvaneEffectsSounds::Instance()) {
    effects->PlayFxSoundInPosition(node->Position() + impact, ObjectType::TankExplosion);
  }
  if (pool) pool->RequestEffect(node, impact + engine::kUp * kCrackLift, ObjectType::AsphaltCrack, false);
}

void TankBehaviour::Muzzle(bool on) {
  engine::Node* flash = TankMuzzle.Get();
  engine::ParticleSystem* smoke = TankMuzzleSmoke.Get();
  if (on) {
    // A shot during an earlier flash starts size and time over.
    tankMuzzleScale = kMuzzleStartScale;
    tankMuzzleTimer = kMuzzleSeconds;
    if (flash) {
      flash->SetLocalScale(engine::Vec3(tankMuzzleScale));
      flash->SetActive(true);
    }
    if (smoke) smoke->Play();
  } else {
    if (flash) flash->SetActive(false);
    // Below zero, because the fixed step takes 0 and above as a flash still running.
    tankMuzzleTimer = -1;
    if (smoke) smoke->Stop();
  }
}

// ---- the blast zone ----

void TankAreaBehaviour::Describe(engine::TypeInfo<TankAreaBehaviour>&) {}

void TankAreaBehaviour::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (node->Tag() != kTrafficTag) return;
  const OpponentKinematics* car = node->Get<OpponentKinematics>();
  node->Send(engine::Name("OnTankShotAreaEnter"));
  // Lanes 0 and 1 go to the left list and higher ones to the right; a node without
  // OpponentKinematics goes to the left too.
  auto& list = car && car->CurrentLane() > kLastLeftLane ? trafficListRight : trafficListLeft;
  list.emplace_back(node);
}

void TankAreaBehaviour::OnTriggerExit(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (node->Tag() != kTrafficTag) return;
  node->Send(engine::Name("OnTankShotAreaExit"));
  // Both lists are searched, since the car may have changed lane since it was filed. One entry is
  // removed per exit, matching the one added per entry.
  for (auto* list : {&trafficListRight, &trafficListLeft}) {
    const auto found = std::find_if(list->begin(), list->end(),
                                    [node](const engine::Ref<engine::Node>& each) { return each.Get() == node; });
    if (found != list->end()) {
      list->erase(found);
      return;
    }
  }
}

void TankAreaBehaviour::OnDisable() {
  // A zone that goes with its tank reports no leaving: the cars still inside would stay marked for the next tank's
  // shots wherever they are by then.
  for (auto* list : {&trafficListRight, &trafficListLeft}) {
    for (const engine::Ref<engine::Node>& each : *list) {
      // A car destroyed in the meantime leaves an empty reference, which is passed over.
      if (engine::Node* car = each.Get()) car->Send(engine::Name("OnTankShotAreaExit"));
    }
    // Leaves nothing behind for a zone that is enabled again.
    list->clear();
  }
}
