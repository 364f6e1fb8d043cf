#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/progression/wheel/wheel_draw.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}
class UIButton;
class UIPopup;
class UITextField;

/// The prize wheel popup ("WheelPopup"). The wheel turns clockwise by its own reckoning, not by physics: a spin, by
/// the button or by a clockwise flick, decelerates evenly onto the drawn slice, the pegs tick the arrow as they pass,
/// and the prize paid is the slice under the arrow when the wheel stops. Paths: "content/wheel/inner" (turns; holds
/// "slices/slice0".."slice7" with "icons" and "text", and "dots/dot0".."dot23"), "content/wheel/red_arrow",
/// "content/texts/tfSpins", "content/SpinButton", "content/ExtraSpinButton".
class UIWheelPopup : public engine::Component {
  TORVANE_COMPONENT(UIWheelPopup, engine::Component)

 public:
  using WheelItem = torvane::WheelItem;
  enum class WheelStates : int32_t { RotateDots = 0, Spinning = 1, EndSpin = 2, CollectReward = 3 };

  static constexpr int kSliceCount = torvane::WheelDraw::kSlices;
  static constexpr float kSliceDegrees = 45;
  /// At wheel angle 0, slice k spans 45k - 5.5 to 45k + 39.5 degrees clockwise from up, and peg n sits at 15n + 2.
  static constexpr float kSliceStart = -5.5f;
  static constexpr float kPegStart = 2;
  static constexpr float kPegSpacing = 15;

  static void Describe(engine::TypeInfo<UIWheelPopup>& type);
  /// The slice under the arrow (at the top) when the wheel has turned `angle` degrees clockwise.
  static int SliceUnderArrow(float angle);

  void OnCreate();

  /// The wheel's slices, pegs, texts and buttons under the popup.

  void FindParts();
  /// Shows a wheel at once, so that the popup never appears empty, whichever way it was opened.
  void OnEnable();
  void OnFrame();

  void Signal_OnEnter(UIPopup* popup);
  void Signal_OnExit(UIPopup* popup);
  void Signal_OnSpinWheelRelease(UIButton* button);
  void Signal_OnExtraSpinRelease(UIButton* button);
  void OnPopupClosed(UIButton* button);
  void SetBackCurrencyPopupFlag(bool value) { backFromCurrencyPopup = value; }
  void ShowNoMoreSpinPopup(bool forceShow);
  void OnExitWheelPopup();

  void InitializeWheel();
  void RefreshWheelGraphic();
  /// Puts the picture of the car to win on a car slice; a car without one keeps the slice's car icon.
  void ShowCarPicture(engine::SpriteRenderer& renderer);
  void UpdateInterface();
  /// Starts a spin at `speed` degrees a second onto a drawn slice; false without a spin left.
  bool StartSpin(float speed, bool fromSwipe);

  bool IsSpinning() const { return state != WheelStates::RotateDots; }
  WheelStates State() const { return state; }
  float WheelAngle() const { return wheelAngle; }
  int GoalSlice() const { return goalSlice; }
  int LastPrizeIndex() const { return lastPrizeIndex; }
  /// The spin count the "Spins left" label shows now.
  int ShownSpins() const { return shownSpins; }
  /// How many slices show a prize's picture.
  int PrizesShown() const;
  torvane::WheelDraw& Draw() { return draw; }

  // Flick input.
  void StartSwipe(int fingerId, const engine::Vec2& position);
  void ResetSwipe();
  static bool ClockwiseTest(const engine::Vec2& start, const engine::Vec2& end, const engine::Vec2& center);

  float dotsFrequency = 0.1f;
  float blinkingFrequency = 0.2f;
  float endSpinSeconds = 1.2f;
  /// A released flick spins the wheel when the wheel turns faster than this (degrees a second) and the finger's
  /// path is longer than a tenth of the screen's height; the spin starts at 0.65 of that speed.
  float minAngularVelocity = 400;
  /// Half the side of the square around the wheel's centre where a flick may begin, in world units.
  float flickRadius = 2.1f;

 private:
  void ChangeState(WheelStates next);
  void StepSpin(float dt);
  void StepIdleLights(float dt);
  void StepFlick(float dt);
  void SetWheelAngle(float angle);
  void LightDot(int dot, bool lit);
  void LightSlice(int slice, bool lit);
  void Collect();
  engine::Vec2 WheelCentreOnScreen() const;

  torvane::WheelDraw draw;
  bool initialized = false;
  bool partsFound = false;
  WheelStates state = WheelStates::RotateDots;
  engine::Ref<engine::Node> wheel;
  engine::Ref<engine::Node> arrow;
  std::array<engine::Ref<engine::Node>, kSliceCount> slices;
  std::vector<engine::Ref<engine::Node>> dots;
  engine::Ref<UITextField> spinRemainingText;
  engine::Ref<UIButton> spinButton;
  engine::Ref<UIButton> extraSpinButton;
  int extraSpinGained = 1;
  int extraSpinCost = 5;
  /// The spin count the label shows, -1 before it shows any.
  int shownSpins = -1;

  float wheelAngle = 0;
  float wheelSpeed = 0;
  float deltaRot = 0;
  float turned = 0;
  float angDec = 0;
  int goalSlice = 0;
  int lastPrizeIndex = -1;
  bool spinFromSwipe = false;
  bool backFromCurrencyPopup = false;
  float arrowKick = 0;
  float endSpinTimer = 0;
  float blinkingTimer = 0;
  bool blinkState = false;
  float dotsTimer = 0;
  int dotsOffset = 0;
  float sliceBlinkTimer = 0;
  bool alternate = false;

  int fingerOnSpinArea = -1;
  engine::Vec2 swipePrevPos{};
  float swipeDist = 0;
  /// The speed the finger gave the wheel in the last frame, degrees a second.
  float swipeSpeed = 0;
  bool noSpinPopupShowed = false;
};

/// The popup that announces a wheel prize ("WheelFeedbackPopup"): its amount, picture and a Collect button.
class UIWheelFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIWheelFeedbackPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIWheelFeedbackPopup>& type);

  void SetText(const std::string& titleText, const std::string& descrText);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnShareRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<UITextField> greatText;
  engine::Ref<UITextField> youWinText;
  engine::Ref<UITextField> numText;
  engine::Ref<engine::Node> icon;
};
