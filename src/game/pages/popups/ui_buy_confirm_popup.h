#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/data/currency_type.h"

namespace engine {
class Node;
}
class UIButton;
class UIPopup;
class UITextField;

/// The confirmation popup "BuyConfirmPopup": asks to buy a car, showing its price in coins or diamonds. OK and
/// Cancel hand the answer back to the active page as "OnCloseConfirmPopup" (bool).
class UIBuyConfirmPopup : public engine::Component {
  TORVANE_COMPONENT(UIBuyConfirmPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIBuyConfirmPopup>& type);

  void OnEnable();

  /// Fills the price and the sentence; called by the opener after it opened the popup.
  void Setup(torvane::CurrencyType currency, int cost);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnCancelRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<UITextField> tfOk;
  engine::Ref<UITextField> tfNo;
  engine::Ref<UITextField> tfCost;
  engine::Ref<UITextField> tfText;
  engine::Ref<engine::Node> diamondIcon;
  engine::Ref<engine::Node> coinIcon;

 private:
  void Close(bool confirmed);
};
