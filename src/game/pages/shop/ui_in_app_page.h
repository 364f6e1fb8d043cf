#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/traffic/types/transform_type.h"

#include <vector>

namespace engine {
class Node;
}
class TorvaneFuelManager;
class TorvaneGameplay;
class TorvaneInterfaceSounds;
class TorvaneRankManager;
class TorvaneSingleRunMissions;
class UIButton;
class UIManager;
class UINewMissionsPanel;
class UIPage;
class UIRoot;
class UIShopItem;
class UITextField;

/// The booster shop "InAppPage", the last page before a run: six booster tiles bought with coins or diamonds, a
/// free booster for a rewarded video once per run, the surprise draw that lands on a free tile, the mission panel
/// and Play, which spends one unit of fuel (none under a fuel freeze) and starts the run.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, all or none, from the page's first enabling or
/// its first entry, whichever comes first (the enter signal may come before the enabling step): the `UIManager`, the
/// run's `TorvaneGameplay` on the object tagged "GameplayManagers", the shell's `UIRoot`, the fuel manager, the
/// single-run missions and the rank manager. A page that lacks one reports it and stands down: its entry fills
/// nothing, Play does nothing and no draw runs. May be missing: the interface sounds and the game's sounds (in a
/// scene without the sounds: silent), the time manager (without the start-up scene: the draw's clock stands still),
/// the ads and the days counter for advertising (without the start-up scene: no video, no count), the chase and the
/// achievements (in scenes without them: not told that a run starts).
class UIInAppPage : public engine::Component {
  TORVANE_COMPONENT(UIInAppPage, engine::Component)

 public:
  /// The special vehicle whose picture tile 0 shows; None while it shows none.
  torvane::TrasformType ShownVehicle() const { return shownVehicle; }
  static void Describe(engine::TypeInfo<UIInAppPage>& type);

  static constexpr float kMaxBlinkTimeout = 0.5f;
  static constexpr int kTileCount = 6;

  void OnEnable();
  void OnFrame();

  void OnShopEnter(UIPage* page);
  void OnShopExit(UIPage* page);
  void Signal_OnPlayPressed(UIButton* button);
  void OnSpacePressed();
  void Signal_OnFreeBoosterPressed(UIButton* button);
  /// The reward of the free-booster video.
  void Coin1();
  /// Starts the surprise draw; the booster manager calls it when the surprise pack is bought.
  void SpinForSurprisePack();
  void UpdateAllButtons();
  void RefreshVideoButton();

  engine::Ref<UIButton> PlayButton;
  engine::Ref<UINewMissionsPanel> missionPanel;
  engine::Ref<engine::Node> missionPanelObject;
  engine::Ref<UITextField> freeBoosterText;
  engine::Ref<UITextField> getBoosterText;
  std::vector<engine::Ref<engine::Node>> pageElements;
  engine::Ref<engine::Node> freeBoosterElement;

  // ---- read by tests ----
  bool Spinning() const { return spinning; }
  bool OncePerRun() const { return oncePerRun; }
  bool PurchasedRandomPowerup() const { return purchasedRandomPowerup; }
  const std::vector<engine::Ref<UIShopItem>>& ShopItems() const { return shopItems; }
  UIShopItem* LastItemSelected() const { return lastItemSelected.Get(); }

 private:
  /// Resolves the required collaborators once, all or none; false, with the missing ones reported, while any is
  /// missing.
  bool ResolveCollaborators();
  void BuildTiles();
  /// Tile 0's picture of the special vehicle that its booster gives, from the rank's pictures.
  void ShowSpecialVehicle(engine::Node* icon, torvane::TrasformType vehicle);
  bool FillData(engine::Node* tile, int index);
  void UpdateFreeBoosterButton(int equippedCount);
  void DisableBoosters(bool disable);
  UIShopItem* FindLeftItem() const;
  void EndSpinForSurprisePack();
  void SetPlayArrows();
  void Click();
  engine::Routine PlayTask();

  engine::Ref<UIManager> ui;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneFuelManager> fuel;
  engine::Ref<TorvaneSingleRunMissions> missions;
  engine::Ref<TorvaneRankManager> ranks;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UIButton> freeBoosterButton;
  engine::Ref<engine::Node> playArrowEnable;
  engine::Ref<engine::Node> playArrowDisable;
  engine::Ref<UIButton> iButton;
  engine::Ref<UIShopItem> lastItemSelected;
  std::vector<engine::Ref<UIShopItem>> shopItems;
  bool elementsHeveBeenAdded = false;
  bool purchasedRandomPowerup = false;
  bool oncePerRun = true;
  bool spinning = false;
  bool playing = false;
  float randomBlinkTimer = 0;
  float randomSpinTime = 0;
  float blinkTimeout = 0.1f;
  int currentRandomIndex = 0;
  torvane::TrasformType shownVehicle = torvane::TrasformType::None;
};
