/*
 * Runs a queue of completed missions through one panel that rises, waits and sinks again.
 * ShowMissionsPanel adds a type and starts the panel if it is free; OnFrame moves it through
 * ENTER, STAY and LEAVE; OnMissionsPanelEnded removes the front entry and starts the next. The
 * entry on show stays in the queue until its panel has left, and both the duplicate check and the
 * reset rely on that. Leaving the in-run page empties the queue.
 */
#include "game/progression/ui/ui_missions_panel.h"

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/time_manager.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/ui/layout/ui_layout_and_scaling.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

void UIMissionsPanel::Describe(engine::TypeInfo<UIMissionsPanel>& type) {
  type.Field("titleText", &UIMissionsPanel::titleText)
      .Field("missionText", &UIMissionsPanel::missionText)
      .Field("startYPosition", &UIMissionsPanel::startYPosition)
      .Field("stayYPosition", &UIMissionsPanel::stayYPosition)
      .Field("panelSpeed", &UIMissionsPanel::panelSpeed)
      .Field("stayIdleTime", &UIMissionsPanel::stayIdleTime)
      .Handler("StartPanelAnimation", &UIMissionsPanel::StartPanelAnimation)
      .Handler("OnMissionsPanelEnded", &UIMissionsPanel::OnMissionsPanelEnded)
      .Handler("ResetMissionsPanel", &UIMissionsPanel::ResetMissionsPanel);
}

float UIMissionsPanel::LayoutHeightScale(int baseScreenHeight, int pixelHeight) {
  // Integer division gives 0 on a screen taller than the base height; the layout divides by this factor.
  if (pixelHeight <= 0 || baseScreenHeight <= 0) return 1;
  // Divides as floats, so a base of 640 on 1280 pixels gives 0.5. The lower bound keeps the result
  // well above zero on extreme sizes.
  return std::max(1.0f / 64.0f, static_cast<float>(baseScreenHeight) / static_cast<float>(pixelHeight));
}

void UIMissionsPanel::OnBegin() {
  SetHeight(startYPosition);
  const UIManager* ui = UIManager::Instance();
  const engine::Camera* camera = ui ? ui->UICamera() : nullptr;
  if (!ui || !camera) return;
  // The UI manager's own factors; an integer ratio would be 0 on a screen taller than the base height.
  engine::Vec2 factors = ui->LayoutFactors();
  // Written as a negated comparison so that NaN takes the fallback too. Just x is replaced; y is
  // passed on as the manager gave it.
  if (!(factors.x > 0)) {
    factors.x = LayoutHeightScale(ui->baseScreenHeight, static_cast<int>(camera->PixelRect().w));
  }
  for (UITextField* field : {titleText.Get(), missionText.Get()}) {
    if (UILayoutAndScaling* layout = field ? field->GetNode()->Get<UILayoutAndScaling>() : nullptr) {
      layout->UpdateLayoutAndScaling(factors.x, factors.y);
    }
  }
}

void UIMissionsPanel::ShowMissionsPanel(MissionType type) {
  // Drops a type that is waiting or on show; once its panel has ended, the same type can be queued
  // again.
  if (std::find(queue.begin(), queue.end(), type) != queue.end()) return;
  queue.push_back(type);
  // A busy panel picks the new entry up from the queue when the current one has left.
  if (inUse) return;
  UIManager* ui = UIManager::Instance();
  UIPage* page = ui ? ui->ActivePage() : nullptr;
  // The HUD page celebrates (its sound and its badge) as this panel comes up with the mission's name.
  if (page) page->GetNode()->Send(engine::Name("StartMissionPassedAnimation"));
  StartPanelAnimation(static_cast<int>(type));
}

void UIMissionsPanel::StartPanelAnimation(int type) {
  // A direct call through the handler arrives with an empty queue. The entry is added so that
  // OnMissionsPanelEnded has one to remove and ResetMissionsPanel does not take the panel for
  // idle.
  if (queue.empty()) queue.push_back(static_cast<MissionType>(type));
  inUse = true;
  // Set before the mission is looked up, so that a failed lookup still runs through to the end and
  // lets the queue move on.
  state = AnimationState::ENTER;
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  const torvane::DriverMission* mission = nullptr;
  if (missions) {
    for (const torvane::DriverMission* active : missions->ActiveMissions()) {
      if (active && static_cast<int>(active->type) == type) {
        mission = active;
        break;
      }
    }
  }
  if (!mission) {
    // The panel still slides, with the texts it had.
    engine::Log::Error("Mission completed error: no active mission found -> {}", type);
    return;
  }
  ShowText(titleText.Get(), LocaleText("mission_completed"));
  ShowText(missionText.Get(), mission->description);
}

void UIMissionsPanel::OnFrame() {
  const UIManager* ui = UIManager::Instance();
  // Without a UI manager the page cannot be checked and the panel keeps moving.
  if (ui && ui->ActivePageName() != kIngamePage) {
    if (!queue.empty()) ResetMissionsPanel();
    return;
  }
  // Game time: a pause holds the panel where it is.
  const TimeManager* time = TimeManager::Instance();
  const float dt = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
  engine::Vec3 position = GetNode()->Position();
  switch (state) {
    case AnimationState::IDLE: return;
    case AnimationState::ENTER:
      position.y += panelSpeed * dt;
      // Entering adds to y, so stayYPosition has to lie above startYPosition. The overshoot of a
      // long frame is cut off here.
      if (position.y >= stayYPosition) {
        position.y = stayYPosition;
        panelTimer = stayIdleTime;
        state = AnimationState::STAY;
      }
      break;
    case AnimationState::STAY:
      panelTimer -= dt;
      // Leaves once the timer is below zero, and the downward movement starts on the following
      // frame.
      if (panelTimer < 0) state = AnimationState::LEAVE;
      break;
    case AnimationState::LEAVE:
      position.y -= panelSpeed * dt;
      if (position.y <= startYPosition) {
        OnMissionsPanelEnded();
        // Returns because OnMissionsPanelEnded has already set the height; writing the local
        // position afterwards would put the panel back at its overshoot.
        return;
      }
      break;
  }
  GetNode()->SetPosition(position);
}

void UIMissionsPanel::OnMissionsPanelEnded() {
  // Set before the queue is looked at, since StartPanelAnimation below changes it to ENTER for the
  // next mission. Between two queued missions inUse stays true.
  state = AnimationState::IDLE;
  SetHeight(startYPosition);
  if (!queue.empty()) queue.erase(queue.begin());
  if (queue.empty()) {
    inUse = false;
  } else {
    StartPanelAnimation(static_cast<int>(queue.front()));
  }
}

// Drops the waiting missions along with the one on show, without starting another. An empty queue
// means the panel is already at rest.
void UIMissionsPanel::ResetMissionsPanel() {
  if (queue.empty()) return;
  queue.clear();
  inUse = false;
  state = AnimationState::IDLE;
  SetHeight(startYPosition);
}

// Sets the world height and keeps x and z.
void UIMissionsPanel::SetHeight(float y) {
  engine::Vec3 position = GetNode()->Position();
  position.y = y;
  GetNode()->SetPosition(position);
}

TORVANE_REGISTER(UIMissionsPanel);
