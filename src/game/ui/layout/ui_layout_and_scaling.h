#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "game/core/intrusive_list.h"

#include <array>
#include <span>

/// Re-anchors and rescales its object for the screen: the UI is designed at the manager's base size and drawn with a
/// fixed height, so what changes between screens is the width. The manager undoes every change when the screen's
/// size changes and applies them again after that frame, so changes never pile up.
///
/// The two factors of a layout: the height factor h (the base height over the screen's, as a whole number, at least
/// 1) and the aspect factor a (the screen's width in design pixels at the design height, over the design width).
///
/// The `UIManager` may be missing (docs/architecture.md, "Collaborators"): outside the interface's tree, in a widget's
/// own tests, the element is not registered and keeps its place, having no UI camera to lay out against.
class UILayoutAndScaling : public IntrusiveListNode<UILayoutAndScaling> {
  TORVANE_COMPONENT(UILayoutAndScaling, IntrusiveListNode<UILayoutAndScaling>)

 public:
  /// Per axis: `Outer` keeps the design distance to the nearer screen edge, `Inner` moves with the screen's extent.
  enum class LayoutType { None = 0, Outer = 1, Inner = 2 };
  /// `KeepPixelSize` (h, h), `KeepScreenSize` (a, a), `Scale` (a, 1) stretches across, `KeepScreenSizeMin`
  /// (min(a, 1)) shrinks on narrow screens and never grows.
  enum class ScalingType { None = 0, KeepPixelSize = 1, KeepScreenSize = 2, Scale = 3, KeepScreenSizeMin = 4 };
  friend constexpr std::span<const engine::EnumEntry<LayoutType>> EnumNamesOf(LayoutType) { return kLayoutNames; }
  friend constexpr std::span<const engine::EnumEntry<ScalingType>> EnumNamesOf(ScalingType) { return kScalingNames; }

  static void Describe(engine::TypeInfo<UILayoutAndScaling>& type);

  /// Undoes a change left from before and takes the object's placement as the new reference, then registers.
  void OnEnable();
  void OnDisable();

  /// Applies the scaling and anchoring for the given factors, undoing this component's previous change first.
  void UpdateLayoutAndScaling(float heightScale, float aspectScale);
  /// Undoes this component's last change, if it has one on the object.
  void ResetLayoutAndScaling();

  LayoutType xLayout = LayoutType::None;
  LayoutType yLayout = LayoutType::None;
  ScalingType scalingType = ScalingType::None;

 private:
  static constexpr std::array<engine::EnumEntry<LayoutType>, 3> kLayoutNames{
      {{LayoutType::None, "None"}, {LayoutType::Outer, "Outer"}, {LayoutType::Inner, "Inner"}}};
  static constexpr std::array<engine::EnumEntry<ScalingType>, 5> kScalingNames{
      {{ScalingType::None, "None"},
       {ScalingType::KeepPixelSize, "KeepPixelSize"},
       {ScalingType::KeepScreenSize, "KeepScreenSize"},
       {ScalingType::Scale, "Scale"},
       {ScalingType::KeepScreenSizeMin, "KeepScreenSizeMin"}}};

  engine::Vec3 initialPivot{0, 0, 0};
  engine::Vec3 initialScale{1, 1, 1};
  bool doReset = false;
};
