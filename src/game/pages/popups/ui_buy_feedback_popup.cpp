/*
 * Tells the player that a purchase went through and offers to share it once. OnCreate looks up the
 * buttons and records where OK stands; OnEnable then undoes what the last showing left behind. The
 * opener sets the item and its name, from which FeedMessage builds the story when share is
 * pressed. The reply to the share greys the button out until the next OnEnable. OnResizeDone keeps
 * both logos beside the share button.
 */
#include "game/pages/popups/ui_buy_feedback_popup.h"

#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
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
      .Handler("Signal_OnResumeButtonRelease", &UIBuyFeedbackPopup::Signal_OnResumeButtonRelease)
      .Handler("OnResizeDone", &UIBuyFeedbackPopup::OnResizeDone)
      .Handler("OnBackButtonAction", &UIBuyFeedbackPopup::OnBackButtonAction);
}

void UIBuyFeedbackPopup::OnCreate() {
  okButton = GetNode()->FindChild("content/ResumeButton");
  if (engine::Node* share = GetNode()->FindChild("content/ShareButton")) shareButton = share->Get<UIButton>();
  // Read before SetShareButtonVisibility can move OK to 0; read later, the home position could be
  // lost.
  if (engine::Node* ok = okButton.Get()) defaultOkButtonXPos = ok->LocalPosition().x;
  if (UITextField* share = shareButtonText.Get()) share->onResize.AddTarget(GetNode(), engine::Name("OnResizeDone"));
}

// Brings share back to its unused look: button Normal, logo on, grey copy off. It also makes share
// visible, so an opener that wants it hidden must call SetShareButtonVisibility(false) after the
// popup is enabled.
void UIBuyFeedbackPopup::OnEnable() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  ShowText(okButtonText.Get(), LocaleText("ok"));
  ShowText(shareButtonText.Get(), LocaleText("share"));
  if (UIButton* share = shareButton.Get()) share->State(UIButton::StateType::Normal);
  if (engine::Node* icon = FBIcon.Get()) icon->SetActive(true);
  if (engine::Node* ghost = FBIconGhost.Get()) ghost->SetActive(false);
  SetShareButtonVisibility(true);
}

void UIBuyFeedbackPopup::SetShareButtonVisibility(bool visible) {
  if (UIButton* share = shareButton.Get()) share->GetNode()->SetActive(visible);
  if (engine::Node* icon = FBIcon.Get()) icon->SetActive(visible);
  if (engine::Node* ok = okButton.Get()) {
    engine::Vec3 position = ok->LocalPosition();
    // With share hidden OK stands alone at local x 0; otherwise it returns to the x recorded in
    // OnCreate.
    position.x = visible ? defaultOkButtonXPos : 0;
    ok->SetLocalPosition(position);
  }
}

// The name is joined on with no space added, so the localized text has to end with its own. A
// popup whose item was never set counts as a car, the field's initial value.
std::string UIBuyFeedbackPopup::FeedMessage() const {
  switch (itemBougth) {
    case ItemBought::Car: return LocaleText("facebook_feed_buy_car");
    case ItemBought::ParkingLot: return LocaleText("facebook_feed_buy_tier") + feedItemName + "!";
    case ItemBought::SpecialUnlock: return LocaleText("facebook_feed_unlock_special") + feedItemName + "!";
    case ItemBought::Other: return {};
  }
  return {};
}

void UIBuyFeedbackPopup::Signal_OnShareRelease(UIButton*) {
  pages::Click();
  // The callback holds a Ref rather than the bare pointer, so a reply that finds the popup gone
  // stops at the null check instead of touching a dead object.
  engine::Ref<UIBuyFeedbackPopup> self(this);
  // One share per showing, whether the post went through or not.
  social::ShareOnFeed(FeedMessage(), [self](bool) {
    UIBuyFeedbackPopup* popup = self.Get();
    if (!popup) return;
    if (UIButton* share = popup->shareButton.Get()) share->State(UIButton::StateType::Disabled);
    if (engine::Node* icon = popup->FBIcon.Get()) icon->SetActive(false);
    if (engine::Node* ghost = popup->FBIconGhost.Get()) ghost->SetActive(true);
  });
}

void UIBuyFeedbackPopup::Signal_OnOkRelease(UIButton*) {
  pages::Click();
  pages::ClosePopup();
}

void UIBuyFeedbackPopup::Signal_OnResumeButtonRelease(UIButton*) {
  pages::Click();
  if (uiManager) uiManager->PopPopup();  // else wired wrong, which it has said
}

// Works in world positions, so logo and button need not share a parent. With the button at x 1 and
// a box 5 wide, the logo goes to 1 - 0.4 * 5 = -1. Without a box the width is 0 and the logo lands
// on the button's own x. The grey copy takes the same point, so swapping the two causes no jump.
void UIBuyFeedbackPopup::OnResizeDone(UITextField*) {
  UIButton* share = shareButton.Get();
  engine::Node* icon = FBIcon.Get();
  if (!share || !icon) return;
  const auto* box = share->GetNode()->Get<engine::BoxCollider2D>();
  const float width = box ? box->Size().x : 0.0f;
  const engine::Vec3 at{share->GetNode()->Position().x - 0.4f * width, icon->Position().y, icon->Position().z};
  icon->SetPosition(at);
  if (engine::Node* ghost = FBIconGhost.Get()) ghost->SetPosition(at);
}

void UIBuyFeedbackPopup::OnBackButtonAction() {
  engine::Node* ok = okButton.Get();
  UIButton* button = ok ? ok->Get<UIButton>() : nullptr;
  // Back presses the real OK button, so whatever is bound to its release runs as for a tap. If the
  // button is absent or disabled, the popup still closes through the handler.
  if (button && button->State() != UIButton::StateType::Disabled) {
    button->onReleaseEvent.Invoke(button);
  } else {
    Signal_OnOkRelease(nullptr);
  }
}
