#pragma once

#include "game/online/types/pl_social_api_types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

/// A result slot: functions called in the order they were added. Invoking runs a copy of the chain, so a function
/// may set the slot again for the next reply.
template <class... Args>
class PlSocialApiCallback {
 public:
  using Function = std::function<void(Args...)>;

  /// Replaces the chain with this one function (none clears it).
  void Set(Function function) {
    chain.clear();
    Add(std::move(function));
  }
  void Add(Function function) {
    if (function) chain.push_back(std::move(function));
  }
  void Clear() { chain.clear(); }
  bool Empty() const { return chain.empty(); }
  size_t Size() const { return chain.size(); }

  void operator()(Args... args) const {
    const std::vector<Function> running = chain;
    for (const Function& function : running) function(args...);
  }

 private:
  std::vector<Function> chain;
};

/// The social API's 22 result slots, one success and one failure per operation, shared by the manager and its
/// transport. A transport calls the slot it finds when the reply is handled, not the one set when the request left.
struct PlSocialApiCallbacksHandler {
  using UtcTime = std::chrono::sys_seconds;
  using FriendList = std::vector<PlSocialApiUtils::FriendData>;
  using ScoreList = std::vector<PlSocialApiUtils::ScoreDataPtr>;
  using RetrievedList = std::vector<PlSocialApiUtils::RetrievedDataPtr>;
  using NotificationList = std::vector<PlSocialApiUtils::ReceivedNotificationPtr>;

  PlSocialApiCallback<const PlSocialApiUtils::LoginData&> loginSuccessCallback;
  PlSocialApiCallback<> loginFailCallback;
  PlSocialApiCallback<const FriendList&> getFriendsSuccessCallback;
  PlSocialApiCallback<> getFriendsFailCallback;
  PlSocialApiCallback<const ScoreList&> getScoresSuccessCallback;
  PlSocialApiCallback<> getScoresFailCallback;
  PlSocialApiCallback<> postScoreSuccessCallback;
  PlSocialApiCallback<> postScoreFailCallback;
  PlSocialApiCallback<> storeDataSuccessCallback;
  PlSocialApiCallback<> storeDataFailCallback;
  PlSocialApiCallback<const RetrievedList&> getDataSuccessCallback;
  PlSocialApiCallback<> getDataFailCallback;
  PlSocialApiCallback<> sendNotificationSuccessCallback;
  PlSocialApiCallback<> sendNotificationFailCallback;
  PlSocialApiCallback<const NotificationList&> receiveAllNotificationsSuccessCallback;
  PlSocialApiCallback<> receiveAllNotificationsFailCallback;
  /// The message, or null when the mailbox answered with an empty record.
  PlSocialApiCallback<const PlSocialApiUtils::ReceivedNotificationPtr&> receiveSingleNotoficationSuccessCallback;
  PlSocialApiCallback<> receiveSingleNotificationFailCallback;
  PlSocialApiCallback<const PlSocialApiUtils::ReceivedNotificationPtr&> deleteNotificationSuccessCallback;
  PlSocialApiCallback<> deleteNotificationFailCallback;
  PlSocialApiCallback<UtcTime> getUtcTimeSuccessCallback;
  PlSocialApiCallback<> getUtcTimeFailCallback;
};

using PlSocialApiCallbacksHandlerPtr = std::shared_ptr<PlSocialApiCallbacksHandler>;
