/*
 * Keeps a weekly metres goal and a weekly coins goal, each a record of progress, target and reward
 * flag stored in the encrypted preferences. Load rebuilds both records and hooks the expiry
 * handler to the sessions manager; when the weekly timer does not exist yet, or runs out,
 * ResetWeeklyChallenge sets new goals and restarts it. UpdateWeeklyChallenges changes the records
 * in memory, and Save writes them out once a Load has run.
 */
#include "game/progression/weekly/torvane_weekly_challenges.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>

namespace {

struct Keys {
  const char* value;
  const char* goal;
  const char* rewardTaken;
};
constexpr Keys kMeters{"w_mt", "w_mg", "w_mrt"};
constexpr Keys kCoins{"w_cn", "w_cg", "w_crt"};

/// A saved count below 0 is damaged: it reads as 0, with a warning.
int LoadCount(const char* key) {
  const int value = EncryptedPlayerPrefs::GetInt(key, 0);
  if (value >= 0) return value;
  engine::Log::Warning("TorvaneWeeklyChallenges: the saved \"{}\" of {} is damaged; it reads as 0", key, value);
  return 0;
}

void LoadRecord(TorvaneWeeklyChallenges::WeeklyChallenge& record, const Keys& keys) {
  record.currentValue = LoadCount(keys.value);
  record.goalValue = LoadCount(keys.goal);
  // Only a stored 1 counts as taken; a missing key or another number reads as not taken.
  record.rewardTaken = EncryptedPlayerPrefs::GetInt(keys.rewardTaken, 0) == 1;
}

void SaveRecord(const TorvaneWeeklyChallenges::WeeklyChallenge& record, const Keys& keys) {
  EncryptedPlayerPrefs::SetInt(keys.value, record.currentValue);
  EncryptedPlayerPrefs::SetInt(keys.goal, record.goalValue);
  EncryptedPlayerPrefs::SetInt(keys.rewardTaken, record.rewardTaken ? 1 : 0);
}

}  // namespace

// Starts a new week but keeps the diamonds and the texts, which SetupWeeklyChallenge fills in. At
// 5000 per session and 28 sessions the goal is 140000.
void TorvaneWeeklyChallenges::WeeklyChallenge::Reset(int valuePerSession, int baseWeeklySessionPerWeek) {
  currentValue = 0;
  goalValue = valuePerSession * baseWeeklySessionPerWeek;
  rewardTaken = false;
}

void TorvaneWeeklyChallenges::Describe(engine::TypeInfo<TorvaneWeeklyChallenges>& type) {
  type.Field("maxSessionPerDay", &TorvaneWeeklyChallenges::maxSessionPerDay)
      .Field("baseWeeklySessionPerDay", &TorvaneWeeklyChallenges::baseWeeklySessionPerDay)
      .Field("deltaWeeklySessionPerDay", &TorvaneWeeklyChallenges::deltaWeeklySessionPerDay)
      .Field("coinsPerSession", &TorvaneWeeklyChallenges::coinsPerSession)
      .Field("metersPerSession", &TorvaneWeeklyChallenges::metersPerSession)
      .Handler("Load", &TorvaneWeeklyChallenges::Load)
      .Handler("Save", &TorvaneWeeklyChallenges::Save)
      .Handler("OnWeeklyChallengeTimerExpired", &TorvaneWeeklyChallenges::OnWeeklyChallengeTimerExpired);
}

void TorvaneWeeklyChallenges::Load() { SetupWeeklyChallenge(); }

void TorvaneWeeklyChallenges::Save() {
  // A save that comes before the first load would write empty goals over the stored ones.
  if (!loaded) return;
  SaveRecord(weeklyMeters, kMeters);
  SaveRecord(weeklyCoins, kCoins);
  EncryptedPlayerPrefs::Save();
}

void TorvaneWeeklyChallenges::SetupWeeklyChallenge() {
  weeklyChallengeDuration = std::chrono::hours(24 * 7);
  // Emptying a record also wipes its texts and reward, so everything below has to be filled in
  // after this.
  weeklyMeters = {};
  weeklyMeters.descriptionText = LocaleText("meters");
  weeklyMeters.completedText = LocaleText("challenge_completed");
  weeklyCoins = {};
  weeklyCoins.descriptionText = LocaleText("coins");
  weeklyCoins.completedText = LocaleText("challenge_completed");
  LoadRecord(weeklyMeters, kMeters);
  LoadRecord(weeklyCoins, kCoins);
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  weeklyMeters.diamondsReward = weeklyCoins.diamondsReward = config ? config->GetWeeklyChallengeReward() : 0;
  loaded = true;
  TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
  if (!sessions) return;
  // Removed before it is added, so that a repeated Load leaves one registration of the handler.
  sessions->onTimerExpired.RemoveTarget(GetNode(), engine::Name("OnWeeklyChallengeTimerExpired"));
  sessions->onTimerExpired.AddTarget(GetNode(), engine::Name("OnWeeklyChallengeTimerExpired"));
  // A running countdown means the goals just read still hold. Without one, as on a first start,
  // new goals replace them.
  if (!sessions->HasTimer(kWeeklyChallengeTimerId)) {
    sessions->SetTimer(kWeeklyChallengeTimerId, weeklyChallengeDuration, true);
    ResetWeeklyChallenge();
  }
}

void TorvaneWeeklyChallenges::ResetWeeklyChallenge() {
  // The saved number is the sessions added to the base of 4 x 7 = 28. With the default fields it
  // starts at 0, so the first goals are 28 x 5000 = 140000 and the next 29 x 5000 = 145000; the
  // clamp to 12 below stops them at 40 x 5000 = 200000.
  const int delta = EncryptedPlayerPrefs::GetInt("delta_day", deltaWeeklySessionPerDay - 1);
  const int sessionsPerWeek = baseWeeklySessionPerDay * 7 + delta;
  weeklyMeters.Reset(metersPerSession, sessionsPerWeek);
  weeklyCoins.Reset(coinsPerSession, sessionsPerWeek);
  EncryptedPlayerPrefs::SetInt("delta_day", std::clamp(delta + 1, 0, maxSessionPerDay));
  if (TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance()) {
    sessions->SetTimer(kWeeklyChallengeTimerId, weeklyChallengeDuration, true);
  }
  UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePageName() == kRewardPage) {
    if (UIRewardPage* reward = ui->ActivePage()->GetNode()->Get<UIRewardPage>()) reward->UpdateWeeklyChallenges(0, 0);
  }
}

void TorvaneWeeklyChallenges::OnWeeklyChallengeTimerExpired(Timer timer) {
  if (timer.id == kWeeklyChallengeTimerId) ResetWeeklyChallenge();
}

// Progress stops at the goal: 138000 of 140000 plus 5000 gives 140000. std::clamp needs a goal of
// at least 0, which LoadCount ensures for stored ones.
void TorvaneWeeklyChallenges::UpdateWeeklyChallenges(int sessionMeters, int sessionCoins) {
  weeklyMeters.currentValue = std::clamp(weeklyMeters.currentValue + sessionMeters, 0, weeklyMeters.goalValue);
  weeklyCoins.currentValue = std::clamp(weeklyCoins.currentValue + sessionCoins, 0, weeklyCoins.goalValue);
}

// Minus one second means that there is no countdown, as opposed to one that has reached zero.
KVX::Core::TimeSpan TorvaneWeeklyChallenges::WeeklyChallengeTimer() const {
  Timer timer;
  const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
  if (sessions && sessions->TryGetTimer(kWeeklyChallengeTimerId, timer)) return timer.remainingTime;
  return std::chrono::seconds(-1);
}

TORVANE_REGISTER(TorvaneWeeklyChallenges);
