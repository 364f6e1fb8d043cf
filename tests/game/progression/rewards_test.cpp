/*
 * Checks what the player earns between runs: level-up bonuses, the rank and its unlockables,
 * weekly goals, achievements, and the level bar and refill popup that show some of it. Each test
 * starts its own game with `StartAll`, sets up the profile and calls the managers directly. Saved
 * state is the link between sessions, so damaged values are written to the preferences before the
 * manager that reads them is made or restarted. In the level bar tests the profile is credited
 * first and the bar then plays the gain, so every fill has to end at what the profile already
 * holds.
 */
#include "game/progression/progression_game.h"

#include "engine/scene/prefab.h"
#include "game/config/profile/progress_links.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/ui/ui_level_bar.h"
#include "game/progression/weekly/torvane_weekly_challenges.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/text/ui_text_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace torvane {
namespace {

using testing::ProgressionGame;
using testing::TunedConfiguration;

// The cases sit on both sides of each raise and fit 1 + level / 10 in whole numbers: 9 gives 1, 10
// and 19 give 2, 20 gives 3.
TEST(LevelBonuses, LevelUpDiamondsGrowEveryTenLevels) {
  ProgressionGame game;
  game.StartAll();
  const std::pair<int, int> cases[] = {{1, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}};
  for (auto [level, diamonds] : cases) EXPECT_EQ(game.bonuses->GetDiamondsForLevelUp(level), diamonds) << level;
}

TEST(LevelBonuses, ALevelsBonusIsPaidByItsKind) {
  ProgressionGame game;
  game.StartAll();
  game.Profile().SetLevel(2);  // the shipped bonus of level 2: 2000 coins
  const float coins = game.Profile().Coins();
  ASSERT_TRUE(game.bonuses->IsConsumableBounsAvailable().has_value());
  // Taking the reward goes by the profile's current level, which is why the test moves the level
  // and passes no argument.
  game.bonuses->TakeConsumableBonusReward();
  EXPECT_EQ(game.Profile().Coins(), coins + 2000);
  // Level 6 has no bonus, so there is nothing to offer, and a take that comes anyway must leave
  // the coins as they were.
  game.Profile().SetLevel(6);
  EXPECT_FALSE(game.bonuses->IsConsumableBounsAvailable().has_value());
  game.bonuses->TakeConsumableBonusReward();
  EXPECT_EQ(game.Profile().Coins(), coins + 2000);
}

// The number handed to `OnSpecialVehicleBought` is the level whose bonus changes, the same number
// that `GetCurrentConsumableBonus` is then asked about.
TEST(LevelBonuses, AnItemBoughtEarlyTurnsItsLevelsBonusIntoTheAlternative) {
  ProgressionGame game;
  game.StartAll();
  game.bonuses->OnSpecialVehicleBought(5);  // the shipped alternative of level 5: 10 diamonds
  const auto bonus = game.bonuses->GetCurrentConsumableBonus(5);
  ASSERT_TRUE(bonus.has_value());
  EXPECT_EQ(bonus->type, ConsumableType::GemsPack);
  EXPECT_EQ(bonus->quantity, 10);
  game.bonuses->OnSpecialVehicleBought(3);  // no alternative: the level's diamonds
  EXPECT_EQ(game.bonuses->GetCurrentConsumableBonus(3)->type, ConsumableType::OnlyDiamonds);
}

// An interval of 0 can't be divided by. Level 10 must still give 2 diamonds, the same as with the
// shipped interval of 10, and the log has to name the setting.
TEST(LevelBonuses, ZeroLevelsBetweenDiamondRaisesFallsBackAndWarns) {
  ProgressionGame game(TunedConfiguration({{R"(increase_every_levels="10")", R"(increase_every_levels="0")"}}));
  game.StartAll();
  EXPECT_EQ(game.bonuses->GetDiamondsForLevelUp(10), 2);
  EXPECT_TRUE(game.Warned("increase_every_levels"));
}

TEST(Rank, TheRankIsTheLevelAndItsShareRoundedToTwoDecimals) {
  ProgressionGame game;
  game.StartAll();
  game.Profile().SetLevel(3);
  const int threshold = game.Profile().NextExperienceLevelThreshold();
  // A third of the threshold makes the rank about 3.3333. The float comparison accepts only a
  // value cut to two decimals, so an unrounded rank would fail here.
  game.Profile().SetExperience(threshold / 3);
  EXPECT_FLOAT_EQ(game.rank->CurrentRank(), 3.33f);
}

TEST(Rank, TheUnlockablesListTheLockedLocationsCarsAndVehiclesByLevel) {
  ProgressionGame game;
  game.StartAll();
  // Taken by reference, since the `clear` further down has to empty the manager's own list and not
  // a copy of it.
  auto& items = game.rank->UnlockableItems();
  int tiers = 0;
  for (const auto& item : items) tiers += item.category == Unlockable::Category::Tier;
  EXPECT_EQ(tiers, 3) << "Asia, New York and USA start locked";
  // Neighbours may share a level, so the order is checked as never falling, not as strictly
  // rising.
  for (size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1].rankLevel, items[i].rankLevel);
  items.clear();  // the rank track drains the list
  EXPECT_FALSE(game.rank->UnlockableItems().empty()) << "the next request fills it again";
}

TEST(WeeklyChallenges, GoalsAreSetOnceAndGrowAtEachReset) {
  ProgressionGame game;
  game.StartAll();
  // The challenges are not part of `StartAll`. They are added here, on the node that carries the
  // missions, so the test decides when the first load happens.
  TorvaneWeeklyChallenges* weekly = game.missions->GetNode()->Add<TorvaneWeeklyChallenges>();
  weekly->Save();  // before any load: stores nothing
  // The default of -1 can't be mistaken for a goal, so reading it back shows that nothing was
  // written under the key. A save before the first load would otherwise store goals that were
  // never set.
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt("w_mg", -1), -1);
  weekly->Load();
  EXPECT_EQ(weekly->WeeklyMeters().goalValue, 140000);
  // 200000 metres go in against a goal of 140000, so the meters stop at 140000 and count as
  // passed, while the 300 coins are kept as they are.
  weekly->UpdateWeeklyChallenges(200000, 300);
  EXPECT_EQ(weekly->WeeklyMeters().currentValue, 140000) << "progress stops at the goal";
  EXPECT_TRUE(weekly->WeeklyMeters().Passed());
  weekly->Save();
  weekly->Load();
  EXPECT_EQ(weekly->WeeklyCoins().currentValue, 300) << "a later load keeps the week";
  // 169 hours is one hour more than a week. The return opens a new session, and with it the meters
  // goal goes from 140000 to 145000 and the coins count goes back to 0, with no further call to
  // `Load`.
  game.AwayHours(7 * 24 + 1);
  EXPECT_EQ(weekly->WeeklyMeters().goalValue, 145000);
  EXPECT_EQ(weekly->WeeklyCoins().currentValue, 0);
}

TEST(WeeklyChallenges, DamagedSavedCountsReadAsZeroWithAWarning) {
  ProgressionGame game;
  game.StartAll();
  // Both counts are stored before the component exists, so its first `Load` is what meets them. A
  // count below zero can't come from play.
  EncryptedPlayerPrefs::SetInt("w_mt", -500);
  EncryptedPlayerPrefs::SetInt("w_cn", -1);
  TorvaneWeeklyChallenges* weekly = game.missions->GetNode()->Add<TorvaneWeeklyChallenges>();
  weekly->Load();
  EXPECT_EQ(weekly->WeeklyMeters().currentValue, 0);
  EXPECT_EQ(weekly->WeeklyCoins().currentValue, 0);
  // The warning has to carry the key and the value found, so that a log alone tells which entry
  // was dropped.
  EXPECT_TRUE(game.Warned("\"w_mt\" of -500 is damaged"));
}

TEST(Achievements, ADamagedSavedCounterStartsFromZeroWithAWarning) {
  ProgressionGame game;
  game.StartAll();
  // Three kinds of damage, each needing its own care: NaN compares false with everything and so
  // slips past a plain test for below zero, and infinity is above zero yet can never be counted on
  // from.
  for (const float damaged : {std::numeric_limits<float>::quiet_NaN(), -3.0f, std::numeric_limits<float>::infinity()}) {
    EncryptedPlayerPrefs::SetFloat("CHECKPOINT_EASY_14_c", damaged);
    // The counter is read when the achievements start, so the damaged value only takes effect in a
    // new process. The pointer below is fetched after each restart because the earlier manager is
    // gone by then.
    game.Restart();
    const Achievement* checkpoints = game.achievements->GetAchievement(AchievementType::CHECKPOINT_EASY);
    EXPECT_EQ(checkpoints->Counter(), 0) << damaged;
    EXPECT_TRUE(game.Warned("CHECKPOINT_EASY_14 is damaged")) << damaged;
    // Adding 1 to a NaN or an infinity would leave it unchanged, so a count of exactly 1 proves
    // that the damaged value was really replaced and not just hidden by `Counter`.
    game.achievements->AchievementEvent(AchievementType::CHECKPOINT_EASY, 1);
    EXPECT_EQ(checkpoints->Counter(), 1) << damaged << ": counts on from the default";
  }
}

TEST(Achievements, CountToTheirThresholdsAndSurviveARestart) {
  ProgressionGame game;
  game.StartAll();
  TorvaneAchievements& achievements = *game.achievements;
  achievements.AchievementEvent(AchievementType::LEVEL_VETERAN, 1);
  EXPECT_TRUE(achievements.GetAchievement(AchievementType::LEVEL_VETERAN)->Done()) << "one report at level 10";
  // 29 reports leave the easy achievement one short, and the thirtieth, sent after the loop,
  // completes it. The hard one gets the same 29 and stays open, to show later that partial counts
  // are saved too.
  for (int i = 0; i < 29; ++i) {
    achievements.AchievementEvent(AchievementType::CHECKPOINT_EASY, 1);
    achievements.AchievementEvent(AchievementType::CHECKPOINT_HARD, 1);
  }
  EXPECT_FALSE(achievements.GetAchievement(AchievementType::CHECKPOINT_EASY)->Done());
  achievements.AchievementEvent(AchievementType::CHECKPOINT_EASY, 1);
  EXPECT_TRUE(achievements.GetAchievement(AchievementType::CHECKPOINT_EASY)->Done());
  // `COUNT` is the end marker of the enum and has no achievement behind it, so an event for it
  // must not reach the list.
  achievements.AchievementEvent(AchievementType::COUNT, 1);  // ignored
  EXPECT_EQ(achievements.GetAchievement(AchievementType::CHECKPOINT_HARD)->id, "CHECKPOINT_HARD_15");

  // The `achievements` reference belongs to the manager from before the restart and must not be
  // used past this line. The checks below go through `game.achievements`, which `Restart` sets
  // again.
  game.Restart();
  EXPECT_TRUE(game.achievements->GetAchievement(AchievementType::CHECKPOINT_EASY)->Done()) << "saved";
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::CHECKPOINT_HARD)->Counter(), 29);
}

TEST(Achievements, ReportTheirProgressAsThePlatformExpectsIt) {
  ProgressionGame game;
  game.StartAll();
  std::vector<std::string> reports;
  // The reports to the platform are observed through the log. Only lines that begin with
  // "Achievement " are kept, so other messages can't upset the checks for an empty list.
  engine::Log::SetSink([&](engine::LogLevel, std::string_view text) {
    if (text.starts_with("Achievement ")) reports.emplace_back(text);
  });
  // Looks for one line and then forgets all of them, so each check sees only what was reported
  // since the one before it.
  auto reported = [&](std::string_view line) {
    const bool found = std::find(reports.begin(), reports.end(), line) != reports.end();
    reports.clear();
    return found;
  };

  // Metres over the threshold stay in the counter, and the completion goes out at once even during a run.
  EncryptedPlayerPrefs::SetFloat("METERS_MEDIUM_20_c", 39000);
  // The restart makes the manager load the 39000 metres written above. The next event of 1500
  // brings the counter to 40500, which crosses the threshold in one step.
  game.Restart();
  game.achievements->OnRunStarted();
  game.achievements->AchievementEvent(AchievementType::METERS_MEDIUM, 1500);
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::METERS_MEDIUM)->Counter(), 40500);
  EXPECT_TRUE(reported("Achievement METERS_MEDIUM_20: 100%"));
  // Progress of an unfinished one waits for the end of the run.
  for (int i = 0; i < 10; ++i) game.achievements->AchievementEvent(AchievementType::CHECKPOINT_HARD, 1);
  EXPECT_TRUE(reports.empty());
  // The end of the run releases what was held back, and the ten checkpoints go out as a single
  // line with their total.
  game.achievements->OnRunFinished();
  EXPECT_TRUE(reported("Achievement CHECKPOINT_HARD_15: 2%"));

  // A done achievement keeps its counter and is offered again only until the platform acknowledges it.
  game.achievements->AchievementEvent(AchievementType::METERS_MEDIUM, 700);
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::METERS_MEDIUM)->Counter(), 40500);
  EXPECT_TRUE(reported("Achievement METERS_MEDIUM_20: 100%"));
  // Stands in for the platform's answer. From here on further metres cause no report, whereas the
  // 700 just before it still offered the completion again.
  game.achievements->OnAchievementProgressSent(AchievementType::METERS_MEDIUM);
  game.achievements->AchievementEvent(AchievementType::METERS_MEDIUM, 700);
  EXPECT_TRUE(reports.empty());
  // No progress is no report; unacknowledged progress is offered again at each end of a run.
  game.achievements->AchievementEvent(AchievementType::USE_BOOST_HARD, 0);
  EXPECT_TRUE(reports.empty());
  game.achievements->OnRunFinished();
  // The whole list is compared, so it also proves what is missing: the acknowledged metres and the
  // boost achievement that had no progress.
  EXPECT_EQ(reports, std::vector<std::string>{"Achievement CHECKPOINT_HARD_15: 2%"});
}

}  // namespace
}  // namespace torvane

namespace torvane {
namespace {

/// Hears the level-up popups that the level bar asks for while a test runs.
class RankUpPopups {
 public:
  // Keeps the shared handler and puts its own in place. The new handler holds `this`, so the
  // object has to stay where it is, neither copied nor moved, until its destructor has run.
  RankUpPopups() : kept(GetProgressLinks().openRankUpPopup) {
    GetProgressLinks().openRankUpPopup = [this](int level) { levels.push_back(level); };
  }
  // The links are shared by the whole process. Without this, a later test's level-up would call
  // into an object that no longer exists.
  ~RankUpPopups() { GetProgressLinks().openRankUpPopup = kept; }
  std::vector<int> levels;

 private:
  std::function<void(int)> kept;
};

TEST(LevelBar, AFillShowsPointsTheProfileHoldsWithAPopupForEachLevelAndChangesNothing) {
  ProgressionGame game;
  game.StartAll();
  UILevelBar* bar = game.world->CreateNode("LevelBar", game.root)->Add<UILevelBar>();
  game.Step(1);
  RankUpPopups popups;
  const struct {
    const char* name;
    bool held;
  } cases[] = {{"held before the credit", true}, {"worked back from the profile", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One listener serves both cases, so the levels heard in the first must be dropped before the
    // second.
    popups.levels.clear();
    game.Profile().SetLevel(3);
    game.Profile().SetExperience(100);
    // Finishing level 3 from 100 points, then all of level 4, then 250 more: the sum lands exactly
    // at level 5 with 250 points, as the assertions below confirm.
    const int points =
        game.Profile().GetExperienceThresholdByLevel(3) + game.Profile().GetExperienceThresholdByLevel(4) + 250 - 100;
    // Holding has to come before the credit, since it keeps the bar at the state of that moment.
    // Without it the bar follows the profile to level 5 at once and the fill must subtract the
    // points to find its start.
    if (c.held) bar->HoldShownExperience();
    EXPECT_EQ(game.Profile().CreditExperience(points, -1), points);
    ASSERT_EQ(game.Profile().Level(), 5);
    ASSERT_EQ(game.Profile().Experience(), 250);
    EXPECT_EQ(bar->ShownLevel(), c.held ? 3 : 5) << "held, the bar still shows the level the run began with";

    bar->UpdateExperienceBarAnimated(0, points, 1);
    EXPECT_EQ(bar->ShownLevel(), 3);
    // The shown rank is the level plus the filled share of it, here 3 and 100 points over the
    // threshold of level 3.
    EXPECT_NEAR(bar->ShownRank(), 3 + 100.0f / game.Profile().GetExperienceThresholdByLevel(3), 0.01);
    game.StepUntil([&] { return !bar->ShowsOtherThanProfile(); }, 2000);
    // One popup for each level passed, in order, and none for level 3, where the fill began.
    EXPECT_EQ(popups.levels, (std::vector<int>{4, 5}));
    EXPECT_EQ(game.Profile().Level(), 5) << "the fill credits nothing";
    EXPECT_EQ(game.Profile().Experience(), 250);
    EXPECT_EQ(bar->ShownLevel(), 5);
  }
}

// The shipped refill popup writes each of its texts from its own key.
TEST(FuelRefillPopup, EachTextComesFromItsKey) {
  ProgressionGame game;
  game.StartAll();
  game.world->CreateNode("UIManager")->Add<UIManager>();  // the popup's manager
  auto prefab = game.world->Assets().Load<engine::Prefab>("prefabs/ui/progression/fuel_refill_popup.xml");
  ASSERT_NE(prefab, nullptr);
  engine::Node* node = game.world->Instantiate(*prefab, game.root);
  node->SetActive(true);  // as the UI manager shows it
  game.Step(1);
  const std::pair<const char*, const char*> texts[] = {{"content/tfTitle", "not_enough_fuel"},
                                                       {"content/tfDescription1", "watch_video"},
                                                       {"content/tfDescription2", "get_free_fuel"},
                                                       {"content/tfDescription3", "or"},
                                                       {"content/ShopButton/tfLabel", "buy_fuel"}};
  for (const auto& [path, key] : texts) {
    SCOPED_TRACE(key);
    const std::string text = MissionText(key);
    // Checked before the comparison, because a missing text and an empty field would otherwise
    // match each other and pass.
    EXPECT_FALSE(text.empty());
    engine::Node* field = node->FindChild(path);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Get<UITextField>()->text, text);
  }
}

TEST(LevelBar, AtTheTopLevelNeitherAnUpdateNorAFillChangesTheProfileOrTheBar) {
  ProgressionGame game;
  game.StartAll();
  engine::Node* node = game.world->CreateNode("LevelBar", game.root);
  // Builds the named children the bar writes to. They are in place before the bar component is
  // added, so it can find them when it starts.
  auto field = [&](const char* name) { return game.world->CreateNode(name, node)->Add<UITextField>(); };
  UITextField* level = field("tfLevelValue");
  UITextField* points = field("tfCompleteLevel");
  engine::Node* bar = game.world->CreateNode("Bar", node);
  // The background's width of 200 is what a full bar would measure, so a wrongly computed share
  // would show as a fill wider than 0.
  game.world->CreateNode("bar_top_bg", bar)->Add<UINineSlice>()->width = 200;
  UINineSlice* filled = game.world->CreateNode("bar_green_bg", bar)->Add<UINineSlice>();
  const int maximum = TorvaneDataLoader::Instance()->GetMaxPlayerLevel();
  game.Profile().SetLevel(maximum);
  game.Profile().SetExperience(0);
  UILevelBar* levelBar = node->Add<UILevelBar>();
  game.Step(1);
  const std::string threshold = FormatMissionNumber(game.Profile().NextExperienceLevelThreshold());
  // Run after each way of adding points, with the step's name in the trace, so a failure tells
  // which of them moved something.
  auto expectUnchanged = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(game.Profile().Level(), maximum);
    EXPECT_EQ(game.Profile().Experience(), 0);
    EXPECT_EQ(level->text, std::to_string(maximum));
    EXPECT_EQ(points->text, "0/" + threshold) << "the points of the level and its threshold, as at any level";
    EXPECT_FALSE(filled->GetNode()->ActiveSelf()) << "no points in the level: no fill";
    EXPECT_FLOAT_EQ(filled->width, 0);
  };
  expectUnchanged("shown");
  levelBar->UpdateExperienceBarImmediatly(500);
  expectUnchanged("an immediate update");
  // A run's points at the end of a run, as the reward page hands them over: held, credited, then shown.
  levelBar->HoldShownExperience();
  // At the top level the credit accepts nothing and returns 0, yet the bar is still told of 500
  // points, and the fill has to end without moving.
  EXPECT_EQ(game.Profile().CreditExperience(500, maximum), 0);
  levelBar->UpdateExperienceBarAnimated(0, 500, 5);
  game.StepUntil([&] { return !levelBar->ShowsOtherThanProfile(); }, 600);
  expectUnchanged("a fill");
}

TEST(LevelBar, CreditStopsAtTheMaximumLevelAndStoppingAFillShowsTheProfile) {
  ProgressionGame game;
  game.StartAll();
  UILevelBar* bar = game.world->CreateNode("LevelBar", game.root)->Add<UILevelBar>();
  game.Step(1);
  RankUpPopups popups;
  const int maximum = TorvaneDataLoader::Instance()->GetMaxPlayerLevel();
  game.Profile().SetLevel(maximum - 2);
  game.Profile().SetExperience(0);
  // Returns what was really added, not what was asked for. From zero points at two levels below
  // the top, that is the thresholds of those two levels and no more.
  const int added = game.Profile().CreditExperience(100000000, maximum);  // worth far more than two levels
  EXPECT_EQ(game.Profile().Level(), maximum);
  EXPECT_EQ(added, game.Profile().GetExperienceThresholdByLevel(maximum - 2) +
                       game.Profile().GetExperienceThresholdByLevel(maximum - 1));
  const int points = game.Profile().Experience();
  // The fill is given the returned amount. The popups then name the two levels gained, the last of
  // them the maximum.
  bar->UpdateExperienceBarAnimated(0, added, 5);
  game.StepUntil([&] { return !bar->ShowsOtherThanProfile(); }, 2000);
  EXPECT_EQ(popups.levels, (std::vector<int>{maximum - 1, maximum}));
  bar->UpdateExperienceBarImmediatly(500);
  EXPECT_EQ(game.Profile().Level(), maximum);
  EXPECT_EQ(game.Profile().Experience(), points) << "at the maximum level nothing more is credited";

  game.Profile().SetLevel(3);
  game.Profile().SetExperience(0);
  const int half = game.Profile().NextExperienceLevelThreshold() / 2;
  game.Profile().CreditExperience(half, maximum);
  // Waits 0.4 s and then fills for 0.5 s. Half of level 3's points from an empty level means the
  // shown rank goes from 3 to 3.5.
  bar->UpdateExperienceBarAnimated(0.4f, half, 0.5f);
  game.Step(12);  // 0.2 s: still waiting, showing the points before the run
  EXPECT_FALSE(bar->startedAnimation);
  EXPECT_NEAR(bar->ShownRank(), 3, 0.001);
  // 30 steps in all make 0.5 s, so the wait of 0.4 s is over and the fill has run for only 0.1 s.
  // Stopping it now catches it partway.
  game.Step(18);
  EXPECT_TRUE(bar->startedAnimation);
  bar->StopExperienceLevelAnimation();
  EXPECT_FALSE(bar->ShowsOtherThanProfile());
  // Stopping jumps to the end of the fill, not back to its start, and the profile keeps the points
  // it was credited with before.
  EXPECT_NEAR(bar->ShownRank(), 3.5, 0.01);
  EXPECT_EQ(game.Profile().Experience(), half);
  EXPECT_EQ(game.Profile().Level(), 3);
}

}  // namespace
}  // namespace torvane
