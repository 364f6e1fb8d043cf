/*
 * Shows a thank-you popup with a single button and passes its closing on to the gifts manager.
 * OnEnable finds the UI root and sets the texts, Signal_OnShow rearms the button, and the first
 * press tells the manager and lets the experience bar animation run again. The back button takes
 * the same way through that button.
 */
#include "game/social/ui_fb_feedback_popup.h"

#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/online/torvane_notification_manager.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIFBFeedbackPopup);

void UIFBFeedbackPopup::Describe(engine::TypeInfo<UIFBFeedbackPopup>& type) {
  type.Field("friendNameText", &UIFBFeedbackPopup::friendNameText)
      .Field("rewardText", &UIFBFeedbackPopup::rewardText)
      .Field("okButtonText", &UIFBFeedbackPopup::okButtonText)
      .Handler("Signal_OnShow", &UIFBFeedbackPopup::Signal_OnShow)
      .Handler("Signal_OnExit", &UIFBFeedbackPopup::Signal_OnExit)
      .Handler("Signal_OnCollectRelease", &UIFBFeedbackPopup::Signal_OnCollectRelease)
      .Handler("OnBackButtonAction", &UIFBFeedbackPopup::OnBackButtonAction);
}

void UIFBFeedbackPopup::OnEnable() {
  uiRoot = KVX::Core::Require(*this, UIRoot::Instance(), "UIRoot on the object \"UI\"");
  ShowText(friendNameText.Get(), LocaleText("invite_5_thanks"));
  ShowText(rewardText.Get(), LocaleText("invite_5_comeback"));
  ShowText(okButtonText.Get(), LocaleText("ok"));
}

void UIFBFeedbackPopup::Signal_OnShow(UIPopup* /*popup*/) { pressed = false; }

void UIFBFeedbackPopup::Signal_OnExit(UIPopup* /*popup*/) {}

void UIFBFeedbackPopup::Signal_OnCollectRelease(UIButton* /*button*/) {
  // A second press in the same showing would report the close twice; `pressed` blocks it until the
  // next Signal_OnShow.
  if (pressed || !uiRoot) return;
  social::PlayClick(social::FindInterfaceSounds());
  pressed = true;
  if (TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance()) gifts->PopupClosed();
  // Runs without a gifts manager too, so that the animation is not left paused.
  uiRoot->PauseExperienceBarAnimation(false);
}

void UIFBFeedbackPopup::OnBackButtonAction() { social::PressButton(GetNode(), "content/CollectButton"); }
