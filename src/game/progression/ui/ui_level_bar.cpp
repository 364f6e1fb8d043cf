/*
 * Draws the player's level and points, and animates points coming in by replaying them from an
 * earlier state. At rest the bar reads the profile; while a fill runs, waits or is held, it draws
 * shownLevel and shownExperience instead, and ShowsOtherThanProfile tells the two modes apart.
 * UpdateExperienceBarAnimated prepares the start values, StartFill turns points into bar widths,
 * and OnFrame advances the fill and steps through level-ups. EndShowing is the way back to the
 * profile. The fill never credits points; UpdateExperienceBarImmediatly and SetExperienceBarValue
 * are what write to the profile.
 */
#include "game/progression/ui/ui_level_bar.h"

#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/config/profile/progress_links.h"
#include "game/core/collaborators.h"
#include "game/core/core_utils.h"
#include "game/core/time_manager.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/progression/missions/mission_texts.h"
#include "game/progression/wheel/ui_wheel_popup.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

namespace {

// Used by the methods that write to the profile; those that just read it go through Existing().
PlayerPersistentData* Profile() { return PlayerPersistentData::Instance(); }

// Gives -1 without a configuration. Callers test for a value above 0, so an unknown maximum means
// no cap.
int MaximumLevel() {
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  return config ? config->GetMaxPlayerLevel() : -1;
}

float MasterDelta(const engine::Component& component) {
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource()) return time->MasterSource()->DeltaTime();
  return component.Time().Delta();
}

}  // namespace

void UILevelBar::Describe(engine::TypeInfo<UILevelBar>& type) {
  type.Field("animatedExperienceSpeed", &UILevelBar::animatedExperienceSpeed)
      .Field("levelText", &UILevelBar::levelText)
      .Field("pointsText", &UILevelBar::pointsText)
      .Field("fill", &UILevelBar::fill)
      .Field("stars", &UILevelBar::stars)
      .Field("fullWidth", &UILevelBar::fullWidth)
      .Field("minWidth", &UILevelBar::minWidth)
      .Handler("Signal_OnLevelBarClicked", &UILevelBar::Signal_OnLevelBarClicked)
      .Handler("UpdateFacebookButtonText", &UILevelBar::UpdateFacebookButtonText);
}

// References set by the scene win; the child names are tried for those left empty.
void UILevelBar::OnCreate() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  engine::Node* node = GetNode();
  if (!levelText.Get()) {
    if (engine::Node* child = node->FindChild("tfLevelValue")) levelText = child->Get<UITextField>();
  }
  if (!pointsText.Get()) {
    if (engine::Node* child = node->FindChild("tfCompleteLevel")) pointsText = child->Get<UITextField>();
  }
  if (!fill.Get()) fill = node->FindChild("Bar/bar_green_bg");
  if (!stars.Get()) stars = node->FindChild("FxStars2D");
  if (fullWidth <= 0) {
    engine::Node* full = node->FindChild("Bar/bar_top_bg");
    const UINineSlice* slice = full ? full->Get<UINineSlice>() : nullptr;
    // Falls back to 100 when the full bar is missing or is not a nine-slice.
    fullWidth = slice ? slice->width : 100;
  }
  // At least 1, because ShownRank, GetLevelBarProgress and OnFrame divide by it.
  totalBarWidth = std::max(1.0f, fullWidth);
  if (engine::Node* bar = fill.Get()) {
    if (const auto* sprite = bar->Get<engine::SpriteRenderer>(); sprite && !bar->Get<UINineSlice>()) {
      // Must be taken before SetFillWidth first changes the sprite's size and position. A sprite
      // at x 10, 40 wide at scale 1, has its left edge at -10; drawn 20 wide later, its centre
      // goes to x 0 and the edge stays put.
      fillLeftEdge = bar->LocalPosition().x - sprite->size.x * bar->LocalScale().x / 2;
    }
  }
  SetFillWidth(0);
}

void UILevelBar::OnEnable() {
  // Adds no points; the call is made to drop a leftover fill or hold and draw the profile.
  UpdateExperienceBarImmediatly(0);
  UpdateAvatarPicture();
}

// False without a profile or a configured maximum, so points are then still credited.
bool UILevelBar::AtMaximumLevel() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  const int maximum = MaximumLevel();
  return profile && maximum > 0 && profile->Level() >= maximum;
}

int UILevelBar::ShownLevel() const {
  if (ShowsOtherThanProfile()) return shownLevel;
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  return profile ? profile->Level() : 1;
}

// A running fill is measured by its bar width, a held or waiting one by its points: level 4 with
// 150 of 600 points gives 4.25. The part is clamped, so a fill that has run past the end never
// adds more than one level. Without a profile at rest the rank is 1.
float UILevelBar::ShownRank() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!ShowsOtherThanProfile()) {
    return profile ? static_cast<float>(profile->Level()) + std::clamp(profile->CurrentExperiencePerc(), 0.0f, 1.0f)
                   : 1.0f;
  }
  const float part = startedAnimation ? animatedExperienceValue / totalBarWidth
                                      : static_cast<float>(shownExperience) / static_cast<float>(ShownThreshold());
  return static_cast<float>(shownLevel) + std::clamp(part, 0.0f, 1.0f);
}

// The threshold of the shown level, which may be below the profile's. It is at least 1 because
// callers divide by it.
int UILevelBar::ShownThreshold() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  return profile ? std::max(1, profile->GetExperienceThresholdByLevel(shownLevel)) : 1;
}

std::string UILevelBar::Formatted(int value) const { return torvane::FormatMissionNumber(value); }

// Takes a width in the units of totalBarWidth and clamps it, so callers may pass values beyond
// either end.
void UILevelBar::SetFillWidth(float width) {
  engine::Node* bar = fill.Get();
  if (!bar) return;
  const float clamped = std::clamp(width, 0.0f, totalBarWidth);
  if (UINineSlice* slice = bar->Get<UINineSlice>()) {
    slice->width = clamped;
    slice->ApplyParameters();
  } else if (auto* sprite = bar->Get<engine::SpriteRenderer>()) {
    // Grown from its left edge; below its two ends' width it fades out rather than squashes.
    const float drawn = std::max(minWidth, clamped);
    sprite->size.x = drawn;
    engine::Vec3 position = bar->LocalPosition();
    position.x = fillLeftEdge + drawn * bar->LocalScale().x / 2;
    bar->SetLocalPosition(position);
    // With minWidth 20, a width of 5 is drawn 20 wide at a quarter of full opacity. A minWidth of
    // 0 switches the fading off and avoids a division by zero.
    sprite->color.a = minWidth > 0 ? std::clamp(clamped / minWidth, 0.0f, 1.0f) : 1.0f;
  }
}

void UILevelBar::SetLevelText() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile) return;
  const bool shown = ShowsOtherThanProfile();
  ShowText(levelText.Get(), std::to_string(shown ? shownLevel : profile->Level()));
  ShowText(pointsText.Get(),
           shown ? Formatted(shownExperience) + "/" + Formatted(ShownThreshold())
                 : Formatted(profile->Experience()) + "/" + Formatted(profile->NextExperienceLevelThreshold()));
}

// Draws the fill from the profile, while SetLevelText chooses its source by the showing flags.
// EndShowing therefore clears the flags before it calls this.
void UILevelBar::Redraw() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile) return;
  if (engine::Node* bar = fill.Get()) bar->SetActive(profile->Experience() > 0);
  SetLevelText();
  SetFillWidth(profile->CurrentExperiencePerc() * totalBarWidth);
}

void UILevelBar::DrawShown() {
  // Redraw hides the fill when the profile has no points inside its level, so it has to be
  // switched on again before a replay.
  if (engine::Node* bar = fill.Get()) bar->SetActive(true);
  SetLevelText();
  SetFillWidth(totalBarWidth * static_cast<float>(shownExperience) / static_cast<float>(ShownThreshold()));
}

// Leaves shownLevel as it is: OnFrame still passes it to the level-up popup after ending a fill at
// the maximum level.
void UILevelBar::EndShowing() {
  startedAnimation = false;
  pendingDelay = false;
  holding = false;
  currentExperienceGained = 0;
  Redraw();
}

void UILevelBar::UpdateExperienceBarImmediatly(int experienceGained) {
  // A fill only shows what the profile holds: ending it shows the profile.
  if (ShowsOtherThanProfile()) EndShowing();
  // At the top level the points go nowhere and the bar keeps showing the profile as it stands.
  if (!AtMaximumLevel() && experienceGained != 0 && Profile()) {
    Profile()->UpdateExperiencePoints(experienceGained, true);
  }
  Redraw();
}

// Takes a copy of the profile's values, so it has to be called before the points are credited. A
// second call while held does nothing, which keeps the earliest copy.
void UILevelBar::HoldShownExperience() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile || ShowsOtherThanProfile()) return;
  holding = true;
  shownLevel = profile->Level();
  shownExperience = profile->Experience();
}

// Releases a plain hold or a waiting delay too, not just a running fill.
void UILevelBar::StopExperienceLevelAnimation() {
  if (!ShowsOtherThanProfile()) return;
  EndShowing();
}

void UILevelBar::SetExperienceBarValue(int experience) {
  PlayerPersistentData* profile = Profile();
  if (!profile) return;
  const int threshold = profile->NextExperienceLevelThreshold();
  // With a threshold of 500, 620 becomes 120. The level is not raised here, and negative input
  // ends up as 0.
  if (threshold > 0 && experience >= threshold) experience -= threshold;
  profile->SetExperience(std::max(0, experience));
  Redraw();
}

void UILevelBar::UpdateExperienceBarAnimated(float delay, int experienceGained, float speed) {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  const bool held = holding;
  // A fill still running ends first, where it stands: the new one starts from the profile less its own points.
  if (startedAnimation || pendingDelay) EndShowing();
  // With nothing to show, a hold is released as well; otherwise the bar would stay on the old
  // values.
  if (!profile || experienceGained <= 0) {
    EndShowing();
    return;
  }
  if (!held) {
    // Back from the profile's level and points by the points to show, never below the first level's start.
    shownLevel = profile->Level();
    shownExperience = profile->Experience() - experienceGained;
    // Profile at level 5 with 30 points and 150 to show: 30 - 150 = -120, so the level drops to 4
    // and, with a threshold of 200 there, the points become 80. Replaying 150 from there ends at
    // level 5 with 30 again.
    while (shownExperience < 0 && shownLevel > 1) {
      --shownLevel;
      shownExperience += std::max(1, profile->GetExperienceThresholdByLevel(shownLevel));
    }
    shownExperience = std::max(0, shownExperience);
  }
  holding = true;
  animatedExperienceSpeed = speed;
  currentExperienceGained = experienceGained;
  // The starting state is drawn at once, so the bar does not show the final values during the
  // wait. OnFrame counts the delay down and calls StartFill.
  if (delay > 0) {
    animatedExperienceDelay = delay;
    pendingDelay = true;
    DrawShown();
  } else {
    StartFill();
  }
}

// Converts points to widths. The goal may lie beyond the bar's end, which means a level-up on the
// way: with a bar 100 wide, a threshold of 200, 80 points shown and 150 gained, the fill starts at
// 40 and aims for 115. At the maximum level there is nothing to fill and the profile is shown.
void UILevelBar::StartFill() {
  const int maximum = MaximumLevel();
  if (maximum > 0 && shownLevel >= maximum) {
    EndShowing();
    return;
  }
  startedAnimation = true;
  const float threshold = static_cast<float>(ShownThreshold());
  animatedExperienceValue = totalBarWidth * static_cast<float>(shownExperience) / threshold;
  goalBarScale = totalBarWidth * static_cast<float>(currentExperienceGained + shownExperience) / threshold;
  DrawShown();
}

void UILevelBar::OnFrame() {
  // Pausing stops the delay's countdown as well as the fill.
  if (pauseAnimation) return;
  const float dt = MasterDelta(*this);
  if (startedAnimation) {
    const int threshold = ShownThreshold();
    animatedExperienceValue += dt * animatedExperienceSpeed * totalBarWidth;
    const float width = std::clamp(animatedExperienceValue, 0.0f, totalBarWidth);
    SetFillWidth(width);
    ShowText(pointsText.Get(), Formatted(static_cast<int>(width / totalBarWidth * static_cast<float>(threshold))) +
                                   "/" + Formatted(threshold));
    // Points that fill the level to its end pass it, as the profile's own count does.
    if (animatedExperienceValue > totalBarWidth && currentExperienceGained + shownExperience >= threshold) {
      // Takes off what the finished level used: of 150 points with 80 of 200 shown, 120 go and 30
      // remain for the next level. Any width beyond the end is dropped, and at most one level is
      // passed in a frame.
      currentExperienceGained -= threshold - shownExperience;
      ++shownLevel;
      shownExperience = 0;
      animatedExperienceValue = 0;
      if (engine::Node* effect = stars.Get()) {
        // Switched off and on so that the effect is activated anew at each level-up.
        effect->SetActive(false);
        effect->SetActive(true);
      }
      SetLevelText();
      const int maximum = MaximumLevel();
      if (maximum > 0 && shownLevel >= maximum) {
        EndShowing();
      } else {
        goalBarScale =
            totalBarWidth * static_cast<float>(currentExperienceGained) / static_cast<float>(ShownThreshold());
      }
      // The level is the profile's already; its popup shows it, and pauses the fill until it is collected.
      if (const ProgressLinks& links = GetProgressLinks(); links.openRankUpPopup) links.openRankUpPopup(shownLevel);
      // The fill may have ended at the maximum level or been ended by the callback; the goal test
      // below is for a running fill.
      if (!startedAnimation) return;
    }
    // Ending the fill replaces the interpolated numbers with the profile's exact ones.
    if (goalBarScale <= animatedExperienceValue) EndShowing();
  }
  if (pendingDelay) {
    animatedExperienceDelay -= dt;
    if (animatedExperienceDelay <= 0) {
      // Cleared first, so the countdown cannot start the fill twice. The fill was handled above,
      // so it begins to move on the next frame.
      pendingDelay = false;
      StartFill();
    }
  }
}

// Follows the fill's own counter, which a plain redraw does not update; ShownRank covers the bar
// at rest too.
float UILevelBar::GetLevelBarProgress() const { return animatedExperienceValue / totalBarWidth; }

void UILevelBar::UpdateAvatarPicture() {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  const engine::Node* avatar = GetNode()->FindChild("AvatarSlot/Avatar");
  engine::SpriteRenderer* picture = avatar ? avatar->Get<engine::SpriteRenderer>() : nullptr;
  if (!data || !picture) return;
  picture->sprite = data->GetPicture();
  PlSocialApiManager::ScaleAvatarSpriteRenderer(picture);
}

// The flag is ignored; the signal just refreshes the picture.
void UILevelBar::UpdateFacebookButtonText(bool) { UpdateAvatarPicture(); }

// Taps are ignored while a wheel in front is spinning and during the reward page's first step.
void UILevelBar::Signal_OnLevelBarClicked(UIButton*) {
  UIManager* ui = uiManager.Get();
  if (!ui) return;  // stood down: the scene lacks its UI manager
  if (const UIPopup* front = ui->FrontPopup(); front && front->GetNode()->GetName() == kWheelPopup) {
    if (const UIWheelPopup* wheel = front->GetNode()->Get<UIWheelPopup>(); wheel && wheel->IsSpinning()) return;
  }
  if (ui->ActivePageName() == kRewardPage && UIRewardPage::firstStep) return;
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  UIPopup* rankPopup = ui->GetPopup(kRankBarPopup);
  // Checked before anything opens, so the title and the message below always have a popup to go
  // to.
  if (!transitions || !rankPopup) return;
  transitions->OpenPopup(kRankBarPopup);
  ShowTextOn(rankPopup->GetNode()->FindChild("content/popupTitle"), LocaleText("rank_bar_title"));
  rankPopup->GetNode()->Broadcast(engine::Name("InitRankScroller"), true);
}

TORVANE_REGISTER(UILevelBar);
