#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"
#include "game/online/types/pl_social_api_types.h"
#include "game/social/types/social_types.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Prefab;
}  // namespace engine
class UIButton;
class UINineSlice;
class UIPopup;
class UIRoot;
class UIScroller;
class UITextField;

/// "FBFriendsPopup": the logged-in player's friends, on two tabs. On the invite tab the social network's invitable
/// friends, each invite within the period's allowance paying diamonds; on the friends tab the friends who play, as
/// the social API lists them, each of whom may receive one unit of fuel per gift period. Both lists are rebuilt
/// from nothing at every showing and every tab switch; answers asked for before the last switch or exit are
/// dropped, so a slow list never lands on the other tab.
///
/// Collaborators: required, from each time it is shown, the `UIRoot` on "UI", whose home button its close presses.
/// May be missing: the start-up scene's social network front, social API and its data, gifts manager, clocks and
/// configuration (without it the lists come back empty, nothing is sent or paid, and the loading icon turns by the
/// frame's clock), and the interface sounds (then silent).
class UIFBFriendsPopup : public engine::Component {
  TORVANE_COMPONENT(UIFBFriendsPopup, engine::Component)

 public:
  enum class FBPopupTab : int32_t { Invite = 0, Friends = 1 };

  /// Keeps an invite row's friend.
  class FacebookInviteData : public engine::Component {
    TORVANE_COMPONENT(FacebookInviteData, engine::Component)

   public:
    static void Describe(engine::TypeInfo<FacebookInviteData>& /*type*/) {}
    social::InvitableFriendPtr invitableFriend;
  };
  /// Keeps a gift row's friend.
  class FuelShareData : public engine::Component {
    TORVANE_COMPONENT(FuelShareData, engine::Component)

   public:
    static void Describe(engine::TypeInfo<FuelShareData>& /*type*/) {}
    std::optional<PlSocialApiUtils::FriendData> friendData;
  };

  /// Rows stand this far apart downward, in the scroller's units.
  static constexpr float kRowPitch = 0.822f;
  /// A row stays shown while it is within this distance of the scroll area.
  static constexpr float kCullingMargin = 0.5f;
  static constexpr float kLoadingDegreesPerSecond = 150.0f;
  static constexpr int kMaxNameChars = 33;
  /// Above the popup's full-screen blocker (20), which would otherwise take every touch on a row, level with the
  /// list's scroller, and below the tabs and the close button (22).
  static constexpr int kRowButtonInputLayer = 21;
  static constexpr float kInviteDiamondsCoefficient = 5.0f;
  /// Between two passes over the invite rows' pictures, in scaled seconds.
  static constexpr float kPicturePassSeconds = 0.5f;

  static void Describe(engine::TypeInfo<UIFBFriendsPopup>& type);

  void OnCreate();
  void OnFrame();

  void Signal_OnShow(UIPopup* popup);
  void Signal_OnExit(UIPopup* popup);
  void GoToTab(int tab);
  void Signal_OnTabInviteRelease(UIButton* button);
  void Signal_OnTabFriendsRelease(UIButton* button);
  void Signal_OnInviteRelease(UIButton* button);
  /// The popup's own close: leaves the way the home button does.
  void Signal_OnCloseRelease(UIButton* button);

  void SwitchTab();
  void SetupTitle();
  void UpdateSubtitleInvite();
  void ShowInvitableFriends();
  /// The invite list built all at once, in one frame, rather than a row a frame.
  void ShowInvitableFriends_old();
  void ShowFuelShareFriends();
  void DestroyScroller();
  void SetupNoScrollerItem(bool visible, const std::string& text);
  void SetupLoadingItem(bool visible);
  void PlayCheckAnimationOnButton(UIButton* button);
  /// Fresh row lists holding `howMany` new rows of the tab's scroller, 0.822 apart downward, not yet filled.
  void InitFriendsScroller(int howMany);
  void InitInviteScroller(int howMany);
  /// The invite tab's rows, in the list's order.
  const std::vector<engine::Ref<engine::Node>>& InviteRows() const { return rankElements; }

  // ---- scene references ----
  std::shared_ptr<engine::Prefab> friendRowGO;
  engine::Ref<UIScroller> inviteScroller;
  engine::Ref<UIScroller> friendsScroller;
  engine::Ref<engine::Node> stillLoading;
  engine::Ref<engine::Node> loadingIcon;
  engine::Ref<engine::Node> noScrollerItem;
  engine::Ref<UINineSlice> popupBG;
  engine::Ref<UINineSlice> inviteTab;
  engine::Ref<UINineSlice> friendsTab;
  engine::Ref<UITextField> tfInvite;
  engine::Ref<UITextField> tfFriends;
  engine::Ref<engine::Node> InviteSection;
  engine::Ref<engine::Node> FriendsSection;
  engine::Ref<engine::Node> TitleGroup;
  engine::Ref<engine::Node> TitleInvites;
  engine::Ref<engine::Node> TitleGifts;
  engine::Ref<UITextField> titleInviteText;
  engine::Ref<UITextField> subtitleInviteText;
  engine::Ref<UITextField> titleGiftText1;
  engine::Ref<UITextField> titleGiftText2;

 private:
  engine::Routine BuildInviteRows(social::InvitableFriendList friends);
  engine::Routine SetInvitePictures();
  engine::Routine RefreshGiftsAfterSend();
  void OnInvitableFriends(const social::InvitableFriendList* friends);
  void OnInvitableFriendsAtOnce(const social::InvitableFriendList* friends);
  void InitScroller(UIScroller* scroller, std::vector<engine::Ref<engine::Node>>& rows, int howMany);
  void OnFriendsListed(bool success);
  void OnFriendsPicturesReady();
  void SetupSingleElementForInvite(engine::Node* row, const social::InvitableFriendPtr& invitable);
  void SetupSingleElementForFuelShare(engine::Node* row, const PlSocialApiUtils::FriendData& friendData);
  void Invite(UIButton* button, const social::InvitableFriendPtr& invitable);
  void ScrollerCullingUpdate();
  engine::Node* MakeRow(UIScroller& scroller, int index, bool adding);
  /// A callback that runs `step` only while this popup lives and nothing was switched since it was asked for.
  template <typename Step>
  auto Current(Step step);

  engine::Ref<UITextField> stillLoadingText;
  engine::Ref<UIRoot> uiRoot;
  FBPopupTab currentActiveTab = FBPopupTab::Invite;
  std::vector<engine::Ref<engine::Node>> rankElements;
  std::vector<engine::Ref<engine::Node>> friendsElements;
  std::vector<engine::Ref<engine::Node>> cullingElements;
  float zRotation = 0;
  bool stopInvitePictures = true;
  bool updateScrollerCulling = true;
  /// Grows at every tab switch and exit; an answer carries the value it was asked under.
  int requestSerial = 0;
};
