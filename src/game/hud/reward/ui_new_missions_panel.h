#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class Node;
class Sprite;
}  // namespace engine

namespace torvane {
class DriverMission;
}

class UITextField;

/// The current single-run mission of the location, on the garage and booster pages (the mission to come, with a
/// new-mission animation the first time a mission is shown for a location) and on the reward page (its result and
/// reward, which flies into the profile, then the page's second step 2 s later).
///
/// Collaborators (docs/architecture.md, "Collaborators"): the panel sits on pages of the menus as well as on the
/// reward page, so it asks for what only the reward page's animation uses when it runs. May be missing: the
/// single-run missions, the reward fly-ins and the UI manager's active page (a panel shown outside the shell, which
/// then shows the result without its fly-in), and the celebrations (then none).
class UINewMissionsPanel : public engine::Component {
  TORVANE_COMPONENT(UINewMissionsPanel, engine::Component)

 public:
  using DriverMission = torvane::DriverMission;
  /// Plain preference prefix of the id of the mission last shown per location ("koldm_id_" + location name).
  static constexpr const char* kOldMissKey_base = "koldm_id";
  /// Diamonds a done special mission pays, whatever the configured count (which only switches the bonus on).
  static constexpr int kSpecialMissionDiamonds = 1;

  static void Describe(engine::TypeInfo<UINewMissionsPanel>& type);

  void OnCreate();
  void OnFrame();
  void OnDisable();

  /// The preview before a run; none hides nothing and shows nothing new.
  void UpdatePanel(DriverMission* mission);
  void SkipNewMissionAnim();
  void SetRewardItem(DriverMission* currentMission, bool isOnReward);
  void UpdateRewardPanel(DriverMission* currentMission, bool isOnReward);
  void UpdateRewardPanelForcePassed(DriverMission* mission);
  void ResetRewardDiamond();
  /// The reward page's animation of the result: credits what it shows, then moves the page on 2 s later.
  engine::Routine StartMissionRewardAnimation(DriverMission* mission);

  /// The progress text of the reward page: "[ " + progress rounded (the goal once done) + " / ".
  static std::string ProgressPrefix(float counter, int goal, bool done);

  // ---- scene settings ----
  engine::Ref<engine::Animation> Anim;
  engine::Ref<UITextField> NewMissionText;
  engine::Ref<UITextField> titleText;
  engine::Ref<UITextField> descriptionText;
  engine::Ref<UITextField> rewardText;
  engine::Ref<UITextField> rewardValue;
  engine::Ref<engine::Node> coinsRewardItem;
  engine::Ref<engine::Node> expRewardItem;
  engine::Ref<engine::Node> gemsRewardItem;
  engine::Ref<engine::Node> missionCompletedItem;
  engine::Ref<UITextField> progressTextPrefix;
  engine::Ref<UITextField> progressTextGoal;
  engine::Ref<UITextField> progressTextPostfix;
  engine::Ref<engine::Node> progressGroup;
  std::shared_ptr<engine::Sprite> missionFailedSprite;
  std::shared_ptr<engine::Sprite> missionCompletedSprite;
  std::vector<engine::Ref<engine::Node>> MissionPanelActiveStuff;
  std::vector<engine::Ref<engine::Node>> MissionPanelNewActiveStuff;

 private:
  void ShowElements(bool plain);
  void SetStamp(bool show, bool completed);
  /// Puts the closing bracket after the goal, once the goal's text is laid out.
  void PlaceClosingBracket();

  engine::Ref<engine::Node> diamondIcon;
  engine::Ref<UITextField> specialText;
  std::string xpPostfix;
  std::array<std::string, 4> m_kOldMissions{};
  /// Where the progress group was authored; each result offsets it from there.
  float progressGroupAuthoredX = 0;
  bool progressGroupAuthoredXKnown = false;
  bool closingBracketPending = false;
};
