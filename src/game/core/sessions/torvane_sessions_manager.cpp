#include "game/core/sessions/torvane_sessions_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/core/collaborators.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time/date_time_manager.h"

#include <algorithm>
#include <cmath>

namespace {

using Prefs = EncryptedPlayerPrefs;
using KVX::Core::TimeSpan;

constexpr std::string_view kFirstLaunchKey = "fl";
constexpr std::string_view kFirstSessionKey = "fld";
constexpr std::string_view kFirstSessionValidKey = "fldv";
constexpr std::string_view kLastBeginKey = "lsbd";
constexpr std::string_view kLastBeginValidKey = "lsbdv";
constexpr std::string_view kLastEndKey = "lsed";
constexpr std::string_view kLastEndValidKey = "lsedv";
constexpr std::string_view kCounterKey = "session_counter_key";
constexpr std::string_view kTimerCountKey = "tc";
constexpr float kValidationTimeoutSeconds = 30;

std::string Indexed(std::string_view key, size_t index) { return fmt::format("{}{}", key, index); }

bool StoredFlag(std::string_view key) { return Prefs::GetInt(key, 0) == 1; }
void StoreFlag(std::string_view key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

int64_t WholeMilliseconds(TimeSpan span) { return std::chrono::floor<std::chrono::milliseconds>(span).count(); }

}  // namespace

void TorvaneSessionsManager::Describe(engine::TypeInfo<TorvaneSessionsManager>& type) {
  type.Field("onSessionBegin", &TorvaneSessionsManager::onSessionBegin)
      .Field("onSessionEnd", &TorvaneSessionsManager::onSessionEnd)
      .Field("onTimerExpired", &TorvaneSessionsManager::onTimerExpired);
}

void TorvaneSessionsManager::OnCreate() {
  RegisterInstance();
  GetNode()->SetPersistent(true);
  // Made before this manager in the start-up scene. Missing, the sessions run on the device's clock, as unvalidated.
  trustedTime = KVX::Core::Require(*this, DateTimeManager::Instance(), "DateTimeManager of the start-up scene");
  firstUnpause = true;
  sessionGuard = false;
  sessionHasBegun = false;
  beginPending = false;
  firstSessionBegin = Prefs::GetUtcDate(kFirstSessionKey);
  firstSessionDateIsValid = StoredFlag(kFirstSessionValidKey);
  lastSessionBegin = Prefs::GetUtcDate(kLastBeginKey);
  lastSessionBeginDateIsValid = StoredFlag(kLastBeginValidKey);
  lastSessionEnd = Prefs::GetUtcDate(kLastEndKey);
  lastSessionEndDateIsValid = StoredFlag(kLastEndValidKey);
  LoadTimers();
}

void TorvaneSessionsManager::OnBegin() {
  if (!sessionGuard && !beginPending) BeginSession();
}

void TorvaneSessionsManager::OnFrame() {
  // Only while a session is open: on a desktop frames go on in the background, and the time away is counted at the
  // next begin.
  if (sessionHasBegun && sessionGuard) UpdateTimersByFrame();
}

void TorvaneSessionsManager::OnAppPause(bool paused) {
  if (beginPending) return;
  if (paused) {
    if (sessionGuard) EndSession();
  } else if (!sessionGuard) {
    BeginSession();
  }
}

void TorvaneSessionsManager::OnAppQuit() {
  if (!beginPending && sessionGuard) EndSession();
}

int64_t TorvaneSessionsManager::TickCount() const {
  return static_cast<int64_t>(std::nearbyint(GetWorld().GetFrameClock().Seconds() * 1000));
}

void TorvaneSessionsManager::TrustedNow(UtcDate& now, bool& valid) const {
  if (const DateTimeManager* time = trustedTime.Get()) {
    time->GetDate(now, valid);
    return;
  }
  now = UtcDate::FromTicks(GetWorld().GetWallClock().NowTicks());
  valid = false;
}

void TorvaneSessionsManager::BeginSession() {
  KVX::Core::Asserts::Assert(!sessionGuard, "a session begins while one is open");
  sessionGuard = true;
  // A stored session end means a session has ended, even when "fl" says otherwise: a profile save stores the end
  // during the first session, and a process killed after it never clears "fl". Its time away counts as any other.
  firstLaunch = Prefs::GetInt(kFirstLaunchKey, 1) == 1 && !Prefs::HasKey(kLastEndKey);
  sessionCounter = Prefs::GetInt(kCounterKey, -1) + 1;
  Prefs::SetInt(kCounterKey, sessionCounter);
  Prefs::Save();
  if (!firstLaunch) {
    if (!firstUnpause) {
      lastSessionBegin = currentSessionBegin;
      lastSessionBeginDateIsValid = currentSessionBeginDateIsValid;
    }
    // The time away is measured from the last session's end.
    currentSessionBegin = lastSessionEnd;
  }

  DateTimeManager* time = trustedTime.Get();
  if (!time) {
    UtcDate now;
    bool valid = false;
    TrustedNow(now, valid);
    secsPassedSinceLastSessionEnd = KVX::Core::WholeSeconds(now - currentSessionBegin);
    currentSessionBegin = now;
    currentSessionBeginDateIsValid = valid;
    StartSession();
    return;
  }

  if (firstUnpause) {
    beginPending = true;
    engine::Ref<TorvaneSessionsManager> self = this;
    time->GetDeltaSecondsAsync(currentSessionBegin, currentSessionBeginDateIsValid, secsPassedSinceLastSessionEnd,
                               [self](UtcDate date, bool valid, int64_t) {
                                 if (TorvaneSessionsManager* sessions = self.Get())
                                   sessions->FinishFirstBegin(date, valid);
                               });
    return;
  }

  engine::Ref<TorvaneSessionsManager> self = this;
  time->GetDeltaSecondsWithValidation(currentSessionBegin, currentSessionBeginDateIsValid,
                                      secsPassedSinceLastSessionEnd, kValidationTimeoutSeconds, [self](bool confirmed) {
                                        TorvaneSessionsManager* sessions = self.Get();
                                        if (!sessions || !confirmed) return;
                                        if (!sessions->currentSessionBeginDateIsValid)
                                          sessions->currentSessionBeginDateIsValid = true;
                                        if (sessions->firstLaunch) {
                                          sessions->firstSessionDateIsValid = true;
                                          StoreFlag(kFirstSessionValidKey, true);
                                        }
                                        StoreFlag(kLastBeginValidKey, true);
                                        Prefs::Save();
                                      });
  StartSession();
}

void TorvaneSessionsManager::FinishFirstBegin(UtcDate date, bool valid) {
  beginPending = false;
  currentSessionBegin = date;
  currentSessionBeginDateIsValid = valid;
  secsPassedSinceLastSessionEnd = KVX::Core::WholeSeconds(date - lastSessionEnd);
  StartSession();
}

void TorvaneSessionsManager::StartSession() {
  if (firstLaunch) {
    secsPassedSinceLastSessionEnd = 0;
    firstSessionBegin = currentSessionBegin;
    firstSessionDateIsValid = currentSessionBeginDateIsValid;
    Prefs::SetUtcDate(kFirstSessionKey, firstSessionBegin);
    StoreFlag(kFirstSessionValidKey, firstSessionDateIsValid);
  }
  Prefs::SetUtcDate(kLastBeginKey, currentSessionBegin);
  StoreFlag(kLastBeginValidKey, currentSessionBeginDateIsValid);
  firstUnpause = false;
  Prefs::Save();
  UpdateTimersForTimeAway();
  ReportSessionBegin();
  sessionHasBegun = true;
  onSessionBegin.Invoke();
}

void TorvaneSessionsManager::ReportSessionBegin() const {
  int days = 0;
  GetDaysPassedSinceFirstSession(days);
  engine::Log::Info(
      "*** SESSION BEGIN ***\nFirst session: {}\nSession counter: {}\nDays passed since first session: {}\n"
      "Last session begin: {}\nLast session end: {}\nSession begin: {}\nSeconds passed: {}\nSession begin is valid: {}",
      firstLaunch, sessionCounter, days, KVX::Core::FormatUtcDate(lastSessionBegin),
      KVX::Core::FormatUtcDate(lastSessionEnd), KVX::Core::FormatUtcDate(currentSessionBegin),
      secsPassedSinceLastSessionEnd, currentSessionBeginDateIsValid);
}

void TorvaneSessionsManager::StoreSessionEnd() {
  UtcDate now;
  bool valid = false;
  TrustedNow(now, valid);
  // The stored end never moves backwards, so a clock set back cannot give the time away twice.
  if (now >= lastSessionEnd) {
    lastSessionEnd = now;
    lastSessionEndDateIsValid = valid;
  }
  Prefs::SetUtcDate(kLastEndKey, lastSessionEnd);
  StoreFlag(kLastEndValidKey, lastSessionEndDateIsValid);
}

void TorvaneSessionsManager::EndSession() {
  if (firstLaunch) Prefs::SetInt(kFirstLaunchKey, 0);
  lastSessionBegin = currentSessionBegin;
  lastSessionBeginDateIsValid = currentSessionBeginDateIsValid;
  StoreSessionEnd();
  TimeSpan duration{};
  GetSessionTimeSpan(duration);
  engine::Log::Info("*** SESSION END ***\nSession duration: {}\nLast session begin: {}\nLast session end: {}",
                    KVX::Core::FormatTimeSpan(duration), KVX::Core::FormatUtcDate(lastSessionBegin),
                    KVX::Core::FormatUtcDate(lastSessionEnd));
  onSessionEnd.Invoke();
  StoreTimers();
  Prefs::Save();
  KVX::Core::Asserts::Assert(sessionGuard, "a session ends that was not open");
  sessionGuard = false;
}

void TorvaneSessionsManager::StoreTimersAndSessionEnd() {
  if (!sessionHasBegun || !sessionGuard) return;
  StoreSessionEnd();
  StoreTimers();
}

void TorvaneSessionsManager::LoadTimers() {
  const int count = std::max(0, Prefs::GetInt(kTimerCountKey, 0));
  timers.clear();
  timers.reserve(static_cast<size_t>(count));
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
    Timer timer;
    timer.id = Prefs::GetString(Indexed("tid", i), "");
    timer.expireDate = Prefs::GetUtcDate(Indexed("ted", i));
    timer.elapsedTime = KVX::Core::Milliseconds(Prefs::GetLong(Indexed("tet", i), 0));
    timer.remainingTime = KVX::Core::Milliseconds(Prefs::GetLong(Indexed("trt", i), 0));
    timers.push_back(std::move(timer));
  }
  timersTimestamp = TickCount();
}

void TorvaneSessionsManager::StoreTimers() {
  Prefs::SetInt(kTimerCountKey, static_cast<int>(timers.size()));
  for (size_t i = 0; i < timers.size(); ++i) {
    const Timer& timer = timers[i];
    Prefs::SetString(Indexed("tid", i), timer.id);
    Prefs::SetUtcDate(Indexed("ted", i), timer.expireDate);
    Prefs::SetLong(Indexed("tet", i), WholeMilliseconds(timer.elapsedTime));
    Prefs::SetLong(Indexed("trt", i), WholeMilliseconds(timer.remainingTime));
  }
}

void TorvaneSessionsManager::RemoveTimerAt(size_t index) {
  timers[index] = std::move(timers.back());
  timers.pop_back();
}

void TorvaneSessionsManager::UpdateTimersForTimeAway() {
  timersTimestamp = TickCount();
  const TimeSpan away = KVX::Core::Seconds(std::max<int64_t>(0, secsPassedSinceLastSessionEnd));
  // From the end, by index: listeners may set or remove timers while they hear of one.
  for (size_t i = timers.size(); i-- > 0;) {
    if (i >= timers.size()) continue;
    Timer& timer = timers[i];
    timer.elapsedTime += away;
    timer.remainingTime -= away;
    if (currentSessionBegin < timer.expireDate) continue;
    KVX::Core::Asserts::Assert(timer.remainingTime <= TimeSpan::zero(),
                               fmt::format("TotalSeconds: {}", KVX::Core::TotalSeconds(timer.remainingTime)));
    Timer expired = timer;
    expired.remainingTime = TimeSpan::zero();
    RemoveTimerAt(i);
    onTimerExpired.Invoke(expired);
  }
}

void TorvaneSessionsManager::UpdateTimersByFrame() {
  const int64_t now = TickCount();
  const TimeSpan delta = KVX::Core::Milliseconds(now - timersTimestamp);
  timersTimestamp = now;
  for (size_t i = timers.size(); i-- > 0;) {
    if (i >= timers.size()) continue;
    Timer& timer = timers[i];
    timer.elapsedTime += delta;
    timer.remainingTime -= delta;
    if (timer.remainingTime > TimeSpan::zero()) continue;
    Timer expired = timer;
    expired.remainingTime = TimeSpan::zero();
    RemoveTimerAt(i);
    onTimerExpired.Invoke(expired);
  }
}

void TorvaneSessionsManager::SetTimer(std::string_view id, TimeSpan duration, bool resetTime) {
  UtcDate now;
  bool valid = false;
  TrustedNow(now, valid);
  auto found = std::find_if(timers.begin(), timers.end(), [&](const Timer& timer) { return timer.id == id; });
  if (found == timers.end()) {
    timers.push_back(Timer{std::string(id), now + duration, TimeSpan::zero(), duration});
    return;
  }
  if (resetTime) found->elapsedTime = TimeSpan::zero();
  found->remainingTime = duration - found->elapsedTime;
  // The expiry follows what is left, so that a restart or a long absence ends the timer when its count does.
  found->expireDate = now + found->remainingTime;
}

bool TorvaneSessionsManager::RemoveTimer(std::string_view id) {
  for (size_t i = 0; i < timers.size(); ++i) {
    if (timers[i].id != id) continue;
    RemoveTimerAt(i);
    return true;
  }
  return false;
}

bool TorvaneSessionsManager::TryGetTimer(std::string_view id, Timer& timer) const {
  for (const Timer& each : timers) {
    if (each.id != id) continue;
    timer = each;
    return true;
  }
  timer = Timer{};
  return false;
}

bool TorvaneSessionsManager::HasTimer(std::string_view id) const {
  return std::any_of(timers.begin(), timers.end(), [&](const Timer& timer) { return timer.id == id; });
}

bool TorvaneSessionsManager::GetSessionTimeSpan(TimeSpan& timeSpan) const {
  UtcDate now;
  bool valid = false;
  TrustedNow(now, valid);
  timeSpan = now - currentSessionBegin;
  return valid || currentSessionBeginDateIsValid;
}

bool TorvaneSessionsManager::GetDaysPassedSinceFirstSession(int& daysPassed) const {
  UtcDate now;
  bool valid = false;
  TrustedNow(now, valid);
  daysPassed = static_cast<int>(std::chrono::floor<std::chrono::days>(now - firstSessionBegin).count());
  return valid || firstSessionDateIsValid;
}

TORVANE_REGISTER(TorvaneSessionsManager);
