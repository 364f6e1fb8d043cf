// Loading a location's scenery beside the main scene, and putting the player's car on the road: a new car takes
// over the old one's speed, lane, start distance and state.

#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/run/effects/effect_behaviour.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/additional_pool_elements.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/track/level/level_root.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/neverending_track_modified.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"

#include <array>
#include <string_view>

namespace {
using torvane::Environments;

struct LocationRow {
  Environments environment;
  std::string_view postfix;
};
constexpr std::array kLocations{
    LocationRow{Environments::Europe, "eu"},
    LocationRow{Environments::NY, "ny"},
    LocationRow{Environments::USA, "us"},
    LocationRow{Environments::Asia, "as"},
};

/// A car swapped in on the road while the old one still drives starts at this speed along +z, units/s.
constexpr float kSwapInSpeed = 60;

}  // namespace

// Picks the postfix for the current environment and, if that scenery is already the loaded one,
// just tells the active page so. A preload skips this shortcut, because LoadEnvironment still has
// to find the root and create the first car. If no row matches, the previous postfix stays.
void TorvaneGameplay::LoadNewLevel(bool preload) {
  const std::string previous = envPostfixLoaded;
  const TorvaneEnvironment* environment = environmentManager ? environmentManager.Get() : Get<TorvaneEnvironment>();
  const Environments current = environment ? environment->currentEnvironment : Environments::Europe;
  for (const LocationRow& row : kLocations) {
    if (row.environment == current) envPostfixLoaded = std::string(row.postfix);
  }
  if (!preload && envPostfixLoaded == previous) {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("LevelLoaded"));
    return;
  }
  // Pool elements and track pieces are cleared before the scenery node is destroyed, and the
  // handle is emptied so that nothing reaches the old node through it.
  if (engine::Node* scenery = environmentSceneGo.Get()) {
    if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) pool->DestroyPoolElements();
    if (NeverendingTrackModified* track = NeverendingTrackModified::Instance()) track->DestroyAllFromScene();
    GetWorld().Destroy(scenery);
    environmentSceneGo = nullptr;
  }
  StartRoutine(LoadEnvironment(preload), engine::Name("LoadEnvironment"));
}

// Without preload it loads the scene, for example scene_ny with the root Root_ny, waits until the
// load is done or has failed, and reports LevelLoaded to the active page. With preload it loads
// nothing, looks for a root that is already in the world, and sets up the first car and the
// counters instead. A missing root is logged and the remaining steps still run.
engine::Routine TorvaneGameplay::LoadEnvironment(bool preload) {
  if (!preload) {
    GetWorld().Assets().UnloadUnused();
    const auto load = GetWorld().LoadScene("scene_" + envPostfixLoaded, engine::LoadMode::Additive);
    // The wait sees the load through a plain pointer: `load` outlives it, and a condition that owns nothing cannot
    // be released twice by the compiler's handling of the awaited expression's temporaries.
    const engine::SceneLoad* pending = load.get();
    co_await engine::Until([pending] { return pending->Done() || pending->Failed(); });
    if (load->Failed()) engine::Log::Error("TorvaneGameplay::LoadEnvironment: {}", load->Error());
  }
  co_await engine::EndOfFrame();
  environmentSceneGo = GetWorld().Find("Root_" + envPostfixLoaded);
  if (engine::Node* scenery = environmentSceneGo.Get()) {
    engine::Node* items = scenery->FindChild("AdditionalItems");
    AdditionalPoolElements* extra = items ? items->Get<AdditionalPoolElements>() : nullptr;
    TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance();
    if (extra && pool) pool->AddNewItems(extra->additionalPoolList);
  } else {
    engine::Log::Error("TorvaneGameplay::LoadEnvironment: no scenery root \"Root_{}\"", envPostfixLoaded);
  }
  if (preload) {
    InitializeGameplay();
  } else {
    UIManager* ui = UIManager::Instance();
    if (ui && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("LevelLoaded"));
  }
}

void TorvaneGameplay::InitializeGameplay() {
  CreatePlayerCar(0);
  gameState = GameplayStates::Offgame;
  turboCounter = 0;
  turboRatio = -1;
  truckTurboRatio = -1;
  checkpointCounter = 0;
  FindManagers();
}

// The index has its own order: 1 is JP, 2 is NY, 3 is USA, and 0 or any other value falls back to
// EU. It is not a position in kLocations, where NY is row 1 and Asia is row 3.
const std::vector<TorvaneGameplay::CarTemplate>& TorvaneGameplay::GetCarsFromIndex(int locationIndex) const {
  switch (locationIndex) {
    case 1: return Cars_JP;
    case 2: return Cars_NY;
    case 3: return Cars_USA;
    default: return Cars_EU;
  }
}

engine::Node* TorvaneGameplay::InstantiateCar(const CarTemplate& carTemplate) {
  if (!carTemplate) return nullptr;
  engine::Node* car = GetWorld().Instantiate(*carTemplate, LevelRootNode());
  // ChangePlayerCar finds the old car by the "Player" tag; a fresh car that brought this tag from
  // its template could be taken for it.
  if (car) car->SetTag(engine::Name("Untagged"));
  return car;
}

// An index outside carsList is logged and leaves the current car in place. carSelectedRef is
// filled only when empty, so an earlier choice survives here, while CreatePlayerCarByRef
// overwrites it.
void TorvaneGameplay::CreatePlayerCar(int index) {
  if (index < 0 || index >= static_cast<int>(carsList.size())) {
    engine::Log::Error("TorvaneGameplay::CreatePlayerCar: carsList has no car at {}", index);
    return;
  }
  if (!carSelectedRef) carSelectedRef = carsList[static_cast<size_t>(index)];
  engine::Node* car = InstantiateCar(carsList[static_cast<size_t>(index)]);
  if (!car) return;
  // Must be cleared before ChangePlayerCar, which reads it for the engine pause and for the
  // stopping state.
  isPlayerSpecialCar = false;
  ChangePlayerCar(car, engine::Vec3(0));
}

void TorvaneGameplay::CreatePlayerCarByRef(const CarTemplate& carTemplate, const CarTemplate& baseCarTemplate) {
  carSelectedRef = carTemplate;
  if (baseCarTemplate) carBaseSelectedRef = baseCarTemplate;
  engine::Node* car = InstantiateCar(carTemplate);
  if (!car) return;
  isPlayerSpecialCar = false;
  ChangePlayerCar(car, engine::Vec3(0));
}

// A zero fakeCarPosition means that the new car takes the old one's place; any other value puts it
// there, starts carChangedTimer and keeps the old velocity. newCar must not be null. The old car's
// state is copied first, since that car is deactivated and destroyed on the way, and is handed
// over at the end.
void TorvaneGameplay::ChangePlayerCar(engine::Node* newCar, const engine::Vec3& fakeCarPosition) {
  engine::World& world = GetWorld();
  engine::Node* oldCar = world.FindWithTag(engine::Name("Player"));
  PlayerKinematics* oldKinematics = player.Get();
  if (!oldKinematics && oldCar) oldKinematics = oldCar->Get<PlayerKinematics>();
  const bool oldShield = oldKinematics && (oldKinematics->ShieldOn() || oldKinematics->BackupShieldOn());
  const bool oldDead = oldKinematics && oldKinematics->PlayerIsDead();
  const bool oldTurbo = oldKinematics && oldKinematics->TurboOn();
  const bool oldStopping = oldKinematics && oldKinematics->PlayerIsStopping();
  engine::Rigidbody* oldBody = oldKinematics ? oldKinematics->Body() : nullptr;
  const engine::Vec3 oldVelocity = oldBody ? oldBody->Velocity() : engine::Vec3(0);
  const float oldSpeed = oldKinematics ? oldKinematics->CurrentSpeed() : 0;
  const engine::Vec3 oldStart = oldKinematics ? oldKinematics->StartDistance() : engine::Vec3(0);
  const int oldLane = oldKinematics ? oldKinematics->CurrentLane() : 2;
  const engine::Vec3 oldPosition = oldCar ? oldCar->Position() : engine::Vec3(0);

  if (oldCar) {
    // The old car gives up the tag before the new one takes it, so that a search for "Player" does
    // not meet both.
    oldCar->SetActive(false);
    oldCar->SetTag(engine::Name("Untagged"));
  }
  newCar->SetTag(engine::Name("Player"));
  newCar->SetName("Player");
  newCar->SetActive(true);
  player = newCar->Get<PlayerKinematics>();
  PlayerKinematics* car = player.Get();
  if (!car) engine::Log::Error("TorvaneGameplay::ChangePlayerCar: the new car has no PlayerKinematics");

  const std::string page = ActivePageName();
  engine::Vec3 startVelocity(0);
  if (fakeCarPosition != engine::Vec3(0)) {
    newCar->SetPosition(fakeCarPosition);
    carChangedTimer = SpecialCarSeconds(car ? car->carId : CarId::None);
    startVelocity = oldVelocity;
  } else {
    newCar->SetPosition(oldPosition);
    // A rolling start needs an old car that was neither dead nor stopping, and the in-game or
    // reward page. Otherwise the new car starts with zero velocity.
    if (!oldDead && !oldStopping && (page == kIngamePage || page == kRewardPage)) {
      startVelocity = engine::Vec3(0, 0, kSwapInSpeed);
    }
  }
  if (car) car->Reset(oldSpeed, startVelocity, oldStart, oldLane);

  if (oldCar) {
    // Pooled effects riding on the old car go back to their pools first, or they would die with it and stay in
    // their pools as dead entries.
    if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
      std::vector<EffectBehaviour*> effects;
      oldCar->GetAllInChildren(effects, true);
      for (EffectBehaviour* effect : effects) {
        // The car's own node is skipped, and so are effects whose type has no pool; those are
        // destroyed with the car.
        if (effect->GetNode() != oldCar && pool->PoolOf(effect->effectType)) pool->EffectFinshed(effect->GetNode());
      }
    }
    world.Destroy(oldCar);
  }
  if (isPlayerSpecialCar) BroadcastToLevel(engine::Name("OnPausePlayerEngine"));

  if (NeverendingTrackModified* track = NeverendingTrackModified::Instance()) {
    track->controller = newCar->Get<NeverendingPlayer>();
    // On other pages the track just gets its new controller, and the car does not start running.
    if (page == kIngamePage && track->controller && track->FirstBranch()) {
      track->controller->StartRunning(track->FirstBranch());
    }
  }
  // Goes out after player and the track's controller have been switched, so receivers that look
  // them up get the new car. It is sent even if the car has no PlayerKinematics; the steps after
  // it need one.
  BroadcastToLevel(engine::Name("OnChangePlayerCar"));
  if (!car) return;

  if (gameplaystarted) {
    newCar->Send(engine::Name("OnChangePlayerEffect"));
    // The shield state is sent whether true or false, while magnet and turbo are passed on only
    // when they are on.
    newCar->Send(engine::Name("OnShieldActive"), oldShield);
    if (isMagnetActive) newCar->Send(engine::Name("ActivateMagnetFx"), true);
    if (oldTurbo) car->StatInTurbo(true);
  }
  // Handed over whether the clock runs or not: a truck turbo in the roll-out keeps the clock on, and the new car
  // must not drive on at time 0.
  if (oldDead) car->PlayerIsDead(true);
  // A stopping car swapped in at the old position was reset with zero velocity, so the old speed
  // along z is handed over separately.
  if (oldStopping) {
    car->PlayerIsStopping(true);
    car->PlayerOldSpeed(oldVelocity.z);
  }
  // Covers an ordinary car that arrives on the in-game page when the time is already used up, for
  // example with gameplayTime at 0 and gameplaystarted false: it resumes in the stopping state
  // instead of driving on. Special cars and swaps to a given position are left out.
  if (!gameplaystarted && !isPlayerSpecialCar && gameplayTime <= 0 && fakeCarPosition == engine::Vec3(0) &&
      page == kIngamePage) {
    car->ResumeInStoppingState();
  }
}
