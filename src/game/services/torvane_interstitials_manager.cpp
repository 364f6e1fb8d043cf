/*
 * Decides whether an interstitial may be shown now and keeps the trigger point drawn for it.
 * SetConfigParameters takes the limits, SetTriggerPointEnabled sets or clears a bit per known id,
 * and OnConfigParametersParsed has to follow them because it draws from those bits. After that a
 * session start zeroes the session count and a dismissal raises it, and both draw again. The
 * session number and the day's count are read from other managers at each question.
 */
#include "game/services/torvane_interstitials_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/services/ad_configuration.h"

#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/services/torvane_days_counter_for_advertising.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

void TorvaneInterstitialsManager::Describe(engine::TypeInfo<TorvaneInterstitialsManager>& type) {
  type.Handler("InterstitialsSessionBegin", &TorvaneInterstitialsManager::InterstitialsSessionBegin)
      .Handler("OnInterstitialDismissed", &TorvaneInterstitialsManager::OnInterstitialDismissed);
}

void TorvaneInterstitialsManager::OnCreate() {
  RegisterInstance();
  Initialize();
  // Settings parsed before this manager existed are taken now.
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance(); loader && loader->DataIsLoaded()) {
    ApplyAdvertisingConfiguration(*loader);
  }
}

bool TorvaneInterstitialsManager::InterstitialCanBePresented() const {
  return interstitialsAreEnabled && PassedSessionsToWait() && !ReachedMaxPerDay() && !ReachedMaxPerSession();
}

bool TorvaneInterstitialsManager::PassedSessionsToWait() const {
  const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance();
  // The comparison includes the limit: with 2 sessions to skip, a counter of 1 is refused and a
  // counter of 2 passes.
  return sessions && sessions->GetSessionCounter() >= numSessionsToSkip;
}

bool TorvaneInterstitialsManager::ReachedMaxPerDay() const {
  const TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance();
  // A maximum of 0 counts as reached at once, since 0 >= 0, so it blocks every interstitial.
  return (days ? days->InterstitialsShownToday() : 0) >= maxPerDay;
}

bool TorvaneInterstitialsManager::ReachedMaxPerSession() const {
  return interstitialsInSessionCounter >= maxPerSession;
}

void TorvaneInterstitialsManager::Initialize() {
  // Runs its body once. A second pass would wipe the enabled trigger points and the session count.
  if (isInitialized) return;
  // The order must follow the TriggerPoint bits, as index i stands for flag 1 << i. The names are
  // lower case because ids are lowered before the comparison.
  triggerPointNames = {"missioncompleted", "backtomainscreen", "levelup"};
  pagesNoInterstitialPermitted = {std::string(kIngamePage)};
  paramsParsingIsFinished = false;
  enabledTriggerPoints = None;
  interstitialsInSessionCounter = 0;
  isInitialized = true;
}

void TorvaneInterstitialsManager::SetConfigParameters(bool isEnabled, int sessionsToSkip, int perSession, int perDay) {
  // Must come before the settings are stored and trigger points enabled, so that a later
  // Initialize from OnCreate finds the work done and clears nothing.
  Initialize();
  interstitialsAreEnabled = isEnabled;
  numSessionsToSkip = sessionsToSkip;
  maxPerSession = perSession;
  maxPerDay = perDay;
}

void TorvaneInterstitialsManager::SetTriggerPointEnabled(std::string_view id, bool enabled) {
  const std::string name = Lower(id);
  for (int i = 0; i < kTriggerPointCount; ++i) {
    // An unknown id matches no name and changes nothing. "LevelUp" matches index 2 and so sets or
    // clears bit 4.
    if (triggerPointNames[i] != name) continue;
    if (enabled) {
      enabledTriggerPoints |= 1 << i;
    } else {
      enabledTriggerPoints &= ~(1 << i);
    }
  }
}

void TorvaneInterstitialsManager::OnConfigParametersParsed() {
  paramsParsingIsFinished = true;
  ChooseTriggerPoint();
}

void TorvaneInterstitialsManager::InterstitialsSessionBegin() {
  interstitialsInSessionCounter = 0;
  ChooseTriggerPoint();
}

void TorvaneInterstitialsManager::ChooseTriggerPoint() {
  chosenTriggerPoint = None;
  if (enabledTriggerPoints == 0) return;
  static std::minstd_rand random{std::random_device{}()};
  // Starts at a random position and walks round to the first enabled flag. With flags 5 and start
  // 1, bit 2 is off, so position 2 is tried and LevelUp is chosen.
  int position = std::uniform_int_distribution<int>(0, kTriggerPointCount - 1)(random);
  for (int step = 0; step < kTriggerPointCount; ++step) {
    const int flag = 1 << position;
    if ((enabledTriggerPoints & flag) != 0) {
      chosenTriggerPoint = static_cast<TriggerPoint>(flag);
      return;
    }
    position = (position + 1) % kTriggerPointCount;
  }
}

void TorvaneInterstitialsManager::TriggerInterstitial(TriggerPoint /*point*/) {
  // Only the gate's answer: no trigger point presents anything in this game.
  (void)InterstitialCanBePresented();
}

void TorvaneInterstitialsManager::OnInterstitialDismissed() {
  if (TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance())
    days->OnInterstitialShown();
  interstitialsInSessionCounter += 1;
  ChooseTriggerPoint();
}

bool TorvaneInterstitialsManager::DoesPagePermitInterstitial(std::string_view pageName) const {
  const std::string name = Lower(pageName);
  // Both sides are lowered here because the page list keeps its names as written.
  return std::ranges::none_of(pagesNoInterstitialPermitted,
                              [&](const std::string& page) { return Lower(page) == name; });
}

bool TorvaneInterstitialsManager::DoesCurrentPagePermitInterstitials() const {
  const UIManager* ui = UIManager::Instance();
  return ui && DoesPagePermitInterstitial(ui->ActivePageName());
}

TORVANE_REGISTER(TorvaneInterstitialsManager);
