#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace engine
class UIButton;
class UITextField;

/// One location card of the title page: picture, title, description and Play; while the location is locked, a
/// lock with its price and unlock level and a buy button.
class UITierItem : public engine::Component {
  TORVANE_COMPONENT(UITierItem, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UITierItem>& type);

  /// Half a character's width of the price text, in UI units, for placing the currency icon after it.
  static constexpr float kCharWidth = 0.2f;

  void OnBegin();

  /// Fills the card for a tier from the configuration and the profile.
  void Initialize(int tierId);
  static std::string_view GetTitleCodeFromId(int id);
  /// Puts the buy button's currency icons just after its price text.
  void PlacePrizeIcons();
  int TierId() const { return tierId; }
  /// While `hold`, the lock's idle bump waits at the rest its loop begins with, from the first frame it is still (a
  /// bump under way plays out); it goes on as the hold ends. The title page asks it while a popup covers the page.
  void HoldLockBump(bool hold);

  engine::Ref<UITextField> tfTitle;
  engine::Ref<UITextField> tfDescription;
  engine::Ref<UITextField> tfButtonLabel;
  engine::Ref<UIButton> BuyButton;
  engine::Ref<UIButton> btPlay;
  engine::Ref<UIButton> btClickArea;
  engine::Ref<engine::SpriteRenderer> tierIcon;
  engine::Ref<engine::SpriteRenderer> tierSnapshot;
  engine::Ref<engine::Node> LockedArea;
  engine::Ref<engine::Node> LockAnimationBump;
  engine::Ref<engine::Node> LockAnimationUnlock;
  engine::Ref<UITextField> tfLockedTitle;
  engine::Ref<UITextField> tfLockedDescription;
  engine::Ref<UITextField> tfLockedBuyFor;
  engine::Ref<UITextField> tfLockedLevel;
  engine::Ref<UITextField> tfTierPrice;
  std::vector<std::shared_ptr<engine::Sprite>> tiersIcons;
  std::vector<std::shared_ptr<engine::Sprite>> tiersSnap;

 private:
  int tierId = 0;
};
