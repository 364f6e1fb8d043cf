/*
 * Drives the run manager by calling the methods that pages, signs and pick-ups would call, then
 * checks the clock, boosters, car swaps, pooled effects and states. The fixture leaves a bare
 * level with a created car but a clock that has not started, so a test that needs a run under way
 * calls StartRun first. A listener on the manager's node records the broadcasts. Most checks
 * follow the call directly, and world.Step comes in where the outcome needs frames to pass.
 */
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "game/core/time_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/track/level/level_root.h"
#include "game/traffic/trucks/truck_behaviour.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "run_scene_fixture.h"

#include <cmath>
#include <vector>

namespace run_testing {
namespace {

using torvane::BoosterType;
using torvane::CarId;
using torvane::ObjectType;

/// Records the run's broadcasts that the tests watch.
class RunListener : public engine::Component {
  TORVANE_COMPONENT(RunListener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<RunListener>& type) {
    type.Handler("OnTimeEnded", &RunListener::OnTimeEnded).Handler("OnTankActivated", &RunListener::OnTankActivated);
  }
  void OnTimeEnded() { ++timeEnded; }
  void OnTankActivated(bool active) { tank.push_back(active); }
  int timeEnded = 0;
  // Holds every value in the order it came, so a test can tell a lone switch-on from one followed
  // by a switch-off.
  std::vector<bool> tank;
};

/// The level of the gameplay scene with the run manager and a stand-in car, without any scenery.
class Gameplay : public RunWorld {
 protected:
  Gameplay() {
    world->CreateNode("TimeManager")->Add<TimeManager>();
    root = world->CreateNode("LevelRoot");
    root->Add<LevelRoot>();
    carTemplate = world->Assets().Load<engine::Prefab>(RunDataPath("run_car.xml"));
    engine::Node* standIn = world->Instantiate(*carTemplate, root);
    standIn->SetTag(engine::Name("Player"));
    managers = world->CreateNode("GameplayManagers", root);
    managers->SetTag(engine::Name("GameplayManagers"));
    gameplay = managers->Add<TorvaneGameplay>();
    // All six entries share one template, so any index from 0 to 5 would give the same car.
    gameplay->carsList.assign(6, carTemplate);
    listener = managers->Add<RunListener>();
    world.Step();
    gameplay->CreatePlayerCar(0);
    world.Step();
  }
  // Asked afresh on each call because CreatePlayerCar puts another car in place; a pointer taken
  // before a swap still means the old car.
  PlayerKinematics* Car() const { return gameplay->Player(); }
  /// A run's start as the pages and the go sign give it.
  void StartRun() {
    gameplay->OnInitGameplayTime();
    gameplay->RaceStarted();
  }

  engine::Node* root = nullptr;
  engine::Node* managers = nullptr;
  std::shared_ptr<engine::Prefab> carTemplate;
  TorvaneGameplay* gameplay = nullptr;
  RunListener* listener = nullptr;
};

TEST_F(Gameplay, CheckpointsAddWholeSecondsFromTheListThenFromTheDecreasingTailAndTheBoosterGivesTwoExtra) {
  gameplay->checkpointTimeList = {30, 20, 15};
  gameplay->checkpointInitTime = 120;
  gameplay->checkpointDecreaseTime = 1;
  gameplay->checkpointMinTime = 10;
  struct Case {
    bool booster;
    std::vector<float> added;  // per checkpoint, with the extra seconds
  };
  // The run itself takes the list's first entry, 30. The first two checkpoints give 20 and 15, the
  // later ones 120, 119 and 118 as the tail drops by 1 each time. One extra second comes on top
  // without the booster, hence 21, 16, 121, 120, 119, and two with it.
  for (const Case& c : {Case{false, {21, 16, 121, 120, 119}}, Case{true, {22, 17, 122, 121, 120}}}) {
    StartRun();
    // The booster has to come after StartRun, because a plain OnInitGameplayTime sets the extra
    // seconds back to 1. The same reset keeps one case from leaking into the next.
    if (c.booster) gameplay->OnEquipBooster(BoosterType::MoreCheckpointTime);
    EXPECT_FLOAT_EQ(gameplay->GameplayTime(), 30);
    for (float added : c.added) {
      // At the first checkpoint without the booster, 4.9 is cut to 4 and 21 is added, which makes
      // 25 and not 25.9.
      gameplay->GameplayTime(4.9f);
      gameplay->OnUpdateGameplayTime(false);
      EXPECT_FLOAT_EQ(gameplay->GameplayTime(), 4 + added) << "the fraction is dropped; booster " << c.booster;
      EXPECT_FLOAT_EQ(gameplay->FreezeTimer(), TorvaneGameplay::kClockFreezeSeconds);
    }
  }
}

TEST_F(Gameplay, ASaveMeReEntersThePageWithoutLosingThePaidBoosters) {
  // The save-me pass goes first, so the plain pass also shows the counter going back from 1 to 0.
  // In both, the first OnInitGameplayTime runs with the flag down and clears the boosters, and the
  // second is the one under test.
  for (const bool saveMe : {true, false}) {
    gameplay->OnInitGameplayTime();
    gameplay->OnEquipBooster(BoosterType::DoubleCoins);
    gameplay->OnEquipBooster(BoosterType::DoubleExp);
    gameplay->OnEquipBooster(BoosterType::MoreCheckpointTime);
    gameplay->restartFromSaveMe = saveMe;
    gameplay->OnInitGameplayTime();
    const int kept = saveMe ? 2 : 1;
    EXPECT_EQ(gameplay->MoneyMultiplier(), kept) << "save-me " << saveMe;
    EXPECT_EQ(gameplay->ExperienceMultiplier(), kept);
    EXPECT_EQ(gameplay->BoosterMoreCheckpointTimeSeconds(), kept);
    EXPECT_EQ(gameplay->SaveMeCounter(), saveMe ? 1 : 0);
    // At 60 frames a second, 40 frames are about 0.67 s, enough for the flag to expire before the
    // next pass relies on it being down.
    world.Step(40);  // the flag lives half a second
    EXPECT_FALSE(gameplay->restartFromSaveMe);
  }
}

TEST_F(Gameplay, ATurboInTheRollOutDoesNotStopTheContinuedRunFromEnding) {
  StartRun();
  gameplay->OnGameover();  // the clock ran out and stopped
  gameplay->ActivateTurbo();
  EXPECT_TRUE(gameplay->Gameplaystarted());
  EXPECT_FALSE(gameplay->WasGameplayStarted()) << "a turbo alone keeps the clock running but cannot end a run";
  // The ten seconds bought get the usual extra second, so the clock shows 11. The 20 s limit below
  // leaves room for it to run down to 0.
  gameplay->OnSaveMeTimePressed(10);
  EXPECT_FLOAT_EQ(gameplay->GameplayTime(), 11);
  EXPECT_TRUE(gameplay->WasGameplayStarted());
  EXPECT_LT(gameplay->FreezeTimer(), 0) << "no freeze after a continuation";
  ASSERT_TRUE(StepUntil([&] { return listener->timeEnded > 0; }, 20)) << "the continued run ends at 0";
  EXPECT_FALSE(gameplay->Gameplaystarted());
}

TEST_F(Gameplay, ASwapWhileATruckTurboKeepsTheClockOnHandsOverDeathAndStopping) {
  gameplay->ActivateTruckTurbo(true);  // the roll-out's truck turbo: the clock runs again
  ASSERT_TRUE(gameplay->Gameplaystarted());
  PlayerKinematics* old = Car();
  old->PlayerIsDead(true);
  old->PlayerIsStopping(true);
  // Only the address is kept, for comparison; the old node is not used through this pointer after
  // the swap.
  engine::Node* oldNode = old->GetNode();
  gameplay->CreatePlayerCar(0);
  ASSERT_NE(Car()->GetNode(), oldNode);
  EXPECT_TRUE(Car()->PlayerIsDead()) << "the new car must not drive on at time 0";
  EXPECT_TRUE(Car()->PlayerIsStopping());
  EXPECT_EQ(Car()->GetNode()->Tag(), engine::Name("Player"));
}

TEST_F(Gameplay, PooledEffectsOnTheOldCarGoBackToTheirPoolBeforeItIsDestroyed) {
  auto* pool = world->CreateNode("Pools", root)->Add<TorvaneObjectsPool>();
  TorvaneObjectsPool::PoolData sparks;
  sparks.objType = ObjectType::FrontCollision;
  sparks.templates = {world->Assets().Load<engine::Prefab>("prefabs/effects/front_collision.xml")};
  // With a single object in the pool, a free count of 0 proves that the effect is out on the car,
  // and 1 proves that it came back.
  sparks.quantity = 1;
  pool->AddNewItems({sparks});
  ASSERT_NE(pool->PoolOf(ObjectType::FrontCollision), nullptr);
  engine::Node* oldCar = Car()->GetNode();
  pool->RequestEffect(oldCar, {0, 0, 0}, ObjectType::FrontCollision, true);
  ASSERT_EQ(pool->PoolOf(ObjectType::FrontCollision)->FreeCount(), 0);
  gameplay->CreatePlayerCar(0);
  world.Step();
  const auto& objects = pool->PoolOf(ObjectType::FrontCollision)->Objects();
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_NE(objects.front().Object(), nullptr) << "the effect survived the old car";
  EXPECT_EQ(pool->PoolOf(ObjectType::FrontCollision)->FreeCount(), 1);
}

TEST_F(Gameplay, TheSpecialCarBoosterWithNoVehicleToGiveChangesNothing) {
  StartRun();
  engine::Node* car = Car()->GetNode();
  gameplay->OnEquipBooster(BoosterType::SpecialCar);
  gameplay->RaceStarted();  // every vehicle is locked on a new profile
  EXPECT_FALSE(gameplay->IsSpecialCarActive());
  EXPECT_EQ(gameplay->CurrentSpecialCar(), CarId::None);
  EXPECT_EQ(Car()->GetNode(), car);
  EXPECT_LT(gameplay->CarChangedTimer(), 0);
  EXPECT_FALSE(gameplay->StartWithSpecialCar());
}

TEST_F(Gameplay, LeavingTheTankEarlyFreesTheCentralLane) {
  StartRun();
  gameplay->TankCheat();
  ASSERT_EQ(gameplay->CurrentSpecialCar(), CarId::Tank);
  ASSERT_EQ(listener->tank, std::vector<bool>{true});
  // Turning back early must still send the closing false, since that message is what frees the
  // lane.
  gameplay->OnChangeCarEvent(engine::Vec3(0));  // a time-out and save-me: long before the Tank's last 3 s
  EXPECT_EQ(listener->tank, (std::vector<bool>{true, false}));
  EXPECT_FALSE(gameplay->TankActivateFlag());
  EXPECT_EQ(gameplay->CurrentSpecialCar(), CarId::None);
  EXPECT_FALSE(gameplay->IsSpecialCarActive());
}

// The in-run page shows the time-stopped banner for as long as the car is a special vehicle, however it became one.
TEST_F(Gameplay, TheInRunPageShowsTheTimeStoppedBannerWhileTheCarIsASpecialVehicle) {
  UIManager* ui = world->CreateNode("UIManager")->Add<UIManager>();
  engine::Node* page = world->CreateNode("IngamePage");
  page->Add<UIPage>();
  UIIngamePage* hud = page->Add<UIIngamePage>();
  hud->timeStoppedFlyer = world->Assets().Load<engine::Prefab>("prefabs/ui/hud/flyer_time_stopped.xml");
  ASSERT_NE(hud->timeStoppedFlyer, nullptr);
  world.Step();
  ui->GoToPage("IngamePage");
  world.Step();
  for (const bool fromBooster : {true, false}) {
    SCOPED_TRACE(fromBooster ? "the special-car booster" : "a debug shortcut");
    StartRun();
    if (fromBooster) {
      // The choice must be set before RaceStarted, which gives the vehicle. Without it a new
      // profile has none to give and the car would stay as it is.
      TruckBehaviour::randomTruckFromInAppPage = torvane::TrasformType::Tank;  // the booster shop's choice
      gameplay->OnEquipBooster(BoosterType::SpecialCar);
      gameplay->RaceStarted();
    } else {
      gameplay->TankCheat();
    }
    ASSERT_EQ(gameplay->CurrentSpecialCar(), CarId::Tank);
    // The banner is there as soon as the car has changed, so no frame is stepped before this
    // count. Its removal gets one frame, and the count of 0 lets the second pass start without
    // banners.
    EXPECT_EQ(hud->LiveBanners(), 1);
    gameplay->OnChangeCarEvent(engine::Vec3(0));
    world.Step();
    EXPECT_EQ(hud->LiveBanners(), 0) << "the car turned back";
  }
}

TEST_F(Gameplay, ATurboOfNoDurationEndsInItsFirstFrame) {
  StartRun();
  // With a duration of 0, a ratio of time to duration could become 0/0, which is NaN in floating
  // point; the last check guards against that.
  gameplay->configuredTurboDuration = 0;
  gameplay->ActivateTurbo();
  world.Step();
  EXPECT_FALSE(gameplay->IsTurboActive());
  EXPECT_FALSE(std::isnan(gameplay->TurboRatio()));
}

TEST_F(Gameplay, ThreeBoltsStartTheTurboAndCoinsCountTwiceWithTheBooster) {
  StartRun();
  // The third bolt both starts the turbo and sets the count back to 0, so the next turbo needs
  // three new bolts.
  for (int bolt = 1; bolt <= 3; ++bolt) gameplay->OnBonusCollected({ObjectType::BonusTurbo, 0});
  EXPECT_TRUE(gameplay->IsTurboActive());
  EXPECT_EQ(gameplay->TurboCounter(), 0);
  gameplay->OnEquipBooster(BoosterType::DoubleCoins);
  gameplay->OnBonusCollected({ObjectType::BonusMoney, 10});
  gameplay->OnBonusCollected({ObjectType::BonusMoney, 10});
  // The time pick-up carries the same value of 10 but must not count as coins: 2 x 10 doubled is
  // 40, and counting it too would give more.
  gameplay->OnBonusCollected({ObjectType::BonusTime, 10});
  EXPECT_EQ(gameplay->CoinsCollected(), 40);
  Car()->PlayerIsDead(true);
  gameplay->OnBonusCollected({ObjectType::BonusMoney, 10});
  EXPECT_EQ(gameplay->CoinsCollected(), 40) << "a dead car collects nothing";
}

TEST_F(Gameplay, StateRequestsRunTheirStepsOnce) {
  // ChangeState acts within the call, so each state is checked without stepping a frame.
  gameplay->ChangeState(torvane::GameplayStates::ReadyToRace);
  gameplay->ChangeState(torvane::GameplayStates::Racing);
  EXPECT_EQ(gameplay->GameState(), torvane::GameplayStates::Racing);
  gameplay->ChangeState(static_cast<torvane::GameplayStates>(9));
  EXPECT_EQ(gameplay->GameState(), torvane::GameplayStates::Racing) << "a value outside the enumeration does nothing";
  gameplay->ChangeState(torvane::GameplayStates::Offgame);
  EXPECT_FALSE(Car()->GetNode()->ActiveSelf()) << "between runs the car is put away";
  gameplay->ReactivatePlayer();
  EXPECT_TRUE(Car()->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace run_testing
