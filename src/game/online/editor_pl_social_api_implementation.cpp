/*
 * Answers social requests from fixed records held in memory. A typical request method logs the
 * call, builds a success closure and passes it to Start with the matching failure slot; the Answer
 * coroutine then waits and runs one of the two through Reply. Answer reads forcedResponse after
 * the wait, so a change made while a request is pending still decides its outcome. GetUtcTime
 * skips the coroutine, and GetScores has its own path for Undefined. Requests leave no trace: what
 * is posted, stored, sent or deleted does not alter later answers.
 */
#include "game/online/editor_pl_social_api_implementation.h"

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"

#include <fmt/format.h>

#include <array>
#include <initializer_list>

using PlSocialApiUtils::ErrorCode;
using PlSocialApiUtils::LoginType;
using PlSocialApiUtils::ReceivedNotification;
using PlSocialApiUtils::ScoreType;

namespace {

constexpr const char* kPrefix = "EditorPLLeaderSocialAPIImplementation";

// Entry n - 1 is the score of row n, highest first, so the row number doubles as the rank. The
// size of this array also sets how many rows CannedLeaderboard makes.
constexpr std::array<int64_t, 21> kCannedScores{1001, 902, 803, 704, 605, 506, 407, 308, 209, 99, 91,
                                                82,   73,  64,  55,  46,  37,  28,  19,  10,  1};

// Every successful login gets this one Guest record, whichever login type was asked for.
const PlSocialApiUtils::LoginData kCannedLogin{"976B-5B0-414-8AD43E", "Test Guest", "EDITOR-TEST-TOKEN-0022",
                                               1394841600, LoginType::Guest};

// The parts of a message that differ between the two canned ones; MessageFrom adds the content
// type and an empty payload. Plain character pointers let the messages be constexpr.
struct CannedMessage {
  const char* messageId;
  const char* senderId;
  const char* senderName;
  int64_t sendDate;
};
// The sender id is that of the second friend in GetFriends, so this message comes from a known
// friend. The sender of kSecondMessage is not in that list.
constexpr CannedMessage kFirstMessage{"asdlkfj", "8B7F-B10-D12-6AB471", "Test Friend Two", 123456789};
constexpr CannedMessage kSecondMessage{"kfdssfj", "97BA-B10-D12-6AEF62", "Test Stranger", 45556789};

// The id is a separate argument because a single read or a delete answers under the id the caller
// asked for, while the list uses the message's own id.
PlSocialApiUtils::ReceivedNotificationPtr MessageFrom(const CannedMessage& from, std::string messageId) {
  return std::make_shared<ReceivedNotification>(std::move(messageId), from.senderId, from.senderName, from.sendDate,
                                                "fuel", "");
}

/// The canned rows each kind of rankings request answers with, by row number from 1.
std::vector<int> RowsFor(bool showFriends, bool hasCountry, ScoreType type) {
  using Rows = std::initializer_list<int>;
  // Copies only the list that `type` selects. Latest leaves the switch and shares the last return
  // with any value outside the enum. Row numbers must stay within 1 to 21, because GetScores uses
  // them as unchecked indexes.
  auto pick = [type](Rows latest, Rows weekly, Rows monthly) {
    switch (type) {
      case ScoreType::Weekly: return std::vector<int>(weekly);
      case ScoreType::Monthly: return std::vector<int>(monthly);
      case ScoreType::Latest: break;
    }
    return std::vector<int>(latest);
  };
  // Friends are tested first, so a country given together with showFriends changes nothing.
  if (showFriends) {
    return pick({14, 9, 10, 11, 20, 5, 6, 7, 15, 18, 19, 8, 12, 13, 21},
                {1, 9, 10, 6, 7, 11, 12, 16, 17, 2, 3, 18, 21, 13, 15, 5},
                {1, 2, 5, 19, 9, 3, 4, 10, 11, 6, 7, 8, 12, 13, 14, 18, 20});
  }
  // Without a filter, Latest is the whole table in rank order. The other lists are partial and out
  // of order: Weekly starts with rows 4, 5, 6, which are the scores 704, 605, 506.
  if (!hasCountry) {
    return pick({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
                {4, 5, 6, 18, 19, 1, 2, 7, 14, 15, 16, 17, 3}, {14, 15, 16, 19, 20, 4, 5, 6, 7, 10, 11, 12, 13, 21});
  }
  // Only the presence of a country counts; its value picks nothing, and the records keep the
  // country "PT".
  return pick({5, 18, 6, 17, 19, 20, 10, 11, 12, 2, 3, 1, 6, 7, 8, 9, 4, 21},
              {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 17, 7, 8, 9, 10, 18, 19, 20, 21},
              {1, 15, 6, 7, 20, 9, 10, 13, 14, 21, 16, 17, 8, 18, 19, 11, 12, 15});
}

void LogCall(std::string_view text) { engine::Log::Info("{} - {}", kPrefix, text); }

}  // namespace

void EditorPlSocialApiImplementation::Describe(engine::TypeInfo<EditorPlSocialApiImplementation>& type) {
  type.Field("forcedResponse", &EditorPlSocialApiImplementation::forcedResponse);
}

// Runs once per instance, as the initializer of testScores. Row 3, for example, becomes
// "TEST-003", "Test Racer 3" with score 803 and rank 3. The rows are shared pointers, so every
// score list handed out refers to these same objects.
std::vector<PlSocialApiUtils::ScoreDataPtr> EditorPlSocialApiImplementation::CannedLeaderboard() {
  std::vector<PlSocialApiUtils::ScoreDataPtr> rows;
  for (int n = 1; n <= static_cast<int>(kCannedScores.size()); ++n) {
    rows.push_back(std::make_shared<PlSocialApiUtils::ScoreData>(fmt::format("TEST-{:03}", n),
                                                                 fmt::format("Test Racer {}", n), "PT",
                                                                 kCannedScores[n - 1], n, LoginType::Guest, "", 1));
  }
  return rows;
}

// The handler is looked up when the answer is due, not when the request is made; with none set,
// the answer is dropped silently.
void EditorPlSocialApiImplementation::Reply(std::function<void(Slots&)> answer) {
  if (callbacksHandler) answer(*callbacksHandler);
}

// The parameters are taken by value because the coroutine resumes after its caller has returned,
// when references to the caller's strings and closures would dangle.
engine::Routine EditorPlSocialApiImplementation::Answer(std::string label, std::function<void(Slots&)> succeed,
                                                        PlSocialApiCallback<> Slots::*failure) {
  co_await engine::Seconds(responseDelay);
  if (forcedResponse == ErrorCode::Ok) {
    Reply(succeed);
    co_return;
  }
  engine::Log::Info("{} Response Error - Method: {} - Code: {}", kPrefix, label,
                    PlSocialApiUtils::ErrorCodeName(forcedResponse));
  // `failure` is a pointer to member, so a request can name its slot without a handler at hand; it
  // is bound to the handler only here.
  Reply([failure](Slots& slots) { (slots.*failure)(); });
}

void EditorPlSocialApiImplementation::Start(std::string label, std::function<void(Slots&)> succeed,
                                            PlSocialApiCallback<> Slots::*failure) {
  StartRoutine(Answer(std::move(label), std::move(succeed), failure));
}

// The key and the token are ignored, and the login type affects only the log line.
void EditorPlSocialApiImplementation::Login(const std::string&, LoginType loginType, const std::string&) {
  LogCall(loginType == LoginType::Guest ? std::string("Login As Guest")
                                        : fmt::format("Login With {}", PlSocialApiUtils::LoginTypeName(loginType)));
  Start(
      "Login",
      [](Slots& slots) {
        engine::Log::Info("{} Login Success - Login Data:\n{}", kPrefix, kCannedLogin.ToString());
        slots.loginSuccessCallback(kCannedLogin);
      },
      &Slots::loginFailCallback);
}

void EditorPlSocialApiImplementation::GetFriends(const std::string&) {
  LogCall("GetFriends");
  Start(
      "GetFriends",
      [](Slots& slots) {
        const Slots::FriendList friends{
            {"986B-5B0-414-8AD43E", LoginType::Facebook, "100000000", "Test Friend One"},
            {"8B7F-B10-D12-6AB471", LoginType::Facebook, "100000001", "Test Friend Two"},
        };
        std::string text;
        for (const auto& friendData : friends) text += "\n" + friendData.ToString() + "\n";
        engine::Log::Info("{} - GetFriends Success - friends:\n{}", kPrefix, text);
        slots.getFriendsSuccessCallback(friends);
      },
      &Slots::getFriendsFailCallback);
}

// Only showFriends, scoresType and the presence of a country shape the answer; the top scores
// flag, spread and leaderboard are ignored.
void EditorPlSocialApiImplementation::GetScores(const std::string&, bool, bool showFriends, ScoreType scoresType,
                                                int64_t, const std::string&, const std::string& country) {
  LogCall("GetScores");
  // Undefined has to be caught before Start, since Answer treats every code other than Ok as a
  // failure.
  if (forcedResponse == ErrorCode::Undefined) {
    // `this` is passed as a parameter and not captured. Parameters are copied into the coroutine
    // frame, while captures live in the temporary lambda object, which is gone by the time the
    // wait ends.
    StartRoutine([](EditorPlSocialApiImplementation* self) -> engine::Routine {
      co_await engine::Seconds(responseDelay);
      self->Reply([](Slots& slots) { slots.getScoresSuccessCallback({}); });
    }(this));
    return;
  }
  Slots::ScoreList rows;
  // Rows count from 1 and the vector from 0: row 14, first of the friends' Latest list, is
  // testScores[13] with score 64.
  for (int row : RowsFor(showFriends, !country.empty(), scoresType)) rows.push_back(testScores[row - 1]);
  Start(
      "GetScores",
      [rows = std::move(rows)](Slots& slots) {
        std::string text;
        for (const auto& row : rows) text += "\n" + row->ToString() + "\n";
        engine::Log::Info("{} - GetScores Success - scores:\n{}", kPrefix, text);
        slots.getScoresSuccessCallback(rows);
      },
      &Slots::getScoresFailCallback);
}

void EditorPlSocialApiImplementation::PostScore(const std::string&, const std::string&, const std::string&, int64_t,
                                                const std::string&, const std::string&) {
  LogCall("PostScore");
  Start(
      "PostScore",
      [](Slots& slots) {
        engine::Log::Info("{} - PostScore Success", kPrefix);
        slots.postScoreSuccessCallback();
      },
      &Slots::postScoreFailCallback);
}

void EditorPlSocialApiImplementation::StoreData(const std::string&,
                                                const std::vector<PlSocialApiUtils::DataToStore>& data) {
  LogCall("StoreData");
  // The text is built now because `data` is the caller's reference and may be gone when the answer
  // runs. Only this text is kept, for the log.
  std::string text;
  for (const auto& entry : data) text += "\n" + entry.ToString() + "\n";
  Start(
      "StoreData",
      [text = std::move(text)](Slots& slots) {
        engine::Log::Info("{} - StoreData Success - data:\n{}", kPrefix, text);
        slots.storeDataSuccessCallback();
      },
      &Slots::storeDataFailCallback);
}

// The requested field names are ignored; the same three fields come back for any user.
void EditorPlSocialApiImplementation::GetData(const std::string&, const std::vector<std::string>&,
                                              const std::string& userId) {
  LogCall("GetData");
  AnswerStoredData(userId);
}

void EditorPlSocialApiImplementation::GetData(const std::string&, const std::vector<std::string>&,
                                              const std::vector<std::string>& userIds) {
  LogCall("GetData - userIds list");
  // The check is needed because front() on an empty vector is undefined.
  if (!userIds.empty()) AnswerStoredData(userIds.front());
}

// Both GetData overloads end here. The user id is captured by copy to outlive the call, and comes
// back in the record unchanged.
void EditorPlSocialApiImplementation::AnswerStoredData(const std::string& userId) {
  Start(
      "GetData",
      [userId](Slots& slots) {
        engine::Log::Info("{} - GetData Success", kPrefix);
        const Slots::RetrievedList answer{std::make_shared<PlSocialApiUtils::RetrievedData>(
            userId, std::vector<PlSocialApiUtils::DataToStore>{
                        {"games_won", int64_t{1}, false},
                        {"nickname", std::string("test_nickname"), false},
                        {"coins", int64_t{100}, false},
                    })};
        slots.getDataSuccessCallback(answer);
      },
      &Slots::getDataFailCallback);
}

void EditorPlSocialApiImplementation::SendNotification(const std::string&, const std::string&, const std::string&,
                                                       const std::string&) {
  LogCall("SendNotification");
  Start(
      "SendNotification",
      [](Slots& slots) {
        engine::Log::Info("{} - SendNotification Success", kPrefix);
        slots.sendNotificationSuccessCallback();
      },
      &Slots::sendNotificationFailCallback);
}

void EditorPlSocialApiImplementation::ListNotifications(const std::string&) {
  LogCall("ReceiveAllNotifications");
  Start(
      "ReceiveNotifications",
      [](Slots& slots) {
        engine::Log::Info("{} - ReceiveNotifications Success", kPrefix);
        const Slots::NotificationList messages{MessageFrom(kFirstMessage, kFirstMessage.messageId),
                                               MessageFrom(kSecondMessage, kSecondMessage.messageId)};
        slots.receiveAllNotificationsSuccessCallback(messages);
      },
      &Slots::receiveAllNotificationsFailCallback);
}

// Any id is found: the answer is the first canned message carrying the id that was asked for.
void EditorPlSocialApiImplementation::ReceiveNotification(const std::string&, const std::string& messageId) {
  LogCall("ReceiveNotification");
  Start(
      "ReceiveNotifications",
      [messageId](Slots& slots) {
        engine::Log::Info("{} - ReceiveNotifications Success", kPrefix);
        slots.receiveSingleNotoficationSuccessCallback(MessageFrom(kFirstMessage, messageId));
      },
      &Slots::receiveSingleNotificationFailCallback);
}

// Answers with the second canned message under the given id. Nothing is removed, so
// ListNotifications still returns both messages afterwards.
void EditorPlSocialApiImplementation::DeleteNotification(const std::string&, const std::string& messageId) {
  LogCall("ReceiveNotifications");
  Start(
      "ReceiveNotifications",
      [messageId](Slots& slots) {
        engine::Log::Info("{} - ReceiveNotifications Success", kPrefix);
        slots.deleteNotificationSuccessCallback(MessageFrom(kSecondMessage, messageId));
      },
      &Slots::deleteNotificationFailCallback);
}

void EditorPlSocialApiImplementation::GetUtcTime(const std::string&) {
  // Undefined has no special meaning here and fails like the other codes.
  if (forcedResponse != ErrorCode::Ok) {
    Reply([](Slots& slots) { slots.getUtcTimeFailCallback(); });
    return;
  }
  // Moves the tick count to the Unix epoch, then cuts it to whole seconds: a clock 2.5 seconds
  // past the epoch gives 2.
  const int64_t seconds = (GetWorld().GetWallClock().NowTicks() - engine::kUnixEpochTicks) / engine::kTicksPerSecond;
  Reply([seconds](Slots& slots) { slots.getUtcTimeSuccessCallback(Slots::UtcTime(std::chrono::seconds(seconds))); });
}

TORVANE_REGISTER(EditorPlSocialApiImplementation);
