/*
 * Drives HttpClient against a real server in the same process and checks replies, failures,
 * limits, callbacks and the late loading of the network library. Nothing moves on the client's
 * side unless the test calls Poll, so most tests start requests, hand them to Pump and then read
 * the handle. BehaviourServer's handlers run apart from the test's thread, which is why its
 * counter is atomic and its flag is guarded by a mutex. The two library tests run in death-test
 * processes, because what a process has loaded cannot be reset between tests.
 */
#include "engine/io/http_client.h"

#include "engine/base/log.h"
#include "support/loopback_server.h"
#include "support/mapped_libraries.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// 2 << 20 is 2 MiB, or 2,097,152 bytes, a multiple of the 64 KiB chunks that /big-chunked sends,
// so both big routes give exactly this size.
constexpr size_t kBigReplyBytes = 2 << 20;
constexpr size_t kHalfBytes = 96 * 1024;

// A server on 127.0.0.1 with a route for each behaviour under test. /stall holds its reply until the test ends.
class BehaviourServer {
 public:
  // The server can be passed in so that the certificate test can serve the same routes over TLS.
  // The routes are set up before Listen, so no request can arrive ahead of them.
  explicit BehaviourServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : http_(std::move(server)) {
    httplib::Server& routes = http_.Routes();
    routes.Get("/hello", [this](const httplib::Request&, httplib::Response& reply) {
      // Hits counts requests to /hello alone; the other routes leave it unchanged.
      ++hits_;
      reply.set_content("hello", "text/plain");
    });
    routes.Post("/echo", [](const httplib::Request& request, httplib::Response& reply) {
      // Sends back the content type with the body, so that a test can check both from one reply.
      reply.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& reply) {
      reply.status = 404;
      reply.set_content("no such page", "text/plain");
    });
    routes.Get("/big", [](const httplib::Request&, httplib::Response& reply) {
      reply.set_content(std::string(kBigReplyBytes, 'b'), "application/octet-stream");
    });
    routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& reply) {
      // A chunked reply announces no length, so the client can find it too long only by counting
      // what arrives. The provider is called again with a growing offset: 32 chunks of 64 KiB
      // reach 2 MiB, and the next call ends the reply.
      reply.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= kBigReplyBytes) {
          sink.done();
          return true;
        }
        const std::string chunk(64 * 1024, 'c');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Half the reply at once and the rest only once the test sends it; its size is announced.
    routes.Get("/halves", [this](const httplib::Request&, httplib::Response& reply) {
      reply.set_content_provider(2 * kHalfBytes, "application/octet-stream",
                                 [this](size_t offset, size_t, httplib::DataSink& sink) {
                                   // The first call has offset 0 and sends 98,304 bytes of 'a' at
                                   // once. The next has offset 98,304 and waits for secondHalf_
                                   // before sending as many bytes of 'z', so the test decides how
                                   // long the reply stays half done.
                                   if (offset >= kHalfBytes) {
                                     std::unique_lock lock(http_.Mutex());
                                     http_.Stall(lock, std::chrono::seconds(5), [this] { return secondHalf_; });
                                   }
                                   const std::string half(kHalfBytes, offset < kHalfBytes ? 'a' : 'z');
                                   return sink.write(half.data(), half.size());
                                 });
    });
    routes.Get("/to-file",
               [](const httplib::Request&, httplib::Response& reply) { reply.set_redirect("file:///etc/hostname"); });
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& reply) {
      std::unique_lock lock(http_.Mutex());
      http_.Stall(lock, std::chrono::seconds(5));
      reply.set_content("late", "text/plain");
    });
    http_.Listen();
  }

  std::string Url(std::string_view path, std::string_view scheme = "http") const { return http_.Url(path, scheme); }
  int Hits() const { return hits_; }
  void SendSecondHalf() {
    {
      // The flag changes under the same mutex that the waiting handler holds while it tests it, so
      // the change cannot slip between that test and the wait. The inner block releases the lock
      // before Wake.
      std::lock_guard lock(http_.Mutex());
      secondHalf_ = true;
    }
    http_.Wake();
  }

 private:
  bool secondHalf_ = false;
  std::atomic<int> hits_ = 0;
  // Declared last, so it is destroyed first, while the flag and the counter that its handlers
  // reach through this still exist.
  testing::LoopbackServer http_;
};

// Polls like a game loop until the request is done; records the longest single Poll.
struct Pump {
  // Returns false at the deadline instead of hanging, so callers wrap it in ASSERT_TRUE. The sleep
  // is left out of the measured time, so longestPoll holds the cost of Poll alone, and it keeps
  // its maximum over several calls.
  bool Until(HttpClient& client, const HttpRequest& request, double seconds = 10) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!request.Done() && Clock::now() < deadline) {
      const auto start = Clock::now();
      client.Poll();
      longestPoll = std::max(longestPoll, Clock::now() - start);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.Done();
  }
  // Polls for a fixed time whatever the requests do, to give an unwanted callback the chance to
  // show itself.
  void For(HttpClient& client, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  Clock::duration longestPoll{};
};

TEST(HttpClient, GetsAndPostsOverLoopback) {
  BehaviourServer server;
  HttpClient client;
  Pump pump;
  HttpHandle get = client.Get(server.Url("/hello"));
  const std::pair<std::string_view, std::string_view> fields[] = {{"name", "Zoë & co"}, {"score", "12"}};
  HttpHandle form = client.Post(server.Url("/echo"), FormEncode(fields));
  HttpHandle json = client.Post(server.Url("/echo"), R"({"a":1})", "application/json");
  // The three requests are in flight together. The loop waits for them in turn, and one that has
  // finished by then passes at once.
  for (const HttpHandle& request : {get, form, json}) ASSERT_TRUE(pump.Until(client, *request)) << request->Url();

  EXPECT_TRUE(get->Succeeded()) << get->Error();
  EXPECT_EQ(get->StatusCode(), 200);
  EXPECT_EQ(get->Text(), "hello");
  EXPECT_EQ(get->Bytes().size(), 5u);
  // The form encoder works on UTF-8 bytes: ë becomes %C3%AB, a space %20 rather than a plus sign,
  // and the ampersand inside the value %26, so that it does not split the field. The content type
  // is the one Post uses when none is given.
  EXPECT_EQ(form->Text(), "application/x-www-form-urlencoded|name=Zo%C3%AB%20%26%20co&score=12");
  EXPECT_EQ(json->Text(), R"(application/json|{"a":1})");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClient, ReportsFailedRepliesWithStatusAndBody) {
  BehaviourServer server;
  HttpClient client;
  Pump pump;
  HttpHandle missing = client.Get(server.Url("/missing"));
  ASSERT_TRUE(pump.Until(client, *missing));
  // A 404 counts as a failure although the exchange itself worked, and the status and body stay
  // readable so that a caller can show what the server said.
  EXPECT_FALSE(missing->Succeeded());
  EXPECT_EQ(missing->StatusCode(), 404);
  EXPECT_EQ(missing->Error(), "HTTP 404");
  EXPECT_EQ(missing->Text(), "no such page");

  // A port that was just free: nothing listens there.
  const std::string closedUrl = [] {
    // The address leaves the port at 0, so bind picks a free one and getsockname reads it back.
    // The socket never listens and is closed, so a connection to that port is refused.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port));
  }();
  HttpHandle refused = client.Get(closedUrl);
  ASSERT_TRUE(pump.Until(client, *refused));
  EXPECT_FALSE(refused->Error().empty());
  // Status 0 means that no HTTP reply came at all, which tells a refused connection from an error
  // status.
  EXPECT_EQ(refused->StatusCode(), 0);
}

TEST(HttpClient, TimesOutAStalledServerWithoutBlockingAFrame) {
  BehaviourServer server;
  // The 0.3 s total limit is the one under test. /stall is told to hold its reply for up to 5 s,
  // so a wait below 3 s shows that the client gave up by itself, and the lower bound of 0.25 s
  // leaves a little room for timer rounding.
  HttpClient client(HttpLimits{.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 0.3});
  Pump pump;
  const auto start = Clock::now();
  HttpHandle stalled = client.Get(server.Url("/stall"));
  ASSERT_TRUE(pump.Until(client, *stalled));
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_NE(stalled->Error().find("timed out"), std::string::npos) << stalled->Error();
  EXPECT_GE(waited, 0.25);
  EXPECT_LT(waited, 3.0);
  EXPECT_LT(pump.longestPoll, std::chrono::milliseconds(100)) << "a Poll waited on the network";
}

TEST(HttpClient, ReportsTheShareOfAReplyReceivedAtEachPollWithoutWaitingForTheRest) {
  BehaviourServer server;
  HttpClient client;
  HttpHandle halves = client.Get(server.Url("/halves"));
  HttpHandle stalled = client.Get(server.Url("/stall"));
  EXPECT_EQ(halves->Progress(), 0);
  Clock::duration longestPoll{};
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // Pump waits for Done, so this loop polls by hand and stops as soon as the first half is in. It
  // also ends if the request finishes early or 10 s pass, and the checks below then fail with the
  // reason.
  while (halves->BytesReceived() < kHalfBytes && !halves->Done() && Clock::now() < deadline) {
    const auto start = Clock::now();
    client.Poll();
    longestPoll = std::max(longestPoll, Clock::now() - start);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(halves->Done()) << halves->Error();
  // Exact equality is possible because the server sends nothing past the first half until
  // SendSecondHalf: 98,304 of 196,608 bytes gives a progress of 0.5.
  EXPECT_EQ(halves->BytesReceived(), kHalfBytes);
  EXPECT_EQ(halves->BytesExpected(), 2 * kHalfBytes);
  EXPECT_FLOAT_EQ(halves->Progress(), 0.5f);
  EXPECT_LT(longestPoll, std::chrono::milliseconds(100)) << "a Poll waited for the rest";
  EXPECT_EQ(stalled->BytesExpected(), 0u) << "no reply yet, so no size";
  EXPECT_EQ(stalled->Progress(), 0);

  server.SendSecondHalf();
  Pump pump;
  ASSERT_TRUE(pump.Until(client, *halves));
  EXPECT_TRUE(halves->Succeeded()) << halves->Error();
  EXPECT_EQ(halves->Text().size(), 2 * kHalfBytes);
  EXPECT_EQ(halves->Text().back(), 'z');
  EXPECT_EQ(halves->Progress(), 1);
}

// The cap is inclusive: with a limit of 2,097,151 bytes the 2,097,152-byte reply fails, and with
// one byte more it passes. Both routes are tried, since one announces its length up front and the
// other does not. A refused reply leaves no partial text behind.
TEST(HttpClient, RefusesRepliesOverTheSizeCap) {
  BehaviourServer server;
  Pump pump;
  for (const char* path : {"/big", "/big-chunked"}) {
    SCOPED_TRACE(path);
    HttpClient capped(HttpLimits{.maxReplyBytes = kBigReplyBytes - 1});
    HttpHandle tooBig = capped.Get(server.Url(path));
    ASSERT_TRUE(pump.Until(capped, *tooBig));
    EXPECT_NE(tooBig->Error().find("cap"), std::string::npos) << tooBig->Error();
    EXPECT_TRUE(tooBig->Text().empty());

    HttpClient roomy(HttpLimits{.maxReplyBytes = kBigReplyBytes});
    HttpHandle fits = roomy.Get(server.Url(path));
    ASSERT_TRUE(pump.Until(roomy, *fits));
    EXPECT_TRUE(fits->Succeeded()) << fits->Error();
    EXPECT_EQ(fits->Text().size(), kBigReplyBytes);
  }
}

// All the callbacks that must stay silent share one counter, checked once at the end of the
// polling and again after a client is destroyed. The kept request proves that callbacks do run in
// the same client under the same polling, so a zero is not just the sign of a client that calls
// nobody.
TEST(HttpClient, NeverCallsBackAfterAnAbortADroppedHandleOrADeadOwner) {
  BehaviourServer server;
  HttpClient client;
  Pump pump;
  int calls = 0;
  const auto count = [&calls](const HttpRequest&) { ++calls; };

  HttpHandle aborted = client.Get(server.Url("/stall"));
  aborted->OnDone(count);
  // Abort takes effect at once: the handle is done and has its error before any Poll.
  aborted->Abort();
  EXPECT_TRUE(aborted->Done());
  EXPECT_EQ(aborted->Error(), "aborted");

  HttpHandle dropped = client.Get(server.Url("/hello"));
  dropped->OnDone(count);
  dropped.reset();

  bool ownerAlive = true;
  HttpHandle orphaned = client.Get(server.Url("/hello"));
  // The second argument is asked whether the owner is still alive. Once it says no, the callback
  // is withheld, yet the request itself runs to the end and succeeds.
  orphaned->OnDone(count, [&ownerAlive] { return ownerAlive; });
  ownerAlive = false;

  HttpHandle kept = client.Get(server.Url("/hello"));
  int keptCalls = 0;
  // Adds the bool, so the count reaches 1 only if the callback ran once and the request had
  // succeeded by then.
  kept->OnDone([&keptCalls](const HttpRequest& request) { keptCalls += request.Succeeded(); }, [] { return true; });

  ASSERT_TRUE(pump.Until(client, *orphaned));
  ASSERT_TRUE(pump.Until(client, *kept));
  pump.For(client, 0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(keptCalls, 1);
  EXPECT_TRUE(orphaned->Succeeded());
  EXPECT_EQ(client.InFlight(), 0u);
  // Three requests went to /hello. The dropped one may or may not have reached the server before
  // its handle went, so this is an upper bound.
  EXPECT_LE(server.Hits(), 3);

  // Requests still running when the client closes end without calling back.
  auto closing = std::make_unique<HttpClient>();
  HttpHandle cut = closing->Get(server.Url("/stall"));
  cut->OnDone(count);
  // One Poll lets the request get under way before the client is destroyed. The handle outlives
  // its client and must still give a final state and an error.
  closing->Poll();
  closing.reset();
  EXPECT_TRUE(cut->Done());
  EXPECT_FALSE(cut->Error().empty());
  EXPECT_EQ(calls, 0);
}

TEST(HttpClient, SpeaksOnlyHttpAndHttps) {
  BehaviourServer server;
  HttpClient client;
  Pump pump;
  // These fail inside Get, with no Poll and nothing in flight. "httpx" catches a check that merely
  // compares the start of the address, and the address without a scheme must not be taken for http
  // by default.
  for (const std::string& url :
       {std::string("ftp://127.0.0.1/file"), std::string("file:///etc/hostname"), std::string("gopher://127.0.0.1/"),
        std::string("127.0.0.1/hello"), std::string("httpx://127.0.0.1/"), std::string()}) {
    HttpHandle request = client.Get(url);
    EXPECT_TRUE(request->Done()) << url;
    EXPECT_NE(request->Error().find("only http and https"), std::string::npos) << url << ": " << request->Error();
  }
  EXPECT_EQ(client.InFlight(), 0u);

  HttpHandle upperCase = client.Get(server.Url("/hello", "HTTP"));
  ASSERT_TRUE(pump.Until(client, *upperCase));
  EXPECT_TRUE(upperCase->Succeeded()) << upperCase->Error();

  // The first address is allowed and its redirect is not: the scheme rule has to hold for the
  // target too, or a server could point the client at a local file.
  HttpHandle redirected = client.Get(server.Url("/to-file"));
  ASSERT_TRUE(pump.Until(client, *redirected));
  EXPECT_FALSE(redirected->Succeeded()) << redirected->Error();
  EXPECT_EQ(redirected->Text().find("localhost"), std::string::npos);
}

TEST(HttpClient, RefusesAServerWhoseCertificateItCannotVerify) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tls-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string key = (folder / "key.pem").string();
  const std::string certificate = (folder / "certificate.pem").string();
  // Makes a self-signed certificate that names the server's own address. No trusted authority has
  // signed it, so verification must fail.
  const std::string command = fmt::format(
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '{}' -out '{}' >/dev/null 2>&1",
      key, certificate);
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate here";
  {
    // The inner block shuts the server down before the folder with its key and certificate is
    // removed.
    BehaviourServer server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()));
    HttpClient client;
    Pump pump;
    HttpHandle request = client.Get(server.Url("/hello", "https"));
    ASSERT_TRUE(pump.Until(client, *request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    // Zero hits shows that the client stopped at the handshake, before any request reached a
    // handler.
    EXPECT_EQ(server.Hits(), 0);
  }
  std::filesystem::remove_all(folder);
}

// Ends a fresh process (a death test's) with 0, or with 1 after saying what went wrong.
void Require(bool holds, const std::string& what) {
  if (holds) return;
  // The text goes to stderr, which gtest shows when the death test fails. A failed EXPECT in the
  // child would not reach the parent's result, so the exit code carries the verdict.
  std::fprintf(stderr, "%s\n", what.c_str());
  // Ends at once without running destructors or exit handlers, so the running server cannot hold
  // the process up.
  std::_Exit(1);
}

// Each in a process of its own, as the game starts: nothing has loaded the network library before.
TEST(HttpClient, LoadsTheNetworkLibraryOnlyWithTheFirstRequestToAnHttpAddress) {
  // The "threadsafe" style runs the test program anew for the child instead of only forking it. A
  // plain fork would inherit whatever libraries earlier tests had loaded, and the check for an
  // unmapped library would mean nothing.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        BehaviourServer server;
        HttpClient client;
        client.Poll();
        HttpHandle refused = client.Get("file:///etc/hostname");
        Require(refused->Done() && !refused->Succeeded(), "a file address was not refused");
        Require(testing::MappedNetworkLibrary().empty(),
                "loaded before any request: " + testing::MappedNetworkLibrary());

        Pump pump;
        HttpHandle hello = client.Get(server.Url("/hello"));
        Require(pump.Until(client, *hello) && hello->Succeeded(), "the first request failed: " + hello->Error());
        Require(!testing::MappedNetworkLibrary().empty(), "the request was answered, yet no network library is mapped");
        // A second client shares the loaded library and opens its own session.
        HttpClient second;
        HttpHandle again = second.Get(server.Url("/hello"));
        Require(pump.Until(second, *again) && again->Text() == "hello", "a second client failed: " + again->Error());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The missing library is named before the first request, since that request is what triggers
// loading. Both requests must then fail with the reason, while the log holds one error: the load
// failure is logged once and not again for the second request. Zero hits and nothing in flight
// show that no request left the client.
TEST(HttpClient, FailsEveryRequestWithTheReasonWhenTheNetworkLibraryCannotBeLoaded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Log::Reset();
        Log::SetConsoleLevel(LogLevel::Error);
        UseNetworkLibrary("libtorvane-missing-network.so.0");
        BehaviourServer server;
        HttpClient client;
        HttpHandle get = client.Get(server.Url("/hello"));
        HttpHandle post = client.Post(server.Url("/echo"), "a=1");
        client.Poll();
        for (const HttpHandle& request : {get, post}) {
          Require(request->Done() && !request->Succeeded() && request->StatusCode() == 0, "a request did not fail");
          // Looks for the library's name and the phrase separately, so the wording around them may
          // change.
          Require(request->Error().find("libtorvane-missing-network.so.0") != std::string::npos &&
                      request->Error().find("cannot be loaded") != std::string::npos,
                  "the reason is not given: " + request->Error());
        }
        Require(Log::ErrorCount() == 1, fmt::format("{} errors logged, not one", Log::ErrorCount()));
        Require(server.Hits() == 0 && client.InFlight() == 0, "something was sent");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// An empty base gives no address at all, so a service without one can be told from a service at a
// real address. Otherwise base and path are joined by exactly one slash, whether both, one or
// neither brings it, and an empty path adds nothing.
TEST(HttpClient, TreatsAnEmptyBaseAddressAsNotUsed) {
  EXPECT_EQ(ServiceUrl("", "/scores"), std::nullopt);
  EXPECT_EQ(ServiceUrl("https://example.test/api/", "/scores"), "https://example.test/api/scores");
  EXPECT_EQ(ServiceUrl("https://example.test/api", "scores"), "https://example.test/api/scores");
  EXPECT_EQ(ServiceUrl("https://example.test", ""), "https://example.test");
}

}  // namespace
}  // namespace engine
