/*
 * Flies the news helicopter and runs its spotlight. The flight goes from Entering through
 * Following and Exiting to Inactive, advanced in the fixed step. On arrival it starts the
 * spotlight and a timed routine; that routine, or CutShort when filming has to break off, ends the
 * filming, and FinishExit puts the helicopter away. The flight reaches the spotlight through Get
 * on its own node, while the lit spot is a separate object whose trigger reports the car by the
 * messages OnTargetEntered and OnTargetExit. Both components read the car through
 * enemies::FindPlayer.
 */
#include "game/traffic/enemies/helicopter_behaviour.h"
#include "game/hud/ingame/ui_ingame_page.h"

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/traffic/enemies/player_car.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/traffic/opponents/road_layers.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

TORVANE_REGISTER(HelicopterBehaviour);
TORVANE_REGISTER(HelicopterAreaBehaviour);

namespace {
const engine::Name kRotorTransform("_Transform");
using enemies::FindPlayer;
using enemies::PlayerPosition;
using enemies::PlayerZ;
const engine::Name kPlayerTag("Player");
const engine::Name kGameplayTag("GameplayManagers");
// The filming routine is started and stopped under this one name, which is how an early ending
// reaches it.
const engine::Name kEndOfFilming("EndOfFilming");

/// Close enough to its station to start filming, and to a lane to stop drifting, in units.
constexpr float kArrivalDistance = 0.5f;
/// Entry speed: the player's speed times (distance left / `helicopterDistance` + this).
constexpr float kEntrySpeedMargin = 1.1f;
/// How fast the helicopter turns to face the player, per second of slerp.
constexpr float kTurnRate = 1.2f;
/// Bank: the up vector leans right by this many times the last sideways step.
constexpr float kBankFactor = 4;
/// Bob height and the drift back while the car is in the air.
constexpr float kBobHeight = 0.5f;
constexpr float kAirDriftBack = 25;
constexpr float kMaxCarHeight = 4;
// Taken off the car's y, so that a car at this height or lower causes no drift.
constexpr float kCarRestHeight = 0.06f;
/// The spot hovers this high over the road and this far ahead of the car.
constexpr float kSpotHeight = 0.1f;
constexpr float kSpotAhead = 1;
// The cone is aimed this far above the spot's position, not at the road itself.
constexpr float kConeAimHeight = 3;
/// How much wider the spot breathes at each payment, as a share of its size.
constexpr float kSpotPulse = 0.15f;

bool CutsFilming(torvane::CarId car) {
  using torvane::CarId;
  return car == CarId::Tank || car == CarId::Firetruck || car == CarId::Ufo || car == CarId::Plane;
}

// With no active page the message is dropped, so callers need no check of their own.
void ToInGamePage(engine::World& /*world*/, std::string_view message) {
  if (UIIngamePage* hud = UIIngamePage::Active()) hud->GetNode()->Send(engine::Name(message));
}
}  // namespace

// ---- the flight ----

void HelicopterBehaviour::Describe(engine::TypeInfo<HelicopterBehaviour>& type) {
  // Handlers are found by their text, so a renamed string here must be renamed at its senders too.
  type.Field("helicopterAltitude", &HelicopterBehaviour::helicopterAltitude)
      .Field("helicopterDistance", &HelicopterBehaviour::helicopterDistance)
      .Field("followingDuration", &HelicopterBehaviour::followingDuration)
      .Field("exitingDuration", &HelicopterBehaviour::exitingDuration)
      .Field("propellerRotationSpeed", &HelicopterBehaviour::propellerRotationSpeed)
      .Field("floatingBaseSpeed", &HelicopterBehaviour::floatingBaseSpeed)
      .Field("floatingYfrequency", &HelicopterBehaviour::floatingYfrequency)
      .Field("propellerGO", &HelicopterBehaviour::propellerGO)
      .Handler("Initialize", &HelicopterBehaviour::Initialize)
      .Handler("Deactivate", &HelicopterBehaviour::Deactivate);
}

void HelicopterBehaviour::OnCreate() {
  // May find nothing yet; Initialize looks again when the reference is still empty.
  if (engine::Node* managers = GetWorld().FindWithTag(kGameplayTag)) gameplayManager = managers->Get<TorvaneGameplay>();
}

PlayerKinematics* HelicopterBehaviour::Player() { return FindPlayer(GetWorld(), playerKinematics); }

void HelicopterBehaviour::Initialize() {
  PlayerKinematics* player = Player();
  if (!gameplayManager) {
    if (engine::Node* managers = GetWorld().FindWithTag(kGameplayTag))
      gameplayManager = managers->Get<TorvaneGameplay>();
  }
  // A whole number from 0 to 99. 51 to 99 choose lane 0 and 0 to 50 choose lane 4, so the outer
  // lanes are almost equally likely.
  const int roll = static_cast<int>(GetWorld().GetRandom().Range(0.0f, 1.0f) * 10000) % 100;
  targetLane = roll > 50 ? 0 : 4;
  // The span between the outer lanes. Following divides by it, so it has to be set before the
  // flight gets that far.
  maxLaneDistance = std::abs(TorvaneEnvironment::LaneX(4) - TorvaneEnvironment::LaneX(0));
  const float playerZ = player ? PlayerZ(*player) : 0.0f;
  engine::Node* node = GetNode();
  // Starts over lane 2 behind the car and heads for a point equally far ahead. With a distance of
  // 20 it has to gain 40 units on the car.
  node->SetPosition({TorvaneEnvironment::LaneX(2), helicopterAltitude, playerZ - helicopterDistance});
  if (player) node->LookAt(PlayerPosition(*player));
  // The x and the height hold for the whole entry; the fixed step renews z as the car drives on.
  desiredPos = {TorvaneEnvironment::LaneX(targetLane), helicopterAltitude, playerZ + helicopterDistance};
  // The helicopter is reused, so whatever the last flight left in the timers and angles is cleared
  // here.
  currentState = State::Entering;
  exitingTimer = 0;
  propellerRotation = 0;
  floatingYangle = 0;
  smallSinXdeviation = 0;
  node->SetActive(true);
  if (TorvaneGameplay* gameplay = gameplayManager.Get()) gameplay->IsHelicopterActive(true);
  if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) {
    if (engine::AudioSource* source = Get<engine::AudioSource>()) sounds->PlaySource(source);
  }
}

// Unlike FinishExit, this broadcasts nothing to the level and leaves the node active; the Inactive
// state alone makes the fixed step return early.
void HelicopterBehaviour::Deactivate() {
  // A routine left waiting would later set Exiting on a helicopter already taken off, and the
  // fixed step would then run FinishExit.
  StopRoutine(kEndOfFilming);
  if (HelicopterAreaBehaviour* area = Get<HelicopterAreaBehaviour>()) area->StopShooting();
  if (engine::AudioSource* source = Get<engine::AudioSource>()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->StopSource(source);
  }
  currentState = State::Inactive;
  exitingTimer = 0;
  if (TorvaneGameplay* gameplay = gameplayManager.Get()) gameplay->IsHelicopterActive(false);
}

// Ends the filming before the routine's time is up, and also fades the reporter's speech, which
// the normal ending does not. It is called only while Following, when the exit timer still holds
// the 0 set by Initialize.
void HelicopterBehaviour::CutShort() {
  if (HelicopterAreaBehaviour* area = Get<HelicopterAreaBehaviour>()) area->StopShooting();
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->GetNode()->Send(engine::Name("FadeOutReporterSpeech"));
    sounds->StopReduceMusicVolume();
  }
  ToInGamePage(GetWorld(), "DestroyLiveNewsFlyer");
  // The routine is still waiting here; left alone it would repeat the closing steps during a later
  // state.
  StopRoutine(kEndOfFilming);
  currentState = State::Exiting;
}

engine::Routine HelicopterBehaviour::EndOfFilming() {
  // Counts from the arrival at the station, since the routine starts there; the time spent
  // entering is not part of it.
  co_await engine::Seconds(followingDuration);
  ToInGamePage(GetWorld(), "DestroyLiveNewsFlyer");
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) sounds->StopReduceMusicVolume();
  currentState = State::Exiting;
  if (HelicopterAreaBehaviour* area = Get<HelicopterAreaBehaviour>()) area->StopShooting();
}

void HelicopterBehaviour::FinishExit() {
  torvane::traffic::BroadcastToLevel("RemoveHelicopter", {});
  if (engine::AudioSource* source = Get<engine::AudioSource>()) {
    if (TorvaneSoundsManager* sounds = TorvaneSoundsManager::Instance()) sounds->StopSource(source);
  }
  exitingTimer = 0;
  currentState = State::Inactive;
  engine::Node* node = GetNode();
  // The pose is only a parking place; Initialize sets position and facing afresh.
  node->SetPositionAndRotation(engine::Vec3(0), engine::Quat{1, 0, 0, 0});
  if (TorvaneGameplay* gameplay = gameplayManager.Get()) gameplay->IsHelicopterActive(false);
  if (HelicopterAreaBehaviour* area = Get<HelicopterAreaBehaviour>()) area->StopShooting();
  torvane::traffic::BroadcastToLevel("RestartEnemiesManager", engine::Arg(false));
  // Comes last, after the sound and the spotlight have been stopped through this node.
  node->SetActive(false);
}

void HelicopterBehaviour::OnFixedStep() {
  PlayerKinematics* player = Player();
  if (!player) return;
  const float dt = Time().Delta();
  TorvaneGameplay* gameplay = gameplayManager.Get();
  // The enemies manager sits on the gameplay manager's node, so it can be found only once that one
  // is known.
  if (!enemiesManager && gameplay) enemiesManager = gameplay->Get<TorvaneEnemiesManager>();
  const bool special = gameplay && CutsFilming(gameplay->CurrentSpecialCar());
  const bool police = enemiesManager && enemiesManager->isPoliceActive();
  // Tested before the switch, so the same step already counts towards the exit. Entering is not
  // cut short: with police active the helicopter still flies to its station, and is cut at the
  // next step.
  if (currentState == State::Following && (special || player->PlayerIsStopping() || police)) CutShort();

  engine::Node* node = GetNode();
  const float playerZ = PlayerZ(*player);
  switch (currentState) {
    case State::Entering: {
      // The station moves with the car, so the distance left is measured against a fresh z at each
      // step.
      desiredPos.z = playerZ + helicopterDistance;
      const engine::Vec3 d = desiredPos - node->Position();
      const float length = glm::length(d);
      if (length <= kArrivalDistance) {
        currentState = State::Following;
        if (HelicopterAreaBehaviour* area = Get<HelicopterAreaBehaviour>()) area->StartShooting();
        StartRoutine(EndOfFilming(), kEndOfFilming);
      } else {
        // Relative to the car's speed, so that it can overtake. With 40 of 20 units left it flies
        // at 2 + 1.1 = 3.1 times the car's speed, near the station still at about 1.1 times.
        // Without the margin the factor would sink below 1 inside 20 units and the helicopter
        // would fall back again.
        const float speed = player->Speed() * (length / helicopterDistance + kEntrySpeedMargin);
        // The length is above kArrivalDistance in this branch, so the division cannot meet zero.
        node->SetPosition(node->Position() + d / length * speed * dt);
      }
      break;
    }
    case State::Following: {
      const float dx = TorvaneEnvironment::LaneX(targetLane) - node->Position().x;
      // The sideways speed shrinks with the gap: at half of maxLaneDistance it is 0.5 * 20 = 10
      // units per second. Within kArrivalDistance the step is 0, which also levels the bank below.
      const float s = std::abs(dx) <= kArrivalDistance ? 0.0f : dx * floatingBaseSpeed / maxLaneDistance * dt;
      floatingYangle += floatingYfrequency * 2 * std::numbers::pi_v<float> * dt;
      smallSinXdeviation = s;
      const float h = std::clamp(PlayerPosition(*player).y - kCarRestHeight, 0.0f, kMaxCarHeight);
      // Only x builds up from step to step; z is tied to the car again each time.
      desiredPos = {desiredPos.x + s, desiredPos.y, playerZ + helicopterDistance};
      // Bob and drift are added to the position but not to desiredPos, so neither accumulates and
      // both vanish when their cause does.
      node->SetPosition(desiredPos + engine::kUp * (kBobHeight * std::sin(floatingYangle)) -
                        node->Forward() * (kAirDriftBack * h * dt));
      break;
    }
    case State::Exiting:
      // The position is no longer written, so the helicopter hangs where it was while the car
      // drives on; it still turns towards the car below.
      exitingTimer += dt;
      if (exitingTimer >= exitingDuration) {
        FinishExit();
        // Going on would turn the helicopter that FinishExit has just parked.
        return;
      }
      break;
    case State::Inactive: return;
  }

  const engine::Vec3 toPlayer = PlayerPosition(*player) - node->Position();
  // Normalising a vector of almost no length would give a useless direction, so the old rotation
  // is kept then.
  if (glm::length(toPlayer) > 0.001f) {
    // A sideways step of 0.05 leans the up vector by 4 * 0.05 = 0.2 to the right, a bank of about
    // 11 degrees; a step to the left is negative and leans the other way.
    const engine::Vec3 up = engine::kUp + node->Right() * (kBankFactor * smallSinXdeviation);
    const engine::Quat look = engine::LookRotation(glm::normalize(toPlayer), glm::normalize(up));
    // Takes a share of the remaining turn, 1.2 * 0.02 = 0.024 at a step of 0.02 s, so the turn
    // eases out rather than stopping sharply.
    node->SetRotation(engine::Slerp(node->Rotation(), look, kTurnRate * dt));
  }
  // The rotor is a blurred disc: its material's texture turns about the texture's centre.
  propellerRotation = std::fmod(propellerRotation + propellerRotationSpeed * dt, 360.0f);
  if (engine::Material* material = RotorMaterial()) {
    material->SetMatrix(kRotorTransform, RotorTextureTransform(propellerRotation));
  }
}

engine::Mat4 HelicopterBehaviour::RotorTextureTransform(float degrees) {
  const engine::Vec3 pivot(0.5f, 0.5f, 0);
  // Read from right to left: the centre goes to the origin, the turn is applied, the centre goes
  // back. At 90 degrees the point (1, 0.5) becomes (0.5, 0), then (0, 0.5), then (0.5, 1).
  return glm::translate(engine::Mat4(1), pivot) *
         glm::rotate(engine::Mat4(1), glm::radians(degrees), engine::Vec3(0, 0, 1)) *
         glm::translate(engine::Mat4(1), -pivot);
}

engine::Material* HelicopterBehaviour::RotorMaterial() {
  engine::Node* rotor = propellerGO.Get();
  engine::MeshRenderer* renderer = rotor ? rotor->Get<engine::MeshRenderer>() : nullptr;
  return renderer && !renderer->materials.empty() ? renderer->GetMaterial(0) : nullptr;
}

// ---- the spotlight ----

void HelicopterAreaBehaviour::Describe(engine::TypeInfo<HelicopterAreaBehaviour>& type) {
  type.Field("lightIdleDuration", &HelicopterAreaBehaviour::lightIdleDuration)
      .Field("bullseyeTargetPrefab", &HelicopterAreaBehaviour::bullseyeTargetPrefab)
      .Field("coneRef", &HelicopterAreaBehaviour::coneRef)
      .Field("targetScale", &HelicopterAreaBehaviour::targetScale)
      .Handler("StartShooting", &HelicopterAreaBehaviour::StartShooting)
      .Handler("StopShooting", &HelicopterAreaBehaviour::StopShooting)
      .Handler("OnTargetEntered", &HelicopterAreaBehaviour::OnTargetEntered)
      .Handler("OnTargetExit", &HelicopterAreaBehaviour::OnTargetExit);
}

void HelicopterAreaBehaviour::OnCreate() {
  MakeSpot();
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    const std::array<float, 2> cone = loader->GetHelicopterData();
    // The loader's first number is cut to whole coins, 2.9 giving 2. Without a loader both fields
    // keep their values, by default 1 coin every 0.15 s.
    coinsForTimeStep = static_cast<int>(cone[0]);
    timeSingleCoins = cone[1];
  }
}

void HelicopterAreaBehaviour::OnDestroy() {
  // The spot is not a child, so it would outlive the helicopter if it were not destroyed here.
  if (engine::Node* spot = target.Get()) GetWorld().Destroy(spot);
}

void HelicopterAreaBehaviour::MakeSpot() {
  if (target) return;
  if (!bullseyeTargetPrefab) {
    engine::Log::Error("HelicopterAreaBehaviour on \"{}\": no bullseyeTargetPrefab", GetNode()->GetName());
    return;
  }
  // The spot is not the helicopter's child: it lies on the road while the helicopter banks and bobs. A scene load
  // that takes it is made good at the next filming.
  engine::Node* spot = GetWorld().Instantiate(*bullseyeTargetPrefab);
  target = spot;
  if (!spot) return;
  if (engine::Node* look = SpotLook()) look->SetLocalScale(engine::Vec3(targetScale));
  // The trigger sends its messages to this node; without the reference it would report nothing.
  if (HelicopterTargetBehaviour* trigger = spot->Get<HelicopterTargetBehaviour>()) trigger->helicopterRef = GetNode();
  ShowSpot(false);
}

PlayerKinematics* HelicopterAreaBehaviour::Player() { return FindPlayer(GetWorld(), playerKinematics); }

engine::Node* HelicopterAreaBehaviour::SpotLook() const {
  engine::Node* spot = target.Get();
  return spot ? spot->FindChild("Look") : nullptr;
}

void HelicopterAreaBehaviour::SetSpotLit(bool lit) {
  engine::Node* look = SpotLook();
  if (!look) return;
  if (engine::Node* normal = look->FindChild("Normal")) normal->SetActive(!lit);
  if (engine::Node* highlight = look->FindChild("Lit")) highlight->SetActive(lit);
}

void HelicopterAreaBehaviour::ShowSpot(bool shown) {
  engine::Node* spot = target.Get();
  if (!spot) return;
  // Only the look is hidden. The root with its trigger stays as it is, which is why the trigger
  // has to be disarmed as well.
  if (engine::Node* look = SpotLook()) look->SetActive(shown);
  if (HelicopterTargetBehaviour* trigger = spot->Get<HelicopterTargetBehaviour>()) {
    trigger->armed = shown;
    if (!shown) trigger->Clear();
  }
}

void HelicopterAreaBehaviour::StartShooting() {
  // Makes a new spot only if the old one is gone.
  MakeSpot();
  PlayerKinematics* player = Player();
  currentState = State::Aiming;
  Aim();
  if (engine::Node* spot = target.Get()) {
    spot->SetActive(true);
    // Placed straight over the aimed lane, so Aim has to run first; the sliding begins with the
    // next change of lane.
    spot->SetPosition({aimPos.x, kSpotHeight, player ? PlayerZ(*player) : 0.0f});
    SetSpotLit(false);
    ShowSpot(true);
  }
}

// May run more than once for one filming, at its end and again in FinishExit. The isInsideArea
// test keeps the car from being told twice that it is off air.
void HelicopterAreaBehaviour::StopShooting() {
  currentState = State::Inactive;
  aimPos = engine::Vec3(0);
  timer = 0;
  SetSpotLit(false);
  ShowSpot(false);
  // A car inside when the light goes out is off air; the spot's exit would never come.
  if (isInsideArea) {
    isInsideArea = false;
    if (PlayerKinematics* player = Player()) player->IsOnAir(false);
  }
  timerForCoins = -1;
  if (engine::Node* cone = coneRef.Get()) cone->SetActive(false);
}

void HelicopterAreaBehaviour::Aim() {
  PlayerKinematics* player = Player();
  if (!player) return;
  const TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
  const TorvaneEnvironment* environment = gameplay ? gameplay->Get<TorvaneEnvironment>() : nullptr;
  const bool usa = environment && environment->currentEnvironment == torvane::Environments::USA;
  int lane = player->CurrentLane();
  // Starts on the car's own lane so that at least one draw is made. At most two of the five lanes
  // are refused, so the loop can always end, and the car has to change lane to reach the light.
  while (lane == player->CurrentLane() || (usa && lane == 2)) {
    lane = static_cast<int>(GetWorld().GetRandom().Range(0.0f, 100000.0f)) % 5;
  }
  // The fixed step uses only the x of this point and sets y and z itself.
  aimPos = engine::Vec3{TorvaneEnvironment::LaneX(lane), 0, PlayerZ(*player)} + engine::Vec3{0, 0, player->Speed()};
  timer = lightIdleDuration;
}

void HelicopterAreaBehaviour::OnFixedStep() {
  if (currentState == State::Inactive) {
    // Covers a cone that is active in the scene before the first filming.
    if (engine::Node* cone = coneRef.Get(); cone && cone->ActiveSelf()) cone->SetActive(false);
    return;
  }
  if (currentState != State::Aiming) return;
  engine::Node* cone = coneRef.Get();
  if (cone && !cone->ActiveSelf()) cone->SetActive(true);
  PlayerKinematics* player = Player();
  engine::Node* spot = target.Get();
  if (!player || !spot) return;
  const float dt = Time().Delta();
  const float playerZ = PlayerZ(*player);
  aimPos = {aimPos.x, kSpotHeight, playerZ + kSpotAhead};
  float x = spot->Position().x;
  const float dx = aimPos.x - x;
  // Moves 20 * 0.02 = 0.4 units in a step of 0.02 s and snaps once within 0.5, so the spot does
  // not jitter around its lane.
  x = std::abs(dx) <= kArrivalDistance ? aimPos.x : x + std::copysign(kSpotSlideSpeed * dt, dx);
  spot->SetPosition({x, kSpotHeight, playerZ + kSpotAhead});

  timer -= dt;
  // Aim restarts the timer, so a new lane is chosen about every lightIdleDuration seconds.
  if (timer < 0) Aim();

  if (isInsideArea) {
    timerForCoins -= dt;
    // After an entry the timer is -1, so the first payment comes at once. With 0.15 s and steps of
    // 0.02 s the next follows on the eighth step, at -0.01; the overshoot is not carried over.
    if (timerForCoins < 0) {
      timerForCoins = timeSingleCoins;
      if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
        sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::MoneyOnAir);
      }
      coinsPaid += coinsForTimeStep;
      // The money rains from the car's position into the counter; without the HUD it counts at once.
      TorvaneGameplay* gameplay = TorvaneGameplay::Instance();
      UIIngamePage* hud = UIIngamePage::Active();
      // The counter is raised here only in the other branch; doing it in both could count a
      // payment twice.
      if (hud && gameplay && gameplay->Player()) {
        hud->OnCoinsForCollision(gameplay->Player()->GetNode()->Position(), coinsForTimeStep, true);
      } else if (gameplay) {
        gameplay->CoinsCollected(gameplay->CoinsCollected() + coinsForTimeStep);
      }
    } else if (engine::Node* look = SpotLook()) {
      // The pool breathes once per payment, a little wider and back, so that it never spills into the next lane.
      const float phase = std::numbers::pi_v<float> * std::clamp(timerForCoins / timeSingleCoins, 0.0f, 1.0f);
      // The phase runs from pi down to 0 between payments, so the sine rises from 0 to 1 and falls
      // back. A targetScale of 2 widens to 2 * 1.15 = 2.3 halfway; the height stays the same.
      const float pulse = targetScale * (1 + kSpotPulse * std::sin(phase));
      look->SetLocalScale({pulse, targetScale, pulse});
    }
  }
  if (cone) {
    cone->LookAt(spot->Position() + engine::kUp * kConeAimHeight);
    // Has to follow LookAt, which sets the rotation anew and would wipe out the half turn.
    cone->Rotate({0, 180, 0});
  }
}

void HelicopterAreaBehaviour::OnTargetEntered() {
  SetSpotLit(true);
  isInsideArea = true;
  // Below zero, so that the next fixed step pays without a wait.
  timerForCoins = -1;
  if (PlayerKinematics* player = Player()) player->IsOnAir(true);
}

void HelicopterAreaBehaviour::OnTargetExit() {
  SetSpotLit(false);
  isInsideArea = false;
  timerForCoins = -1;
  // The car may leave in mid-pulse, and nothing else would bring the look back to its size while
  // it is outside.
  if (engine::Node* look = SpotLook()) look->SetLocalScale(engine::Vec3(targetScale));
  if (PlayerKinematics* player = Player()) player->IsOnAir(false);
}
