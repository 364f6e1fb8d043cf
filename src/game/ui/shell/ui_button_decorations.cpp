/*
 * Gives menu buttons their visible reactions through independent components that share no state
 * with each other. Label colours follow the button's signals through one painting method, clips
 * are played or stopped on enable and disable, and arrow presses become named messages to the
 * active page. The bob alone works per frame, as a small two-phase cycle timed from a stored
 * start; the rest act when a signal, a message or the object's own life cycle calls them. Handlers
 * are found by the names given in each Describe, so those strings must match what the senders use.
 */
#include "game/ui/shell/ui_button_decorations.h"

#include "engine/animation/animation.h"
#include "engine/animation/tween_system.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/core/math/kvx_easing.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/input/ui_button_text_color.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <cmath>

TORVANE_REGISTER(UIButtonsColorModified);
TORVANE_REGISTER(BounceBehaviour);
TORVANE_REGISTER(StopAnimOnButtonDisable);
TORVANE_REGISTER(UIArrowButtons);
TORVANE_REGISTER(UIAnims);

// ---- label colours ----

void UIButtonsColorModified::Describe(engine::TypeInfo<UIButtonsColorModified>& type) {
  type.Field("normal", &UIButtonsColorModified::normal)
      .Field("onHover", &UIButtonsColorModified::onHover)
      .Field("onPressed", &UIButtonsColorModified::onPressed)
      .Field("disabled", &UIButtonsColorModified::disabled)
      .Handler("UIButtonTextColor_OnPressed", &UIButtonsColorModified::UIButtonTextColor_OnPressed)
      .Handler("UIButtonTextColor_OnRelease", &UIButtonsColorModified::UIButtonTextColor_OnRelease)
      .Handler("UIButtonTextColor_OnReleaseOutside", &UIButtonsColorModified::UIButtonTextColor_OnReleaseOutside)
      .Handler("UIButtonTextColor_OnMouseOver", &UIButtonsColorModified::UIButtonTextColor_OnMouseOver)
      .Handler("UIButtonTextColor_OnMouseOut", &UIButtonsColorModified::UIButtonTextColor_OnMouseOut)
      .Handler("UIButtonTextColor_OnEnable", &UIButtonsColorModified::UIButtonTextColor_OnEnable)
      .Handler("UIButtonTextColor_OnDisable", &UIButtonsColorModified::UIButtonTextColor_OnDisable);
}

void UIButtonsColorModified::OnCreate() {
  if (UIButton* button = Get<UIButton>()) ListenToButtonStates(*button, GetNode());
  RefreshTextFields();
  if (!textFields.empty()) Paint(normal);
}

// Colour signals may have come and gone while this was switched off, so the colour is taken from
// the button's present state and not from the last one painted.
void UIButtonsColorModified::OnEnable() { Paint(ButtonDisabled() ? disabled : normal); }

void UIButtonsColorModified::RefreshTextFields() {
  // The list is filled before SetEnabled, so an OnEnable that this sets off already paints the new
  // labels.
  textFields = TextFieldsUnder(*GetNode());
  SetEnabled(!textFields.empty());
}

// Without a button the answer is false, which leaves the labels in the normal colour.
bool UIButtonsColorModified::ButtonDisabled() const {
  const UIButton* button = Get<UIButton>();
  return button && button->State() == UIButton::StateType::Disabled;
}

// Labels that have been destroyed since they were collected are skipped. Inactive ones are skipped
// too and keep their old colour until a later paint finds them active.
void UIButtonsColorModified::Paint(const engine::Color& color) {
  for (const engine::Ref<UITextField>& ref : textFields) {
    UITextField* field = ref.Get();
    if (!field || !field->GetNode()->ActiveInHierarchy()) continue;
    if (field->GetNode()->GetName().find("stroke") != std::string::npos) continue;
    field->color = color;
    field->ApplyParameters();
  }
}

void UIButtonsColorModified::UIButtonTextColor_OnPressed(UIButton*) { Paint(onPressed); }
// A release inside leaves the pointer over the button, hence onHover; a release outside has its
// own handler, which goes back to normal.
void UIButtonsColorModified::UIButtonTextColor_OnRelease(UIButton*) { Paint(ButtonDisabled() ? disabled : onHover); }
void UIButtonsColorModified::UIButtonTextColor_OnReleaseOutside(UIButton*) { Paint(normal); }
void UIButtonsColorModified::UIButtonTextColor_OnMouseOver(UIButton*) { Paint(onHover); }
void UIButtonsColorModified::UIButtonTextColor_OnMouseOut(UIButton*) { Paint(normal); }
void UIButtonsColorModified::UIButtonTextColor_OnEnable(UIButton*) { Paint(normal); }
void UIButtonsColorModified::UIButtonTextColor_OnDisable(UIButton*) { Paint(disabled); }

// ---- bounce ----

void BounceBehaviour::Describe(engine::TypeInfo<BounceBehaviour>& type) {
  type.Field("animationDuration1", &BounceBehaviour::animationDuration1)
      .Field("animationDuration2", &BounceBehaviour::animationDuration2);
}

// Start times and current times must come from the same clock to be compared, so both are read
// here. The master source is preferred, and engine time serves when there is none.
float BounceBehaviour::Now() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->TotalTime() : static_cast<float>(Time().Time());
}

void BounceBehaviour::OnBegin() {
  startTime = Now();
  elapsedTime = 0;
}

// One cycle, from a rest height of 3: direction 1 eases up towards 3.2 for 0.2 s, then direction
// -1 bounces down by 0.2 for 0.5 s, and the last step sets exactly 3 again. startTime is reset at
// each change of phase, so t counts from the start of the current phase.
void BounceBehaviour::OnFrame() {
  engine::Node* node = GetNode();
  const engine::TweenSystem* tweens = GetWorld().Tweens();
  if (tweens && tweens->IsTweening(*node)) {
    // The tween owns the position now, so nothing is written. Going back to the rising phase
    // matters: a fall resumed afterwards would start from a startYPositionTemp measured before the
    // tween moved the object.
    direction = 1;
    startYPosition = kNotRecorded;
    return;
  }
  const float now = Now();
  if (startYPosition == kNotRecorded) {
    startTime = now;
    startYPosition = node->LocalPosition().y;
  }
  const float t = now - startTime;
  elapsedTime = t;
  float height = node->LocalPosition().y;
  if (direction == 1) {
    if (t < animationDuration1) {
      height = KVX::Math::KVXEasing::EaseOutCubic(t, startYPosition, kHeight, animationDuration1);
    } else {
      direction = -1;
      startTime = now;
      // This is the height written in the previous frame, not the exact peak. If that frame was at
      // t = 0.15, the rise had reached about 3.197 from a rest of 3, and the fall starts there
      // without a jump.
      startYPositionTemp = height;
      return;
    }
  } else if (t < animationDuration2) {
    height = KVX::Math::KVXEasing::EaseOutBounce(t, startYPositionTemp, -kHeight, animationDuration2);
  } else {
    direction = 1;
    startTime = now;
    // The fall ends 0.2 below its own start, which can be slightly under the rest height (about
    // 2.997 in the case above). Setting the recorded height keeps that difference from adding up
    // over many cycles.
    height = startYPosition;
  }
  const engine::Vec3 position = node->LocalPosition();
  node->SetLocalPosition(engine::Vec3(position.x, height, position.z));
}

// Removing the component in mid-bob would leave the object raised, so it goes back to its rest
// height. With kNotRecorded there is no height to return to, and writing the marker would throw
// the object to -9999.
void BounceBehaviour::OnDestroy() {
  if (startYPosition == kNotRecorded) return;
  const engine::Vec3 position = GetNode()->LocalPosition();
  GetNode()->SetLocalPosition(engine::Vec3(position.x, startYPosition, position.z));
}

// ---- animations that stop with their button ----

void StopAnimOnButtonDisable::Describe(engine::TypeInfo<StopAnimOnButtonDisable>& type) {
  type.Field("Button", &StopAnimOnButtonDisable::Button)
      .Field("Animations", &StopAnimOnButtonDisable::Animations)
      .Field("RewindOnStop", &StopAnimOnButtonDisable::RewindOnStop)
      .Field("RewindOnEnable", &StopAnimOnButtonDisable::RewindOnEnable)
      .Handler("StopAnim", &StopAnimOnButtonDisable::StopAnim)
      .Handler("ResumeAnim", &StopAnimOnButtonDisable::ResumeAnim);
}

// A missing button ends the setup, as there is nothing to listen to. An empty animation list is
// only reported: the signals are still connected and Switch then loops over nothing.
void StopAnimOnButtonDisable::OnBegin() {
  if (!Button) {
    engine::Log::Error("Missing button reference!");
    return;
  }
  if (Animations.empty()) engine::Log::Error("No Animations found!");
  Button->onDisableEvent.AddTarget(GetNode(), engine::Name("StopAnim"));
  Button->onEnableEvent.AddTarget(GetNode(), engine::Name("ResumeAnim"));
}

namespace {
// Each clip is posed by name: a stopped animation has no playing clip for a plain Sample to pose.
void ShowFirstFrame(engine::Animation& animation) {
  for (const auto& state : animation.States()) {
    state->SetNormalizedTime(0);
    animation.Sample(state->GetName());
  }
}
}  // namespace

// Rewinding comes before Play so that playback starts at the beginning. The first frame is posed
// last, after Play or Stop, so the object shows it at once instead of keeping the pose it was
// stopped in.
void StopAnimOnButtonDisable::Switch(bool play, bool rewind) {
  for (const engine::Ref<engine::Animation>& ref : Animations) {
    engine::Animation* animation = ref.Get();
    if (!animation) continue;
    if (rewind) animation->Rewind();
    if (play) {
      animation->Play();
    } else {
      animation->Stop();
    }
    if (rewind) ShowFirstFrame(*animation);
  }
}

void StopAnimOnButtonDisable::StopAnim(UIButton* /*button*/) { Switch(false, RewindOnStop); }

void StopAnimOnButtonDisable::ResumeAnim(UIButton* /*button*/) { Switch(true, RewindOnEnable); }

// ---- garage arrows ----

void UIArrowButtons::Describe(engine::TypeInfo<UIArrowButtons>& type) {
  type.Handler("Signal_OnMoveSelectedCarLeft", &UIArrowButtons::Signal_OnMoveSelectedCarLeft)
      .Handler("Signal_OnMoveSelectedCarRight", &UIArrowButtons::Signal_OnMoveSelectedCarRight)
      .Handler("Signal_OnLeftArrowReleased", &UIArrowButtons::Signal_OnLeftArrowReleased)
      .Handler("Signal_OnRightArrowReleased", &UIArrowButtons::Signal_OnRightArrowReleased)
      .Handler("OnShowArrowButtons", &UIArrowButtons::OnShowArrowButtons);
}

void UIArrowButtons::OnCreate() {
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds"))) {
    interfaceSounds = sounds->GetInChildren<TorvaneInterfaceSounds>();
  }
  if (engine::Node* left = GetNode()->FindChild("ArrowLeftButton")) leftArrow = left->Get<UIButton>();
  if (engine::Node* right = GetNode()->FindChild("ArrowRightButton")) rightArrow = right->Get<UIButton>();
}

void UIArrowButtons::Click() {
  // If the lookup by tag found no sounds at creation, the singleton is tried at each press until
  // it answers, and the result is kept. Without sounds the press is silent but still reaches the
  // page.
  if (!interfaceSounds) interfaceSounds = TorvaneInterfaceSounds::Instance();
  if (interfaceSounds) {
    interfaceSounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                                     TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
}

namespace {
// Move messages go to whichever page is active, release messages to the garage alone. The callers
// play the click first, so a press is heard even when no page receives it.
void SendToPage(std::string_view message, bool onlyGarage) {
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  if (!page || (onlyGarage && page->GetNode()->GetName() != kGaragePage)) return;
  page->GetNode()->Send(engine::Name(message));
}
}  // namespace

void UIArrowButtons::Signal_OnMoveSelectedCarLeft(UIButton*) {
  Click();
  SendToPage("OnMoveSelectedCarLeft", false);
}
void UIArrowButtons::Signal_OnMoveSelectedCarRight(UIButton*) {
  Click();
  SendToPage("OnMoveSelectedCarRight", false);
}
void UIArrowButtons::Signal_OnLeftArrowReleased(UIButton*) {
  Click();
  SendToPage("OnLeftArrowReleased", true);
}
void UIArrowButtons::Signal_OnRightArrowReleased(UIButton*) {
  Click();
  SendToPage("OnRightArrowReleased", true);
}

void UIArrowButtons::OnShowArrowButtons() {
  if (leftArrow) leftArrow->GetNode()->SetActive(true);
  if (rightArrow) rightArrow->GetNode()->SetActive(true);
}

// ---- self-deactivation ----

void UIAnims::Describe(engine::TypeInfo<UIAnims>& type) { type.Handler("OnDeactivateMe", &UIAnims::OnDeactivateMe); }

// Nothing in this component switches the object on again; that is left to whoever needs it back.
void UIAnims::OnDeactivateMe() { GetNode()->SetActive(false); }
