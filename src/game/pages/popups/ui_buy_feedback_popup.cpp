#include "game/pages/popups/ui_buy_feedback_popup.h"

#include "engine/scene/node.h"
#include "game/pages/common/page_services.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIBuyFeedbackPopup);

void UIBuyFeedbackPopup::Describe(engine::TypeInfo<UIBuyFeedbackPopup>& type) {
  type.Field("descriptionText", &UIBuyFeedbackPopup::descriptionText)
      .Field("titleText", &UIBuyFeedbackPopup::titleText)
      .Field("okButtonText", &UIBuyFeedbackPopup::okButtonText)
      .Field("shareButtonText", &UIBuyFeedbackPopup::shareButtonText)
      .Field("FBIcon", &UIBuyFeedbackPopup::FBIcon)
      .Field("FBIconGhost", &UIBuyFeedbackPopup::FBIconGhost)
      .Handler("Signal_OnShareRelease", &UIBuyFeedbackPopup::Signal_OnShareRelease)
      .Handler("Signal_OnOkRelease", &UIBuyFeedbackPopup::Signal_OnOkRelease)
      .Handler("OnBackButtonAction", &UIBuyFeedbackPopup::OnBackButtonAction);
}

void UIBuyFeedbackPopup::OnCreate() {
  okButton = GetNode()->FindChild("content/ResumeButton");
  if (engine::Node* share = GetNode()->FindChild("content/ShareButton")) shareButton = share->Get<UIButton>();
  if (engine::Node* ok = okButton.Get()) defaultOkButtonXPos = ok->LocalPosition().x;
}

void UIBuyFeedbackPopup::OnEnable() {
  if (UITextField* ok = okButtonText.Get()) {
    ok->text = pages::Text("ok");
    ok->ApplyParameters();
  }
  if (UITextField* share = shareButtonText.Get()) {
    share->text = pages::Text("share");
    share->ApplyParameters();
  }
  // Sharing needs the social network; without it the OK button stands alone, centred.
  SetShareButtonVisibility(false);
}

void UIBuyFeedbackPopup::SetShareButtonVisibility(bool visible) {
  if (UIButton* share = shareButton.Get()) share->GetNode()->SetActive(visible);
  if (engine::Node* ok = okButton.Get()) {
    engine::Vec3 position = ok->LocalPosition();
    position.x = visible ? defaultOkButtonXPos : 0;
    ok->SetLocalPosition(position);
  }
}

void UIBuyFeedbackPopup::Signal_OnShareRelease(UIButton*) {
  pages::Click();
  // TODO: post the purchase (itemBougth, feedItemName) to the social network's feed once it exists.
}

void UIBuyFeedbackPopup::Signal_OnOkRelease(UIButton*) {
  pages::Click();
  pages::ClosePopup();
}

void UIBuyFeedbackPopup::OnBackButtonAction() {
  engine::Node* ok = okButton.Get();
  UIButton* button = ok ? ok->Get<UIButton>() : nullptr;
  if (button && button->State() != UIButton::StateType::Disabled) {
    button->onReleaseEvent.Invoke(button);
  } else {
    Signal_OnOkRelease(nullptr);
  }
}
