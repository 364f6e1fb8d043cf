#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/progression/types/mission_types.h"

#include <vector>

class UITextField;

/// The panel that drops in during a run to announce a completed mission ("UI/MissionsPanel"). Completions queue
/// up; each is shown once the previous one has gone back.
///
/// Collaborators (docs/architecture.md, "Collaborators"), all of which may be missing: the UI manager (a panel
/// shown on its own: it then slides over whatever shows, and keeps the layout it was made with), the run's
/// single-run missions (then every completion is reported as an error and slides with the texts it had) and the time
/// manager (then the frame's clock).
class UIMissionsPanel : public engine::Component {
  TORVANE_COMPONENT(UIMissionsPanel, engine::Component)

 public:
  using MissionType = torvane::MissionType;

  static void Describe(engine::TypeInfo<UIMissionsPanel>& type);

  void OnBegin();
  void OnFrame();

  /// Queues a completion (once per type); starts the HUD's mission-passed animation when the panel is free.
  void ShowMissionsPanel(MissionType type);
  void StartPanelAnimation(int type);
  void OnMissionsPanelEnded();
  void ResetMissionsPanel();
  bool InUse() const { return inUse; }
  const std::vector<MissionType>& Queue() const { return queue; }

  /// The UI manager's height factor for the layout: base height / screen height, never 0.
  static float LayoutHeightScale(int baseScreenHeight, int pixelHeight);

  enum class AnimationState { IDLE = 0, ENTER = 1, STAY = 2, LEAVE = 3 };
  AnimationState State() const { return state; }

  engine::Ref<UITextField> titleText;
  engine::Ref<UITextField> missionText;
  /// The hidden height the panel rises from and returns to, and the height where it stays shown (world y).
  float startYPosition = -5;
  float stayYPosition = -3.16f;
  /// World units per second of game time, and the seconds it stays shown.
  float panelSpeed = 2;
  float stayIdleTime = 2;

 private:
  std::vector<MissionType> queue;
  bool inUse = false;
  AnimationState state = AnimationState::IDLE;
  float panelTimer = -1;

  void SetHeight(float y);
};
