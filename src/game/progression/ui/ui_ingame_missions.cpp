/*
 * Shows the current tier's mission twice: in a row that slides across the HUD and in a box with
 * its goal and count. For the row, Initialize fills the texts and sets rowsToShow,
 * StartIngameMissionAnimation resets the clock, and OnFrame then moves the rows by asking RowX for
 * a position at the elapsed time. Initialize has to come before the start, because starting clears
 * the news flag that Initialize reads for the badge. The box keeps no state of its own: it
 * rebuilds its texts on each enable and takes the progress from the HUD's counter text.
 */
#include "game/progression/ui/ui_ingame_missions.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/math/kvx_easing.h"
#include "game/core/time_manager.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/progression/daily/torvane_daily_bonus_manager.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/tutorial/torvane_tutorial_manager.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"

#include <charconv>
#include <cmath>

namespace {

// Accepts a null row and gives null when the child or its text component is missing, so callers
// can pass the result on without checking each step.
UITextField* FieldOf(engine::Node* row, std::string_view child) {
  engine::Node* node = row ? row->FindChild(child) : nullptr;
  return node ? node->Get<UITextField>() : nullptr;
}

void Show(engine::Node* row, std::string_view child, bool visible) {
  if (engine::Node* node = row ? row->FindChild(child) : nullptr) node->SetActive(visible);
}

// Changes the world x alone; y and z keep what the row's local placement gave them.
void SetWorldX(engine::Node* node, float x) {
  engine::Vec3 position = node->Position();
  position.x = x;
  node->SetPosition(position);
}

}  // namespace

// The HUD page binds to these handler names, so renaming a method must leave the strings as they
// are.
void UIIngameMissionsAnimation::Describe(engine::TypeInfo<UIIngameMissionsAnimation>& type) {
  type.Field("missionRef", &UIIngameMissionsAnimation::missionRef)
      .Field("transitionDuration", &UIIngameMissionsAnimation::transitionDuration)
      .Field("timeBetweenRows", &UIIngameMissionsAnimation::timeBetweenRows)
      .Field("timeRowStill", &UIIngameMissionsAnimation::timeRowStill)
      .Field("initialDelay", &UIIngameMissionsAnimation::initialDelay)
      .Handler("Initialize", &UIIngameMissionsAnimation::Initialize)
      .Handler("StartIngameMissionAnimation", &UIIngameMissionsAnimation::StartIngameMissionAnimation)
      .Handler("StopIngameMissionAnimation", &UIIngameMissionsAnimation::StopIngameMissionAnimation);
}

void UIIngameMissionsAnimation::Initialize() {
  if (!built) {
    // Set before the template is checked, so a missing template is reported once; later calls skip
    // this block and find only empty row references.
    built = true;
    engine::Node* row = missionRef.Get();
    if (!row) {
      engine::Log::Warning("UIIngameMissionsAnimation: {} has no template row", GetNode()->GetName());
      return;
    }
    missionRows[0] = row;
    for (size_t i = 1; i < missionRows.size(); ++i) missionRows[i] = GetWorld().Clone(*row, GetNode());
  }
  for (size_t i = 0; i < missionRows.size(); ++i) {
    engine::Node* row = missionRows[i].Get();
    if (!row) continue;
    // Stacks the rows at local y 0.55, 0 and -0.55. This sets local x to 0 as well, so SetWorldX
    // has to follow it, or the row would lose its waiting place off the screen.
    row->SetLocalPosition(engine::Vec3(0, 0.55f - 0.55f * static_cast<float>(i), 0));
    ShowText(FieldOf(row, "tfDescription"), " ");
    Show(row, "tfValue", false);
    Show(row, "icon_mission_completed", false);
    Show(row, "NewsBadge", false);
    SetWorldX(row, offscreenX);
  }
  // Cleared before the early return, so without a mission no row from an earlier run slides in
  // again.
  rowsToShow = 0;
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
  engine::Node* row = missionRows[0].Get();
  if (!mission || !row) return;
  // Any one of the three states counts as completed; the row then shows the icon in place of the
  // count.
  const bool completed = mission->IsPassed() || mission->JustPassed() || mission->Done();
  ShowText(FieldOf(row, "tfDescription"), mission->description);
  // The counter is rounded down, so 49.9 of 50 reads as 49 and the goal is not shown as reached
  // early.
  ShowText(FieldOf(row, "tfValue"), torvane::FormatMissionNumber(static_cast<int64_t>(std::floor(mission->Counter()))) +
                                        "/" + torvane::FormatMissionNumber(mission->checkCounter));
  Show(row, "tfValue", !completed);
  Show(row, "icon_mission_completed", completed);
  const TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance();
  const bool fresh = daily && daily->NewsBadgdesActive();
  Show(row, "NewsBadge", fresh);
  if (fresh) ShowText(FieldOf(row, "NewsBadge/tfText"), LocaleText("mission_new"));
  rowsToShow = 1;
}

// During a tutorial this returns before touching the daily manager, so the news flag stays set for
// a later run. Otherwise a repeated call restarts the slide from time zero.
void UIIngameMissionsAnimation::StartIngameMissionAnimation() {
  const TorvaneTutorialManager* tutorial = TorvaneTutorialManager::Instance();
  if (tutorial && tutorial->WasTutorialActive()) return;
  if (TorvaneDailyBonusManager* daily = TorvaneDailyBonusManager::Instance()) {
    daily->ForceActiveMissionsUpdate(false);
    daily->NewsBadgdesActive(false);
  }
  running = true;
  elapsed = 0;
}

// The rows stay at their last position; Initialize is what moves them back to the waiting side.
void UIIngameMissionsAnimation::StopIngameMissionAnimation() { running = false; }

// A pure function of time, so a skipped or long frame cannot make a row drift. With the default
// values row 0 waits until 0.5 s, enters until 0.95, stands at x 0 until 3.45 and is gone at 3.9;
// row 1 does the same 0.5 s later.
float UIIngameMissionsAnimation::RowX(int row, float time) const {
  const float start = initialDelay + timeBetweenRows * static_cast<float>(row);
  const float t = time - start;
  if (t <= 0) return offscreenX;
  // The easing runs from 0 to 1, so x goes from offscreenX to 0. A back easing overshoots its end,
  // which carries the row slightly past the centre before it settles.
  if (t < transitionDuration) return offscreenX * (1 - KVX::Math::KVXEasing::EaseOutBack(t, 0, 1, transitionDuration));
  const float leave = transitionDuration + timeRowStill;
  if (t < leave) return 0;
  if (t < leave + transitionDuration)
    return -offscreenX * KVX::Math::KVXEasing::EaseInBack(t - leave, 0, 1, transitionDuration);
  return -offscreenX;
}

void UIIngameMissionsAnimation::OnFrame() {
  if (!running) return;
  // Game time: the slide waits while the game is paused.
  const TimeManager* time = TimeManager::Instance();
  elapsed += time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
  for (int row = 0; row < rowsToShow && row < static_cast<int>(missionRows.size()); ++row) {
    if (engine::Node* node = missionRows[static_cast<size_t>(row)].Get()) SetWorldX(node, RowX(row, elapsed));
  }
  // The time at which the third row has left: 0.5 + 2 * 0.5 + 2 * 0.45 + 2.5 = 4.9 s with the
  // defaults. The first factor 2 is the last index of missionRows and must follow a change of its
  // size. Rows are placed before this test, so the final frame still puts them at their end
  // position.
  const float end = initialDelay + 2 * timeBetweenRows + 2 * transitionDuration + timeRowStill;
  if (elapsed >= end) running = false;
}

// ---- the run-goal box ----

void UIMissionsPanelPopup::Describe(engine::TypeInfo<UIMissionsPanelPopup>& type) {
  type.Field("titleText", &UIMissionsPanelPopup::titleText)
      .Field("descriptionText", &UIMissionsPanelPopup::descriptionText)
      .Field("progressTextPrefix", &UIMissionsPanelPopup::progressTextPrefix)
      .Field("progressTextGoal", &UIMissionsPanelPopup::progressTextGoal)
      .Field("progressTextPostfix", &UIMissionsPanelPopup::progressTextPostfix)
      .Field("specialText", &UIMissionsPanelPopup::specialText)
      .Field("progressGroup", &UIMissionsPanelPopup::progressGroup)
      .Field("iconMissionCompleted", &UIMissionsPanelPopup::iconMissionCompleted)
      .Field("iconDiamond", &UIMissionsPanelPopup::iconDiamond);
}

// Without a mission the box keeps the texts and icons it had.
void UIMissionsPanelPopup::OnEnable() {
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  const torvane::DriverMission* mission = missions ? missions->CurrentTierMission() : nullptr;
  if (!mission) return;
  ShowText(titleText.Get(), LocaleText("run_goal"));
  ShowText(descriptionText.Get(), mission->description);
  // The HUD's counter, as the player saw it; a text that is no number counts as 0.
  int shown = 0;
  const UIManager* ui = UIManager::Instance();
  const UIPage* page = ui ? ui->GetPage(kIngamePage) : nullptr;
  const UIIngamePage* hud = page ? page->GetNode()->Get<UIIngamePage>() : nullptr;
  if (const UITextField* counter = hud ? hud->tfMissionPartial.Get() : nullptr) {
    const std::string& text = counter->text;
    // Reads the leading digits and ignores what follows, so "12/50" gives 12. A leading space or a
    // number too large for int is an error and ends up as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    if (error != std::errc()) {
      engine::Log::Warning("UIMissionsPanelPopup: the mission counter \"{}\" is no number", text);
      shown = 0;
    }
  }
  // Single spaces blank the three progress texts of a finished mission; their positions are left
  // alone.
  if (mission->Done()) {
    ShowText(progressTextPrefix.Get(), " ");
    ShowText(progressTextGoal.Get(), " ");
    ShowText(progressTextPostfix.Get(), " ");
  } else {
    ShowText(progressTextPrefix.Get(), "[ " + std::to_string(shown) + " / ");
    ShowText(progressTextGoal.Get(), std::to_string(mission->checkCounter));
    ShowText(progressTextPostfix.Get(), "]");
    if (UITextField* goal = progressTextGoal.Get()) {
      // Measured after the goal text has been set, since the layout below depends on the width of
      // the new number.
      const float width = goal->GetTextBounds().Width();
      if (UITextField* postfix = progressTextPostfix.Get()) {
        engine::Vec3 position = postfix->GetNode()->LocalPosition();
        // The closing bracket follows the goal's width: with the goal at x 0 and 0.4 wide it goes
        // to 0.53.
        position.x = goal->GetNode()->LocalPosition().x + width + 0.13f;
        postfix->GetNode()->SetLocalPosition(position);
      }
      if (engine::Node* group = progressGroup.Get()) {
        engine::Vec3 position = group->LocalPosition();
        // Moves the whole group left by half the goal's width plus a fixed offset, so a width of
        // 0.4 gives x -0.36.
        position.x = width * -0.5f - 0.16f;
        group->SetLocalPosition(position);
      }
    }
  }
  if (engine::Node* icon = iconMissionCompleted.Get()) icon->SetActive(mission->Done());
  if (engine::Node* icon = iconDiamond.Get()) icon->SetActive(mission->DiamondRewardActive());
  ShowText(specialText.Get(), mission->DiamondRewardActive() ? LocaleText("special_mission") : std::string(" "));
}

TORVANE_REGISTER(UIIngameMissionsAnimation);
TORVANE_REGISTER(UIMissionsPanelPopup);
