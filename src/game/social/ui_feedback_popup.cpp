/*
 * Shows a result message that the player can dismiss or share. The caller supplies texts and icons
 * through SetPopupText and SetButtonIcons, while OnEnable makes the share button pressable again.
 * A share press posts at once when logged in; otherwise it starts the log-in, and SuccessCallback
 * posts if that succeeds. The asynchronous callbacks hold a Ref to the popup and test it before
 * use, so an answer that arrives after the popup is gone is dropped.
 */
#include "game/social/ui_feedback_popup.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIFeedbackPopup);

void UIFeedbackPopup::Describe(engine::TypeInfo<UIFeedbackPopup>& type) {
  type.Field("facebookIcon", &UIFeedbackPopup::facebookIcon)
      .Field("shareIcon", &UIFeedbackPopup::shareIcon)
      .Field("descriptionText", &UIFeedbackPopup::descriptionText)
      .Field("titleText", &UIFeedbackPopup::titleText)
      .Field("okButtonText", &UIFeedbackPopup::okButtonText)
      .Handler("Signal_OnResumeButtonRelease", &UIFeedbackPopup::Signal_OnResumeButtonRelease)
      .Handler("Signal_OnShareButtonRelease", &UIFeedbackPopup::Signal_OnShareButtonRelease)
      .Handler("OnBackButtonAction", &UIFeedbackPopup::OnBackButtonAction);
}

void UIFeedbackPopup::OnCreate() {
  // Cached once, because both OnEnable and the feed callback change this button's state.
  if (engine::Node* button = GetNode()->FindChild("content/ShareButton")) shareButton = button->Get<UIButton>();
}

void UIFeedbackPopup::OnEnable() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  // A failed lookup skips only the refs: the label and the button are still set up, and the press
  // handlers return on their own null checks.
  if (required.Complete()) {
    uiManager = ui;
    uiRoot = root;
  }
  ShowText(okButtonText.Get(), LocaleText("ok"));
  // Undoes the Disabled state that a share in an earlier showing left behind.
  if (UIButton* button = shareButton.Get()) button->State(UIButton::StateType::Normal);
}

void UIFeedbackPopup::SetPopupText(const std::string& title, const std::string& descr) {
  ShowText(titleText.Get(), title);
  ShowText(descriptionText.Get(), descr);
}

void UIFeedbackPopup::SetButtonIcons(bool shareActive, bool facebookActive) {
  if (shareIcon) shareIcon->SetActive(shareActive);
  if (facebookIcon) facebookIcon->SetActive(facebookActive);
}

void UIFeedbackPopup::Signal_OnResumeButtonRelease(UIButton* /*button*/) {
  if (!uiManager) return;
  social::PlayClick(social::FindInterfaceSounds());
  uiManager->PopPopup();
}

void UIFeedbackPopup::Signal_OnShareButtonRelease(UIButton* /*button*/) {
  if (!uiRoot) return;
  social::PlayClick(social::FindInterfaceSounds());
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  // Without a social manager this test fails as well, so the press then goes to the log-in
  // sequence.
  if (social && social->IsLoggedIn()) {
    SendFBMessage();
    return;
  }
  uiRoot->ShowFBLoginSequence([self = engine::Ref<UIFeedbackPopup>(this)](bool success) {
    if (UIFeedbackPopup* popup = self.Get()) popup->SuccessCallback(success);
  });
}

void UIFeedbackPopup::SendFBMessage() {
  engine::Log::Info("Feedback popup: posting its story to the feed");
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social) return;
  // The button is disabled when the feed answers, whatever the result, and not at the moment of
  // the press.
  social->Feed("", [self = engine::Ref<UIFeedbackPopup>(this)](bool /*posted*/) {
    UIFeedbackPopup* popup = self.Get();
    if (UIButton* button = popup ? popup->shareButton.Get() : nullptr) button->State(UIButton::StateType::Disabled);
  });
}

// The log-in's answer, which may come once the shell is gone.
void UIFeedbackPopup::SuccessCallback(bool success) {
  // The loading popup is hidden before success is looked at, so a failed log-in does not leave it
  // on screen.
  if (UIRoot* root = uiRoot.Get()) root->HideLoadingPopup();
  if (success) SendFBMessage();
}

void UIFeedbackPopup::OnBackButtonAction() { social::PressButton(GetNode(), "content/ResumeButton"); }
