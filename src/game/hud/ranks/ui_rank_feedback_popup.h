#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/progression/types/consumable_bonus.h"

#include <optional>
#include <string>

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

class TorvaneConsumableBonusManager;
class TorvaneRankManager;
class UIButton;
class UIPopup;
class UITextField;

/// The popup "RankFeedbackPopup" that celebrates a level-up: the level, the diamonds a level-up gives or the
/// level's bonus pack, fireworks, Collect and Share. Collect flies and credits what it shows, closes the popup and
/// lets the page in front go on. Its `UIPopup` must not pause the game: the fly-in runs on game time.
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from its first showing: the level-up bonuses
/// (`TorvaneConsumableBonusManager`) and the rank (`TorvaneRankManager`) of the progression managers; a popup without
/// them stands down. May be missing: the shell (`UIRoot`, its reward fly-ins and its transitions) and the UI manager,
/// for a popup shown on its own (then Collect credits without a fly-in and the popup is closed by whoever showed it),
/// the interface sounds (then silent), the celebrations (then none), the gifts, the interstitials and the social
/// network (services off or absent).
class UIRankFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIRankFeedbackPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRankFeedbackPopup>& type);

  void OnCreate();
  void OnEnable();

  void SetText(const std::string& titleText, const std::string& descrText, const std::string& num, bool shareActive);
  void ActivateSharedButton(bool value);
  void setBonusAlpha(float newAlpha);
  void StartFireworks();
  void SendFBMessage();
  void SuccessCallback(bool success);
  bool Pressed() const { return pressed; }
  bool IsBonusAvailable() const { return isBonusAvailable; }

  void Signal_OnShow(UIPopup* popup);
  void Signal_OnExit(UIPopup* popup);
  void Signal_OnCollectRelease(UIButton* button);
  void Signal_OnShareRelease(UIButton* button);
  void OnBackButtonAction();

  // ---- scene settings ----
  engine::Ref<UITextField> numText;
  engine::Ref<UITextField> youWinText;
  engine::Ref<UITextField> greatText;
  engine::Ref<UITextField> collectButtonText;
  engine::Ref<UITextField> shareButtonText;
  engine::Ref<engine::Node> diamond;
  engine::Ref<engine::Node> FBIcon;
  engine::Ref<engine::Node> FBIconGhost;
  engine::Ref<engine::Node> normalItem;
  engine::Ref<engine::Node> bonusItem;
  engine::Ref<UITextField> bonusYouWinText;
  engine::Ref<UITextField> bonusRewardText;
  engine::Ref<engine::SpriteRenderer> bonusSprite;

 private:
  /// Resolves the popup's collaborators at its first showing, which may come before its own creation step (the
  /// popup is first shown by the same activation that creates it); false, with the popup standing down, when one is
  /// missing.
  bool FindCollaborators();
  engine::Routine CloseDelay(float time);
  /// The diamonds a level-up to `level` gives.
  int LevelUpDiamonds(int level) const;
  /// The bonus layout's line for a bonus type; for `Other`, what the player's level unlocks.
  std::string BonusRewardKey(torvane::ConsumableType type, int level) const;

  engine::Ref<TorvaneConsumableBonusManager> bonuses;
  engine::Ref<TorvaneRankManager> ranks;

  engine::Ref<UIButton> shareButton;
  bool pressed = false;
  bool isBonusAvailable = false;
  /// The diamonds shown for this level-up, which Collect credits in the diamonds layout.
  int levelUpDiamonds = 0;
  /// The level the popup shows, and whether the reward page has paid its reward already.
  int shownLevel = 1;
  bool prepaid = false;
  /// The pack's picture's authored scale, taken at the first showing: each showing starts from it and Collect's
  /// bounce grows it.
  std::optional<engine::Vec3> bonusIconScale;
};
