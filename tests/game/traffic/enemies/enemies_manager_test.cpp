#include "../../run/gameplay/run_scene_fixture.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "game/track/level/level_root.h"
#include "game/traffic/enemies/torvane_enemies_manager.h"
#include "game/traffic/spawn/torvane_spawn_manager.h"

#include <vector>

/// Stands in for the spawn manager's side of "ActivateBadGuy": keeps every request, with the run distance.
class BadGuyJournal final : public engine::Component {
  TORVANE_COMPONENT(BadGuyJournal, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BadGuyJournal>& type) {
    type.Handler("ActivateBadGuy", &BadGuyJournal::ActivateBadGuy);
  }
  void ActivateBadGuy(torvane::EnemyData data) { requests.push_back(data); }

  std::vector<torvane::EnemyData> requests;
};
TORVANE_REGISTER(BadGuyJournal);

namespace run_testing {
namespace {

using torvane::ObjectType;
using torvane::PoliceEnterStyle;

/// The quick run's enemies manager with a journal under the level root in place of the spawn manager, which would
/// place what it asks for; the manager's appearances are set near, so that a few seconds of driving reach them.
class EnemiesRun : public RunWorld {
 protected:
  void SetUp() override {
    const engine::Status loaded = world->LoadSceneNow(RunDataPath("quick_run.xml"));
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    gameplay = TorvaneGameplay::Instance();
    ASSERT_NE(gameplay, nullptr);
    enemies = gameplay->Get<TorvaneEnemiesManager>();
    ASSERT_NE(enemies, nullptr);
    gameplay->GetNode()->RemoveNow(gameplay->Get<TorvaneSpawnManager>());
    enemies->policeSpawnData = {{"one", 40, 50, 0}, {"three", 40, 50, 0}};
    enemies->helicopterSpawnData = {{"one", 60, 70, 0}, {"two", 60, 70, 0}, {"three", 60, 70, 0}};
    // No police of their own: a mission forces them where a test wants them.
    enemies->spawnPolicePercentage = 0;
    journal = LevelRoot::Instance()->GetNode()->Add<BadGuyJournal>();
    ASSERT_TRUE(StepUntil([&] { return gameplay->Gameplaystarted(); }, 10));
  }
  float Distance() const { return gameplay->Player()->Distance(); }

  TorvaneGameplay* gameplay = nullptr;
  TorvaneEnemiesManager* enemies = nullptr;
  BadGuyJournal* journal = nullptr;
};

TEST_F(EnemiesRun, AForcedPoliceMissionSendsTwoTripleColumnsNoHelicopterAndDropsOneDueWhileCarsRemain) {
  enemies->ForcePoliceSpawn();
  EXPECT_EQ(enemies->NextHelicopterDistance(), -1) << "no helicopter in a police mission";
  const float first = enemies->NextPoliceDistance();
  EXPECT_GE(first, Distance() + 40 * 0.8f - 1);
  EXPECT_LE(first, Distance() + 50 * 0.8f + 1);

  ASSERT_TRUE(StepUntil([&] { return !journal->requests.empty(); }, 10));
  const torvane::EnemyData column = journal->requests.front();
  EXPECT_EQ(column.type, ObjectType::Police);
  EXPECT_EQ(column.enterStyle, PoliceEnterStyle::FromBehind);
  EXPECT_EQ(column.quantity, 3);
  EXPECT_GT(Distance(), first);
  EXPECT_TRUE(enemies->isPoliceActive());

  // The second appearance falls due while the three cars are still out: it is dropped, and the schedule ends.
  ASSERT_TRUE(StepUntil([&] { return enemies->NextPoliceDistance() == -1; }, 10));
  EXPECT_EQ(journal->requests.size(), 1u);

  for (int car = 0; car < 4; ++car) enemies->GetNode()->Send(engine::Name("OnEndPoliceCar"));
  EXPECT_EQ(enemies->PoliceAlreadyActive(), 0) << "never below zero";
  EXPECT_FALSE(enemies->isPoliceActive());
}

TEST_F(EnemiesRun, AHelicopterWithoutPoliceIsPostponedUnlessAMissionForcesItThenComesAfterTheJingle) {
  // No police due (-1) reads as police near: the due helicopter is postponed, not sent.
  EXPECT_EQ(enemies->NextPoliceDistance(), -1);
  enemies->GetNode()->Send(engine::Name("RestartEnemiesManager"), false);
  const float due = enemies->NextHelicopterDistance();
  ASSERT_GT(due, 0);
  ASSERT_TRUE(StepUntil([&] { return enemies->NextHelicopterDistance() > due; }, 10));
  EXPECT_GT(Distance(), due);
  EXPECT_TRUE(journal->requests.empty());

  enemies->ForceHelicopterSpawn();
  const float forced = enemies->NextHelicopterDistance();
  ASSERT_TRUE(StepUntil([&] { return Distance() > forced; }, 10));
  world.Step(2);
  EXPECT_TRUE(journal->requests.empty()) << "the live news lead in comes first";
  ASSERT_TRUE(StepUntil([&] { return !journal->requests.empty(); }, 3.5f));
  EXPECT_EQ(journal->requests.front().type, ObjectType::Helicopter);
  // Nothing here raises IsHelicopterActive, so the next ones follow at their gaps, up to the mission's five.
  ASSERT_TRUE(StepUntil([&] { return enemies->NextHelicopterDistance() == -1; }, 20));
  world.Step(200);
  EXPECT_EQ(journal->requests.size(), 5u);
  for (const torvane::EnemyData& request : journal->requests) EXPECT_EQ(request.type, ObjectType::Helicopter);
}

TEST_F(EnemiesRun, DistanceDrivenAsASpecialVehicleMovesBothPendingAppearancesOn) {
  enemies->ForceHelicopterSpawn();
  enemies->ForcePoliceSpawn();
  const float police = enemies->NextPoliceDistance();
  enemies->GetNode()->Send(engine::Name("SaveDistancesForSpecialCar"), 100.0f);
  enemies->GetNode()->Send(engine::Name("RestoreDistancesForSpecialCar"), 350.0f);
  EXPECT_FLOAT_EQ(enemies->NextPoliceDistance(), police + 250);
  EXPECT_EQ(enemies->NextHelicopterDistance(), -1) << "an unscheduled appearance stays unscheduled";
}

}  // namespace
}  // namespace run_testing
