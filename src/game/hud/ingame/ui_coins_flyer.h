#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>

class TorvaneGameplay;
class UISharedData;
class UITextField;

/// A floating text over the HUD: coins earned at a point of the road, points, the combo, the police reward, the
/// time saved, the live news. Launched by message with a `CoinsFlyerData`, it grows from a tenth of its size, waits,
/// then flies towards its goal, slowing as it nears; within 0.2 of it, it credits its coins to the run (or, carrying
/// none, its points to the score) and destroys itself, or hides when it is `reusable`. It may flash to a colour while
/// growing by a quarter, and fade while flying. It runs on the master clock, so it freezes while the game is paused.
///
/// It moves in x and y only: a goal at another z is never reached, so launchers give start and goal the same z.
///
/// Collaborators, resolved at each launch: required, the run's `TorvaneGameplay` for a flyer that carries coins and
/// the `UISharedData` on "UI" for one that carries points (a flyer launched without it reports it, flies and credits
/// nothing). May be missing: the UI manager (a flyer flown on its own measures a half screen of 1 by 1.5), the time
/// manager (then the frame's clock) and the achievements (not told, in scenes without the progression managers).
class UICoinsFlyer : public engine::Component {
  TORVANE_COMPONENT(UICoinsFlyer, engine::Component)

 public:
  enum class FlyerState { SCALING = 0, IDLE = 1, MOVING = 2 };

  /// What the launcher hands over; it keeps it, the flyer only reads it.
  struct CoinsFlyerData {
    std::string text;
    /// A world position, or fractions of the half screen, by the message that carries it.
    engine::Vec3 initPosition{0};
    engine::Vec3 goalPosition{0};
    /// Growth of the scale per second while scaling in.
    float scaleSpeed = 0;
    /// Seconds at full size before the flight.
    float timeInIdle = 0;
    /// Divides the flight's speed.
    float timeToExit = 1;
    int coinsGained = 0;
    /// Credited on arrival only when no coins are carried.
    int scoreGained = 0;
    /// Width kept inside the screen by the edge-anchored starts.
    float flyerWidth = 0;
    /// Seconds of flight before the fade; alpha lost per second (0 or less: no fade).
    float fadeAfter = -1;
    float fadeSpeed = -1;
    engine::Color flashColor{1, 1, 1, 1};
    /// Seconds before the flash (below 0: none), and how long it holds before it decays.
    float flashAfter = -1;
    float flashTime = -1;
  };

  static void Describe(engine::TypeInfo<UICoinsFlyer>& type);

  void OnCreate();
  void OnFrame();

  /// Start and goal are world positions; the only form that flashes.
  void Initialize(const CoinsFlyerData& data);
  /// Start and goal are fractions (x of the half width, y of the half height) of the UI's screen.
  void InitializeWithPercentage(const CoinsFlyerData& data);
  /// Starts at the left edge, moved inwards by `flyerWidth`, at the given height.
  void InitializeWithPercentageY(const CoinsFlyerData& data);
  /// Starts at the right edge, moved inwards by `flyerWidth` and back out by 0.9, mirrored.
  void InitializeWithPercentageY2(const CoinsFlyerData& data);

  /// One frame of the flyer over `dt` seconds of master time; false once it has landed (and asked to be destroyed).
  bool Step(float dt);

  FlyerState State() const { return state; }

  /// Set by a launcher that keeps its flyers: on landing the flyer only hides, to be launched again.
  bool reusable = false;

  // ---- scene settings ----
  float scale_speed = 2.5f;
  /// The flight's rate: each second covers move_speed / timeToExit of the remaining distance.
  float move_speed = 4;

 private:
  void Begin(const CoinsFlyerData& data);
  void Land();
  void SetTextAlpha(float alpha);
  void SetTextColor(const engine::Color& color);
  /// Half the UI's design height in units, and the UI camera's aspect.
  static engine::Vec2 HalfScreen();

  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<UISharedData> uiSharedData;
  engine::Vec3 goalPosition{0};
  float timeInIdle = 0.5f;
  float timeToExit = 1;
  FlyerState state = FlyerState::SCALING;
  float timeToMove = 0;
  int coinsgained = 0;
  int scoreGained = 0;
  float currentAlpha = 1;
  float currentAlphaTimer = -1;
  float currentAlphaSpeed = -1;
  engine::Ref<UITextField> flyierTextfield;
  engine::Ref<UITextField> flyierStroke;
  bool flashing = false;
  engine::Color baseColor{1, 1, 1, 1};
  /// The text's colour as made, which a launch starts from again.
  engine::Color authoredColor{1, 1, 1, 1};
  engine::Color flashColor{1, 1, 1, 1};
  float timeToFlash = -1;
  float currentFlashTimer = -1;
  float flashLerp = 0;
  bool landed = false;
};
