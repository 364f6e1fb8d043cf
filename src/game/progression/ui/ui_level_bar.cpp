#include "game/progression/ui/ui_level_bar.h"

#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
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
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

namespace {

PlayerPersistentData* Profile() { return PlayerPersistentData::Instance(); }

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

void UILevelBar::OnCreate() {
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
    fullWidth = slice ? slice->width : 100;
  }
  totalBarWidth = std::max(1.0f, fullWidth);
  if (engine::Node* bar = fill.Get()) {
    if (const auto* sprite = bar->Get<engine::SpriteRenderer>(); sprite && !bar->Get<UINineSlice>()) {
      fillLeftEdge = bar->LocalPosition().x - sprite->size.x * bar->LocalScale().x / 2;
    }
  }
  SetFillWidth(0);
}

void UILevelBar::OnEnable() {
  UpdateExperienceBarImmediatly(0);
  UpdateAvatarPicture();
}

bool UILevelBar::AtMaximumLevel() const {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  const TorvaneDataLoader* config = TorvaneDataLoader::Instance();
  const int maximum = config ? config->GetMaxPlayerLevel() : -1;
  return profile && maximum > 0 && profile->Level() >= maximum;
}

std::string UILevelBar::Formatted(int value) const { return torvane::FormatMissionNumber(value); }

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
    sprite->color.a = minWidth > 0 ? std::clamp(clamped / minWidth, 0.0f, 1.0f) : 1.0f;
  }
}

void UILevelBar::SetLevelText() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile) return;
  if (UITextField* level = levelText.Get()) {
    level->text = std::to_string(profile->Level());
    level->ApplyParameters();
  }
  if (UITextField* points = pointsText.Get()) {
    points->text = AtMaximumLevel()
                       ? torvane::MissionText("level_max")
                       : Formatted(profile->Experience()) + "/" + Formatted(profile->NextExperienceLevelThreshold());
    points->ApplyParameters();
  }
}

void UILevelBar::Redraw() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile) return;
  if (engine::Node* bar = fill.Get()) bar->SetActive(profile->Experience() > 0 || AtMaximumLevel());
  SetLevelText();
  SetFillWidth(AtMaximumLevel() ? totalBarWidth : profile->CurrentExperiencePerc() * totalBarWidth);
}

void UILevelBar::UpdateExperienceBarImmediatly(int experienceGained) {
  if (AtMaximumLevel()) {
    startedAnimation = false;
    currentExperienceGained = 0;
    Redraw();
    return;
  }
  if (startedAnimation) {
    startedAnimation = false;
    const int rest = currentExperienceGained;
    currentExperienceGained = 0;
    UpdateExperienceBarImmediatly(rest);
  }
  if (experienceGained != 0 && Profile()) Profile()->UpdateExperiencePoints(experienceGained, true);
  Redraw();
}

void UILevelBar::StopExperienceLevelAnimation() {
  if (!startedAnimation && !pendingDelay) return;
  startedAnimation = true;
  pendingDelay = false;
  UpdateExperienceBarImmediatly(0);
}

void UILevelBar::SetExperienceBarValue(int experience) {
  PlayerPersistentData* profile = Profile();
  if (!profile) return;
  const int threshold = profile->NextExperienceLevelThreshold();
  if (threshold > 0 && experience >= threshold) experience -= threshold;
  profile->SetExperience(std::max(0, experience));
  Redraw();
}

void UILevelBar::UpdateExperienceBarAnimated(float delay, int experienceGained, float speed) {
  animatedExperienceSpeed = speed;
  if (delay > 0) {
    animatedExperienceDelay = delay;
    pendingDelay = true;
  } else {
    UpdateExperienceBarImmediatly(0);
    currentExperienceGained = experienceGained;
    StartFill();
  }
  currentExperienceGained = experienceGained;
}

void UILevelBar::StartFill() {
  const PlayerPersistentData* profile = PlayerPersistentData::Existing();
  if (!profile || AtMaximumLevel()) return;
  if (engine::Node* bar = fill.Get()) bar->SetActive(true);
  startedAnimation = true;
  const float threshold = static_cast<float>(std::max(1, profile->NextExperienceLevelThreshold()));
  animatedExperienceValue = profile->CurrentExperiencePerc() * totalBarWidth;
  goalBarScale = totalBarWidth * static_cast<float>(currentExperienceGained + profile->Experience()) / threshold;
}

void UILevelBar::OnFrame() {
  if (pauseAnimation) return;
  const float dt = MasterDelta(*this);
  PlayerPersistentData* profile = Profile();
  if (startedAnimation && profile) {
    const int threshold = std::max(1, profile->NextExperienceLevelThreshold());
    animatedExperienceValue += dt * animatedExperienceSpeed * totalBarWidth;
    const float width = std::clamp(animatedExperienceValue, 0.0f, totalBarWidth);
    SetFillWidth(width);
    if (UITextField* points = pointsText.Get()) {
      points->text = Formatted(static_cast<int>(width / totalBarWidth * static_cast<float>(threshold))) + "/" +
                     Formatted(threshold);
      points->ApplyParameters();
    }
    if (animatedExperienceValue > totalBarWidth && goalBarScale > totalBarWidth) {
      const int missing = threshold - profile->Experience();
      profile->UpdateExperiencePoints(missing, true);
      currentExperienceGained -= missing;
      animatedExperienceValue = 0;
      if (engine::Node* effect = stars.Get()) {
        effect->SetActive(false);
        effect->SetActive(true);
      }
      SetLevelText();
      if (AtMaximumLevel()) {
        // The fill ends at the maximum level; what is left is not credited.
        startedAnimation = false;
        currentExperienceGained = 0;
        Redraw();
        return;
      }
      goalBarScale = totalBarWidth * static_cast<float>(profile->Experience() + currentExperienceGained) /
                     static_cast<float>(std::max(1, profile->NextExperienceLevelThreshold()));
    }
    if (goalBarScale <= animatedExperienceValue) {
      startedAnimation = false;
      const int rest = currentExperienceGained;
      currentExperienceGained = 0;
      UpdateExperienceBarImmediatly(rest);
    }
  }
  if (pendingDelay) {
    animatedExperienceDelay -= dt;
    if (animatedExperienceDelay <= 0) {
      pendingDelay = false;
      UpdateExperienceBarImmediatly(0);
      StartFill();
    }
  }
}

float UILevelBar::GetLevelBarProgress() const { return animatedExperienceValue / totalBarWidth; }

void UILevelBar::UpdateAvatarPicture() {
  const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
  const engine::Node* avatar = GetNode()->FindChild("AvatarSlot/Avatar");
  engine::SpriteRenderer* picture = avatar ? avatar->Get<engine::SpriteRenderer>() : nullptr;
  if (!data || !picture) return;
  picture->sprite = data->GetPicture();
  PlSocialApiManager::ScaleAvatarSpriteRenderer(picture);
}

void UILevelBar::UpdateFacebookButtonText(bool) { UpdateAvatarPicture(); }

void UILevelBar::Signal_OnLevelBarClicked(UIButton*) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (const UIPopup* front = ui->FrontPopup(); front && front->GetNode()->GetName() == "WheelPopup") {
    if (const UIWheelPopup* wheel = front->GetNode()->Get<UIWheelPopup>(); wheel && wheel->IsSpinning()) return;
  }
  if (ui->ActivePageName() == "RewardPage" && UIRewardPage::firstStep) return;
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  UIPopup* rankPopup = ui->GetPopup("RankBarPopup");
  if (!transitions || !rankPopup) return;
  transitions->OpenPopup("RankBarPopup");
  if (engine::Node* title = rankPopup->GetNode()->FindChild("content/popupTitle")) {
    if (UITextField* field = title->Get<UITextField>()) {
      field->text = torvane::MissionText("rank_bar_title");
      field->ApplyParameters();
    }
  }
  rankPopup->GetNode()->Broadcast(engine::Name("InitRankScroller"), true);
}

TORVANE_REGISTER(UILevelBar);
