#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {
class Node;
}
class TorvaneGameplay;
class UIButton;
class UIManager;

/// The booster popup: a grid of booster tiles (one row of four, or two rows for all eight boosters) with each
/// booster's quantity and price, and a Play button that starts the run straight from it. The tiles are the booster
/// shop's own (`UIShopItem`); the grid is built the first time the popup opens and kept.
///
/// Collaborators (docs/architecture.md, "Collaborators"), from its creation: required, the `UIManager` and the run's
/// `TorvaneGameplay` on the object tagged "GameplayManagers", all or none (a popup made without them reports it,
/// builds no grid and its Play does nothing). May be missing: the interface sounds (silent).
class UIInAppPopup : public engine::Component {
  TORVANE_COMPONENT(UIInAppPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIInAppPopup>& type);

  UIInAppPopup();
  void OnCreate();
  void OnEnable();

  void Signal_OnPlayPressed(UIButton* button);
  /// The round close button: back to the page under it, with nothing bought undone.
  void Signal_OnCloseRelease(UIButton* button);

  /// The prefab of one tile.
  std::string ShopElementPrefab;
  /// 4 (one row) or 8 (two rows).
  int numItems = 8;
  bool elementsHeveBeenAdded = false;
  /// Vertical offset of the grid, in interface units.
  float spaceLeftBelow = 0.14f;
  /// The screen's width over its height in whole pixels, taken off the free width of a row.
  float aspectRatio = 1;

 private:
  engine::Ref<UIManager> ui;
  engine::Ref<TorvaneGameplay> gameplay;

  void BuildGrid();
  void FillTile(engine::Node* tile, int boosterIndex);
};
