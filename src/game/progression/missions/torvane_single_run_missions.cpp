/*
 * Builds the mission objects from their definitions, restores which mission holds each of the four
 * location slots, and refills slots that are empty or finished. Init runs at OnBegin and relies on
 * its order: build, restore saved slots, load the queued requests, place the chosen missions, then
 * refill. ownedMissions owns the objects, while the other lists and the slot array hold plain
 * pointers into it and so have to be rebuilt with it. Other game code reaches the two request
 * queues through ProgressLinks, and UpdateActiveMissions consumes them and saves the result. Each
 * slot's mission id is stored in the encrypted preferences, the queues in the plain ones.
 */
#include "game/progression/missions/torvane_single_run_missions.h"

#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/core/app/app_services.h"
#include "game/core/core_utils.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/progression/missions/mission_catalogue.h"
#include "game/run/environment/torvane_environment.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>
#include <cctype>

using torvane::CarId;
using torvane::DriverMission;
using torvane::Environments;
using torvane::MissionCategory;
using torvane::MissionType;

namespace {
// The reach-combo window counter of the developer operations.
constexpr const char* kReachComboWindowKey = "maxrc_idx";
}  // namespace

// Ties message names to the methods that answer them and exposes chosenMissions as a field. The
// names are plain strings, so renaming a method here does not rename the message that reaches it.
void TorvaneSingleRunMissions::Describe(engine::TypeInfo<TorvaneSingleRunMissions>& type) {
  type.Handler("OnInitGameplayTime", &TorvaneSingleRunMissions::OnInitGameplayTime)
      .Handler("OnGenericMissionEvent", &TorvaneSingleRunMissions::OnGenericMissionEvent)
      .Handler("OnLaneChanged", &TorvaneSingleRunMissions::OnLaneChanged)
      .Handler("OnDraft", &TorvaneSingleRunMissions::OnDraft)
      .Handler("OnReachCombo", &TorvaneSingleRunMissions::OnReachCombo)
      .Handler("OnDestroyspecificCar", &TorvaneSingleRunMissions::OnDestroyspecificCar)
      .Handler("HitBarrier", &TorvaneSingleRunMissions::HitBarrier)
      .Handler("PlayerIsDead", &TorvaneSingleRunMissions::PlayerIsDead)
      .Handler("PlayerIsResurrected", &TorvaneSingleRunMissions::PlayerIsResurrected)
      .Handler("OnEndSession", &TorvaneSingleRunMissions::OnEndSession)
      .Handler("OnChangePlayerCar", &TorvaneSingleRunMissions::OnChangePlayerCar)
      .Field("chosenMissions", &TorvaneSingleRunMissions::chosenMissions);
}

void TorvaneSingleRunMissions::OnCreate() {
  RegisterInstance();
  ProgressLinks& links = GetProgressLinks();
  // Both links look the instance up at each call instead of capturing this object, so a call made
  // while no instance is registered does nothing.
  links.addMissionTierConstrain = [](Environments location) {
    if (TorvaneSingleRunMissions* missions = Instance()) missions->AddMissionTierConstrain(location);
  };
  links.addMissionSpecialVehicleConstrain = [](CarId carId) {
    if (TorvaneSingleRunMissions* missions = Instance()) missions->AddMissionSpecialVehicleConstrain(carId);
  };
  // Init appends to this list without clearing it, so the list has to be empty before OnBegin
  // runs.
  missionPassedInGame.clear();
  if (engine::Node* gameplayNode = GetWorld().FindWithTag(engine::Name("GameplayManagers"))) {
    gameplayManager = gameplayNode->Get<TorvaneGameplay>();
    environmentManager = gameplayNode->Get<TorvaneEnvironment>();
  }
  uiSharedData = GetWorld().FindFirst<UISharedData>();
  missionPassedCounter = EncryptedPlayerPrefs::GetInt(missionPassedCounterID, 0);
}

void TorvaneSingleRunMissions::OnBegin() { Init(false); }

void TorvaneSingleRunMissions::OnDestroy() { UnregisterInstance(); }

// Rebuilds everything from the definitions and the saved state. Clearing ownedMissions destroys
// the missions that the pointer lists refer to, so those lists and the slots are emptied before
// anything reads them again.
void TorvaneSingleRunMissions::Init(bool) {
  reachComboMissionWindow = EncryptedPlayerPrefs::GetInt(kReachComboWindowKey, 3);
  ownedMissions.clear();
  missions.clear();
  reachComboList.clear();
  firstTimeMissions.clear();
  activeMissions.fill(nullptr);

  // The flag defaults to 1, so a fresh profile gets the first-time missions. SetRewardTaken writes
  // 0 once a completed one has been rewarded, and later builds leave them out.
  if (EncryptedPlayerPrefs::GetInt(firstTimeGameStartID, 1) == 1) {
    for (const torvane::MissionDefinition& definition : torvane::FirstTimeMissionDefinitions()) {
      // Each mission is allocated on its own, so its address stays the same while ownedMissions
      // grows and the pointers kept in the other lists remain valid.
      ownedMissions.push_back(std::make_unique<DriverMission>(definition));
      firstTimeMissions.push_back(ownedMissions.back().get());
    }
  }
  // Only these missions enter the list that the saved ids are matched against below. A slot that
  // held a first-time mission is therefore left empty here, and the refill draws for it again.
  for (const torvane::MissionDefinition& definition : torvane::CatalogueMissionDefinitions()) {
    ownedMissions.push_back(std::make_unique<DriverMission>(definition));
    DriverMission* mission = ownedMissions.back().get();
    missions.push_back(mission);
    if (mission->category == MissionCategory::ReachCombo) reachComboList.push_back(mission);
  }
  TorvaneUtils::Shuffle(missions);
  // From here on CurrentTierMission may read the slots; until then it answers null.
  slotsBuilt = true;

  std::array<std::string, numActiveMissions> savedIds;
  for (int slot = 0; slot < numActiveMissions; ++slot) {
    savedIds[static_cast<size_t>(slot)] =
        EncryptedPlayerPrefs::GetString(std::string(activeMissionSaveID) + "_" + std::to_string(slot), "");
  }
  // A slot is restored only when both records agree. A mission whose Active() is 2 takes slot 2
  // only if the id saved under "actm_id_2" is its own; once a slot is filled, a further match is
  // ignored.
  for (DriverMission* mission : missions) {
    const int slot = mission->Active();
    if (slot < 0 || slot >= numActiveMissions) continue;
    if (savedIds[static_cast<size_t>(slot)] == mission->id && !activeMissions[static_cast<size_t>(slot)]) {
      activeMissions[static_cast<size_t>(slot)] = mission;
    }
  }
  LogSlots();
  // A mission passed earlier but not evaluated yet goes back on the pending list, so that its slot
  // still counts as passed in this session.
  for (int slot = 0; slot < numActiveMissions; ++slot) {
    DriverMission* mission = activeMissions[static_cast<size_t>(slot)];
    if (mission && mission->JustPassed()) missionPassedInGame.push_back(slot);
  }
  // The queues have to be loaded before the refill, which ends by saving them: in the other order
  // it would write empty queues over the stored requests.
  LoadQueues();
  // Placing comes after the restore so that a chosen mission wins over a saved one, and before the
  // refill so that its slot is not drawn for.
  PlaceChosenMissions();
  if (std::find(activeMissions.begin(), activeMissions.end(), nullptr) != activeMissions.end()) {
    UpdateActiveMissions(true);
  }
}

// Entry i of chosenMissions goes to slot i, and entries past the fourth are ignored. An unknown id
// leaves its slot as it was and logs a warning.
void TorvaneSingleRunMissions::PlaceChosenMissions() {
  const std::vector<DriverMission*> all = AllMissions();
  for (size_t slot = 0; slot < chosenMissions.size() && slot < activeMissions.size(); ++slot) {
    const std::string& id = chosenMissions[slot];
    if (id.empty()) continue;
    // The search follows build order, in which first-time missions come first, so an id found in
    // both sets picks the first-time mission.
    const auto found = std::find_if(all.begin(), all.end(), [&](const DriverMission* each) { return each->id == id; });
    if (found == all.end()) {
      engine::Log::Warning("TorvaneSingleRunMissions: no mission \"{}\" to place in slot {}", id, slot);
      continue;
    }
    // The displaced mission gets -1 back because the refill skips any mission whose Active() is
    // something else; without this it could not be drawn again.
    if (DriverMission* previous = activeMissions[slot]; previous && previous != *found) previous->SetActive(-1);
    activeMissions[slot] = *found;
    (*found)->SetActive(static_cast<int>(slot));
    // The id is saved here because the refill, which also saves ids, does not run when all slots
    // are already full.
    EncryptedPlayerPrefs::SetString(std::string(activeMissionSaveID) + "_" + std::to_string(slot), id);
  }
}

// Europe and any location not listed share slot 0, so the result is a valid index into the slot
// array for every input.
int TorvaneSingleRunMissions::SlotOf(Environments location) {
  switch (location) {
    case Environments::Asia: return 1;
    case Environments::NY: return 2;
    case Environments::USA: return 3;
    default: return 0;
  }
}

// Reverses SlotOf for slots 0 to 3; any other number gives Europe. The array order has to stay in
// step with SlotOf.
Environments TorvaneSingleRunMissions::TierOfSlot(int slot) {
  constexpr std::array kTiers{Environments::Europe, Environments::Asia, Environments::NY, Environments::USA};
  return slot >= 0 && slot < numActiveMissions ? kTiers[static_cast<size_t>(slot)] : Environments::Europe;
}

// Uses the environment found in OnCreate if it still exists and otherwise searches the world again
// on each call. With neither, the answer is Europe, so callers fall back to slot 0.
Environments TorvaneSingleRunMissions::CurrentLocation() const {
  if (const TorvaneEnvironment* environment = environmentManager.Get()) return environment->currentEnvironment;
  if (engine::Node* gameplayNode = GetWorld().FindWithTag(engine::Name("GameplayManagers"))) {
    if (const TorvaneEnvironment* environment = gameplayNode->Get<TorvaneEnvironment>()) {
      return environment->currentEnvironment;
    }
  }
  return Environments::Europe;
}

// The result can also be null after the slots are built, when the refill found no candidate for
// this location.
DriverMission* TorvaneSingleRunMissions::CurrentTierMission() const {
  if (!slotsBuilt) return nullptr;
  return activeMissions[static_cast<size_t>(SlotOf(CurrentLocation()))];
}

std::vector<DriverMission*> TorvaneSingleRunMissions::AllMissions() const {
  std::vector<DriverMission*> all;
  for (const auto& mission : ownedMissions) all.push_back(mission.get());
  return all;
}

// Compares with activeMissionsType, which UpdateActiveMissions fills when it starts, so the answer
// reflects the slots as they stood at that moment.
bool TorvaneSingleRunMissions::CheckForMissionClassDuplicates(const DriverMission& mission) const {
  return std::find(activeMissionsType.begin(), activeMissionsType.end(), mission.category) != activeMissionsType.end();
}

// Empty slots and missions waiting for evaluation do not count: with one slot empty, one just
// passed and two in progress the result is 2.
int TorvaneSingleRunMissions::ActiveMissionsRemaining() const {
  return static_cast<int>(std::count_if(activeMissions.begin(), activeMissions.end(),
                                        [](const DriverMission* m) { return m && !m->Done() && !m->JustPassed(); }));
}

// Goes through the slots in order, keeps those still in use, collects candidates for the others
// and places one by queued request or at random. Ids and queues are saved at the end.
void TorvaneSingleRunMissions::UpdateActiveMissions(bool firstTime) {
  activeMissionsType.clear();
  for (const DriverMission* mission : activeMissions) {
    if (mission) activeMissionsType.push_back(mission->category);
  }
  TorvaneUtils::Shuffle(missions);

  for (int slot = 0; slot < numActiveMissions; ++slot) {
    // This is a reference to the slot itself, so assigning to it changes activeMissions directly.
    DriverMission*& held = activeMissions[static_cast<size_t>(slot)];
    // A completed mission whose reward has not been taken keeps its slot, so the player cannot
    // lose the reward to a refill.
    if (held && !((held->Done() || held->JustPassed()) && held->RewardTaken())) continue;
    const Environments tier = TierOfSlot(slot);

    std::vector<DriverMission*> candidates;
    // Once the first-time phase is over there are no first-time missions: draw from the catalogue instead, so that
    // an empty first slot is never left without a mission.
    if (slot == 0 && firstTime && !firstTimeMissions.empty()) {
      // First-time missions skip the level, tier and duplicate checks that catalogue missions go
      // through below.
      candidates = firstTimeMissions;
    } else {
      for (DriverMission* mission : missions) {
        // The replacement has to differ from the outgoing mission in category as well as id, so
        // the same kind of task does not follow itself in a slot.
        if (held && (mission->category == held->category || mission->id == held->id)) continue;
        // An Active() other than -1 means the mission is assigned to a slot. Placing sets it at
        // once, so one mission cannot fill two slots in the same pass.
        if (mission->Done() || mission->Active() != -1) continue;
        if (mission->IsLocked(tier) || !mission->MatchPlayerLevel() || !mission->MatchSpecificTier(tier)) continue;
        // reachComboList keeps the catalogue order, since only the missions list is shuffled; the
        // sequence check gets that stable list.
        if (mission->category == MissionCategory::ReachCombo && !mission->MatchReachComboSequence(reachComboList)) {
          continue;
        }
        if (CheckForMissionClassDuplicates(*mission)) continue;
        candidates.push_back(mission);
      }
    }
    // The outgoing mission is reset only now because the filter above still compared against its
    // category and id. With no candidates the slot stays empty until a later refill.
    if (held) held->resetMission();
    held = nullptr;

    if (!candidates.empty()) {
      auto place = [&](DriverMission* mission, bool rollDiamond) {
        held = mission;
        mission->SetActive(slot);
        if (rollDiamond) mission->CheckForDiamondReward(slot, lastMissionWasSpecial);
      };
      // One queued request is used per refilled slot, tiers before vehicles. With one of each
      // waiting and two slots to fill from candidates, the first slot takes the tier request and
      // the second the vehicle request.
      if (!forceSpecificTierFlags.empty()) {
        const Environments forced = forceSpecificTierFlags.front();
        for (DriverMission* mission : candidates) {
          if (mission->MatchSpecificTier(forced)) {
            place(mission, true);
            break;
          }
        }
        // The request is removed whether or not a candidate matched; without a match the random
        // draw below fills the slot.
        forceSpecificTierFlags.erase(forceSpecificTierFlags.begin());
      } else if (!forceSpecificSpecialVehicleFlags.empty()) {
        const CarId forced = forceSpecificSpecialVehicleFlags.front();
        for (DriverMission* mission : candidates) {
          if (mission->MatchSpecificVehicle(forced)) {
            place(mission, true);
            break;
          }
        }
        forceSpecificSpecialVehicleFlags.erase(forceSpecificSpecialVehicleFlags.begin());
      }
      // Reached when no request was waiting or none matched. The start-up refill skips the diamond
      // roll here, while a mission placed by request gets it either way.
      if (!held) {
        TorvaneUtils::Shuffle(candidates);
        place(candidates.front(), !firstTime);
      }
    }
    // A reward flag left set would let the next refill replace this mission as soon as it was
    // passed, before its reward was given.
    if (held) held->SetRewardTaken(false);
  }

  // Saving after the loop stores the queues without the requests just used, so they are not served
  // again at the next start.
  SaveQueues();
  LogSlots();
  for (int slot = 0; slot < numActiveMissions; ++slot) {
    if (const DriverMission* mission = activeMissions[static_cast<size_t>(slot)]) {
      // Only filled slots are written. An empty slot keeps its older id, which Init accepts only
      // if that mission's own Active() still names the slot.
      EncryptedPlayerPrefs::SetString(std::string(activeMissionSaveID) + "_" + std::to_string(slot), mission->id);
    }
  }
  if (UIManager* ui = UIManager::Instance(); ui && ui->ActivePageName() == kIngamePage) {
    if (UIPage* page = ui->ActivePage()) page->GetNode()->Send(engine::Name("UpdateMissionLateralPanel"));
  }
}

// The request waits in memory until the next refill uses or saves it. Repeated requests for one
// location stay separate entries and are served one by one.
void TorvaneSingleRunMissions::AddMissionTierConstrain(Environments location) {
  forceSpecificTierFlags.push_back(location);
}

void TorvaneSingleRunMissions::AddMissionSpecialVehicleConstrain(CarId carId) {
  forceSpecificSpecialVehicleFlags.push_back(carId);
}

namespace {

engine::Preferences* PlainPreferences() { return GetAppServices().preferences; }

// Reads a queue stored as a count plus numbered entries: a tier queue of two is "fstc_id_count" =
// 2 with "fstc_id_0" and "fstc_id_1". Entries are enum values saved as integers, so renumbering
// the enum would change what stored queues mean.
template <class T>
std::vector<T> LoadQueue(std::string_view name) {
  std::vector<T> queue;
  engine::Preferences* preferences = PlainPreferences();
  if (!preferences) return queue;
  const int count = preferences->GetInt(std::string(name) + "_count", 0);
  // A damaged count must not make a huge queue.
  for (int i = 0; i < std::clamp(count, 0, 64); ++i) {
    queue.push_back(static_cast<T>(preferences->GetInt(std::string(name) + "_" + std::to_string(i), 0)));
  }
  return queue;
}

template <class T>
void SaveQueue(std::string_view name, const std::vector<T>& queue) {
  engine::Preferences* preferences = PlainPreferences();
  if (!preferences) return;
  const int oldCount = std::clamp(preferences->GetInt(std::string(name) + "_count", 0), 0, 64);
  // Old entries go first so that a shorter queue leaves none behind: shrinking from three to one
  // deletes _0 to _2 and then writes _0 again.
  for (int i = 0; i < oldCount; ++i) preferences->DeleteKey(std::string(name) + "_" + std::to_string(i));
  preferences->SetInt(std::string(name) + "_count", static_cast<int>(queue.size()));
  for (size_t i = 0; i < queue.size(); ++i) {
    preferences->SetInt(std::string(name) + "_" + std::to_string(i), static_cast<int>(queue[i]));
  }
}

}  // namespace

void TorvaneSingleRunMissions::LoadQueues() {
  forceSpecificTierFlags = LoadQueue<Environments>(forceSpecificTierCounterID);
  forceSpecificSpecialVehicleFlags = LoadQueue<CarId>(forceSpecificSpecialVehicleCounterID);
}

void TorvaneSingleRunMissions::SaveQueues() {
  SaveQueue(forceSpecificTierCounterID, forceSpecificTierFlags);
  SaveQueue(forceSpecificSpecialVehicleCounterID, forceSpecificSpecialVehicleFlags);
}

void TorvaneSingleRunMissions::LogSlots() const {
  for (int slot = 0; slot < numActiveMissions; ++slot) {
    const DriverMission* mission = activeMissions[static_cast<size_t>(slot)];
    if (!mission) {
      engine::Log::Info("*** ActiveSingleRunMission[{}]: VOID", slot);
      continue;
    }
    engine::Log::Info(
        "*** ActiveSingleRunMission[{}]: {} descriptionPrefix[0]: {} description: {} active: {} done: {} "
        "rewardTaken: {}",
        slot, mission->id, mission->descriptionPrefix.empty() ? "" : mission->descriptionPrefix[0],
        mission->description, mission->Active(), mission->Done(), mission->RewardTaken());
  }
}

// Compares addresses, not ids, so the argument has to be the object held in the slot; an equal
// copy gives -1.
int TorvaneSingleRunMissions::FindSlot(const DriverMission& mission) const {
  for (int slot = 0; slot < numActiveMissions; ++slot) {
    if (activeMissions[static_cast<size_t>(slot)] == &mission) return slot;
  }
  return -1;
}

bool TorvaneSingleRunMissions::IsFirstTimeMission(const DriverMission& mission) const {
  return std::find(firstTimeMissions.begin(), firstTimeMissions.end(), &mission) != firstTimeMissions.end();
}

// Deletes the stored values of the missions built in this session. Mission objects in memory, slot
// ids, queues and the passed counter are not touched.
void TorvaneSingleRunMissions::ResetMissionsData() {
  for (const auto& mission : ownedMissions) {
    for (const char* suffix : {"_d", "_a", "_jp", "_c", "_ci", "_gd", "_p", "_hr"}) {
      EncryptedPlayerPrefs::DeleteKey(mission->id + suffix);
    }
  }
}

// A threshold of 5 locks the tier at level 4 and opens it at level 5. An unknown tier or absent
// configuration counts as not locked, and an absent profile counts as level 0.
bool TorvaneSingleRunMissions::MissonLockedByTier(int tierIndex) const {
  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  const std::vector<float> thresholds = config ? config->GetTiersPlayerLevelThreshold() : std::vector<float>{};
  if (tierIndex < 0 || tierIndex >= static_cast<int>(thresholds.size())) return false;
  const float threshold = thresholds[static_cast<size_t>(tierIndex)];
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  const float level = profile ? static_cast<float>(profile->Level()) : 0;
  return threshold == 0 || threshold > level;
}

// Accepts "reachcombo12_a", but not "reachcombo_a", which has no number, nor "reachcombo12", which
// has no underscore after it. Only the first occurrence in the id is examined.
void TorvaneSingleRunMissions::TryIncrementReachComboMissionWindow(const DriverMission& mission) {
  const size_t at = mission.id.find("reachcombo");
  if (at == std::string::npos) return;
  size_t end = at + std::string_view("reachcombo").size();
  const size_t digits = end;
  while (end < mission.id.size() && std::isdigit(static_cast<unsigned char>(mission.id[end]))) ++end;
  if (end == digits || end >= mission.id.size() || mission.id[end] != '_') return;
  ++reachComboMissionWindow;
  EncryptedPlayerPrefs::SetInt(kReachComboWindowKey, reachComboMissionWindow);
}

void TorvaneSingleRunMissions::InitTestTime() { testTime = Time().RealTime(); }

// If InitTestTime has not run, testTime is 0 and the logged value is the plain real time.
void TorvaneSingleRunMissions::PrintTestTime(int index) const {
  engine::Log::Info("TIME DIFF {}: {}", index, Time().RealTime() - testTime);
}

TORVANE_REGISTER(TorvaneSingleRunMissions);
