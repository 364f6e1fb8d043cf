#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UIButton;
class UINineSlice;
class UITextField;

/// The level bar of the menus ("TopLeftObjects/LevelBar"): the level, the points inside it, and the fill that counts
/// a run's experience into the profile with its level-ups, never past the maximum level. A tap opens the rank track.
/// The scene names its pieces, or they are found as "tfLevelValue", "tfCompleteLevel", "Bar/bar_top_bg" (the full
/// bar), "Bar/bar_green_bg" (the fill) and "FxStars2D" (the level-up stars). The fill is a nine-slice or a sliced
/// sprite that grows from its left edge.
class UILevelBar : public engine::Component {
  TORVANE_COMPONENT(UILevelBar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UILevelBar>& type);

  void OnCreate();
  void OnEnable();
  void OnFrame();

  /// Adds the points at once (at most one level-up) and redraws; ends a running fill first.
  void UpdateExperienceBarImmediatly(int experienceGained);
  /// Fills the bar with the points at `speed` bar widths a second, after `delay` seconds of master time.
  void UpdateExperienceBarAnimated(float delay, int experienceGained, float speed);
  /// Ends a running fill at once with its remaining points.
  void StopExperienceLevelAnimation();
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
  void StartFill();
  void SetFillWidth(float width);
  bool AtMaximumLevel() const;
  std::string Formatted(int value) const;

  bool pendingDelay = false;
  float fillLeftEdge = 0;
};
