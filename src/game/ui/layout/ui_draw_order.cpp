/*
 * Sets the sorting layer and raises the sorting orders of the renderers in a subtree, at creation
 * or for one added child.
 */
#include "game/ui/layout/ui_draw_order.h"

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

#include <vector>

void UIDrawOrder::Describe(engine::TypeInfo<UIDrawOrder>& type) {
  type.Field("sortingLayer", &UIDrawOrder::sortingLayer).Field("orderOffset", &UIDrawOrder::orderOffset);
}

namespace {

void Apply(engine::Node* root, int sortingLayer, int orderOffset) {
  std::vector<engine::Renderer*> renderers;
  root->GetAllInChildren(renderers, true);
  for (engine::Renderer* renderer : renderers) {
    renderer->sortingLayer = sortingLayer;
    // Added, not assigned: an offset of 100 turns orders 1 and 2 into 101 and 102, and a second
    // run would raise them again.
    renderer->sortingOrder += orderOffset;
  }
}

}  // namespace

void UIDrawOrder::OnCreate() { Apply(GetNode(), sortingLayer, orderOffset); }

void UIDrawOrder::ApplyToNewChild(engine::Node* child) {
  if (!child) return;
  for (engine::Node* above = child->Parent(); above; above = above->Parent()) {
    // The nearest draw order above the child wins.
    if (const UIDrawOrder* order = above->Get<UIDrawOrder>()) {
      Apply(child, order->sortingLayer, order->orderOffset);
      return;
    }
  }
}

TORVANE_REGISTER(UIDrawOrder);
