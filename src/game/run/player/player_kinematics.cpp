/*
 * Drives the player's car with velocity changes worked out at every physics step. Messages to the
 * car set flags and timers; OnFixedStep reads them, picks a target lane, adds a sideways and a
 * forward change, and then corrects the nose, the mud wobble and the road edge. OnFrame measures
 * the distance that the step's knock-back check and the final score use. OnBegin has to load the
 * physics ranges before the upgrade levels, which are positions within those ranges. Running out
 * of time only starts braking; the run ends once the car has almost stopped.
 */
#include "game/run/player/player_kinematics.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/time_manager.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_game_data.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/track/level/level_root.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/token.h"
#include "game/track/vehicles/vehicle_utils.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(PlayerKinematics);

using engine::Name;
using engine::Vec3;
using KVX::Racing::VehicleUtils;

namespace {

// The tuned speeds are multiplied by this before they are compared with the body's velocity, which
// is in units per second.
constexpr float kToUnits = VehicleUtils::ToMetersPerSecs;
constexpr float kStartSpeed = 60;         // units/s at the start of a run
constexpr float kShiftForward = 20;       // units: where the run starts on the road
constexpr float kDraftCameraPush = 400;   // units/s the camera is pushed forward while drafting
constexpr float kBackwardDamping = 0.8f;  // velocity kept per step while knocked further back
constexpr float kKnockBackDistance = -2;  // units behind the last front hit
constexpr float kUsaDraftDelay = 0.5f;    // seconds in the central lane before its draft
constexpr float kTimeOutYawImpulse = 10;
constexpr float kFirstBounceSideDamping = 10;  // the side push is a tenth during a ramp jump's first flight
constexpr float kToTorvaneMeters = 0.6666667f;
constexpr float kOnLaneDistance = 0.5f;  // units from the lane centre that count as on it, whatever the push bands

const Name kGameplayManagersTag("GameplayManagers");
const Name kMainCameraTag("MainCamera");

}  // namespace

void PlayerKinematics::Describe(engine::TypeInfo<PlayerKinematics>& type) {
  type.Field("analogicInput", &PlayerKinematics::analogicInput)
      .Field("carId", &PlayerKinematics::carId)
      .Field("forceOnLane", &PlayerKinematics::forceOnLane)
      .Field("forwardAccMin", &PlayerKinematics::forwardAccMin)
      .Field("forwardAccMax", &PlayerKinematics::forwardAccMax)
      .Field("maxSpeedMin", &PlayerKinematics::maxSpeedMin)
      .Field("maxSpeedMax", &PlayerKinematics::maxSpeedMax)
      .Field("resistanceMin", &PlayerKinematics::resistanceMin)
      .Field("resistanceMax", &PlayerKinematics::resistanceMax)
      .Field("turboSpeedMin", &PlayerKinematics::turboSpeedMin)
      .Field("turboSpeedMax", &PlayerKinematics::turboSpeedMax)
      .Field("forwardAcc", &PlayerKinematics::forwardAcc)
      .Field("forwardAccTurbo", &PlayerKinematics::forwardAccTurbo)
      .Field("backwardAcc", &PlayerKinematics::backwardAcc)
      .Field("initialMaxSpeed", &PlayerKinematics::initialMaxSpeed)
      .Field("maxSpeedInc", &PlayerKinematics::maxSpeedInc)
      .Field("limitMaxSpeed", &PlayerKinematics::limitMaxSpeed)
      .Field("grip", &PlayerKinematics::grip)
      .Field("sideAcc", &PlayerKinematics::sideAcc)
      .Field("sideAcc2", &PlayerKinematics::sideAcc2)
      .Field("planeSideAcc", &PlayerKinematics::planeSideAcc)
      .Field("planeSideAcc2", &PlayerKinematics::planeSideAcc2)
      .Field("laneDelta", &PlayerKinematics::laneDelta)
      .Field("laneDelta2", &PlayerKinematics::laneDelta2)
      .Field("rotCoeff", &PlayerKinematics::rotCoeff)
      .Field("minSideAccRatio", &PlayerKinematics::minSideAccRatio)
      .Field("maxSideAccRatio", &PlayerKinematics::maxSideAccRatio)
      .Field("startSideAccLane", &PlayerKinematics::startSideAccLane)
      .Field("endSideAccLane", &PlayerKinematics::endSideAccLane)
      .Field("yMaxHeightFactor", &PlayerKinematics::yMaxHeightFactor)
      .Field("verticalHeightFrequency", &PlayerKinematics::verticalHeightFrequency)
      .Field("yMaxRotationFactor", &PlayerKinematics::yMaxRotationFactor)
      .Field("verticalRotationFrequency", &PlayerKinematics::verticalRotationFrequency)
      .Handler("OnStartGame", &PlayerKinematics::OnStartGame)
      .Handler("ShiftPlayerForward", &PlayerKinematics::ShiftPlayerForward)
      .Handler("OnStartPlayerRun", &PlayerKinematics::OnStartPlayerRun)
      .Handler("RaceStarted", &PlayerKinematics::RaceStarted)
      .Handler("OnStartRunning", &PlayerKinematics::OnStartRunning)
      .Handler("OnLeftInputDown", &PlayerKinematics::OnLeftInputDown)
      .Handler("OnLeftInputUp", &PlayerKinematics::OnLeftInputUp)
      .Handler("OnRightInputDown", &PlayerKinematics::OnRightInputDown)
      .Handler("OnRightInputUp", &PlayerKinematics::OnRightInputUp)
      .Handler("OnTimeEnded", &PlayerKinematics::OnTimeEnded)
      .Handler("OnCheckpointEnter", &PlayerKinematics::OnCheckpointEnter)
      .Handler("PlayerIsResurrected", &PlayerKinematics::PlayerIsResurrected)
      .Handler("OnReset", &PlayerKinematics::OnReset)
      .Handler("OnGameover", &PlayerKinematics::OnGameover)
      .Handler("OnDead", &PlayerKinematics::OnDead)
      .Handler("OnChangePlayerCar", &PlayerKinematics::OnChangePlayerCar)
      .Handler("OnDraft", &PlayerKinematics::OnDraft)
      .Handler("OnDraftEnd", &PlayerKinematics::OnDraftEnd)
      .Handler("OnTurboActive", &PlayerKinematics::OnTurboActive)
      .Handler("OnTurboUpdate", &PlayerKinematics::OnTurboUpdate)
      .Handler("OnSlipstreamActive", &PlayerKinematics::OnSlipstreamActive)
      .Handler("OnShieldActive", &PlayerKinematics::OnShieldActive)
      .Handler("OnEquipBooster", &PlayerKinematics::OnEquipBooster)
      .Handler("OnCollisionProtectionActivation", &PlayerKinematics::OnCollisionProtectionActivation)
      .Handler("CompleteJump", &PlayerKinematics::CompleteJump)
      .Handler("FastEndJump", &PlayerKinematics::FastEndJump)
      .Handler("OnFlyingEnded", &PlayerKinematics::OnFlyingEnded)
      .Handler("OnShooterDamage", &PlayerKinematics::OnShooterDamage)
      .Handler("OnTruckLateralcollision", &PlayerKinematics::OnTruckLateralcollision)
      .Handler("OnEnterCentralMud", &PlayerKinematics::OnEnterCentralMud)
      .Handler("OnExitCentralMud", &PlayerKinematics::OnExitCentralMud);
}

// ---- set-up ----

void PlayerKinematics::OnCreate() {
  // Body() and SendToDraft() look again if these are still empty when first needed.
  rb = GetNode()->Get<engine::Rigidbody>();
  playerDraft = GetNode()->Get<PlayerDraft>();
}

void PlayerKinematics::FindReferences() {
  engine::World& world = GetWorld();
  // Without the tagged managers these references stay empty. GameplayManager() repeats the search
  // for its own one when asked.
  if (engine::Node* managers = world.FindWithTag(kGameplayManagersTag)) {
    gameplayManager = managers->Get<TorvaneGameplay>();
    environmentManager = managers->Get<TorvaneEnvironment>();
    spawnManager = managers->Get<TorvaneSpawnManager>();
  }
  cameraRef = world.FindWithTag(kMainCameraTag);
}

void PlayerKinematics::ReadPhysicsSet() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;  // a car outside a configured game keeps its scene values
  const PhysicParameters& set =
      loader->GetPlayerPhysicData(torvane::IsSpecialCar(carId) ? "special_vehicles" : "player");
  auto pair = [](const std::vector<float>& values, float& low, float& high) {
    // A list with fewer than two values leaves the scene's range as it is.
    if (values.size() < 2) return;
    low = values[0];
    high = values[1];
  };
  pair(set.acceleration, forwardAccMin, forwardAccMax);
  pair(set.maxSpeed, maxSpeedMin, maxSpeedMax);
  pair(set.resistance, resistanceMin, resistanceMax);
  pair(set.turboSpeed, turboSpeedMin, turboSpeedMax);
  // Zero or less counts as not configured and keeps the scene's value.
  if (set.sideAcceleration > 0) sideAcc = set.sideAcceleration;
  if (set.limitMaxSpeed > 0) limitMaxSpeed = set.limitMaxSpeed;
}

// Turns the car's upgrade levels into the acceleration, top speed and turbo speed used for
// driving. A car without a PlayerGameData record gets the low end of each range. Needs the ranges
// from ReadPhysicsSet.
void PlayerKinematics::ReadUpgrades() {
  const PlayerGameData* record = GetNode()->Get<PlayerGameData>();
  if (!record) {
    forwardAcc = forwardAccMin;
    initialMaxSpeed = maxSpeedMin;
    turboSpeed = turboSpeedMin;
    return;
  }
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  PlayerData* saved = profile->GetPlayerData(carId);
  int acceleration = record->minAcceleration;
  int speed = record->minMaxSpeed;
  int turbo = record->minTurboSpeed;
  if (saved) {
    // The raise is written into the profile's own entry, not only used here: a saved level of 0
    // with a minimum of 2 becomes 2 for later readers as well. Higher saved levels are left alone.
    saved->acceleration = std::max(saved->acceleration, record->minAcceleration);
    saved->maxSpeed = std::max(saved->maxSpeed, record->minMaxSpeed);
    saved->resistance = std::max(saved->resistance, record->minResistance);
    saved->turboSpeed = std::max(saved->turboSpeed, record->minTurboSpeed);
    acceleration = saved->acceleration;
    speed = saved->maxSpeed;
    turbo = saved->turboSpeed;
  }
  forwardAcc = GetDataFromPlayerDataIndex(PlayerDataType::Acceleration, acceleration);
  initialMaxSpeed = GetDataFromPlayerDataIndex(PlayerDataType::MaxSpeed, speed);
  turboSpeed = GetDataFromPlayerDataIndex(PlayerDataType::TurboSpeed, turbo);
}

// The order counts: ranges first, then the levels placed within them, then maxSpeed copied from
// the result. Swapping the two reads would compute the speeds from the scene's ranges.
void PlayerKinematics::OnBegin() {
  FindReferences();
  ReadPhysicsSet();
  ReadUpgrades();
  maxSpeed = initialMaxSpeed;
  distance = 0;
  playerData = GetNode()->Get<NeverendingPlayer>();
  prevLane = currentLane;
  backupPlayerMass = 100;
  // A car that begins while the run is braking must go on braking. ReadUpgrades has just written a
  // fresh acceleration, so it is made negative again, and the stored speed is handed to the body
  // once and cleared.
  if (isStopping) {
    forwardAcc = -std::abs(forwardAcc);
    if (engine::Rigidbody* body = Body()) body->SetVelocity({0, 0, playerOldSpeed});
    playerOldSpeed = 0;
  }
  if (CurrentSpecialCar() != CarId::None) {
    if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->ResetScoreMultiplier();
  }
  if (startInTurbo) {
    if (TorvaneGameplay* gameplay = GameplayManager()) gameplay->GetNode()->Send(Name("ActivateTurbo"));
  }
  startInTurbo = false;
  isOnAir = false;
}

// ---- queries ----

engine::Rigidbody* PlayerKinematics::Body() const {
  // Found on first use and kept. The result is null if the node has no body, so callers check it.
  if (!rb) rb = GetNode()->Get<engine::Rigidbody>();
  return rb.Get();
}

float PlayerKinematics::Speed() const {
  const engine::Rigidbody* body = Body();
  return body ? body->Velocity().z : 0;
}

TorvaneGameplay* PlayerKinematics::GameplayManager() const {
  // The search repeats on each call until the managers exist, then the found reference is reused.
  if (!gameplayManager) {
    if (engine::Node* managers = GetWorld().FindWithTag(kGameplayManagersTag)) {
      gameplayManager = managers->Get<TorvaneGameplay>();
    }
  }
  return gameplayManager.Get();
}

float PlayerKinematics::TokenTangentX() const { return playerData ? playerData->TokenTangent().x : 0; }
float PlayerKinematics::TokenTrasversal() const { return playerData ? playerData->TokenTrasversal() : 0; }

// Spreads the levels evenly over the range, a tenth per level: with 100 to 200, level 0 gives 100,
// level 3 gives 130 and level 10 gives 200. The level is not clamped, so 12 would give 220.
float PlayerKinematics::GetDataFromPlayerDataIndex(PlayerDataType type, int level) const {
  float low = 0;
  float high = 0;
  switch (type) {
    case PlayerDataType::Acceleration: low = forwardAccMin, high = forwardAccMax; break;
    case PlayerDataType::MaxSpeed: low = maxSpeedMin, high = maxSpeedMax; break;
    case PlayerDataType::Resistance: low = resistanceMin, high = resistanceMax; break;
    case PlayerDataType::TurboSpeed: low = turboSpeedMin, high = turboSpeedMax; break;
    default: return 0;
  }
  return low + (high - low) / 10 * static_cast<float>(level);
}

bool PlayerKinematics::SpecialCarActive() const { return CurrentSpecialCar() != CarId::None; }

PlayerKinematics::CarId PlayerKinematics::CurrentSpecialCar() const {
  const TorvaneGameplay* gameplay = GameplayManager();
  return gameplay ? gameplay->CurrentSpecialCar() : CarId::None;
}

bool PlayerKinematics::Gameplaystarted() const {
  const TorvaneGameplay* gameplay = GameplayManager();
  return gameplay && gameplay->Gameplaystarted();
}

float PlayerKinematics::MasterTime() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : static_cast<float>(Time().Time());
}

// Before the first road token is known, the standard road width stands in, so lane centres can
// still be worked out.
float PlayerKinematics::TokenWidth() const {
  const Token* token = playerData ? playerData->LastToken() : nullptr;
  return token ? token->width : 2 * TorvaneEnvironment::kRoadHalfWidth;
}

// Lane numbers outside the table are clamped to the outer lanes. The table holds shares of half
// the road's width: on a token 20 wide, an entry of 0.5 puts the centre at x = 5.
float PlayerKinematics::LaneCentre(int lane) const {
  lane = std::clamp(lane, 0, TorvaneEnvironment::kLaneCount - 1);
  return TokenWidth() / 2 * TorvaneEnvironment::lanes[static_cast<size_t>(lane)];
}

void PlayerKinematics::DebugPrintCarParameters() const {
  const PlayerGameData* record = GetNode()->Get<PlayerGameData>();
  if (!record) return;
  auto line = [&](const char* label, PlayerDataType type, int low, int high) {
    return fmt::format("{}{} max: {}\n", label, GetDataFromPlayerDataIndex(type, low),
                       GetDataFromPlayerDataIndex(type, high));
  };
  engine::Log::Info("------------------ {}", engine::EnumName(carId));
  engine::Log::Info(
      "{}{}{}{}",
      line("+ acceleration - min: ", PlayerDataType::Acceleration, record->minAcceleration, record->maxAcceleration),
      line("+ speed - min: ", PlayerDataType::MaxSpeed, record->minMaxSpeed, record->maxMaxSpeed),
      line("+ resistance - min: ", PlayerDataType::Resistance, record->minResistance, record->maxResistance),
      line("+ turbo speed - min: ", PlayerDataType::TurboSpeed, record->minTurboSpeed, record->maxTurboSpeed));
}

// ---- the run's lifecycle ----

void PlayerKinematics::Reset(float initSpeed, Vec3 initRBspeed, Vec3 newStartDistance, int currLane) {
  playerData = GetNode()->Get<NeverendingPlayer>();
  prevLane = currentLane;
  Send(Name("ActivateTurboFx"), false);
  Send(Name("ActivateSlipstreamFx"), false);
  SendToDraft(Name("ActivateDraftParticles"), false);
  // Has to come before startDistance is set below, because it writes the body's present position
  // there.
  RaceStarted();
  maxSpeed = initSpeed;
  startDistance = newStartDistance;
  if (engine::Rigidbody* body = Body()) body->SetVelocity(initRBspeed);
  prevVel = initRBspeed;
  currentLane = currLane;
}

// Puts the car back at the origin, in the middle of lanes 0 to 4, with boosts and inputs cleared.
// Both the node and the body are moved, since the drawn pose and the simulated one are separate.
// The frozen constraints hold until OnStartPlayerRun sets the run's own.
void PlayerKinematics::OnStartGame() {
  isStopping = isDead = false;
  ReleaseInputs();
  turboOn = false;
  turboRatio = 0;
  slipstreamOn = false;
  avoidFrequentCollisionTime = -1;
  GetNode()->SetPosition({0, 0, 0});
  if (engine::Rigidbody* body = Body()) {
    body->SetPosition({0, 0, 0});
    body->SetRotation(engine::Quat(1, 0, 0, 0));
    body->SetVelocity({0, 0, kStartSpeed});
    body->SetConstraints(kFrozenConstraints);
  }
  currentLane = prevLane = 2;
  maxSpeed = initialMaxSpeed;
  Send(Name("ActivateTurboFx"), false);
}

void PlayerKinematics::ShiftPlayerForward() {
  distance = 0;
  GetNode()->SetPosition({0, 0, kShiftForward});
}

void PlayerKinematics::OnStartPlayerRun() {
  if (engine::Rigidbody* body = Body()) body->SetConstraints(kRunConstraints);
}

// Takes the body's present position as the zero from which OnFrame measures distance.
void PlayerKinematics::RaceStarted() {
  if (const engine::Rigidbody* body = Body()) startDistance = body->Position();
  isJumping = false;
  keepSpeedTimer = -1;
}

// The sign of forwardAcc says whether the car drives or brakes. Taking the absolute value restores
// driving whatever the sign was, so a repeated call changes nothing.
void PlayerKinematics::OnStartRunning() {
  forwardAcc = std::abs(forwardAcc);
  Send(Name("ActivateTurboFx"), false);
}

// Reaching a checkpoint while rolling to a stop saves the run: braking ends and the car
// accelerates again.
void PlayerKinematics::OnCheckpointEnter() {
  if (!isStopping) return;
  isStopping = false;
  forwardAcc = std::abs(forwardAcc);
}

void PlayerKinematics::PlayerIsResurrected() {
  isStopping = isDead = false;
  if (engine::Rigidbody* body = Body()) body->SetConstraints(kRunConstraints);
  if (SpecialCarActive()) SendToDraft(Name("ActivateDraftParticles"), true);
}

void PlayerKinematics::OnReset() {
  isStopping = isDead = false;
  isOnLane = true;
  distance = 0;
}

void PlayerKinematics::OnGameover() {
  Send(Name("ActivateTurboFx"), false);
  ReleaseInputs();
}

// Starts the braking phase; the run is not over yet, since a checkpoint can still cancel it.
// Boosts are ended first because ForwardChange would otherwise pick the turbo acceleration over
// the braking one.
void PlayerKinematics::OnTimeEnded() {
  if (turboOn) OnTurboActive(false);
  if (slipstreamOn) OnSlipstreamActive(false);
  if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) shared->ResetScoreMultiplier();
  isStopping = true;
  // In mid-jump the sign is left as it is, so the car doesn't brake in the air from here.
  if (!isJumping) forwardAcc = -std::abs(forwardAcc);
  SendToRoot(Name("OnTurboEnd"));
  SendToRoot(Name("OnTruckTurboEnd"));
}

// Ends the run once a braking car has nearly stopped. It clears isStopping and sets isDead, so the
// physics step that called it cannot do so again.
void PlayerKinematics::OnTimeEndedForReal() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->PlaySpeech(TorvaneSounds::Speech::TimeEnd);
  forwardAcc = std::abs(forwardAcc);
  isStopping = false;
  if (engine::Rigidbody* body = Body()) {
    body->AddTorque(engine::kUp * kTimeOutYawImpulse, engine::ForceMode::Impulse);
    Vec3 velocity = body->Velocity();
    // Only the speed along the road is removed; any sideways or vertical part stays.
    velocity.z = 0;
    body->SetVelocity(velocity);
    body->SetConstraints(engine::kFreezeNone);
    body->SetConstraints(kFrozenConstraints);
  }
  SendToRoot(Name("PlayerIsDead"));
  // The UI root on "UI" hears it (or, in a scene without one, the quick start).
  if (engine::Node* ui = GetWorld().Find("UI")) ui->Send(Name("LaunchTimeOutFlyer"));
  Send(Name("OnDead"));
  if (engine::Node* camera = CameraNode()) camera->Send(Name("StopShakeCamera"));
  // The two records use different units: the run score gets the distance in world units, the
  // profile gets it scaled to metres. Both drop the fraction, so a distance of 100 is reported as
  // 100 and 66.
  if (TorvaneGameplay* gameplay = GameplayManager()) gameplay->CurrentRunScore(static_cast<int>(distance));
  PlayerPersistentData::Instance()->SetBestMeters(static_cast<int>(distance * kToTorvaneMeters));
  isDead = true;
  if (TorvaneGameplay* gameplay = GameplayManager()) gameplay->GetNode()->Send(Name("BackToDefaultCar"));
}

// Falls back to a draft component on this node if none was found at creation, and keeps it.
// Without one the message is dropped.
void PlayerKinematics::SendToDraft(Name message, const engine::Arg& arg) {
  if (PlayerDraft* draft = playerDraft.Get()) {
    draft->GetNode()->Send(message, arg);
  } else if (PlayerDraft* own = GetNode()->Get<PlayerDraft>()) {
    playerDraft = own;
    own->GetNode()->Send(message, arg);
  }
}

void PlayerKinematics::SendToRoot(Name message) {
  if (LevelRoot* root = LevelRoot::Instance()) root->GetNode()->Broadcast(message);
}

// ---- every frame ----

void PlayerKinematics::UpdateWrongDirection() {
  const TorvaneGameplay* gameplay = GameplayManager();
  wrongDirection = gameplay && gameplay->IsInWrongDirection(currentLane);
  // Set from the lane every frame, not on a change only: a run that ended in an oncoming lane must not hand the
  // next run a doubled score.
  if (UISharedData* shared = GetWorld().FindFirst<UISharedData>()) {
    if (wrongDirection) {
      shared->IncreaseWrongDirectionMultiplier();
    } else {
      shared->ResetWrongDirectionMultiplier();
    }
  }
}

void PlayerKinematics::OnFrame() {
  // The first frame is skipped whole, so distance keeps its starting 0 and no timer runs.
  if (firstFrame) {
    firstFrame = false;
    return;
  }
  // Outside the run and the braking phase the last distance is kept rather than measured.
  if (Gameplaystarted() || isStopping) {
    if (const engine::Rigidbody* body = Body()) distance = body->Position().z - startDistance.z;
  }
  UpdateWrongDirection();
  // Below zero means off. With 0.01 s left and a frame of 0.016 s the timer falls to -0.006,
  // protection is switched off in that same frame, and later frames skip the block.
  if (collisionProtectionTimer >= 0) {
    const TimeManager* time = TimeManager::Instance();
    collisionProtectionTimer -= time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
    if (collisionProtectionTimer < 0) OnCollisionProtectionActivation(false);
  }
}

// ---- every physics step ----

int PlayerKinematics::SteeringValue() {
  // One-lane requests win over held keys and are used up by being read, so one request gives one
  // lane. The result is 1 for right, -1 for left, and 0 when both sides or neither are asked for.
  if (goOneLaneDx || goOneLaneSx) {
    const int s = (goOneLaneDx ? 1 : 0) - (goOneLaneSx ? 1 : 0);
    goOneLaneDx = goOneLaneSx = false;
    return s;
  }
  return (inputRight ? 1 : 0) - (inputLeft ? 1 : 0);
}

// Picks the push by how far off the target is: strong beyond laneDelta, weak between laneDelta2
// and laneDelta, none closer in, which stops the car trembling around the centre. With bands of 1
// and 0.2, an error of -0.5 gives -dt * k * near. The wider band is tested first, so laneDelta
// must be the larger.
float PlayerKinematics::LateralPush(float error, float k, float far, float near) const {
  const float dt = Time().Delta();
  if (error > laneDelta) return dt * k * far;
  if (error < -laneDelta) return -dt * k * far;
  if (error > laneDelta2) return dt * k * near;
  if (error < -laneDelta2) return -dt * k * near;
  return 0;
}

// Moves the target lane by at most one per step and pushes the car towards its centre. The next
// lane is accepted only once the car is on the present one, so holding a key crosses the road lane
// by lane.
void PlayerKinematics::SteerOnLanes(int s, Vec3 position, Vec3 velocity, float dt, float& ax) {
  const float error = LaneCentre(currentLane) - position.x;
  isOnLane = std::abs(error) < kOnLaneDistance;
  int next = currentLane;
  if (s > 0 && currentLane < 4) next = currentLane + 1;
  if (s < 0 && currentLane > 0) next = currentLane - 1;
  // Remembers the lane where the move began. The broadcast waits until no further lane is asked
  // for and carries the whole move: holding right from lane 2 to lane 4 reports 2, not 1 twice.
  if (isChangingLane < 0 && next != currentLane) isChangingLane = currentLane;
  if (isChangingLane >= 0 && next == currentLane) {
    if (LevelRoot* root = LevelRoot::Instance()) {
      root->GetNode()->Broadcast(Name("OnLaneChanged"), std::abs(isChangingLane - currentLane));
    }
    isChangingLane = -1;
  }
  if (isOnLane) {
    prevLane = currentLane;
    // Off the centre, only a turn back to the previous lane is accepted. Halfway from lane 2 to 3,
    // right asks for 4 and is ignored, while left asks for 2 and is taken at once.
    currentLane = next;
  } else if (next == prevLane) {
    currentLane = next;
  }
  // Steering grows stronger along the road. With a start of 0, an end of 1000 and ratios of 1 and
  // 2, a car at z = 250 gets k = 1.25; beyond the end it stays at 2. Start and end must differ, as
  // their difference is the divisor.
  const float ramp = engine::Clamp01((position.z - startSideAccLane) / (endSideAccLane - startSideAccLane));
  const float k = minSideAccRatio + ramp * (maxSideAccRatio - minSideAccRatio);
  // The grip term works against the present sideways speed, so the car settles in the lane instead
  // of swinging across it.
  ax = LateralPush(error, k, sideAcc, sideAcc2) - dt * velocity.x * grip;
  if (isJumping && isFirstBounce) ax /= kFirstBounceSideDamping;
}

// Steers towards the outer lane centre on the chosen side. Without input the target is the car's
// own x, so the error is 0 and only grip acts, bringing the sideways drift to rest.
void PlayerKinematics::SteerFreely(int s, Vec3 position, Vec3 velocity, float dt, float& ax) {
  const float right = LaneCentre(4);
  const float left = LaneCentre(0);
  const float target = s > 0 ? right : s < 0 ? left : position.x;
  ax = LateralPush(target - position.x, minSideAccRatio, planeSideAcc, planeSideAcc2) - dt * velocity.x * grip;
}

// Returns the change of forward speed for this step, already multiplied by dt. The target speed is
// chosen first, then the acceleration, and the two timers at the end can override or weaken the
// result.
float PlayerKinematics::ForwardChange(float v, float dt) {
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const bool alternativeMode = profile->AlternativeSlipstreamModeActive();
  const PlayerDraft* draft = playerDraft.Get();
  float vmax = maxSpeed * kToUnits;
  // Below a quarter of turboRatio the turbo no longer sets the target, so the car falls back to
  // the draft's speed or its own before the turbo flag goes off.
  if ((turboOn || slipstreamOn) && turboRatio >= 0.25f) {
    vmax = turboSpeed * kToUnits;
  } else if (draftOn) {
    vmax = (maxSpeed + (draft ? draft->draftDeltaSpeed : 0)) * kToUnits;
    if (engine::Node* camera = CameraNode()) camera->Translate({0, 0, kDraftCameraPush * dt});
  }

  float az = 0;
  if (v <= vmax) {
    float a = forwardAcc;
    // In the alternative mode a slipstream gives no turbo acceleration; only the turbo does, and a
    // draft brings its own value unless the car is braking.
    if (!alternativeMode) {
      if (turboOn || slipstreamOn) a = forwardAccTurbo;
    } else if (turboOn) {
      a = forwardAccTurbo;
    } else if (draftOn && !isStopping && draft) {
      a = draft->draftAcceleration;
    }
    // Between vmax and vmax + kCoastBand nothing is applied, so the speed doesn't flicker around
    // the target. With a target of 50 and a band of 2, a car at 49 accelerates, at 51 coasts and
    // at 52 gets backwardAcc.
    az = dt * a;
  } else if (v >= vmax + kCoastBand) {
    az = dt * backwardAcc;
  } else if (forwardAcc < 0 && !turboOn && !slipstreamOn) {
    // Rolling to a stop just above the target speed: without this the car would coast there forever with no drag.
    az = dt * forwardAcc;
  }

  // While this timer runs, a car at or below its own top speed gets the turbo acceleration in
  // place of the value chosen above, even when that value was braking. -1 means off.
  if (keepSpeedTimer >= 0) {
    keepSpeedTimer -= dt;
    if (v <= maxSpeed * kToUnits) az = dt * forwardAccTurbo;
    if (keepSpeedTimer < 0) keepSpeedTimer = -1;
  }
  if (timeLostForHit >= 0) {
    timeLostForHit -= dt;
    // Comes last so that it also weakens the keep-speed boost: after a hit, a change of 0.5
    // becomes 0.05.
    az *= 0.1f;
    if (timeLostForHit < 0) timeLostForHit = -1;
  }
  return az;
}

void PlayerKinematics::TurnNose(Vec3 velocity) {
  engine::Rigidbody* body = Body();
  if (!body) return;
  // Sideways speed sets the heading: a lean of 0.2 points the nose along (0.2, 0, 1), about 11
  // degrees to the side. The plane turns about half as far and also rolls by the lean taken as
  // radians, about 11.5 degrees.
  const float lean = velocity.x * rotCoeff;
  if (CurrentSpecialCar() == CarId::Plane) {
    const engine::Quat roll = engine::AngleAxis(-lean * engine::kRadToDeg, engine::kForward);
    body->SetRotation(engine::LookRotation({lean * 0.5f, 0, 1}) * roll);
  } else {
    body->SetRotation(engine::LookRotation({lean, 0, 1}));
  }
}

void PlayerKinematics::CentralMudWobble(float dt) {
  // The wobble works on the simulated pose: the object shows the drawn one, a part of a step behind, and writing that
  // back would drag the car back along the road at every step.
  engine::Rigidbody* body = Body();
  if (!body) return;
  // On mud the offset is added to the present height at each step, and the rotation replaces the
  // one TurnNose has just set, so this must run after it.
  if (isOnCentralMud >= 1) {
    dirtTimer += dt;
    body->SetPosition(body->Position() + Vec3(0, yMaxHeightFactor * std::sin(dirtTimer * verticalHeightFrequency), 0));
    const float yaw = yMaxRotationFactor * (std::sin(dirtTimer * verticalRotationFrequency) - 0.5f);
    body->SetRotation(engine::AngleAxis(yaw, engine::kUp));
  } else if (dirtTimer >= 0) {
    // The -1 makes this levelling run once on leaving the mud. CentralLaneDraft reads the same
    // timer to tell whether the car is on mud.
    dirtTimer = -1;
    Vec3 position = body->Position();
    position.y = 0;
    body->SetPosition(position);
    body->SetRotation(engine::Quat(1, 0, 0, 0));
  }
}

void PlayerKinematics::CentralLaneDraft(float dt) {
  if (!Gameplaystarted() || isStopping || SpecialCarActive()) return;
  const bool usa = environmentManager && environmentManager->currentEnvironment == torvane::Environments::USA;
  if (currentLane == 2 && usa) {
    // After the delay the start message goes out at every step, as the timer isn't cleared, so its
    // receiver must bear repeats. On mud the draft is stopped and the timer restarts, so the car
    // needs another half second in the lane.
    tempTimer += dt;
    if (tempTimer > kUsaDraftDelay) {
      if (dirtTimer >= 0) {
        SendToDraft(Name("StopUSADraftAction"));
        tempTimer = 0;
      } else {
        SendToDraft(Name("StartUSADraftAction"));
      }
    }
    return;
  }
  // A timer other than 0 shows that the car has just been in the central lane. It is cleared right
  // below, so the stop is sent once.
  if (usa && prevLane == 2 && tempTimer != 0) SendToDraft(Name("StopUSADraftAction"));
  tempTimer = 0;
}

void PlayerKinematics::OnFixedStep() {
  const float dt = Time().Delta();
  // A dead car gets no steering or drive, but a jump already begun still runs to its end.
  if (isDead) {
    if (isJumping) JumpUpdate(dt);
    return;
  }
  engine::Rigidbody* body = Body();
  if (!body) return;

  // Inputs: a stopping car steers until it is nearly still; otherwise only while racing.
  Vec3 velocity = body->Velocity();
  const TorvaneGameplay* gameplay = GameplayManager();
  if (isStopping && velocity.z <= kSteerlessStopSpeedKmh * kToUnits) {
    ReleaseInputs();
  } else if (!gameplay || gameplay->GameState() != torvane::GameplayStates::Racing) {
    ReleaseInputs();
  }
  if (const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
      tutorial && tutorial->DeactivatePlayerInputs()) {
    ReleaseInputs();
  }
  // A forced lane overrides the player: inputs are dropped and the target is rewritten at every
  // step.
  if (forceOnLane >= 0) {
    ReleaseInputs();
    currentLane = forceOnLane;
  }

  // Call this once per step, as reading uses up one-lane requests. A request made during lifting
  // is read here and then thrown away when s is set to 0.
  int s = SteeringValue();
  if (isLifting) {
    LiftingUpdate(dt);
    s = 0;
  }
  if (isJumping) JumpUpdate(dt);

  if (PlayerDraft* draft = playerDraft.Get(); draft && draft->SlipstreamFlyierCanBeShown() && s != 0) {
    if (UIIngamePage* hud = UIIngamePage::Active())
      hud->StartPlayerComboFlyier(s > 0 ? engine::Vec3(-1, 0, 0) : engine::Vec3(1, 0, 0));
    draft->SlipstreamFlyierCanBeShown(false);
  }

  // Without a road token the step ends here, after any lift or jump update: no drive, stop check
  // or edge limit.
  if (!playerData || !playerData->LastToken()) return;

  const Vec3 position = body->Position();
  // Read again because the lift and jump updates above may have changed it.
  velocity = body->Velocity();
  float ax = 0;
  if (analogicInput) {
    SteerFreely(s, position, velocity, dt, ax);
  } else {
    SteerOnLanes(s, position, velocity, dt, ax);
  }
  const float az = ForwardChange(velocity.z, dt);
  // Both parts already include dt, so they are added straight to the velocity, independent of the
  // body's mass.
  body->AddForce({ax, 0, az}, engine::ForceMode::VelocityChange);
  if (analogicInput) {
    Vec3 clamped = body->Position();
    // Free steering has no lane target to hold it, so x is kept between the outer lane centres.
    clamped.x = std::clamp(clamped.x, LaneCentre(0), LaneCentre(4));
    if (clamped.x != body->Position().x) body->SetPosition(clamped);
  }

  // The top speed creeps up during the run: an increase of 0.5 adds 5 in ten seconds, until
  // limitMaxSpeed. ForwardChange sees the new value at the next step.
  maxSpeed = std::min(maxSpeed + dt * maxSpeedInc, limitMaxSpeed);
  if (!isLifting && !isJumping) TurnNose(velocity);

  if (isStopping && body->Velocity().z < kStoppedSpeed && !isDead) OnTimeEndedForReal();

  // Negative when the car is behind the place of its last hit. With a hit at 100 and a distance of
  // 97 this is -3, past the limit of -2; if it was -2.5 a step ago the car is still sliding back,
  // and a speed of -10 becomes -8. Once it moves forward the value grows and the damping stops.
  const float knockedBack = distance - collisionPosition;
  if (knockedBack < kKnockBackDistance && knockedBack < backwardDistance) {
    Vec3 slowed = body->Velocity();
    slowed.z *= kBackwardDamping;
    body->SetVelocity(slowed);
  }
  // Stored after the test above, which needs the previous step's value.
  backwardDistance = knockedBack;

  // The mud comes before the draft, which reads the dirtTimer that this call updates.
  CentralMudWobble(dt);
  CentralLaneDraft(dt);

  // Held on the road through the simulated pose, as the mud's wobble is: the drawn one lags it.
  Vec3 onRoad = body->Position();
  if (std::abs(onRoad.x) > kRoadEdge) {
    onRoad.x = std::clamp(onRoad.x, -kRoadEdge, kRoadEdge);
    body->SetPosition(onRoad);
  }
  // Taken at the end, so it includes the knock-back damping.
  prevVel = body->Velocity();
}
