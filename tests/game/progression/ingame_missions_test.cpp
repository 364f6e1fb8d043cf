#include "game/progression/progression_game.h"

#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/progression/ui/ui_ingame_missions.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace torvane {
namespace {

using testing::ProgressionGame;

UITextField* TextAt(engine::Node* row, std::string_view path) {
  engine::Node* node = row->FindChild(path);
  return node ? node->Get<UITextField>() : nullptr;
}

/// The start-of-run rows as the HUD holds them: a template row with its two texts, its tick and its "New!" badge.
struct MissionRows {
  explicit MissionRows(ProgressionGame& game) {
    engine::Node* holder = game.world->CreateNode("MissionsAnimation", game.root);
    row = game.world->CreateNode("Row", holder);
    game.world->CreateNode("tfDescription", row)->Add<UITextField>();
    game.world->CreateNode("tfValue", row)->Add<UITextField>();
    game.world->CreateNode("icon_mission_completed", row);
    engine::Node* badge = game.world->CreateNode("NewsBadge", row);
    game.world->CreateNode("tfText", badge)->Add<UITextField>();
    rows = holder->Add<UIIngameMissionsAnimation>();
    rows->missionRef = row;
  }
  bool Shown(std::string_view child) const { return row->FindChild(child)->ActiveSelf(); }

  engine::Node* row = nullptr;
  UIIngameMissionsAnimation* rows = nullptr;
};

TEST(IngameMissionRows, ShowTheWholeCountOfTheGoalOrATickOnceTheMissionIsPassed) {
  ProgressionGame game;
  game.StartAll();
  MissionRows rows(game);
  DriverMission& mission = game.Current();
  mission.checkCounter = 10;
  struct Case {
    float counter;
    bool justPassed;
    bool done;
    const char* value;
    bool tick;
  } cases[] = {
      {7.8f, false, false, "7/10", false},  // the count is cut, not rounded
      {7.8f, true, false, "7/10", true},    // passed in this run, though the count says otherwise
      {0, false, true, "0/10", true},       // done before
      {10, false, false, "10/10", true},    // the goal reached
  };
  for (const Case& c : cases) {
    mission.SetCounter(c.counter);
    mission.SetJustPassed(c.justPassed);
    mission.SetDone(c.done);
    rows.rows->Initialize();
    EXPECT_EQ(rows.rows->RowsToShow(), 1);
    EXPECT_EQ(TextAt(rows.row, "tfDescription")->text, mission.description);
    EXPECT_EQ(TextAt(rows.row, "tfValue")->text, c.value) << c.counter;
    EXPECT_EQ(rows.Shown("icon_mission_completed"), c.tick) << c.value << " " << c.justPassed << c.done;
    EXPECT_EQ(rows.Shown("tfValue"), !c.tick) << c.value << " " << c.justPassed << c.done;
  }
  EXPECT_EQ(rows.row->Parent()->Children().size(), 3u) << "the template and two copies, made once";
}

// The day's new missions hold the menus' bars back until they have been seen at the start of a run; the flags that
// say so must clear then, or the garage never sets its bar up again for the rest of the session.
TEST(IngameMissionRows, StartingTheRowsMarksTheDaysNewMissionsSeenButNotDuringTheTutorial) {
  ProgressionGame game;
  game.StartAll();
  auto* tutorial = game.world->CreateNode("Tutorial", game.root)->Add<TorvaneTutorialManager>();
  game.Step(1);
  MissionRows rows(game);
  game.daily->ForceActiveMissionsUpdate(true);
  game.daily->NewsBadgdesActive(true);

  rows.rows->Initialize();
  EXPECT_TRUE(rows.Shown("NewsBadge"));
  EXPECT_EQ(TextAt(rows.row, "NewsBadge/tfText")->text, "New!");

  tutorial->WasTutorialActive(true);
  rows.rows->StartIngameMissionAnimation();
  EXPECT_FALSE(rows.rows->Running());
  EXPECT_TRUE(game.daily->ForceActiveMissionsUpdate()) << "a tutorial run shows no rows";
  EXPECT_TRUE(game.daily->NewsBadgdesActive());

  tutorial->WasTutorialActive(false);
  rows.rows->StartIngameMissionAnimation();
  EXPECT_TRUE(rows.rows->Running());
  EXPECT_FALSE(game.daily->ForceActiveMissionsUpdate());
  EXPECT_FALSE(game.daily->NewsBadgdesActive());
  rows.rows->Initialize();
  EXPECT_FALSE(rows.Shown("NewsBadge")) << "the next run's row has no badge";
}

TEST(IngameMissionRows, TheRowSlidesInHoldsAndLeavesInGameTimeStandingStillInAPause) {
  ProgressionGame game;
  game.StartAll();
  auto* time = game.world->CreateNode("Time", game.root)->Add<TimeManager>();
  game.Step(1);
  MissionRows rows(game);
  rows.rows->Initialize();
  rows.rows->StartIngameMissionAnimation();
  const auto x = [&] { return rows.row->Position().x; };
  const auto stepFor = [&](double seconds) { game.Step(static_cast<int>(seconds * 100 + 0.5), 0.01); };

  stepFor(0.45);
  EXPECT_FLOAT_EQ(x(), 15) << "waits half a second off the screen";
  stepFor(0.6);  // 1.05 s: in since 0.95 s
  EXPECT_FLOAT_EQ(x(), 0);
  time->MasterSource()->Pause();
  stepFor(5);
  EXPECT_FLOAT_EQ(x(), 0) << "a pause holds it";
  time->MasterSource()->Resume();
  stepFor(2.3);  // 3.35 s of game time: still held until 3.45 s
  EXPECT_FLOAT_EQ(x(), 0);
  stepFor(0.2);  // leaving: it first backs off to the right
  EXPECT_GT(x(), 0);
  stepFor(0.5);  // 4.05 s: gone since 3.9 s
  EXPECT_FLOAT_EQ(x(), -15);
  EXPECT_TRUE(rows.rows->Running()) << "the routine waits out the slots of the two rows it does not show";
  stepFor(0.9);
  EXPECT_FALSE(rows.rows->Running());
}

// The pause popup's run goal: the mission, its count in brackets laid out round the goal's width, and for a done
// mission a tick instead of the count.
TEST(RunGoalBox, ShowsTheCountInBracketsOrATickForADoneMission) {
  ProgressionGame game;
  game.StartAll();
  engine::Node* box = game.world->CreateNode("MissionPanelPopup", game.root);
  box->SetActive(false);
  auto* goal = box->Add<UIMissionsPanelPopup>();
  const auto text = [&](const char* name) { return game.world->CreateNode(name, box)->Add<UITextField>(); };
  goal->titleText = text("titleText");
  goal->descriptionText = text("descriptionText");
  goal->specialText = text("specialText");
  engine::Node* group = game.world->CreateNode("Group", box);
  goal->progressGroup = group;
  for (auto [field, name] : {std::pair{&goal->progressTextPrefix, "Prefix"}, std::pair{&goal->progressTextGoal, "Goal"},
                             std::pair{&goal->progressTextPostfix, "Postfix"}}) {
    *field = game.world->CreateNode(name, group)->Add<UITextField>();
  }
  goal->iconMissionCompleted = game.world->CreateNode("Completed", box);
  goal->iconDiamond = game.world->CreateNode("Diamond", box);
  DriverMission& mission = game.Current();
  mission.checkCounter = 10;

  box->SetActive(true);
  EXPECT_EQ(goal->titleText->text, "Run goal");
  EXPECT_EQ(goal->descriptionText->text, mission.description);
  EXPECT_EQ(goal->progressTextPrefix->text + goal->progressTextGoal->text + goal->progressTextPostfix->text,
            "[ 0 / 10]")
      << "no HUD counter to read: none counted";
  const float width = goal->progressTextGoal->GetTextBounds().Width();
  EXPECT_FLOAT_EQ(goal->progressTextPostfix->GetNode()->LocalPosition().x, width + 0.13f);
  EXPECT_FLOAT_EQ(group->LocalPosition().x, width * -0.5f - 0.16f);
  EXPECT_FALSE(goal->iconMissionCompleted->ActiveSelf());

  box->SetActive(false);
  mission.SetDone(true);
  box->SetActive(true);
  EXPECT_EQ(goal->progressTextPrefix->text + goal->progressTextGoal->text + goal->progressTextPostfix->text, "   ");
  EXPECT_TRUE(goal->iconMissionCompleted->ActiveSelf());
}

}  // namespace
}  // namespace torvane
