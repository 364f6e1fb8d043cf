/*
 * Builds and repaints a centred row of dots under a child node made at creation. InitIndicators
 * replaces the whole row, SetSelected moves the highlight, and both SetSelected and SetNormalState
 * go through Paint, which sets scale and colour together. A renderer's position in the list serves
 * as its page id. OnCreate has to run before InitIndicators, since without the offset node no dots
 * are made.
 */
#include "game/pages/start/ui_page_indicators.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"

TORVANE_REGISTER(UIPageIndicators);

void UIPageIndicators::Describe(engine::TypeInfo<UIPageIndicators>& type) {
  type.Field("indicator", &UIPageIndicators::indicator);
}

void UIPageIndicators::OnCreate() {
  engine::Node* node = GetWorld().CreateNode("offsetNode", GetNode());
  node->SetLayer(GetNode()->Layer());
  node->SetLocalPosition({0, 0, 0});
  offsetNode = node;
}

void UIPageIndicators::OnEnable() { SetNormalState(); }

void UIPageIndicators::InitIndicators(int pagesNum) {
  selectedId = 0;
  currentPagesNum = pagesNum;
  DestroyIndicators();
  engine::Node* row = offsetNode.Get();
  if (!row) return;
  // Shifts the row left by half its length to centre it: four dots give -(4 - 1) * 0.5 * 0.35 =
  // -0.525, and the last dot lands at +0.525. This must follow DestroyIndicators, which puts the
  // row back at zero.
  row->SetLocalPosition({-(static_cast<float>(pagesNum) - 1) * 0.5f * kXOffsetBetweenIndicators, 0, 0});
  for (int i = 0; i < pagesNum && indicator; ++i) {
    engine::Node* dot = GetWorld().Instantiate(*indicator, row);
    if (!dot) continue;
    dot->SetLocalPosition({kXOffsetBetweenIndicators * static_cast<float>(i), 0, 0});
    dot->SetLocalScale(engine::Vec3(kNormalScale));
    engine::SpriteRenderer* renderer = dot->GetInChildren<engine::SpriteRenderer>(true);
    if (renderer) renderer->color = kNormalColor;
    indicatorsRndrs.emplace_back(renderer);
  }
}

void UIPageIndicators::Paint(int index, bool selected) {
  if (index < 0 || index >= static_cast<int>(indicatorsRndrs.size())) return;
  engine::SpriteRenderer* renderer = indicatorsRndrs[static_cast<size_t>(index)].Get();
  if (!renderer) return;
  // The renderer may sit deeper in the prefab, so climb to the row's direct child, the node that
  // InitIndicators scaled.
  engine::Node* dot = renderer->GetNode();
  while (dot->Parent() && dot->Parent() != offsetNode.Get()) dot = dot->Parent();
  dot->SetLocalScale(engine::Vec3(selected ? 1.0f : kNormalScale));
  renderer->color = selected ? kSelectedColor : kNormalColor;
}

void UIPageIndicators::SetSelected(int id) {
  if (id < 0 || id >= static_cast<int>(indicatorsRndrs.size())) return;
  // The old dot is dimmed first, so choosing the current id again still ends with it lit.
  Paint(selectedId, false);
  Paint(id, true);
  selectedId = id;
}

void UIPageIndicators::SetNormalState() {
  for (int i = 0; i < static_cast<int>(indicatorsRndrs.size()); ++i) Paint(i, i == selectedId);
}

void UIPageIndicators::DestroyIndicators() {
  for (const auto& renderer : indicatorsRndrs) {
    if (engine::SpriteRenderer* each = renderer.Get()) {
      engine::Node* dot = each->GetNode();
      while (dot->Parent() && dot->Parent() != offsetNode.Get()) dot = dot->Parent();
      GetWorld().DestroyNow(dot);
    }
  }
  indicatorsRndrs.clear();
  if (engine::Node* row = offsetNode.Get()) row->SetLocalPosition({0, 0, 0});
}
