#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Node;
class Rigidbody2D;
}  // namespace engine
class UIWheelArrow;

/// A light of the prize wheel: one of the 24 pegs on the rim ("dot0".."dot23" under the wheel's "dots") or one of
/// the 8 slices ("slice0".."slice7" under its "slices"). Lit, it shows its selected picture and hides its normal
/// one. While the wheel turns on its own, the peg that comes under the arrow lights, ticks and tells the arrow.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the interface sounds may be missing (then the ticks are
/// silent).
class UIWheelActiveElement : public engine::Component {
  TORVANE_COMPONENT(UIWheelActiveElement, engine::Component)

 public:
  /// A peg is under the arrow within this many degrees of straight up from the wheel's centre (pegs are 15 apart).
  static constexpr float kUnderArrowDegrees = 7.5f;
  /// A peg ticks at most this often, in seconds of master time.
  static constexpr float kTickInterval = 0.1f;

  static void Describe(engine::TypeInfo<UIWheelActiveElement>& type);

  void OnCreate();
  /// The peg check.
  void OnFixedStep();

  void Light(bool lit);
  bool IsLit() const;
  bool IsADot() const { return isADot; }

  /// The lit picture; the unlit one, when the lit one does not simply cover it.
  engine::Ref<engine::Node> selectedGraphic;
  engine::Ref<engine::Node> normalGraphic;

 private:
  void FindParts();

  engine::Ref<engine::Rigidbody2D> wheelRb;
  engine::Ref<engine::Node> centerTransformRef;
  engine::Ref<UIWheelArrow> wheelArrow;
  bool isADot = true;
  float tickTimer = -1;
};
