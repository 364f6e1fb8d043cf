/*
 * Keeps the player's allowances of invites and fuel gifts, with the lists behind them, and walks
 * through the mailbox of received gifts. Lists and counters live in the encrypted preferences:
 * Initialize loads them, and the methods that change them write them back. The mailbox is held in
 * memory. A fetch fills it, ShowGiftReceivedPopup asks for its front entry, the answer opens the
 * popup and removes the entry, and PopupClosed starts the next round until none is left. Callbacks
 * hold a Ref to the manager and do nothing once that gives null.
 */
#include "game/online/torvane_notification_manager.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/online/pl_social_api_manager.h"
#include "game/social/ui_fb_gift_popup.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <sstream>

namespace {

const engine::Name kUpdateFacebookButtonText("UpdateFacebookButtonText");
const engine::Name kHideLoadingPopup("HideLoadingPopup");

/// The list separator may not appear inside an item: a name with one would split into two on the next read.
std::string WithoutSeparator(std::string item) {
  // "Ann,Lee" becomes "Ann Lee". Lookups pass through here as well, so the raw name still finds
  // its stored form.
  std::replace(item.begin(), item.end(), ',', ' ');
  return item;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Returns whether the list grew, so that callers write the preferences only after a real change.
// Order of insertion is kept.
bool AddOnce(std::vector<std::string>& list, std::string item) {
  if (Contains(list, item)) return false;
  list.push_back(std::move(item));
  return true;
}

PlSocialApiManager* SocialApi() { return PlSocialApiManager::Instance(); }

}  // namespace

void TorvaneNotificationManager::Describe(engine::TypeInfo<TorvaneNotificationManager>&) {}

// Loads the stored state on first use. The result can be null, and callers have to check it.
TorvaneNotificationManager* TorvaneNotificationManager::Instance() {
  TorvaneNotificationManager* manager = Get();
  if (manager && !manager->Initialized()) manager->Initialize();
  return manager;
}

void TorvaneNotificationManager::Initialize() {
  fuelGiftNotification = FuelGiftNotification{fuel_notification_id, std::to_string(fuel_gift_value)};
  waitingForInviteReward = GetIdsListFromPlayerPrefs(kWaitForReward);
  alreadyInvited = GetIdsListFromPlayerPrefs(kAlreadyInvited);
  alreadyGifted = GetIdsListFromPlayerPrefs(kAlreadyGifted);
  reInviteList = GetIdsListFromPlayerPrefs(kReInvited);
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  // Without a loader the limits fall back to 5 invites and 5 gifts, and both periods to one day.
  maxInvites = loader ? loader->GetMaxInvites() : 5;
  maxGifts = loader ? loader->GetMaxGifts() : 5;
  const int invitePeriod = loader ? loader->GetDaysResetInvites() : 1;
  const int giftPeriod = loader ? loader->GetDaysResetGifts() : 1;
  // A period of 0 means that invites never reset. This is taken from the configured period,
  // because the stored countdown below can reach 0 in normal use.
  neverResetInvites = invitePeriod == 0;
  // The stored value is the number of days left, not the period; the period is just the default
  // when nothing has been stored.
  daysToResetDiamondsreward = EncryptedPlayerPrefs::GetInt(kDaysToResetReward, invitePeriod);
  friendsInvitedToday = EncryptedPlayerPrefs::GetInt(kInvitedFriendsId, 0);
  daysToResetGiftsLimit = EncryptedPlayerPrefs::GetInt(kDaysToResetGifts, giftPeriod);
  giftsDoneToday = EncryptedPlayerPrefs::GetInt(kGiftsDoneId, 0);
}

// ---- counts ----

int TorvaneNotificationManager::PendingNotifications() const {
  // The list has no value until a fetch has succeeded; that counts as zero.
  return fuelNotificationList ? static_cast<int>(fuelNotificationList->size()) : 0;
}

int TorvaneNotificationManager::InvitesRemaining() const {
  // With a limit of 5 and 7 invites done, the difference of -2 becomes 0. The inner max keeps the
  // upper bound from falling below the lower one, which std::clamp does not allow, should the
  // limit be negative.
  return std::clamp(maxInvites - friendsInvitedToday, 0, std::max(0, maxInvites));
}

int TorvaneNotificationManager::GiftRemaining() const {
  return std::clamp(maxGifts - giftsDoneToday, 0, std::max(0, maxGifts));
}

// The shared empty list gives the reference something to point to before the first fetch. Don't
// keep the reference: a later fetch replaces the list and a shown gift erases from it.
const std::vector<TorvaneNotificationManager::NotificationData>& TorvaneNotificationManager::PendingList() const {
  static const std::vector<NotificationData> none;
  return fuelNotificationList ? *fuelNotificationList : none;
}

bool TorvaneNotificationManager::IsAlreadyInvited(const std::string& friendName) const {
  return Contains(alreadyInvited, WithoutSeparator(friendName));
}

bool TorvaneNotificationManager::IsReInvited(const std::string& friendName) const {
  return Contains(reInviteList, WithoutSeparator(friendName));
}

bool TorvaneNotificationManager::GiftAlreadyDone(const std::string& userId) const {
  return Contains(alreadyGifted, WithoutSeparator(userId));
}

// ---- lists in the preferences ----

std::vector<std::string> TorvaneNotificationManager::GetIdsListFromPlayerPrefs(std::string_view key) {
  std::vector<std::string> list;
  const std::string stored = EncryptedPlayerPrefs::GetString(key);
  if (stored.empty()) return list;
  std::istringstream in(stored);
  std::string item;
  while (std::getline(in, item, ',')) AddOnce(list, item);
  // getline yields no item after a final comma, so "a," would give just "a". This adds the empty
  // last item that such a text stands for.
  if (!stored.empty() && stored.back() == ',') AddOnce(list, "");
  return list;
}

void TorvaneNotificationManager::SaveIdsListToPlayerPrefs(std::string_view key, const std::vector<std::string>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ',';
    text += WithoutSeparator(list[i]);
  }
  EncryptedPlayerPrefs::SetString(key, text);
}

// ---- invites and gifts ----

void TorvaneNotificationManager::AddToGiftedList(const std::string& userId) {
  if (AddOnce(alreadyGifted, WithoutSeparator(userId))) SaveIdsListToPlayerPrefs(kAlreadyGifted, alreadyGifted);
}

void TorvaneNotificationManager::AddToInvitedList(const std::string& friendId, const std::string& friendName) {
  // A friend carried over from the period before the last reset does not use up the allowance:
  // with 2 invites done, inviting such a friend leaves 2, and a new one makes 3.
  if (!IsReInvited(friendName)) ++friendsInvitedToday;
  EncryptedPlayerPrefs::SetInt(kInvitedFriendsId, friendsInvitedToday);
  if (friendsInvitedToday == maxInvites) {
    if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
      transitions->OpenPopup(kFBFeedbackPopup);
    }
  }
  // Two keys are in use here: the invited list holds names, while the waiting list holds ids,
  // which CheckForInviteAccepted compares with the friends' login ids.
  if (AddOnce(alreadyInvited, WithoutSeparator(friendName))) SaveIdsListToPlayerPrefs(kAlreadyInvited, alreadyInvited);
  if (AddOnce(waitingForInviteReward, WithoutSeparator(friendId))) {
    SaveIdsListToPlayerPrefs(kWaitForReward, waitingForInviteReward);
  }
}

void TorvaneNotificationManager::SendFuelGift(const std::string& friendId) {
  ++giftsDoneToday;
  EncryptedPlayerPrefs::SetInt(kGiftsDoneId, giftsDoneToday);
  AddToGiftedList(friendId);
  // Initialize fills the optional that is dereferenced below.
  if (!fuelGiftNotification) Initialize();
  if (PlSocialApiManager* api = SocialApi()) {
    api->SendNotification(friendId, fuelGiftNotification->type, fuelGiftNotification->content);
  }
}

// Counts both periods down by the days gone by and starts a new one where the count reaches 0 or
// less. Days beyond the end are not carried over: with 1 day left of a 3-day period and 2 days
// passed, the count falls to -1 and restarts at 3.
void TorvaneNotificationManager::ResetGiftAndInviteDone(int daysPassed) {
  daysToResetDiamondsreward -= daysPassed;
  daysToResetGiftsLimit -= daysPassed;
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (daysToResetDiamondsreward <= 0 && !neverResetInvites) {
    daysToResetDiamondsreward = loader ? loader->GetDaysResetInvites() : 1;
    // The copy must come before the clear. It replaces the previous re-invite list, so that list
    // spans one period back and no further.
    reInviteList = alreadyInvited;
    SaveIdsListToPlayerPrefs(kReInvited, reInviteList);
    alreadyInvited.clear();
    SaveIdsListToPlayerPrefs(kAlreadyInvited, alreadyInvited);
    friendsInvitedToday = 0;
    EncryptedPlayerPrefs::SetInt(kInvitedFriendsId, 0);
  }
  if (daysToResetGiftsLimit <= 0) {
    daysToResetGiftsLimit = loader ? loader->GetDaysResetGifts() : 1;
    alreadyGifted.clear();
    SaveIdsListToPlayerPrefs(kAlreadyGifted, alreadyGifted);
    giftsDoneToday = 0;
    EncryptedPlayerPrefs::SetInt(kGiftsDoneId, 0);
  }
  // Written after both resets, so that the preferences receive either the reduced count or the
  // renewed one.
  EncryptedPlayerPrefs::SetInt(kDaysToResetReward, daysToResetDiamondsreward);
  EncryptedPlayerPrefs::SetInt(kDaysToResetGifts, daysToResetGiftsLimit);
}

// ---- the mailbox ----

void TorvaneNotificationManager::OnLoginSuccessuful() {
  CheckForFuelGiftNotifications();
  const UIManager* ui = UIManager::Instance();
  // The invite check is left out while a popup is in front; PopupClosed makes it later, once no
  // gifts are pending.
  if (!ui || !ui->FrontPopup()) CheckForInviteAccepted();
}

void TorvaneNotificationManager::CheckForFuelGiftNotifications() {
  PlSocialApiManager* api = SocialApi();
  if (!api) return;
  engine::Ref<TorvaneNotificationManager> self(this);
  api->ReceiveAllNotifications(
      [self](const std::vector<PlSocialApiUtils::ReceivedNotificationPtr>& list) {
        if (TorvaneNotificationManager* manager = self.Get()) manager->OnNotificationReceivedSuccess(list);
      },
      [self] {
        if (TorvaneNotificationManager* manager = self.Get()) manager->OnNotificationReceivedFailed();
      });
}

void TorvaneNotificationManager::OnNotificationReceivedSuccess(
    const std::vector<PlSocialApiUtils::ReceivedNotificationPtr>& list) {
  // Starts from a fresh list, so that a repeated fetch does not add the same messages twice. Null
  // messages are skipped.
  fuelNotificationList.emplace();
  for (const PlSocialApiUtils::ReceivedNotificationPtr& message : list) {
    if (message) fuelNotificationList->push_back({message->SenderId(), message->MessageId()});
  }
  const UIManager* ui = UIManager::Instance();
  if (ui) ui->Broadcast(kUpdateFacebookButtonText, true);
  // Gifts that arrive while the friends popup is open (its first showing comes before the first fetch) follow at once.
  const UIPopup* front = ui ? ui->FrontPopup() : nullptr;
  if (front && front->GetNode()->GetName() == kFBFriendsPopup && PendingNotifications() > 0) ShowGiftReceivedPopup();
}

void TorvaneNotificationManager::OnNotificationReceivedFailed() {
  engine::Log::Info("*** OnNotificationReceivedFailed");
}

UIRoot* TorvaneNotificationManager::Root() {
  // The root is looked up again whenever the cached reference is empty, so the result can still be
  // null.
  if (!uiRoot) uiRoot = UIRoot::Instance();
  return uiRoot.Get();
}

void TorvaneNotificationManager::SetHomeButtonState(bool enabled) {
  UIRoot* root = Root();
  UIButton* home = root ? root->HomeButton() : nullptr;
  if (home) home->State(enabled ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
}

bool TorvaneNotificationManager::GiftPopupInStack() {
  const UIManager* ui = UIManager::Instance();
  return ui && ui->IsPopupInStack(kFBGiftReceivedPopup);
}

void TorvaneNotificationManager::ShowGiftReceivedPopup() {
  Root();
  PlSocialApiManager* api = SocialApi();
  const double now = GetWorld().Time().Time();
  // One request at a time. A request unanswered for kGiftRequestLostSeconds counts as lost and no
  // longer blocks a new one, so a late answer to it may still arrive.
  if (giftRequestInFlight && now - giftRequestSince < kGiftRequestLostSeconds) return;
  // The gift on show asks for the next one as it closes.
  if (GiftPopupInStack()) return;
  if (!api || PendingNotifications() == 0) {
    // Nothing to show: the chain ends here, and the home button must work again.
    SetHomeButtonState(true);
    return;
  }
  // Set before the call: an answer delivered within it clears the flag, and setting the flag
  // afterwards would leave it on.
  giftRequestInFlight = true;
  giftRequestSince = now;
  engine::Ref<TorvaneNotificationManager> self(this);
  api->ReceiveSingleNotification(
      fuelNotificationList->front().messageId,
      [self](const PlSocialApiUtils::ReceivedNotificationPtr& message) {
        if (TorvaneNotificationManager* manager = self.Get()) manager->OnNotificationSingleReceivedSuccess(message);
      },
      [self] {
        if (TorvaneNotificationManager* manager = self.Get()) manager->OnNotificationSingleReceivedFailed();
      });
}

void TorvaneNotificationManager::OnNotificationSingleReceivedSuccess(
    const PlSocialApiUtils::ReceivedNotificationPtr& message) {
  // Cleared before any of the early returns, so that each of them leaves the way open for the next
  // request.
  giftRequestInFlight = false;
  if (!message) {
    // The mailbox holds no such message: drop its entry, or every later chain would stall on it.
    if (fuelNotificationList && !fuelNotificationList->empty())
      fuelNotificationList->erase(fuelNotificationList->begin());
    if (UIRoot* root = Root()) root->Broadcast(kUpdateFacebookButtonText, true);
    // Shares the failure path for its effect on the home button. No further gift is requested from
    // here.
    OnNotificationSingleReceivedFailed();
    return;
  }
  // An answer to a read given up for lost comes after its successor's, for the same gift or the next: the popup
  // already shows one, and a second push would leave the one object twice in the stack. What it brought stays
  // pending for the chain.
  if (GiftPopupInStack()) return;
  // Leaving is blocked while gifts are shown; the button comes back where the chain ends or a read
  // fails.
  SetHomeButtonState(false);
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(kFBGiftReceivedPopup);
  }
  if (const UIManager* ui = UIManager::Instance(); ui && ui->FrontPopup()) {
    // The popup just opened is expected in front. If the front one has no UIFBGiftPopup, nothing
    // is filled in. The last argument is true while the sender is not yet on the gifted list.
    if (auto* popup = ui->FrontPopup()->GetNode()->Get<UIFBGiftPopup>()) {
      popup->Initialize(message->SenderId(), message->SenderName(), message->SenderPicture(),
                        !GiftAlreadyDone(message->SenderId()));
    }
  }
  if (fuelNotificationList) {
    // Searched by message id and not taken from the front, since a fetch may have replaced the
    // list after the request went out.
    const auto entry =
        std::find_if(fuelNotificationList->begin(), fuelNotificationList->end(),
                     [&](const NotificationData& data) { return data.messageId == message->MessageId(); });
    if (entry != fuelNotificationList->end()) {
      // The deletion has to come before the erase, which invalidates the iterator that the id is
      // read through.
      if (PlSocialApiManager* api = SocialApi()) api->DeleteNotification(entry->messageId);
      fuelNotificationList->erase(entry);
    }
  }
  if (UIRoot* root = Root()) {
    root->Broadcast(kUpdateFacebookButtonText, true);
    root->Broadcast(kHideLoadingPopup);
  }
}

void TorvaneNotificationManager::OnNotificationSingleReceivedFailed() {
  giftRequestInFlight = false;
  engine::Log::Info("*** OnNotificationReceivedFailed");
  // The entry stays for a later try. A following gift that fails must not leave the home button disabled, or the
  // friends popup cannot be left.
  SetHomeButtonState(true);
}

void TorvaneNotificationManager::PopupClosed() {
  Root();
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  engine::Ref<TorvaneNotificationManager> self(this);
  if (PendingNotifications() > 0) {
    // Passed to ClosePopup instead of being run here, because ShowGiftReceivedPopup returns early
    // while the gift popup is still in the stack.
    auto next = [self] {
      if (TorvaneNotificationManager* manager = self.Get()) manager->ShowGiftReceivedPopup();
    };
    if (transitions) {
      transitions->ClosePopup(next);
    } else {
      next();
    }
    // The home button is left as it is, because the next gift's request or answer decides its
    // state.
    return;
  }
  if (!waitingForInviteReward.empty()) {
    auto watch = [self] {
      if (TorvaneNotificationManager* manager = self.Get()) manager->CheckForInviteAccepted();
    };
    if (transitions) transitions->ClosePopup(watch);
  } else if (transitions) {
    transitions->ClosePopup();
  }
  SetHomeButtonState(true);
}

void TorvaneNotificationManager::CheckForInviteAccepted() {
  PlSocialApiManager* api = SocialApi();
  // With no invite waiting, the friends list is not requested at all.
  if (waitingForInviteReward.empty() || !api) return;
  engine::Ref<TorvaneNotificationManager> self(this);
  api->GetFriends([self](bool success) {
    TorvaneNotificationManager* manager = self.Get();
    const PlSocialApiManager* social = SocialApi();
    if (!manager || !success || !social || !social->Friends() || social->Friends()->empty()) return;
    for (const PlSocialApiUtils::FriendData& entry : *social->Friends()) {
      // The waiting ids are those of invited Facebook friends, so other login types are not
      // compared with them.
      if (entry.Type() != PlSocialApiUtils::LoginType::Facebook) continue;
      auto waiting = std::find(manager->waitingForInviteReward.begin(), manager->waitingForInviteReward.end(),
                               WithoutSeparator(entry.LoginTypeId()));
      if (waiting == manager->waitingForInviteReward.end()) continue;
      manager->waitingForInviteReward.erase(waiting);
      SaveIdsListToPlayerPrefs(kWaitForReward, manager->waitingForInviteReward);
      // At most one id is taken off per call. If two waiting friends have joined, the second stays
      // stored and is found by a later check.
      break;
    }
  });
}

TORVANE_REGISTER(TorvaneNotificationManager);
