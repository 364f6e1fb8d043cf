#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/online/pl_social_api_implementation.h"

#include <string>

namespace engine {
class Json;
}

namespace platform {
class SocialApiService;
}

/// The social API's wire protocol: each operation becomes one request to a method path, with a JSON body whose keys
/// keep a fixed order (the score signed by "bacon"), and its reply reader turns the reply into exactly one success
/// or failure call of the result slots. Anything but a well-formed reply (a transfer error, junk, an unknown error
/// word, a wrong shape) ends in the failure call.
class HttpPlSocialApiImplementation : public engine::Component, public PlSocialApiImplementation {
  TORVANE_COMPONENT(HttpPlSocialApiImplementation, engine::Component)

 public:
  static constexpr const char* GEOIP_COUNTRY = "current";
  static constexpr const char* ALL_COUNTRIES = "all";
  static constexpr const char* METHOD_LOGIN_USER = "user/authenticate";
  static constexpr const char* METHOD_GET_FRIENDS = "user/friends";
  static constexpr const char* METHOD_GET_SCORES = "scores/retrieve";
  static constexpr const char* METHOD_POST_SCORES = "scores/store";
  static constexpr const char* METHOD_STORE_DATA = "data/store";
  static constexpr const char* METHOD_RETRIEVE_DATA = "data/retrieve";
  static constexpr const char* METHOD_SEND_NOTIFICATION = "mailbox/send";
  static constexpr const char* METHOD_LIST_NOTIFICATIONS = "mailbox/list";
  static constexpr const char* METHOD_RETRIEVE_NOTIFICATION = "mailbox/retrieve";
  static constexpr const char* METHOD_GET_UTC_TIME = "timestamp";

  /// Where every instance sends its requests; the app chooses the server or the local stand-in. With none, every
  /// request fails.
  static void UseService(platform::SocialApiService* service);
  static platform::SocialApiService* Service();

  static void Describe(engine::TypeInfo<HttpPlSocialApiImplementation>& type);

  /// The signature of a posted score: HMAC-MD5 of "userId:score" under the key, as 32 lower-case hex digits.
  static std::string SignScore(const std::string& hmacKey, const std::string& userId, int64_t score);

  void Login(const std::string& apiKey, PlSocialApiUtils::LoginType loginType, const std::string& token) override;
  void GetFriends(const std::string& token) override;
  void GetScores(const std::string& token, bool showTopScores, bool showFriends, PlSocialApiUtils::ScoreType scoresType,
                 int64_t spread, const std::string& leaderboard, const std::string& country) override;
  void PostScore(const std::string& token, const std::string& hmacKey, const std::string& userId, int64_t score,
                 const std::string& leaderboard, const std::string& country) override;
  void StoreData(const std::string& token, const std::vector<PlSocialApiUtils::DataToStore>& data) override;
  void GetData(const std::string& token, const std::vector<std::string>& fieldsName,
               const std::string& userId) override;
  void GetData(const std::string& token, const std::vector<std::string>& fieldsName,
               const std::vector<std::string>& userIds) override;
  void SendNotification(const std::string& token, const std::string& recepientId, const std::string& contentType,
                        const std::string& notificationPayload) override;
  void ListNotifications(const std::string& token) override;
  void ReceiveNotification(const std::string& token, const std::string& messageId) override;
  void DeleteNotification(const std::string& token, const std::string& messageId) override;
  void GetUtcTime(const std::string& token) override;
  void StopAnyWWWRequest() override;

  /// Turns a reply into one slot call; public so that tests can feed replies of any shape.
  void HandleResponse(const std::string& methodPath, const std::string& requestBody, std::string_view replyText);
  void HandleWwwRequestError(const std::string& methodPath, const std::string& requestBody);

 private:
  void CallServerMethod(const std::string& methodPath, const engine::Json& body);
  engine::Routine WaitServerResponse(std::string methodPath, std::string body);
  /// False when "data" has a shape the method cannot read.
  bool HandleSuccessfulResponse(const std::string& methodPath, const std::string& requestBody,
                                const engine::Json* data);
  /// Calls the failure slot of the method; an unknown method only logs `unhandledLine` and its path.
  void HandleErrorResponse(const std::string& methodPath, const std::string& requestBody,
                           std::string_view unhandledLine = "Unhandled Error Response for Api Method: ");
};
