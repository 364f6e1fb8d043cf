#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UIButton;
class UIManager;
class UINineSlice;
class UITextField;

/// The level bar of the menus ("TopLeftObjects/LevelBar"): the level, the points inside it, and the fill that shows a
/// run's experience coming in, with its level-ups, never past the maximum level. The experience is in the profile
/// before the fill starts: the fill only shows it, from the level and points the player had. A tap opens the rank
/// track.
/// The scene names its pieces, or they are found as "tfLevelValue", "tfCompleteLevel", "Bar/bar_top_bg" (the full
/// bar), "Bar/bar_green_bg" (the fill) and "FxStars2D" (the level-up stars). The fill is a nine-slice or a sliced
/// sprite that grows from its left edge.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager` (the bar's
/// tap stands down without it). May be missing: the shell's `TorvaneUITransitionManager` (a bar looked at without the
/// shell's interface: a tap then opens nothing), the configuration (then no maximum level), the social API's data
/// (then the default picture) and the time manager (then the frame's clock).
class UILevelBar : public engine::Component {
  TORVANE_COMPONENT(UILevelBar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UILevelBar>& type);

  void OnCreate();
  void OnEnable();
  void OnFrame();

  /// Adds the points at once (at most one level-up) and redraws; ends a running fill first.
  void UpdateExperienceBarImmediatly(int experienceGained);
  /// Keeps showing the profile's level and points as they are now, while points are credited that a fill will show
  /// later; the next fill starts from them. Ended by the end of a fill and by the bar's next showing.
  void HoldShownExperience();
  /// Shows points that the profile already holds coming in, at `speed` bar widths a second, after `delay` seconds of
  /// master time: from the held level and points, or else from the profile's less these points. Each level passed
  /// shows the level-up popup.
  void UpdateExperienceBarAnimated(float delay, int experienceGained, float speed);
  /// Ends a running fill at once: the bar shows the profile.
  void StopExperienceLevelAnimation();
  /// The level the bar shows: the profile's, or the one a fill has reached.
  int ShownLevel() const;
  /// The shown level plus the part of it the bar shows filled.
  float ShownRank() const;
  /// Whether the bar shows other values than the profile's (a fill runs, waits, or the points are held).
  bool ShowsOtherThanProfile() const { return startedAnimation || pendingDelay || holding; }
  /// Sets the points inside the level (one threshold less when they reach it) and redraws.
  void SetExperienceBarValue(int experience);
  void PauseExperienceLevelAnimation() { pauseAnimation = true; }
  void ResumeExperienceLevelAnimation() { pauseAnimation = false; }
  float GetLevelBarProgress() const;
  void SetLevelText();
  void UpdateAvatarPicture();
  void Signal_OnLevelBarClicked(UIButton* button);
  void UpdateFacebookButtonText(bool unused);

  bool startedAnimation = false;
  bool pauseAnimation = false;
  float totalBarWidth = 1;
  float animatedExperienceValue = 0;
  float animatedExperienceDelay = 0;
  float animatedExperienceSpeed = 1;
  float goalBarScale = 0;
  /// The points of the running (or pending) fill not yet shown.
  int currentExperienceGained = 0;

  engine::Ref<UITextField> levelText;
  engine::Ref<UITextField> pointsText;
  engine::Ref<engine::Node> fill;
  engine::Ref<engine::Node> stars;
  /// The fill's width when full, in design pixels; 0 takes the width of "Bar/bar_top_bg".
  float fullWidth = 0;
  /// A sliced sprite cannot be drawn narrower than its two ends.
  float minWidth = 0;

 private:
  void Redraw();
  void DrawShown();
  void StartFill();
  void EndShowing();
  int ShownThreshold() const;
  void SetFillWidth(float width);
  bool AtMaximumLevel() const;
  std::string Formatted(int value) const;

  bool pendingDelay = false;
  bool holding = false;
  /// The level and points inside it that the bar shows while it shows other values than the profile's.
  int shownLevel = 1;
  int shownExperience = 0;
  float fillLeftEdge = 0;
  engine::Ref<UIManager> uiManager;
};
