/*
 * Decides whether an invite reminder is due and runs the popup that shows it. CanBeShown gathers
 * the session, the saved date and the limits and passes them to Allows; when the popup appears,
 * Signal_OnShow saves the session begin, from which the next check counts its days. OnEnable
 * resolves the shell and fills in the texts. Skip and the back button close the popup, while
 * invite starts a routine that replaces it with the friends popup.
 */
#include "game/social/ui_facebook_logged_popup.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/sessions/torvane_sessions_manager.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/text/ui_text_field.h"

namespace {
// The friends popup's invite tab.
constexpr int kInviteTab = 0;
}  // namespace

void UIFacebookLoggedPopup::Describe(engine::TypeInfo<UIFacebookLoggedPopup>& type) {
  type.Field("title", &UIFacebookLoggedPopup::title)
      .Field("description", &UIFacebookLoggedPopup::description)
      .Field("gettext", &UIFacebookLoggedPopup::gettext)
      .Field("quantity", &UIFacebookLoggedPopup::quantity)
      .Field("skipButtonText", &UIFacebookLoggedPopup::skipButtonText)
      .Field("inviteButtonText", &UIFacebookLoggedPopup::inviteButtonText)
      .Field("FBIcon", &UIFacebookLoggedPopup::FBIcon)
      .Handler("Signal_OnShow", &UIFacebookLoggedPopup::Signal_OnShow)
      .Handler("Signal_OnSkipRelease", &UIFacebookLoggedPopup::Signal_OnSkipRelease)
      .Handler("Signal_OnInviteRelease", &UIFacebookLoggedPopup::Signal_OnInviteRelease)
      .Handler("OnBackButtonAction", &UIFacebookLoggedPopup::OnBackButtonAction);
}

bool UIFacebookLoggedPopup::Allows(const Inputs& inputs, const Limits& limits) {
  using namespace std::chrono;
  // The cast drops the part of a day, and the comparison below is strict: with a limit of 2, a gap
  // of 2 days 23 hours counts as 2 and fails, and 3 full days is the first to pass. A repeat check
  // in the session that showed the reminder counts 0 days.
  const auto days = duration_cast<duration<int64_t, std::ratio<86400>>>(inputs.sessionBegin - inputs.lastShown).count();
  // Minutes keep their fraction, unlike days: with a limit of 3, 180 seconds fails and 181 passes.
  const double minutes = KVX::Core::TotalSeconds(inputs.sessionSpan) / 60.0;
  const bool daysCheck = static_cast<double>(days) > limits.days;
  const bool minutesCheck = minutes > limits.minutes;
  // With a limit of 0 the player needs at least one friend.
  const bool friendsCheck = static_cast<double>(inputs.friends) > limits.friends;
  engine::Log::Info("Invite reminder: days {} minutes {} friends {} logged in {}", daysCheck, minutesCheck,
                    friendsCheck, inputs.loggedIn);
  return inputs.loggedIn && daysCheck && minutesCheck && friendsCheck;
}

bool UIFacebookLoggedPopup::CanBeShown(bool force) {
  Inputs inputs;
  if (const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance()) {
    inputs.sessionBegin = sessions->GetCurrentSessionBegin();
    sessions->GetSessionTimeSpan(inputs.sessionSpan);
  }
  lastDayShown = EncryptedPlayerPrefs::GetUtcDate(kLastDayKeyShown);
  inputs.lastShown = lastDayShown;
  if (const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance()) {
    inputs.friends = social->FriendsDictionary().size();
    inputs.loggedIn = social->IsLoggedIn();
  }
  Limits limits;
  if (const TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) {
    // Filled by position, so the order must match the members of Limits. Without a loader the
    // defaults of that struct stand.
    limits = {loader->GetFacebookLoggedPopupData("days"), loader->GetFacebookLoggedPopupData("minutes"),
              loader->GetFacebookLoggedPopupData("friends")};
  }
  // Evaluated even when `force` is set, so the log line with the separate checks is written either
  // way.
  const bool allowed = Allows(inputs, limits);
  return force || allowed;
}

void UIFacebookLoggedPopup::OnEnable() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  TorvaneUITransitionManager* foundTransitions =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  // The two references are stored together or not at all; GoToNextPage relies on this when it
  // tests uiManager alone before it first uses transitions.
  if (required.Complete()) {
    uiManager = ui;
    transitions = foundTransitions;
  }
  interfaceSounds = social::FindInterfaceSounds();
  ShowText(title.Get(), LocaleText("invitefriends_reminder_title"));
  ShowText(description.Get(), LocaleText("invitefriends_reminder_payoff"));
  ShowText(gettext.Get(), LocaleText("facebook_login_popup_get"));
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  ShowText(quantity.Get(), std::to_string(loader ? loader->GetInviteDiamondsReward() : 1));
  ShowText(skipButtonText.Get(), LocaleText("skip"));
  ShowText(inviteButtonText.Get(), LocaleText("invite_button"));
  // The button is found as the parent of its label, so the label must stay a direct child of the
  // button's node, or Signal_OnShow places the icon over the wrong node.
  loginButton = inviteButtonText ? inviteButtonText->GetNode()->Parent() : nullptr;
}

void UIFacebookLoggedPopup::Signal_OnShow(UIPopup* /*popup*/) {
  // The date is saved on showing, not on a choice, so a skipped reminder starts the wait again
  // too. Without a sessions manager the earlier date stays.
  if (const TorvaneSessionsManager* sessions = TorvaneSessionsManager::Instance()) {
    EncryptedPlayerPrefs::SetUtcDate(kLastDayKeyShown, sessions->GetCurrentSessionBegin());
  }
  if (FBIcon && loginButton) social::PlaceIconOverButton(FBIcon.Get(), loginButton.Get());
}

void UIFacebookLoggedPopup::Signal_OnSkipRelease(UIButton* /*button*/) {
  if (!transitions) return;
  social::PlayClick(interfaceSounds);
  transitions->ClosePopup();
}

void UIFacebookLoggedPopup::Signal_OnInviteRelease(UIButton* /*button*/) {
  social::PlayClick(interfaceSounds);
  GoToFriendsPopup();
}

void UIFacebookLoggedPopup::GoToFriendsPopup() { StartRoutine(GoToNextPage(std::string(kFBFriendsPopup))); }

void UIFacebookLoggedPopup::OnBackButtonAction() { Signal_OnSkipRelease(nullptr); }

// The name is taken by value so that the coroutine owns it across its waits; a reference to the
// caller's temporary would dangle after the first one.
engine::Routine UIFacebookLoggedPopup::GoToNextPage(std::string nextPage) {
  if (!uiManager) co_return;
  // Copied before the wait, so that OnPageExiting and OnPageChanged are told of the same pair of
  // pages.
  const std::string current = uiManager->ActivePageName();
  transitions->OnPageExiting(current, nextPage);
  while (UIEnterExitAnimations::activeAnimationsCounter > 0) co_await engine::NextFrame();
  // The shell may have gone during the wait, at the end of the scene.
  UIManager* ui = uiManager.Get();
  if (!ui || !transitions) co_return;
  // This popup leaves the stack here, which ends this routine at its next wait: finish without one.
  ui->PopPopup();
  ui->PushPopup(nextPage, true);
  transitions->OnPageChanged(nextPage, current);
  // The tab message goes to whichever popup is in front, so it has to follow the push.
  if (UIPopup* front = ui->FrontPopup()) front->GetNode()->Send(engine::Name("GoToTab"), kInviteTab);
}

TORVANE_REGISTER(UIFacebookLoggedPopup);
