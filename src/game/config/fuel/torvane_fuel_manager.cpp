#include "game/config/fuel/torvane_fuel_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/progress_links.h"
#include "game/core/collaborators.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time/date_time_manager.h"

#include <algorithm>
#include <cmath>

namespace {

using KVX::Core::TimeSpan;
using KVX::Core::TotalSeconds;

TimeSpan FromSeconds(double seconds) {
  return TimeSpan(static_cast<int64_t>(std::llround(seconds * engine::kTicksPerSecond)));
}

}  // namespace

void TorvaneFuelManager::Describe(engine::TypeInfo<TorvaneFuelManager>& type) {
  type.Handler("OnFuelTimerExpired", &TorvaneFuelManager::OnFuelTimerExpired)
      .Handler("FuelManagerSessionEnd", &TorvaneFuelManager::FuelManagerSessionEnd);
}

void TorvaneFuelManager::OnCreate() {
  RegisterInstance();
  GetNode()->SetPersistent(true);
  // All three come before the fuel in the start-up scene; each one missing is reported, and the tank runs without it.
  const TorvaneDataLoader* config =
      KVX::Core::Require(*this, TorvaneDataLoader::Instance(), "TorvaneDataLoader, for the tank's tuning");
  sessionsManager = KVX::Core::Require(*this, TorvaneSessionsManager::Instance(),
                                       "TorvaneSessionsManager before the fuel, whose timers refill it");
  trustedTime = KVX::Core::Require(*this, DateTimeManager::Instance(), "DateTimeManager, for the refill's dates");
  if (config) {
    maxFuel = config->GetFuelVisibleInBar();
    // The refill divides by its period, and a freeze of no length would never show: keep the built-in ones.
    if (const float minutes = config->GetFuelSingleRefillTime(); minutes > 0) {
      fuelFillTime = FromSeconds(minutes * 60.0);
    } else {
      engine::Log::Warning("TorvaneFuelManager: a refill time of {} minutes cannot refill; {} minutes serve", minutes,
                           TotalSeconds(fuelFillTime) / 60);
    }
    if (const float hours = config->GetFuelFreezeTime(); hours > 0) {
      fuelFreezeTime = FromSeconds(hours * 3600.0);
    } else {
      engine::Log::Warning("TorvaneFuelManager: a freeze of {} hours is none; {} hours serve", hours,
                           TotalSeconds(fuelFreezeTime) / 3600);
    }
  }
  fuel = EncryptedPlayerPrefs::GetInt(kFuelKey, maxFuel);
  if (fuel < 0) {
    engine::Log::Warning("TorvaneFuelManager: the stored fuel {} is damaged; the tank starts full", fuel);
    fuel = maxFuel;
  }
  // Without the sessions no refill is ever heard of, and the tank never fills.
  if (TorvaneSessionsManager* sessions = Sessions()) {
    sessions->onSessionEnd.AddTarget(GetNode(), "FuelManagerSessionEnd");
    sessions->onTimerExpired.AddTarget(GetNode(), "OnFuelTimerExpired");
  }
}

TorvaneSessionsManager* TorvaneFuelManager::Sessions() const { return sessionsManager.Get(); }

void TorvaneFuelManager::SetFuel(int value) {
  fuel = value;
  TorvaneSessionsManager* sessions = Sessions();
  if (!sessions) return;
  if (value >= maxFuel) {
    sessions->RemoveTimer(kFuelFillTimerId);
  } else if (!sessions->HasTimer(kFuelFillTimerId)) {
    // Only a new refill starts here: a spend or a gift must not move the next unit further away.
    sessions->SetTimer(kFuelFillTimerId, fuelFillTime, false);
  }
}

float TorvaneFuelManager::RemainingFuelTimer() const {
  if (fuel >= maxFuel) return -1;
  const int missing = maxFuel - fuel;
  const double period = TotalSeconds(fuelFillTime);
  Timer timer;
  if (const TorvaneSessionsManager* sessions = Sessions(); sessions && sessions->TryGetTimer(kFuelFillTimerId, timer))
    return static_cast<float>(TotalSeconds(timer.remainingTime) + (missing - 1) * period);
  return static_cast<float>(missing * period);
}

float TorvaneFuelManager::RemainingFuelTimerNextSlot() const {
  Timer timer;
  const TorvaneSessionsManager* sessions = Sessions();
  if (!sessions || !sessions->TryGetTimer(kFuelFillTimerId, timer)) return 0;
  return static_cast<float>(TotalSeconds(timer.remainingTime));
}

KVX::Core::TimeSpan TorvaneFuelManager::FuelFreezeTimer() const {
  Timer timer;
  const TorvaneSessionsManager* sessions = Sessions();
  if (!sessions || !sessions->TryGetTimer(kFuelFreezeTimerId, timer)) return -KVX::Core::Seconds(1);
  return timer.remainingTime;
}

bool TorvaneFuelManager::IsFuelFreezeActive() const {
  const TorvaneSessionsManager* sessions = Sessions();
  return sessions && sessions->HasTimer(kFuelFreezeTimerId);
}

void TorvaneFuelManager::StartFuelFreeze() {
  if (TorvaneSessionsManager* sessions = Sessions()) {
    sessions->SetTimer(kFuelFreezeTimerId, fuelFreezeTime, true);
    sessions->RemoveTimer(kFuelFillTimerId);
  }
  if (const ProgressLinks& links = GetProgressLinks(); links.showCurrenciesItem) links.showCurrenciesItem(true);
}

void TorvaneFuelManager::StoreFuel() const { EncryptedPlayerPrefs::SetInt(kFuelKey, fuel); }

void TorvaneFuelManager::FuelManagerSessionEnd() { StoreFuel(); }

void TorvaneFuelManager::OnFuelTimerExpired(Timer timer) {
  if (timer.id == kFuelFreezeTimerId) {
    // The refill starts again from a full period, and only where there is room for a unit.
    if (TorvaneSessionsManager* sessions = Sessions(); sessions && fuel < maxFuel)
      sessions->SetTimer(kFuelFillTimerId, fuelFillTime, true);
    return;
  }
  if (timer.id == kFuelFillTimerId) Refill(timer);
}

void TorvaneFuelManager::Refill(const Timer& timer) {
  KVX::Core::UtcDate now;
  bool valid = false;
  if (const DateTimeManager* time = trustedTime.Get()) {
    time->GetDate(now, valid);
  } else {
    now = KVX::Core::UtcDate::FromTicks(GetWorld().GetWallClock().NowTicks());
  }
  // The periods that passed since this unit fell due, while the game was closed or in the background.
  const double periods = TotalSeconds(now - timer.expireDate) / TotalSeconds(fuelFillTime);
  const double whole = periods > 0 ? std::floor(periods) : 0;
  const auto due = static_cast<int64_t>(1 + std::min(whole, static_cast<double>(maxFuel)));
  // Refills stop at the capacity; fuel above it, from a reward, stays.
  const auto refilled = std::min<int64_t>(fuel + due, maxFuel);
  fuel = static_cast<int>(std::max<int64_t>(fuel, refilled));
  if (fuel < maxFuel) {
    const double fraction = periods > 0 ? periods - whole : 0;
    const double nextSeconds = (1 - fraction) * TotalSeconds(fuelFillTime);
    engine::Log::Info("frac: {}, seconds for next fuel: {}", fraction, nextSeconds);
    if (TorvaneSessionsManager* sessions = Sessions())
      sessions->SetTimer(kFuelFillTimerId, FromSeconds(nextSeconds), true);
  }
  if (const ProgressLinks& links = GetProgressLinks(); links.updateCurrenciesItem) links.updateCurrenciesItem();
}

TORVANE_REGISTER(TorvaneFuelManager);
