#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class Prefab;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class PlSocialApiManager;
class TorvaneConsumableBonusManager;
class TorvaneRankManager;
class UIButton;
class UIManager;
class UIRankPlayer;
class UIScroller;
class UITextField;

/// The rank track: a horizontal scroller of the player levels from the current one to the maximum, one cell per
/// level, marking the unlockables, the level-up bonus packs and otherwise the diamonds a level-up gives, with the
/// player's marker at the exact rank and the friends' pictures at theirs. On the reward page the marker follows the
/// experience fill and a tap moves the page on; in "RankBarPopup" a tap closes the popup.
///
/// Collaborators (docs/architecture.md, "Collaborators"), required from its creation or its first building: the
/// `UIManager` (whose camera
/// turns touches into the track's space), the rank (`TorvaneRankManager`) and the level-up bonuses
/// (`TorvaneConsumableBonusManager`); a track without them stands down. May be missing: the configuration loader
/// (without the start-up scene: then 35 levels), the shell's `UIRoot` and its transitions (a track shown without the
/// shell: then the marker stands at the profile's rank, the bar below shows itself and the popup closes at once), and
/// the social network and its data (then no friends).
class UIRankScroller : public engine::Component {
  TORVANE_COMPONENT(UIRankScroller, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRankScroller>& type);

  void OnCreate();
  void OnFrame();
  void OnDisable();

  /// Rebuilds the track from scratch, in its popup form when `isPopup`.
  void InitRankScroller(bool isPopup);
  void GoToSecondStep();
  void ResetRankScroller();
  void Signal_OnTapPress(UIButton* button);
  void Signal_OnTapScrollBar(UIButton* button);
  /// The same as a release of a tap on the track, for callers without a touch.
  void HideRank();
  /// Puts four stand-in friends' pictures just past the player's level (at +1, +1.13, +1.5 and +1.65).
  void AddFakeFriendsListElements();

  /// The track's x of a rank (level plus fraction) for a track that starts at `startLevel`.
  float RankX(float rank) const;
  int StartLevel() const { return startLevel; }
  bool PlayerEffectPlaying() const;
  UIScroller* Scroller() const { return scroller.Get(); }

  /// The reward page's 5 s clock (master time at its start), -1 when off.
  float tapTimer = -1;

  // ---- scene settings ----
  engine::Ref<UIScroller> scroller;
  std::shared_ptr<engine::Prefab> baseElementRef;
  std::shared_ptr<engine::Prefab> unlockableElementRef;
  std::shared_ptr<engine::Prefab> friendElementRef;
  std::shared_ptr<engine::Prefab> playerElementRef;
  std::shared_ptr<engine::Prefab> bonusConsumableRef;
  /// Width of one level in the scroller's local units, measured from a plain cell at each build.
  float deltaXPosition = 1;
  /// The highest player level, from the configuration once the track exists.
  int maxLevel = 35;

 private:
  engine::Node* AddItem(const std::shared_ptr<engine::Prefab>& prefab, float x, float y);
  /// One level's width: a plain cell's bar, a little less, so that neighbouring bars overlap without a seam.
  void MeasureLevelWidth();
  void UpdatePlayerElement();
  void HideOutsideWindow();
  /// Resolves the track's collaborators, at its creation or at its first building, which may come first (its page
  /// builds it as it enters); false, with the track standing down, when one is missing.
  bool FindCollaborators();
  float CurrentRankValue() const;
  /// The player's rank: level and the part of the next one reached.
  float PlayerRank() const;
  /// A screen point through the interface camera into that camera's local space.
  engine::Vec2 CameraLocalPoint(const engine::Vec2& screen) const;
  /// A world point in the interface camera's local space.
  engine::Vec2 CameraLocal(const engine::Vec3& world) const;
  /// Once the social API has the friends' levels and pictures, puts each friend's picture at the friend's rank.
  engine::Routine WaitForFriendsReady();
  void AddFriends(const PlSocialApiManager& api);
  void AddFriendPicture(float rank, bool increaseLayer, int& sortingOffset,
                        const std::shared_ptr<engine::Sprite>& picture);

  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneRankManager> ranks;
  engine::Ref<TorvaneConsumableBonusManager> bonuses;
  std::vector<engine::Ref<engine::Node>> scrollerItems;
  engine::Ref<UIRankPlayer> playerElement;
  engine::Ref<engine::Node> playerBar;
  float initXPosition = 0;
  int startLevel = 0;
  int endLevel = 0;
  bool isPopup = false;
  float lastXPos = 0;
  engine::Vec2 pressPoint{0};
};

/// A plain level cell of the rank track: the level's number and the diamonds its level-up gives.
class UIRankElement : public engine::Component {
  TORVANE_COMPONENT(UIRankElement, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRankElement>& type);
  /// `levelTaken`: an unlockable or a bonus stands at that level, so the cell shows neither label nor diamonds.
  void Initialize(int level, int diamonds, bool levelTaken);

  engine::Ref<UITextField> levelText;
  engine::Ref<UITextField> diamondsText;
};

/// The player's marker on the rank track, and each friend's picture.
class UIRankPlayer : public engine::Component {
  TORVANE_COMPONENT(UIRankPlayer, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRankPlayer>& type);
  void Initialize(const std::shared_ptr<engine::Sprite>& icon, const std::string& text);
  void StartFX();
  void StopFX();
  bool IsPlaying() const { return playing; }

  engine::Ref<engine::SpriteRenderer> picture;
  engine::Ref<UITextField> tag;
  engine::Ref<engine::Node> effect;

 private:
  bool playing = false;
};

/// A cell of the rank track for what a level unlocks (a location, a car, a special vehicle).
class UIRankUnlockable : public engine::Component {
  TORVANE_COMPONENT(UIRankUnlockable, engine::Component)

 public:
  static constexpr float kFireworksReach = 3.4f;
  static void Describe(engine::TypeInfo<UIRankUnlockable>& type);
  void OnFrame();
  void Initialize(int level, const std::shared_ptr<engine::Sprite>& icon);

  engine::Ref<UITextField> levelText;
  engine::Ref<engine::SpriteRenderer> icon;
  engine::Ref<engine::Node> fireworks;
  engine::Ref<engine::Node> track;
};

/// A cell of the rank track for a level-up bonus pack.
class UIRankBonus : public engine::Component {
  TORVANE_COMPONENT(UIRankBonus, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIRankBonus>& type);
  void Initialize(int level, const std::shared_ptr<engine::Sprite>& sprite, int quantity);

  engine::Ref<UITextField> levelText;
  engine::Ref<UITextField> quantityText;
  engine::Ref<engine::SpriteRenderer> icon;
};
