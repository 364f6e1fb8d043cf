#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

namespace engine {
class Node;
}
class UIWheelPopup;

/// The prize wheel's arrow ("red_arrow", beside the wheel). It follows the slice under it from the pegs that pass
/// it: peg 3k + 2 is the first of slice k to come by as the wheel turns, so it brings slice k under the arrow. While
/// the wheel is turned by hand, it ticks each time it flaps back past 30 degrees.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the interface sounds may be missing (then the ticks are
/// silent).
class UIWheelArrow : public engine::Component {
  TORVANE_COMPONENT(UIWheelArrow, engine::Component)

 public:
  static constexpr float kTickAngle = 30;

  static void Describe(engine::TypeInfo<UIWheelArrow>& type);
  /// The slice of a peg that brings its slice under the arrow ("dot" followed by 3k + 2, or peg 0); -1 for any other.
  static int SliceEnteredAtPeg(const std::string& dotName);

  void OnCreate();
  /// The hand-turning tick.
  void OnFixedStep();
  void OnActiveDotChanged(const std::string& dotName);

  /// The slice under the arrow (the one whose prize is paid), or none before a slice has come by.
  engine::Node* CurrentSliceActive() const { return currSliceActive.Get(); }
  engine::Node* ActualDotCollided() const { return actualDotCollided.Get(); }
  /// A peg that came under the arrow: the one before becomes the last.
  void DotCollided(engine::Node* dot);

 private:
  UIWheelPopup* FindPopup();

  engine::Ref<UIWheelPopup> wheelPopup;
  engine::Ref<engine::Node> currSliceActive;
  engine::Ref<engine::Node> lastDotCollided;
  engine::Ref<engine::Node> actualDotCollided;
  bool enableTickSound = false;
};
