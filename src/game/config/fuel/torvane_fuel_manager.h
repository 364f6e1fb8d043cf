#pragma once

#include "game/core/manager.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/core/time/utc_date.h"

#include <string_view>

class DateTimeManager;

/// The fuel that each run costs: units owned, one unit refilled per refill period up to the capacity, and the fuel
/// freeze, a period in which runs cost nothing. Both periods are persistent timers of the sessions manager ("ff"
/// refill, "fs" freeze), so they run on while the game is closed, on trusted time.
///
/// Rewards may raise the fuel above the capacity; no unit is refilled while it is at or above it, and a refill never
/// takes fuel away. A running refill keeps its schedule when fuel is spent or given. The fuel is stored under "f" at
/// every session end and, once the session has begun, with every profile save.
///
/// Collaborators: required, from its creation, the start-up scene's configuration loader, sessions manager and
/// trusted time, all made before it. Each missing one is reported and the tank goes on without it: the built-in
/// tuning, no refill at all, or the device's clock for the refill's dates.
class TorvaneFuelManager : public Manager<TorvaneFuelManager> {
  TORVANE_COMPONENT(TorvaneFuelManager, Manager<TorvaneFuelManager>)

 public:
  using Timer = TorvaneSessionsManager::Timer;
  using TimeSpan = KVX::Core::TimeSpan;

  static constexpr std::string_view kFuelKey = "f";
  static constexpr std::string_view kFuelFillTimerId = "ff";
  static constexpr std::string_view kFuelFreezeTimerId = "fs";

  static void Describe(engine::TypeInfo<TorvaneFuelManager>& type);
  static TorvaneFuelManager* Instance() { return Get(); }

  void OnCreate();

  int Fuel() const { return fuel; }
  /// Spending and gifts: below the capacity a refill runs (a running one keeps its progress), at or above it none.
  /// Does not save.
  void SetFuel(int value);
  int MaxFuel() const { return maxFuel; }
  TimeSpan FuelFillTime() const { return fuelFillTime; }
  TimeSpan FuelFreezeTime() const { return fuelFreezeTime; }

  /// Seconds until the tank is full; -1 when it is.
  float RemainingFuelTimer() const;
  /// Seconds until the next unit; 0 when no refill runs.
  float RemainingFuelTimerNextSlot() const;
  /// What is left of the freeze; -1 second when none runs.
  TimeSpan FuelFreezeTimer() const;
  bool IsFuelFreezeActive() const;
  /// Starts the freeze at its full length, also over a running one, and stops the refill meanwhile.
  void StartFuelFreeze();

  /// Writes the fuel under "f" without flushing.
  void StoreFuel() const;

  void OnFuelTimerExpired(Timer timer);
  void FuelManagerSessionEnd();

 private:
  TorvaneSessionsManager* Sessions() const;

  engine::Ref<TorvaneSessionsManager> sessionsManager;
  engine::Ref<DateTimeManager> trustedTime;
  void Refill(const Timer& timer);

  TimeSpan fuelFillTime = std::chrono::minutes(7);
  TimeSpan fuelFreezeTime = std::chrono::hours(24);
  int maxFuel = 6;
  int fuel = 6;
};
