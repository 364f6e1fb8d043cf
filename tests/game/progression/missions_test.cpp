/*
 * Exercises the mission system from its catalogue to the panel that announces completions, mainly
 * by starting a ProgressionGame and driving its missions object as a run would. A run opens with
 * OnInitGameplayTime, takes events or distances, and closes with SetRewardTaken followed by
 * EvaluateMissionPassed, which frees the slot and refills it. Four slots hold the active missions,
 * and a mission's Active() value must agree with the slot that points to it. Progress is kept in
 * EncryptedPlayerPrefs, so tests of saved state write its keys directly and then call Restart or
 * Init to have them read back. The lane and layout checks call static functions and need no game.
 */
#include "game/progression/missions/mission_catalogue.h"
#include "game/progression/progression_game.h"

#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time_manager.h"
#include "game/progression/ui/ui_missions_panel.h"

#include <gtest/gtest.h>

#include <set>

namespace torvane {
namespace {

using testing::ProgressionGame;

// Returns null for an unknown id. Callers dereference the result at once, so pass only ids that
// exist in the catalogue.
DriverMission* Find(TorvaneSingleRunMissions& missions, std::string_view id) {
  for (DriverMission* mission : missions.AllMissions()) {
    if (mission->id == id) return mission;
  }
  return nullptr;
}

// Returns count + 1 goals, because the first entry is the goal before any completion. It changes
// the mission it is given: each resetMission call moves it on to its next goal, and it stays at
// the last one afterwards.
std::vector<int> GoalsAfterCompletions(DriverMission& mission, int count) {
  std::vector<int> goals{mission.checkCounter};
  for (int i = 0; i < count; ++i) {
    mission.resetMission();
    goals.push_back(mission.checkCounter);
  }
  return goals;
}

TEST(Missions, TheCatalogueHasFortySixMissionsWithTheirTexts) {
  EXPECT_EQ(FirstTimeMissionDefinitions().size(), 4u);
  EXPECT_EQ(CatalogueMissionDefinitions().size(), 42u);
  ProgressionGame game;
  game.StartAll();
  for (DriverMission* mission : game.missions->AllMissions()) {
    SCOPED_TRACE(mission->id);
    EXPECT_EQ(mission->description.find("mission_"), std::string::npos) << mission->description;
    EXPECT_EQ(mission->MissionPrefix().find("mission_"), std::string::npos);
  }
  EXPECT_EQ(Find(*game.missions, "dm_runfor")->description, "Drive 3,000 metres");
  EXPECT_EQ(Find(*game.missions, "dm_reachcombo7_session")->MissionPrefix(), "Build a slipstream combo of 7");
}

// The completions are chosen so that the last four goals show the final rise and the repeat at the
// cap. dm_runfor starts at 3000 and gains 500 a time, so goal 43 (counting from 0) is 24500, goal
// 44 is 25000, and goals 45 and 46 stay there. Where the step does not divide evenly the last one
// is cut short: dm_destraff goes from 249 to 250, not 252.
TEST(Missions, GoalsGrowToTheirCapAndStopThere) {
  ProgressionGame game;
  game.StartAll();
  const struct {
    const char* id;
    int completions;
    std::vector<int> expectedTail;  // the last goals
  } cases[] = {
      {"dm_runfor", 46, {24500, 25000, 25000, 25000}},
      {"dm_despolice_session_medium", 7, {5, 6, 6, 6}},
      {"dm_destraff", 75, {246, 249, 250, 250}},
      {"dm_des_in_turbo", 63, {195, 198, 200, 200}},
      {"dm_run_fast_lane_for", 41, {11500, 11750, 12000, 12000}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.id);
    DriverMission& mission = *Find(*game.missions, row.id);
    const std::vector<int> goals = GoalsAfterCompletions(mission, row.completions);
    // Needs at least four goals, so a row must have three completions or more.
    const std::vector<int> tail(goals.end() - 4, goals.end());
    EXPECT_EQ(tail, row.expectedTail);
  }
  DriverMission& police = *Find(*game.missions, "dm_despolice_session_medium");
  // The loop above left this mission at a goal of 6, hence the plural.
  EXPECT_EQ(police.MissionPostfix(), "police cars");
}

TEST(Missions, TheDeveloperOperationsReadTheTierLocksAndWidenTheReachComboWindow) {
  ProgressionGame game;
  game.StartAll();
  // Tiers open at levels 0, 4, 10 and 18: a threshold of 0 or above the player's level counts as locked.
  game.Profile().SetLevel(10);
  // At level 10, tier 2 is the boundary case: its threshold equals the player's level and counts
  // as open. Tier 0 is locked because its threshold is 0, not because of the level.
  const std::pair<int, bool> tiers[] = {{0, true}, {1, false}, {2, false}, {3, true}};
  for (auto [tier, locked] : tiers) EXPECT_EQ(game.missions->MissonLockedByTier(tier), locked) << tier;
  EXPECT_EQ(game.missions->ReachComboMissionWindow(), 3);
  game.missions->TryIncrementReachComboMissionWindow(*Find(*game.missions, "dm_reachcombo12_session"));
  // A mission that is not a reach-combo one must leave the window alone, so the two calls together
  // move it only from 3 to 4.
  game.missions->TryIncrementReachComboMissionWindow(*Find(*game.missions, "dm_jump"));
  EXPECT_EQ(game.missions->ReachComboMissionWindow(), 4);
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt("maxrc_idx", 0), 4);
  game.missions->Init();
  EXPECT_EQ(game.missions->ReachComboMissionWindow(), 4) << "read back at start";
}

// The goal starts at 1, the one value that needs the singular in both the description and the
// postfix.
TEST(Missions, APoliceMissionOfOneCarSaysSo) {
  ProgressionGame game;
  game.StartAll();
  DriverMission& police = *Find(*game.missions, "dm_despolice_session_medium");
  EXPECT_EQ(police.checkCounter, 1);
  EXPECT_EQ(police.description, "Wreck 1 police car");
  EXPECT_EQ(police.MissionPostfix(), "police car");
}

TEST(Missions, AFreshInstallFillsEverySlotAndKeepsThemOverARestart) {
  ProgressionGame game;
  game.StartAll();
  const auto& slots = game.missions->ActiveMissions();
  ASSERT_NE(slots[0], nullptr);
  EXPECT_NE(slots[0]->id.find("_first"), std::string::npos) << "a new player starts Europe on a first-time mission";
  std::vector<std::string> ids;
  for (int slot = 0; slot < 4; ++slot) {
    ASSERT_NE(slots[static_cast<size_t>(slot)], nullptr);
    EXPECT_EQ(slots[static_cast<size_t>(slot)]->Active(), slot);
    EXPECT_FALSE(slots[static_cast<size_t>(slot)]->DiamondRewardActive());
    ids.push_back(slots[static_cast<size_t>(slot)]->id);
  }
  // Location-bound missions need their lot, and the barrier run only goes to New York.
  for (int slot = 1; slot < 4; ++slot) {
    const DriverMission& mission = *slots[static_cast<size_t>(slot)];
    EXPECT_TRUE(mission.lockedBy == nullptr || mission.lockedBy->lockByTiers.empty()) << mission.id;
  }

  // The ids were copied beforehand, so the comparison does not depend on mission objects from
  // before the restart. Europe's slot is only required to be filled again, not to keep its
  // mission.
  game.Restart();
  for (int slot = 1; slot < 4; ++slot) {
    EXPECT_EQ(game.missions->ActiveMissions()[static_cast<size_t>(slot)]->id, ids[static_cast<size_t>(slot)]);
  }
  EXPECT_NE(game.missions->ActiveMissions()[0], nullptr);
}

TEST(Missions, AnEmptyEuropeSlotAfterTheFirstTimePhaseGetsACatalogueMission) {
  ProgressionGame game;
  game.StartAll();
  // The app stopped between taking the first-time reward and the evaluation: the phase is over, the slot empty.
  EncryptedPlayerPrefs::SetInt("ftgs_id", 0);
  DriverMission& first = *game.missions->ActiveMissions()[0];
  first.SetActive(-1);
  // The saved slot id still names a first-time mission, although that mission has been set
  // inactive and the phase flag is 0. The restart must not bring it back but choose one whose id
  // lacks "_first".
  EncryptedPlayerPrefs::SetString("actm_id_0", "dm_runfor_first");
  game.Restart();
  const DriverMission* europe = game.missions->ActiveMissions()[0];
  ASSERT_NE(europe, nullptr);
  EXPECT_EQ(europe->id.find("_first"), std::string::npos);
}

TEST(Missions, EachEventCountsOnceAndACompletionPaysAndIsReplaced) {
  ProgressionGame game;
  game.StartAll();
  game.At(Environments::Europe);
  DriverMission& mission = game.Current();
  // "_first" has six characters, so this requires the id to end with it, not merely to contain it.
  ASSERT_EQ(mission.id.find("_first"), mission.id.size() - 6);
  game.missions->OnInitGameplayTime();
  const MissionType type = mission.type;
  const int goal = mission.checkCounter;
  // Stops one short of the goal, so that the single event further down is what completes the
  // mission.
  for (int i = 0; i < goal - 1; ++i) game.missions->OnGenericMissionEvent(static_cast<int>(type));
  game.missions->OnGenericMissionEvent(static_cast<int>(MissionType::NumTypes) - 1);  // another kind: nothing
  // A distance mission gets its progress from the counter, not from the number of events. The
  // counter is therefore put at the goal by hand, and one event of its type follows to have the
  // completion registered.
  if (type == MissionType::DriveForMetersMedium) {
    mission.SetCounter(static_cast<float>(goal - 1));
    mission.SetCounter(static_cast<float>(goal));
    game.missions->OnGenericMissionEvent(static_cast<int>(MissionType::DriveForMetersMedium));
  } else {
    EXPECT_EQ(mission.Counter(), static_cast<float>(goal - 1));
    EXPECT_FALSE(mission.Done());
    game.missions->OnGenericMissionEvent(static_cast<int>(type));
  }
  EXPECT_TRUE(mission.Done());
  EXPECT_TRUE(mission.JustPassed());
  EXPECT_EQ(game.missions->MissionPassedIngame(), std::vector<int>{0});
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::MISSION_MEDIUM)->Counter(), 1);

  // The reward page: level 1 pays base 4000 + 100 a level.
  mission.Reward().metersReward = 999;
  // Once the mission is done the level decides the pay: 4000 + 100 * 1 = 4100. The 999 metres set
  // just before must not change it.
  EXPECT_EQ(mission.Reward().quantity, 4100);
  game.missions->SetRewardTaken(mission);
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt("ftgs_id", 1), 0) << "a first-time reward ends the first-time phase";
  // Evaluation comes after the reward is taken. It puts a mission of another category in the slot
  // and returns the old one to its unused state, with done cleared and slot -1. The list of
  // missions passed in the run is emptied, while the overall counter keeps its 1.
  game.missions->EvaluateMissionPassed(mission);
  EXPECT_NE(&game.Current(), &mission);
  EXPECT_NE(game.Current().category, mission.category);
  EXPECT_FALSE(mission.Done());
  EXPECT_EQ(mission.Active(), -1);
  EXPECT_TRUE(game.missions->MissionPassedIngame().empty());
  EXPECT_EQ(game.missions->MissionPassedCounter(), 1);
}

TEST(Missions, AMissionNotCompletedPaysItsMetresTruncated) {
  ProgressionGame game;
  game.StartAll();
  DriverMission& mission = game.Current();
  EXPECT_EQ(mission.Reward().quantity, 0) << "before the reward page sets the metres";
  // 999 * 0.4 is 399.6, so rounding would give 400 and this value tells the two apart.
  mission.missionReward.metersReward = 999;
  EXPECT_EQ(mission.Reward().ExpForMeters(), 399) << "999 metres at 0.4 a metre, truncated";
}

TEST(Missions, ASkipCompletesTheMissionLikeTheRunWould) {
  ProgressionGame game;
  game.StartAll();
  game.At(Environments::Asia);
  DriverMission& mission = game.Current();
  game.missions->BuyCurrentTierMission();
  EXPECT_TRUE(mission.Done());
  EXPECT_TRUE(mission.JustPassed());
  // Asia is slot 1, and the list holds slot numbers. No run was started and no event sent: the
  // purchase alone has to record the pass.
  EXPECT_EQ(game.missions->MissionPassedIngame(), std::vector<int>{1});
  game.missions->SetRewardTaken(mission);
  game.missions->EvaluateMissionPassed(mission);
  EXPECT_NE(&game.Current(), &mission);
}

TEST(Missions, APlaneOrUfoKillCountsOnceForItsMission) {
  for (CarId vehicle : {CarId::Plane, CarId::Ufo}) {
    ProgressionGame game;
    game.StartAll();
    game.Unlocking().BuySpecialCar(vehicle);
    DriverMission& mission = *Find(*game.missions, vehicle == CarId::Plane ? "dm_des_with_plane" : "dm_des_with_ufo");
    // Put the mission in Europe's slot by hand, as a refill would.
    DriverMission& europe = game.Current();
    europe.SetActive(-1);
    mission.SetActive(0);
    // ActiveMissions only gives read access, hence the cast. The old mission is released first,
    // and the new one's Active() value and the array entry are set together so that they agree.
    const_cast<std::array<DriverMission*, 4>&>(game.missions->ActiveMissions())[0] = &mission;
    game.missions->OnInitGameplayTime();
    // One car: the gun or the beam reports it, then the car itself.
    game.missions->OnGenericMissionEvent(static_cast<int>(vehicle == CarId::Plane ? MissionType::DestroyCarsWithPlane
                                                                                  : MissionType::DestroyCarsWithUfo));
    // The second report of the same car. Counting both would give 2.
    game.missions->OnDestroyCarsSpecialVehicle(vehicle);
    EXPECT_EQ(mission.Counter(), 1);
  }
}

// The side depends on the location: lane 1 counts in the USA but not in Asia, where lane 4 does.
TEST(Missions, WrongLaneKillsCountOnlyInTheLocationsOncomingLanes) {
  const struct {
    Environments location;
    int lane;
    bool counts;
  } cases[] = {
      {Environments::USA, 0, true},  {Environments::USA, 1, true},   {Environments::USA, 3, false},
      {Environments::Asia, 4, true}, {Environments::Asia, 1, false}, {Environments::Europe, 0, false},
      {Environments::NY, 4, false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(LockCondition::MatchWrongLane(row.lane, row.location), row.counts)
        << static_cast<int>(row.location) << " lane " << row.lane;
  }
}

TEST(Missions, TheRunsDistanceReachesTheAchievementsOnceWhateverTheTimeOuts) {
  ProgressionGame game;
  game.StartAll();
  game.missions->OnInitGameplayTime();
  // A time-out ends the session, a save-me continues the run, and the final time-out ends it again.
  game.missions->ReportSessionMeters(1200);
  game.missions->ReportSessionMeters(1200);
  game.missions->ReportSessionMeters(1500);
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::METERS_MEDIUM)->Counter(), 1500);
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::METERS_HARD)->Counter(), 1500);
  // A new run starts again from zero reported metres, so its 300 are added in full to the 1500.
  game.missions->OnInitGameplayTime();  // the next run
  game.missions->ReportSessionMeters(300);
  EXPECT_EQ(game.achievements->GetAchievement(AchievementType::METERS_MEDIUM)->Counter(), 1800);
}

TEST(Missions, DiamondBonusesAlternateInASlotAtFullOdds) {
  ProgressionGame game;
  game.StartAll();
  // Carries each slot's previous roll from one call to the next, so the same array must be passed
  // every time.
  std::array<bool, 4> last{};
  DriverMission& mission = *Find(*game.missions, "dm_jump");
  std::vector<bool> rolls;
  for (int i = 0; i < 4; ++i) {
    mission.CheckForDiamondReward(2, last);
    rolls.push_back(mission.DiamondRewardActive());
  }
  // The built-in configuration's odds are below 100: at most every second mission carries one.
  for (size_t i = 1; i < rolls.size(); ++i) EXPECT_FALSE(rolls[i] && rolls[i - 1]);
}

TEST(Missions, DamagedSavedStateReadsAsDefaults) {
  ProgressionGame game;
  game.StartAll();
  // Each value is outside its range: done is a yes or no, slots run from 0 to 3, and a goal cannot
  // be negative.
  EncryptedPlayerPrefs::SetInt("dm_jump_d", 2);
  EncryptedPlayerPrefs::SetInt("dm_jump_a", 17);
  EncryptedPlayerPrefs::SetInt("dm_jump_ci", -40);
  game.Restart();
  DriverMission& jump = *Find(*game.missions, "dm_jump");
  EXPECT_FALSE(jump.Done());
  // Only the damaged 17 is ruled out, since the restart may give this mission a real slot.
  EXPECT_NE(jump.Active(), 17);
  EXPECT_EQ(jump.checkCounter, 4);
}

TEST(MissionsPanel, LaysOutOnScreensTallerThanTheBaseHeight) {
  // Covers heights equal to, above and below the base, and zero, which must still give a positive
  // scale. The exact value below is base over height: 640 / 1280 = 0.5.
  const std::pair<int, int> screens[] = {{640, 640}, {640, 1080}, {640, 2160}, {640, 320}, {640, 0}};
  for (auto [base, height] : screens) EXPECT_GT(UIMissionsPanel::LayoutHeightScale(base, height), 0) << height;
  EXPECT_FLOAT_EQ(UIMissionsPanel::LayoutHeightScale(640, 1280), 0.5f);
}

TEST(MissionsPanel, ShowsEachCompletedKindOnceInGameTimeAndEmptiesOffTheHud) {
  using State = UIMissionsPanel::AnimationState;
  ProgressionGame game;
  game.StartAll();
  TimeManager* time = TimeManager::Instance();
  if (!time) time = game.world->CreateNode("Time", game.root)->Add<TimeManager>();
  UIMissionsPanel* panel = game.world->CreateNode("MissionsPanel", game.root)->Add<UIMissionsPanel>();
  // Lets the new components start; the master time source is needed from here on.
  game.Step(1);
  ASSERT_TRUE(time->MasterSource());
  panel->ShowMissionsPanel(MissionType::Jump);
  panel->ShowMissionsPanel(MissionType::Jump);
  panel->ShowMissionsPanel(MissionType::CollectCoins);
  // Three requests leave two entries, because a kind already waiting is not queued again.
  EXPECT_EQ(panel->Queue().size(), 2u);
  EXPECT_TRUE(panel->InUse());
  // From -5 to -3.16 at 2 units a second: up after 0.92 s, then 2 s shown.
  game.Step(54);
  EXPECT_EQ(panel->State(), State::ENTER);
  game.Step(3);
  EXPECT_EQ(panel->State(), State::STAY);
  EXPECT_FLOAT_EQ(panel->GetNode()->Position().y, -3.16f);
  // A pause holds it there.
  KVX::Core::TimeSource& master = *time->MasterSource();
  master.Pause();
  // Far longer than the 2 s stay, so the panel would have left if paused time counted.
  game.Step(300);
  EXPECT_EQ(panel->State(), State::STAY);
  master.Resume();
  // Long enough for the rest of the first kind's stay, its exit and the second kind's whole turn.
  game.Step(500);
  EXPECT_TRUE(panel->Queue().empty()) << "both slid in and out";
  EXPECT_FALSE(panel->InUse());
  EXPECT_EQ(panel->State(), State::IDLE);
  EXPECT_FLOAT_EQ(panel->GetNode()->Position().y, -5.0f);
}

}  // namespace
}  // namespace torvane
