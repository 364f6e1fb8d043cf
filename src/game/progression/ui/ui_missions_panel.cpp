#include "game/progression/ui/ui_missions_panel.h"

#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

void UIMissionsPanel::Describe(engine::TypeInfo<UIMissionsPanel>& type) {
  type.Field("titleText", &UIMissionsPanel::titleText)
      .Field("missionText", &UIMissionsPanel::missionText)
      .Field("startYPosition", &UIMissionsPanel::startYPosition)
      .Field("shownYPosition", &UIMissionsPanel::shownYPosition)
      .Field("slideSeconds", &UIMissionsPanel::slideSeconds)
      .Field("holdSeconds", &UIMissionsPanel::holdSeconds)
      .Handler("StartPanelAnimation", &UIMissionsPanel::StartPanelAnimation)
      .Handler("OnMissionsPanelEnded", &UIMissionsPanel::OnMissionsPanelEnded)
      .Handler("ResetMissionsPanel", &UIMissionsPanel::ResetMissionsPanel);
}

float UIMissionsPanel::LayoutHeightScale(int baseScreenHeight, int pixelHeight) {
  // Integer division gives 0 on a screen taller than the base height; the layout divides by this factor.
  if (pixelHeight <= 0 || baseScreenHeight <= 0) return 1;
  return std::max(1.0f / 64.0f, static_cast<float>(baseScreenHeight) / static_cast<float>(pixelHeight));
}

void UIMissionsPanel::OnBegin() {
  engine::Vec3 position = GetNode()->LocalPosition();
  position.y = startYPosition;
  GetNode()->SetLocalPosition(position);
}

void UIMissionsPanel::ShowMissionsPanel(MissionType type) {
  if (std::find(queue.begin(), queue.end(), type) != queue.end()) return;
  queue.push_back(type);
  if (inUse) return;
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  // The HUD plays its mission-passed animation, whose end starts this panel; without a HUD page, start it here.
  if (page && page->GetNode()->Send(engine::Name("StartMissionPassedAnimation"))) return;
  StartPanelAnimation(static_cast<int>(type));
}

void UIMissionsPanel::StartPanelAnimation(int type) {
  if (queue.empty()) queue.push_back(static_cast<MissionType>(type));
  inUse = true;
  phase = 1;
  phaseTime = 0;
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
  if (UITextField* title = titleText.Get()) {
    title->text = TorvaneDataLoader::Instance() ? TorvaneDataLoader::Instance()->GetLocaleString("mission_passed")
                                                : std::string("mission_passed");
    title->ApplyParameters();
  }
  if (UITextField* text = missionText.Get(); text && mission) {
    text->text = mission->description;
    text->ApplyParameters();
  }
}

void UIMissionsPanel::OnFrame() {
  if (phase == 0) return;
  phaseTime += Time().UnscaledDelta();
  const float slide = std::max(0.01f, slideSeconds);
  float y = startYPosition;
  if (phase == 1) {
    const float t = std::min(1.0f, phaseTime / slide);
    y = startYPosition + (shownYPosition - startYPosition) * (1 - (1 - t) * (1 - t));
    if (t >= 1) {
      phase = 2;
      phaseTime = 0;
    }
  } else if (phase == 2) {
    y = shownYPosition;
    if (phaseTime >= holdSeconds) {
      phase = 3;
      phaseTime = 0;
    }
  } else {
    const float t = std::min(1.0f, phaseTime / slide);
    y = shownYPosition + (startYPosition - shownYPosition) * t * t;
    if (t >= 1) OnMissionsPanelEnded();
  }
  engine::Vec3 position = GetNode()->LocalPosition();
  position.y = y;
  GetNode()->SetLocalPosition(position);
}

void UIMissionsPanel::OnMissionsPanelEnded() {
  phase = 0;
  inUse = false;
  if (!queue.empty()) queue.erase(queue.begin());
  if (!queue.empty()) StartPanelAnimation(static_cast<int>(queue.front()));
}

void UIMissionsPanel::ResetMissionsPanel() {
  queue.clear();
  inUse = false;
  phase = 0;
}

TORVANE_REGISTER(UIMissionsPanel);
