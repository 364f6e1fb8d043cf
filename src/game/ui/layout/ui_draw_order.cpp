#include "game/ui/layout/ui_draw_order.h"

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

#include <vector>

void UIDrawOrder::Describe(engine::TypeInfo<UIDrawOrder>& type) {
  type.Field("sortingLayer", &UIDrawOrder::sortingLayer).Field("orderOffset", &UIDrawOrder::orderOffset);
}

void UIDrawOrder::OnCreate() {
  std::vector<engine::Renderer*> renderers;
  GetNode()->GetAllInChildren(renderers, true);
  for (engine::Renderer* renderer : renderers) {
    renderer->sortingLayer = sortingLayer;
    renderer->sortingOrder += orderOffset;
  }
}

TORVANE_REGISTER(UIDrawOrder);
