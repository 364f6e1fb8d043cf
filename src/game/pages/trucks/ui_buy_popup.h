#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/data/currency_type.h"
#include "game/config/unlocking/unlocking_manager.h"
#include "game/traffic/types/transform_type.h"

#include <vector>

namespace engine {
class Node;
}
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UITextField;
class UITrucksPage;

/// The information panel of the special-vehicles page (not a popup): the selected vehicle's name and description,
/// its prices while it is locked, and its duration bar with the upgrade price once it is owned. Its buttons forward
/// to the page and then redraw the panel from the vehicle's record.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or the page's first use of it,
/// whichever comes first: the `UIManager`; without it the panel draws nothing and its buttons do nothing. May be
/// missing: the interface sounds (then silent).
class UIBuyPopup : public engine::Component {
  TORVANE_COMPONENT(UIBuyPopup, engine::Component)

 public:
  using TrasformType = torvane::TrasformType;
  using CurrencyType = torvane::CurrencyType;

  static void Describe(engine::TypeInfo<UIBuyPopup>& type);

  void OnCreate();
  void OnBegin();

  /// After the page chose a vehicle: clears the bar effects when the vehicle changed, then redraws.
  void FillData(bool carChanged);
  void UpdatePopupStatus();
  /// Fills elements 1..value of the bar up to `maxValue`, hides the rest, and hides the upgrade button at the top.
  void FillDurationBar(int value, int minValue, int maxValue, bool forceEmpty);
  void Signal_OnBuyReleased(UIButton* button);
  void Signal_OnBuyAlternativeReleased(UIButton* button);
  void Signal_OnUpdateReleased(UIButton* button);
  void Signal_OnInfoReleased(UIButton* button);

  TrasformType specialCarIndex = TrasformType::Bigfoot;
  engine::Ref<engine::Node> truckRef;
  std::vector<engine::Ref<engine::Node>> objectToDisable;
  engine::Ref<UITextField> MaxedOutText;

 private:
  /// Resolves the required collaborators, once; false while one is missing.
  bool Resolve();
  engine::Ref<UIManager> uiManager;
  UITrucksPage* Page() const;

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UITextField> nameText;
  engine::Ref<UITextField> shortDescrText;
  engine::Ref<UITextField> buyButtonText;
  engine::Ref<UITextField> upgradeButtonText;
  UnlockingManager::SpecialCarData currSpecialCarData;
  CurrencyType buyCarCurrency = CurrencyType::SecondCurrency;
  CurrencyType upgradeCarCurrency = CurrencyType::FirstCurrency;
};
