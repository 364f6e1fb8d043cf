// The in-run counting of the current location's mission, and its reward, evaluation and skip after the run.
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/core_utils.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time_manager.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/progression/ui/ui_missions_panel.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/services/torvane_interstitials_manager.h"
#include "game/track/road/neverending_player.h"
#include "game/traffic/opponents/opponent_id.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"

#include <algorithm>
#include <cmath>

using torvane::AchievementType;
using torvane::CarId;
using torvane::DriverMission;
using torvane::MissionType;

namespace {

// A frame that moves the car further than this is a reset or a teleport, not driving.
constexpr float kMaxMetersPerFrame = 50;

bool TutorialRuns() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  return tutorial && tutorial->TutorialActive();
}

void Achieve(AchievementType type, float value) {
  if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) achievements->AchievementEvent(type, value);
}

// The cars that DestroyCar1 to DestroyCar4 count.
constexpr std::array kSpecificCars{torvane::OpponentId::TrafficEu2, torvane::OpponentId::TrafficNy2,
                                   torvane::OpponentId::TrafficAsia6, torvane::OpponentId::TrafficUs1};

// Links a special car to the mission types that count its destructions, anywhere and in the wrong
// lane.
struct SpecialKinds {
  CarId car;
  MissionType destroy;
  MissionType destroyInWrongLane;
};
// A special car without a row here adds nothing to either kind of destruction mission, so a new
// one needs its row.
constexpr std::array kSpecialKinds{
    SpecialKinds{CarId::Bigfoot, MissionType::DestroyCarsWithBigfoot, MissionType::DestroyCarsInWrongLaneWithBigfoot},
    SpecialKinds{CarId::Tank, MissionType::DestroyCarsWithTank, MissionType::DestroyCarsInWrongLaneWithTank},
    SpecialKinds{CarId::Firetruck, MissionType::DestroyCarsWithFiretruck,
                 MissionType::DestroyCarsInWrongLaneWithFiretruck},
    SpecialKinds{CarId::Ufo, MissionType::DestroyCarsWithUfo, MissionType::DestroyCarsInWrongLaneWithUfo},
    SpecialKinds{CarId::Plane, MissionType::DestroyCarsWithPlane, MissionType::DestroyCarsInWrongLaneWithPlane},
};

// The pointer refers to the constant table and stays valid for the whole program; it is null for a
// car that has no row.
const SpecialKinds* KindsOf(CarId car) {
  for (const SpecialKinds& kinds : kSpecialKinds) {
    if (kinds.car == car) return &kinds;
  }
  return nullptr;
}

}  // namespace

// ---- run start and stop ----

void TorvaneSingleRunMissions::OnInitGameplayTime() {
  // This is reset after a save-me too. If the session distance then continues from, say, 1200, the
  // first jump of 1200 exceeds kMaxMetersPerFrame and is dropped, and counting goes on from there.
  previousMeters = 0;
  isActive = true;
  const TorvaneGameplay* gameplay = gameplayManager.Get() ? gameplayManager.Get() : TorvaneGameplay::Instance();
  // A restart from a save-me continues the same run, so the mission's progress, the mission picked
  // for the run and the metres already reported are kept. Clearing the reported metres would hand
  // the same distance to the achievements twice.
  if (!gameplay || !gameplay->restartFromSaveMe) {
    chooseRunTimeMission = true;
    reportedMetersMedium = 0;
    reportedMetersHard = 0;
    ResetActiveGameMissions();
  }
  // -1 means the achievement is not watched during the run, because it is missing or already done.
  // A value of 0 or more is its counter when play began, which ReportDistanceAchievements adds to
  // the shown metres.
  achMetersMediumStartCounter = -1;
  achMetersHardStartCounter = -1;
  if (TorvaneAchievements* achievements = TorvaneAchievements::Instance()) {
    if (const auto* medium = achievements->GetAchievement(AchievementType::METERS_MEDIUM); medium && !medium->Done()) {
      achMetersMediumStartCounter = medium->Counter();
    }
    if (const auto* hard = achievements->GetAchievement(AchievementType::METERS_HARD); hard && !hard->Done()) {
      achMetersHardStartCounter = hard->Counter();
    }
  }
}

// Only the current location's mission starts again from zero; missions in the other slots keep
// their counters.
void TorvaneSingleRunMissions::ResetActiveGameMissions() {
  if (DriverMission* mission = CurrentTierMission()) mission->SetCounter(0);
}

// While this is false, DoMissionEvent and the counting in AccrueFrame both stop, so nothing that
// happens after the crash adds progress.
void TorvaneSingleRunMissions::PlayerIsDead() { isActive = false; }
void TorvaneSingleRunMissions::PlayerIsResurrected() { isActive = true; }

void TorvaneSingleRunMissions::OnEndSession() {
  // The end of the run comes at every time-out, also before a save-me: only metres not yet reported count.
  ReportSessionMeters(uiSharedData.Get() ? uiSharedData->InterfaceDistance() : 0);
}

void TorvaneSingleRunMissions::ReportSessionMeters(int shownMeters) {
  ReportMeters(AchievementType::METERS_MEDIUM, shownMeters, reportedMetersMedium);
  ReportMeters(AchievementType::METERS_HARD, shownMeters, reportedMetersHard);
}

void TorvaneSingleRunMissions::OnChangePlayerCar() { FindPlayer(); }

// If no player node is found, the earlier references stay as they are. The draft component is
// looked up on the node that carries the kinematics.
void TorvaneSingleRunMissions::FindPlayer() {
  engine::Node* player = GetWorld().FindWithTag(engine::Name("Player"));
  if (!player) return;
  playerRef = player->Get<NeverendingPlayer>();
  playerKinematics = player->Get<PlayerKinematics>();
  if (playerKinematics.Get()) playerDraftRef = playerKinematics->GetNode()->Get<PlayerDraft>();
}

// ---- events ----

void TorvaneSingleRunMissions::DoMissionEvent(MissionType type, float increment) {
  // The event methods that add progress end here, so the checks for an active run and for the
  // tutorial need no copy in the callers.
  if (!isActive || TutorialRuns()) return;
  DriverMission* mission = CurrentTierMission();
  // An event counts only if it is the kind the current mission asks for; callers can report any
  // type without checking first.
  if (!mission || mission->type != type) return;
  mission->SetCounter(mission->Counter() + increment);
  // The counter can go on rising after the goal, so the two flags make sure that completion
  // happens once.
  if (mission->IsPassed() && !mission->JustPassed() && !mission->Done()) CompleteMission(*mission);
}

void TorvaneSingleRunMissions::OnGenericMissionEvent(int missionType) {
  const auto type = static_cast<MissionType>(missionType);
  // The car itself reports each destruction by the plane or the UFO (OnDestroyCarsSpecialVehicle); the gun's and
  // the beam's reports of the same car would count it twice.
  if (type == MissionType::DestroyCarsWithPlane || type == MissionType::DestroyCarsWithUfo) return;
  // A truck can report its ramp again while the car is already climbing it: one take-off is one jump.
  if (type == MissionType::Jump) {
    if (!playerKinematics.Get()) FindPlayer();
    const PlayerKinematics* car = playerKinematics.Get();
    // Without a known car the jump is counted, since there is nothing to show that it is a repeat.
    if (car && (car->IsLifting() || car->IsJumping())) return;
  }
  DoMissionEvent(type, 1);
}

// The argument is the amount added, so one report of two lanes counts as two lane changes.
void TorvaneSingleRunMissions::OnLaneChanged(int lanes) {
  DoMissionEvent(MissionType::ChangeLane, static_cast<float>(lanes));
}

void TorvaneSingleRunMissions::OnDraft() { DoMissionEvent(MissionType::CarSlipstream, 1); }

void TorvaneSingleRunMissions::OnReachCombo(int combo) {
  // Combos 2 to 15 map onto consecutive enumerators starting at ReachCombo2, so a combo of 5
  // becomes ReachCombo2 + 3. Values outside the range would turn into unrelated mission types.
  if (combo < 2 || combo > 15) return;
  DoMissionEvent(static_cast<MissionType>(static_cast<int>(MissionType::ReachCombo2) + combo - 2), 1);
}

void TorvaneSingleRunMissions::OnDestroyspecificCar(int opponentId) {
  const auto id = static_cast<torvane::OpponentId>(opponentId);
  if (id == torvane::OpponentId::TrafficPolice) {
    DoMissionEvent(MissionType::DestroyPolice, 1);
    return;
  }
  // The position in kSpecificCars selects the mission type: TrafficAsia6 is at index 2 and becomes
  // DestroyCar1 + 2. The array order and the enumerators therefore have to change together.
  for (size_t i = 0; i < kSpecificCars.size(); ++i) {
    if (kSpecificCars[i] == id) {
      DoMissionEvent(static_cast<MissionType>(static_cast<int>(MissionType::DestroyCar1) + static_cast<int>(i)), 1);
    }
  }
}

// AccrueFrame counts metres for this mission, and each hit sets them back to zero, so the distance
// has to be driven in one stretch without touching a barrier.
void TorvaneSingleRunMissions::HitBarrier() {
  DriverMission* mission = CurrentTierMission();
  if (mission && mission->type == MissionType::AvoidBarriers) mission->SetCounter(0);
}

// The lane is judged by the current mission for the current location, so the same lane number can
// count in one place and not in another. The type still has to match in DoMissionEvent.
void TorvaneSingleRunMissions::OnDestroyCarsTurboWrongLane(MissionType type, int lane) {
  const DriverMission* mission = CurrentTierMission();
  if (mission && mission->MatchWrongLaneByEnv(lane, CurrentLocation())) DoMissionEvent(type, 1);
}

void TorvaneSingleRunMissions::OnDestroyCarsSpecialVehicle(CarId carId) {
  if (const SpecialKinds* kinds = KindsOf(carId)) DoMissionEvent(kinds->destroy, 1);
}

// Both the table row and the lane have to fit. The plain destruction type is not reported from
// here; that is left to OnDestroyCarsSpecialVehicle.
void TorvaneSingleRunMissions::OnDestroyCarsSpecialWrongLane(CarId carId, int lane) {
  const SpecialKinds* kinds = KindsOf(carId);
  const DriverMission* mission = CurrentTierMission();
  if (kinds && mission && mission->MatchWrongLaneByEnv(lane, CurrentLocation())) {
    DoMissionEvent(kinds->destroyInWrongLane, 1);
  }
}

// ---- completion ----

void TorvaneSingleRunMissions::CompleteMission(DriverMission& mission) {
  // Done is set before NotifyMissionDone, which saves the mission, so that the save sees both the
  // done and the just-passed flag.
  mission.SetDone(true);
  ShowMissionsPanel(mission.type);
  NotifyMissionDone(mission);
  Achieve(AchievementType::MISSION_MEDIUM, 1);
  Achieve(AchievementType::MISSION_HARD, 1);
}

// Puts the mission's slot on the pending list that EvaluateMissionPassed later clears. A mission
// in no slot, or one whose slot is already listed, is left unchanged and is not saved here.
void TorvaneSingleRunMissions::NotifyMissionDone(DriverMission& mission) {
  const int slot = FindSlot(mission);
  if (slot < 0) return;
  if (std::find(missionPassedInGame.begin(), missionPassedInGame.end(), slot) != missionPassedInGame.end()) return;
  mission.SetJustPassed(true);
  missionPassedInGame.push_back(slot);
  mission.save();
}

void TorvaneSingleRunMissions::ShowMissionsPanel(MissionType type) {
  if (UIMissionsPanel* panel = GetWorld().FindFirst<UIMissionsPanel>()) panel->ShowMissionsPanel(type);
}

void TorvaneSingleRunMissions::CheatPassMission() {
  DriverMission* mission = CurrentTierMission();
  if (!mission || mission->Done() || mission->JustPassed()) return;
  ShowMissionsPanel(mission->type);
  // The counter is raised to the goal so that displayed progress agrees with the done flag. Unlike
  // CompleteMission, this path gives the mission achievements nothing.
  mission->SetCounter(static_cast<float>(mission->checkCounter));
  engine::Log::Info("CheatPassMission: {} {} {}", static_cast<int>(mission->type), mission->Counter(),
                    mission->checkCounter);
  mission->SetDone(true);
  NotifyMissionDone(*mission);
}

// ---- per-frame accrual ----

void TorvaneSingleRunMissions::OnFrame() { AccrueFrame(); }

// Turns one frame of driving into progress: works out the metres gained, checks the distance
// achievements, then adds to the run's mission according to its type. It does nothing while the
// master time source is paused or the tutorial runs.
void TorvaneSingleRunMissions::AccrueFrame() {
  const TimeManager* time = TimeManager::Instance();
  const KVX::Core::TimeSource* master = time && time->MasterSource() ? time->MasterSource().get() : nullptr;
  if ((master && master->IsPaused()) || TutorialRuns()) return;
  if (!playerKinematics.Get()) FindPlayer();
  const TorvaneGameplay* gameplay = gameplayManager.Get();
  const bool stopping = playerKinematics.Get() && playerKinematics->PlayerIsStopping();
  // A car that is coming to a stop still counts, even when gameplay is not marked as started, so
  // the last metres of a run are not lost.
  if (!stopping && !(gameplay && gameplay->Gameplaystarted())) return;
  // The master source's own frame time is preferred, so timed missions follow that clock; the
  // component's time serves when there is no such source.
  const float dt = master ? master->DeltaTime() : Time().Delta();
  if (!isActive) return;

  float gain = 0;
  const float meters = playerRef.Get() ? playerRef->SessionMeters() * TorvaneUtils::ToTorvaneMeters : 0;
  if (std::isnan(meters)) {
    engine::Log::Warning("***float.IsNaN(sessionMeters): ");
  } else if (meters > 0) {
    // From 100 to 101.5 metres the gain is 1.5. From 100 to 400 the step of 300 is over the limit
    // and gives 0, and a move backwards gives 0 as well.
    gain = std::max(0.0f, meters - previousMeters);
    if (gain > kMaxMetersPerFrame) gain = 0;
    // The new position is stored even when the gain was dropped; otherwise the same large step
    // would appear again in each following frame and block all progress.
    previousMeters = meters;
  }

  // This comes before the check for a mission, so the distance achievements advance in a run that
  // has none.
  if (uiSharedData.Get()) ReportDistanceAchievements(uiSharedData->InterfaceDistance());

  DriverMission* mission = missionUpdatedRunTime;
  // The mission is picked once, in the first counted frame of a run, and then kept.
  // OnInitGameplayTime sets the flag again for a new run but not after a save-me.
  if (chooseRunTimeMission) {
    chooseRunTimeMission = false;
    mission = missionUpdatedRunTime = CurrentTierMission();
  }
  if (!mission) return;

  // With no car the lane is -1, which matches none of the lane missions below.
  const int lane = playerKinematics.Get() ? playerKinematics->CurrentLane() : -1;
  float add = 0;
  // Lanes run from 0 to 4: 0 and 1 are left, 2 is central, 3 and 4 are right. Most types here add
  // metres; OnAirFor adds seconds.
  switch (mission->type) {
    case MissionType::DriveForMetersMedium:
    case MissionType::AvoidBarriers: add = gain; break;
    case MissionType::CentralLaneMeters: add = lane == 2 ? gain : 0; break;
    case MissionType::LeftLaneMeters: add = lane == 0 || lane == 1 ? gain : 0; break;
    case MissionType::RightLaneMeters: add = lane == 3 || lane == 4 ? gain : 0; break;
    case MissionType::OnAirFor: add = playerKinematics.Get() && playerKinematics->IsOnAir() ? dt : 0; break;
    case MissionType::CentralLaneUSAFor:
      add = lane == 2 && playerDraftRef.Get() && playerDraftRef->DraftUSAActive() ? gain : 0;
      break;
    case MissionType::UseBigfootFor:
    case MissionType::UseTankFor:
    case MissionType::UseUFoFor:
    case MissionType::UseFiretruckFor:
    case MissionType::UsePlaneFor:
      if (gameplay && gameplay->CurrentSpecialCar() != CarId::None &&
          mission->MatchSpecificVehicle(gameplay->CurrentSpecialCar())) {
        add = gain;
      }
      break;
    // Types counted by events add nothing here, but the check for completion below still applies
    // to them.
    default: break;
  }
  if (add > 0) mission->SetCounter(mission->Counter() + add);
  if (mission->IsPassed() && !mission->JustPassed() && !mission->Done()) CompleteMission(*mission);
}

// Hands metres over during the run as soon as an achievement's goal is within reach, instead of
// waiting for the end of the session. If either achievement is missing, neither is checked.
void TorvaneSingleRunMissions::ReportDistanceAchievements(int shownMeters) {
  TorvaneAchievements* achievements = TorvaneAchievements::Instance();
  if (!achievements) return;
  const auto* medium = achievements->GetAchievement(AchievementType::METERS_MEDIUM);
  const auto* hard = achievements->GetAchievement(AchievementType::METERS_HARD);
  if (!medium || !hard) return;
  const float shown = static_cast<float>(shownMeters);
  // With 900 on the counter at the start and a goal of 1000, this fires at 100 shown metres.
  // Setting the start value to -1 ends the watch, so it does not fire again in later frames.
  if (achMetersMediumStartCounter >= 0 && achMetersMediumStartCounter + shown >= medium->levelToReach) {
    achMetersMediumStartCounter = -1;
    ReportMeters(AchievementType::METERS_MEDIUM, shownMeters, reportedMetersMedium);
  }
  if (achMetersHardStartCounter >= 0 && achMetersHardStartCounter + shown >= hard->levelToReach) {
    achMetersHardStartCounter = -1;
    ReportMeters(AchievementType::METERS_HARD, shownMeters, reportedMetersHard);
  }
}

void TorvaneSingleRunMissions::ReportMeters(AchievementType type, int shownMeters, int& reported) {
  // Only the difference is passed on: after 800 metres at the first time-out, an end at 1300
  // reports 500 more. An equal or smaller distance reports nothing.
  const int fresh = shownMeters - reported;
  if (fresh <= 0) return;
  // The reference updates the caller's own total, so the medium and the hard achievement each keep
  // track separately.
  reported = shownMeters;
  Achieve(type, static_cast<float>(fresh));
}

// ---- rewards ----

void TorvaneSingleRunMissions::SetRewardTaken(DriverMission& mission) {
  mission.SetRewardTaken(true);
  // A completed and rewarded first-time mission ends the first-time phase. The flag is read in
  // Init, so the list already built for this session stays in use.
  if (IsFirstTimeMission(mission) && mission.Done()) EncryptedPlayerPrefs::SetInt(firstTimeGameStartID, 0);
}

// Closes a passed mission: takes it off the pending list, refills its slot, clears its flag and
// counts it. The reward has to be marked as taken beforehand, or the refill leaves the mission in
// its slot.
void TorvaneSingleRunMissions::EvaluateMissionPassed(DriverMission& mission) {
  if (mission.JustPassed()) {
    // The slot has to be looked up before the refill, which can put another mission there and
    // leave this one without a slot.
    const int slot = FindSlot(mission);
    missionPassedInGame.erase(std::remove(missionPassedInGame.begin(), missionPassedInGame.end(), slot),
                              missionPassedInGame.end());
  }
  UpdateActiveMissions(false);
  // The flag is cleared after the refill because the refill accepts just-passed as a reason to
  // replace a mission.
  mission.SetJustPassed(false);
  mission.save();
  // If CountMissionPassed has already raised the counter from 7 to 8, the entry is removed here
  // and the counter stays at 8. Without an entry, this step makes it 8.
  if (auto counted = std::find(countedMissions.begin(), countedMissions.end(), mission.id);
      counted != countedMissions.end()) {
    countedMissions.erase(counted);
  } else {
    missionPassedCounter += 1;
    EncryptedPlayerPrefs::SetInt(missionPassedCounterID, missionPassedCounter);
  }
  if (TorvaneInterstitialsManager* gate = TorvaneInterstitialsManager::Instance()) {
    gate->TriggerInterstitial(TorvaneInterstitialsManager::MissionCompleted);
  }
}

void TorvaneSingleRunMissions::CountMissionPassed(const DriverMission& mission) {
  // A second call before the evaluation finds the id and changes nothing, so one reward cannot be
  // counted twice.
  if (std::find(countedMissions.begin(), countedMissions.end(), mission.id) != countedMissions.end()) return;
  countedMissions.push_back(mission.id);
  missionPassedCounter += 1;
  EncryptedPlayerPrefs::SetInt(missionPassedCounterID, missionPassedCounter);
}

// The counter is left where it was and no missions panel is shown; instead the active page is told
// to give the reward for a skipped mission.
void TorvaneSingleRunMissions::BuyCurrentTierMission() {
  DriverMission* mission = CurrentTierMission();
  if (!mission) return;
  mission->SetDone(true);
  NotifyMissionDone(*mission);
  if (UIManager* ui = UIManager::Instance()) {
    if (UIPage* page = ui->ActivePage()) page->GetNode()->Send(engine::Name("GiveMissionSkippedReward"));
  }
  // A skipped mission counts towards both mission achievements, just as one completed while
  // driving does.
  Achieve(AchievementType::MISSION_MEDIUM, 1);
  Achieve(AchievementType::MISSION_HARD, 1);
}
