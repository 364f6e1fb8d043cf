#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/run/boosters/torvane_booster.h"

namespace engine {
class Animation;
class Node;
class ParticleSystem;
}  // namespace engine
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UITextField;

/// One booster tile of the booster shop: the booster's icon and price, bought with coins or diamonds and then
/// equipped for the next run, with a sold-out banner and a star burst. The shop's surprise draw highlights tiles.
///
/// Collaborators (docs/architecture.md, "Collaborators"), from its creation: required, the `UIManager` and the run's
/// `TorvaneGameplay`, all or none (a tile made without them reports it, and then neither refreshes the page nor
/// shows its price); may be missing, the interface sounds (in a scene without the sounds: the prize is silent).
class UIShopItem : public engine::Component {
  TORVANE_COMPONENT(UIShopItem, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIShopItem>& type);

  void OnCreate();
  void OnEnable();

  bool IsSelected() const;
  bool IsPurchased() const;
  void Signal_OnItemPressed(UIButton* button);
  void Signal_OnMoreReleased(UIButton* button);
  void Signal_OnMoreOver(UIButton* button);
  void Signal_OnMoreOut(UIButton* button);
  void Signal_OnInfoReleased(UIButton* button);
  void OnBoosterPurchase(bool bought, engine::Node* tile);
  /// Told of every booster bought; a tile shows its own purchase through its button instead.
  void PlayBoosterPurchasedAnim() {}
  void UpdateInAppButton(engine::Node* tile);
  void EquipAndUpdateInAppButton(engine::Node* tile);
  void UpdateButtonText();
  /// The surprise draw's prize: the booster, free, equipped.
  void GivePrize();
  void Disable();
  void Enable();

  TorvaneBooster::Booster* boosterRef = nullptr;
  engine::Node* BgRandomSelection() const { return bgRandomSelection.Get(); }
  engine::Node* BgActive() const { return bgActive.Get(); }
  engine::Node* BgPrize() const { return bgPrize.Get(); }
  engine::Node* BuyButton() const { return buyButton.Get(); }

 private:
  void SendUpdateAll();
  void SaveBooster();
  void PlayStars();

  engine::Ref<engine::Node> bgRandomSelection;
  engine::Ref<engine::Node> bgActive;
  engine::Ref<engine::Node> bgPrize;
  engine::Ref<engine::Node> buyButton;
  engine::Ref<engine::Node> fxSoldOut;
  engine::Ref<engine::ParticleSystem> fxStars;
  engine::Ref<engine::Node> coinIcon;
  engine::Ref<engine::Node> diamondIcon;
  engine::Ref<UITextField> buttonPriceTf;
  engine::Ref<UIManager> ui;
  engine::Ref<TorvaneGameplay> gameplay;
};
