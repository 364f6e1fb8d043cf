#pragma once

#include "engine/animation/tween_system.h"
#include "engine/base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

/// Slides and fades a piece of the menus in and out. The transitions never move objects themselves: they send
/// "StartEnterExitAnimation" or "ResetEnterExitAnimation" with an `AnimationType` to an object or a whole branch, and
/// each component that has a record for that type tweens its objects; the others ignore it.
///
/// One counter shared by every component, `activeAnimationsCounter`, counts the exit tweens still running on active
/// objects; page changes and popup closes wait until it is 0 or below, so that no exit is cut off.
///
/// The `UIManager` may be missing (docs/architecture.md, "Collaborators"): a piece tweened on its own, in its tests,
/// has no input to give back at the end of its tween.
class UIEnterExitAnimations : public engine::Component {
  TORVANE_COMPONENT(UIEnterExitAnimations, engine::Component)

 public:
  enum class AnimationType : int32_t {
    EnterNavBar = 0,
    ExitNavBar = 1,
    FadeIn = 2,
    FadeOut = 3,
    EnterPage = 4,
    ExitPage = 5,
    EnterPopup = 6,
    ExitPopup = 7,
    FadeInPopup = 8,
    FadeOutPopup = 9,
    EnterRewardNavBar = 10,
    ExitRewardNavBar = 11,
    NextPageStepEnter = 12,
    NextPageStepExit = 13,
  };
  friend constexpr std::span<const engine::EnumEntry<AnimationType>> EnumNamesOf(AnimationType) {
    return kAnimationTypeNames;
  }

  /// One movement: a move of the local x or y to `endPoint`, or a fade (alpha 0 to 1, or to `endPoint` when
  /// `coordinateToMove` is not empty).
  struct AnimationData {
    TORVANE_RECORD(AnimationData)
    static void Describe(engine::TypeInfo<AnimationData>& type);
    AnimationType type = AnimationType::EnterNavBar;
    float endPoint = 0;
    float duration = 0.3f;
    std::string coordinateToMove;
    float delay = 0;
    /// A named easing curve: "linear", "easeOutBack", "easeInOutSine", "spring", "punch"...
    std::string easingType = "easeOutCubic";
  };

  static void Describe(engine::TypeInfo<UIEnterExitAnimations>& type);

  /// Exit tweens started on active objects and not yet completed, minus resets.
  inline static int activeAnimationsCounter = 0;

  static bool IsCountedExit(AnimationType type);
  /// The exit whose end state an enter starts from, or the type itself when it has none.
  static AnimationType OppositeOf(AnimationType type);

  void OnCreate();

  /// Resets the opposite exit first, so an enter always begins where that exit ends, then starts the tweens.
  void StartEnterExitAnimation(AnimationType animType);
  /// The same with an extra delay for this start only.
  void StartEnterExitAnimationWithParameters(AnimationType animType, float additionalDelay);
  /// Puts the objects at once at the end state of that type; never touches the counter.
  void ResetEnterExitAnimation(AnimationType animType);
  void ResetAnimationsCounter() { activeAnimationsCounter = 0; }
  /// Stops the tweens on the moved objects and clears the counter.
  void StopRunningAnimations();
  /// Completion of a counted exit tween.
  void OnTweenEnd();
  /// The fades' update: the alpha of the object's renderers, or else of its nine-slice panel.
  void setAlpha(float newAlpha);
  /// Clears the UI manager's `disableInputs` after `duration` scaled seconds.
  engine::Routine EnablePlayerInput(float duration);

  /// The alpha of `node`'s renderers, or else of its nine-slice panel; false when it has neither.
  static bool SetNodeAlpha(engine::Node& node, float alpha);

  std::vector<engine::Ref<engine::Node>> objectsToMove;
  std::vector<AnimationData> animations;
  float additionalDelay = 0;

  /// The record of a type, or null.
  const AnimationData* Find(AnimationType type) const;
  /// The last movement started or reset that this component has a record for, or none yet: an object whose last
  /// movement is an exit stands where that exit left it, off its place.
  std::optional<AnimationType> LastPlaced() const { return lastPlaced; }

 private:
  static constexpr std::array<engine::EnumEntry<AnimationType>, 14> kAnimationTypeNames{{
      {AnimationType::EnterNavBar, "EnterNavBar"},
      {AnimationType::ExitNavBar, "ExitNavBar"},
      {AnimationType::FadeIn, "FadeIn"},
      {AnimationType::FadeOut, "FadeOut"},
      {AnimationType::EnterPage, "EnterPage"},
      {AnimationType::ExitPage, "ExitPage"},
      {AnimationType::EnterPopup, "EnterPopup"},
      {AnimationType::ExitPopup, "ExitPopup"},
      {AnimationType::FadeInPopup, "FadeInPopup"},
      {AnimationType::FadeOutPopup, "FadeOutPopup"},
      {AnimationType::EnterRewardNavBar, "EnterRewardNavBar"},
      {AnimationType::ExitRewardNavBar, "ExitRewardNavBar"},
      {AnimationType::NextPageStepEnter, "NextPageStepEnter"},
      {AnimationType::NextPageStepExit, "NextPageStepExit"},
  }};
  void BuildDictionary();
  /// A tween that an object of `objectsToMove` runs, and whether it is a counted exit.
  struct Running {
    engine::TweenId id = 0;
    bool counted = false;
  };
  /// Stops the object's running tween of the same kind, counting a counted exit off as ended.
  void Replace(Running& running, engine::TweenSystem& tweens);

  std::map<AnimationType, AnimationData> animationsDictionary;
  bool dictionaryBuilt = false;
  std::optional<AnimationType> lastPlaced;
  /// Per object of `objectsToMove`, its move and its fade: each new one replaces the one running.
  std::vector<Running> runningMoves;
  std::vector<Running> runningFades;
};

/// Two calls for events of animation clips: a shake of the run's camera with the unlock sound, and the
/// mission-completed sound.
///
/// All it reaches may be missing: the run's camera and the sounds, in the menus' scenes without a run (then nothing
/// shakes and nothing sounds).
class UIGenericEvents : public engine::Component {
  TORVANE_COMPONENT(UIGenericEvents, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIGenericEvents>& type);
  void UnlockAndShakeCam();
  void PlayNewMissionSound();
};
