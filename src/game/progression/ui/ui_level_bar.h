#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class UIButton;
class UITextField;
class UIRoot;

namespace engine {
class SpriteRenderer;
}

/// The level bar of the menus: level number, experience inside the level, and the fill that counts a run's
/// experience into the profile with its level-ups. A tap opens the rank track.
class UILevelBar : public engine::Component {
  TORVANE_COMPONENT(UILevelBar, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UILevelBar>& type);

  void OnEnable();
  void OnFrame();

  /// Adds the points at once (level-ups included, never past the maximum level) and redraws.
  void UpdateExperienceBarImmediatly(int experienceGained);
  /// Fills the bar with the points at `speed` points a second, after `delay` seconds.
  void UpdateExperienceBarAnimated(float delay, int experienceGained, float speed);
  /// Ends a running fill at once with its remaining points.
  void StopExperienceLevelAnimation();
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
  /// The fill's full width in design units.
  float totalBarWidth = 1;
  /// The drawn fill, in the same units.
  float animatedExperienceValue = 0;

  engine::Ref<UITextField> levelText;
  engine::Ref<UITextField> experienceText;
  engine::Ref<engine::Node> barFill;
  engine::Ref<engine::SpriteRenderer> avatar;

 private:
  void Redraw();
  bool AtMaximumLevel() const;

  float animationDelay = 0;
  float animationSpeed = 0;
  float currentExperienceGained = 0;
};
