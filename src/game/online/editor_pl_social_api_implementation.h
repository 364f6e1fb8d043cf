#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/online/pl_social_api_implementation.h"

#include <functional>
#include <string>
#include <vector>

/// A social API that needs no server: every request is answered after a short wait of scaled time, with canned
/// records, or with the failure that `forcedResponse` names. It lets the social features run without a network.
/// Nothing selects it; the manager always talks through the HTTP transport.
class EditorPlSocialApiImplementation : public engine::Component, public PlSocialApiImplementation {
  TORVANE_COMPONENT(EditorPlSocialApiImplementation, engine::Component)

 public:
  /// The wait before each answer, in seconds of scaled time.
  static constexpr float responseDelay = 0.25f;

  static void Describe(engine::TypeInfo<EditorPlSocialApiImplementation>& type);

  /// `Ok` answers with canned records; any other code fails every answer, except that `Undefined` lets GetScores
  /// succeed with an empty list.
  PlSocialApiUtils::ErrorCode forcedResponse = PlSocialApiUtils::ErrorCode::Ok;

  void Login(const std::string& apiKey, PlSocialApiUtils::LoginType loginType, const std::string& token) override;
  void GetFriends(const std::string& token) override;
  void GetScores(const std::string& token, bool showTopScores, bool showFriends, PlSocialApiUtils::ScoreType scoresType,
                 int64_t spread, const std::string& leaderboard, const std::string& country) override;
  void PostScore(const std::string& token, const std::string& hmacKey, const std::string& userId, int64_t score,
                 const std::string& leaderboard, const std::string& country) override;
  void StoreData(const std::string& token, const std::vector<PlSocialApiUtils::DataToStore>& data) override;
  void GetData(const std::string& token, const std::vector<std::string>& fieldsName,
               const std::string& userId) override;
  /// Answers for the first id only; with no id there is no answer at all.
  void GetData(const std::string& token, const std::vector<std::string>& fieldsName,
               const std::vector<std::string>& userIds) override;
  void SendNotification(const std::string& token, const std::string& recepientId, const std::string& contentType,
                        const std::string& notificationPayload) override;
  void ListNotifications(const std::string& token) override;
  void ReceiveNotification(const std::string& token, const std::string& messageId) override;
  void DeleteNotification(const std::string& token, const std::string& messageId) override;
  /// Answers at once with the device's UTC time, or fails at once when a failure is forced.
  void GetUtcTime(const std::string& token) override;
  /// Does nothing: answers already waiting still come.
  void StopAnyWWWRequest() override {}

 private:
  static std::vector<PlSocialApiUtils::ScoreDataPtr> CannedLeaderboard();
  using Slots = PlSocialApiCallbacksHandler;
  /// Waits, then runs `succeed` when no failure is forced; otherwise logs the failure under `label` and runs the
  /// operation's failure slot.
  engine::Routine Answer(std::string label, std::function<void(Slots&)> succeed, PlSocialApiCallback<> Slots::*failure);
  void Start(std::string label, std::function<void(Slots&)> succeed, PlSocialApiCallback<> Slots::*failure);
  void Reply(std::function<void(Slots&)> answer);
  void AnswerStoredData(const std::string& userId);

  std::vector<PlSocialApiUtils::ScoreDataPtr> testScores = CannedLeaderboard();
};
