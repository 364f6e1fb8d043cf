/*
 * Lights a peg or a slice of the wheel by swapping two pictures, and lets each peg find out for
 * itself whether it is under the arrow. The check runs in the fixed step while the popup's
 * ACTIVATE_LIGHTS flag is up and the wheel's body is not kinematic. A peg that arrives records
 * itself with the arrow first and then sends its name, from which the arrow works out the slice.
 */
#include "game/progression/wheel/ui_wheel_active_element.h"

#include "engine/physics/physics_2d.h"
#include "engine/scene/node.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/progression/wheel/ui_wheel_arrow.h"
#include "game/progression/wheel/ui_wheel_popup.h"

#include <algorithm>
#include <cmath>

void UIWheelActiveElement::Describe(engine::TypeInfo<UIWheelActiveElement>& type) {
  type.Field("selectedGraphic", &UIWheelActiveElement::selectedGraphic)
      .Field("normalGraphic", &UIWheelActiveElement::normalGraphic);
}

void UIWheelActiveElement::OnCreate() {
  // The node's name decides the role: without "slice" in it, the element is treated as a peg and
  // runs the check.
  isADot = GetNode()->GetName().find("slice") == std::string::npos;
  FindParts();
}

// The arrow and the centre come after the pegs in the wheel: what was not made yet is looked for again later.
void UIWheelActiveElement::FindParts() {
  engine::Node* node = GetNode();
  engine::Node* wheel = node->Parent() ? node->Parent()->Parent() : nullptr;
  if (wheel) wheelRb = wheel->Get<engine::Rigidbody2D>();
  if (engine::Node* holder = wheel ? wheel->Parent() : nullptr) {
    centerTransformRef = holder->FindChild("centerRef");
    if (engine::Node* arrow = holder->FindChild("red_arrow")) wheelArrow = arrow->Get<UIWheelArrow>();
  }
}

void UIWheelActiveElement::Light(bool lit) {
  if (engine::Node* selected = selectedGraphic.Get()) selected->SetActive(lit);
  if (engine::Node* normal = normalGraphic.Get()) normal->SetActive(!lit);
}

bool UIWheelActiveElement::IsLit() const {
  const engine::Node* selected = selectedGraphic.Get();
  return selected && selected->ActiveSelf();
}

void UIWheelActiveElement::OnFixedStep() {
  if (!isADot || !UIWheelPopup::ACTIVATE_LIGHTS) return;
  if (!wheelRb || !wheelArrow || !centerTransformRef) FindParts();
  const engine::Rigidbody2D* body = wheelRb.Get();
  UIWheelArrow* arrow = wheelArrow.Get();
  const engine::Node* centre = centerTransformRef.Get();
  if (!isADot || !body || body->IsKinematic() || !UIWheelPopup::ACTIVATE_LIGHTS || !arrow || !centre) return;
  // The arrow's current peg has already ticked. It stops here, before the unlighting below, so it
  // stays lit until another peg takes its place.
  if (arrow->ActualDotCollided() == GetNode()) return;
  const engine::Vec3 out = GetNode()->Position() - centre->Position();
  const float length = std::hypot(out.x, out.y);
  // The clamp keeps rounding from pushing acos out of its range, and a peg right on the centre
  // counts as 180, far from the arrow. An offset of (1, 10) gives about 5.7 degrees and lights;
  // (2, 10) gives about 11.3 and does not.
  const float fromUp = length > 0 ? glm::degrees(std::acos(std::clamp(out.y / length, -1.0f, 1.0f))) : 180;
  if (fromUp >= kUnderArrowDegrees) {
    Light(false);
    return;
  }
  const float now = UIWheelPopup::MasterTime(*this);
  if (tickTimer < 0 || now - tickTimer > kTickInterval) {
    if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) sounds->WheelTick();
    tickTimer = now;
  }
  // Must come before the message: the arrow's handler reads the previous peg, which this call
  // moves into place.
  arrow->DotCollided(GetNode());
  Light(true);
  if (engine::Node* arrowNode = arrow->GetNode()) {
    arrowNode->Send(engine::Name("OnActiveDotChanged"), GetNode()->GetName());
  }
}

TORVANE_REGISTER(UIWheelActiveElement);
