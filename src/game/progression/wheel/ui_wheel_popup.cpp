#include "game/progression/wheel/ui_wheel_popup.h"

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
#include "game/core/core_utils.h"
#include "game/core/time_manager.h"
#include "game/progression/achievements/torvane_achievements.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/ui/car_picture.h"
#include "game/progression/wheel/ui_wheel_item.h"
#include "game/social/social_popup_steps.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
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
constexpr int kRunningDots = 6;
// The music's volume while the wheel turns, so that its ticks are heard.
constexpr float kSpinMusicVolume = 0.3f;
// How far a passing peg throws the arrow back, and how fast it springs home (degrees, per second).
constexpr float kArrowKick = 16;
constexpr float kArrowReturn = 9;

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
  engine::Node* child = node ? node->FindChild(path) : nullptr;
  if (UITextField* field = child ? child->Get<UITextField>() : nullptr) {
    field->text = text;
    field->ApplyParameters();
  }
}

TorvaneInterfaceSounds* Sounds() { return TorvaneInterfaceSounds::Instance(); }

}  // namespace

void UIWheelPopup::Describe(engine::TypeInfo<UIWheelPopup>& type) {
  type.Field("dotsFrequency", &UIWheelPopup::dotsFrequency)
      .Field("blinkingFrequency", &UIWheelPopup::blinkingFrequency)
      .Field("endSpinSeconds", &UIWheelPopup::endSpinSeconds)
      .Field("minAngularVelocity", &UIWheelPopup::minAngularVelocity)
      .Field("flickRadius", &UIWheelPopup::flickRadius)
      .Handler("Signal_OnEnter", &UIWheelPopup::Signal_OnEnter)
      .Handler("Signal_OnExit", &UIWheelPopup::Signal_OnExit)
      .Handler("Signal_OnSpinWheelRelease", &UIWheelPopup::Signal_OnSpinWheelRelease)
      .Handler("Signal_OnExtraSpinRelease", &UIWheelPopup::Signal_OnExtraSpinRelease)
      .Handler("OnPopupClosed", &UIWheelPopup::OnPopupClosed)
      .Handler("SetBackCurrencyPopupFlag", &UIWheelPopup::SetBackCurrencyPopupFlag)
      .Handler("ShowNoMoreSpinPopup", &UIWheelPopup::ShowNoMoreSpinPopup)
      .Handler("OnExitWheelPopup", &UIWheelPopup::OnExitWheelPopup);
}

int UIWheelPopup::SliceUnderArrow(float angle) {
  // The wheel's point under the arrow lies `angle` degrees anticlockwise of where it started.
  const float underArrow = Wrap360(-angle);
  return static_cast<int>(std::floor(Wrap360(underArrow - kSliceStart) / kSliceDegrees)) % kSliceCount;
}

void UIWheelPopup::OnCreate() { FindParts(); }

void UIWheelPopup::FindParts() {
  if (partsFound) return;
  partsFound = true;
  engine::Node* node = GetNode();
  wheel = node->FindChild("content/wheel/inner");
  arrow = node->FindChild("content/wheel/red_arrow");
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
  SetText(node, "content/texts/tfTitle", torvane::MissionText("spin_and_win"));
  SetText(node, "content/ExtraSpinButton/tfTextfield", std::to_string(extraSpinCost));
  SetText(node, "content/texts/tfExtraSpin",
          "+" + std::to_string(extraSpinGained) + " " + torvane::MissionText("extra_spins"));
  SetText(node, "content/SpinButton/tfLabel", torvane::MissionText("spin"));
  dotsTimer = dotsFrequency;
}

void UIWheelPopup::OnEnable() {
  if (!initialized) InitializeWheel();
  UpdateInterface();
}

void UIWheelPopup::Signal_OnEnter(UIPopup*) {
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
  if (UIRoot* root = UIRoot::Instance()) {
    root->CanSpinWheelButtonBounce(false);
    root->ShowOffgameBG(true);
    root->ShowUpperPageBorders(true);
    root->ShowCommonPageElements(true, true, true, false, false);
  }
  InitializeWheel();
  UpdateInterface();
  ResetSwipe();
}

void UIWheelPopup::Signal_OnExit(UIPopup*) {
  OnExitWheelPopup();
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) fireworks->ClearFireworks();
}

void UIWheelPopup::OnExitWheelPopup() {
  if (UIRoot* root = UIRoot::Instance()) {
    root->ShowOffgameBG(false);
    root->ShowPageBorders(false);
    root->ShowCommonPageElements(false, false, false, false, false);
  }
}

void UIWheelPopup::InitializeWheel() {
  // The popup's show can come before this component's own creation (the popup component beside it shows first).
  FindParts();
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
    SetText(node, "text",
            prize.item == WheelItemType::FuelFreeze ? torvane::MissionText("freeze")
            : prize.item == WheelItemType::Car      ? torvane::MissionText("car")
                                                    : torvane::FormatMissionNumber(prize.quantity));
  }
}

int UIWheelPopup::PrizesShown() const {
  int shown = 0;
  for (const auto& slice : slices) {
    const engine::Node* icons = slice ? slice->FindChild("icons") : nullptr;
    if (!icons) continue;
    for (const engine::Node* icon : icons->Children()) {
      if (icon->ActiveSelf()) {
        ++shown;
        break;
      }
    }
  }
  return shown;
}

void UIWheelPopup::ShowCarPicture(engine::SpriteRenderer& renderer) {
  const torvane::CarId car = draw.NextCarToWin();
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
    text->text = torvane::MissionText("spins_left") + " " + std::to_string(profile->ExtraSpin());
    text->ApplyParameters();
    shownSpins = profile->ExtraSpin();
  }
  const bool idle = state == WheelStates::RotateDots;
  for (UIButton* button : {spinButton.Get(), extraSpinButton.Get()}) {
    if (button) button->State(idle ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
  }
}

void UIWheelPopup::Signal_OnSpinWheelRelease(UIButton*) {
  if (state != WheelStates::RotateDots) return;
  if (UIManager* ui = UIManager::Instance(); ui && ui->disableInputs) return;
  if (!StartSpin(torvane_detail::PlatformRandom().Range(300.0f, 500.0f), false)) ShowNoMoreSpinPopup(true);
}

bool UIWheelPopup::StartSpin(float speed, bool fromSwipe) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!profile || profile->ExtraSpin() <= 0 || state != WheelStates::RotateDots) return false;
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  torvane::WheelDraw::ForgetLayout();
  spinFromSwipe = fromSwipe;
  goalSlice = draw.ComputeReward();
  wheelSpeed = std::clamp(speed, 200.0f, 900.0f);
  profile->SetExtraSpin(profile->ExtraSpin() - 1);

  // Where the arrow should come to rest on the target slice: near its middle, or, for a near miss, just past the
  // border with the rich slice.
  float offset = torvane_detail::PlatformRandom().Range(-12.0f, 12.0f);
  if (draw.NearWinActive()) {
    draw.NearWinActive(false);
    offset = draw.NearWinDirection() < 0 ? 19.0f : -19.0f;
  }
  const float restPoint = kSliceStart + kSliceDegrees * (static_cast<float>(goalSlice) + 0.5f) + offset;
  const float turns = wheelSpeed > 450 ? 1440.0f : wheelSpeed > 350 ? 1080.0f : 720.0f;
  // The wheel shows point p under the arrow at angle -p: turn on to the next such angle, then the whole turns.
  deltaRot = Wrap360(-restPoint - wheelAngle) + turns;
  angDec = wheelSpeed * wheelSpeed / (2 * deltaRot);
  turned = 0;
  ChangeState(WheelStates::Spinning);
  return true;
}

void UIWheelPopup::ChangeState(WheelStates next) {
  state = next;
  // Only an idle wheel follows a finger.
  if (next != WheelStates::RotateDots) ResetSwipe();
  switch (next) {
    case WheelStates::Spinning:
      // No leaving and no shop while the wheel turns, until the prize is collected.
      if (UIRoot* root = UIRoot::Instance()) {
        root->DisablePlusButtons();
        if (UIButton* home = root->HomeButton()) home->State(UIButton::StateType::Disabled);
      }
      for (int slice = 0; slice < kSliceCount; ++slice) LightSlice(slice, false);
      for (int dot = 0; dot < static_cast<int>(dots.size()); ++dot) LightDot(dot, false);
      break;
    case WheelStates::EndSpin:
      endSpinTimer = endSpinSeconds;
      blinkingTimer = blinkingFrequency;
      blinkState = false;
      lastPrizeIndex = SliceUnderArrow(wheelAngle);
      engine::Log::Info("UIWheelPopup: turned {:.1f} degrees onto slice {} (goal {})", turned, lastPrizeIndex,
                        goalSlice);
      break;
    case WheelStates::CollectReward: Collect(); break;
    case WheelStates::RotateDots:
      if (UIRoot* root = UIRoot::Instance()) {
        root->EnablePlusButtons();
        if (UIButton* home = root->HomeButton()) home->State(UIButton::StateType::Normal);
      }
      break;
  }
  UpdateInterface();
  if (next == WheelStates::Spinning) {
    if (TorvaneSoundsManager* music = TorvaneSoundsManager::Instance()) music->MusicVolume(kSpinMusicVolume);
  }
}

void UIWheelPopup::SetWheelAngle(float angle) {
  const float before = wheelAngle;
  wheelAngle = angle;
  // A peg at 15n + 2 passes the arrow each time the angle crosses 15n + 13 (it comes from the left).
  const auto pegsPassed = [](float a) { return std::floor((a + kPegStart) / kPegSpacing); };
  if (pegsPassed(angle) != pegsPassed(before)) {
    arrowKick = kArrowKick;
    if (TorvaneInterfaceSounds* sounds = Sounds()) sounds->WheelTick();
  }
  if (engine::Node* node = wheel.Get()) node->SetLocalEulerAngles(engine::Vec3(0, 0, -Wrap360(angle)));
}

void UIWheelPopup::StepSpin(float dt) {
  const float remaining = deltaRot - turned;
  wheelSpeed = remaining > 0 ? std::sqrt(2 * angDec * remaining) : 0;
  // Never less than a crawl, so that the last degrees do not take for ever.
  const float step = std::min(remaining, std::max(wheelSpeed, 6.0f) * dt);
  turned += step;
  SetWheelAngle(wheelAngle + step);
  if (turned >= deltaRot - 1e-3f) ChangeState(WheelStates::EndSpin);
}

void UIWheelPopup::StepIdleLights(float dt) {
  dotsTimer -= dt;
  if (dotsTimer <= 0) {
    dotsTimer = dotsFrequency;
    dotsOffset = (dotsOffset + 1) % kDotCount;
    for (int dot = 0; dot < static_cast<int>(dots.size()); ++dot) {
      LightDot(dot, (dot + kDotCount - dotsOffset) % (kDotCount / kRunningDots) == 0);
    }
  }
  sliceBlinkTimer -= dt;
  if (sliceBlinkTimer <= 0) {
    sliceBlinkTimer = blinkingFrequency;
    for (int slice = 0; slice < kSliceCount; ++slice) LightSlice(slice, (slice % 2 == 1) == alternate);
    alternate = !alternate;
  }
}

void UIWheelPopup::OnFrame() {
  const float dt = std::max(0.0f, MasterDelta(*this) > 0 ? MasterDelta(*this) : Time().UnscaledDelta());
  if (arrowKick > 0) arrowKick = std::max(0.0f, arrowKick - kArrowReturn * 60 * dt);
  if (engine::Node* node = arrow.Get()) node->SetLocalEulerAngles(engine::Vec3(0, 0, arrowKick));
  // Spins also arrive from outside the wheel (the no-more-spins offer, the shop, a level-up, a gift) while it is open.
  if (const PlayerPersistentData* profile = PlayerPersistentData::Existing();
      profile && profile->ExtraSpin() != shownSpins) {
    UpdateInterface();
  }
  switch (state) {
    case WheelStates::RotateDots:
      StepIdleLights(dt);
      StepFlick(dt);
      break;
    case WheelStates::Spinning: StepSpin(dt); break;
    case WheelStates::EndSpin:
      blinkingTimer -= dt;
      if (blinkingTimer <= 0) {
        blinkingTimer = blinkingFrequency;
        LightSlice(lastPrizeIndex, blinkState);
        blinkState = !blinkState;
      }
      endSpinTimer -= dt;
      if (endSpinTimer <= 0) ChangeState(WheelStates::CollectReward);
      break;
    case WheelStates::CollectReward: break;
  }
}

void UIWheelPopup::LightDot(int dot, bool lit) {
  if (dot < 0 || dot >= static_cast<int>(dots.size())) return;
  engine::Node* node = dots[static_cast<size_t>(dot)].Get();
  if (!node) return;
  if (engine::Node* on = node->FindChild("on")) on->SetActive(lit);
}

void UIWheelPopup::LightSlice(int slice, bool lit) {
  if (slice < 0 || slice >= kSliceCount) return;
  engine::Node* node = slices[static_cast<size_t>(slice)].Get();
  if (!node) return;
  if (engine::Node* glow = node->FindChild("glow")) glow->SetActive(lit);
}

void UIWheelPopup::Collect() {
  const WheelItem& prize = draw.Item(lastPrizeIndex);
  UIManager* ui = UIManager::Instance();
  UIPopup* feedback = ui ? ui->GetPopup("WheelFeedbackPopup") : nullptr;
  if (!feedback) {
    // No announcement to wait for: pay at once.
    OnPopupClosed(nullptr);
    return;
  }
  // The transition manager keeps the wheel visible below it; without one (a scene of popups alone), push it.
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup("WheelFeedbackPopup");
  } else {
    ui->PushPopup(feedback, false);
  }
  if (UIWheelFeedbackPopup* popup = feedback->GetNode()->Get<UIWheelFeedbackPopup>()) {
    if (UITextField* amount = popup->numText.Get()) {
      amount->text = prize.item == WheelItemType::FuelFreeze ? torvane::MissionText("freeze")
                     : prize.item == WheelItemType::Car      ? torvane::MissionText("car")
                                                             : torvane::FormatMissionNumber(prize.quantity);
      amount->ApplyParameters();
    }
    if (engine::Node* icons = popup->icon.Get()) {
      for (engine::Node* icon : icons->Children()) {
        const UIWheelItem* kind = icon->Get<UIWheelItem>();
        icon->SetActive(kind && kind->kind == prize.item);
      }
    }
    popup->SetText(torvane::MissionText("great_spin"), torvane::MissionText("you_win"));
    SetText(feedback->GetNode(), "content/CollectButton/tfLabel", torvane::MissionText("collect"));
  }
  if (engine::Node* collect = feedback->GetNode()->FindChild("content/CollectButton")) {
    if (UIButton* button = collect->Get<UIButton>()) {
      button->onReleaseEvent.RemoveTarget(GetNode(), engine::Name("OnPopupClosed"));
      button->onReleaseEvent.AddTarget(GetNode(), engine::Name("OnPopupClosed"));
    }
  }
  if (prize.item == WheelItemType::Diamond) TorvaneAchievements::Notify(torvane::AchievementType::SPIN_DIAMOND, 1);
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance()) {
    fireworks->StartFireworksEffect(25, GetNode()->FindChild("content/fireworks"));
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
  draw.GetYourReward(prize);
  if (button) button->onReleaseEvent.RemoveTarget(GetNode(), engine::Name("OnPopupClosed"));
  ChangeState(WheelStates::RotateDots);
  RefreshWheelGraphic();
}

void UIWheelPopup::Signal_OnExtraSpinRelease(UIButton*) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (!profile || state != WheelStates::RotateDots) return;
  if (!profile->CanAfford(torvane::CurrencyType::SecondCurrency, static_cast<float>(extraSpinCost))) {
    if (UIRoot* root = UIRoot::Instance()) root->ShowWarningPopup(torvane::ShopPopupTypes::Diamonds);
    return;
  }
  profile->SetDiamonds(profile->Diamonds() - extraSpinCost);
  profile->SetExtraSpin(profile->ExtraSpin() + extraSpinGained);
  if (TorvaneInterfaceSounds* sounds = Sounds()) sounds->Buy();
  UpdateInterface();
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
}

void UIWheelPopup::ShowNoMoreSpinPopup(bool forceShow) {
  if (!forceShow && !backFromCurrencyPopup) return;
  backFromCurrencyPopup = false;
  noSpinPopupShowed = true;
  UIManager* ui = UIManager::Instance();
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  if (!ui || !transitions || !ui->GetPopup("NoMoreSpinsPopup")) {
    // No offer to open (it comes with the currency shop): the extra-spin button beside the wheel sells spins.
    engine::Log::Info("UIWheelPopup: no spin left");
    return;
  }
  transitions->OpenPopup("NoMoreSpinsPopup");
  // The offer is the wheel's own: the spins and the price its extra-spin button shows.
  engine::Node* offer = ui->GetPopup("NoMoreSpinsPopup")->GetNode();
  SetText(offer, "content/popupTitle", torvane::MissionText("no_spin_popup_title"));
  SetText(offer, "content/popupTextField", torvane::MissionText("no_spin_popup_text"));
  SetText(offer, "content/tfExtraSpin",
          "+" + std::to_string(extraSpinGained) + " " +
              torvane::MissionText(extraSpinGained == 1 ? "no_spin_popup_offer_one" : "no_spin_popup_offer"));
  SetText(offer, "content/ExtraSpinButton/tfTextfield", std::to_string(extraSpinCost));
}

// ---- flick ----

bool UIWheelPopup::ClockwiseTest(const engine::Vec2& start, const engine::Vec2& end, const engine::Vec2& center) {
  const engine::Vec2 a = start - center;
  const engine::Vec2 b = end - center;
  return a.x * b.y - a.y * b.x <= 0;
}

engine::Vec2 UIWheelPopup::WheelCentreOnScreen() const {
  const UIManager* ui = UIManager::Instance();
  const engine::Camera* camera = ui ? ui->UICamera() : nullptr;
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
  const UIManager* ui = UIManager::Instance();
  if (!input || !ui || ui->disableInputs || ui->FrontPopup() != GetNode()->Get<UIPopup>()) return;
  if (const TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
      transitions && transitions->isInTransition) {
    return;
  }
  const engine::Camera* camera = ui->UICamera();
  const engine::Node* wheelNode = wheel.Get();
  if (!camera || !wheelNode) return;
  const engine::Vec2 centre = WheelCentreOnScreen();
  const engine::Vec3 rim = camera->WorldToScreenPoint(wheelNode->Position() + engine::Vec3(flickRadius, 0, 0));
  const float half = std::abs(rim.x - centre.x);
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
  if (released) {
    const float distance = swipeDist;
    ResetSwipe();
    if (hasSpin && swipeSpeed > minAngularVelocity && distance > 0.1f * screenHeight) {
      const float speed = 0.65f * swipeSpeed;
      swipeSpeed = 0;
      StartSpin(speed, true);
      return;
    }
  }
  // Otherwise the finger drives the wheel; a frame without a clockwise move stops it.
  swipeSpeed = dt > 0 ? frameAngle / dt : 0;
  if (frameAngle > 0) SetWheelAngle(wheelAngle + frameAngle);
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
  for (auto [field, text] : {std::pair{greatText.Get(), &titleText}, std::pair{youWinText.Get(), &descrText}}) {
    if (!field) continue;
    field->text = *text;
    field->ApplyParameters();
  }
}

void UIWheelFeedbackPopup::Signal_OnOkRelease(UIButton*) {
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
}

void UIWheelFeedbackPopup::Signal_OnShareRelease(UIButton*) {
  if (TorvaneInterfaceSounds* sounds = Sounds()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  engine::Ref<UIWheelFeedbackPopup> self(this);
  // One share per showing, whether the post went through or not.
  social::ShareOnFeed(social::Translate("facebook_feed_share_wheel"), [self](bool) {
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
