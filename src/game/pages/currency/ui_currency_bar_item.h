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
class UIButton;
class TorvaneUITransitionManager;
class UIManager;
class UIRoot;
class UITextField;

/// The currency bar "CurrencyBar" at the top of the menu pages: coins, diamonds and fuel. Fuel is a row of cells, one
/// per unit of the configured capacity, with the time to the next unit and a "+" label for fuel above the capacity;
/// a running fuel freeze switches the bar to its freeze look with the freeze's remaining time. Its "+" buttons open
/// the currency shop on the Money or the Fuel tab through `GoToNextPage`, which the UI root also starts.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or the first use of it,
/// whichever comes first (the UI root may open the shop through it before it was first shown): the `UIManager`, and the
/// `UIRoot` and `TorvaneUITransitionManager` of the object "UI" it hangs under; without them it stands down. May be
/// missing: the fuel manager (a scene without the start-up scene's services: the bar then shows an empty tank), the
/// configuration (then `fuelBarElementsNum` cells) and the interface sounds (then silent).
class UICurrencyBarItem : public engine::Component {
  TORVANE_COMPONENT(UICurrencyBarItem, engine::Component)

 public:
  using ShopPopupTypes = torvane::ShopPopupTypes;

  static void Describe(engine::TypeInfo<UICurrencyBarItem>& type);

  void OnCreate();
  void OnFrame();

  /// Builds the bar for showing: the look, the cells (rebuilt only when the capacity changed), the values.
  void OnShowBar();
  /// Shows the icon of the current look that goes with enabled (true) or disabled (false) "+" buttons.
  void SetFuelVisibility(bool visible);
  /// Fills the cells from the left with the fuel, and shows the excess and the refill time where they apply.
  void SetFuelValue();
  void UpdateTotalCoinsValue();
  void UpdateFuelText();
  /// Switches between the normal and the freeze look when a freeze starts or ends, and writes the times.
  void RefreshTimeData();

  void Signal_OnCoinsReleased(UIButton* button);
  void Signal_OnFuelReleased(UIButton* button);
  /// Whether a press of a "+" may open the shop now: from a page, over the shop itself (a tab), or over a popup that
  /// closing the shop brings back.
  bool ShopCanOpenHere() const;

  /// Opens `nextPage` (the currency shop) on `tab`: at once when the shop is already open, else after the running
  /// exit animations, with the page-transition calls around it.
  engine::Routine GoToNextPage(std::string nextPage, ShopPopupTypes tab);

  /// The freeze's remaining time as shown: "d.hh:mm:ss" with whole days, else "hh:mm:ss"; only the fraction of a
  /// second is dropped.
  static std::string FormatFreezeTime(double seconds);

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<engine::Node> LinksBarItem;
  engine::Ref<engine::Node> saveFuelTimer;
  engine::Ref<engine::Node> normalBar;
  engine::Ref<engine::Node> freezeBar;
  engine::Ref<engine::Node> barElementPrefab;
  std::array<engine::Ref<engine::Node>, 2> fuelsIcons;
  std::array<engine::Ref<engine::Node>, 2> fuelsFreezeIcons;
  int fuelBarElementsNum = 3;
  bool fuelSaverActive = false;
  bool prevSaverActive = false;
  engine::Ref<UIManager> uiManager;
  engine::Ref<engine::Node> fuelBar;
  engine::Ref<UITextField> tfFuelTime;
  engine::Ref<UITextField> tfFuelValue;
  /// Widths in hundredths of a UI unit.
  float totalBarWidth = 65;
  float intraElementsSpace = 1;
  float elementWidth = 10;
  float elementScaleX = 1;

 private:
  /// Resolves the required collaborators, once; false while one is missing.
  bool Resolve();
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitions;
  void BuildCells();
  int lastFuelShown = -1;
  void ShowLook(bool freeze);
};
