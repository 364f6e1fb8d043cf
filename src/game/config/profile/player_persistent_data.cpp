/*
 * Keeps the player's progress in memory and moves it to and from EncryptedPlayerPrefs. Load takes
 * defaults from the configuration, lets stored values override them, and ends with a full Save;
 * Save writes its keys, then the cars, lots and session state, and flushes once at the end. Both
 * also pass the request on to the unlocking manager, the rank links and the scene's gameplay
 * managers, which may call back into the profile. The flags `loading`, `saving` and `loaded` make
 * those nested calls harmless and keep Save from writing before a first Load has finished.
 */
#include "game/config/profile/player_persistent_data.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/progress_links.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/app/torvane_core.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/core/time/date_time_manager.h"
#include "game/run/environment/torvane_environment.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace {

using Prefs = EncryptedPlayerPrefs;
using torvane::CarId;
using torvane::Environments;

constexpr std::string_view kGameplayManagersTag = "GameplayManagers";
constexpr std::string_view kLastValidDateKey = "lastValidDateString";

// Only a stored 1 counts as true; any other number reads as false.
bool StoredFlag(std::string_view key, int defaultValue) { return Prefs::GetInt(key, defaultValue) == 1; }
void StoreFlag(std::string_view key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

// The enum name is part of the stored key, so renaming a car in the enum would leave its saved
// levels and ownership unread.
std::string CarKey(CarId car, std::string_view suffix) { return fmt::format("{}{}", engine::EnumName(car), suffix); }
std::string LotKey(int index) { return fmt::format("lot_{}_locked", index); }
std::string LocationKey(std::string_view prefix, int location) { return fmt::format("{}{}", prefix, location); }

/// The per-car keys, in the order they are written; flags are stored as 0 or 1.
struct CarStat {
  std::string_view suffix;
  int PlayerData::*level;
  // The configured level that serves when nothing is stored, or when the stored level is negative.
  int torvane::PlayerExternalData::*minimum;
};
// LoadCars and SaveCars both walk this table, so a stat added here is read and written under the
// same key. Changing a suffix loses the levels already stored under it.
constexpr CarStat kCarStats[] = {
    {"_acc", &PlayerData::acceleration, &torvane::PlayerExternalData::minAcceleration},
    {"_mspeed", &PlayerData::maxSpeed, &torvane::PlayerExternalData::minMaxSpeed},
    {"_res", &PlayerData::resistance, &torvane::PlayerExternalData::minResistance},
    {"_tspeed", &PlayerData::turboSpeed, &torvane::PlayerExternalData::minTurboSpeed},
};
constexpr std::string_view kOwnedSuffix = "_owned";
constexpr std::string_view kDailySuffix = "_lbdaily";
constexpr std::string_view kBuyableSuffix = "_cbbought";

// Needs the garage cars to have consecutive enum values starting at Car_1_europe.
constexpr CarId GarageCar(int offset) { return static_cast<CarId>(static_cast<int>(CarId::Car_1_europe) + offset); }

/// Entry `index` of a tier list, or `fallback` where the list is shorter.
float TierValue(const std::vector<float>& list, int index, float fallback) {
  return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : fallback;
}

}  // namespace

// Creates the profile on first use, whereas Existing gives null until someone has called this.
PlayerPersistentData* PlayerPersistentData::Instance() {
  if (!instance) instance = std::make_unique<PlayerPersistentData>(Token{});
  return instance.get();
}

const PlayerPersistentData* PlayerPersistentData::Existing() { return instance.get(); }

void PlayerPersistentData::ResetForTests() { instance.reset(); }

// The lambdas capture nothing and look the instance up when called, so they still work after
// ResetForTests has dropped an earlier one.
AppLinks PlayerPersistentData::CoreLinks() {
  AppLinks links;
  links.loadProfile = [] { Instance()->Load(); };
  links.saveProfile = [](bool refreshLastValidDate) { Instance()->Save(refreshLastValidDate); };
  links.saveCars = [] { Instance()->SaveCars(); };
  return links;
}

PlayerPersistentData::PlayerPersistentData(Token) { SetupManagers(); }

// Does nothing once a node is held. With no world or no tagged node the handles stay empty, and
// the next call tries again; that is why SendToGameplayManagers calls it before each message.
void PlayerPersistentData::SetupManagers() {
  if (gameplayManagers.Get()) return;
  engine::World* world = engine::World::Current();
  if (engine::Node* found = world ? world->FindWithTag(kGameplayManagersTag) : nullptr) {
    gameplayManagers = found;
    environmentManager = found->Get<TorvaneEnvironment>();
  }
}

void PlayerPersistentData::SendToGameplayManagers(std::string_view message) {
  SetupManagers();
  if (engine::Node* managers = gameplayManagers.Get()) managers->Send(message);
}

// The scene's environment component comes first, then the progress link, and Europe when neither
// is there.
Environments PlayerPersistentData::CurrentEnvironment() const {
  if (const TorvaneEnvironment* environment = environmentManager.Get()) return environment->currentEnvironment;
  const ProgressLinks& links = GetProgressLinks();
  return links.currentEnvironment ? links.currentEnvironment() : Environments::Europe;
}

void PlayerPersistentData::Load() {
  // Components that answer "Load" may save or load the profile in turn; the outer call does the work.
  if (loading || saving) return;
  loading = true;
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (config) {
    // A tier missing from the price list keeps the cost the lot already has.
    for (int i = 0; i < kLots; ++i)
      parkingLotCost[static_cast<size_t>(i)] =
          TierValue(config->GetTiersPrices(), i, parkingLotCost[static_cast<size_t>(i)]);
  }
  UnlockingManager::Instance()->Load();
  if (const ProgressLinks& links = GetProgressLinks(); links.loadRank) links.loadRank();
  SendToGameplayManagers("Load");

  alternativeSlipstreamModeActive = StoredFlag("alt_slipstream", 0);
  // The level must be final before LoadCars, which compares it with each car's unlock level, and
  // before the experience threshold is worked out further down.
  playerLevel = Prefs::GetInt("pl", playerLevel);
  if (playerLevel < startPlayerLevel) {
    engine::Log::Warning("PlayerPersistentData: the stored level {} is below {}; it is raised", playerLevel,
                         startPlayerLevel);
    playerLevel = startPlayerLevel;
  }
  playerExperiencePoints = Prefs::GetInt("pep", playerExperiencePoints);
  firstTimePlaying = StoredFlag("ft_played", 1);
  firstTimeFuelFinished = StoredFlag("ft_fuel_finished", 1);

  LoadCars();
  LoadParkingLots();

  const float initialCoins = config ? static_cast<float>(config->GetInitialCoins()) : 0.0f;
  coins = Prefs::GetFloat("coins", initialCoins);
  // NaN or infinity would survive any later spending or earning, so such a value is replaced here.
  if (!std::isfinite(coins)) {
    engine::Log::Warning("PlayerPersistentData: the stored coins are damaged; the initial coins serve");
    coins = initialCoins;
  }
  diamonds = Prefs::GetInt("diamonds", config ? config->GetInitialDiamonds() : 0);
  extraSpin = Prefs::GetInt("extraSpin", extraSpin);
  for (int location = 0; location < kLots; ++location) {
    const auto i = static_cast<size_t>(location);
    prevBestMeters[i] = Prefs::GetInt(LocationKey("pbm_", location), 0);
    bestMeters[i] = Prefs::GetInt(LocationKey("bm_", location), 0);
    bestScore[i] = Prefs::GetInt(LocationKey("bs_", location), 0);
  }
  // The stored date has to be read before the refresh, which works from `lastValidDate`.
  LoadLastValidDate();
  RefreshLastValidDate();
  nextLevelExperienceThreshold = GetExperienceThresholdByLevel(playerLevel);
  // Both flags must change before the Save below, which returns at once while `loading` is set or
  // `loaded` is not.
  loading = false;
  loaded = true;
  Save(true);
}

// Builds a record for each garage car that has none yet. Levels and flags come from the store with
// configured defaults; prices, currencies and the unlock level are not stored and come from the
// configuration alone.
void PlayerPersistentData::LoadCars() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  for (int offset = 0; offset < torvane::kGarageCarCount; ++offset) {
    const CarId id = GarageCar(offset);
    // A resume keeps the records in memory: an upgrade not yet saved must survive it.
    if (playerDataList.contains(id)) continue;
    // Without a configuration a default-constructed entry supplies the fallbacks.
    const torvane::PlayerExternalData external = config ? config->GetPlayerData(id) : torvane::PlayerExternalData{};
    PlayerData car;
    car.carId = id;
    for (const CarStat& stat : kCarStats) {
      int level = Prefs::GetInt(CarKey(id, stat.suffix), external.*stat.minimum);
      if (level < 0) {
        engine::Log::Warning("PlayerPersistentData: the stored \"{}\" is damaged; the car's minimum serves",
                             CarKey(id, stat.suffix));
        level = external.*stat.minimum;
      }
      car.*stat.level = level;
    }
    // With nothing stored, a car belongs to the player from the start unless the configuration
    // marks it locked.
    car.owned = StoredFlag(CarKey(id, kOwnedSuffix), external.locked ? 0 : 1);
    car.lockedByDaily = StoredFlag(CarKey(id, kDailySuffix), external.lockedByDaily);
    car.canBeBought = StoredFlag(CarKey(id, kBuyableSuffix), 0);
    car.cost = external.buyCost;
    car.alternativeCost = external.alternativeCost;
    car.unlockAtLevel = external.unlockAtLevel;
    car.currency = external.buyCurrency;
    car.alternativeCurrency = external.alternativeBuyCurrency;
    // An unlock level of -1 is below any player level, so such a car is not locked by level. With
    // an unlock level of 5, a player at level 3 finds it locked and one at level 5 does not.
    car.locked = playerLevel < car.unlockAtLevel;
    playerDataList.emplace(id, car);
  }
}

// Works out each lot's default lock from the tier lists, then lets a stored value override it. The
// first lot is open by default when the lists do not cover it, the others locked.
void PlayerPersistentData::LoadParkingLots() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  for (int i = 0; i < kLots; ++i) {
    int locked = i == 0 ? 0 : 1;  // a tier the file does not list stays as built in
    if (config) {
      // The fallbacks reproduce the built-in state for a tier beyond the end of a list. A listed
      // price of 0 with a level threshold of 4 still locks the lot; it is open only if both are 0
      // or less.
      const bool priced = TierValue(config->GetTiersPrices(), i, locked ? 1.0f : 0.0f) > 0;
      const bool leveled = TierValue(config->GetTiersPlayerLevelThreshold(), i, locked ? 1.0f : 0.0f) > 0;
      locked = priced || leveled ? 1 : 0;
    }
    parkingLotLocked[static_cast<size_t>(i)] = Prefs::GetInt(LotKey(i), locked);
  }
}

// The date is kept as decimal text because its 64-bit tick count does not fit a stored int.
void PlayerPersistentData::LoadLastValidDate() {
  const std::string text = Prefs::GetString(kLastValidDateKey, "0");
  int64_t ticks = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // The number must fill the whole text: "123x" parses as 123 but stops before the x, so it counts
  // as damaged. The range check keeps out ticks that a date cannot hold.
  if (error != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > KVX::Core::UtcDate::kMaxTicks) {
    engine::Log::Warning("PlayerPersistentData: the stored last valid date is damaged; it reads as none");
    // Needed because the parse has already filled `ticks` when it is the range or the trailing
    // text that fails.
    ticks = 0;
  }
  lastValidDate = KVX::Core::UtcDate::FromTicks(ticks);
}

void PlayerPersistentData::RefreshLastValidDate() {
  if (const DateTimeManager* time = DateTimeManager::Instance()) {
    bool valid = false;
    int64_t deltaSeconds = 0;
    time->GetDeltaSeconds(lastValidDate, valid, deltaSeconds);
    return;
  }
  // Without a DateTimeManager the world's wall clock serves; with no world either, the date stays
  // as it was.
  if (const engine::World* world = engine::World::Current())
    lastValidDate = KVX::Core::UtcDate::FromTicks(world->GetWallClock().NowTicks());
}

void PlayerPersistentData::Save(bool saveLastValidDate) {
  if (!loaded) {
    // Nothing read yet: writing now would put the defaults over the player's save.
    engine::Log::Warning("PlayerPersistentData: a save before the first load writes nothing");
    return;
  }
  // Re-entered from a component that answers "Save", or from a load: the outer call writes and flushes.
  if (saving || loading) return;
  // Set before anything is notified, so that a Save or Load called from an answer returns at once.
  saving = true;
  // Whoever answers "Save" below may flush; held, nothing is committed until every key of this save is written.
  std::optional<Prefs::SaveHold> hold(std::in_place);
  UnlockingManager::Instance()->Save();
  if (const ProgressLinks& links = GetProgressLinks(); links.saveRank) links.saveRank();
  SendToGameplayManagers("Save");

  StoreFlag("alt_slipstream", alternativeSlipstreamModeActive);
  Prefs::SetFloat("coins", coins);
  Prefs::SetInt("diamonds", diamonds);
  Prefs::SetInt("extraSpin", extraSpin);
  for (int location = 0; location < kLots; ++location) {
    const auto i = static_cast<size_t>(location);
    Prefs::SetInt(LocationKey("pbm_", location), prevBestMeters[i]);
    Prefs::SetInt(LocationKey("bm_", location), bestMeters[i]);
    Prefs::SetInt(LocationKey("bs_", location), bestScore[i]);
  }
  Prefs::SetInt("pl", playerLevel);
  Prefs::SetInt("pep", playerExperiencePoints);
  // When false, the date in the store is left as it is, neither refreshed nor rewritten.
  if (saveLastValidDate) {
    RefreshLastValidDate();
    Prefs::SetString(kLastValidDateKey, std::to_string(lastValidDate.ticks));
  }
  // Flush only once the cars, the lots, the fuel and the timers are written too: a crash in between would keep the
  // coins spent and lose what they bought.
  SaveCars();
  StoreSessionState();
  // The hold has to be released before the flush, or this save's own commit would be held back as
  // well.
  hold.reset();
  Prefs::Save();
  saving = false;
}

// Writes the car and lot keys without flushing them, so a caller other than Save has to see to the
// commit itself.
void PlayerPersistentData::SaveCars() const {
  for (int offset = 0; offset < torvane::kGarageCarCount; ++offset) {
    const CarId id = GarageCar(offset);
    auto found = playerDataList.find(id);
    // A car with no record in memory is skipped, so its stored keys keep their values.
    if (found == playerDataList.end()) continue;
    const PlayerData& car = found->second;
    for (const CarStat& stat : kCarStats) Prefs::SetInt(CarKey(id, stat.suffix), car.*stat.level);
    StoreFlag(CarKey(id, kOwnedSuffix), car.owned);
    StoreFlag(CarKey(id, kDailySuffix), car.lockedByDaily);
    StoreFlag(CarKey(id, kBuyableSuffix), car.canBeBought);
  }
  for (int i = 0; i < kLots; ++i) Prefs::SetInt(LotKey(i), parkingLotLocked[static_cast<size_t>(i)]);
}

void PlayerPersistentData::StoreSessionState() const {
  // Before the session has begun the timers still wait for the time away; storing them then would lose it.
  TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
  // Stores fuel and timers only in an open session whose beginning has been dealt with; in any
  // other state the stored values stay untouched.
  if (!sessions || !sessions->SessionOpen() || sessions->SessionBeginPending()) return;
  if (const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance()) fuel->StoreFuel();
  sessions->StoreTimersAndSessionEnd();
}
