#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/pages/types/shop_offers.h"

#include <array>
#include <string>

namespace engine {
class Node;
}
class TorvaneInterfaceSounds;
class TorvaneUITransitionManager;
class UIButton;
class UICurrencyShopItem;
class UIManager;
class UIPopup;

/// The currency shop "CurrencyPopup": six packs on the Money tab (coins for diamonds, the sixth free for a video) or
/// on the Fuel tab (fuel for diamonds, the sixth a fuel freeze). Opened by the currency bar's routine, which sends
/// "Initialize" with the tab; closed by the home button ("OnExitCurrencyPopup").
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` and the
/// `TorvaneUITransitionManager` of the object "UI"; without them its buttons do nothing. May be missing: the shell's
/// `UIRoot` (a shop shown without the shell's interface: numbers are then grouped by the shared formatting, a lack of
/// diamonds opens no warning and the bar is not refreshed); the start-up scene's configuration, fuel manager, coins
/// service and ad wrapper (the main scene loaded without the start-up scene: the shop then shows the tables it is
/// made with, sells no fuel, shows the configured free coins and plays no video).
class UICurrencyPopup : public engine::Component {
  TORVANE_COMPONENT(UICurrencyPopup, engine::Component)

 public:
  using ShopPopupTypes = torvane::ShopPopupTypes;
  using ShopOffers = torvane::ShopOffers;
  static constexpr int kItemCount = 6;
  /// The Money tab's free-coins item.
  static constexpr int freeCoinsIndex = 5;

  /// Set by the UI root's not-enough-coins path, cleared by the home button; the popup does not read it.
  static inline bool isFromNotEnoughCoins = false;

  static void Describe(engine::TypeInfo<UICurrencyPopup>& type);

  void OnCreate();
  void OnEnable();

  /// Fills the tab of `tab`: Fuel shows the fuel tab, Money the coins tab, and any other value the tab shown last
  /// (coins at first), since there is no shop for diamonds.
  void Initialize(ShopPopupTypes tab);
  void Signal_OnAddCurrencyRelease(UIButton* button);
  void OnExitCurrencyPopup();
  void RefreshVideoButton();
  void ShowFeedbackPopup(const std::string& text);
  void Signal_OnShow(UIPopup* popup);
  void Signal_OnHide(UIPopup* popup);

  ShopPopupTypes CurrentPopupType() const { return currentPopupType; }
  /// The bonus label of a pack against the reference rate, in whole percent rounded up; 0 without a rate.
  static int Bonus(int quantity, float price, float referenceRate);

  std::array<int, kItemCount> tempMoneyQuantity{10000, 5000, 3000, 2000, 1000, 500};
  std::array<int, kItemCount> tempFuelQuantity{700, 250, 150, 50, 20, 10};
  std::array<float, kItemCount> tempMoneyPrice{16, 15, 10, 5, 2, 1};
  std::array<float, kItemCount> tempFuelPrice{100, 30, 16, 9, 3, 1};
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  std::array<engine::Ref<UICurrencyShopItem>, kItemCount> items;
  std::array<engine::Ref<engine::Node>, 2> freeMoneyIcons;

 private:
  void ReadTables();
  int IndexOf(const UICurrencyShopItem* item) const;
  void BuyCoins(int index);
  void BuyFuel(int index);
  void BuyFreeze(int index);

  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneUITransitionManager> transitions;
  ShopPopupTypes currentPopupType = ShopPopupTypes::Money;
  ShopPopupTypes lastPopupType = ShopPopupTypes::None;
};
