#pragma once

#include "engine/scene/ref.h"
#include "game/core/manager.h"
#include "game/online/types/pl_social_api_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIRoot;

/// Friends' fuel gifts and invites: sends gifts through the social API's mailbox, shows the pending ones one at a
/// time in the gift popup (deleting each once shown), counts gifts and invites against their limits per period, and
/// notices when an invited friend has joined. Every change is saved at once, so the counts survive restarts.
///
/// Collaborators, all optional, asked for where they are used: it lives in the start-up scene, whose managers each
/// stand alone. Without the social API nothing is sent, read or deleted; without the main scene's interface (the
/// transition manager, the UI manager, the UI root) no popup opens and no button changes, and the gifts wait.
class TorvaneNotificationManager : public Manager<TorvaneNotificationManager> {
  TORVANE_COMPONENT(TorvaneNotificationManager, Manager<TorvaneNotificationManager>)

 public:
  static constexpr const char* fuel_notification_id = "gift_fuel_notification";
  static constexpr const char* kInvitedFriendsId = "fb_tinv";
  static constexpr const char* kDaysToResetReward = "key_dtrrew";
  static constexpr const char* kDaysToResetGifts = "key_dtrg";
  static constexpr const char* kGiftsDoneId = "key_gd";
  static constexpr const char* kWaitForReward = "key_wr";
  static constexpr const char* kAlreadyInvited = "key_ai";
  static constexpr const char* kReInvited = "key_rei";
  static constexpr const char* kAlreadyGifted = "key_ag";

  struct FuelGiftNotification {
    std::string type;
    std::string content;
  };
  struct NotificationData {
    std::string id;         // the sender's social API id
    std::string messageId;  // the mailbox message
  };

  static void Describe(engine::TypeInfo<TorvaneNotificationManager>& type);
  /// The scene's manager, read from the saved values on first use.
  static TorvaneNotificationManager* Instance();

  void Initialize();
  bool Initialized() const { return fuelGiftNotification.has_value(); }

  int PendingNotifications() const;
  int InvitesRemaining() const;
  int GiftRemaining() const;
  bool IsAlreadyInvited(const std::string& friendName) const;
  bool IsReInvited(const std::string& friendName) const;
  bool GiftAlreadyDone(const std::string& userId) const;
  void AddToGiftedList(const std::string& userId);
  /// Counts an invite the social network has sent, unless the friend was invited in the period before.
  void AddToInvitedList(const std::string& friendId, const std::string& friendName);
  void SendFuelGift(const std::string& friendId);

  /// A text list: items joined by ",". A "," inside an item is stored and looked up as a blank.
  static std::vector<std::string> GetIdsListFromPlayerPrefs(std::string_view key);
  static void SaveIdsListToPlayerPrefs(std::string_view key, const std::vector<std::string>& list);

  void OnLoginSuccessuful();
  void CheckForFuelGiftNotifications();
  void OnNotificationReceivedSuccess(const std::vector<PlSocialApiUtils::ReceivedNotificationPtr>& list);
  void OnNotificationReceivedFailed();
  /// Shows the first pending gift; needs one. Does nothing while the gift popup is in the stack: it shows one gift
  /// at a time, and its close asks for the next.
  void ShowGiftReceivedPopup();
  void OnNotificationSingleReceivedSuccess(const PlSocialApiUtils::ReceivedNotificationPtr& message);
  void OnNotificationSingleReceivedFailed();
  /// After a gift or feedback popup: the next gift, or the invite watch, or nothing.
  void PopupClosed();
  void CheckForInviteAccepted();
  void ResetGiftAndInviteDone(int daysPassed);

  const std::vector<NotificationData>& PendingList() const;
  const std::vector<std::string>& WaitingForInviteReward() const { return waitingForInviteReward; }
  int FriendsInvitedToday() const { return friendsInvitedToday; }

 private:
  UIRoot* Root();
  static bool GiftPopupInStack();
  void SetHomeButtonState(bool enabled);

  int fuel_gift_value = 1;
  bool neverResetInvites = false;
  int daysToResetDiamondsreward = 1;
  int daysToResetGiftsLimit = 1;
  int maxInvites = 5;
  int maxGifts = 5;
  std::vector<std::string> alreadyInvited;
  std::vector<std::string> reInviteList;
  std::vector<std::string> alreadyGifted;
  std::vector<std::string> waitingForInviteReward;
  int friendsInvitedToday = 0;
  int giftsDoneToday = 0;
  std::optional<FuelGiftNotification> fuelGiftNotification;
  std::optional<std::vector<NotificationData>> fuelNotificationList;
  static constexpr double kGiftRequestLostSeconds = 10;
  engine::Ref<UIRoot> uiRoot;
  /// A gift is being read for the popup: a second call to show one waits for it, or the popup would be pushed twice
  /// and stay in the stack after the chain ended.
  bool giftRequestInFlight = false;
  /// When that request went out, in the world's seconds: one that was aborted without an answer stops blocking after
  /// `kGiftRequestLostSeconds`.
  double giftRequestSince = 0;
};
