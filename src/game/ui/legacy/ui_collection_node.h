#pragma once

#include "engine/scene/component.h"

#include <memory>

namespace KVX::UI {
class UICollection;
}

/// Places a legacy collection by a scene object: after every frame the collection takes the object's position (x
/// and y as screen fractions, so 0.5 is the middle) and rotation. It shows while the object is active, and goes with
/// the component.
class UICollectionNode final : public engine::Component {
  TORVANE_COMPONENT(UICollectionNode, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UICollectionNode>& type);
  UICollectionNode();
  ~UICollectionNode() override;

  KVX::UI::UICollection& Collection() { return *collection; }
  /// The matrix the collection takes from the object now.
  engine::Mat4 PlacementTransform() const;

  void OnEnable();
  void OnDisable();
  void OnLateFrame();
  void OnDestroy();

 private:
  std::unique_ptr<KVX::UI::UICollection> collection;
};
