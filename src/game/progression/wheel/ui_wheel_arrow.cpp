/*
 * Turns the pegs reported by the wheel's lights into the slice under the arrow, which the popup
 * reads when the wheel stops. DotCollided shifts the current peg to the last one, then
 * OnActiveDotChanged maps the new peg's name to a slice and moves the light there. With
 * ACTIVATE_LIGHTS off, the fixed step ticks from the arrow's own tilt instead.
 */
#include "game/progression/wheel/ui_wheel_arrow.h"

#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/progression/wheel/ui_wheel_active_element.h"
#include "game/progression/wheel/ui_wheel_popup.h"

#include <charconv>
#include <cmath>

namespace {
constexpr int kPegNameLetters = 3;
constexpr int kPegsPerSlice = 3;
}  // namespace

void UIWheelArrow::Describe(engine::TypeInfo<UIWheelArrow>& type) {
  type.Handler("OnActiveDotChanged", &UIWheelArrow::OnActiveDotChanged);
}

void UIWheelArrow::OnCreate() { FindPopup(); }

UIWheelPopup* UIWheelArrow::FindPopup() {
  // The popup's own component may come after this one.
  if (!wheelPopup) {
    engine::Node* node = GetNode();
    engine::Node* popup = node->Parent() && node->Parent()->Parent() ? node->Parent()->Parent()->Parent() : nullptr;
    if (popup) wheelPopup = popup->Get<UIWheelPopup>();
  }
  return wheelPopup.Get();
}

// "dot5" gives 5 % 3 = 2 and so slice 6 / 3 - 1 = 1, and "dot23" gives slice 7; "dot3" gives -1.
// Pegs 0 and 2 both give slice 0.
int UIWheelArrow::SliceEnteredAtPeg(const std::string& dotName) {
  if (dotName.size() <= kPegNameLetters) return -1;
  int peg = -1;
  const char* first = dotName.data() + kPegNameLetters;
  const auto [end, error] = std::from_chars(first, dotName.data() + dotName.size(), peg);
  if (error != std::errc() || end == first) return -1;
  if (peg == 0) return 0;
  if (peg % kPegsPerSlice != kPegsPerSlice - 1 || peg < 0 || peg >= UIWheelPopup::kSliceCount * kPegsPerSlice) {
    return -1;
  }
  return (peg + 1) / kPegsPerSlice - 1;
}

void UIWheelArrow::DotCollided(engine::Node* dot) {
  lastDotCollided = actualDotCollided;
  actualDotCollided = dot;
}

void UIWheelArrow::OnActiveDotChanged(const std::string& dotName) {
  // The first peg after the arrow was made only marks where the count starts.
  engine::Node* last = lastDotCollided.Get();
  if (!last) return;
  const int slice = SliceEnteredAtPeg(dotName);
  if (slice < 0) return;
  engine::Node* wheel = last->Parent() ? last->Parent()->Parent() : nullptr;
  engine::Node* entered = wheel ? wheel->FindChild("slices/slice" + std::to_string(slice)) : nullptr;
  if (!entered || entered == currSliceActive.Get()) return;
  currSliceActive = entered;
  // All slices go dark before the new one is lit; in the other order it would be put out again.
  if (UIWheelPopup* popup = FindPopup()) popup->ResetSlices();
  if (auto* light = entered->Get<UIWheelActiveElement>()) light->Light(true);
}

void UIWheelArrow::OnFixedStep() {
  if (UIWheelPopup::ACTIVATE_LIGHTS) return;
  // fmod keeps the sign, so a tilt of -5 becomes 355 and also arms the tick. From 35 down to 20
  // the arrow ticks once, then stays silent until it passes 30 again.
  float angle = std::fmod(GetNode()->LocalEulerAngles().z, 360.0f);
  if (angle < 0) angle += 360;
  if (!enableTickSound) {
    enableTickSound = angle > kTickAngle;
  } else if (angle < kTickAngle) {
    if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) sounds->WheelTick();
    enableTickSound = false;
  }
}

TORVANE_REGISTER(UIWheelArrow);
