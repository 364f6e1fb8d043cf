#pragma once

#include "game/online/pl_social_api_callbacks_handler.h"
#include "game/online/types/pl_social_api_types.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// How the social API is reached. Every operation returns at once; its outcome arrives only through the callbacks
/// record, as one success or one failure call. The record is the manager's: a transport only reads its slots, and
/// before `SetCallbacksHandler` there is none to call.
class PlSocialApiImplementation {
 public:
  virtual ~PlSocialApiImplementation() = default;

  /// `token` is the social network's or Google+ access token; a guest sends none.
  virtual void Login(const std::string& apiKey, PlSocialApiUtils::LoginType loginType, const std::string& token) = 0;
  virtual void GetFriends(const std::string& token) = 0;
  virtual void GetScores(const std::string& token, bool showTopScores, bool showFriends,
                         PlSocialApiUtils::ScoreType scoresType, int64_t spread, const std::string& leaderboard,
                         const std::string& country) = 0;
  virtual void PostScore(const std::string& token, const std::string& hmacKey, const std::string& userId, int64_t score,
                         const std::string& leaderboard, const std::string& country) = 0;
  virtual void StoreData(const std::string& token, const std::vector<PlSocialApiUtils::DataToStore>& data) = 0;
  virtual void GetData(const std::string& token, const std::vector<std::string>& fieldsName,
                       const std::string& userId) = 0;
  virtual void GetData(const std::string& token, const std::vector<std::string>& fieldsName,
                       const std::vector<std::string>& userIds) = 0;
  virtual void SendNotification(const std::string& token, const std::string& recepientId,
                                const std::string& contentType, const std::string& notificationPayload) = 0;
  virtual void ListNotifications(const std::string& token) = 0;
  virtual void ReceiveNotification(const std::string& token, const std::string& messageId) = 0;
  virtual void DeleteNotification(const std::string& token, const std::string& messageId) = 0;
  virtual void GetUtcTime(const std::string& token) = 0;
  /// Stores the record.
  virtual void SetCallbacksHandler(PlSocialApiCallbacksHandlerPtr handler) { callbacksHandler = std::move(handler); }
  /// Stops reading the replies of requests already sent.
  virtual void StopAnyWWWRequest() = 0;

 protected:
  PlSocialApiCallbacksHandlerPtr callbacksHandler;
};
