// The run's readouts beside the clock: the draft combo, the coins, the turbo charges, the mission panel and the
// social advice.

#include "engine/animation/animation.h"
#include "engine/scene/node.h"
#include "game/audio/torvane_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/run/player/player_draft.h"
#include "game/run/player/player_kinematics.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

namespace {
using engine::Name;
using hud::PlayParticlesWithChildren;
using hud::SetActive;

// At 2 per second a fade from full to zero takes half a second; with a dt of 0.1 each update
// lowers alpha by 0.2.
constexpr float kComboFadePerSecond = 2;
}  // namespace

// ---- combo ----

void UIIngamePage::UpdateComboBar(float dt) {
  // The fill follows the draft timer only while the bar is active, the car has a PlayerDraft and
  // DraftUSAActive() is false. The fade below runs regardless, so a requested fade still finishes
  // when there is no car.
  engine::Node* combo = comboBar.Get();
  const PlayerKinematics* car = Car();
  const PlayerDraft* draft = car ? car->GetNode()->Get<PlayerDraft>() : nullptr;
  if (combo && combo->ActiveInHierarchy() && draft && !draft->DraftUSAActive()) {
    const float full = fullComboBarWidth;
    // The floor of 1e-6 keeps a zero duration from dividing by zero.
    float w = full * draft->DraftTimer() / std::max(draft->draftDuration, 1e-6f);
    // A negative timer during a draft counts as a full bar; otherwise the clamp below would turn
    // it into an empty one.
    if (draft->IsInDraft() && draft->DraftTimer() < 0) w = full;
    // fullComboBarWidth is half of the widest fill. With a full width of 3, a timer of 1 and a
    // duration of 4, w is 0.75 and the fill is drawn 1.5 wide, out of at most 6.
    const float width = 2 * std::clamp(w, 0.0f, full);
    if (UINineSlice* fill = comboBarFill.Get()) {
      fill->width = width;
      fill->ApplyParameters();
    }
    // A fill that still has width puts alpha back to 1 on each update, so a fade asked for early
    // makes no headway until the bar has emptied.
    if (width > 0) {
      comboAlpha = 1;
    } else if (comboAlpha <= 0) {
      combo->SetActive(false);
    }
  }
  if (startComboFadeOut) {
    // OnScoreMultiplierChange only raises the flag; the fade itself is done here, and the flag is
    // dropped once alpha reaches zero and the nodes are hidden.
    comboAlpha = std::clamp(comboAlpha - kComboFadePerSecond * dt, 0.0f, 1.0f);
    ApplyComboAlpha(comboAlpha);
    if (comboAlpha <= 0) {
      startComboFadeOut = false;
      SetActive(combo, false);
      if (scoreMultiplier) scoreMultiplier->GetNode()->SetActive(false);
    }
  }
}

// Bar and multiplier texts share one alpha so that they fade as a unit. ApplyParameters follows
// each colour change, as it does after each width change in these readouts.
void UIIngamePage::ApplyComboAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  for (UINineSlice* slice : {comboBarBg.Get(), comboBarFill.Get(), comboBarGrayBg.Get()}) {
    if (!slice) continue;
    slice->color.a = alpha;
    slice->ApplyParameters();
  }
  for (UITextField* field : {scoreMultiplier.Get(), scoreMultiplierStroke.Get()}) {
    if (!field) continue;
    field->color.a = alpha;
    // The outline has its own colour, so it needs the same alpha or it would stay visible around a
    // faded text.
    field->outlineColor.a = alpha;
    field->ApplyParameters();
  }
}

bool UIIngamePage::IsComboBarActive() const { return comboBar && comboBar->ActiveInHierarchy(); }

void UIIngamePage::OnScoreMultiplierChange() {
  const UISharedData* shared = uiSharedData.Get();
  // A multiplier of zero or less does not hide the bar at once: UpdateComboBar fades it out and
  // then switches it off.
  if (shared->ScoreDistanceMultiplier() <= 0) {
    startComboFadeOut = true;
    return;
  }
  // A new multiplier cancels a fade in progress and restores full alpha, so the bar never
  // reappears half transparent.
  startComboFadeOut = false;
  SetActive(comboBar.Get(), true);
  comboAlpha = 1;
  ApplyComboAlpha(1);
  const std::string text = LocaleText("combo") + " " + std::to_string(shared->ScoreDistanceMultiplier());
  ShowText(scoreMultiplier.Get(), text);
  ShowText(scoreMultiplierStroke.Get(), text);
  if (scoreMultiplier) scoreMultiplier->GetNode()->SetActive(true);
  if (engine::Animation* animation = multiplierAnim.Get()) {
    // Rewinding first makes each change replay the clip from its start.
    animation->Rewind();
    animation->Play();
  }
}

// ---- coins ----

void UIIngamePage::UpdateIngameCoinsText() {
  // The run may not have been looked up yet, so the first coin update tries to find it. Without a
  // run the text stays as it was.
  if (!gameplayManager && !FindRunReferences()) return;
  ShowText(coins.Get(), hud::FormatNumber(gameplayManager->CoinsCollected()));
  if (engine::Animation* animation = coinsAnim.Get()) {
    animation->Rewind();
    animation->Play();
  }
}

// ---- turbo ----

void UIIngamePage::SetIndicatorActive(int id, bool active, bool withAnim) {
  // Ids outside the list are ignored. OnTurboBonusCollected relies on this for a count of 0, which
  // arrives here as -1.
  if (id < 0 || id >= static_cast<int>(turboIndicators.size())) return;
  TurboObject& slot = turboIndicators[id];
  // Ghost and lit node are opposites: exactly one of them is asked to be active for a slot.
  SetActive(slot.ghost.Get(), !active);
  engine::Node* lit = slot.active.Get();
  SetActive(lit, active);
  if (!active || !lit) return;
  engine::Animation* animation = lit->Get<engine::Animation>();
  if (!animation) return;
  if (withAnim) {
    animation->Rewind();
    animation->Play();
    return;
  }
  // Without the animation the slot must show the clip's end pose at once: the clip is started, its
  // first state moved to the end, sampled so the pose is applied, and then stopped.
  animation->Play();
  if (engine::AnimationState* state = animation->States().empty() ? nullptr : animation->States().front().get()) {
    state->SetTime(state->Length());
  }
  animation->Sample();
  animation->Stop();
}

void UIIngamePage::ResetTurboIndicators() {
  const int held = gameplayManager->TurboCounter();
  // Ids start at 0 while the counter starts at 1, hence the + 1: with 2 charges held, ids 0 and 1
  // light up and id 2 shows its ghost.
  for (int id = 0; id < static_cast<int>(turboIndicators.size()); ++id) SetIndicatorActive(id, held >= id + 1);
  if (turboBarFill) turboBarFill->GetNode()->SetActive(false);
  SetActive(turboBarSpark.Get(), false);
}

void UIIngamePage::OnTurboBonusCollected(int count) {
  if (!TutorialActive()) {
    // The count includes the charge just taken, so the first announces two more to go and the
    // second one more. The tutorial drops these messages but still lights the slot.
    if (count == 1) LaunchTurboFlyer(LocaleText("two_more"), gOffset);
    if (count == 2) LaunchTurboFlyer(LocaleText("one_more"), gOffset);
  }
  SetIndicatorActive(count - 1, true, true);
}

void UIIngamePage::OnTurboActive(bool active) {
  if (turboBarFill) turboBarFill->GetNode()->SetActive(active);
  SetActive(turboBarSpark.Get(), active);
  // The bar starts full on activation; OnTurboBarUpdate then sets it from the ratio.
  if (active && turboBarFill) {
    turboBarFill->width = fullBarWidth;
    turboBarFill->ApplyParameters();
  }
}

void UIIngamePage::OnTurboBarUpdate(float ratio) {
  // A ratio outside 0 to 1 is clamped. With a full width of 4, a ratio of 0.25 gives 1, and the
  // spark below takes the same 1 as its local x, so it moves with the fill.
  const float width = std::clamp(fullBarWidth * ratio, 0.0f, fullBarWidth);
  if (UINineSlice* fill = turboBarFill.Get()) {
    fill->width = width;
    fill->ApplyParameters();
  }
  if (engine::Node* spark = turboBarSpark.Get()) spark->SetLocalPosition(engine::Vec3(width, 0.07f, 0));
}

void UIIngamePage::OnTurboEnd() {
  SetActive(turboBarSpark.Get(), false);
  if (turboBarFill) turboBarFill->GetNode()->SetActive(false);
}

// ---- mission panel ----

namespace {
// Gives null when there is no missions instance, so callers test the result.
torvane::DriverMission* CurrentTierMission() {
  const TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  return missions ? missions->CurrentTierMission() : nullptr;
}

/// Missions counted in time or lanes tick every refresh: their figure does not bounce.
bool CountsSteadily(torvane::MissionCategory category) {
  using torvane::MissionCategory;
  switch (category) {
    case MissionCategory::RunFor:
    case MissionCategory::WrongDirection:
    case MissionCategory::CentralLaneFor:
    case MissionCategory::RightLaneFor:
    case MissionCategory::LeftLaneFor:
    case MissionCategory::AvoidBarriers:
    case MissionCategory::CentralLaneUSAFor:
    case MissionCategory::UseSpecialVehicleFor: return true;
    default: return false;
  }
}
}  // namespace

void UIIngamePage::SetProgressBarVisibility(bool visible) {
  SetActive(progressBarHorizontal.Get(), visible);
  // A mission already held is kept here; UpdateMissionLateralPanel is the one that replaces it
  // with the current one.
  if (!currentMission) currentMission = CurrentTierMission();
  // A false value never hides the panel.
  if (currentMission && visible && !currentMission->Done()) SetActive(missionStatus.Get(), true);
}

void UIIngamePage::UpdateMissionLateralPanel() {
  currentMission = CurrentTierMission();
  if (torvane::DriverMission* mission = currentMission) {
    SetActive(missionStatus.Get(), !mission->Done());
    // A finished mission hides the panel and leaves its old texts untouched.
    if (!mission->Done()) {
      ShowText(tfMissionSubTitle.Get(), " ");
      ShowText(tfMissionTitle.Get(), mission->MissionPrefix());
      ShowText(tfMissionSubTitle.Get(), mission->MissionPostfix());
    }
  }
  // This comes last so that the tutorial overrides a panel switched on just above.
  if (TutorialActive()) SetActive(missionStatus.Get(), false);
}

void UIIngamePage::UpdateMissionProgress() {
  const torvane::DriverMission* mission = currentMission;
  if (!mission) return;
  // The figure is rounded down and capped at the goal: with a goal of 10, a counter of 7.9 shows 7
  // and one of 12.7 shows 10.
  const int shown = std::min(static_cast<int>(std::floor(mission->Counter())), mission->checkCounter);
  // Text and bounce are touched only when the whole figure changes, not on every refresh.
  if (shown != oldShownPartial) {
    oldShownPartial = shown;
    ShowText(tfMissionPartial.Get(), std::to_string(shown));
    if (!CountsSteadily(mission->category)) {
      if (engine::Animation* bounce = tfPartialBounceAnim.Get()) {
        bounce->GetNode()->SetActive(false);
        bounce->GetNode()->SetActive(true);
        bounce->Rewind();
        bounce->Play();
      }
    }
  }
  ShowText(tfMissionTotal.Get(), std::to_string(mission->checkCounter) + mission->GoalUnitIngame());
}

void UIIngamePage::StartMissionPassedAnimation() {
  if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
    sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::MissionCompleted);
  }
  if (engine::Node* badge = missionStatusPassed.Get()) {
    badge->SetActive(true);
    if (engine::Animation* animation = badge->Get<engine::Animation>()) animation->Play();
    PlayParticlesWithChildren(badge, true);
  }
  // The panel's own motion is requested by message, so this method needs no pointer to the
  // component that answers it.
  if (engine::Node* panel = missionStatus.Get()) {
    panel->Send(Name("StartEnterExitAnimation"), 5);
  }
}

// ---- social advice ----

void UIIngamePage::ShowFBAdvise(bool logged) {
  // A duration of zero or less turns the advice off altogether.
  if (fbAdviseDuration <= 0 || !fbAdviseText) return;
  const std::string text = LocaleText(logged ? "no_friends_ingame" : "not_logged_in_ingame");
  fbAdviseText->GetNode()->SetActive(true);
  ShowText(fbAdviseText.Get(), text);
  ShowText(fbAdviseText2.Get(), text);
  if (engine::Animation* animation = fbAdviseAnim.Get()) {
    animation->Play("FbAdviseTextAnimEnter");
    animation->Rewind("FbAdviseTextAnimEnter");
  }
  // The timer stores the start time, not a countdown; a negative value means no advice is showing.
  fbAdviseTimer = MasterTime();
  fbAdviseIsEntering = true;
}

void UIIngamePage::UpdateFBAdvise() {
  if (fbAdviseTimer < 0) return;
  engine::Animation* animation = fbAdviseAnim.Get();
  // With a duration of 3, advice shown at 10 starts its exit clip at 13. Clearing the flag makes
  // that happen once.
  if (fbAdviseIsEntering && MasterTime() - fbAdviseTimer >= fbAdviseDuration) {
    fbAdviseIsEntering = false;
    if (animation) {
      animation->Play("FbAdviseTextAnimExit");
      animation->Rewind("FbAdviseTextAnimExit");
    }
  }
  // The text is hidden only after the exit clip has ended, or in the same call when there is no
  // animation to wait for.
  if (!fbAdviseIsEntering && (!animation || !animation->IsPlaying())) {
    if (fbAdviseText) fbAdviseText->GetNode()->SetActive(false);
    fbAdviseTimer = -1;
  }
}
