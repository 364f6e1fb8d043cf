#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>

class UITextField;

/// The run's start: the current location's mission slides in from the right, holds, and slides out to the left.
/// Rows are the template `missionRef` and two copies of it made below this object; each row has "tfDescription",
/// "tfValue", "icon_mission_completed" and "NewsBadge" (with its text "tfText"). The HUD page binds `Initialize` and
/// `StartIngameMissionAnimation` to its entry and `StopIngameMissionAnimation` to its exit. It animates its own rows
/// only: stopping it touches no other animation. Starting it marks the day's new missions as seen.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which may be missing: the run's single-run missions
/// (a run without them shows no row), the daily bonus manager (a run without the main scene's progression managers:
/// no new-missions badge), the tutorial manager (then the rows always slide) and the time manager (then the frame's
/// clock).
class UIIngameMissionsAnimation : public engine::Component {
  TORVANE_COMPONENT(UIIngameMissionsAnimation, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIIngameMissionsAnimation>& type);

  void OnFrame();

  void Initialize();
  void StartIngameMissionAnimation();
  void StopIngameMissionAnimation();
  int RowsToShow() const { return rowsToShow; }
  bool Running() const { return running; }

  engine::Ref<engine::Node> missionRef;
  float transitionDuration = 0.45f;
  float timeBetweenRows = 0.5f;
  float timeRowStill = 2.5f;
  float initialDelay = 0.5f;
  /// Where the rows wait off the screen, in units from the centre.
  float offscreenX = 15;

 private:
  float RowX(int row, float time) const;

  std::array<engine::Ref<engine::Node>, 3> missionRows;
  bool built = false;
  int rowsToShow = 0;
  bool running = false;
  float elapsed = 0;
};

/// The run-goal box of the pause screen ("UIMissionsPanelPopup"): the current mission, its progress in the run and
/// its diamond bonus.
///
/// Collaborators (docs/architecture.md, "Collaborators"), both of which may be missing: the run's single-run missions
/// (then the box is left as it is) and the UI manager's in-run page (a box shown without the HUD counts from 0).
class UIMissionsPanelPopup : public engine::Component {
  TORVANE_COMPONENT(UIMissionsPanelPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIMissionsPanelPopup>& type);

  void OnEnable();

  engine::Ref<UITextField> titleText;
  engine::Ref<UITextField> descriptionText;
  engine::Ref<UITextField> progressTextPrefix;
  engine::Ref<UITextField> progressTextGoal;
  engine::Ref<UITextField> progressTextPostfix;
  engine::Ref<UITextField> specialText;
  engine::Ref<engine::Node> progressGroup;
  engine::Ref<engine::Node> iconMissionCompleted;
  engine::Ref<engine::Node> iconDiamond;
};
