/*
 * Declares the dots component with its spacing, scale and colours. An owner calls InitIndicators
 * with a page count and then SetSelected as pages change; after InitIndicators the id is 0, but no
 * dot is lit until SetSelected or SetNormalState runs.
 */
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class Prefab;
class SpriteRenderer;
}  // namespace engine

/// The row of page dots under a scroller, with the current one lit.
class UIPageIndicators : public engine::Component {
  TORVANE_COMPONENT(UIPageIndicators, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIPageIndicators>& type);

  static constexpr float kXOffsetBetweenIndicators = 0.35f;
  static constexpr float kNormalScale = 0.7f;
  static constexpr engine::Color kNormalColor{1, 1, 1, 0.5f};
  static constexpr engine::Color kSelectedColor{1, 1, 1, 1};

  void OnCreate();
  void OnEnable();

  void InitIndicators(int pagesNum);
  /// Ids outside the row are ignored.
  void SetSelected(int id);
  void SetNormalState();
  void DestroyIndicators();

  int SelectedId() const { return selectedId; }
  int CurrentPagesNum() const { return currentPagesNum; }
  engine::Node* OffsetNode() const { return offsetNode.Get(); }
  const std::vector<engine::Ref<engine::SpriteRenderer>>& Indicators() const { return indicatorsRndrs; }

  /// The dot's template.
  std::shared_ptr<engine::Prefab> indicator;

 private:
  void Paint(int index, bool selected);

  engine::Ref<engine::Node> offsetNode;
  // In page order. An entry is empty when its dot has no renderer, which keeps the later ids in
  // place.
  std::vector<engine::Ref<engine::SpriteRenderer>> indicatorsRndrs;
  int selectedId = 0;
  // The count asked for, which exceeds the dots made when `indicator` is unset.
  int currentPagesNum = 0;
};
