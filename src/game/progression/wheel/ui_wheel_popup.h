#pragma once

#include "engine/physics/physics_2d.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/progression/wheel/wheel_draw.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine
class FiniteStateMachine;
class UIButton;
class UIManager;
class UIPopup;
class UITextField;
class UIWheelActiveElement;
class UIWheelArrow;

/// The prize wheel popup ("WheelPopup"). The wheel is a 2D body on a hinge whose motor this drives: a spin, by the
/// button or by a clockwise flick, decelerates evenly onto the drawn slice; the pegs on the rim push the arrow, a
/// body on its own hinge that springs back upright; the prize paid is the slice under the arrow when the wheel
/// stops, as the arrow has followed it from the pegs. Both bodies are kinematic while a tween moves the wheel and
/// dynamic otherwise. A state machine (FiniteStateMachine) beside this component runs the four states through the
/// step methods below, named after them. Paths: "content/wheel/inner" (the wheel's body and hinge; holds
/// "slices/slice0".."slice7" with "icons" and "text", and "dots/dot0".."dot23", the pegs, each slice and peg a
/// UIWheelActiveElement), "content/wheel/red_arrow" (the arrow's body, hinge and UIWheelArrow), the hinges' world
/// anchors "content/wheel/centerRef" and "content/wheel/arrowPivot", "content/wheel/bg_label" (a point on the rim,
/// which gives the flick area's radius), "background/bg_black_gradient" (faded in by the shell),
/// "content/texts/tfStill" and
/// "content/texts/tfSpins" (the spins left), "content/SpinButton", "content/ExtraSpinButton", "content/fireworks".
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation or its first showing,
/// whichever comes first: the `UIManager`; without it the wheel finds none of its parts and stands down. May be
/// missing: the start-up scene's configuration (the main scene loaded without it: the extra spins keep the price
/// and count the wheel is made with), the shell's `UIRoot` and `TorvaneUITransitionManager` (a wheel
/// looked at without the shell's interface: its shared pieces are then left as they are, the announcement is pushed
/// over the wheel, and no offer follows the last spin), the main scene's fireworks (then none), the music, the sounds
/// and the interface sounds (then silent or at their level), and the time manager (then the frame's clock).
class UIWheelPopup : public engine::Component {
  TORVANE_COMPONENT(UIWheelPopup, engine::Component)

 public:
  using WheelItem = torvane::WheelItem;
  enum class WheelStates : int32_t { RotateDots = 0, Spinning = 1, EndSpin = 2, CollectReward = 3 };
  /// A car and its picture, for the car slice.
  struct CarSprite {
    TORVANE_RECORD(CarSprite)
    static void Describe(engine::TypeInfo<CarSprite>& type);
    torvane::CarId type = torvane::CarId::None;
    std::shared_ptr<engine::Sprite> icon;
  };

  static constexpr int kSliceCount = torvane::WheelDraw::kSlices;
  static constexpr float kSliceDegrees = 45;
  /// At wheel angle 0, slice k spans 45k - 5.5 to 45k + 39.5 degrees clockwise from up, and peg n sits at 15n + 2:
  /// peg 3k + 2, which brings slice k under the arrow, passes the arrow's reach as the slice's border does. A spin
  /// comes to rest at 45g + 22.5 - o, o from -12 to 12, well inside slice g; a near miss at o = -13 or +24 rests 4
  /// degrees from the rich neighbour's border on either side.
  static constexpr float kSliceStart = -5.5f;
  static constexpr float kPegStart = 2;
  static constexpr float kPegSpacing = 15;

  /// False while the wheel is idle, true in the other states: the pegs light and tick only while it turns alone.
  static inline bool ACTIVATE_LIGHTS = false;
  /// Fireworks started at "content/fireworks" when a prize is announced.
  static constexpr int kCollectFireworks = 25;

  static void Describe(engine::TypeInfo<UIWheelPopup>& type);
  /// Seconds of the master time source, which holds still while the game is paused.
  static float MasterTime(const engine::Component& component);
  /// The slice under the arrow (at the top) when the wheel has turned `angle` degrees clockwise.
  static int SliceUnderArrow(float angle);

  void OnCreate();

  /// The wheel's slices, pegs, texts and buttons under the popup.

  /// False, with nothing found, while a required collaborator is missing.
  bool FindParts();
  /// Shows a wheel at once, so that the popup never appears empty, whichever way it was opened.
  void OnEnable();
  void OnFrame();
  /// The arrow's spring, each physics step.
  void OnFixedStep();

  // The state machine's steps, by state.
  void OnRotateDotsEnter(float time);
  void OnRotateDotsExec(float time);
  void OnRotateDotsExit(float time);
  void OnSpinEnter(float time);
  void OnSpinExec(float time);
  void OnSpinExit(float /*time*/) {}
  void OnEndSpinEnter(float time);
  void OnEndSpinExec(float time);
  void OnEndSpinExit(float /*time*/) {}
  void OnCollectRewardEnter(float time);
  void OnCollectRewardExec(float /*time*/) {}
  void OnCollectRewardExit(float time);
  /// Makes the wheel kinematic and still where it stopped, the arrow too unless `wheelAlone`; `LetGo` lets them turn
  /// again.
  void HoldStill(bool wheelAlone = false);
  void LetGo();
  /// Unlights every slice.
  void ResetSlices();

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
  /// The degrees a spin turns from wheel angle `e` (anticlockwise, 0 to 360) at `speed` degrees a second onto
  /// `goal`, with the rest point moved by `offset`: whole turns by the speed, then on to the goal.
  static float SpinDegrees(int goal, float speed, float e, float offset);
  /// The spin button's spin: its slice and a speed from 300 to 500 degrees a second are drawn as it starts; false
  /// without a spin left.
  bool StartSpin();
  /// A flick released with the wheel at `angularSpeed` degrees a second: its slice is drawn now.
  void StartFlickSpin(float angularSpeed);

  /// The arrow's tilt when physics takes it up: it swings back upright from there.
  static constexpr float kArrowStartDegrees = 22;

  bool IsSpinning() const { return state != WheelStates::RotateDots; }
  WheelStates State() const { return state; }
  /// Degrees the wheel stands turned clockwise from its start, in [0, 360).
  float WheelAngle() const;
  /// Degrees the running (or last) spin has turned the wheel, and the degrees it was to turn.
  float SpinTurned() const { return swipeRotation; }
  float SpinLength() const { return deltaRot; }
  engine::Rigidbody2D* WheelBody() const { return wheelRb.Get(); }
  engine::Rigidbody2D* ArrowBody() const { return redArrow.Get(); }
  engine::HingeJoint2D* ArrowHinge() const { return arrowHinge.Get(); }
  UIWheelArrow* Arrow() const { return spinArrow.Get(); }
  /// Makes both bodies kinematic while a tween moves the wheel, dynamic (hinged at their anchors) otherwise.
  void UpdateKinematic();
  int GoalSlice() const { return goalSlice; }
  int LastPrizeIndex() const { return lastPrizeIndex; }
  /// The spin count the "Spins left" label shows now.
  int ShownSpins() const { return shownSpins; }
  /// How many slices show a prize's picture.
  int PrizesShown() const;
  /// How many slices show a car now.
  int CarSlicesShown() const;
  /// The picture each slice shows now.
  std::vector<const engine::Node*> ShownIcons() const;
  torvane::WheelDraw& Draw() { return draw; }

  // Flick input.
  void StartSwipe(int fingerId, const engine::Vec2& position);
  void ResetSwipe();
  static bool ClockwiseTest(const engine::Vec2& start, const engine::Vec2& end, const engine::Vec2& center);

  /// The car slice shows the icon of the first pair whose car is the one to win.
  std::vector<CarSprite> carIcons;
  float dotsFrequency = 0.1f;
  float blinkingFrequency = 0.2f;
  float endSpinSeconds = 1.2f;
  /// A released flick spins the wheel when the wheel turns faster than this (degrees a second) and the finger's
  /// path is longer than a tenth of the screen's height; the spin starts at 0.65 of that speed.
  float minAngularVelocity = 400;
  /// The arrow's spring: a torque of -arrowSpring times the z of its rotation, at most arrowMaxTorque either way, from
  /// a slow drift of arrowDrift degrees a second that it starts each physics step with.
  float arrowSpring = 150;
  float arrowMaxTorque = 30;
  float arrowDrift = 0.9f;

 private:
  void ChangeState(WheelStates next);
  /// A spin may start (a spin left, an idle wheel that can turn); plays the click when it may.
  bool CanSpin();
  /// The wheel hinge's motor: positive degrees a second turn it clockwise, 0 holds it.
  void DriveWheel(float speed);
  void StepIdleLights(float dt);
  void BlinkSlices();
  void StepFlick(float dt);
  /// Master seconds since the state's last step, for the timers of the state machine's steps.
  float MasterStep();
  void LightDot(int dot, bool lit);
  void LightSlice(int slice, bool lit);
  static void Light(const engine::Ref<engine::Node>& node, bool lit);
  void Collect();
  engine::Vec2 WheelCentreOnScreen() const;

  torvane::WheelDraw draw;
  bool initialized = false;
  bool partsFound = false;
  engine::Ref<UIManager> uiManager;
  WheelStates state = WheelStates::RotateDots;
  engine::Ref<FiniteStateMachine> fsm;
  /// The state machine has entered its first state: it can be switched.
  bool fsmStarted = false;
  engine::Ref<UIWheelArrow> spinArrow;
  engine::Ref<engine::Node> wheelGO;
  engine::Ref<engine::Node> wheel;
  engine::Ref<engine::Node> arrow;
  engine::Ref<engine::Node> rimLabel;
  engine::Ref<engine::Rigidbody2D> wheelRb;
  engine::Ref<engine::HingeJoint2D> wheelHinge;
  engine::Ref<engine::Rigidbody2D> redArrow;
  engine::Ref<engine::HingeJoint2D> arrowHinge;
  std::array<engine::Ref<engine::Node>, 2> physicsAnchorPoints;
  engine::Vec3 redArrowBakcupPos{};
  std::array<engine::Ref<engine::Node>, kSliceCount> slices;
  std::vector<engine::Ref<engine::Node>> dots;
  engine::Ref<UITextField> spinRemainingText;
  engine::Ref<UIButton> spinButton;
  engine::Ref<UIButton> extraSpinButton;
  int extraSpinGained = 1;
  int extraSpinCost = 5;
  /// The spin count the label shows, -1 before it shows any.
  int shownSpins = -1;

  float wheelSpeed = 0;
  bool isWheelRotating = false;
  // Held still from its stop until the prize is collected: kinematic then means held, not moved by a tween.
  bool wheelHeld = false;
  float prevRotation = 0;
  float swipeRotation = 0;
  float deltaRot = 0;
  float angDec = 0;
  int goalSlice = 0;
  int lastPrizeIndex = -1;
  bool spinFromSwipe = false;
  bool backFromCurrencyPopup = false;
  float endSpinTimer = 0;
  /// Master time of the last state step, -1 before the first.
  float lastStepTime = -1;
  float blinkingTimer = 0;
  bool blinkState = false;
  float dotsFrequencyTimer = 0;
  std::array<int, 6> movingDotsIndexes{0, 4, 8, 12, 16, 20};
  /// Master time of the last slice blink, and the slice a chase round the wheel has reached (0: none runs).
  float lastSliceBlink = -1;
  int currBlinkSlice = 0;
  bool alternate = false;

  int fingerOnSpinArea = -1;
  engine::Vec2 swipePrevPos{};
  float swipeDist = 0;
  bool noSpinPopupShowed = false;
};

/// The popup that announces a wheel prize ("WheelFeedbackPopup"): its amount, picture and a Collect button.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager`, without
/// which its OK does nothing. May be missing: the interface sounds (then silent).
class UIWheelFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIWheelFeedbackPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIWheelFeedbackPopup>& type);

  void OnCreate();
  void SetText(const std::string& titleText, const std::string& descrText);
  void Signal_OnOkRelease(UIButton* button);
  void Signal_OnShareRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<UITextField> greatText;
  engine::Ref<UITextField> youWinText;
  engine::Ref<UITextField> numText;
  engine::Ref<engine::Node> icon;

 private:
  engine::Ref<UIManager> uiManager;
};
