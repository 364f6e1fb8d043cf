#include "game/pages/popups/ui_buy_confirm_popup.h"

#include "engine/scene/node.h"
#include "game/pages/common/page_services.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UIBuyConfirmPopup);

void UIBuyConfirmPopup::Describe(engine::TypeInfo<UIBuyConfirmPopup>& type) {
  type.Field("tfOk", &UIBuyConfirmPopup::tfOk)
      .Field("tfNo", &UIBuyConfirmPopup::tfNo)
      .Field("tfCost", &UIBuyConfirmPopup::tfCost)
      .Field("tfText", &UIBuyConfirmPopup::tfText)
      .Field("diamondIcon", &UIBuyConfirmPopup::diamondIcon)
      .Field("coinIcon", &UIBuyConfirmPopup::coinIcon)
      .Handler("Signal_OnOkRelease", &UIBuyConfirmPopup::Signal_OnOkRelease)
      .Handler("Signal_OnCancelRelease", &UIBuyConfirmPopup::Signal_OnCancelRelease)
      .Handler("OnBackButtonAction", &UIBuyConfirmPopup::OnBackButtonAction);
}

namespace {
void Write(const engine::Ref<UITextField>& field, const std::string& text) {
  if (UITextField* each = field.Get()) {
    each->text = text;
    each->ApplyParameters();
  }
}
}  // namespace

void UIBuyConfirmPopup::OnEnable() {
  Write(tfOk, pages::Text("yes"));
  Write(tfNo, pages::Text("no"));
  Write(tfText, pages::Text("buy_car_confirm"));
}

void UIBuyConfirmPopup::Setup(torvane::CurrencyType currency, int cost) {
  Write(tfCost, pages::FormatNumber(cost));
  if (engine::Node* coin = coinIcon.Get()) coin->SetActive(currency == torvane::CurrencyType::FirstCurrency);
  if (engine::Node* diamond = diamondIcon.Get()) diamond->SetActive(currency == torvane::CurrencyType::SecondCurrency);
}

void UIBuyConfirmPopup::Close(bool confirmed) {
  pages::Click();
  UIManager* ui = UIManager::Instance();
  if (ui && ui->ActivePage()) {
    ui->ActivePage()->GetNode()->Send(engine::Name("OnCloseConfirmPopup"), engine::ArgOf(confirmed));
  } else {
    pages::ClosePopup();
  }
}

void UIBuyConfirmPopup::Signal_OnOkRelease(UIButton*) { Close(true); }
void UIBuyConfirmPopup::Signal_OnCancelRelease(UIButton*) { Close(false); }
void UIBuyConfirmPopup::OnBackButtonAction() { Close(false); }
