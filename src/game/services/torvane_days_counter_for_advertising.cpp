/*
 * Holds six daily advertising counts and the day number they belong to, mirrored in the encrypted
 * preferences. OnCreate loads the counts, each reported ad raises them and saves, and
 * AdvertisingDaysCounterSessionBegin zeroes them once the day number has grown. The stored day is
 * read only at session begin, so until that step runs the counts may still be those of an earlier
 * day.
 */
#include "game/services/torvane_days_counter_for_advertising.h"

#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/sessions/torvane_sessions_manager.h"

using Prefs = EncryptedPlayerPrefs;

void TorvaneDaysCounterForAdvertising::Describe(engine::TypeInfo<TorvaneDaysCounterForAdvertising>& type) {
  type.Handler("AdvertisingDaysCounterSessionBegin",
               &TorvaneDaysCounterForAdvertising::AdvertisingDaysCounterSessionBegin);
}

void TorvaneDaysCounterForAdvertising::OnCreate() {
  RegisterInstance();
  LoadCounters();
}

// The total goes up for every kind, and three kinds have a count of their own as well. Two
// FreeCoins videos and one Booster give a total of 3 and a booster count of 1; free-coins videos
// show only in the total.
void TorvaneDaysCounterForAdvertising::OnVideoAdShown(TorvaneCoinsService::VideoType type) {
  videosShownToday += 1;
  switch (type) {
    case TorvaneCoinsService::VideoType::SaveMe: saveMeVideosShownToday += 1; break;
    case TorvaneCoinsService::VideoType::FreeFuel: freeFuelVideosShownToday += 1; break;
    case TorvaneCoinsService::VideoType::Booster: boosterVideosShownToday += 1; break;
    case TorvaneCoinsService::VideoType::FreeCoins: break;
  }
  SaveCounters();
}

void TorvaneDaysCounterForAdvertising::OnInterstitialShown() {
  interstitialsShownToday += 1;
  SaveCounters();
}

void TorvaneDaysCounterForAdvertising::OnChartboostInterstitialShown() {
  chartboostInterstitialsShownToday += 1;
  SaveCounters();
}

void TorvaneDaysCounterForAdvertising::AdvertisingDaysCounterSessionBegin() {
  lastElapsedDaysAtToday = LoadLastElapsedDaysAtToday();
  // Stays 0 without a sessions manager, so the counts are then reset only if no day was ever
  // stored.
  int daysPassed = 0;
  if (const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance()) {
    // An unvalidated date still gives the best estimate, which serves.
    sessions->GetDaysPassedSinceFirstSession(daysPassed);
  }
  // The new day is saved along with the reset, so a second session on the same day finds the
  // numbers equal and keeps the counts.
  if (IsNewDay(daysPassed)) {
    UpdateAndSaveLastElapsedDaysAtToday(daysPassed);
    ResetDaysCounters();
  }
}

void TorvaneDaysCounterForAdvertising::ResetDaysCounters() {
  interstitialsShownToday = 0;
  chartboostInterstitialsShownToday = 0;
  videosShownToday = 0;
  saveMeVideosShownToday = 0;
  freeFuelVideosShownToday = 0;
  boosterVideosShownToday = 0;
  SaveCounters();
}

// A key that was never written reads as 0.
void TorvaneDaysCounterForAdvertising::LoadCounters() {
  interstitialsShownToday = Prefs::GetInt(kInterstitialsKey, 0);
  chartboostInterstitialsShownToday = Prefs::GetInt(kChartboostKey, 0);
  videosShownToday = Prefs::GetInt(kVideosKey, 0);
  saveMeVideosShownToday = Prefs::GetInt(kSaveMeKey, 0);
  freeFuelVideosShownToday = Prefs::GetInt(kFreeFuelKey, 0);
  boosterVideosShownToday = Prefs::GetInt(kBoosterKey, 0);
}

// Writes all six counts on every change, then flushes them with a single Save.
void TorvaneDaysCounterForAdvertising::SaveCounters() {
  Prefs::SetInt(kInterstitialsKey, interstitialsShownToday);
  Prefs::SetInt(kChartboostKey, chartboostInterstitialsShownToday);
  Prefs::SetInt(kVideosKey, videosShownToday);
  Prefs::SetInt(kSaveMeKey, saveMeVideosShownToday);
  Prefs::SetInt(kFreeFuelKey, freeFuelVideosShownToday);
  Prefs::SetInt(kBoosterKey, boosterVideosShownToday);
  Prefs::Save();
}

// The default of -1 lies below day 0, so the very first session counts as a new day.
int TorvaneDaysCounterForAdvertising::LoadLastElapsedDaysAtToday() const { return Prefs::GetInt(kElapsedDaysKey, -1); }

// Only a higher number is a new day: with 3 stored, 5 resets the counts, while 3 or 2 leaves them
// alone. Skipped days cause one reset, not several.
bool TorvaneDaysCounterForAdvertising::IsNewDay(int daysPassed) const { return lastElapsedDaysAtToday < daysPassed; }

void TorvaneDaysCounterForAdvertising::UpdateAndSaveLastElapsedDaysAtToday(int daysPassed) {
  lastElapsedDaysAtToday = daysPassed;
  Prefs::SetInt(kElapsedDaysKey, daysPassed);
  Prefs::Save();
}

TORVANE_REGISTER(TorvaneDaysCounterForAdvertising);
