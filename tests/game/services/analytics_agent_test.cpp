// The second analytics agent: what reaches the Android side for each event of the logger, and how a parameter
// dictionary travels as a map object.
#include "engine/scene/node.h"
#include "game/services/flurry_binding.h"
#include "game/services/torvane_logger.h"
#include "platform/java_bridge.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KVX::Flurry::FlurryBinding;

/// Writes every call on the Android side as one line: "Class.method(arg, ...)"; a map argument shows its entries.
struct RecordingBridge final : platform::JavaBridge {
  // Stands in for the Java map. Entries are kept as text in the order they were put, which a real
  // HashMap does not promise, so the tests can check the order in which the binding adds them.
  struct Map final : platform::JavaObject {
    // Accepts nothing but a two-argument put and answers any other call with a failure. Both
    // arguments must hold strings, since std::get throws on another alternative.
    engine::Status CallVoid(const std::string& method, const std::vector<platform::JavaValue>& arguments) override {
      if (method != "put" || arguments.size() != 2) return engine::Status::Failure("not a put");
      // The comma goes in front of each entry but the first: put(k, v) and then put(a, b) leave
      // "k=v,a=b".
      text +=
          (text.empty() ? "" : ",") + std::get<std::string>(arguments[0]) + "=" + std::get<std::string>(arguments[1]);
      return {};
    }
    std::string text;
  };
  struct Class final : platform::JavaClass {
    Class(RecordingBridge& bridge, std::string name) : bridge(bridge), name(std::move(name)) {}
    // Recorded as "(?)", a form none of the expected lines has, so a binding call that took this
    // route would fail the comparison.
    engine::Status CallStaticVoid(const std::string& method, const std::optional<std::string>&) override {
      bridge.calls.push_back(name + "." + method + "(?)");
      return {};
    }
    engine::Status CallStatic(const std::string& method, const std::vector<platform::JavaValue>& arguments) override {
      std::string line = name + "." + method + "(";
      for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ", ";
        // A value holds one alternative at a time, so at most one of these three tests adds text.
        // A bool is written as a word to match the expected lines.
        if (const auto* text = std::get_if<std::string>(&arguments[i])) line += *text;
        if (const auto* flag = std::get_if<bool>(&arguments[i])) line += *flag ? "true" : "false";
        if (const auto* object = std::get_if<const platform::JavaObject*>(&arguments[i])) {
          // The cast holds because NewObject makes nothing but Map. The text is read during the
          // call, so an entry put afterwards would not show in the line.
          line += "{" + static_cast<const Map*>(*object)->text + "}";
        }
      }
      bridge.calls.push_back(line + ")");
      // Counted here and taken back in the destructor, so the balance is zero only if each handle
      // makes exactly one CallStatic and is then destroyed. A leaked handle leaves it above zero.
      ++bridge.openClasses;
      return {};
    }
    ~Class() override { --bridge.openClasses; }
    RecordingBridge& bridge;
    std::string name;
  };
  std::unique_ptr<platform::JavaClass> FindClass(const std::string& name) override {
    return std::make_unique<Class>(*this, name);
  }
  std::unique_ptr<platform::JavaObject> NewObject(const std::string& name) override {
    mapClasses.push_back(name);
    return std::make_unique<Map>();
  }
  std::vector<std::string> calls;
  std::vector<std::string> mapClasses;
  int openClasses = 0;
};

class AnalyticsAgent : public ::testing::Test {
 protected:
  void SetUp() override { FlurryBinding::UseBridge(&bridge); }
  // The binding holds the bridge's address in static state, so it is cleared here, before the
  // fixture's member is destroyed.
  void TearDown() override { FlurryBinding::UseBridge(nullptr); }
  RecordingBridge bridge;
};

TEST_F(AnalyticsAgent, EachBindingCallReachesTheAgentClassWithItsArgumentsInOrder) {
  FlurryBinding::logEvent("a");
  // The flag is sent only when the caller passes one: "a" goes out alone, "b" with true.
  FlurryBinding::logEvent("b", true);
  FlurryBinding::logEvent("c", FlurryBinding::Params{});
  // "k" is given before "a", so a binding that sorted its keys would send {a=b,k=v} and fail.
  FlurryBinding::logEvent("d", {{"k", "v"}, {"a", "b"}}, false);
  FlurryBinding::endTimedEvent("e");
  FlurryBinding::endTimedEvent("f", {{"x", "1"}});
  const std::string agent = "com.flurry.android.FlurryAgent.";
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{agent + "logEvent(a)", agent + "logEvent(b, true)",
                                                    agent + "logEvent(c, {})", agent + "logEvent(d, {k=v,a=b}, false)",
                                                    agent + "endTimedEvent(e)", agent + "endTimedEvent(f, {x=1})"}));
  // An empty dictionary still sends a map; every map is a new one of the Java map class; every class handle is let go.
  EXPECT_EQ(bridge.mapClasses, std::vector<std::string>(3, "java.util.HashMap"));
  // Six calls each raised and lowered the count once.
  EXPECT_EQ(bridge.openClasses, 0);
}

TEST_F(AnalyticsAgent, LoggerEventsCarryTheirParametersInOrderAsText) {
  engine::testing::TestWorld world;
  auto* logger = world->CreateNode("Logger")->Add<TorvaneLogger>();
  ASSERT_EQ(TorvaneLogger::Instance(), logger);
  logger->LogBuy("car", "eu_2", 1, 250, 3);
  logger->LogPageTimed("garage");
  // Takes no page name: the event is ended by its own name, pageTimed, and without parameters.
  logger->EndPageTimed();
  logger->LogPlay("eu_1", 4, 12, 7, 9000, 1500, 2100);
  // The velocity is sent with two decimals, 123.456 as 123.46, while the counts stay whole and
  // zeros are still sent.
  logger->LogPlayData(800, 30, 12, 42, 4, 123.456f, 2100, 0, 0, 9);
  logger->LogPlayDataObstacles(1, 2, 3, 4);
  logger->LogDie("truck");
  logger->LogGift();
  const std::string agent = "com.flurry.android.FlurryAgent.";
  EXPECT_EQ(bridge.calls,
            (std::vector<std::string>{
                agent + "logEvent(itemBuy, {category=car,id=eu_2,owned=1,nggts=250,rank=3})",
                agent + "logEvent(pageTimed, {id=garage}, true)",
                agent + "endTimedEvent(pageTimed)",
                agent + "logEvent(play, {characterId=eu_1,rank=4,totalPlays=12,totalMissions=7,totalMeters=9000,"
                        "totalNuggetsEarned=1500,bestMeters=2100}, true)",
                agent + "logEvent(playData, {meters=800,nuggets=30,nuggetsEarnedPlay=12,nuggetsEarned=42,rank=4,"
                        "velocity=123.46,bestMeters=2100,numJumps=0,numCrouches=0,numTrackChanged=9})",
                agent + "logEvent(playDataObstacles, {upper=1,lower=2,right=3,left=4})",
                agent + "logEvent(died, {type=truck})",
                agent + "logEvent(gift)",
            }));
}

}  // namespace
