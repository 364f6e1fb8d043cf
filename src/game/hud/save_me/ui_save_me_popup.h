#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/hud/types/save_me_button_type.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Node;
class Prefab;
}  // namespace engine

class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UIPopup;
class UIRoot;
class UISaveMeItem;
class UISharedData;

/// The save-me offer, the popup "SaveMePopup" pushed when a run has timed out: one way to go on with the same run,
/// chosen from the road (a helping hand near a checkpoint, the third bolt when two are held, else extra seconds).
/// The first continue of a run costs coins, each later one the next diamond price of the configuration (the last
/// repeating). A countdown runs down on master time while it stands; when it empties, or on a decline with less
/// than a quarter left, the run ends and "RewardPage" opens. A decline with more left only takes a quarter off.
///
/// Its `UIPopup` must not pause the game: the countdown runs on the master clock.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it is enabled or shown: the
/// `UIManager` whose popup it is, the run's `TorvaneGameplay` and the `UISharedData` on "UI" (without them the offer
/// reports what is missing and stands down: no countdown, no card, no end of the run). May be
/// missing: the shell's `UIRoot` (then the offer hides and shows the page "IngamePage" itself and leaves the
/// background), the interface sounds, the time manager (then the frame's clock), the configuration (then the
/// offer's own defaults), the single-run missions, the transition manager and the chase of better scores.
class UISaveMePopup : public engine::Component {
  TORVANE_COMPONENT(UISaveMePopup, engine::Component)

 public:
  using SaveMeButtonType = torvane::SaveMeButtonType;
  struct SaveMeButtonStruct {
    engine::Ref<engine::Node> button;
    SaveMeButtonType type = SaveMeButtonType::Time;
  };
  static constexpr int kButtonsNumber = 3;
  /// A decline takes this share of the countdown off while at least as much is left.
  static constexpr float kDeclineShare = 0.25f;

  static void Describe(engine::TypeInfo<UISaveMePopup>& type);
  static UISaveMePopup* Find();

  void OnCreate();
  void OnEnable();
  void OnFrame();

  float TimeRemaining() const { return timer; }
  float TimePassed() const { return duration - timer; }
  /// The diamond price of the next continue after the first: the `counter`th entry, the last repeating; 0 when none.
  int CurrentSaveMeCost() const;
  /// The offer's type for the road: a checkpoint under `helpingHandMeters` away, else two bolts held, else time.
  static SaveMeButtonType ChooseType(float checkpointMetersLeft, float helpingHandMeters, int turboCounter);

  /// The decline: a quarter off the countdown, or the end of the run.
  void SkipPopup();
  /// The seconds left after a decline with `secondsLeft` of `duration` left, or none when the decline ends the run.
  static std::optional<float> AfterDecline(float secondsLeft, float duration);
  /// The diamond price of a continue after the first, for the continues already paid in diamonds.
  static int DiamondPrice(const std::vector<float>& costs, int counter);
  void DestroyAnimatedTexts();
  void ResetSaveMeTimer() { timer = duration; }
  void OnLaunchBestMetersFlyer();
  void OnLaunchYourMetersFlyer();
  /// A continue was granted: the next one is priced by the next diamond entry.
  void OnContinued();

  void Signal_OnShow(UIPopup* popup);
  void Signal_OnHide(UIPopup* popup);
  void Signal_OnGoToOffgame(UIButton* button);
  void OnSpacePressed();
  void OnBackButtonAction();

  // ---- scene settings ----
  std::shared_ptr<engine::Prefab> buttonRef;
  std::shared_ptr<engine::Prefab> bestObj;
  std::shared_ptr<engine::Prefab> metersObj;

 private:
  /// The UI manager, the run and its shared data, all or none: false, with what is missing reported, in a scene wired
  /// wrong.
  bool FindRunReferences();
  void BuildCards();
  void EndRun();
  void SetBarScale(float fraction);

  float duration = 10;
  std::vector<float> costs;
  bool elementsHaveBeenAdded = false;
  float timer = -1;
  engine::Ref<engine::Node> timeBar;
  std::vector<SaveMeButtonStruct> buttons;
  std::array<int, kButtonsNumber> coinsValues{};
  std::array<int, kButtonsNumber> secondsValues{};
  int counter = 0;
  engine::Ref<engine::Node> bestMeters;
  engine::Ref<engine::Node> yourMeters;
  /// The shell's root, found at each enable; none in a scene without the shell.
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  engine::Ref<UISharedData> uiSharedData;
  engine::Vec3 originalPosition{0};
  bool finalCameraActive = false;
  engine::Ref<UISaveMeItem> currentItem;
};
