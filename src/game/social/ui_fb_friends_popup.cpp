/*
 * Shows a popup that lists the player's friends on two tabs, lets them invite friends on one and
 * send fuel on the other. Signal_OnShow and the tab handlers set currentActiveTab and go through
 * SwitchTab, which stops running routines, raises requestSerial, destroys the old rows and asks a
 * manager for the new list. List answers come back through Current, which drops those asked under
 * an older serial, and then build rows that carry their friend in a data component. A press on a
 * row reads that component back in Signal_OnInviteRelease, while OnFrame turns the loading icon
 * and hides rows outside the scroll area.
 */
#include "game/social/ui_fb_friends_popup.h"

#include "engine/animation/animation.h"
#include "engine/base/log.h"
#include "engine/base/text_case.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_notification_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/social_popup_steps.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/ui_exp_animation.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <algorithm>

TORVANE_REGISTER(UIFBFriendsPopup);
TORVANE_REGISTER(UIFBFriendsPopup::FacebookInviteData);
TORVANE_REGISTER(UIFBFriendsPopup::FuelShareData);

namespace {

// Must match the clip name on the row's "iconCheck" node; both the played and the jump-to-end
// forms of the check mark look it up by this string.
constexpr const char* kCheckClip = "FBCheckAnim";
const engine::Color kInactiveTabColor{0.75f, 0.75f, 0.75f, 1};
const engine::Color kActiveLabelColor{0, 0, 0, 1};

void SetActive(engine::Node* root, std::string_view path, bool active) {
  if (engine::Node* node = root ? root->FindChild(path) : nullptr) node->SetActive(active);
}

// Reads the node's own active flag, so a hidden parent does not change the answer; a missing node
// counts as not shown.
bool IsShown(engine::Node* root, std::string_view path) {
  engine::Node* node = root ? root->FindChild(path) : nullptr;
  return node && node->ActiveSelf();
}

std::string Upper(const std::string& text) { return engine::UpperCase(text); }

UIButton* RowButton(engine::Node* row) {
  engine::Node* node = row ? row->FindChild("InviteButton") : nullptr;
  return node ? node->Get<UIButton>() : nullptr;
}

/// Puts `picture` on the row's avatar at the avatar size; an absent picture keeps the avatar it has.
void SetAvatar(engine::Node* row, const social::Picture& picture) {
  engine::Node* avatar = row ? row->FindChild("frame_avatar_facebook/fb_user") : nullptr;
  auto* renderer = avatar ? avatar->Get<engine::SpriteRenderer>() : nullptr;
  if (!renderer || !picture) return;
  renderer->sprite = picture;
  social::FitAvatar(*renderer);
}

/// Shows the row's check mark at the last frame of its clip, with the button hidden, or the button alone.
void ShowCheckAtEnd(engine::Node* row, bool checked) {
  engine::Node* check = row->FindChild("iconCheck");
  if (check) check->SetActive(checked);
  if (engine::Node* button = row->FindChild("InviteButton")) button->SetActive(!checked);
  if (!checked || !check) return;
  if (auto* animation = check->Get<engine::Animation>()) {
    if (engine::AnimationState* state = animation->State(kCheckClip)) {
      // The last frame is posed by sampling at normalized time 1, and the clip is stopped only
      // afterwards, so a row that is already done shows its mark without replaying the animation.
      state->SetNormalizedTime(1);
      animation->Sample(kCheckClip);
      animation->Stop(kCheckClip);
    }
  }
}

/// The button answers this popup only, on the rows' input layer, with `labelKey` on its label.
void PrepareRowButton(UIButton& button, engine::Node* popup, const char* labelKey) {
  // Starts from Normal because a row may be set up a second time after its button was disabled;
  // callers disable it again afterwards where the friend or the allowance calls for it.
  button.State(UIButton::StateType::Normal);
  // Removing the target before adding it keeps one registration when RefreshGiftsAfterSend sets
  // the same row up again; otherwise one press would run the handler twice.
  button.onReleaseEvent.RemoveTarget(popup);
  button.onReleaseEvent.AddTarget(popup, engine::Name("Signal_OnInviteRelease"));
  button.inputLayer = UIFBFriendsPopup::kRowButtonInputLayer;
  ShowTextOn(button.GetNode()->FindChild("tfTextfield"), LocaleText(labelKey));
}

// Gives 0 when there is no time manager or no master source, and the loading icon then holds its
// angle.
float MasterDelta() {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : 0.0f;
}

}  // namespace

// The strings are the names by which fields and handlers are found. PrepareRowButton asks for
// "Signal_OnInviteRelease" by name, so renaming that handler here without changing it there would
// leave the row buttons without an answer.
void UIFBFriendsPopup::Describe(engine::TypeInfo<UIFBFriendsPopup>& type) {
  type.Field("friendRowGO", &UIFBFriendsPopup::friendRowGO)
      .Field("inviteScroller", &UIFBFriendsPopup::inviteScroller)
      .Field("friendsScroller", &UIFBFriendsPopup::friendsScroller)
      .Field("stillLoading", &UIFBFriendsPopup::stillLoading)
      .Field("loadingIcon", &UIFBFriendsPopup::loadingIcon)
      .Field("noScrollerItem", &UIFBFriendsPopup::noScrollerItem)
      .Field("popupBG", &UIFBFriendsPopup::popupBG)
      .Field("inviteTab", &UIFBFriendsPopup::inviteTab)
      .Field("friendsTab", &UIFBFriendsPopup::friendsTab)
      .Field("tfInvite", &UIFBFriendsPopup::tfInvite)
      .Field("tfFriends", &UIFBFriendsPopup::tfFriends)
      .Field("InviteSection", &UIFBFriendsPopup::InviteSection)
      .Field("FriendsSection", &UIFBFriendsPopup::FriendsSection)
      .Field("TitleGroup", &UIFBFriendsPopup::TitleGroup)
      .Field("TitleInvites", &UIFBFriendsPopup::TitleInvites)
      .Field("TitleGifts", &UIFBFriendsPopup::TitleGifts)
      .Field("titleInviteText", &UIFBFriendsPopup::titleInviteText)
      .Field("subtitleInviteText", &UIFBFriendsPopup::subtitleInviteText)
      .Field("titleGiftText1", &UIFBFriendsPopup::titleGiftText1)
      .Field("titleGiftText2", &UIFBFriendsPopup::titleGiftText2)
      .Handler("Signal_OnShow", &UIFBFriendsPopup::Signal_OnShow)
      .Handler("Signal_OnExit", &UIFBFriendsPopup::Signal_OnExit)
      .Handler("GoToTab", &UIFBFriendsPopup::GoToTab)
      .Handler("Signal_OnTabInviteRelease", &UIFBFriendsPopup::Signal_OnTabInviteRelease)
      .Handler("Signal_OnTabFriendsRelease", &UIFBFriendsPopup::Signal_OnTabFriendsRelease)
      .Handler("Signal_OnInviteRelease", &UIFBFriendsPopup::Signal_OnInviteRelease)
      .Handler("Signal_OnCloseRelease", &UIFBFriendsPopup::Signal_OnCloseRelease);
}

// Copies requestSerial at the moment of asking and compares it when the answer arrives. Suppose
// the friends list is asked for under serial 1 and the player then taps the invite tab, which
// raises the serial to 2: the late friends answer still carries 1 and returns without running its
// step. The return type is deduced, so this definition has to stay above its callers in the file.
template <typename Step>
auto UIFBFriendsPopup::Current(Step step) {
  return [self = engine::Ref<UIFBFriendsPopup>(this), serial = requestSerial, step](auto&&... args) {
    UIFBFriendsPopup* popup = self.Get();
    if (!popup || popup->requestSerial != serial) return;
    step(*popup, std::forward<decltype(args)>(args)...);
  };
}

// A popup authored active hides itself when it registers, so this may first run at the first showing, after
// Signal_OnShow has chosen the tab and asked for its list: it leaves the tab alone.
void UIFBFriendsPopup::OnCreate() {
  if (engine::Node* loading = stillLoading.Get()) {
    if (engine::Node* field = loading->FindChild("popupTextField")) stillLoadingText = field->Get<UITextField>();
  }
  ShowText(stillLoadingText.Get(), "");
}

void UIFBFriendsPopup::OnFrame() {
  if (stillLoading && stillLoading->ActiveSelf() && loadingIcon) {
    // At 150 degrees per second a frame of 1/60 s adds 2.5 degrees, so a full turn takes 2.4
    // seconds. The angle is kept between showings and grows only while the loading item is active.
    zRotation += kLoadingDegreesPerSecond * MasterDelta();
    loadingIcon->SetLocalEulerAngles(engine::Vec3(0, 0, zRotation));
  }
  ScrollerCullingUpdate();
}

// ---- showing and tabs ----

void UIFBFriendsPopup::Signal_OnShow(UIPopup* /*popup*/) {
  uiRoot = KVX::Core::Require(*this, UIRoot::Instance(), "UIRoot on the object \"UI\"");
  SetupLoadingItem(true);
  SetupNoScrollerItem(false, "");
  stopInvitePictures = true;
  DestroyScroller();
  // The tab is set directly and SwitchTab called without the same-tab check of the tab handlers,
  // so the friends list is rebuilt even when that tab was the last one open.
  currentActiveTab = FBPopupTab::Friends;
  SwitchTab();
  TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  if (gifts && gifts->PendingNotifications() > 0) gifts->ShowGiftReceivedPopup();
}

void UIFBFriendsPopup::Signal_OnExit(UIPopup* /*popup*/) {
  // Ends the picture loop at its next check, and raising the serial makes answers still on their
  // way fall through in Current.
  stopInvitePictures = true;
  ++requestSerial;
}

void UIFBFriendsPopup::GoToTab(int tab) {
  // Any number other than 1 opens the invite tab, so 0 and 7 do the same. Unlike the tab buttons,
  // this rebuilds the list even when the tab is already open.
  currentActiveTab = tab == static_cast<int>(FBPopupTab::Friends) ? FBPopupTab::Friends : FBPopupTab::Invite;
  SwitchTab();
}

void UIFBFriendsPopup::Signal_OnTabInviteRelease(UIButton* /*button*/) {
  if (currentActiveTab == FBPopupTab::Invite) return;
  social::PlayClick(social::FindInterfaceSounds());
  currentActiveTab = FBPopupTab::Invite;
  SwitchTab();
}

void UIFBFriendsPopup::Signal_OnTabFriendsRelease(UIButton* /*button*/) {
  if (currentActiveTab == FBPopupTab::Friends) return;
  social::PlayClick(social::FindInterfaceSounds());
  currentActiveTab = FBPopupTab::Friends;
  SwitchTab();
}

void UIFBFriendsPopup::Signal_OnCloseRelease(UIButton* button) {
  if (!uiRoot) return;
  UIButton* home = uiRoot->HomeButton();
  // Closing invokes the home button's own release event, so whatever listens there does the
  // leaving. A disabled home button blocks the close as well, and the comparison with `button`
  // keeps the home button from invoking itself if it is the one passed in.
  if (home && home != button && home->State() != UIButton::StateType::Disabled) home->onReleaseEvent.Invoke(home);
}

// The order matters. Culling goes off and routines stop before the rows are destroyed, so
// BuildInviteRows cannot resume and add rows to a cleared list. The serial rises before the new
// request is made, so the new request carries the new value while older ones are cut off. The
// loading item stays on until the answer hides it.
void UIFBFriendsPopup::SwitchTab() {
  updateScrollerCulling = false;
  SetupLoadingItem(true);
  SetupNoScrollerItem(false, "");
  StopAllRoutines();
  ++requestSerial;
  DestroyScroller();

  const bool invite = currentActiveTab == FBPopupTab::Invite;
  if (InviteSection) InviteSection->SetActive(invite);
  if (FriendsSection) FriendsSection->SetActive(!invite);
  SetupTitle();
  ShowText(tfInvite.Get(), LocaleText("invite_tab"));
  ShowText(tfFriends.Get(), LocaleText("friends_tab"));

  // The background's order is the reference: with 10 there, the active tab draws at 11, in front
  // of it, and the other at 9, behind it.
  const int baseOrder = popupBG ? popupBG->sortingOrder : 0;
  auto paint = [baseOrder](UINineSlice* tab, UITextField* label, bool active) {
    if (label) {
      label->color = active ? kActiveLabelColor : kInactiveTabColor;
      label->ApplyParameters();
    }
    if (tab) {
      tab->color = active ? engine::Color{1, 1, 1, 1} : kInactiveTabColor;
      tab->sortingOrder = active ? baseOrder + 1 : baseOrder - 1;
      tab->ApplyParameters();
    }
  };
  paint(inviteTab.Get(), tfInvite.Get(), invite);
  paint(friendsTab.Get(), tfFriends.Get(), !invite);

  if (invite) {
    ShowInvitableFriends();
  } else {
    ShowFuelShareFriends();
  }
}

void UIFBFriendsPopup::SetupTitle() {
  const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  // With no manager the allowance counts as 0, which selects the come-back text and hides the gem.
  const int invitesLeft = gifts ? gifts->InvitesRemaining() : 0;
  const bool invite = currentActiveTab == FBPopupTab::Invite;
  if (invite) {
    ShowText(titleInviteText.Get(),
             invitesLeft > 0 ? LocaleText("invite_title") : Upper(LocaleText("invite_5_comeback")));
    UpdateSubtitleInvite();
  } else {
    ShowText(titleGiftText1.Get(), std::to_string(gifts ? gifts->GiftRemaining() : 0));
    ShowText(titleGiftText2.Get(), LocaleText("friends_title"));
  }
  if (TitleGifts) TitleGifts->SetActive(!invite);
  if (TitleInvites) TitleInvites->SetActive(invite);
  engine::Node* group = TitleGroup.Get();
  SetActive(group, "icon_gem", invite && invitesLeft > 0);
  SetActive(group, "icon_tank", !invite);
  engine::Node* gem = group ? group->FindChild("icon_gem") : nullptr;
  UITextField* title = titleInviteText.Get();
  if (!invite || !gem || !title) return;
  // The gem follows the title's end, whatever the language's length.
  const UIRect bounds = title->GetTextBounds();
  float iconWidth = 0;
  if (const auto* renderer = gem->Get<engine::SpriteRenderer>(); renderer && renderer->sprite) {
    iconWidth = renderer->sprite->Size().x * gem->LocalScale().x;
  }
  engine::Vec3 position = gem->LocalPosition();
  // The title text has to be set before its bounds are measured, which is why this comes last.
  // With the title at x = 0, text 4 wide and a gem 0.5 wide after scaling, x becomes 0 + 2 + 0.35
  // = 2.35. If both are centred on their nodes, that leaves a gap of 0.2 gem widths between them.
  position.x = title->GetNode()->LocalPosition().x + 0.5f * bounds.Width() + 0.7f * iconWidth;
  gem->SetLocalPosition(position);
}

void UIFBFriendsPopup::UpdateSubtitleInvite() {
  const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  const int left = gifts ? gifts->InvitesRemaining() : 0;
  ShowText(subtitleInviteText.Get(),
           left > 0 ? LocaleText("invitefriends_maxremaining") + " " + std::to_string(left) : std::string());
}

// Clears the rows of both tabs, whichever is open, and takes the nodes out of the scene at once. A
// row that is already gone gives a null reference and is skipped. Offset and velocity of both
// scrollers return to zero, so a fling on the old list does not carry over to the new one.
void UIFBFriendsPopup::DestroyScroller() {
  for (auto* rows : {&rankElements, &friendsElements}) {
    for (engine::Ref<engine::Node>& row : *rows) {
      if (engine::Node* node = row.Get()) GetWorld().DestroyNow(node);
    }
    rows->clear();
  }
  cullingElements.clear();
  for (UIScroller* scroller : {inviteScroller.Get(), friendsScroller.Get()}) {
    if (!scroller) continue;
    scroller->Offset({0, 0});
    scroller->OffsetVelocity({0, 0});
    scroller->UpdateScroller(0, false);
  }
}

void UIFBFriendsPopup::SetupNoScrollerItem(bool visible, const std::string& text) {
  engine::Node* item = noScrollerItem.Get();
  if (!item) return;
  item->SetActive(visible);
  if (visible) ShowTextOn(item, text);
}

void UIFBFriendsPopup::SetupLoadingItem(bool visible) {
  if (stillLoading) stillLoading->SetActive(visible);
}

// Creates one row and places it by index, so index 3 stands at y = -2.466 in the scroller's space.
// With `adding` set, the scroller takes the row through AddElement, which belongs between
// BeginAddElements and EndAddElements; without it the row is parented straight under the
// scroller's offset node, or under the scroller itself if there is none. Returns null when the
// prefab is missing or cannot be instantiated, and callers skip that row.
engine::Node* UIFBFriendsPopup::MakeRow(UIScroller& scroller, int index, bool adding) {
  if (!friendRowGO) return nullptr;
  engine::Node* row = GetWorld().Instantiate(*friendRowGO, nullptr);
  if (!row) return nullptr;
  engine::Node* holder = scroller.GetNode();
  row->SetPosition(holder->TransformPoint({0, -kRowPitch * static_cast<float>(index), 0}));
  if (adding) {
    scroller.AddElement(row);
  } else {
    row->SetParent(scroller.OffsetNode() ? scroller.OffsetNode() : holder, true);
  }
  // Set after the row has its parent, so it ends at local scale 1 whichever branch attached it.
  row->SetLocalScale(engine::Vec3(1, 1, 1));
  return row;
}

// ---- the invite tab ----

void UIFBFriendsPopup::ShowInvitableFriends() {
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  auto answer = Current(
      [](UIFBFriendsPopup& popup, const social::InvitableFriendList* friends) { popup.OnInvitableFriends(friends); });
  if (!social) {
    // Without a manager the same step runs at once with a null list, so the loading item goes away
    // and the empty-list text appears as it would for a real empty answer.
    answer(nullptr);
    return;
  }
  social->RequestInvitableFriends(answer);
}

void UIFBFriendsPopup::OnInvitableFriends(const social::InvitableFriendList* friends) {
  SetupLoadingItem(false);
  // The list is copied because BuildInviteRows goes on reading it in later frames, after this
  // answer has returned. Emptiness is read before the move, since the list's content is no longer
  // dependable afterwards.
  social::InvitableFriendList list = friends ? *friends : social::InvitableFriendList{};
  const bool empty = list.empty();
  StartRoutine(BuildInviteRows(std::move(list)), engine::Name("BuildInviteRows"));
  SetupNoScrollerItem(empty, LocaleText("no_FB_friends"));
}

void UIFBFriendsPopup::ShowInvitableFriends_old() {
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  auto answer = Current([](UIFBFriendsPopup& popup, const social::InvitableFriendList* friends) {
    popup.OnInvitableFriendsAtOnce(friends);
  });
  if (!social) {
    answer(nullptr);
    return;
  }
  social->RequestInvitableFriends(answer);
}

void UIFBFriendsPopup::OnInvitableFriendsAtOnce(const social::InvitableFriendList* friends) {
  InitInviteScroller(friends ? static_cast<int>(friends->size()) : 0);
  // Stops at the shorter of the two, as rows and friends are paired by index; a null list counts
  // as zero friends and leaves no rows.
  for (size_t i = 0; friends && i < rankElements.size() && i < friends->size(); ++i) {
    if (engine::Node* row = rankElements[i].Get()) SetupSingleElementForInvite(row, (*friends)[i]);
  }
  SetupLoadingItem(false);
  if (rankElements.empty()) {
    SetupNoScrollerItem(true, LocaleText("no_FB_friends"));
  } else {
    SetupNoScrollerItem(false, "");
    StartRoutine(SetInvitePictures(), engine::Name("SetInvitePictures"));
  }
  updateScrollerCulling = true;
}

void UIFBFriendsPopup::InitFriendsScroller(int howMany) {
  InitScroller(friendsScroller.Get(), friendsElements, howMany);
}

void UIFBFriendsPopup::InitInviteScroller(int howMany) { InitScroller(inviteScroller.Get(), rankElements, howMany); }

// The list opens at its top: DestroyScroller has put the offset back to (0, 0), and in this scroller a positive
// offset scrolls the rows up, so a list that opened at (x, 1) would hide its first friend under the title.
void UIFBFriendsPopup::InitScroller(UIScroller* scroller, std::vector<engine::Ref<engine::Node>>& rows, int howMany) {
  // This forgets the old references without destroying their nodes, so DestroyScroller must have
  // run first; otherwise the earlier rows would stay in the scene with nothing here pointing to
  // them.
  rows.clear();
  cullingElements.clear();
  if (!scroller) return;
  scroller->BeginAddElements();
  for (int i = 0; i < howMany; ++i) {
    engine::Node* row = MakeRow(*scroller, i, true);
    if (!row) continue;
    rows.emplace_back(row);
    cullingElements.emplace_back(row);
  }
  scroller->EndAddElements();
}

// Takes the list by value so that the routine owns it across its waits. Five friends take four
// frames: rows 0 and 1 in the first, then 2, 3 and 4 in one frame apiece.
engine::Routine UIFBFriendsPopup::BuildInviteRows(social::InvitableFriendList friends) {
  UIScroller* scroller = inviteScroller.Get();
  if (!scroller) co_return;
  // Culling is on from the start, so rows built below the visible area are hidden while the rest
  // of the list is still growing.
  updateScrollerCulling = true;
  rankElements.clear();
  cullingElements.clear();
  scroller->BeginAddElements();
  bool adding = true;
  // Two rows in the first frame, then one a frame, so that a long list never holds a frame.
  for (size_t i = 0; i < friends.size(); ++i) {
    engine::Node* row = MakeRow(*scroller, static_cast<int>(i), adding);
    if (row) {
      rankElements.emplace_back(row);
      cullingElements.emplace_back(row);
      SetupSingleElementForInvite(row, friends[i]);
    }
    // The scroller's adding phase closes within the first frame, before any wait. Later rows join
    // through the other branch of MakeRow, so the phase is not held open across frames.
    if (i == 1) {
      scroller->EndAddElements();
      adding = false;
    }
    if (i >= 1 && i + 1 < friends.size()) co_await engine::EndOfFrame();
    // The scroller may have gone during the wait, and the raw pointer is used again on the next
    // turn, so the reference is checked here.
    if (!inviteScroller) co_return;
  }
  // With no friends or just one, index 1 is not reached and the phase is still open.
  if (adding) scroller->EndAddElements();
  if (!rankElements.empty()) StartRoutine(SetInvitePictures(), engine::Name("SetInvitePictures"));
  updateScrollerCulling = true;
}

// Fills in avatars that arrive after their rows were built. Each pass tries the rows not yet
// marked in `set`: if row 0 has its picture and row 1 does not, the next pass, half a second
// later, looks at row 1 alone. The loop ends when nothing is missing, when the manager reports its
// pictures ready, or when stopInvitePictures is raised.
engine::Routine UIFBFriendsPopup::SetInvitePictures() {
  stopInvitePictures = false;
  std::vector<bool> set(rankElements.size(), false);
  while (!stopInvitePictures) {
    bool missing = false;
    for (size_t i = 0; i < rankElements.size(); ++i) {
      // Keeps the flags as long as the row list, should it have grown during a wait.
      if (i >= set.size()) set.resize(rankElements.size(), false);
      engine::Node* row = rankElements[i].Get();
      if (!row || set[i]) continue;
      const auto* data = row->Get<FacebookInviteData>();
      if (data && data->invitableFriend && data->invitableFriend->GetPicture()) {
        SetAvatar(row, data->invitableFriend->GetPicture());
        set[i] = true;
      } else {
        missing = true;
      }
    }
    if (!missing) co_return;
    const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    // Read in the same frame as the pass above, so a picture still missing while this is true is
    // not waited for with another pass. No manager counts as ready, which ends the loop too.
    const bool allReady = !social || social->AreInvitablePicturesReady();
    co_await engine::Seconds(kPicturePassSeconds);
    if (allReady) co_return;
  }
}

void UIFBFriendsPopup::SetupSingleElementForInvite(engine::Node* row, const social::InvitableFriendPtr& invitable) {
  if (!invitable) return;
  ShowTextOn(row->FindChild("player_name"),
             TorvanePlSocialApiData::TrimStringAtMaxChars(invitable->Name(), kMaxNameChars));
  UIButton* button = RowButton(row);
  const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  // Invitations are looked up by the friend's full name, not by the shortened one shown in the
  // row.
  const bool invited = gifts && gifts->IsAlreadyInvited(invitable->Name());
  if (button) {
    PrepareRowButton(*button, GetNode(), "invite_button");
    engine::Node* node = button->GetNode();
    SetActive(node, "icon_gem", !invited);
    SetActive(node, "icon_gem_gh", invited);
    SetActive(node, "icon_tank", false);
    SetActive(node, "icon_tank_gh", false);
    if (invited) button->State(UIButton::StateType::Disabled);
    if (gifts && gifts->IsReInvited(invitable->Name())) {
      ShowTextOn(node->FindChild("tfTextfield"), LocaleText("invitefriends_reinvite"));
      SetActive(node, "icon_gem", false);
      SetActive(node, "icon_gem_gh", false);
    }
    // The gem stays visible only for a friend not yet invited and not marked for re-invitation,
    // while the allowance is above 0. Invite reads this icon to decide whether to pay, so changing
    // its visibility changes the reward as well as the look.
    if (invited || !gifts || gifts->InvitesRemaining() <= 0) {
      SetActive(node, "icon_gem", false);
      SetActive(node, "icon_gem_gh", false);
    }
  }
  // An already invited friend's button was disabled above, so that row shows the finished check
  // mark in place of the button.
  ShowCheckAtEnd(row, button && button->State() == UIButton::StateType::Disabled);
  row->Add<FacebookInviteData>()->invitableFriend = invitable;
  SetAvatar(row, invitable->GetPicture());
}

void UIFBFriendsPopup::Invite(UIButton* button, const social::InvitableFriendPtr& invitable) {
  TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  if (!social || !invitable) return;
  // Read at the press, before the answer comes and the button is hidden.
  const bool paysGems = IsShown(button->GetNode(), "icon_gem");
  engine::Ref<UIButton> pressed(button);
  // Does not go through Current: an invite that succeeds is paid and recorded even if the tab was
  // switched or the popup has gone, and just the visual part depends on `self` and `pressed`. A
  // failed invite changes nothing, so the button can be pressed again.
  social->InviteFriend(invitable, [self = engine::Ref<UIFBFriendsPopup>(this), pressed, paysGems](
                                      bool success, const std::string& recipientId, const std::string& name) {
    if (!success) return;
    TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
    // The allowance is checked before this invite is recorded below, and the title is refreshed
    // after that, so the title reads the count as it stands once the invite is on the list.
    if (gifts && gifts->InvitesRemaining() > 0 && paysGems) {
      const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
      const int diamonds = loader ? loader->GetFacebookDiamondsForInvite() : 0;
      UIRoot* root = UIRoot::Instance();
      UIExpAnimation* flyer = root ? root->GetNode()->Get<UIExpAnimation>() : nullptr;
      if (flyer && pressed) flyer->StartDiamondsAnimation(diamonds, pressed->GetNode(), kInviteDiamondsCoefficient, 0);
      PlayerPersistentData::Instance()->IncrementCurrency(torvane::CurrencyType::SecondCurrency,
                                                          static_cast<float>(diamonds));
    }
    if (gifts) gifts->AddToInvitedList(recipientId, name);
    UIFBFriendsPopup* popup = self.Get();
    if (!popup) return;
    if (UIButton* alive = pressed.Get()) popup->PlayCheckAnimationOnButton(alive);
    popup->SetupTitle();
  });
}

// ---- the friends tab ----

void UIFBFriendsPopup::ShowFuelShareFriends() {
  stopInvitePictures = true;
  PlSocialApiManager* api = PlSocialApiManager::Instance();
  auto answer = Current([](UIFBFriendsPopup& popup, bool success) { popup.OnFriendsListed(success); });
  if (!api) {
    answer(false);
    return;
  }
  api->GetFriends(answer);
}

// Second of three steps on the friends tab: the list has arrived, its login ids are sorted by
// network, and the rows wait until the pictures answer. That answer is wrapped in Current again,
// so a tab switch between the two requests drops it. On failure the loading item is hidden and no
// rows are made.
void UIFBFriendsPopup::OnFriendsListed(bool success) {
  if (!success) {
    SetupLoadingItem(false);
    return;
  }
  const PlSocialApiManager* api = PlSocialApiManager::Instance();
  if (!api || !api->Friends()) return;
  std::vector<std::string> facebookIds;
  std::vector<std::string> googleIds;
  for (const PlSocialApiUtils::FriendData& entry : *api->Friends()) {
    if (entry.Type() == PlSocialApiUtils::LoginType::Facebook) facebookIds.push_back(entry.LoginTypeId());
    if (entry.Type() == PlSocialApiUtils::LoginType::Google) googleIds.push_back(entry.LoginTypeId());
  }
  auto ready = Current([](UIFBFriendsPopup& popup) { popup.OnFriendsPicturesReady(); });
  PlSocialApiManager::Instance()->RequestPictures(std::move(facebookIds), std::move(googleIds), ready);
}

void UIFBFriendsPopup::OnFriendsPicturesReady() {
  const PlSocialApiManager* api = PlSocialApiManager::Instance();
  UIScroller* scroller = friendsScroller.Get();
  if (!api || !api->Friends() || !scroller) return;
  const auto& list = *api->Friends();
  InitFriendsScroller(static_cast<int>(list.size()));
  for (size_t i = 0; i < friendsElements.size() && i < list.size(); ++i) {
    if (engine::Node* row = friendsElements[i].Get()) SetupSingleElementForFuelShare(row, list[i]);
  }
  SetupLoadingItem(false);
  SetupNoScrollerItem(list.empty(), LocaleText("no_FB_friends_playing"));
  updateScrollerCulling = true;
}

void UIFBFriendsPopup::SetupSingleElementForFuelShare(engine::Node* row,
                                                      const PlSocialApiUtils::FriendData& friendData) {
  ShowTextOn(row->FindChild("player_name"),
             TorvanePlSocialApiData::TrimStringAtMaxChars(friendData.Name(), kMaxNameChars));
  UIButton* button = RowButton(row);
  if (!button) return;
  // PlayCheckAnimationOnButton hides the button's node, so a repeated setup has to show it again
  // before deciding its state.
  button->GetNode()->SetActive(true);
  PrepareRowButton(*button, GetNode(), "gift_button");
  const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  const bool gifted = gifts && gifts->GiftAlreadyDone(friendData.Id());
  // Being gifted and having no gifts left both disable the button, yet the rows look different.
  // With 0 gifts left, a friend who already got one shows the check mark, while another keeps a
  // visible but disabled button with the "icon_tank_gh" icon.
  if (gifted || !gifts || gifts->GiftRemaining() <= 0) button->State(UIButton::StateType::Disabled);
  const bool disabled = button->State() == UIButton::StateType::Disabled;
  engine::Node* node = button->GetNode();
  SetActive(node, "icon_gem", false);
  SetActive(node, "icon_gem_gh", false);
  SetActive(node, "icon_tank", !disabled);
  SetActive(node, "icon_tank_gh", disabled);
  ShowCheckAtEnd(row, gifted);
  // Reuses the component on a repeated setup, so the row does not collect a second one.
  auto* data = row->Get<FuelShareData>();
  if (!data) data = row->Add<FuelShareData>();
  data->friendData = friendData;
  const TorvanePlSocialApiData* pictures = TorvanePlSocialApiData::Instance();
  // The default picture is the fallback, replaced when the manager has the friend's own.
  social::Picture picture = pictures ? pictures->defaultUserPicture : nullptr;
  if (friendData.Type() == PlSocialApiUtils::LoginType::Facebook) {
    const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    if (social::Picture own = social ? social->GetUsersPicture(friendData.LoginTypeId()) : nullptr) picture = own;
  }
  SetAvatar(row, picture);
}

engine::Routine UIFBFriendsPopup::RefreshGiftsAfterSend() {
  co_await engine::EndOfFrame();
  const TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance();
  const int left = gifts ? gifts->GiftRemaining() : 0;
  ShowText(titleGiftText1.Get(), std::to_string(left));
  const PlSocialApiManager* api = PlSocialApiManager::Instance();
  // While gifts remain, the other rows are still right and only the number changes, for example
  // from 3 to 2. When the last one goes, all rows are set up again so that the remaining buttons
  // become disabled. Rows pair with the list by index, as they did when first filled.
  if (left > 0 || !api || !api->Friends()) co_return;
  const auto& list = *api->Friends();
  for (size_t i = 0; i < friendsElements.size() && i < list.size(); ++i) {
    if (engine::Node* row = friendsElements[i].Get()) SetupSingleElementForFuelShare(row, list[i]);
  }
}

// ---- rows ----

void UIFBFriendsPopup::Signal_OnInviteRelease(UIButton* button) {
  if (!button) return;
  social::PlayClick(social::FindInterfaceSounds());
  engine::Node* row = button->GetNode()->Parent();
  if (!row) return;
  if (currentActiveTab == FBPopupTab::Friends) {
    const auto* data = row->Get<FuelShareData>();
    if (!data || !data->friendData) return;
    if (TorvaneNotificationManager* gifts = TorvaneNotificationManager::Instance()) {
      gifts->SendFuelGift(data->friendData->Id());
    }
    PlayCheckAnimationOnButton(button);
    StartRoutine(RefreshGiftsAfterSend(), engine::Name("RefreshGiftsAfterSend"));
    return;
  }
  if (const auto* data = row->Get<FacebookInviteData>()) Invite(button, data->invitableFriend);
}

void UIFBFriendsPopup::PlayCheckAnimationOnButton(UIButton* button) {
  if (!button) return;
  // Disabled before anything else, so that the same button does not take a second press. The check
  // mark is a sibling of the button under the row and stays visible once the button's node is
  // hidden.
  button->State(UIButton::StateType::Disabled);
  engine::Node* row = button->GetNode()->Parent();
  if (engine::Node* check = row ? row->FindChild("iconCheck") : nullptr) {
    check->SetActive(true);
    if (auto* animation = check->Get<engine::Animation>()) animation->Play(kCheckClip);
  }
  button->GetNode()->SetActive(false);
}

void UIFBFriendsPopup::ScrollerCullingUpdate() {
  if (!updateScrollerCulling || cullingElements.empty()) return;
  UIScroller* scroller = (currentActiveTab == FBPopupTab::Invite ? inviteScroller : friendsScroller).Get();
  if (!scroller) return;
  const UIRect& area = scroller->ScrollArea();
  const float low = area.yMin;
  const float high = area.yMax;
  engine::Node* holder = scroller->GetNode();
  for (engine::Ref<engine::Node>& ref : cullingElements) {
    engine::Node* row = ref.Get();
    if (!row) continue;
    const float y = holder->InverseTransformPoint(row->Position()).y;
    const bool visible = y - kCullingMargin <= high && y + kCullingMargin >= low;
    // Writes the flag just on a change, so rows that keep their state are not switched again on
    // each frame.
    if (row->ActiveSelf() != visible) row->SetActive(visible);
  }
}
