#pragma once

#include "engine/base/bounds.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/ui/layout/ui_rect.h"

#include <memory>

namespace engine {
class Animation;
class Material;
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace engine

/// A panel cut in nine from one sprite: the corners keep their size, the edges stretch along one axis and the
/// centre along both, so it takes any `width` and `height` without distorting its border. It registers with the UI
/// manager while enabled; the manager lays it out before the game's frame work (`UpdateSlices`) and lets it follow
/// its object after (`LateUpdateSlices`).
///
/// The nine cells are drawn as one sliced sprite, in a single draw, by a renderer on a child object named after the
/// panel with "_slices". The panel spans from -pivot to -pivot + (width, height) in its object's units; the sprite's
/// pixels per unit give the size of a pixel there. Without a sprite the panel draws nothing and still has bounds.
///
/// The `UIManager` may be missing (docs/architecture.md, "Collaborators"): a panel made outside the interface's tree,
/// in a widget's own tests, is not registered with it and is laid out only by its own steps.
class UINineSlice : public IntrusiveListNode<UINineSlice> {
  TORVANE_COMPONENT(UINineSlice, IntrusiveListNode<UINineSlice>)

 public:
  static void Describe(engine::TypeInfo<UINineSlice>& type);

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  /// Pushes `color`, `material` and the sorting to the renderer.
  void ApplyParameters();
  /// The world box around the panel's four corners.
  engine::Bounds GetBounds() const;
  /// A cell's rectangle in the sprite's pixels from its lower left (index 0 lower left .. 8 upper right).
  UIRect GetSliceRect(int index) const;
  bool SizeHasNotChanged() const { return width == prevWidth && height == prevHeight && pivot == prevPivot; }
  /// The manager's step before the frame: lays the cells out when the size or pivot changed.
  void UpdateSlices();
  /// The manager's step after the frame: keeps animated colours on the renderer.
  void LateUpdateSlices();

  /// Units of the panel's object per pixel of its sprite (0 without one).
  float PixelsToUnit() const { return pixelsToUnit; }
  engine::SpriteRenderer* Renderer() const { return renderer.Get(); }

  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Sprite> sprite;
  engine::Color color{1, 1, 1, 1};
  /// The stretchable centre in the sprite's pixels from its lower left. Left all 0, it is the sprite's own border.
  UIRect coreRect;
  float width = 1;
  float height = 1;
  engine::Vec2 pivot{0, 0};
  int sortingLayerID = 0;
  int sortingOrder = 0;

 private:
  void CreateSlices();
  void Layout();

  float prevWidth = 0;
  float prevHeight = 0;
  engine::Vec2 prevPivot{0, 0};
  float pixelsToUnit = 0;
  float unitsToPixel = 0;
  engine::Ref<engine::Node> slicesParent;
  engine::Ref<engine::SpriteRenderer> renderer;
  /// The source with the core as its border, drawn by the renderer.
  std::shared_ptr<engine::Sprite> slicedSprite;
  /// An animation on the panel's object or above, whose colour keys reach the renderer while it plays.
  engine::Ref<engine::Animation> anim;
};
