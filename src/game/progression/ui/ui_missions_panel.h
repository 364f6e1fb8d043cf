#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/progression/types/mission_types.h"

#include <vector>

class UITextField;

/// The panel that drops in during a run to announce a completed mission ("UI/MissionsPanel"). Completions queue
/// up; each is shown once the previous one has gone back.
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

  engine::Ref<UITextField> titleText;
  engine::Ref<UITextField> missionText;
  float startYPosition = -5;
  float shownYPosition = -2.4f;
  float slideSeconds = 0.35f;
  float holdSeconds = 2.2f;

 private:
  std::vector<MissionType> queue;
  bool inUse = false;
  float phaseTime = 0;
  int phase = 0;  // 0 idle, 1 rising, 2 holding, 3 falling
};
