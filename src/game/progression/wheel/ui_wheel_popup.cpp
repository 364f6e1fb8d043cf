#include "game/progression/wheel/ui_wheel_popup.h"

#include "engine/animation/tween_system.h"
#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/audio/torvane_sounds_manager.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/core_utils.h"
#include "game/core/finite_state_machine.h"
#include "game/core/time_manager.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/ui/car_picture.h"
#include "game/progression/wheel/ui_wheel_active_element.h"
#include "game/progression/wheel/ui_wheel_arrow.h"
#include "game/progression/wheel/ui_wheel_item.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

using torvane::WheelItemType;

namespace {

constexpr int kDotCount = 24;
// A car's 128-pixel picture on a slice, a little wider than the slices' 62-pixel icons, as it has a margin.
constexpr float kCarPictureScale = 0.006f;
// Between two blinks of the idle slices, in seconds.
constexpr float kSliceBlinkSeconds = 0.2f;
// One idle blink in this many starts a chase of the lit slice round the wheel.
constexpr int kChaseOdds = 25;
// The music's volume while the wheel turns, so that its ticks are heard.
constexpr float kSpinMusicVolume = 0.3f;
// The most torque the wheel hinge's motor gives, in inertia x degrees per second².
constexpr float kMotorTorque = 10000;

float Wrap360(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

float MasterDelta(const engine::Component& component) {
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource()) return time->MasterSource()->DeltaTime();
  return component.Time().Delta();
}

void SetText(engine::Node* node, std::string_view path, const std::string& text) {
  ShowTextOn(node ? node->FindChild(path) : nullptr, text);
}

TorvaneInterfaceSounds* Sounds() { return TorvaneInterfaceSounds::Instance(); }

// "extra_spins" names one spin in every language; more take the plural.
const char* SpinsNoun(int spins) { return spins == 1 ? "extra_spins" : "no_spin_popup_offer"; }

}  // namespace

void UIWheelPopup::CarSprite::Describe(engine::TypeInfo<CarSprite>& type) {
  type.Field("type", &CarSprite::type).Field("icon", &CarSprite::icon);
}

void UIWheelPopup::Describe(engine::TypeInfo<UIWheelPopup>& type) {
  type.Field("carIcons", &UIWheelPopup::carIcons)
      .Field("dotsFrequency", &UIWheelPopup::dotsFrequency)
      .Field("blinkingFrequency", &UIWheelPopup::blinkingFrequency)
      .Field("endSpinSeconds", &UIWheelPopup::endSpinSeconds)
      .Field("minAngularVelocity", &UIWheelPopup::minAngularVelocity)
      .Field("arrowSpring", &UIWheelPopup::arrowSpring)
      .Field("arrowMaxTorque", &UIWheelPopup::arrowMaxTorque)
      .Field("arrowDrift", &UIWheelPopup::arrowDrift)
      .Handler("Signal_OnEnter", &UIWheelPopup::Signal_OnEnter)
      .Handler("Signal_OnExit", &UIWheelPopup::Signal_OnExit)
      .Handler("Signal_OnSpinWheelRelease", &UIWheelPopup::Signal_OnSpinWheelRelease)
      .Handler("Signal_OnExtraSpinRelease", &UIWheelPopup::Signal_OnExtraSpinRelease)
      .Handler("OnPopupClosed", &UIWheelPopup::OnPopupClosed)
      .Handler("SetBackCurrencyPopupFlag", &UIWheelPopup::SetBackCurrencyPopupFlag)
      .Handler("ShowNoMoreSpinPopup", &UIWheelPopup::ShowNoMoreSpinPopup)
      .Handler("OnExitWheelPopup", &UIWheelPopup::OnExitWheelPopup)
      .Handler("OnRotateDotsEnter", &UIWheelPopup::OnRotateDotsEnter)
      .Handler("OnRotateDotsExec", &UIWheelPopup::OnRotateDotsExec)
      .Handler("OnRotateDotsExit", &UIWheelPopup::OnRotateDotsExit)
      .Handler("OnSpinEnter", &UIWheelPopup::OnSpinEnter)
      .Handler("OnSpinExec", &UIWheelPopup::OnSpinExec)
      .Handler("OnSpinExit", &UIWheelPopup::OnSpinExit)
      .Handler("OnEndSpinEnter", &UIWheelPopup::OnEndSpinEnter)
      .Handler("OnEndSpinExec", &UIWheelPopup::OnEndSpinExec)
      .Handler("OnEndSpinExit", &UIWheelPopup::OnEndSpinExit)
      .Handler("OnCollectRewardEnter", &UIWheelPopup::OnCollectRewardEnter)
      .Handler("OnCollectRewardExec", &UIWheelPopup::OnCollectRewardExec)
      .Handler("OnCollectRewardExit", &UIWheelPopup::OnCollectRewardExit);
}

float UIWheelPopup::MasterTime(const engine::Component& component) {
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource()) return time->MasterSource()->TotalTime();
  return static_cast<float>(component.Time().Time());
}

int UIWheelPopup::SliceUnderArrow(float angle) {
  // The wheel's point under the arrow lies `angle` degrees anticlockwise of where it started.
  const float underArrow = Wrap360(-angle);
  return static_cast<int>(std::floor(Wrap360(underArrow - kSliceStart) / kSliceDegrees)) % kSliceCount;
}

void UIWheelPopup::OnCreate() { FindParts(); }

bool UIWheelPopup::FindParts() {
  if (partsFound) return true;
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  if (!required.Complete()) return false;
  uiManager = ui;
  partsFound = true;
  engine::Node* node = GetNode();
  fsm = node->Get<FiniteStateMachine>();
  if (!fsm) engine::Log::Error("UIWheelPopup: no state machine beside the wheel; it cannot spin");
  wheelGO = node->FindChild("content/wheel");
  wheel = node->FindChild("content/wheel/inner");
  arrow = node->FindChild("content/wheel/red_arrow");
  physicsAnchorPoints[0] = node->FindChild("content/wheel/centerRef");
  physicsAnchorPoints[1] = node->FindChild("content/wheel/arrowPivot");
  rimLabel = node->FindChild("content/wheel/bg_label");
  if (engine::Node* found = wheel.Get()) {
    wheelRb = found->Get<engine::Rigidbody2D>();
    wheelHinge = found->Get<engine::HingeJoint2D>();
  }
  if (engine::Node* found = arrow.Get()) {
    redArrow = found->Get<engine::Rigidbody2D>();
    arrowHinge = found->Get<engine::HingeJoint2D>();
    spinArrow = found->Get<UIWheelArrow>();
  }
  if (!wheelRb || !wheelHinge) engine::Log::Error("UIWheelPopup: the wheel has no body and hinge; it cannot spin");
  // Both hold still until the first step finds no tween on the wheel.
  for (engine::Rigidbody2D* body : {wheelRb.Get(), redArrow.Get()}) {
    if (!body) continue;
    body->SetKinematic(true);
    body->SetAngularVelocity(0);
  }
  wheelSpeed = 0;
  isWheelRotating = false;
  // The shade behind the wheel starts clear: the shell fades it in as the popup comes up.
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(node->FindChild("background/bg_black_gradient"));
  }
  for (int slice = 0; slice < kSliceCount; ++slice) {
    slices[static_cast<size_t>(slice)] = node->FindChild("content/wheel/inner/slices/slice" + std::to_string(slice));
  }
  for (int dot = 0; dot < kDotCount; ++dot) {
    if (engine::Node* found = node->FindChild("content/wheel/inner/dots/dot" + std::to_string(dot))) {
      dots.emplace_back(found);
    }
  }
  if (engine::Node* found = node->FindChild("content/texts/tfSpins")) spinRemainingText = found->Get<UITextField>();
  if (engine::Node* found = node->FindChild("content/SpinButton")) spinButton = found->Get<UIButton>();
  if (engine::Node* found = node->FindChild("content/ExtraSpinButton")) extraSpinButton = found->Get<UIButton>();
  if (const TorvaneDataLoader* config = TorvaneDataLoader::Instance()) {
    const auto extra = config->GetExtraSpinData();
    extraSpinGained = std::max(1, extra[0]);
    extraSpinCost = std::max(0, extra[1]);
  }
  SetText(node, "content/texts/tfTitle", LocaleText("spin_and_win"));
  SetText(node, "content/ExtraSpinButton/tfTextfield", std::to_string(extraSpinCost));
  SetText(node, "content/texts/tfStill", LocaleText("still"));
  SetText(node, "content/texts/tfExtraSpin",
          std::to_string(extraSpinGained) + " " + LocaleText(SpinsNoun(extraSpinGained)));
  SetText(node, "content/SpinButton/tfLabel", LocaleText("spin"));
  dotsFrequencyTimer = dotsFrequency;
  if (engine::Node* pointer = arrow.Get()) pointer->SetLocalEulerAngles(engine::Vec3(0, 0, kArrowStartDegrees));
  return true;
}

void UIWheelPopup::OnEnable() {
  if (!initialized) InitializeWheel();
  if (!uiManager) return;
  UpdateInterface();
}

void UIWheelPopup::Signal_OnEnter(UIPopup*) {
  if (!FindParts()) return;
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
  if (UIRoot* root = UIRoot::Instance()) {
    root->CanSpinWheelButtonBounce(false);
    root->ShowOffgameBG(true);
    root->ShowUpperPageBorders(true);
    root->ShowCommonPageElements({.currencies = true, .home = true, .levelBar = true});
  }
  InitializeWheel();
  UpdateInterface();
  ResetSwipe();
}

void UIWheelPopup::Signal_OnExit(UIPopup* popup) {
  // Hidden beneath another popup (the shop opened from the extra spin, the warning before it), the wheel stays in the
  // stack, and the shell's pieces it showed stay for the popup in front: the home button leads back from the shop.
  // They go once the wheel leaves the stack.
  if (!uiManager || !popup || !uiManager->IsPopupInStack(popup)) OnExitWheelPopup();
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
}

void UIWheelPopup::OnExitWheelPopup() {
  if (UIRoot* root = UIRoot::Instance()) {
    root->ShowOffgameBG(false);
    root->ShowPageBorders(false);
    root->ShowCommonPageElements({});
  }
}

void UIWheelPopup::InitializeWheel() {
  // The popup's show can come before this component's own creation (the popup component beside it shows first).
  if (!FindParts()) return;
  initialized = true;
  // Read here rather than at creation: the popup is made with the interface, before the configuration is loaded,
  // and a wheel drawn from empty pools would be kept for the whole day.
  draw.Configure();
  draw.InitializeWheel();
  RefreshWheelGraphic();
}

void UIWheelPopup::RefreshWheelGraphic() {
  for (int slice = 0; slice < kSliceCount; ++slice) {
    engine::Node* node = slices[static_cast<size_t>(slice)].Get();
    if (!node) continue;
    const WheelItem& prize = draw.Item(slice);
    if (engine::Node* icons = node->FindChild("icons")) {
      for (engine::Node* icon : icons->Children()) {
        const UIWheelItem* kind = icon->Get<UIWheelItem>();
        icon->SetActive(kind && kind->kind == prize.item);
        if (!kind || kind->kind != WheelItemType::Car || prize.item != WheelItemType::Car) continue;
        if (engine::SpriteRenderer* renderer = icon->Get<engine::SpriteRenderer>()) ShowCarPicture(*renderer);
      }
    }
    SetText(
        node, "text",
        prize.item == WheelItemType::FuelFreeze ? LocaleText("freeze") : torvane::FormatMissionNumber(prize.quantity));
  }
}

std::vector<const engine::Node*> UIWheelPopup::ShownIcons() const {
  std::vector<const engine::Node*> shown;
  for (const auto& slice : slices) {
    const engine::Node* icons = slice ? slice->FindChild("icons") : nullptr;
    if (!icons) continue;
    for (const engine::Node* icon : icons->Children()) {
      if (icon->ActiveSelf()) {
        shown.push_back(icon);
        break;
      }
    }
  }
  return shown;
}

int UIWheelPopup::PrizesShown() const { return static_cast<int>(ShownIcons().size()); }

int UIWheelPopup::CarSlicesShown() const {
  const std::vector<const engine::Node*> shown = ShownIcons();
  return static_cast<int>(std::count_if(shown.begin(), shown.end(), [](const engine::Node* icon) {
    const UIWheelItem* item = icon->Get<UIWheelItem>();
    return item && item->kind == UIWheelItem::WheelItem::Car;
  }));
}

void UIWheelPopup::ShowCarPicture(engine::SpriteRenderer& renderer) {
  const torvane::CarId car = draw.NextCarToWin();
  for (const CarSprite& pair : carIcons) {
    if (pair.type != car || !pair.icon) continue;
    renderer.sprite = pair.icon;
    renderer.GetNode()->SetLocalScale(engine::Vec3(kCarPictureScale));
    return;
  }
  // A car the scene gives no picture keeps the one rendered for the garage.
  const std::string picture = torvane::CarPicturePath(car);
  auto loaded = picture.empty() ? engine::Result<std::shared_ptr<engine::Asset>>::Failure("not a garage car")
                                : GetWorld().Assets().TryLoad(picture, engine::KeyOf<engine::Sprite>());
  if (!loaded) {
    engine::Log::Warning("UIWheelPopup: no picture of car {}: {}", engine::EnumName(car), loaded.Error());
    return;
  }
  renderer.sprite = std::static_pointer_cast<engine::Sprite>(loaded.Value());
  // The pictures are wider than the 96-pixel icons: keep the slice's icon width.
  renderer.GetNode()->SetLocalScale(engine::Vec3(kCarPictureScale));
}

void UIWheelPopup::UpdateInterface() {
  // The music comes back to its off-game level, which a spin turns down until its prize is collected.
  TorvaneSoundsManager* music = state == WheelStates::RotateDots ? TorvaneSoundsManager::Instance() : nullptr;
  if (music) {
    const TorvaneSounds* sounds = TorvaneSounds::Instance();
    music->MusicVolume(sounds ? sounds->offgameMusicBaseVolume : 1.0f);
  }
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (UITextField* text = spinRemainingText.Get(); text && profile) {
    ShowText(text, std::to_string(profile->ExtraSpin()));
    shownSpins = profile->ExtraSpin();
  }
  const bool idle = state == WheelStates::RotateDots;
  for (UIButton* button : {spinButton.Get(), extraSpinButton.Get()}) {
    if (button) button->State(idle ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
  }
}

void UIWheelPopup::Signal_OnSpinWheelRelease(UIButton*) {
  if (state != WheelStates::RotateDots || !uiManager || uiManager->disableInputs) return;
  if (const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
      transitions && transitions->isInTransition) {
    return;
  }
  if (!StartSpin()) ShowNoMoreSpinPopup(true);
}

bool UIWheelPopup::StartSpin() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile || profile->ExtraSpin() <= 0) return false;
  if (CanSpin()) {
    spinFromSwipe = false;
    ChangeState(WheelStates::Spinning);
  }
  return true;
}

void UIWheelPopup::StartFlickSpin(float angularSpeed) {
  if (!CanSpin()) return;
  // The flick's prize is drawn as the finger lets go; the wheel goes on at a little under the finger's speed.
  goalSlice = draw.ComputeReward();
  spinFromSwipe = true;
  wheelSpeed = 0.65f * angularSpeed;
  ChangeState(WheelStates::Spinning);
}

bool UIWheelPopup::CanSpin() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile || profile->ExtraSpin() <= 0 || state != WheelStates::RotateDots) return false;
  if (!wheelRb || !wheelHinge || isWheelRotating || !fsmStarted) {
    // Nothing to turn: keep the spin rather than take it for a wheel that cannot move.
    engine::Log::Error("UIWheelPopup: no wheel hinge or state machine to spin");
    return false;
  }
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  return true;
}

void UIWheelPopup::ChangeState(WheelStates next) {
  if (FiniteStateMachine* machine = fsm.Get(); machine && fsmStarted) machine->State(static_cast<int>(next));
}

void UIWheelPopup::OnRotateDotsEnter(float) {
  fsmStarted = true;
  state = WheelStates::RotateDots;
  ACTIVATE_LIGHTS = false;
}

float UIWheelPopup::MasterStep() {
  const float now = MasterTime(*this);
  const float step = lastStepTime < 0 ? 0 : std::max(0.0f, now - lastStepTime);
  lastStepTime = now;
  return step;
}

void UIWheelPopup::OnRotateDotsExec(float) {
  UpdateKinematic();
  StepIdleLights(MasterStep());
  const float now = MasterTime(*this);
  if (lastSliceBlink < 0 || now - lastSliceBlink > kSliceBlinkSeconds) {
    lastSliceBlink = now;
    BlinkSlices();
  }
}

void UIWheelPopup::OnRotateDotsExit(float) {
  for (int dot : movingDotsIndexes) LightDot(dot, false);
  ResetSlices();
  ACTIVATE_LIGHTS = true;
}

float UIWheelPopup::SpinDegrees(int goal, float speed, float e, float offset) {
  // Exactly 450 degrees a second takes the short spin.
  const float turns = speed > 350 && speed < 450 ? 1080.0f : speed > 450 ? 1440.0f : 720.0f;
  return static_cast<float>(7 - goal) * kSliceDegrees + turns - (360 - e) + 22.5f + offset;
}

void UIWheelPopup::OnSpinEnter(float) {
  state = WheelStates::Spinning;
  // Only an idle wheel follows a finger.
  ResetSwipe();
  torvane::WheelDraw::ForgetLayout();
  if (!wheelHinge || isWheelRotating) return;
  isWheelRotating = true;
  if (!spinFromSwipe) {
    goalSlice = draw.ComputeReward();
    wheelSpeed = torvane_detail::PlatformRandom().Range(300.0f, 500.0f);
  }
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  profile->SetExtraSpin(profile->ExtraSpin() - 1);
  UpdateInterface();
  // The degrees turned are counted from the body's own angle, step by step.
  swipeRotation = 0;
  prevRotation = wheelRb->Rotation();
  const float e = Wrap360(wheel ? wheel->LocalEulerAngles().z : 0);
  // Where the arrow comes to rest on the target slice: near its middle, or, for a near miss, just past the border
  // with the rich slice, on the side the draw chose.
  float offset = torvane_detail::PlatformRandom().Range(-12.0f, 12.0f);
  if (draw.NearWinActive()) {
    draw.NearWinActive(false);
    offset = draw.NearWinDirection() < 0 ? -13.0f : 24.0f;
  }
  deltaRot = SpinDegrees(goalSlice, wheelSpeed, e, offset);
  angDec = wheelSpeed * wheelSpeed / (2 * deltaRot);
}

void UIWheelPopup::OnSpinExec(float) {
  // No leaving and no shop while the wheel turns, until the prize is collected, whatever else shows the buttons
  // meanwhile; the music steps back for the ticks.
  if (UIRoot* root = UIRoot::Instance()) {
    root->DisablePlusButtons();
    if (UIButton* home = root->HomeButton()) home->State(UIButton::StateType::Disabled);
  }
  if (TorvaneSoundsManager* music = TorvaneSoundsManager::Instance()) music->MusicVolume(kSpinMusicVolume);
  engine::Rigidbody2D* body = wheelRb.Get();
  if (!body) return;
  UpdateKinematic();
  const float z = body->Rotation();
  float turnedNow = prevRotation - z;
  if (turnedNow < -180) turnedNow += 360;
  swipeRotation += turnedNow;
  prevRotation = z;
  const float remaining = deltaRot - swipeRotation;
  // An even deceleration from the start speed to rest over the whole turn.
  wheelSpeed = remaining > 0 ? std::sqrt(2 * angDec * remaining) : 0;
  if (wheelSpeed == 0) {
    body->SetAngularVelocity(0);
    isWheelRotating = false;
    DriveWheel(0);
    engine::Log::Info("UIWheelPopup: swipeRotation: {:.1f}", swipeRotation);
    ChangeState(WheelStates::EndSpin);
    return;
  }
  DriveWheel(wheelSpeed);
}

void UIWheelPopup::OnEndSpinEnter(float) {
  state = WheelStates::EndSpin;
  endSpinTimer = endSpinSeconds;
  blinkingTimer = blinkingFrequency;
  lastStepTime = MasterTime(*this);
  blinkState = false;
  // The arrow has followed the slices from the pegs; the wheel's angle stands in should it have seen none.
  const engine::Node* currentSlice = spinArrow ? spinArrow->CurrentSliceActive() : nullptr;
  const std::string name = currentSlice ? currentSlice->GetName() : std::string();
  const char digit = name.empty() ? '\0' : name.back();
  lastPrizeIndex = digit >= '0' && digit < '0' + kSliceCount ? digit - '0' : SliceUnderArrow(WheelAngle());
  engine::Log::Info("UIWheelPopup: the wheel stopped on slice {} (goal {})", lastPrizeIndex, goalSlice);
  // Stopped on a peg, the arrow's spring would push it on by a thousandth of a degree a step against the brake, and
  // the wheel could not be kept as a picture while its prize blinks; the arrow settles on its spring meanwhile.
  HoldStill(true);
}

void UIWheelPopup::OnEndSpinExec(float) {
  UpdateKinematic();
  const float dt = MasterStep();
  blinkingTimer -= dt;
  if (blinkingTimer <= 0) {
    blinkingTimer = blinkingFrequency;
    LightSlice(lastPrizeIndex, blinkState);
    blinkState = !blinkState;
  }
  endSpinTimer -= dt;
  if (endSpinTimer <= 0) ChangeState(WheelStates::CollectReward);
}

void UIWheelPopup::OnCollectRewardEnter(float) {
  state = WheelStates::CollectReward;
  HoldStill();
  UpdateInterface();
  Collect();
}

void UIWheelPopup::HoldStill(bool wheelAlone) {
  // The wheel has stopped on the prize: it and the arrow, pressed on a peg by its spring, hold quite still where they
  // are while the prize is announced, rather than creep a thousandth of a degree a step between the peg's push and
  // the brake, so that the announcement's shade lies over a view that does not change.
  wheelHeld = true;
  for (engine::Rigidbody2D* body : {wheelRb.Get(), wheelAlone ? nullptr : redArrow.Get()}) {
    if (!body) continue;
    body->SetKinematic(true);
    body->SetAngularVelocity(0);
  }
}

void UIWheelPopup::LetGo() {
  // They turn freely again from where they are, the arrow back upright by its spring, as the wheel goes back to its
  // lights.
  wheelHeld = false;
  for (engine::Rigidbody2D* body : {wheelRb.Get(), redArrow.Get()}) {
    if (!body) continue;
    body->SetKinematic(false);
    body->SetAngularVelocity(0);
  }
}

void UIWheelPopup::OnCollectRewardExit(float) {
  LetGo();
  if (UIRoot* root = UIRoot::Instance()) {
    root->EnablePlusButtons();
    if (UIButton* home = root->HomeButton()) home->State(UIButton::StateType::Normal);
  }
}

float UIWheelPopup::WheelAngle() const {
  const engine::Node* node = wheel.Get();
  return node ? Wrap360(-node->LocalEulerAngles().z) : 0;
}

void UIWheelPopup::DriveWheel(float speed) {
  engine::HingeJoint2D* hinge = wheelHinge.Get();
  if (!hinge) return;
  hinge->SetUseMotor(true);
  hinge->SetMotorSpeed(speed);
  hinge->SetMaxMotorTorque(kMotorTorque);
}

void UIWheelPopup::UpdateKinematic() {
  engine::Rigidbody2D* body = wheelRb.Get();
  if (!body) return;
  engine::Rigidbody2D* arrowBody = redArrow.Get();
  const engine::TweenSystem* tweens = GetWorld().Tweens();
  const engine::Node* moved = wheelGO.Get();
  if (tweens && moved && tweens->IsTweening(*moved)) {
    if (body->IsKinematic()) return;
    // The tween moves the wheel as a picture: the bodies hold still, the arrow upright where it was.
    for (engine::Rigidbody2D* each : {body, arrowBody}) {
      if (!each) continue;
      each->SetKinematic(true);
      each->SetAngularVelocity(0);
    }
    const engine::Vec3 at = body->GetNode()->LocalPosition();
    body->GetNode()->SetLocalPosition(engine::Vec3(at.x, 0, at.z));
    if (engine::Node* node = arrow.Get()) {
      node->SetLocalEulerAngles(engine::Vec3(0, 0, kArrowStartDegrees));
      node->SetLocalPosition(redArrowBakcupPos);
    }
    return;
  }
  if (!body->IsKinematic() || wheelHeld) return;
  engine::Node* arrowNode = arrow.Get();
  if (arrowNode) {
    redArrowBakcupPos = arrowNode->LocalPosition();
    arrowNode->SetLocalEulerAngles(engine::Vec3(0, 0, kArrowStartDegrees));
  }
  body->SetKinematic(false);
  if (arrowBody) arrowBody->SetKinematic(false);
  // Each hinge turns about its anchor object's place in the world, wherever the popup has been laid out.
  const auto connect = [](engine::HingeJoint2D* hinge, const engine::Node* anchor) {
    if (!hinge || !anchor) return;
    const engine::Vec3 local = hinge->GetNode()->InverseTransformPoint(anchor->Position());
    hinge->SetAnchor(engine::Vec2(local.x, local.y));
  };
  connect(wheelHinge.Get(), physicsAnchorPoints[0].Get());
  connect(arrowHinge.Get(), physicsAnchorPoints[1].Get());
}

void UIWheelPopup::OnFixedStep() {
  engine::Rigidbody2D* body = redArrow.Get();
  engine::Node* node = arrow.Get();
  if (!body || !node || body->IsKinematic() || !body->IsActiveAndEnabled()) return;
  // The arrow creeps and is pulled back upright; the pegs push it aside as they pass.
  body->SetAngularVelocity(arrowDrift);
  // The rotation's quaternion taken with w >= 0, so that z has the sign of the tilt: the other of the two pulls the
  // arrow away from upright once it has swung past it.
  const engine::Quat rotation = node->LocalRotation();
  const float q = rotation.w < 0 ? -rotation.z : rotation.z;
  body->AddTorque(std::clamp(-arrowSpring * q, -arrowMaxTorque, arrowMaxTorque));
}

void UIWheelPopup::StepIdleLights(float dt) {
  dotsFrequencyTimer -= dt;
  if (dotsFrequencyTimer > 0) return;
  dotsFrequencyTimer = dotsFrequency;
  const int dotCount = static_cast<int>(dots.size());
  if (dotCount == 0) return;
  for (int& dot : movingDotsIndexes) {
    LightDot(dot, false);
    dot = (dot + 1) % dotCount;
    LightDot(dot, true);
  }
}

void UIWheelPopup::BlinkSlices() {
  const int r = torvane_detail::PlatformRandom().Range(0, kChaseOdds);
  if (currBlinkSlice == kSliceCount) currBlinkSlice = 0;
  if (currBlinkSlice >= 1) {
    // A chase runs: the lit slice moves on by one.
    LightSlice(currBlinkSlice - 1, false);
    LightSlice(currBlinkSlice, true);
    ++currBlinkSlice;
  } else if (r == 0) {
    LightSlice(0, true);
    currBlinkSlice = 1;
  } else {
    for (int slice = 0; slice < kSliceCount; ++slice) LightSlice(slice, (slice % 2 == 1) == alternate);
    alternate = !alternate;
  }
}

void UIWheelPopup::ResetSlices() {
  for (int slice = 0; slice < kSliceCount; ++slice) LightSlice(slice, false);
}

void UIWheelPopup::OnFrame() {
  // Spins also arrive from outside the wheel (the no-more-spins offer, the shop, a level-up, a gift) while it is open.
  if (const PlayerPersistentData* profile = PlayerPersistentData::Existing();
      profile && profile->ExtraSpin() != shownSpins) {
    UpdateInterface();
  }
  if (state != WheelStates::RotateDots) return;
  // Held still unless a finger drags it this frame.
  DriveWheel(0);
  const float dt = std::max(0.0f, MasterDelta(*this) > 0 ? MasterDelta(*this) : Time().UnscaledDelta());
  StepFlick(dt);
}

void UIWheelPopup::LightDot(int dot, bool lit) {
  if (dot < 0 || dot >= static_cast<int>(dots.size())) return;
  Light(dots[static_cast<size_t>(dot)], lit);
}

void UIWheelPopup::LightSlice(int slice, bool lit) {
  if (slice < 0 || slice >= kSliceCount) return;
  Light(slices[static_cast<size_t>(slice)], lit);
}

void UIWheelPopup::Light(const engine::Ref<engine::Node>& node, bool lit) {
  if (UIWheelActiveElement* light = node ? node->Get<UIWheelActiveElement>() : nullptr) light->Light(lit);
}

void UIWheelPopup::Collect() {
  // A copy: paying a car may put another prize in its slice.
  const WheelItem prize = draw.Item(lastPrizeIndex);
  // The prize is the player's once the wheel has stopped on it: it is paid and saved now, with the spin it took, and
  // the announcement only shows it. A game that dies under the announcement keeps both.
  draw.GetYourReward(prize);
  if (prize.item == WheelItemType::Diamond) TorvaneAchievements::Notify(torvane::AchievementType::SPIN_DIAMOND, 1);
  PlayerPersistentData::Instance()->Save(true);
  UIPopup* feedback = uiManager ? uiManager->GetPopup(kWheelFeedbackPopup) : nullptr;
  if (!feedback) {
    // No announcement to wait for: pay at once.
    OnPopupClosed(nullptr);
    return;
  }
  // The transition manager keeps the wheel visible below it; without one (a scene of popups alone), push it.
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(kWheelFeedbackPopup);
  } else {
    uiManager->PushPopup(feedback, false);
  }
  if (UIWheelFeedbackPopup* popup = feedback->GetNode()->Get<UIWheelFeedbackPopup>()) {
    ShowText(popup->numText.Get(), torvane::FormatMissionNumber(prize.quantity));
    if (engine::Node* icons = popup->icon.Get()) {
      for (engine::Node* icon : icons->Children()) {
        const UIWheelItem* kind = icon->Get<UIWheelItem>();
        icon->SetActive(kind && kind->kind == prize.item);
      }
    }
    popup->SetText(LocaleText("great_spin"), LocaleText("you_win"));
    SetText(feedback->GetNode(), "content/CollectButton/tfLabel", LocaleText("collect"));
  }
  if (engine::Node* collect = feedback->GetNode()->FindChild("content/CollectButton")) {
    if (UIButton* button = collect->Get<UIButton>()) {
      button->onReleaseEvent.RemoveTarget(GetNode(), engine::Name("OnPopupClosed"));
      button->onReleaseEvent.AddTarget(GetNode(), engine::Name("OnPopupClosed"));
    }
  }
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) {
    fireworks->StartFireworksEffect(kCollectFireworks, GetNode()->FindChild("content/fireworks"));
  }
}

void UIWheelPopup::OnPopupClosed(UIButton* button) {
  if (state != WheelStates::CollectReward) return;
  const WheelItem prize = draw.Item(lastPrizeIndex);
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    if (prize.item == WheelItemType::Coin || prize.item == WheelItemType::Diamond) {
      sounds->WheelCoinOrDiamonds();
    } else if (prize.item == WheelItemType::ExtraSpin) {
      sounds->WheelExtraSpin();
    } else {
      sounds->WheelCarOrFuel();
    }
  }
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
  if (button) button->onReleaseEvent.RemoveTarget(GetNode(), engine::Name("OnPopupClosed"));
  ChangeState(WheelStates::RotateDots);
  UpdateInterface();
  RefreshWheelGraphic();
}

void UIWheelPopup::Signal_OnExtraSpinRelease(UIButton*) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (state != WheelStates::RotateDots) return;
  if (!profile->CanAfford(torvane::CurrencyType::SecondCurrency, static_cast<float>(extraSpinCost))) {
    if (UIRoot* root = UIRoot::Instance()) root->ShowWarningPopup(torvane::ShopPopupTypes::Diamonds);
    return;
  }
  profile->BuyItem(torvane::CurrencyType::SecondCurrency, static_cast<float>(extraSpinCost), {});
  profile->SetExtraSpin(profile->ExtraSpin() + extraSpinGained);
  // The spins and their diamonds are flushed together, so that a crash keeps both or neither.
  profile->Save(true);
  UpdateInterface();
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
}

void UIWheelPopup::ShowNoMoreSpinPopup(bool forceShow) {
  if (!forceShow && !backFromCurrencyPopup) return;
  backFromCurrencyPopup = false;
  noSpinPopupShowed = true;
  UIManager* ui = uiManager.Get();
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  if (!ui || !transitions || !ui->GetPopup(kNoMoreSpinsPopup)) {
    // No offer to open (it comes with the currency shop): the extra-spin button beside the wheel sells spins.
    engine::Log::Info("UIWheelPopup: no spin left");
    return;
  }
  transitions->OpenPopup(kNoMoreSpinsPopup);
  // The offer is the wheel's own: the spins and the price its extra-spin button shows.
  engine::Node* offer = ui->GetPopup(kNoMoreSpinsPopup)->GetNode();
  SetText(offer, "content/popupTitle", LocaleText("no_spin_popup_title"));
  SetText(offer, "content/popupTextField", LocaleText("no_spin_popup_text"));
  SetText(offer, "content/tfExtraSpin",
          LocaleText("no_spin_popup_buy_text") + "\n" + std::to_string(extraSpinGained) + " " +
              LocaleText(SpinsNoun(extraSpinGained)));
  SetText(offer, "content/SkipButton/TextField", LocaleText("skip"));
  SetText(offer, "content/ExtraSpinButton/tfTextfield", std::to_string(extraSpinCost));
}

// ---- flick ----

bool UIWheelPopup::ClockwiseTest(const engine::Vec2& start, const engine::Vec2& end, const engine::Vec2& center) {
  const engine::Vec2 a = start - center;
  const engine::Vec2 b = end - center;
  return a.x * b.y - a.y * b.x <= 0;
}

engine::Vec2 UIWheelPopup::WheelCentreOnScreen() const {
  const engine::Camera* camera = uiManager ? uiManager->UICamera() : nullptr;
  const engine::Node* node = wheel.Get();
  if (!camera || !node) return {0, 0};
  const engine::Vec3 screen = camera->WorldToScreenPoint(node->Position());
  return {screen.x, screen.y};
}

void UIWheelPopup::StartSwipe(int fingerId, const engine::Vec2& position) {
  fingerOnSpinArea = fingerId;
  swipePrevPos = position;
  swipeDist = 0;
}

void UIWheelPopup::ResetSwipe() {
  fingerOnSpinArea = -1;
  swipeDist = 0;
}

void UIWheelPopup::StepFlick(float dt) {
  const engine::InputSystem* input = GetWorld().Input();
  const UIManager* ui = uiManager.Get();
  if (!input || !ui || ui->disableInputs || ui->FrontPopup() != GetNode()->Get<UIPopup>()) return;
  if (const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
      transitions && transitions->isInTransition) {
    return;
  }
  const engine::Camera* camera = ui->UICamera();
  const engine::Node* wheelNode = wheel.Get();
  if (!camera || !wheelNode) return;
  const engine::Vec2 centre = WheelCentreOnScreen();
  const engine::Node* rimNode = rimLabel.Get();
  const engine::Vec3 rim = camera->WorldToScreenPoint(rimNode ? rimNode->Position() : wheelNode->Position());
  const float half = glm::length(engine::Vec2(rim.x, rim.y) - centre);
  const auto inArea = [&](const engine::Vec2& p) {
    return std::abs(p.x - centre.x) <= half && std::abs(p.y - centre.y) <= half;
  };
  // The unsigned turn about the centre from the last position to this one, in degrees.
  const auto turn = [&](const engine::Vec2& to) {
    const engine::Vec2 a = swipePrevPos - centre;
    const engine::Vec2 b = to - centre;
    return std::abs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) * 57.29578f;
  };
  float frameAngle = 0;
  bool released = false;
  int seen = 0;
  for (const engine::Touch& touch : input->Touches()) {
    if (seen++ >= 4) break;
    if (touch.fingerId < 0) continue;
    const bool tracked = touch.fingerId == fingerOnSpinArea;
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        if (inArea(touch.position)) {
          noSpinPopupShowed = false;
          StartSwipe(touch.fingerId, touch.position);
        }
        break;
      case engine::TouchPhase::Moved:
        if (tracked) {
          // Anticlockwise even once, and the finger lets the wheel go.
          if (!ClockwiseTest(swipePrevPos, touch.position, centre)) {
            ResetSwipe();
            break;
          }
          frameAngle = turn(touch.position);
          swipeDist += glm::length(touch.position - swipePrevPos);
          swipePrevPos = touch.position;
        } else if (fingerOnSpinArea < 0 && inArea(touch.position)) {
          noSpinPopupShowed = false;
          StartSwipe(touch.fingerId, touch.position);
        }
        break;
      case engine::TouchPhase::Stationary: break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        if (!tracked) break;
        if (!ClockwiseTest(swipePrevPos, touch.position, centre)) {
          ResetSwipe();
          break;
        }
        swipeDist += glm::length(touch.position - swipePrevPos);
        swipePrevPos = touch.position;
        released = true;
        break;
    }
  }
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  const bool hasSpin = profile && profile->ExtraSpin() > 0;
  const float screenHeight = static_cast<float>(std::max(1, input->ScreenSize().y));
  const engine::Rigidbody2D* body = wheelRb.Get();
  const float spinSpeed = body ? std::abs(body->AngularVelocity()) : 0;
  if (released) {
    const float distance = swipeDist;
    ResetSwipe();
    if (hasSpin) {
      // Too slow or too short, the wheel is left to stop by itself.
      if (spinSpeed > minAngularVelocity && distance > 0.1f * screenHeight) StartFlickSpin(spinSpeed);
      return;
    }
  }
  // Otherwise the finger drives the wheel through the motor; a frame without a clockwise move brakes it.
  DriveWheel(dt > 0 ? frameAngle / dt : 0);
  if (released && !hasSpin && !noSpinPopupShowed) ShowNoMoreSpinPopup(true);
}

// ---- feedback popup ----

void UIWheelFeedbackPopup::Describe(engine::TypeInfo<UIWheelFeedbackPopup>& type) {
  type.Field("greatText", &UIWheelFeedbackPopup::greatText)
      .Field("youWinText", &UIWheelFeedbackPopup::youWinText)
      .Field("numText", &UIWheelFeedbackPopup::numText)
      .Field("icon", &UIWheelFeedbackPopup::icon)
      .Handler("Signal_OnOkRelease", &UIWheelFeedbackPopup::Signal_OnOkRelease)
      .Handler("Signal_OnShareRelease", &UIWheelFeedbackPopup::Signal_OnShareRelease)
      .Handler("OnBackButtonAction", &UIWheelFeedbackPopup::OnBackButtonAction);
}

void UIWheelFeedbackPopup::SetText(const std::string& titleText, const std::string& descrText) {
  ShowText(greatText.Get(), titleText);
  ShowText(youWinText.Get(), descrText);
}

void UIWheelFeedbackPopup::OnCreate() { uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager"); }

void UIWheelFeedbackPopup::Signal_OnOkRelease(UIButton*) {
  if (!uiManager) return;
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  uiManager->PopPopup();
}

void UIWheelFeedbackPopup::Signal_OnShareRelease(UIButton*) {
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  engine::Ref<UIWheelFeedbackPopup> self(this);
  // One share per showing, whether the post went through or not.
  social::ShareOnFeed(LocaleText("facebook_feed_share_wheel"), [self](bool) {
    UIWheelFeedbackPopup* popup = self.Get();
    engine::Node* share = popup ? popup->GetNode()->FindChild("content/ShareButton") : nullptr;
    if (UIButton* button = share ? share->Get<UIButton>() : nullptr) button->State(UIButton::StateType::Disabled);
  });
}

void UIWheelFeedbackPopup::OnBackButtonAction() {
  engine::Node* collect = GetNode()->FindChild("content/CollectButton");
  if (UIButton* button = collect ? collect->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}

TORVANE_REGISTER(UIWheelPopup);
TORVANE_REGISTER(UIWheelFeedbackPopup);
