/*
 * Paces the log-in offer with counters that are read from and written to the preferences at each
 * check. A check resets the pacing for a logged-in player, counts a skipped visit, or records a
 * display and goes on to choose between the log-in popup and the direct log-in sequence. The first
 * check of all bypasses the counters. The configuration has to be read before them, since it
 * supplies their defaults and limits.
 */
#include "game/social/torvane_fb_login_popup_manager.h"

#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/ui_facebook_logged_popup.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

void TorvaneFBLoginPopupManager::Describe(engine::TypeInfo<TorvaneFBLoginPopupManager>& type) {
  type.Field("justEnteredInGarage", &TorvaneFBLoginPopupManager::justEnteredInGarage)
      .Handler("CheckFBPopupCanShow", &TorvaneFBLoginPopupManager::CheckFBPopupCanShow)
      .Handler("SuccessCallback", &TorvaneFBLoginPopupManager::SuccessCallback)
      .Handler("OnFBopupClosed", &TorvaneFBLoginPopupManager::OnFBopupClosed);
}

void TorvaneFBLoginPopupManager::ReadConfiguration() {
  if (initialized) return;
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    const auto [initial, delta, most] = loader->GetFacebookPopupData();
    initialCounter = initial;
    deltaCounter = delta;
    maxDisplayCount = most;
  }
  // Set even when there is no loader, so the built-in defaults then hold for the rest of this
  // object's life.
  initialized = true;
}

namespace {
void OpenPopup(std::string_view name) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) transitions->OpenPopup(name);
}
}  // namespace

void TorvaneFBLoginPopupManager::CheckFBPopupCanShow(bool /*gameJustLoaded*/) {
  // The flag is only read here, never cleared: each call made while it is set counts as another
  // visit.
  if (!justEnteredInGarage) return;
  ReadConfiguration();

  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (social && social->IsLoggedIn()) {
    // A logged-in player starts the log-in pacing afresh should they ever log out.
    EncryptedPlayerPrefs::SetInt(kShowFBPopupCounter, initialCounter);
    // The total of displays is not reset, so offers made before a log-in still count towards
    // `maxDisplayCount` after a log-out.
    EncryptedPlayerPrefs::SetInt(kShowFBPopupKey, 0);
    if (UIFacebookLoggedPopup::CanBeShown(false)) OpenPopup(kFacebookLoggedPopup);
    return;
  }
  if (EncryptedPlayerPrefs::GetInt(kFirstTimeEnteredKey, 0) != 0) {
    counterThreshold = EncryptedPlayerPrefs::GetInt(kShowFBPopupCounter, initialCounter);
    const int skips = EncryptedPlayerPrefs::GetInt(kShowFBPopupKey, 0);
    const int shown = EncryptedPlayerPrefs::GetInt(kTotalShownCounter, 0);
    // With the defaults 1, 1, 3 the first paced check has 0 skips against a threshold of 1 and is
    // skipped. The next shows a popup and lowers the threshold to 0, so the two after it show one
    // as well. From then on `shown` is 3 and every check is only counted as a skip.
    if (skips < counterThreshold || shown >= maxDisplayCount) {
      EncryptedPlayerPrefs::SetInt(kShowFBPopupKey, skips + 1);
      return;
    }
    // The threshold after a popup is one below the delta: the skip count reaching it shows the next one.
    EncryptedPlayerPrefs::SetInt(kShowFBPopupCounter, deltaCounter - 1);
    EncryptedPlayerPrefs::SetInt(kShowFBPopupKey, 0);
    EncryptedPlayerPrefs::SetInt(kTotalShownCounter, shown + 1);
  }
  ShowFBPopup();
}

void TorvaneFBLoginPopupManager::ShowFBPopup() {
  // CheckFBPopupCanShow comes here with the key still 0 on the very first check. The key is set
  // below even without a daily bonus manager, so this branch runs once per set of preferences.
  if (EncryptedPlayerPrefs::GetInt(kFirstTimeEnteredKey, 0) == 0) {
    if (TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance()) {
      daily->Send(engine::Name("SetupDailyBonus"), true);
    }
    EncryptedPlayerPrefs::SetInt(kFirstTimeEnteredKey, 1);
    return;
  }
  firstTimeShowed = EncryptedPlayerPrefs::GetInt(kShowFBFirstTime, 0);
  rewardPopupShowed = EncryptedPlayerPrefs::GetInt(kShowFBRewardShowed, 0);
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  const int appearAfter = loader ? loader->GetFacebookRewardAppearAfter() : 2;
  // With a limit of 2, the calls that read 0 and 1 open the popup and the one that reads 2 starts
  // the log-in sequence. A stored reward flag of 1 keeps the popup whatever the count.
  if (firstTimeShowed < appearAfter || rewardPopupShowed == 1) {
    OpenPopup(kFacebookLoginPopup);
  } else if (UIRoot* root = UIRoot::Instance()) {
    engine::Ref<TorvaneFBLoginPopupManager> self(this);
    root->ShowFBLoginSequence([self](bool success) {
      if (TorvaneFBLoginPopupManager* alive = self.Get()) alive->SuccessCallback(success);
    });
  }
  // Counted even when no transition manager or UI root was there to open anything.
  EncryptedPlayerPrefs::SetInt(kShowFBFirstTime, firstTimeShowed + 1);
}

void TorvaneFBLoginPopupManager::SuccessCallback(bool /*success*/) {
  if (UIRoot* root = UIRoot::Instance()) root->HideLoadingPopup();
}

void TorvaneFBLoginPopupManager::OnFBopupClosed(UIButton* button) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) transitions->ClosePopup();
  if (button) button->onReleaseEvent.RemoveTarget(GetNode());
}

TORVANE_REGISTER(TorvaneFBLoginPopupManager);
