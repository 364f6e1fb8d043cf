/*
 * Presents a mission in two settings: as a preview before a run and as a result with its reward
 * afterwards. Both paths fill the reward line through `SetRewardItem`, whose `isOnReward` flag
 * selects the wording and whether progress is shown. The id last shown for each location is held
 * in memory and in the preferences, and it decides whether the preview opens with the new-mission
 * clip. On the reward page, `UpdateRewardPanel` prepares the texts and
 * `StartMissionRewardAnimation` then plays the reward, stamps the result and tells the page to go
 * on. The closing bracket of the progress text may have to wait for layout, so `OnFrame` retries
 * it.
 */
#include "game/hud/reward/ui_new_missions_panel.h"

#include "engine/animation/animation.h"
#include "engine/base/text_case.h"
#include "engine/io/preferences.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_fireworks.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/app/app_services.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/reward/ui_reward_page.h"
#include "game/progression/missions/torvane_single_run_missions.h"
#include "game/run/environment/torvane_environment.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>
#include <cmath>

TORVANE_REGISTER(UINewMissionsPanel);

namespace {
using engine::Name;
using torvane::Environments;
using RewardType = torvane::SingleRunMissionsRewardType;

constexpr const char* kPlainClip = "MissionPanel@";
constexpr const char* kNewMissionClip = "MissionPanelNewMission@";
// `kLocations` supplies the count and `kLocationNames` the saved key, so both must keep the same
// length and order, as must `m_kOldMissions`. Location 1 is stored under "koldm_id_NY"; renaming
// an entry would make the id already saved for it unreachable.
constexpr std::array<Environments, 4> kLocations{Environments::Europe, Environments::NY, Environments::USA,
                                                 Environments::Asia};
constexpr std::array<const char*, 4> kLocationNames{"Europe", "NY", "USA", "Asia"};
constexpr float kAfterRewardSeconds = 2;
// Between the goal and its closing bracket: as wide as the space inside the opening one.
constexpr float kBracketGap = 0.07f;

using hud::SetActive;

std::string OldMissionKey(int location) {
  return std::string(UINewMissionsPanel::kOldMissKey_base) + "_" + kLocationNames[location];
}

UIExpAnimation* FlyIns() {
  UIRoot* root = UIRoot::Instance();
  return root ? root->GetNode()->Get<UIExpAnimation>() : nullptr;
}

/// Fireworks over the active page's child of that name.
void Fireworks(std::string_view placeholders, int count) {
  // The placeholder is searched under the active page, not under this panel. Without a page, that
  // child or the fireworks object, nothing happens.
  UIManager* ui = UIManager::Instance();
  engine::Node* page = ui && ui->ActivePage() ? ui->ActivePage()->GetNode() : nullptr;
  engine::Node* at = page ? page->FindChild(placeholders) : nullptr;
  if (TorvaneFireworks* fireworks = TorvaneFireworks::Instance(); fireworks && at) {
    fireworks->StartFireworksEffect(count, at);
  }
}

int CurrentLocation(engine::World& world) {
  const TorvaneEnvironment* environment = world.FindFirst<TorvaneEnvironment>();
  const int index = environment ? static_cast<int>(environment->currentEnvironment) : 0;
  // The environment's numeric value serves as an array index, so it is clamped to 0 through 3: a
  // value of 7 becomes 3. Without an environment in the world, location 0 is used.
  return std::clamp(index, 0, static_cast<int>(kLocations.size()) - 1);
}
}  // namespace

void UINewMissionsPanel::Describe(engine::TypeInfo<UINewMissionsPanel>& type) {
  type.Field("Anim", &UINewMissionsPanel::Anim)
      .Field("NewMissionText", &UINewMissionsPanel::NewMissionText)
      .Field("titleText", &UINewMissionsPanel::titleText)
      .Field("descriptionText", &UINewMissionsPanel::descriptionText)
      .Field("rewardText", &UINewMissionsPanel::rewardText)
      .Field("rewardValue", &UINewMissionsPanel::rewardValue)
      .Field("coinsRewardItem", &UINewMissionsPanel::coinsRewardItem)
      .Field("expRewardItem", &UINewMissionsPanel::expRewardItem)
      .Field("gemsRewardItem", &UINewMissionsPanel::gemsRewardItem)
      .Field("missionCompletedItem", &UINewMissionsPanel::missionCompletedItem)
      .Field("progressTextPrefix", &UINewMissionsPanel::progressTextPrefix)
      .Field("progressTextGoal", &UINewMissionsPanel::progressTextGoal)
      .Field("progressTextPostfix", &UINewMissionsPanel::progressTextPostfix)
      .Field("progressGroup", &UINewMissionsPanel::progressGroup)
      .Field("missionFailedSprite", &UINewMissionsPanel::missionFailedSprite)
      .Field("missionCompletedSprite", &UINewMissionsPanel::missionCompletedSprite)
      .Field("MissionPanelActiveStuff", &UINewMissionsPanel::MissionPanelActiveStuff)
      .Field("MissionPanelNewActiveStuff", &UINewMissionsPanel::MissionPanelNewActiveStuff)
      .Handler("ResetRewardDiamond", &UINewMissionsPanel::ResetRewardDiamond)
      .Handler("SkipNewMissionAnim", &UINewMissionsPanel::SkipNewMissionAnim);
}

// A counter of 2.6 with goal 5 gives "[ 3 / ". Once done, the goal replaces the counter, so 7 out
// of 5 still reads "[ 5 / ".
std::string UINewMissionsPanel::ProgressPrefix(float counter, int goal, bool done) {
  const int shown = done ? goal : static_cast<int>(std::lround(counter));
  return "[ " + std::to_string(shown) + " / ";
}

void UINewMissionsPanel::OnCreate() {
  xpPostfix = LocaleText("xp_postfix");
  if (NewMissionText) {
    std::string text = LocaleText("new_mission");
    // A text containing an underscore, as the lookup key itself does, is replaced by the fixed
    // English wording.
    if (text.find('_') != std::string::npos) text = "NEW MISSION !";
    text = engine::UpperCase(text);
    ShowText(NewMissionText.Get(), text);
  }
  const engine::Preferences* prefs = GetAppServices().preferences;
  for (size_t i = 0; i < kLocations.size(); ++i) {
    // The ids are read from the preferences only here; afterwards `UpdatePanel` writes each change
    // to both the array and the preferences, keeping them in step.
    m_kOldMissions[i] = prefs ? prefs->GetString(OldMissionKey(static_cast<int>(i))) : std::string();
  }
  if (progressGroup) {
    progressGroupAuthoredX = progressGroup->LocalPosition().x;
    progressGroupAuthoredXKnown = true;
  }
}

void UINewMissionsPanel::OnDisable() {
  // Without an animation the two groups keep their state. With one, the clip is stopped before
  // both groups are hidden.
  if (!Anim) return;
  Anim->Stop();
  for (auto& node : MissionPanelActiveStuff) SetActive(node.Get(), false);
  for (auto& node : MissionPanelNewActiveStuff) SetActive(node.Get(), false);
}

void UINewMissionsPanel::ShowElements(bool plain) {
  for (auto& node : MissionPanelActiveStuff) SetActive(node.Get(), plain);
  for (auto& node : MissionPanelNewActiveStuff) SetActive(node.Get(), !plain);
}

void UINewMissionsPanel::SetStamp(bool show, bool completed) {
  engine::Node* stamp = missionCompletedItem.Get();
  if (!stamp) return;
  // The stamp is switched off first, so its sprite is exchanged while it is hidden. `completed`
  // has no effect when `show` is false.
  stamp->SetActive(false);
  if (!show) return;
  if (engine::SpriteRenderer* sprite = stamp->Get<engine::SpriteRenderer>()) {
    sprite->sprite = completed ? missionCompletedSprite : missionFailedSprite;
  }
  stamp->SetActive(true);
}

void UINewMissionsPanel::UpdatePanel(DriverMission* mission) {
  // The diamond and its text are looked up once and then kept. The preview finds them below
  // "RightSide", while `UpdateRewardPanel` uses a path without it, because the two layouts nest
  // them differently.
  if (!diamondIcon) {
    diamondIcon = GetNode()->FindChild("RightSide/diamond");
    if (engine::Node* tape = GetNode()->FindChild("RightSide/diamond/tape_new_mission/special_text")) {
      specialText = tape->Get<UITextField>();
    }
  }
  SetActive(GetNode()->FindChild("RightSide/diamond/tape_new_mission"), false);
  ShowText(rewardValue.Get(), "");
  // Without a mission, the tape is already hidden and the reward value cleared, but the title,
  // description and stored id stay as they were.
  if (!mission) return;
  const int location = CurrentLocation(GetWorld());
  if (engine::Animation* animation = Anim.Get()) {
    // A mission already shown for this location, or one already passed, goes straight to the plain
    // clip. Any other mission plays the new-mission clip first and queues the plain one behind it.
    if (m_kOldMissions[location] == mission->id || mission->IsPassed()) {
      ShowElements(true);
      animation->Play(kPlainClip);
      animation->Sample();
    } else {
      animation->Play(kNewMissionClip);
      animation->PlayQueued(kPlainClip);
    }
  }
  // This must follow the comparison above: storing the id earlier would make every mission look
  // already shown, and the new-mission clip would never play.
  m_kOldMissions[location] = mission->id;
  if (engine::Preferences* prefs = GetAppServices().preferences) prefs->SetString(OldMissionKey(location), mission->id);

  if (titleText) {
    titleText->color.a = 1;
    ShowText(titleText.Get(), LocaleText("run_goal"));
  }
  ShowText(descriptionText.Get(), mission->description);
  SetRewardItem(mission, false);
  ShowText(specialText.Get(), "");
  if (engine::Node* diamond = diamondIcon.Get()) {
    diamond->SetActive(mission->DiamondRewardActive());
    if (mission->DiamondRewardActive()) ShowText(specialText.Get(), LocaleText("special_mission"));
    // For a done mission only the icon's own sprite is turned off; the node's active state still
    // depends on the diamond reward alone.
    if (engine::SpriteRenderer* sprite = diamond->Get<engine::SpriteRenderer>()) sprite->SetEnabled(!mission->Done());
  }
}

void UINewMissionsPanel::SkipNewMissionAnim() {
  if (engine::Animation* animation = Anim.Get()) {
    animation->Play(kPlainClip);
    // Jumps close to the end of the plain clip instead of playing it through: a clip of 2 s
    // continues from 1.8 s.
    if (engine::AnimationState* state = animation->State(kPlainClip)) state->SetTime(0.9f * state->Length());
  }
  ShowElements(true);
}

// There are four cases. With 50 to award and a diamond, a done mission on the reward page reads
// "50 +", and an unfinished one in the preview reads "50 ", the experience postfix and "+". The
// other two, failed on the reward page and done in the preview, leave `value` empty and clear the
// "win" text. The three reward items are hidden in all cases.
void UINewMissionsPanel::SetRewardItem(DriverMission* mission, bool isOnReward) {
  ShowText(rewardText.Get(), LocaleText("win"));
  SetActive(expRewardItem.Get(), false);
  SetActive(gemsRewardItem.Get(), false);
  SetActive(coinsRewardItem.Get(), false);
  if (!mission) return;
  torvane::SingleRunMissionsReward& reward = mission->Reward();
  const bool done = mission->Done();
  std::string value;
  bool shown = false;
  if (isOnReward) {
    if (done) {
      value = std::to_string(reward.GetRewardPassed()) + (mission->DiamondRewardActive() ? " +" : "");
      shown = true;
    } else {
      SetActive(diamondIcon.Get(), false);
      ShowText(rewardText.Get(), "");
    }
  } else if (!done) {
    value = std::to_string(reward.GetRewardPassed()) + " " + xpPostfix + (mission->DiamondRewardActive() ? "+" : "");
    shown = true;
  } else {
    ShowText(rewardText.Get(), "");
  }
  // A reward of type `None` replaces the whole value, including any "+" for the diamond, but only
  // where a value is shown at all.
  if (shown && reward.type == RewardType::None) value = "0 " + xpPostfix;
  ShowText(rewardValue.Get(), value);

  // The preview ends here with a completed stamp if the mission is done; the progress texts below
  // belong to the reward page.
  if (!isOnReward) {
    SetStamp(done, true);
    return;
  }
  ShowText(progressTextPrefix.Get(), ProgressPrefix(mission->Counter(), mission->checkCounter, done));
  ShowText(progressTextGoal.Get(), std::to_string(mission->checkCounter));
  ShowText(progressTextPostfix.Get(), "]");
  // The flag is set before the immediate attempt, because `PlaceClosingBracket` clears it on
  // success. If the layout is not ready, it stays set and `OnFrame` tries again.
  closingBracketPending = true;
  PlaceClosingBracket();
  // The result stays unstamped at this point; `StartMissionRewardAnimation` or
  // `UpdateRewardPanelForcePassed` stamps it later.
  SetStamp(false, false);
}

void UINewMissionsPanel::OnFrame() {
  if (closingBracketPending) PlaceClosingBracket();
}

void UINewMissionsPanel::PlaceClosingBracket() {
  if (!progressTextGoal || !progressTextPostfix) {
    closingBracketPending = false;
    return;
  }
  // The goal's size is known once its text is laid out, which waits until the panel is first shown; it is taken
  // in the text's own units, as the panel may still be scaling in.
  const float goalWidth = progressTextGoal->GetTextBounds().Width();
  // Returning with the flag still set is what keeps the retry alive. Clearing it first would leave
  // the bracket where the previous goal had put it.
  if (goalWidth <= 0) return;
  closingBracketPending = false;
  engine::Node* closing = progressTextPostfix->GetNode();
  const engine::Vec3 at = closing->LocalPosition();
  closing->SetLocalPosition(
      engine::Vec3(progressTextGoal->GetNode()->LocalPosition().x + goalWidth + kBracketGap, at.y, at.z));
  // Offset from where the group was authored, not from where the last result left it.
  if (engine::Node* group = progressGroup.Get(); group && progressGroupAuthoredXKnown) {
    const engine::Vec3 g = group->LocalPosition();
    // Moves the group left by half the goal's width plus 0.1, so a goal 0.6 wide shifts it by 0.4
    // and longer numbers shift it further.
    group->SetLocalPosition(engine::Vec3(progressGroupAuthoredX - (goalWidth * 0.5f) - 0.1f, g.y, g.z));
  }
}

void UINewMissionsPanel::UpdateRewardPanel(DriverMission* mission, bool isOnReward) {
  if (!diamondIcon) {
    diamondIcon = GetNode()->FindChild("diamond");
    if (engine::Node* tape = GetNode()->FindChild("diamond/tape_new_mission/special_text")) {
      specialText = tape->Get<UITextField>();
    }
  }
  if (!mission) return;
  // The roles are swapped compared with the preview: the title shows the mission's description,
  // and the description field shows whether it was completed or failed.
  ShowText(titleText.Get(), mission->description);
  ShowText(descriptionText.Get(), LocaleText(mission->Done() ? "mission_completed" : "mission_failed"));
  ShowText(rewardText.Get(), "");
  ShowText(rewardValue.Get(), "");
  ShowText(progressTextPrefix.Get(), "");
  // The fields are emptied before this call because it fills only those its case needs; with
  // `isOnReward` false, the progress prefix stays empty.
  SetRewardItem(mission, isOnReward);
  ShowText(specialText.Get(), "");
  const bool diamond = mission->DiamondRewardActive() && mission->Done();
  // Set after `SetRewardItem`, which may hide the diamond itself. Here the icon needs both a
  // diamond reward and a done mission, so a failed special mission does not show it.
  SetActive(diamondIcon.Get(), diamond);
  if (mission->DiamondRewardActive()) ShowText(specialText.Get(), LocaleText("special_mission"));
}

// Changes the display only: the mission is not read, and nothing is recorded as taken or passed.
void UINewMissionsPanel::UpdateRewardPanelForcePassed(DriverMission* /*mission*/) {
  Fireworks("fireworks_mission", 5);
  ShowText(rewardText.Get(), "");
  ShowText(rewardValue.Get(), "");
  SetActive(expRewardItem.Get(), false);
  SetActive(gemsRewardItem.Get(), false);
  SetActive(coinsRewardItem.Get(), false);
  SetStamp(true, true);
}

void UINewMissionsPanel::ResetRewardDiamond() { SetActive(diamondIcon.Get(), false); }

engine::Routine UINewMissionsPanel::StartMissionRewardAnimation(DriverMission* mission) {
  TorvaneSingleRunMissions* missions = TorvaneSingleRunMissions::Instance();
  if (!mission) co_return;
  // The reward is marked as taken before the first wait, so a routine stopped during that wait has
  // already recorded it. A null mission ends the routine above, without reaching
  // `AnimationsEnded`. The mission is read again after the one-frame wait, so it has to outlive
  // that wait.
  if (mission->Done() && missions) missions->SetRewardTaken(*mission);
  co_await engine::NextFrame();
  torvane::SingleRunMissionsReward& reward = mission->Reward();
  if (UIExpAnimation* flyIns = FlyIns()) {
    if (reward.type == RewardType::Coins) {
      flyIns->StartCoinsAnimation(reward.quantity, coinsRewardItem.Get(), 0.1f, 0.4f);
    } else if (reward.type == RewardType::Exp && reward.ExpForMission() >= 0) {
      // The stars show the mission's experience, credited by the page, and count its distance up to the run's.
      flyIns->StartExpAnimation(reward.ExpForMission(), reward.metersReward, expRewardItem.Get(), 2, 0, true, false);
    }
  }
  if (mission->Done()) {
    Fireworks("fireworks_mission", 5);
    const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
    const int diamonds = loader ? static_cast<int>(loader->GetMissionsRewardData("diamonds", -1)) : -1;
    // The configured number acts only as a switch: 3 still sends `kSpecialMissionDiamonds`, which
    // is 1, while 0, or -1 without a loader, sends none.
    if (diamonds > 0 && mission->DiamondRewardActive()) {
      // The reward page credited the diamond with the rest of the run: the count that flies is the count credited.
      if (UIExpAnimation* flyIns = FlyIns())
        flyIns->StartDiamondsAnimation(kSpecialMissionDiamonds, expRewardItem.Get(), 5, 0, true);
      if (UIManager* ui = UIManager::Instance(); ui && ui->ActivePage()) {
        ui->ActivePage()->GetNode()->Send(Name("ResetRewardDiamond"));
      }
    }
  }
  ShowText(rewardText.Get(), "");
  ShowText(rewardValue.Get(), "");
  SetActive(expRewardItem.Get(), false);
  SetActive(gemsRewardItem.Get(), false);
  SetActive(coinsRewardItem.Get(), false);
  SetStamp(true, mission->Done());
  // Evaluated only after the fly-ins have been started and the result stamped, unlike the taken
  // mark set at the start.
  if (mission->Done() && missions) missions->EvaluateMissionPassed(*mission);
  co_await engine::Seconds(kAfterRewardSeconds);
  // The page is looked up after the wait rather than before it, since it may have gone in those 2
  // s; then nothing is notified.
  if (UIRewardPage* page = UIRewardPage::Active()) page->AnimationsEnded();
}
