/*
 * Sends the friend, stored-data and mailbox requests through the transport and keeps their last
 * results for the pages. Where a reply is handled here, its slots in callbacksHandler are filled
 * before the transport is called, so that the reply finds its handlers. The rank bar chains two
 * steps: the friend list first, then the friends' levels and pictures side by side. Reading one
 * message may likewise fetch the friend list and a picture before its caller is answered.
 * Stored-data requests share one pair of slots and the isWaitingForData flag.
 */
#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/online/pl_social_api_implementation.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/types/social_types.h"

#include <utility>

using PlSocialApiUtils::LoginType;
using PlSocialApiUtils::ReceivedNotificationPtr;

// ---- friends ----

void PlSocialApiManager::GetFriends(std::function<void(bool)> callback) {
  // A logged-out caller hears false before this call returns; it is not queued and nothing is
  // sent.
  if (!isLoggedIn) {
    if (callback) callback(false);
    return;
  }
  // Every caller hears the next answer. A second request while one is outstanding takes the slot over; it must not
  // take the first caller's answer with it, or that caller waits for ever (the friends popup's spinner, re-shown
  // over the invite check's own request).
  if (callback) friendsCallers.push_back(std::move(callback));
  // The handler that stores the list goes in before the one that answers the callers, because
  // callers such as the rank bar read `friends` and not the flag they are handed.
  callbacksHandler->getFriendsSuccessCallback.Set([this](const FriendList& list) { OnGetFriendsSuccess(list); });
  callbacksHandler->getFriendsSuccessCallback.Add([this](const FriendList&) { AnswerFriendsCallers(true); });
  callbacksHandler->getFriendsFailCallback.Set([this] { OnGetFriendsFail(); });
  callbacksHandler->getFriendsFailCallback.Add([this] { AnswerFriendsCallers(false); });
  requestsWereAborted = false;
  if (implementation) implementation->GetFriends(Session().Token());
}

void PlSocialApiManager::AnswerFriendsCallers(bool success) {
  // A caller may ask again from its answer: that request waits for the next reply.
  const std::vector<std::function<void(bool)>> waiting = std::exchange(friendsCallers, {});
  // The loop runs over a local list, so a caller that asks again can append to friendsCallers
  // without disturbing the iteration.
  for (const std::function<void(bool)>& caller : waiting) caller(success);
}

void PlSocialApiManager::OnGetFriendsSuccess(const FriendList& list) {
  friends = list;
  if (OnFriendsAvailable) OnFriendsAvailable();
}

// A failed request also forgets an earlier list. An empty `friends` is how the rank bar sees the
// failure, and it makes the next single-message read ask for the list again.
void PlSocialApiManager::OnGetFriendsFail() { friends.reset(); }

void PlSocialApiManager::GetFriendsLevelsForRankBar() {
  if (friendsRequestForRankBarStarted) return;
  friendsRequestForRankBarReady = false;
  friendsPicturesForRankBarReady = false;
  GetFriends([this](bool) {
    // The started flag is raised only here, once the friends are known, so two calls made before
    // the reply both queue this callback. The second one finds the flag up while the first one's
    // level request is outstanding, and stops.
    if (!friends || friendsRequestForRankBarStarted) return;
    friendsRequestForRankBarStarted = true;
    std::vector<std::string> networkIds;
    for (const PlSocialApiUtils::FriendData& entry : *friends) networkIds.push_back(entry.LoginTypeId());
    // Pictures go by the log-in type's id, while the stored data below goes by the social API's
    // own id. The two downloads end independently, each raising its own ready flag.
    RequestPictures(std::move(networkIds), {}, [this] { friendsPicturesForRankBarReady = true; });
    GetLevelsForRankBar([this](const RetrievedList& data) { OnGetScoresForRankBarSuccess(data); });
  });
}

void PlSocialApiManager::GetLevelsForRankBar(std::function<void(const RetrievedList&)> additionalCallback) {
  requestsWereAborted = false;
  ResetDataCallbacks();
  callbacksHandler->getDataSuccessCallback.Add(std::move(additionalCallback));
  callbacksHandler->getDataFailCallback.Add([this] { friendsRequestForRankBarStarted = false; });
  std::vector<std::string> ids;
  if (friends) {
    for (const PlSocialApiUtils::FriendData& entry : *friends) ids.push_back(entry.Id());
  }
  // Without ids no request goes out, so no reply would lower the started flag; lowering it here
  // lets a later call try again.
  if (ids.empty()) {
    friendsRequestForRankBarStarted = false;
    return;
  }
  // Raised without being tested first: this request does not give way to another, but a GetData
  // call made before its answer is ignored.
  isWaitingForData = true;
  if (implementation) {
    implementation->GetData(Session().Token(), {LevelPropertyName(), ExperiencePropertyName()}, ids);
  }
}

void PlSocialApiManager::OnGetScoresForRankBarSuccess(const RetrievedList& data) {
  const std::string levelName = LevelPropertyName();
  const std::string experienceName = ExperiencePropertyName();
  const PlayerPersistentData* profile = PlayerPersistentData::Instance();
  // Starts from an empty map, so friends absent from this reply do not keep an old value.
  lastFriendsExperienceData.emplace();
  for (const PlSocialApiUtils::RetrievedDataPtr& entry : data) {
    if (!entry) continue;
    int32_t level = 0;
    if (const PlSocialApiUtils::StoredValue* value = entry->FirstValue(levelName)) {
      level = PlSocialApiUtils::StoredValueAsInt(*value).value_or(0);
    }
    // Level and progress become one number: level 7 with 50 experience and a threshold of 200
    // gives 7 + 50/200 = 7.25. A missing or unreadable level counts as 0. Without a profile, or
    // with a threshold of 0, the division is skipped and the bare level stays.
    float fractional = static_cast<float>(level);
    if (const PlSocialApiUtils::StoredValue* value = entry->FirstValue(experienceName)) {
      const int32_t experience = PlSocialApiUtils::StoredValueAsInt(*value).value_or(0);
      const int threshold = profile ? profile->GetExperienceThresholdByLevel(level) : 0;
      if (threshold != 0) fractional += static_cast<float>(experience) / static_cast<float>(threshold);
    }
    (*lastFriendsExperienceData)[entry->UserId()] = fractional;
  }
  friendsRequestForRankBarReady = true;
  friendsRequestForRankBarStarted = false;
}

// ---- stored data ----

void PlSocialApiManager::StoreData(const std::vector<PlSocialApiUtils::DataToStore>& data) {
  if (!isLoggedIn || !implementation) return;
  requestsWereAborted = false;
  implementation->StoreData(Session().Token(), data);
}

void PlSocialApiManager::GetData(const std::vector<std::string>& fieldsName, const std::string& userId) {
  // A call that is turned away gets no answer of its own; the outstanding request and its handlers
  // stay as they are.
  if (isWaitingForData) return;
  ResetDataCallbacks();
  requestsWereAborted = false;
  // Raised before the transport is called, so that a reply delivered during the call still leaves
  // the flag down.
  isWaitingForData = true;
  if (implementation) implementation->GetData(Session().Token(), fieldsName, userId);
}

void PlSocialApiManager::GetData(const std::vector<std::string>& fieldsName, const std::vector<std::string>& userIds) {
  if (isWaitingForData) return;
  ResetDataCallbacks();
  requestsWereAborted = false;
  isWaitingForData = true;
  if (implementation) implementation->GetData(Session().Token(), fieldsName, userIds);
}

void PlSocialApiManager::OnGetDataSuccess(const RetrievedList& data) {
  lastRetrievedDataList = data;
  isWaitingForData = false;
}

// Leaves no list at all, which readers can tell from a successful reply without rows, where the
// list exists but is empty.
void PlSocialApiManager::OnGetDataFail() {
  lastRetrievedData.reset();
  if (lastRetrievedDataList) lastRetrievedDataList->clear();
  lastRetrievedDataList.reset();
  isWaitingForData = false;
}

// ---- mailbox ----

void PlSocialApiManager::SendNotification(const std::string& recepientId, const std::string& contentType,
                                          const std::string& notificationPayload) {
  requestsWereAborted = false;
  if (implementation)
    implementation->SendNotification(Session().Token(), recepientId, contentType, notificationPayload);
}

void PlSocialApiManager::ReceiveAllNotifications(std::function<void(const NotificationList&)> additionalSuccessCallback,
                                                 std::function<void()> additionalFailedCallback) {
  // Set replaces what the slot held, so the latest caller is the one answered. The list is stored
  // by the first handler and the caller's own is added after it.
  callbacksHandler->receiveAllNotificationsSuccessCallback.Set(
      [this](const NotificationList& list) { OnReceiveAllNotificationsSuccess(list); });
  callbacksHandler->receiveAllNotificationsSuccessCallback.Add(std::move(additionalSuccessCallback));
  callbacksHandler->receiveAllNotificationsFailCallback.Set([this] { lastReceivedNotifications.reset(); });
  callbacksHandler->receiveAllNotificationsFailCallback.Add(std::move(additionalFailedCallback));
  requestsWereAborted = false;
  if (implementation) implementation->ListNotifications(Session().Token());
}

void PlSocialApiManager::OnReceiveAllNotificationsSuccess(const NotificationList& list) {
  lastReceivedNotifications = list;
}

void PlSocialApiManager::ReceiveSingleNotification(
    const std::string& messageId, std::function<void(const ReceivedNotificationPtr&)> additionalSuccessCallback,
    std::function<void()> additionalFailedCallback) {
  callbacksHandler->receiveSingleNotoficationSuccessCallback.Set(
      [this, additionalSuccessCallback](const ReceivedNotificationPtr& message) {
        // An empty record is no message: the caller is handed none, and counts it as a failure that drops its entry.
        if (!message) {
          // The kept notification list is left unchanged on this path.
          if (additionalSuccessCallback) additionalSuccessCallback(nullptr);
          return;
        }
        OnReceiveSingleNotificationSuccess_WithAdditionalData(message, additionalSuccessCallback);
      });
  callbacksHandler->receiveSingleNotificationFailCallback.Set([] {});
  callbacksHandler->receiveSingleNotificationFailCallback.Add(std::move(additionalFailedCallback));
  requestsWereAborted = false;
  if (implementation) implementation->ReceiveNotification(Session().Token(), messageId);
}

void PlSocialApiManager::OnReceiveSingleNotificationSuccess_WithAdditionalData(
    const ReceivedNotificationPtr& message, std::function<void(const ReceivedNotificationPtr&)> callback) {
  if (const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance()) {
    // Set before any lookup, so the message keeps this default when the sender is no friend or no
    // network picture is found.
    message->SetSenderPicture(data->defaultUserPicture);
  }
  if (friends) {
    GetSuccessfulNotification_AdditionalSenderData(message, callback);
    return;
  }
  // The outcome is ignored on purpose: without a friend list the next step finds no sender and
  // still delivers the message.
  GetFriends([this, message, callback](bool) { GetSuccessfulNotification_AdditionalSenderData(message, callback); });
}

void PlSocialApiManager::GetSuccessfulNotification_AdditionalSenderData(
    const ReceivedNotificationPtr& message, std::function<void(const ReceivedNotificationPtr&)> callback) {
  const PlSocialApiUtils::FriendData* sender = nullptr;
  if (friends) {
    for (const PlSocialApiUtils::FriendData& entry : *friends) {
      if (entry.Id() == message->SenderId()) {
        sender = &entry;
        break;
      }
    }
  }
  const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
  // Name and picture come from the social network, so a sender of another log-in type, or a
  // logged-out network, ends the lookup here and the message goes out as it is.
  if (!sender || sender->Type() != LoginType::Facebook || !social || !social->IsLoggedIn()) {
    FinalizeNotificationSuccess(message, callback);
    return;
  }
  // Copied out, because `sender` points into `friends`, which may be replaced or dropped before
  // the picture arrives.
  const std::string networkId = sender->LoginTypeId();
  if (const std::string* name = social::FindFriend(social->FriendsDictionary(), networkId)) {
    message->SetSenderName(*name);
  }
  RequestPictures({networkId}, {}, [this, message, callback, networkId] {
    // The front is asked for again instead of captured, since it may be gone when the download
    // ends.
    if (const TorvaneFacebookManager* network = TorvaneFacebookManager::Instance()) {
      if (social::Picture picture = network->GetUsersPicture(networkId)) message->SetSenderPicture(picture);
    }
    FinalizeNotificationSuccess(message, callback);
  });
}

void PlSocialApiManager::FinalizeNotificationSuccess(
    const ReceivedNotificationPtr& message, const std::function<void(const ReceivedNotificationPtr&)>& callback) {
  // Stored before the caller is answered, so the callback already finds the message in
  // lastReceivedNotifications.
  OnReceiveSingleNotificationSuccess(message);
  if (callback) callback(message);
}

void PlSocialApiManager::OnReceiveSingleNotificationSuccess(const ReceivedNotificationPtr& message) {
  // The single message replaces the whole kept list, including one from ReceiveAllNotifications;
  // it is not merged into it.
  lastReceivedNotifications = NotificationList{};
  if (message) lastReceivedNotifications->push_back(message);
}

void PlSocialApiManager::DeleteNotification(const std::string& messageId) {
  requestsWereAborted = false;
  if (implementation) implementation->DeleteNotification(Session().Token(), messageId);
}

std::string PlSocialApiManager::GetLastReceivedNotifications() const {
  std::string text;
  if (!lastReceivedNotifications) return text;
  for (const ReceivedNotificationPtr& message : *lastReceivedNotifications) {
    // A blank line goes between messages and none at the ends: texts A and B give A, an empty
    // line, then B. No list and an empty list both give an empty string.
    if (!text.empty()) text += "\n\n";
    text += message->ToString();
  }
  return text;
}

void PlSocialApiManager::GetUtcTime() {
  requestsWereAborted = false;
  if (implementation) implementation->GetUtcTime(Session().Token());
}

void PlSocialApiManager::ScaleAvatarSpriteRenderer(engine::SpriteRenderer* rend) {
  // 58 design pixels of the interface, whatever the picture's size and pixels per unit: an atlas avatar and a
  // downloaded one then look alike.
  if (!rend || !rend->sprite) return;
  social::FitAvatar(*rend);
}
