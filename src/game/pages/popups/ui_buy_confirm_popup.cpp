/*
 * Asks the player to confirm a car purchase and passes the answer on without buying anything
 * itself. OnEnable takes the manager and a neutral OK label, then Initialize, sent by the opener,
 * replaces the texts and picks the currency icon. OnResizeDone lays out price and icon. OK leaves
 * through a message to the active page, while Cancel and the back button close the popup from
 * here.
 */
#include "game/pages/popups/ui_buy_confirm_popup.h"

#include "engine/scene/node.h"
#include "game/core/collaborators.h"
#include "game/pages/common/page_services.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIBuyConfirmPopup);

void UIBuyConfirmPopup::Describe(engine::TypeInfo<UIBuyConfirmPopup>& type) {
  type.Field("tfOk", &UIBuyConfirmPopup::tfOk)
      .Field("tfNo", &UIBuyConfirmPopup::tfNo)
      .Field("tfCost", &UIBuyConfirmPopup::tfCost)
      .Field("tfText", &UIBuyConfirmPopup::tfText)
      .Field("diamondIcon", &UIBuyConfirmPopup::diamondIcon)
      .Field("coinIcon", &UIBuyConfirmPopup::coinIcon)
      .Handler("Initialize", &UIBuyConfirmPopup::Initialize)
      .Handler("OnResizeDone", &UIBuyConfirmPopup::OnResizeDone)
      .Handler("Signal_OnOkRelease", &UIBuyConfirmPopup::Signal_OnOkRelease)
      .Handler("Signal_OnCancelRelease", &UIBuyConfirmPopup::Signal_OnCancelRelease)
      .Handler("OnBackButtonAction", &UIBuyConfirmPopup::OnBackButtonAction);
}

void UIBuyConfirmPopup::OnEnable() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  }
  // A first label for OK; Initialize puts "yes" in its place, so it has to run after this.
  ShowText(tfOk.Get(), LocaleText("ok"));
  GetNode()->Broadcast(engine::Name("ResetEnterExitAnimation"),
                       engine::ArgOf(UIEnterExitAnimations::AnimationType::FadeInPopup));
}

void UIBuyConfirmPopup::Initialize(const PlayerPersistentData::PlayerData& playerData) {
  ShowText(tfText.Get(), LocaleText("confirm_buy_car"));
  ShowText(tfOk.Get(), LocaleText("yes"));
  ShowText(tfNo.Get(), LocaleText("no"));
  ShowText(tfCost.Get(), pages::FormatNumber(playerData.cost));
  // Both icons are set on each call, so a popup used again for a car in the other currency does
  // not keep the old icon. A currency that is neither of the two hides both.
  if (engine::Node* coin = coinIcon.Get()) coin->SetActive(playerData.currency == torvane::CurrencyType::FirstCurrency);
  if (engine::Node* diamond = diamondIcon.Get())
    diamond->SetActive(playerData.currency == torvane::CurrencyType::SecondCurrency);
  OnResizeDone(tfCost.Get());
}

void UIBuyConfirmPopup::OnResizeDone(UITextField*) {
  UITextField* cost = tfCost.Get();
  if (!cost) return;
  // The price is laid out to end at its x, with the icon just after it: each character more moves that end half a
  // character right, so that price and icon stay centred together.
  const float characters = static_cast<float>(cost->text.size());
  engine::Vec3 position = cost->GetNode()->LocalPosition();
  // Five characters give (5 * 0.2 + 0.4) * 0.5 - 0.4 = 0.3: the price runs from -0.7 to 0.3 and
  // the icon sits at 0.7, even about x = 0. A sixth character moves the end to 0.4.
  position.x = (characters * kCharWidth + kIconGap) * 0.5f - kIconGap;
  cost->GetNode()->SetLocalPosition(position);
  // The hidden icon is moved too, so either one is in place whichever is active.
  for (engine::Node* icon : {diamondIcon.Get(), coinIcon.Get()}) {
    if (!icon) continue;
    engine::Vec3 at = icon->LocalPosition();
    at.x = position.x + kIconGap;
    icon->SetLocalPosition(at);
  }
}

void UIBuyConfirmPopup::Signal_OnOkRelease(UIButton*) {
  // The page closes the popup and buys once it has gone.
  UIPage* page = uiManager ? uiManager->ActivePage() : nullptr;  // no manager: wired wrong, which it has said
  if (page) page->GetNode()->Send(engine::Name("OnCloseConfirmPopup"));
}

void UIBuyConfirmPopup::Signal_OnCancelRelease(UIButton*) {
  pages::Click();
  pages::ClosePopup();
}

void UIBuyConfirmPopup::OnBackButtonAction() {
  // The null button is fine here, as the cancel handler ignores its argument.
  if (!pages::PressCancelOrOk(GetNode())) Signal_OnCancelRelease(nullptr);
}
