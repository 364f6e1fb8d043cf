#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/profile/player_persistent_data.h"

#include <string>

namespace engine {
class Node;
}
class UIButton;
class UIManager;
class UIPopup;
class UITextField;

/// The purchase feedback popup "SingleButtonFeedbackPopup": a title, a description, OK and a share button, after
/// buying or unlocking a car, a parking lot, a location or a special vehicle. Its opener fills
/// "content/titletText" and "content/descriptionTextField".
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it shows: the `UIManager` whose
/// popup it is. May be missing: the interface sounds (then silent).
class UIBuyFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIBuyFeedbackPopup, engine::Component)

 public:
  using ItemBought = PlayerPersistentData::ItemBought;

  static void Describe(engine::TypeInfo<UIBuyFeedbackPopup>& type);

  void OnCreate();
  void OnEnable();

  void SetBoughtItem(ItemBought item) { itemBougth = item; }
  void SetFeedItemName(const std::string& itemName) { feedItemName = itemName; }
  void SetShareButtonVisibility(bool visible);
  ItemBought BoughtItem() const { return itemBougth; }
  const std::string& FeedItemName() const { return feedItemName; }

  /// The story a share posts for what was bought; empty for other purchases.
  std::string FeedMessage() const;
  void Signal_OnShareRelease(UIButton* button);
  void Signal_OnOkRelease(UIButton* button);
  /// Pops the popup at once; not bound by our scene, whose OK the opener already closes.
  void Signal_OnResumeButtonRelease(UIButton* button);
  /// Keeps the social logo and its greyed copy at the left of the share text as it changes size.
  void OnResizeDone(UITextField* field);
  void OnBackButtonAction();

  engine::Ref<UITextField> descriptionText;
  engine::Ref<UITextField> titleText;
  engine::Ref<UITextField> okButtonText;
  engine::Ref<UITextField> shareButtonText;
  engine::Ref<engine::Node> FBIcon;
  engine::Ref<engine::Node> FBIconGhost;

 private:
  engine::Ref<engine::Node> okButton;
  engine::Ref<UIButton> shareButton;
  ItemBought itemBougth = ItemBought::Car;
  std::string feedItemName;
  float defaultOkButtonXPos = 0;
  engine::Ref<UIManager> uiManager;
};
