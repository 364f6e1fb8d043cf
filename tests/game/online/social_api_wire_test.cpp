// The social API's wire protocol against a real HTTP server on loopback: the bytes of every request, and how each
// kind of bad answer ends.
#include "engine/io/http_client.h"
#include "engine/scene/node.h"
#include "game/core/app/test_services.h"
#include "game/online/http_pl_social_api_implementation.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "platform/social_api_service.h"
#include "support/loopback_server.h"
#include "support/test_world.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

using PlSocialApiUtils::LoginType;
using PlSocialApiUtils::ScoreType;

// One request as the server received it, with the leading "/v1/" already cut from the path, so
// tests compare against short paths such as "user/friends".
struct Seen {
  std::string method;
  std::string path;
  std::string contentType;
  std::string body;
};

/// Records every request under /v1/ and answers with the reply set for the case; a stall holds the answer until the
/// server stops.
class ApiServer {
 public:
  ApiServer() {
    // Runs on the server's side while the test thread steps frames, so everything it shares with
    // the test is touched under the server's mutex.
    auto handle = [this](const httplib::Request& request, httplib::Response& reply) {
      std::unique_lock lock(http_.Mutex());
      // The routes match only paths that begin with "/v1/", so cutting four characters cannot run
      // past the end. The request is recorded before any stall, so a stalled one still counts as
      // seen.
      seen_.push_back({request.method, request.path.substr(4), request.get_header_value("Content-Type"), request.body});
      // Ten seconds far outlasts the one-second total timeout of the fixture's client, so the
      // client gives up first.
      if (stall_) http_.Stall(lock, std::chrono::seconds(10));
      reply.status = status_;
      reply.set_content(reply_, "application/json");
    };
    http_.Routes().Post(R"(/v1/.*)", handle);
    http_.Routes().Get(R"(/v1/.*)", handle);
    http_.Listen();
  }
  // The reply stays in force for all later requests until the next call, so a stall must be
  // switched off by a further Answer.
  void Answer(std::string reply, int status = 200, bool stall = false) {
    std::lock_guard lock(http_.Mutex());
    reply_ = std::move(reply);
    status_ = status;
    stall_ = stall;
  }
  // Returns a copy taken under the lock, because the handler may append to the list while the
  // caller is still reading.
  std::vector<Seen> Seen_() {
    std::lock_guard lock(http_.Mutex());
    return seen_;
  }
  std::string Address() const { return http_.Url("/v1/"); }

 private:
  bool stall_ = false;
  std::vector<Seen> seen_;
  std::string reply_ = R"({"error":"ok"})";
  int status_ = 200;
  // Declared last so that it is destroyed first, while the reply and the list that the handler
  // uses still exist.
  engine::testing::LoopbackServer http_;
};

/// The digest that the system's openssl computes, in lower-case hex.
std::string OpensslHmacMd5(const std::string& key, const std::string& message) {
  // printf '%s' adds no newline, so the digest covers exactly the bytes of the message. Error
  // output is dropped, so a missing openssl yields an empty string instead of noise.
  const std::string command = fmt::format("printf '%s' '{}' | openssl dgst -md5 -hmac '{}' 2>/dev/null", message, key);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char buffer[256] = {};
  std::string out;
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  // The digest follows the last "= ", whatever label comes before it: "(stdin)= 9a0b" gives "9a0b"
  // once the line end is trimmed. Output without that mark counts as failure and gives an empty
  // string.
  const size_t equals = out.rfind("= ");
  if (equals == std::string::npos) return {};
  std::string digest = out.substr(equals + 2);
  while (!digest.empty() && (digest.back() == '\n' || digest.back() == '\r')) digest.pop_back();
  return digest;
}

// Wires the social API manager to the loopback server: requests go from the manager's
// implementation through the HTTP service and client, and outcomes come back through the manager's
// callback handler. Nothing advances by itself; a test must step frames after each call.
class SocialApiWire : public testing::Test {
 protected:
  SocialApiWire() {
    PlSocialApiManager::ResetInstance();
    // One second for the whole request lets a stalled answer fail well inside the four seconds
    // that StepUntil waits by default.
    http =
        std::make_unique<engine::HttpClient>(engine::HttpLimits{.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 1});
    service = std::make_unique<platform::HttpSocialApiService>(*http, server.Address());
    // Only a raw pointer is handed over; the fixture keeps ownership, so the pointer must be
    // withdrawn before the service dies.
    HttpPlSocialApiImplementation::UseService(service.get());
    engine::Node* node = world->CreateNode("SocialApi");
    data = node->Add<TorvanePlSocialApiData>();
    data->levelPropertyName = "level";
    data->experiencePropertyName = "experience";
    manager = node->Add<PlSocialApiManager>();
    transport = manager->Implementation();
  }
  ~SocialApiWire() override {
    // The destructor's body runs before the members are destroyed, so the shared service pointer
    // is cleared while the service still exists.
    HttpPlSocialApiImplementation::UseService(nullptr);
    PlSocialApiManager::ResetInstance();
  }
  /// Frames until `done`, each one short, for at most `seconds` of real time.
  double StepUntil(const std::function<bool()>& done, double seconds = 4) {
    const auto start = std::chrono::steady_clock::now();
    double longest = 0;
    // Reaching the time limit is not reported, so callers must check the outcome themselves. If
    // the condition already holds, no frame runs and the result is 0.
    while (!done() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
      const auto before = std::chrono::steady_clock::now();
      http->Poll();
      world.Step();
      // Taken before the sleep, so the result is the longest time spent in one Poll and Step
      // together, without the two-millisecond pause.
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
  }
  void StepUntilSeen(size_t count) {
    // The server records a request before it answers, so the count alone could be reached while
    // the client is still waiting. Requiring nothing in flight as well keeps one case from
    // overlapping the next.
    StepUntil([&] { return server.Seen_().size() >= count && http->InFlight() == 0; });
  }

  torvane::testing::TestServices services;
  engine::testing::TestWorld world;
  ApiServer server;
  // The service is built on this client, so it is declared after it and destroyed before it.
  std::unique_ptr<engine::HttpClient> http;
  std::unique_ptr<platform::HttpSocialApiService> service;
  TorvanePlSocialApiData* data = nullptr;
  PlSocialApiManager* manager = nullptr;
  PlSocialApiImplementation* transport = nullptr;
};

TEST_F(SocialApiWire, EveryOperationSendsItsBodyByteForByte) {
  struct Case {
    std::function<void(PlSocialApiImplementation&)> send;
    std::string method;
    std::string path;
    std::string body;
  };
  // Bodies are compared as text, so key order and spacing count too. A guest login leaves out the
  // token it is given, and an empty country is sent as "all".
  const std::vector<Case> cases{
      {[](auto& t) { t.Login("key1", LoginType::Guest, "ignored"); }, "POST", "user/authenticate",
       R"({"api_key":"key1"})"},
      {[](auto& t) { t.Login("key1", LoginType::Facebook, "fbT"); }, "POST", "user/authenticate",
       R"({"api_key":"key1","facebook_token":"fbT"})"},
      {[](auto& t) { t.Login("key1", LoginType::Google, "gT"); }, "POST", "user/authenticate",
       R"({"api_key":"key1","googleplus_token":"gT"})"},
      {[](auto& t) { t.GetFriends("tok"); }, "POST", "user/friends", R"({"token":"tok"})"},
      {[](auto& t) { t.GetScores("tok", true, false, ScoreType::Weekly, 49, "lb_eu", ""); }, "POST", "scores/retrieve",
       R"({"token":"tok","topscores":true,"friends":false,"type":"weekly","spread":49,"country":"all","leaderboard":"lb_eu"})"},
      {[](auto& t) { t.GetScores("tok", false, true, ScoreType::Monthly, 0, "lb_ny", "current"); }, "POST",
       "scores/retrieve",
       R"({"token":"tok","topscores":false,"friends":true,"type":"monthly","spread":0,"country":"current","leaderboard":"lb_ny"})"},
      {[](auto& t) {
         t.StoreData("tok", {PlSocialApiUtils::DataToStore("level", int64_t{7}, true),
                             PlSocialApiUtils::DataToStore("nick", std::string("Zo\xc3\xab"), false),
                             PlSocialApiUtils::DataToStore("none", std::monostate{}, false)});
       },
       "POST", "data/store",
       R"({"token":"tok","fields":[{"name":"level","value":7,"public":true},{"name":"nick","value":"Zo\u00eb","public":false},{"name":"none","value":null,"public":false}]})"},
      {[](auto& t) { t.GetData("tok", std::vector<std::string>{}, std::string()); }, "POST", "data/retrieve",
       R"({"token":"tok"})"},
      {[](auto& t) { t.GetData("tok", {"level"}, std::string("u1")); }, "POST", "data/retrieve",
       R"({"token":"tok","fields":["level"],"user_id":"u1"})"},
      {[](auto& t) {
         // A list of ids is sent as "user_ids", a single string as "user_id". The neighbouring
         // cases show that an empty string, an empty id list or an empty field list drops its key
         // altogether.
         t.GetData("tok", {"level", "experience"}, std::vector<std::string>{"u1", "u2"});
       },
       "POST", "data/retrieve", R"({"token":"tok","fields":["level","experience"],"user_ids":["u1","u2"]})"},
      {[](auto& t) { t.GetData("tok", {"level"}, std::vector<std::string>{}); }, "POST", "data/retrieve",
       R"({"token":"tok","fields":["level"]})"},
      {[](auto& t) { t.SendNotification("tok", "u9", "gift_fuel_notification", "1"); }, "POST", "mailbox/send",
       R"({"token":"tok","recipient_id":"u9","content_type":"gift_fuel_notification","payload":"1"})"},
      {[](auto& t) { t.ListNotifications("tok"); }, "POST", "mailbox/list", R"({"token":"tok"})"},
      {[](auto& t) { t.ReceiveNotification("tok", "m1"); }, "POST", "mailbox/retrieve",
       R"({"token":"tok","message_id":"m1","retain":true})"},
      {[](auto& t) { t.DeleteNotification("tok", "m1"); }, "POST", "mailbox/retrieve",
       R"({"token":"tok","message_id":"m1","retain":false})"},
      {[](auto& t) { t.GetUtcTime("tok"); }, "GET", "timestamp", ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].send(*transport);
    // Requests go out one at a time, so entry i of the server's list belongs to case i.
    StepUntilSeen(i + 1);
    const std::vector<Seen> seen = server.Seen_();
    // Must stop the test on a mismatch, since the lines below index the list with i.
    ASSERT_EQ(seen.size(), i + 1) << cases[i].path;
    EXPECT_EQ(seen[i].method, cases[i].method) << cases[i].path;
    EXPECT_EQ(seen[i].path, cases[i].path);
    EXPECT_EQ(seen[i].body, cases[i].body) << cases[i].path;
    if (cases[i].method == "POST") {
      EXPECT_EQ(seen[i].contentType, "application/x-www-form-urlencoded");
    }
  }
}

// The expected signature is the HMAC-MD5 of "user:score" under the given key, so the first case
// signs "user42:12345" with "bacon-key".
TEST_F(SocialApiWire, PostedScoreIsSignedAsOpensslComputesIt) {
  if (OpensslHmacMd5("k", "m").empty()) GTEST_SKIP() << "openssl is not installed";
  struct Case {
    std::string key, user;
    int64_t score;
  };
  std::vector<std::string> bacons;
  // The first case is the baseline, and the next three change the user, the score and the key, one
  // at a time. The last checks that a negative score is signed with its sign, as "user42:-7".
  for (const Case& c :
       {Case{"bacon-key", "user42", 12345}, Case{"bacon-key", "user43", 12345}, Case{"bacon-key", "user42", 12346},
        Case{"other", "user42", 12345}, Case{"bacon-key", "user42", -7}}) {
    transport->PostScore("tok", c.key, c.user, c.score, "lb_as", "current");
    StepUntilSeen(bacons.size() + 1);
    const std::string bacon = OpensslHmacMd5(c.key, fmt::format("{}:{}", c.user, c.score));
    // An MD5 digest is 16 bytes, hence 32 hex digits. This stops a failed openssl run from being
    // taken as the expected signature.
    ASSERT_EQ(bacon.size(), 32u);
    EXPECT_EQ(server.Seen_().back().body,
              fmt::format(R"({{"token":"tok","score":{},"bacon":"{}","leaderboard":"lb_as","country":"current"}})",
                          c.score, bacon));
    bacons.push_back(bacon);
  }
  // Each of user, score and key changes the signature.
  for (size_t i = 1; i < 4; ++i) EXPECT_NE(bacons[i], bacons[0]);
}

TEST_F(SocialApiWire, EveryBadAnswerEndsInTheFailureSlotWithoutHoldingAFrame) {
  struct Case {
    const char* what;
    std::string reply;
    int status;
    bool stall;
    bool refused;
  };
  // "Ok" differs from the accepted "ok" only in case and must still fail. The odd data has a
  // number as its user id, and the server error carries a well-formed body, so there the status
  // alone must cause the failure.
  const std::vector<Case> cases{
      {"error word", R"({"error":"invalid_token","data":null,"error_list":["expired"]})", 200, false, false},
      {"unknown word", R"({"error":"Ok"})", 200, false, false},
      {"junk", "<html>oops", 200, false, false},
      {"not an object", "[1,2]", 200, false, false},
      {"odd data", R"({"error":"ok","data":{"user_id":5}})", 200, false, false},
      {"server error", R"({"error":"ok","data":[]})", 500, false, false},
      {"stall", "", 200, true, false},
      {"refused", "", 200, false, true},
  };
  for (const Case& c : cases) {
    server.Answer(c.reply, c.status, c.stall);
    // Lives outside the if block because the implementation uses it through a raw pointer until
    // the fixture's service is put back at the end of the iteration.
    std::unique_ptr<platform::HttpSocialApiService> refused;
    if (c.refused) {
      // A port that was just free: nothing listens there.
      httplib::Server probe;
      const int port = probe.bind_to_any_port("127.0.0.1");
      probe.stop();
      refused = std::make_unique<platform::HttpSocialApiService>(*http, fmt::format("http://127.0.0.1:{}/v1/", port));
      HttpPlSocialApiImplementation::UseService(refused.get());
    }
    int failures = 0;
    int successes = 0;
    // The callbacks refer to this iteration's counters, so each case installs its own pair.
    manager->CallbacksHandler()->loginFailCallback.Set([&] { ++failures; });
    manager->CallbacksHandler()->loginSuccessCallback.Set([&](const PlSocialApiUtils::LoginData&) { ++successes; });
    transport->Login("key", LoginType::Guest, "");
    const double longestFrame = StepUntil([&] { return failures + successes > 0; });
    // Exactly one failure also rules out silence: if no callback came before StepUntil gave up,
    // the count would be 0.
    EXPECT_EQ(failures, 1) << c.what;
    EXPECT_EQ(successes, 0) << c.what;
    // A quarter of a second lies well below the client's one-second timeout, so a frame that
    // blocked until a stalled request timed out would be caught here.
    EXPECT_LT(longestFrame, 0.25) << c.what;
    HttpPlSocialApiImplementation::UseService(service.get());
  }
}

}  // namespace
