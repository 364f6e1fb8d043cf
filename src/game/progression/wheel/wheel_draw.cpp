/*
 * Fills the eight slices of a prize wheel from configured pools, picks the slice a spin should
 * stop on, and pays the prize out. Configure comes first; InitializeWheel then copies the pools,
 * works out which cars can be won, and restores the stored layout or draws and stores a new one.
 * ComputeReward picks by level among those slices, and GetYourReward may change them after a car
 * is won. The list of winnable cars ties the steps together: it decides whether a stored layout
 * still serves, what the rich draw accepts and whether a car can be paid.
 */
#include "game/progression/wheel/wheel_draw.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/core_utils.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time/date_time_manager.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/progression/types/location_cars.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <string>

namespace torvane {

namespace {

constexpr std::string_view kDateKey = "wspin_date";
// Tries of a rejecting draw before it gives up and takes a plain prize.
constexpr int kMaxRedraws = 64;

// Callers use Draw(0, size) directly as an index, so they depend on high being excluded.
int Draw(int low, int high) { return torvane_detail::PlatformRandom().Range(low, high); }

// Saving and loading both build their keys here, so they agree: slice 3 with "wspin_item_q_" gives
// "wspin_item_q_3".
std::string SliceKey(std::string_view prefix, int slice) { return std::string(prefix) + std::to_string(slice); }

bool FreezeRunning() {
  const TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  return fuel && fuel->IsFuelFreezeActive();
}

// The prize that stands in when nothing acceptable is left: a few coins.
WheelItem FallbackPrize(WheelItem::Level level) { return WheelItem(WheelItemType::Coin, 500, level); }

}  // namespace

// Without a loader nothing changes; on a first call the pools then stay empty and DrawLayout fills
// the wheel with coins.
void WheelDraw::Configure() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  if (!config) return;
  int total = 0;
  for (int level = 0; level < kWheelLevelCount; ++level) {
    const auto key = static_cast<WheelItem::Level>(level);
    configuredPools[static_cast<size_t>(level)] = config->GetWheelData(key);
    // Negative counts become zero before they are added, so that 9, -2 and 1 cannot pass as a
    // total of 8.
    quantities[static_cast<size_t>(level)] = std::max(0, config->GetWheelDataQuantities(key));
    percentages[static_cast<size_t>(level)] = std::max(0.0f, config->GetWheelDataPercentage(key));
    total += quantities[static_cast<size_t>(level)];
  }
  // The three counts are replaced together, not trimmed: 5, 3 and 1 make 9 and become 4, 3 and 1.
  // DrawLayout needs a sum of eight to fill the wheel exactly.
  if (total != kSlices) {
    engine::Log::Warning("WheelDraw: the wheel's slice counts add up to {}, not {}; 4, 3 and 1 serve", total, kSlices);
    quantities = {4, 3, 1};
  }
  nearWinValue = config->GetNearMissPercentage();
}

// Rebuilds the list from the profile, with at most one car per unlocked tier, and draws the next
// car afresh. A repeated call can therefore change nextCarToWin even when the list stays the same.
void WheelDraw::SetupAvailableWheelCars() {
  carAvailableForReward.clear();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (profile) {
    for (int tier = 0; tier < kLocationCount; ++tier) {
      if (profile->IsParkingLotLocked(tier)) continue;
      const CarId car = LocationCar(tier, kWheelCarIndex);
      const auto* record = profile->GetPlayerData(car);
      // A won car is buyable, not owned: it must not be won again.
      if (record && !record->owned && !record->canBeBought) carAvailableForReward.push_back(car);
    }
  }
  nextCarToWin =
      carAvailableForReward.empty()
          ? CarId::None
          : carAvailableForReward[static_cast<size_t>(Draw(0, static_cast<int>(carAvailableForReward.size())))];
}

bool WheelDraw::Acceptable(const WheelItem& item) const {
  if (item.item == WheelItemType::FuelFreeze && FreezeRunning()) return false;
  if (item.item == WheelItemType::Car && carAvailableForReward.empty()) return false;
  return true;
}

// The cars must be set up before the layout, because both LoadLayout and DrawLayout ask
// Acceptable, which reads that list.
void WheelDraw::InitializeWheel() {
  pools = configuredPools;
  SetupAvailableWheelCars();
  if (!LoadLayout()) DrawLayout();
}

bool WheelDraw::LoadLayout() {
  if (EncryptedPlayerPrefs::GetString(kDateKey, "").empty()) return false;
  // Slices are gathered in a local array, so a damaged one halfway through leaves wheelItems as it
  // was.
  std::array<WheelItem, kSlices> loaded{};
  for (int slice = 0; slice < kSlices; ++slice) {
    const std::string kind = EncryptedPlayerPrefs::GetString(SliceKey("wspin_item_", slice), "");
    const auto type = engine::ParseEnum<WheelItemType>(kind);
    const int level = EncryptedPlayerPrefs::GetInt(SliceKey("wspin_item_l_", slice), 1);
    const int quantity = EncryptedPlayerPrefs::GetInt(SliceKey("wspin_item_q_", slice), 1);
    if (!type || level < 0 || level >= kWheelLevelCount || quantity < 0) {
      engine::Log::Warning("WheelDraw: saved slice {} (\"{}\", level {}) is damaged; a new wheel is drawn", slice, kind,
                           level);
      return false;
    }
    loaded[static_cast<size_t>(slice)] = WheelItem(*type, quantity, static_cast<WheelItem::Level>(level));
    // A sound layout is also dropped when a prize can no longer be paid, such as a car slice after
    // the last car is gone.
    if (!Acceptable(loaded[static_cast<size_t>(slice)])) return false;
  }
  wheelItems = loaded;
  return true;
}

void WheelDraw::DrawLayout() {
  std::vector<WheelItem> drawn;
  for (int level = 0; level < kWheelLevelCount; ++level) {
    std::vector<WheelItem>& pool = pools[static_cast<size_t>(level)];
    const auto levelKey = static_cast<WheelItem::Level>(level);
    const bool rich = levelKey == WheelItem::Level::rich;
    for (int n = 0; n < quantities[static_cast<size_t>(level)]; ++n) {
      // Only the rich draw refuses what cannot be paid now: it draws again until it meets a prize that can be.
      const bool any =
          std::any_of(pool.begin(), pool.end(), [&](const WheelItem& item) { return !rich || Acceptable(item); });
      if (!any) {
        engine::Log::Warning("WheelDraw: the {} pool has no prize left for slice {}; coins stand in",
                             engine::EnumName(levelKey), drawn.size());
        drawn.push_back(FallbackPrize(levelKey));
        continue;
      }
      int index = Draw(0, static_cast<int>(pool.size()));
      while (rich && !Acceptable(pool[static_cast<size_t>(index)])) index = Draw(0, static_cast<int>(pool.size()));
      WheelItem item = pool[static_cast<size_t>(index)];
      item.level = levelKey;
      drawn.push_back(item);
      // Taking the prize out of the pool keeps the same entry from filling two slices; what
      // remains serves CheckForAvailableCars later.
      pool.erase(pool.begin() + index);
    }
  }
  drawn.resize(kSlices, FallbackPrize(WheelItem::Level::cheap));
  // The prizes were drawn level by level, so without the shuffle equal levels would sit side by
  // side.
  TorvaneUtils::Shuffle(drawn);
  std::copy(drawn.begin(), drawn.end(), wheelItems.begin());
  SaveWheelConfiguration();
}

void WheelDraw::SaveWheelConfiguration() const {
  KVX::Core::UtcDate date{};
  bool valid = false;
  // If the time manager gives no valid date, the world's wall clock is used; without a world the
  // default date is stored, which still marks the layout as present.
  if (const DateTimeManager* time = DateTimeManager::Instance()) time->GetDate(date, valid);
  if (!valid) {
    if (const engine::World* world = engine::World::Current())
      date = KVX::Core::UtcDate::FromTicks(world->GetWallClock().NowTicks());
  }
  // Only whether a date is stored matters; the text is never empty.
  EncryptedPlayerPrefs::SetString(kDateKey, KVX::Core::FormatUtcDate(date));
  for (int slice = 0; slice < kSlices; ++slice) {
    const WheelItem& item = wheelItems[static_cast<size_t>(slice)];
    EncryptedPlayerPrefs::SetString(SliceKey("wspin_item_", slice), engine::EnumName(item.item));
    EncryptedPlayerPrefs::SetInt(SliceKey("wspin_item_q_", slice), item.quantity);
    EncryptedPlayerPrefs::SetInt(SliceKey("wspin_item_l_", slice), static_cast<int>(item.level));
  }
}

// Emptying the date is enough: LoadLayout checks it first and then ignores the slice keys that
// remain.
void WheelDraw::ForgetLayout() { EncryptedPlayerPrefs::SetString(kDateKey, ""); }

std::vector<int> WheelDraw::SlicesOf(WheelItem::Level level) const {
  std::vector<int> slices;
  for (int slice = 0; slice < kSlices; ++slice) {
    if (wheelItems[static_cast<size_t>(slice)].level == level) slices.push_back(slice);
  }
  return slices;
}

// Draws a level by percentage, then a slice of that level. On a near miss it records the rich
// slice in richSlice and returns a neighbour of it instead.
int WheelDraw::ComputeReward() {
  const int a = Draw(0, 100000);
  const int b = Draw(0, 100000);
  // Gives 0.0 to 99.9 in steps of 0.1. With rich at 8 and medium at 32, a = 45037 gives 3.7 and is
  // rich, 23.7 is medium, and 40.0 or more is cheap.
  float c = static_cast<float>(a % 1000) / 10.0f;
  const float richPerc = Percentage(WheelItem::Level::rich);
  const float mediumPerc = Percentage(WheelItem::Level::medium);
  // The near-win value is per thousand.
  const bool nearMiss =
      static_cast<float>(b % 1000) < nearWinValue && c > richPerc && !SlicesOf(WheelItem::Level::rich).empty();
  if (nearMiss) {
    // The flag is only raised here. The caller lowers it through NearWinActive(false); while it
    // stays up, the next call also returns a neighbour.
    nearWinActive = true;
    // Just under the rich limit, 7.999 for 8, so the choice below lands on rich.
    c = richPerc - 0.001f;
  }
  WheelItem::Level level = c < richPerc                ? WheelItem::Level::rich
                           : c < richPerc + mediumPerc ? WheelItem::Level::medium
                                                       : WheelItem::Level::cheap;
  std::vector<int> slices = SlicesOf(level);
  // A level whose count is zero has no slices; another level then steps in, which keeps n from
  // being zero in the modulo below.
  for (WheelItem::Level other : {WheelItem::Level::cheap, WheelItem::Level::medium, WheelItem::Level::rich}) {
    if (!slices.empty()) break;
    slices = SlicesOf(other);
  }
  const int n = static_cast<int>(slices.size());
  int k = Draw(0, 10000) % n;
  // What is compared is the position within the level's list, not the slice number, so position 0
  // is redrawn after a 0 from another level too. With one slice a repeat is unavoidable, and after
  // the last try it is accepted.
  for (int tries = 0; k == lastSliceIndex && n > 1 && tries < kMaxRedraws; ++tries) k = Draw(0, 10000) % n;
  lastSliceIndex = k;
  const int target = slices[static_cast<size_t>(k)];
  if (!nearWinActive) return target;
  richSlice = target;
  nearWinDirection = Draw(0, 100000) % 100 <= 50 ? -1 : 1;
  // Adding kSlices keeps the sum from going negative: target 0 with direction -1 gives 7, and
  // target 7 with direction 1 gives 0.
  return (target + nearWinDirection + kSlices) % kSlices;
}

bool WheelDraw::GetYourReward(const WheelItem& prize) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  if (!profile) return false;
  bool paid = true;
  switch (prize.item) {
    case WheelItemType::Car:
      if (auto* car = nextCarToWin != CarId::None ? profile->GetPlayerData(nextCarToWin) : nullptr;
          car && !carAvailableForReward.empty()) {
        car->UnlockCar();
        // The won car must be noted before CheckForAvailableCars, which draws a new nextCarToWin.
        UIGaragePage::lastWonCarId = nextCarToWin;
        CheckForAvailableCars();
      } else {
        paid = false;
      }
      break;
    case WheelItemType::Coin: profile->SetCoins(profile->Coins() + static_cast<float>(prize.quantity)); break;
    case WheelItemType::Diamond: profile->SetDiamonds(profile->Diamonds() + prize.quantity); break;
    case WheelItemType::Fuel:
      if (fuel) fuel->SetFuel(fuel->Fuel() + prize.quantity);
      break;
    case WheelItemType::ExtraSpin: profile->SetExtraSpin(profile->ExtraSpin() + prize.quantity); break;
    case WheelItemType::FuelFreeze:
      if (fuel) fuel->StartFuelFreeze();
      break;
  }
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  return paid;
}

void WheelDraw::CheckForAvailableCars() {
  SetupAvailableWheelCars();
  if (carAvailableForReward.empty()) {
    // The car slice takes a rich prize that is not on the wheel: one from what the rich draw left in its pool.
    const std::vector<WheelItem>& rich = pools[static_cast<size_t>(WheelItem::Level::rich)];
    const bool any =
        std::any_of(rich.begin(), rich.end(), [](const WheelItem& item) { return item.item != WheelItemType::Car; });
    // Only the first car slice is replaced, since the loop stops after it.
    for (WheelItem& item : wheelItems) {
      if (item.item != WheelItemType::Car) continue;
      if (!any) {
        engine::Log::Warning("WheelDraw: the rich pool has no prize to replace the car; coins stand in");
        item = FallbackPrize(WheelItem::Level::rich);
      } else {
        int index = Draw(0, static_cast<int>(rich.size()));
        while (rich[static_cast<size_t>(index)].item == WheelItemType::Car)
          index = Draw(0, static_cast<int>(rich.size()));
        item = rich[static_cast<size_t>(index)];
        // The slice keeps counting as rich for SlicesOf, whatever level the pool entry carries.
        item.level = WheelItem::Level::rich;
      }
      break;
    }
  }
  // Saving also stores a date again, so a layout given up by ForgetLayout can be loaded once more.
  SaveWheelConfiguration();
}

}  // namespace torvane
