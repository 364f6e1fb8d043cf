/*
 * Checks two transports that work without a network, through the callback slots they report on.
 * The fixture owns the slots and a log hooked into them; a test calls an operation, moves the
 * world on by frames, and reads which slots ran and in what order. The editor transport answers
 * log-ins, scores, posts and data later, on scaled time and with fixed data, so those checks
 * depend on frame counts. The void transport is checked without a single frame, since its failures
 * come inside the calls.
 */
#include "engine/scene/node.h"
#include "game/online/editor_pl_social_api_implementation.h"
#include "game/online/void_pl_social_api_implementation.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using PlSocialApiUtils::ErrorCode;
using PlSocialApiUtils::LoginType;
using PlSocialApiUtils::ScoreType;

namespace {

/// Records which result slots ran, by name, and keeps the answers worth looking at.
struct SlotLog {
  // Each slot gets a lambda that captures this, so the log has to stay at one address for as long
  // as the slots can be called. The success slots for friends, stored data, sent messages and the
  // two message reads are left unset, so such an answer would leave no entry in calls.
  explicit SlotLog(PlSocialApiCallbacksHandler& slots) {
    slots.loginSuccessCallback.Set([this](const PlSocialApiUtils::LoginData& login) {
      calls.push_back("login");
      lastLogin = login;
    });
    slots.loginFailCallback.Set([this] { calls.push_back("loginFail"); });
    slots.getScoresSuccessCallback.Set([this](const PlSocialApiCallbacksHandler::ScoreList& rows) {
      calls.push_back("scores");
      lastScores = rows;
    });
    slots.getScoresFailCallback.Set([this] { calls.push_back("scoresFail"); });
    slots.postScoreSuccessCallback.Set([this] { calls.push_back("postScore"); });
    slots.postScoreFailCallback.Set([this] { calls.push_back("postScoreFail"); });
    slots.getDataSuccessCallback.Set([this](const PlSocialApiCallbacksHandler::RetrievedList& data) {
      calls.push_back("data");
      lastDataUser = data.empty() ? "" : data.front()->UserId();
    });
    slots.getDataFailCallback.Set([this] { calls.push_back("dataFail"); });
    slots.deleteNotificationSuccessCallback.Set([this](const PlSocialApiUtils::ReceivedNotificationPtr& message) {
      calls.push_back("deleted");
      lastMessage = message;
    });
    slots.deleteNotificationFailCallback.Set([this] { calls.push_back("deletedFail"); });
    slots.getUtcTimeSuccessCallback.Set([this](PlSocialApiCallbacksHandler::UtcTime) { calls.push_back("utc"); });
    slots.getUtcTimeFailCallback.Set([this] { calls.push_back("utcFail"); });
    slots.getFriendsFailCallback.Set([this] { calls.push_back("friendsFail"); });
    slots.storeDataFailCallback.Set([this] { calls.push_back("storeFail"); });
    slots.sendNotificationFailCallback.Set([this] { calls.push_back("sendFail"); });
    slots.receiveAllNotificationsFailCallback.Set([this] { calls.push_back("listFail"); });
    slots.receiveSingleNotificationFailCallback.Set([this] { calls.push_back("singleFail"); });
  }

  std::vector<std::string> calls;
  PlSocialApiUtils::LoginData lastLogin;
  PlSocialApiCallbacksHandler::ScoreList lastScores;
  std::string lastDataUser;
  PlSocialApiUtils::ReceivedNotificationPtr lastMessage;
};

class OfflineSocialApi : public testing::Test {
 protected:
  OfflineSocialApi() {
    editor = world->CreateNode("Editor")->Add<EditorPlSocialApiImplementation>();
    editor->SetCallbacksHandler(slots);
  }
  std::vector<int64_t> Scores() const {
    std::vector<int64_t> scores;
    for (const auto& row : log.lastScores) scores.push_back(row->Score());
    return scores;
  }

  engine::testing::TestWorld world;
  PlSocialApiCallbacksHandlerPtr slots = std::make_shared<PlSocialApiCallbacksHandler>();
  // Members are built in the order they are declared, so slots must stand above log, whose
  // constructor dereferences it. The fixture's constructor body runs after both.
  SlotLog log{*slots};
  EditorPlSocialApiImplementation* editor = nullptr;
};

TEST_F(OfflineSocialApi, EditorAnswersAfterAQuarterSecondWithTheCannedGuestWhateverTypeWasAsked) {
  editor->Login("key", LoginType::Facebook, "network-token");
  world.Step(14);  // 0.233 s
  EXPECT_TRUE(log.calls.empty());
  // At 60 frames a second the quarter second is 15 frames, so 14 must show nothing, and two more,
  // 0.267 s in all, must show the answer.
  world.Step(2);
  ASSERT_EQ(log.calls, std::vector<std::string>{"login"});
  EXPECT_EQ(log.lastLogin.Id(), "976B-5B0-414-8AD43E");
  EXPECT_EQ(log.lastLogin.Type(), LoginType::Guest);
  EXPECT_EQ(log.lastLogin.Expires(), 1394841600);
  EXPECT_EQ(log.lastLogin.Token().size(), 22u);
}

TEST_F(OfflineSocialApi, EditorPicksItsCannedRowsByRequestAndSharesThem) {
  editor->GetScores("t", true, false, ScoreType::Latest, 5, "lb", "");
  world.Step(20);
  ASSERT_EQ(log.lastScores.size(), 21u);
  for (size_t i = 0; i < log.lastScores.size(); ++i) EXPECT_EQ(log.lastScores[i]->Rank(), int64_t(i + 1));
  EXPECT_EQ(log.lastScores.front()->Id(), "TEST-001");
  EXPECT_EQ(log.lastScores.back()->Score(), 1);

  editor->GetScores("t", true, false, ScoreType::Latest, 5, "lb", "PT");
  world.Step(20);
  EXPECT_EQ(Scores(),
            (std::vector<int64_t>{605, 28, 506, 37, 19, 10, 99, 91, 82, 902, 803, 1001, 506, 407, 308, 209, 704, 1}));
  // Row 6 comes twice as the same record, and a change to it shows in later answers.
  EXPECT_EQ(log.lastScores[2], log.lastScores[12]);
  // The rank is written through the shared pointer. The next request asks for a different list,
  // where the same record stands at index 3, so finding the 99 there proves that answers hand out
  // the transport's own records and not copies.
  log.lastScores[2]->SetRank(99);
  editor->GetScores("t", true, true, ScoreType::Weekly, 5, "lb", "");
  world.Step(20);
  EXPECT_EQ(log.lastScores[3]->Id(), "TEST-006");
  EXPECT_EQ(log.lastScores[3]->Rank(), 99);
}

TEST_F(OfflineSocialApi, EditorForcedFailureFailsEachOperationButUndefinedLetsScoresThroughEmpty) {
  struct Case {
    ErrorCode forced;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{ErrorCode::InvalidToken, {"utcFail", "scoresFail", "postScoreFail", "dataFail"}},
                        Case{ErrorCode::Undefined, {"utcFail", "scores", "postScoreFail", "dataFail"}},
                        Case{ErrorCode::Ok, {"utc", "scores", "postScore", "data"}}}) {
    log.calls.clear();
    editor->forcedResponse = c.forced;
    editor->GetScores("t", true, false, ScoreType::Monthly, 5, "lb", "");
    editor->PostScore("t", "bacon", "me", 10, "lb", "");
    editor->GetData("t", {"level"}, std::vector<std::string>{"first", "second"});
    // Asked last but answered first, which is why each expected list starts with the UTC entry:
    // the other three answers wait for the clock. The size check before any frame proves that just
    // this one has come, and the 20 frames after it, 0.333 s, cover the quarter second.
    editor->GetUtcTime("t");  // answers inside the call
    ASSERT_EQ(log.calls.size(), 1u) << PlSocialApiUtils::ErrorCodeName(c.forced);
    world.Step(20);
    EXPECT_EQ(log.calls, c.expected) << PlSocialApiUtils::ErrorCodeName(c.forced);
    // With Undefined the posting, the data and the time fail, yet the success slot for scores
    // runs, so a success is no sign that there are rows.
    if (c.forced == ErrorCode::Undefined) {
      EXPECT_TRUE(log.lastScores.empty());
    }
    if (c.forced == ErrorCode::Ok) {
      EXPECT_EQ(log.lastDataUser, "first");
    }
  }
}

TEST_F(OfflineSocialApi, EditorAnswersWaitOutAPauseAndAStopButNotAnEmptyIdList) {
  editor->DeleteNotification("t", "asked-id");
  editor->GetData("t", {"level"}, std::vector<std::string>{});
  // The stop does not cancel the pending delete answer, and a time scale of 0 holds it back for 60
  // frames. With the scale at 1 again, 20 frames bring it. The data request without ids reaches
  // neither its success nor its failure slot in that time, so a caller cannot count on an answer
  // to an empty list.
  editor->StopAnyWWWRequest();
  world->Time().SetTimeScale(0);
  world.Step(60);
  EXPECT_TRUE(log.calls.empty());
  world->Time().SetTimeScale(1);
  world.Step(20);
  ASSERT_EQ(log.calls, std::vector<std::string>{"deleted"});
  EXPECT_EQ(log.lastMessage->MessageId(), "asked-id");
  EXPECT_EQ(log.lastMessage->SenderId(), "97BA-B10-D12-6AEF62");
  EXPECT_EQ(log.lastMessage->SendDate(), 45556789);
}

TEST_F(OfflineSocialApi, VoidFailsEveryOperationBeforeItReturns) {
  auto* transport = world->CreateNode("Void")->Add<VoidPlSocialApiImplementation>();
  transport->SetCallbacksHandler(slots);
  transport->Login("key", LoginType::Guest, "");
  transport->GetFriends("t");
  transport->GetScores("t", true, false, ScoreType::Latest, 5, "lb", "");
  transport->PostScore("t", "bacon", "me", 10, "lb", "");
  transport->StoreData("t", {});
  transport->GetData("t", {}, std::string("me"));
  transport->GetData("t", {}, std::vector<std::string>{"me"});
  transport->SendNotification("t", "you", "gift_fuel_notification", "1");
  transport->ListNotifications("t");
  transport->ReceiveNotification("t", "m");
  transport->DeleteNotification("t", "m");
  transport->GetUtcTime("t");
  // No frame is stepped here, so the entries prove that each failure came inside its call and in
  // call order. Twelve calls give twelve entries; dataFail stands twice because both GetData
  // overloads share one slot.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"loginFail", "friendsFail", "scoresFail", "postScoreFail", "storeFail",
                                                 "dataFail", "dataFail", "sendFail", "listFail", "singleFail",
                                                 "deletedFail", "utcFail"}));
}

}  // namespace
