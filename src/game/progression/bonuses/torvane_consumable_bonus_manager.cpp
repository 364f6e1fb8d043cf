/*
 * Holds the level bonuses read from the configuration, pays them into the player's profile or
 * fuel, and works out level-up diamonds and the next bonus. Initialize fills the list and swaps
 * entries whose item is already owned for their alternative; the same swap runs later through the
 * progress link when a vehicle is bought. Paying a bonus looks it up by level in that list,
 * credits it by type and advances a saved counter, from which the next quantity and level are
 * computed. The configuration must be available when Initialize runs, or the list stays empty.
 */
#include "game/progression/bonuses/torvane_consumable_bonus_manager.h"

#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/core/app/app_services.h"
#include "game/core/collaborators.h"
#include "game/progression/rank/torvane_rank_manager.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <string>

using torvane::ConsumableBonus;
using torvane::ConsumableType;

namespace {

constexpr std::string_view kCounterKey = "cbm_contr";
constexpr std::string_view kCountKey = "cbm_cnsmbl_cnt";
constexpr std::string_view kBaseKey = "cbm_cnsmbase_";

// May be null, so callers check it before reading or writing.
engine::Preferences* Plain() { return GetAppServices().preferences; }

struct SpriteRow {
  ConsumableType type;
  const char* sprite;
};
constexpr SpriteRow kSprites[] = {
    {ConsumableType::GemsPack, "bonus_gems"},     {ConsumableType::CoinsPack, "bonus_coins"},
    {ConsumableType::FuelPack, "bonus_fuel"},     {ConsumableType::FreeSpinsPack, "bonus_spins"},
    {ConsumableType::FuelFreeze, "bonus_freeze"}, {ConsumableType::Car, "bonus_spins"},
};

void UpdateCurrencyBar() {
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
}

}  // namespace

void TorvaneConsumableBonusManager::Describe(engine::TypeInfo<TorvaneConsumableBonusManager>& type) {
  type.Handler("OnSpecialVehicleBought", &TorvaneConsumableBonusManager::OnSpecialVehicleBought);
}

void TorvaneConsumableBonusManager::OnCreate() {
  RegisterInstance();
  rank = KVX::Core::Require(*this, TorvaneRankManager::Instance(), "TorvaneRankManager on the object \"Progression\"");
  // The instance is looked up at each call instead of being captured, so the link does nothing
  // once there is none.
  GetProgressLinks().onSpecialVehicleBought = [](int level) {
    if (TorvaneConsumableBonusManager* bonuses = Instance()) bonuses->OnSpecialVehicleBought(level);
  };
  Initialize();
}

void TorvaneConsumableBonusManager::Initialize() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  // Leaves `initialized` false and the member defaults in place.
  if (!config) return;
  diamondsForLevelUpStart = config->GetLevelUpRewardData("first_time", 1);
  diamondsForLevelUpIncrease = config->GetLevelUpRewardData("increase", 1);
  diamondsForLevelUpThreshold = config->GetLevelUpRewardData("increase_every_levels", 10);
  // GetDiamondsForLevelUp divides by this value, so a configured 0 would be a division by zero.
  if (diamondsForLevelUpThreshold < 1) {
    engine::Log::Warning("TorvaneConsumableBonusManager: increase_every_levels {} cannot divide levels; 10 serves",
                         diamondsForLevelUpThreshold);
    diamondsForLevelUpThreshold = 10;
  }
  levelInterval = static_cast<int>(config->GetConsumableBonusesData("level_interval", 7));
  levelInit = static_cast<int>(config->GetConsumableBonusesData("level_init", 0));
  // With nothing saved the count starts at 1, so the first computed bonus level is level_init plus
  // one interval.
  globalCounter = Plain() ? Plain()->GetInt(kCounterKey, 1) : 1;
  bonusList.clear();
  for (int i = 0; i < config->GetLevelBonusCount(); ++i) bonusList.push_back(config->GetLevelBonus(i));
  initialized = true;

  // A level whose car, lot or vehicle is already had offers its alternative instead.
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  const UnlockingManager* unlocking = UnlockingManager::Instance();
  // Levels are collected first and swapped afterwards, because OnSpecialVehicleBought rewrites
  // entries of the list this loop is reading.
  std::vector<int> obtained;
  for (const ConsumableBonus& bonus : bonusList) {
    if (bonus.type != ConsumableType::Other) continue;
    const int level = bonus.level;
    // A lock query counts as "had" when it returns exactly 0; any other result leaves the original
    // bonus in place. One of the three queries is enough.
    const bool had =
        (profile && (profile->IsParkingLotLockedByLevel(level) == 0 || profile->IsCarLocked(level) == 0)) ||
        (unlocking && unlocking->IsCarLocked(level) == 0);
    if (had) obtained.push_back(level);
  }
  for (int level : obtained) OnSpecialVehicleBought(level);
}

const std::vector<ConsumableBonus>* TorvaneConsumableBonusManager::GetConsumableBonusList() const {
  // Null means the configuration was never read, which callers can tell apart from a configuration
  // with no bonuses.
  return initialized ? &bonusList : nullptr;
}

std::optional<ConsumableBonus> TorvaneConsumableBonusManager::GetCurrentConsumableBonus(int playerLevel) const {
  // The first entry of that level wins. The caller gets a copy, so a later swap in the list does
  // not change a bonus already fetched.
  for (const ConsumableBonus& bonus : bonusList) {
    if (bonus.level == playerLevel) return bonus;
  }
  return std::nullopt;
}

std::optional<ConsumableBonus> TorvaneConsumableBonusManager::IsConsumableBounsAvailable() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  return profile ? GetCurrentConsumableBonus(profile->Level()) : std::nullopt;
}

int TorvaneConsumableBonusManager::GetDiamondsForLevelUp(int currLevel) const {
  // With the defaults 1, 1 and 10, levels 1 to 9 give 1 diamond, level 10 gives 2 and level 25
  // gives 1 + 1 x 2 = 3.
  return diamondsForLevelUpStart + diamondsForLevelUpIncrease * (currLevel / diamondsForLevelUpThreshold);
}

void TorvaneConsumableBonusManager::TakeConsumableBonusReward() {
  const PlayerPersistentData* existing = PlayerPersistentData::Existing();
  if (existing) TakeConsumableBonusReward(existing->Level());
}

// Keeps no record of which levels were paid: a second call for the same level credits it again, so
// the caller must call once per level passed. Without the rank manager, or with no bonus at that
// level, it returns before anything changes, the counter included.
void TorvaneConsumableBonusManager::TakeConsumableBonusReward(int level) {
  if (!rank) return;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const std::optional<ConsumableBonus> bonus = GetCurrentConsumableBonus(level);
  if (!bonus) return;
  engine::Log::Info("TakeConsumableBonusReward {}", engine::EnumName(bonus->type));
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  switch (bonus->type) {
    case ConsumableType::GemsPack:
      profile->IncrementCurrency(torvane::CurrencyType::SecondCurrency, static_cast<float>(bonus->quantity));
      break;
    case ConsumableType::CoinsPack:
      profile->IncrementCurrency(torvane::CurrencyType::FirstCurrency, static_cast<float>(bonus->quantity));
      break;
    case ConsumableType::FuelPack:
      // Adds to the fuel at hand. With no fuel manager nothing is credited, yet the bonus still
      // counts as taken below.
      if (fuel) fuel->SetFuel(fuel->Fuel() + bonus->quantity);
      break;
    case ConsumableType::FreeSpinsPack: profile->SetExtraSpin(profile->ExtraSpin() + bonus->quantity); break;
    case ConsumableType::FuelFreeze:
      if (fuel) fuel->StartFuelFreeze();
      break;
    case ConsumableType::Other: {
      const auto& items = rank->UnlockableItems();
      // Searches from the end of the unlockable list, so of several cars with this rank level the
      // last one decides. The inner break ends the search after that match, whether or not the
      // profile has data for the car.
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->category != torvane::Unlockable::Category::Car || it->rankLevel != level) continue;
        if (auto* car = profile->GetPlayerData(profile->GetCarLockedId(level))) car->UnlockCar();
        break;
      }
      break;
    }
    default: break;
  }
  // Advances once per bonus taken, whatever its type, and is stored at once so that the next
  // computed bonus continues from here after a restart.
  ++globalCounter;
  if (engine::Preferences* plain = Plain()) plain->SetInt(kCounterKey, globalCounter);
  UpdateCurrencyBar();
}

std::string TorvaneConsumableBonusManager::GetConsumableSprite(ConsumableType type) {
  // The picture depends on the profile's present level, not on a level passed in, so the answer
  // for `Other` changes as the player advances. The first unlockable of that level serves, of any
  // category; with none the name is empty.
  if (type == ConsumableType::Other) {
    TorvaneRankManager* rank = TorvaneRankManager::Instance();
    const PlayerPersistentData* profile = PlayerPersistentData::Existing();
    if (!rank || !profile) return {};
    for (const auto& item : rank->UnlockableItems()) {
      if (item.rankLevel == profile->Level()) return item.sprite;
    }
    return {};
  }
  for (const SpriteRow& row : kSprites) {
    if (row.type == type) return row.sprite;
  }
  return {};
}

void TorvaneConsumableBonusManager::OnSpecialVehicleBought(int unlockLevel) {
  for (ConsumableBonus& bonus : bonusList) {
    if (bonus.level != unlockLevel) continue;
    // The swap happens in memory and is not saved; Initialize reaches it again from the profile
    // and the unlocking manager. Without a configuration the entry stays as it was.
    if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) {
      bonus = config->GetLevelBonusAlternative(unlockLevel);
    }
    return;
  }
}

std::optional<ConsumableBonus> TorvaneConsumableBonusManager::GetNextConsumableBonusQuantityAndLevel(int index) const {
  // Reads the configuration directly, so an entry swapped in bonusList still appears here in its
  // original form.
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (!config || index < 0 || index >= config->GetLevelBonusCount()) return std::nullopt;
  return config->GetLevelBonus(index);
}

std::array<int, 2> TorvaneConsumableBonusManager::GetNextConsumableBonusQuantityAndLevel(
    const ConsumableBonus& bonus) const {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (!config) return {0, 0};
  const char* init = nullptr;
  const char* mult = nullptr;
  switch (bonus.type) {
    // These strings are lookup keys, so their spelling must stay equal to the configuration's.
    case ConsumableType::GemsPack: init = "gems_quantitiy_init", mult = "gems_quantitiy_mult"; break;
    case ConsumableType::CoinsPack: init = "coins_quantitiy_init", mult = "coins_quantitiy_mult"; break;
    case ConsumableType::FuelPack: init = "fuel_quantitiy_init", mult = "fuel_quantitiy_mult"; break;
    case ConsumableType::FreeSpinsPack: init = "spins_quantitiy_init", mult = "spins_quantitiy_mult"; break;
    default: return {0, 0};
  }
  const float g = static_cast<float>(globalCounter);
  // The two parts are truncated separately: with init 1.5, mult 1.5 and a counter of 3 the result
  // is 1 + 4 = 5, not 6.
  const int quantity = static_cast<int>(config->GetConsumableBonusesData(init, 1)) +
                       static_cast<int>(g * config->GetConsumableBonusesData(mult, 1.0f));
  // With level_init 0, an interval of 7 and a counter of 3 the next bonus falls on level 21.
  const int level = levelInit + globalCounter * levelInterval;
  return {quantity, level};
}

void TorvaneConsumableBonusManager::SaveConsumables() const {
  engine::Preferences* plain = Plain();
  if (!plain) return;
  plain->SetInt(kCountKey, static_cast<int>(bonusList.size()));
  for (size_t i = 0; i < bonusList.size(); ++i) {
    // Just the type is stored per entry, under the base key followed by its index; level and
    // quantity are not part of this save.
    plain->SetInt(std::string(kBaseKey) + std::to_string(i), static_cast<int>(bonusList[i].type));
  }
}

void TorvaneConsumableBonusManager::LoadConsumables(int count) {
  engine::Preferences* plain = Plain();
  if (!plain) return;
  // The clamp bounds the work for a damaged count: -5 reads nothing and 100000 reads 256 entries.
  for (int i = 0; i < std::clamp(count, 0, 256); ++i) {
    ConsumableBonus bonus;
    const int type = plain->GetInt(std::string(kBaseKey) + std::to_string(i), -1);
    // The stored number is checked before the cast, so a value outside the enum's range becomes
    // None. A missing key reads as -1, which passes the check.
    bonus.type = type >= -1 && type < static_cast<int>(ConsumableType::Count) ? static_cast<ConsumableType>(type)
                                                                              : ConsumableType::None;
    bonusList.push_back(bonus);
  }
}

TORVANE_REGISTER(TorvaneConsumableBonusManager);
