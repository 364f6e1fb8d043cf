/*
 * Draws a resizable panel through one sliced sprite renderer on a child node. Creation copies the
 * source sprite, writes the core rectangle into the copy as its border and builds the child; from
 * then on Layout sets the size and the pivot shift, and ApplyParameters sends colour, material and
 * sorting. Enabling lays the panel out and registers it with the manager, and UpdateSlices then
 * acts only on a changed size or pivot. A panel created without a sprite has no child, and the
 * steps that need one return early.
 */
#include "game/ui/nine_slice/ui_nine_slice.h"

#include "engine/animation/animation.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/layout/ui_draw_order.h"
#include "game/ui/manager/ui_manager.h"

#include <algorithm>
#include <cassert>

void UINineSlice::Describe(engine::TypeInfo<UINineSlice>& type) {
  type.Field("material", &UINineSlice::material)
      .Field("sprite", &UINineSlice::sprite)
      .Field("color", &UINineSlice::color)
      .Field("coreRect", &UINineSlice::coreRect)
      .Field("width", &UINineSlice::width)
      .Field("height", &UINineSlice::height)
      .Field("pivot", &UINineSlice::pivot)
      .Field("sortingLayerID", &UINineSlice::sortingLayerID)
      .Field("sortingOrder", &UINineSlice::sortingOrder);
}

void UINineSlice::OnCreate() {
  if (!sprite) return;
  CreateSlices();
  engine::Node* node = GetNode();
  // The nearest animation wins, starting at the panel's own node and going up to the root.
  for (const engine::Node* each = node; each && !anim; each = each->Parent()) anim = each->Get<engine::Animation>();
}

void UINineSlice::CreateSlices() {
  const engine::Vec4 rect = sprite->rect;
  if (coreRect == UIRect{}) {
    // Left unset: the sprite's own border (left, bottom, right, top).
    coreRect = {sprite->border.x, sprite->border.y, rect.z - sprite->border.z, rect.w - sprite->border.w};
  }
  // Keeps the core inside the sprite, so that the border widths taken from it below cannot be
  // negative: on a sprite 64 wide, an xMax of 80 becomes 64 and the right border 0.
  coreRect.xMin = std::clamp(coreRect.xMin, 0.0f, rect.z);
  coreRect.xMax = std::clamp(coreRect.xMax, 0.0f, rect.z);
  coreRect.yMin = std::clamp(coreRect.yMin, 0.0f, rect.w);
  coreRect.yMax = std::clamp(coreRect.yMax, 0.0f, rect.w);
  pixelsToUnit = sprite->pixelsPerUnit > 0 ? 1.0f / sprite->pixelsPerUnit : 1.0f;
  unitsToPixel = 1.0f / pixelsToUnit;

  // The pivot and border are changed on a copy because the source sprite is held by shared
  // pointer. A pivot at the lower left lets Layout place the panel by shifting the child by
  // -pivot.
  slicedSprite = std::make_shared<engine::Sprite>(*sprite);
  slicedSprite->pivot = engine::Vec2(0, 0);
  slicedSprite->border = engine::Vec4(coreRect.xMin, coreRect.yMin, rect.z - coreRect.xMax, rect.w - coreRect.yMax);

  engine::Node* node = GetNode();
  engine::Node* parent = GetWorld().CreateNode(node->GetName() + "_slices", node);
  parent->SetLayer(node->Layer());
  parent->SetLocalPosition(engine::Vec3(0));
  parent->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  parent->SetLocalScale(engine::Vec3(1));
  slicesParent = parent;
  // A panel inside a popup or page with a draw order takes its sorting as the renderers beside it did.
  if (const UIDrawOrder* order = node->GetInParent<UIDrawOrder>()) {
    sortingLayerID = order->sortingLayer;
    // This adds to the panel's own field, so running CreateSlices twice would count the offset
    // twice.
    sortingOrder += order->orderOffset;
  }
  renderer = parent->Add<engine::SpriteRenderer>();
  renderer->sprite = slicedSprite;
  renderer->drawMode = engine::SpriteDrawMode::Sliced;
  ApplyParameters();
  if (!Enabled()) parent->SetActive(false);
  // Zeroed so that UpdateSlices sees a panel of any other size as changed and lays it out.
  prevWidth = prevHeight = 0;
  prevPivot = engine::Vec2(0);
}

void UINineSlice::OnEnable() {
  if (engine::Node* parent = slicesParent.Get()) {
    parent->SetActive(true);
    // Laid out directly, since UpdateSlices would skip a panel whose size and pivot are as they
    // were.
    Layout();
  }
  if (UIManager* manager = UIManager::Instance()) manager->AddNineSlice(this);
}

void UINineSlice::OnDisable() {
  if (UIManager* manager = UIManager::Instance()) manager->RemoveNineSlice(this);
  if (engine::Node* parent = slicesParent.Get()) parent->SetActive(false);
}

void UINineSlice::OnDestroy() {
  if (engine::Node* parent = slicesParent.Get()) GetWorld().Destroy(parent);
  slicesParent = nullptr;
  renderer = nullptr;
  slicedSprite.reset();
}

void UINineSlice::ApplyParameters() {
  engine::SpriteRenderer* target = renderer.Get();
  if (!target) return;
  target->color = color;
  target->material = material;
  target->sortingLayer = sortingLayerID;
  target->sortingOrder = sortingOrder;
}

engine::Bounds UINineSlice::GetBounds() const {
  const engine::Node* node = GetNode();
  engine::Bounds box = engine::Bounds::None();
  // The corners are transformed one by one, so the box also covers a rotated or scaled panel.
  const engine::Vec2 low = -pivot;
  for (const engine::Vec2 corner :
       {low, low + engine::Vec2(width, 0), low + engine::Vec2(width, height), low + engine::Vec2(0, height)}) {
    box.Encapsulate(node->TransformPoint(engine::Vec3(corner, 0)));
  }
  return box;
}

UIRect UINineSlice::GetSliceRect(int index) const {
  assert(index >= 0 && index < 9);
  index = std::clamp(index, 0, 8);
  const engine::Vec2 size = sprite ? engine::Vec2(sprite->rect.z, sprite->rect.w) : engine::Vec2(0);
  // Column and row edges in the sprite's pixels from its lower left.
  const float xs[4] = {0, coreRect.xMin, coreRect.xMax, size.x};
  const float ys[4] = {0, coreRect.yMin, coreRect.yMax, size.y};
  // Cells run left to right, then upward: index 5 is column 2, row 1.
  const int column = index % 3, row = index / 3;
  // Texture pixels: the atlas counts rows from its top.
  const float left = (sprite ? sprite->rect.x : 0) + xs[column];
  // With rect.y 100, a height of 64 and yMin 16, the lowest row starts at 164 - 16 = 148 and is 16
  // tall.
  const float top = (sprite ? sprite->rect.y + sprite->rect.w : 0) - ys[row + 1];
  return UIRect::FromPositionAndSize(left, top, xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
}

void UINineSlice::UpdateSlices() {
  if (!sprite || !renderer || SizeHasNotChanged()) return;
  Layout();
}

void UINineSlice::Layout() {
  engine::SpriteRenderer* target = renderer.Get();
  engine::Node* parent = slicesParent.Get();
  if (!target || !parent) return;
  prevWidth = width;
  prevHeight = height;
  prevPivot = pivot;
  // The sliced sprite keeps its border cells at their pixel size and stretches the core between them; a panel
  // smaller than its border shrinks the border cells together rather than overlapping them.
  target->size = engine::Vec2(std::max(width, 1e-6f), std::max(height, 1e-6f));
  parent->SetLocalPosition(engine::Vec3(-pivot, 0));
}

void UINineSlice::LateUpdateSlices() {
  // The cells are children of the panel, so they follow it by themselves; only animated colours need pushing.
  if (const engine::Animation* playing = anim.Get(); playing && playing->IsPlaying()) ApplyParameters();
}

TORVANE_REGISTER(UINineSlice);
