/*
 * Measures time as a chain of differences: an update adds the real time since the last reading to
 * the total and the session, then moves the reading forward. Begin or resume opens a period from
 * the stored total; pause or quit ends it and writes the total back. sessionGuard is true while a
 * period is open, so a repeated pause, or a quit after a pause, adds nothing twice.
 */
#include "game/core/app/torvane_play_time_counter.h"

#include "engine/base/log.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/app/app_services.h"
#include "game/core/asserts.h"

float TorvanePlayTimeCounter::RealTime() const { return static_cast<float>(GetWorld().GetFrameClock().Seconds()); }

void TorvanePlayTimeCounter::OnCreate() {
  RegisterInstance();
  GetNode()->SetPersistent(true);
  sessionGuard = false;
  lastRecordedPlayTime = 0;
  currentSessionTime = 0;
  lastRecordedRealtimeSinceStartup = RealTime();
  saveOnRead = false;
}

void TorvanePlayTimeCounter::OnBegin() {
  currentSessionTime = 0;
  // A resume may already have opened the period, and opening it again would fail the assertion.
  if (!sessionGuard) OpenPeriod();
}

void TorvanePlayTimeCounter::OnAppPause(bool paused) {
  if (paused) {
    if (sessionGuard) EndPeriod();
  } else if (!sessionGuard) {
    OpenPeriod();
  }
}

void TorvanePlayTimeCounter::OnAppQuit() {
  if (sessionGuard) EndPeriod();
}

void TorvanePlayTimeCounter::OpenPeriod() {
  KVX::Core::Asserts::Assert(!sessionGuard, "a play-time period opens while one is open");
  sessionGuard = true;
  const engine::Preferences* preferences = GetAppServices().preferences;
  // The stored total replaces the one in memory; without preferences the count starts from 0.
  lastRecordedPlayTime = preferences ? preferences->GetFloat(kPlayTimeKey, 0) : 0;
  currentSessionTime = 0;
  // Restarting the reading leaves the background out: opened at 100, paused at 130 and resumed at
  // 500, the counter gains 30 seconds, not 400.
  lastRecordedRealtimeSinceStartup = RealTime();
}

void TorvanePlayTimeCounter::EndPeriod() {
  UpdatePlayTimeData();
  SavePlayTime();
  UpdatePlayTimeData();
  KVX::Core::Asserts::Assert(sessionGuard, "a play-time period ends that was not open");
  sessionGuard = false;
}

void TorvanePlayTimeCounter::UpdatePlayTimeData() {
  const float now = RealTime();
  const float delta = now - lastRecordedRealtimeSinceStartup;
  currentSessionTime += delta;
  lastRecordedPlayTime += delta;
  lastRecordedRealtimeSinceStartup = now;
}

void TorvanePlayTimeCounter::SavePlayTime() {
  engine::Preferences* preferences = GetAppServices().preferences;
  if (!preferences) return;
  preferences->SetFloat(kPlayTimeKey, lastRecordedPlayTime);
  if (const engine::Status saved = preferences->Save(); !saved) {
    engine::Log::Error("TorvanePlayTimeCounter: {}", saved.Error());
  }
}

float TorvanePlayTimeCounter::GetPlayTime() {
  UpdatePlayTimeData();
  if (saveOnRead) SavePlayTime();
  return lastRecordedPlayTime;
}

float TorvanePlayTimeCounter::GetSessionTime() {
  UpdatePlayTimeData();
  return currentSessionTime;
}

void TorvanePlayTimeCounter::OverridePlayTime(float time) {
  lastRecordedPlayTime = time;
  // Without this, the time since the previous reading would be added on top of the new total at
  // the next update.
  lastRecordedRealtimeSinceStartup = RealTime();
}

TORVANE_REGISTER(TorvanePlayTimeCounter);
