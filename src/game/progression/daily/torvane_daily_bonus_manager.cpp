/*
 * Counts the days of a five-day streak from session starts and credits a day's reward on request.
 * SetupDailyBonus is the entry: it runs at creation, at session begin and when forced, fills the
 * reward list once through Initialize, then advances or breaks the streak in EncryptedPlayerPrefs
 * and leaves flags there for the popups. Counting and paying are separate steps: the popup calls
 * AssignDailyBonusReward and then MarkTodayPaid, whose stamp is built from the stored date and
 * streak day that the count wrote. A broken streak's day is kept under its own key, from which
 * RestoreDailyBonusStreak brings it back.
 */
#include "game/progression/daily/torvane_daily_bonus_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/core_utils.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/pages/garage/ui_garage_page.h"
#include "game/progression/types/location_cars.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <cmath>

using KVX::Core::UtcDate;
using torvane::BoosterType;
using torvane::CarId;
using torvane::DailyBonus;
using torvane::DailyBonusData;

namespace {

// A double, so that a tick difference divides into fractional days, which SetupDailyBonus
// truncates: 1.9 days count as 1 and 0.9 as 0.
constexpr double kTicksPerDay = 86400.0 * engine::kTicksPerSecond;
// A mystery reward that is itself a mystery would draw for ever; so deep is the limit.
constexpr int kMaxRewardDepth = 4;

void UpdateCurrencyBar() {
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
}

}  // namespace

// The session event finds its target by node and name, so the name registered here has to match
// the one OnCreate and OnDestroy pass to onSessionBegin.
void TorvaneDailyBonusManager::Describe(engine::TypeInfo<TorvaneDailyBonusManager>& type) {
  type.Handler("SetupDailyBonus", &TorvaneDailyBonusManager::SetupDailyBonus)
      .Handler("OnDailyBonusSessionBegin", &TorvaneDailyBonusManager::OnDailyBonusSessionBegin);
}

// Checks once directly and then listens: a session that began before this manager existed is
// handled by the direct call, later ones by the handler.
void TorvaneDailyBonusManager::OnCreate() {
  // Not registered: every request finds the manager by search.
  SetupDailyBonus(false);
  if (TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance()) {
    sessions->onSessionBegin.AddTarget(GetNode(), engine::Name("OnDailyBonusSessionBegin"));
  }
}

void TorvaneDailyBonusManager::OnDestroy() {
  if (TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance()) {
    sessions->onSessionBegin.RemoveTarget(GetNode(), engine::Name("OnDailyBonusSessionBegin"));
  }
  UnregisterInstance();
}

void TorvaneDailyBonusManager::OnDailyBonusSessionBegin() { SetupDailyBonus(false); }

// Without a sessions manager there is no date to count from, so nothing is touched. The first
// unforced run finds the entered flag at 0, skips the counting and only sets that flag at the end;
// day 1 is then counted by a later check.
void TorvaneDailyBonusManager::SetupDailyBonus(bool forceDailyBonus) {
  const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
  if (!sessions) return;
  const UtcDate sessionBegin = sessions->GetCurrentSessionBegin();
  if (!initialized) Initialize();

  const UIManager* ui = UIManager::Instance();
  // While the popup is in the stack the count stands still, so the day it shows and the stamp it
  // marks as paid cannot change under it.
  const bool popupOpen = ui && ui->IsPopupInStack(kDailyBonusPopup);
  if (!popupOpen && (EncryptedPlayerPrefs::GetInt(kFirstTimeEnteredKey, 0) == 1 || forceDailyBonus)) {
    dailyBonusDaysCounter = EncryptedPlayerPrefs::GetInt(kDaysCounterKey, -1);
    // The stored counter is 5 after a finished cycle. Anything outside -1 to 4 becomes -1, no
    // running streak, which makes the next counted day day 1 again.
    if (dailyBonusDaysCounter > MaxDailyBonusDays - 1 || dailyBonusDaysCounter < -1) dailyBonusDaysCounter = -1;
    const UtcDate lastDate = EncryptedPlayerPrefs::GetUtcDate(kLastDayKey);
    const bool neverCounted = lastDate.ticks == 0;
    const bool lastTrusted = EncryptedPlayerPrefs::GetInt(kLastDayValidKey, 0) == 1;
    const double days = static_cast<double>(sessionBegin.ticks - lastDate.ticks) / kTicksPerDay;
    // Clamped before the cast, because converting a double that does not fit an int is undefined.
    // The cast drops the fraction, and a clock set back gives a value below 1, which ends the
    // check.
    const int daysPassed = static_cast<int>(std::clamp(days, -1e6, 1e6));
    engine::Log::Info("*** 1 - DAILY BONUS, last day played: {}, days passed: {}, daysCounter: {}",
                      KVX::Core::FormatUtcDate(lastDate), daysPassed, dailyBonusDaysCounter);
    if (daysPassed < 1) return;
    // A streak never moves on two untrusted dates.
    if (!lastTrusted && !sessions->IsCurrentSessionBeginValid() && dailyBonusDaysCounter >= 0) return;
    // With no earlier date, daysPassed is only the distance from tick 0, so it is not handed to
    // the gift counters and neither refresh flag is raised.
    if (!neverCounted) {
      forceActiveMissionsUpdate = true;
      newsBadgdesActive = true;
      if (TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance()) {
        gifts->ResetGiftAndInviteDone(daysPassed);
      }
    }
    // Exactly one day carries the streak on: 3 becomes 4. A counter of -1 is first lifted to 0 and
    // becomes 1 after a gap of any length, so no buy-back is flagged when no streak was running.
    if (daysPassed == 1 || dailyBonusDaysCounter < 0) {
      dailyBonusDaysCounter = std::max(dailyBonusDaysCounter, 0) + 1;
      EncryptedPlayerPrefs::SetInt(kShowDailyBonusKey, 1);
      EncryptedPlayerPrefs::SetInt(kDaysInARowKey, dailyBonusDaysCounter);
    } else {
      // A running streak was missed by two days or more. The day that today would have been is
      // saved before the counter restarts: after 3 counted days, 4 is stored for the buy-back and
      // today becomes day 1.
      EncryptedPlayerPrefs::SetInt(kPrevDaysCounterKey, dailyBonusDaysCounter + 1);
      dailyBonusDaysCounter = 1;
      EncryptedPlayerPrefs::SetInt(kDaysInARowKey, 1);
      EncryptedPlayerPrefs::SetInt(kShowSequenceKey, 1);
    }
    EncryptedPlayerPrefs::SetInt(kDaysCounterKey, dailyBonusDaysCounter);
    // The session begin itself becomes the new base, so the next day falls due 24 hours after it
    // at the earliest. Its validity is stored beside it for the untrusted-dates test of the next
    // check.
    EncryptedPlayerPrefs::SetUtcDate(kLastDayKey, sessionBegin);
    EncryptedPlayerPrefs::SetInt(kLastDayValidKey, sessions->IsCurrentSessionBeginValid() ? 1 : 0);
  }
  EncryptedPlayerPrefs::SetInt(kFirstTimeEnteredKey, 1);
  EncryptedPlayerPrefs::Save();
  if (forceDailyBonus) {
    // The flag is stored before the request, so the popup stays due even when there is no root to
    // open it.
    DailyPopupHasToShow(true);
    RequestPopup();
  }
}

void TorvaneDailyBonusManager::RequestPopup() const {
  if (UIRoot* root = UIRoot::Instance()) root->ShowDailyBonusPopup();
}

// Runs on first need, from the daily check or from a payment. The booster and the car to win are
// settled here, ahead of the day that pays them, and their names stored so that a later start can
// offer the same prize.
void TorvaneDailyBonusManager::Initialize() {
  bonusList.clear();
  if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) {
    for (int id = 0; id < config->GetActiveDailyBonusesNumber(); ++id)
      bonusList.push_back(config->GetBonusDataById(id));
  }
  if (bonusList.size() < static_cast<size_t>(MaxDailyBonusDays)) {
    engine::Log::Warning("TorvaneDailyBonusManager: the daily bonus lists {} days of {}; the missing days pay nothing",
                         bonusList.size(), MaxDailyBonusDays);
  }
  initialized = true;

  const std::string storedBooster = EncryptedPlayerPrefs::GetString(kNextBoosterKey, "");
  const std::optional<BoosterType> parsed = engine::ParseEnum<BoosterType>(storedBooster);
  // Only boosters ordered before SurprisePack can be won. A stored name that does not parse, or
  // lies beyond that limit, is replaced by a random draw that is stored at once.
  if (parsed && static_cast<int>(*parsed) < static_cast<int>(BoosterType::SurprisePack)) {
    nextBoosterToWin = *parsed;
  } else {
    if (!storedBooster.empty()) engine::Log::Warning("TorvaneDailyBonusManager: no booster \"{}\"", storedBooster);
    nextBoosterToWin = static_cast<BoosterType>(torvane_detail::PlatformRandom().Range(0, 6));
    EncryptedPlayerPrefs::SetString(kNextBoosterKey, engine::EnumName(nextBoosterToWin));
  }

  const std::string storedCar = EncryptedPlayerPrefs::GetString(kNextCarKey, "");
  SetupAvailableDailyBonusCars();
  const CarId firstAvailable = carAvailableForReward.empty() ? CarId::None : carAvailableForReward.front();
  if (storedCar.empty()) {
    nextCarToWin = firstAvailable;
    EncryptedPlayerPrefs::SetString(kNextCarKey, engine::EnumName(nextCarToWin));
  } else {
    const std::optional<CarId> car = engine::ParseEnum<CarId>(storedCar);
    const bool available = car && std::find(carAvailableForReward.begin(), carAvailableForReward.end(), *car) !=
                                      carAvailableForReward.end();
    if (!car) engine::Log::Warning("TorvaneDailyBonusManager: no car \"{}\"", storedCar);
    // A stored car is kept only while it is still in the available list. Otherwise the first
    // available one steps in, and the key is left as it was.
    nextCarToWin = available ? *car : firstAvailable;
  }
}

// Looks at one car per open parking lot and keeps those whose record is still lockedByDaily. The
// order matters: Initialize takes the front, which is the car of the lowest such tier.
void TorvaneDailyBonusManager::SetupAvailableDailyBonusCars() {
  carAvailableForReward.clear();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  for (int tier = 0; tier < torvane::kLocationCount; ++tier) {
    if (profile->IsParkingLotLocked(tier)) continue;
    const CarId car = torvane::LocationCar(tier, torvane::kRankLockedCarIndex);
    if (const auto* record = profile->GetPlayerData(car); record && record->lockedByDaily) {
      carAvailableForReward.push_back(car);
    }
  }
}

// Does not ask whether the day was already paid; the popup does that through TodayPaid. The reward
// is copied to rewardItem first, so RewardGained reports it afterwards, including a fallback paid
// in place of a car.
void TorvaneDailyBonusManager::AssignDailyBonusReward(int daysInaRow, std::optional<DailyBonusData> misteryReward) {
  if (!initialized) Initialize();
  if (misteryReward) {
    rewardItem = *misteryReward;
  } else {
    if (bonusList.empty()) return;
    const int index = daysInaRow < 0 ? static_cast<int>(bonusList.size()) - 1 : daysInaRow;
    if (index >= static_cast<int>(bonusList.size())) {
      engine::Log::Warning("TorvaneDailyBonusManager: no reward for day {}", index + 1);
      return;
    }
    rewardItem = bonusList[static_cast<size_t>(index)];
  }
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  TorvaneFuelManager* fuel = TorvaneFuelManager::Instance();
  switch (rewardItem.bonusType) {
    case DailyBonus::Coin: profile->SetCoins(profile->Coins() + static_cast<float>(rewardItem.quantity)); break;
    case DailyBonus::Diamond: profile->SetDiamonds(profile->Diamonds() + rewardItem.quantity); break;
    case DailyBonus::Fuel:
      if (fuel) fuel->SetFuel(fuel->Fuel() + rewardItem.quantity);
      break;
    case DailyBonus::ExtraSpin:
      profile->SetExtraSpin(profile->ExtraSpin() + rewardItem.quantity);
      if (UIRoot* root = UIRoot::Instance()) root->CanSpinWheelButtonBounce(true);
      break;
    case DailyBonus::Boost:
      if (TorvaneBooster::Booster* booster = TorvaneBooster::Instance().GetBoosterById(nextBoosterToWin)) {
        if (!booster->equipped) {
          booster->TryBuying(1, true, true);
          booster->TryEquipping();
        }
      }
      // Only the stored name is reset. nextBoosterToWin keeps its value, so a mystery revealed
      // after the payment can still show the icon of the booster it paid.
      EncryptedPlayerPrefs::SetString(kNextBoosterKey, "");
      break;
    case DailyBonus::SpecialCar: {
      auto* record = nextCarToWin != CarId::None ? profile->GetPlayerData(nextCarToWin) : nullptr;
      if (record) {
        UIGaragePage::lastWonCarId = nextCarToWin;
        record->UnlockCar();
        EncryptedPlayerPrefs::SetString(kNextCarKey, "");
      } else if (!bonusList.empty() && bonusList.back().bonusType != DailyBonus::SpecialCar) {
        AssignDailyBonusReward(-1);
      } else {
        // The fallback day is itself a car: paying it would come back here for ever, so nothing is paid.
        engine::Log::Warning("TorvaneDailyBonusManager: no car to give and no other reward to pay instead");
      }
      if (const UIManager* ui = UIManager::Instance(); ui && ui->ActivePage()) {
        ui->ActivePage()->GetNode()->Send(engine::Name("OnRefreshRentedCars"));
      }
      break;
    }
    // A mystery has no value of its own: the popup draws the real prize and passes it as
    // misteryReward, so a bare mystery entry credits nothing.
    case DailyBonus::Mistery: break;
  }
  UpdateCurrencyBar();
}

// The pointer leads into bonusList, so it must not be kept across a call to Initialize, which
// refills the list.
const DailyBonusData* TorvaneDailyBonusManager::GetDailyBonusReward(int popupDayCounter) const {
  const int index = popupDayCounter - 1;
  return index >= 0 && index < static_cast<int>(bonusList.size()) ? &bonusList[static_cast<size_t>(index)] : nullptr;
}

// The counted date stays, so today is not counted twice. The new streak day also changes
// PaidDayStamp: a day paid as 1 and restored to 4 is unpaid again. The keys are only set here; the
// caller saves them.
void TorvaneDailyBonusManager::RestoreDailyBonusStreak() {
  const int counter = std::clamp(EncryptedPlayerPrefs::GetInt(kPrevDaysCounterKey, 1), 1, MaxDailyBonusDays);
  dailyBonusDaysCounter = counter;
  EncryptedPlayerPrefs::SetInt(kDaysCounterKey, counter);
  EncryptedPlayerPrefs::SetInt(kDaysInARowKey, counter);
}

namespace {
// Ticks 900 and streak day 3 give "900:3". A change in either part makes the day unpaid again.
std::string PaidDayStamp() {
  return std::to_string(EncryptedPlayerPrefs::GetUtcDate(TorvaneDailyBonusManager::kLastDayKey).ticks) + ":" +
         std::to_string(EncryptedPlayerPrefs::GetInt(TorvaneDailyBonusManager::kDaysInARowKey, 0));
}
}  // namespace

bool TorvaneDailyBonusManager::TodayPaid() const {
  return EncryptedPlayerPrefs::GetString(kPaidDayKey, "") == PaidDayStamp();
}

void TorvaneDailyBonusManager::MarkTodayPaid() { EncryptedPlayerPrefs::SetString(kPaidDayKey, PaidDayStamp()); }

// Reads the day saved at the last break, not the running streak: a saved 4 leaves 1 day, and
// DaysPassed then gives 4. Until a first break the current counter stands in.
int TorvaneDailyBonusManager::DaysRemaining() const {
  return MaxDailyBonusDays - EncryptedPlayerPrefs::GetInt(kPrevDaysCounterKey, dailyBonusDaysCounter);
}

// 0, no day counted yet, passes without a warning. A value out of range is reported as 0 too,
// which the calendar popup lifts to day 1.
int TorvaneDailyBonusManager::DaysInARow() const {
  const int days = EncryptedPlayerPrefs::GetInt(kDaysInARowKey, 0);
  if (days < 0 || days > MaxDailyBonusDays) {
    engine::Log::Warning("TorvaneDailyBonusManager: a streak day of {} is outside 1 to {}", days, MaxDailyBonusDays);
    return 0;
  }
  return days;
}

// Sets the streak past the date checks and leaves the last counted date alone. Since the streak
// day is part of the paid stamp, a value other than the paid one makes the popup pay again.
void TorvaneDailyBonusManager::TestDailyBonus(int days) {
  forceActiveMissionsUpdate = newsBadgdesActive = true;
  dailyBonusDaysCounter = days;
  EncryptedPlayerPrefs::SetInt(kDaysCounterKey, days);
  EncryptedPlayerPrefs::SetInt(kDaysInARowKey, days);
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(kDailyBonusPopup);
  }
}

// This flag and the two below live in the store, not in members, so a popup that is due can
// outlive this manager. The setters do not save.
bool TorvaneDailyBonusManager::DailyPopupHasToShow() const {
  return EncryptedPlayerPrefs::GetInt(kShowDailyBonusKey, 0) == 1;
}
void TorvaneDailyBonusManager::DailyPopupHasToShow(bool value) {
  EncryptedPlayerPrefs::SetInt(kShowDailyBonusKey, value ? 1 : 0);
}
bool TorvaneDailyBonusManager::DailyBonusSequencePopupHasToShow() const {
  return EncryptedPlayerPrefs::GetInt(kShowSequenceKey, 0) == 1;
}
void TorvaneDailyBonusManager::DailyBonusSequencePopupHasToShow(bool value) {
  EncryptedPlayerPrefs::SetInt(kShowSequenceKey, value ? 1 : 0);
}
bool TorvaneDailyBonusManager::ShowFirstTimeMissionPopup() const {
  return EncryptedPlayerPrefs::GetInt(kFirstTimeMissionPopupKey, 0) == 1;
}
void TorvaneDailyBonusManager::ShowFirstTimeMissionPopup(bool value) {
  EncryptedPlayerPrefs::SetInt(kFirstTimeMissionPopupKey, value ? 1 : 0);
}

TORVANE_REGISTER(TorvaneDailyBonusManager);
