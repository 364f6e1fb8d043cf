#pragma once

#include "engine/scene/component.h"

#include <string>

namespace engine {
class Node;
}
class UIButton;

/// The booster popup: a grid of booster tiles (one row of four, or two rows for all eight boosters) with each
/// booster's quantity and price, and a Play button that starts the run straight from it. The tiles are the booster
/// shop's own (`UIShopItem`); the grid is built the first time the popup opens and kept.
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
  void BuildGrid();
  void FillTile(engine::Node* tile, int boosterIndex);
};
