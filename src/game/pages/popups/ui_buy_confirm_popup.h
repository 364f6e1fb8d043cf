#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/profile/player_persistent_data.h"

namespace engine {
class Node;
}
class UIButton;
class UIManager;
class UIPopup;
class UITextField;

/// The confirmation popup "BuyConfirmPopup": asks to buy a car, showing its price in coins or diamonds. Its opener
/// sends it "Initialize" with the car's record. OK hands the decision back to the active page as
/// "OnCloseConfirmPopup"; Cancel closes it.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it shows: the `UIManager` whose
/// popup it is. May be missing: the shell (`UIRoot` and its transition manager), which a popup made alone lacks, as the
/// pages' shared steps allow (then it opens and closes without tweens and leaves the shared pieces as they are).
class UIBuyConfirmPopup : public engine::Component {
  TORVANE_COMPONENT(UIBuyConfirmPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIBuyConfirmPopup>& type);

  /// Width of one character of the price and the gap before its currency icon, in UI units.
  static constexpr float kCharWidth = 0.2f;
  static constexpr float kIconGap = 0.4f;

  void OnEnable();

  /// Fills the sentence, the answers and the car's price in its currency.
  void Initialize(const PlayerPersistentData::PlayerData& playerData);
  /// Places the price and the currency icons for the length of the price.
  void OnResizeDone(UITextField* field);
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
  engine::Ref<UIManager> uiManager;
};
