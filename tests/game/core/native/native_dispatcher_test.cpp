/*
 * Checks how a text sent to a dispatcher's node as a "dispatch" message becomes a call of a
 * registered callback, and how the native bindings answer with and without a helper object
 * installed. The dispatcher tests build a TestWorld, let Instance() create the node in it,
 * register lambdas and send texts made of an event name, a bar and a payload. The tests that need
 * a native side put a LocalNativeHelpers into the app services by pointer, and take it out with
 * ResetAppServices before it goes out of scope.
 */
#include "game/core/native/native_dispatcher.h"

#include "engine/scene/node.h"
#include "game/core/app/app_services.h"
#include "game/core/native/local_alert_dialog.h"
#include "game/core/native/native_bindings.h"
#include "platform/local_native_helpers.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using Payload = std::optional<std::string>;

TEST(NativeDispatcher, SplitsAtTheFirstBarAndCallsOnlyTheLastRegisteredCallback) {
  engine::testing::TestWorld world;
  NativeDispatcher* dispatcher = NativeDispatcher::Instance();
  ASSERT_NE(dispatcher, nullptr);
  EXPECT_EQ(world->Find("__dispatcher"), dispatcher->GetNode());
  EXPECT_TRUE(dispatcher->GetNode()->Persistent());
  EXPECT_EQ(NativeDispatcher::Instance(), dispatcher);

  std::vector<Payload> first, second;
  dispatcher->RegisterEvent("alertButtonClicked", [&](const Payload& payload) { first.push_back(payload); });
  dispatcher->RegisterEvent("alertButtonClicked", [&](const Payload& payload) { second.push_back(payload); });
  // A bar with nothing after it gives an empty string, while no bar at all gives nullopt, so a
  // callback can tell an empty payload from a missing one.
  const struct {
    const char* text;
    Payload payload;
  } cases[] = {{"alertButtonClicked|Yes", "Yes"},
               {"alertButtonClicked|a|b", "a|b"},
               {"alertButtonClicked|", ""},
               {"alertButtonClicked", std::nullopt}};
  for (const auto& c : cases) world->Find("__dispatcher")->Send("dispatch", c.text);
  // Nothing is registered under this name, so the text is dropped and second stays at the four
  // entries sent above.
  world->Find("__dispatcher")->Send("dispatch", "PLUtilsNewMessages|3");
  EXPECT_TRUE(first.empty());
  // ASSERT rather than EXPECT, because the loop below indexes cases by the length of second.
  ASSERT_EQ(second.size(), std::size(cases));
  for (size_t i = 0; i < second.size(); ++i) EXPECT_EQ(second[i], cases[i].payload) << cases[i].text;

  dispatcher->RemoveEvent("alertButtonClicked");
  world->Find("__dispatcher")->Send("dispatch", "alertButtonClicked|No");
  EXPECT_EQ(second.size(), std::size(cases));
  // The local pointer must not be used after this. Instance() has to notice that its node is gone
  // and build another.
  world->DestroyNow(dispatcher->GetNode());
  EXPECT_NE(NativeDispatcher::Instance(), nullptr) << "made again on demand";
}

// The other platform's twin has an object and events of its own: a text sent to one never reaches the other.
TEST(ObjCDispatcher, IsATwinOnItsOwnObjectWhoseEventsTheOtherNeverSees) {
  engine::testing::TestWorld world;
  ObjCDispatcher* objc = ObjCDispatcher::Instance();
  ASSERT_NE(objc, nullptr);
  EXPECT_EQ(world->Find("__objcdispatcher"), objc->GetNode());
  EXPECT_TRUE(objc->GetNode()->Persistent());
  EXPECT_EQ(ObjCDispatcher::Instance(), objc);
  NativeDispatcher* native = NativeDispatcher::Instance();
  ASSERT_NE(native->GetNode(), objc->GetNode());

  std::vector<Payload> news, alerts;
  // A base dispatcher's callback may remove its own event while it runs.
  objc->RegisterEvent("PLUtilsNewMessages", [&](const Payload& payload) {
    news.push_back(payload);
    ObjCDispatcher::Instance()->RemoveEvent("PLUtilsNewMessages");
  });
  native->RegisterEvent("PLUtilsNewMessages", [&](const Payload& payload) { alerts.push_back(payload); });
  world->Find("__objcdispatcher")->Send("dispatch", "PLUtilsNewMessages|2|5");
  // The first text made the callback remove its event, so this one finds nobody and news keeps one
  // entry.
  world->Find("__objcdispatcher")->Send("dispatch", "PLUtilsNewMessages|9|9");
  EXPECT_EQ(news, std::vector<Payload>{"2|5"}) << "split at the first bar, and removed by its own callback";
  EXPECT_TRUE(alerts.empty());
  // The same event name sent to the other node: only the native callback runs, and without a bar
  // it gets nullopt.
  world->Find("__dispatcher")->Send("dispatch", "PLUtilsNewMessages");
  EXPECT_EQ(alerts, std::vector<Payload>{std::nullopt});
  EXPECT_EQ(news.size(), 1u);
}

TEST(NativeDispatcher, TheLocalAlertAnswersInALaterFrameSoTheCallerMayRegisterAfterOpening) {
  engine::testing::TestWorld world;
  // presentAlert hands the request to LocalAlertDialog, which lets the test answer it through
  // Choose.
  platform::LocalNativeHelpers native({.presentAlert = LocalAlertDialog::Present});
  SetAppServices({.native = &native});
  ASSERT_TRUE(KVX::Pellora::AlertViewBindings::AlertBox("Quit?", "Leave the game?", "Yes", {"No"}, true));
  ASSERT_TRUE(LocalAlertDialog::Instance()->Shown().has_value());
  EXPECT_EQ(LocalAlertDialog::Instance()->Shown()->otherButtons, std::vector<std::string>{"No"});

  std::vector<Payload> answers;
  // The button is chosen before any callback exists. The dialog closes at once but holds its
  // answer until a later frame; if it were dispatched here, "Yes" would be lost.
  LocalAlertDialog::Instance()->Choose("Yes");
  NativeDispatcher::Instance()->RegisterEvent("alertButtonClicked", [&](const Payload& payload) {
    answers.push_back(payload);
    NativeDispatcher::Instance()->RemoveEvent("alertButtonClicked");
  });
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(LocalAlertDialog::Instance()->Shown().has_value());
  world.Step();
  EXPECT_EQ(answers, std::vector<Payload>{"Yes"});
  world.Step(3);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(native.Calls(), std::vector<std::string>{"open alert 'Quit?'"});
  ResetAppServices();
}

TEST(NativeBindings, LocalCallsReturnQuietlyAndFailWithoutANativeSide) {
  engine::testing::TestWorld world;
  // The call never gives -1 here, so the zeros below prove that it wrote both outputs.
  int unread = -1, count = -1;
  EXPECT_FALSE(KVX::Pellora::PLUtilsBindings::GetMessagesCount(unread, count));
  platform::LocalNativeHelpers native;
  SetAppServices({.native = &native});
  EXPECT_TRUE(KVX::Pellora::PLUtilsBindings::GetMessagesCount(unread, count));
  EXPECT_EQ(unread, 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(KVX::Pellora::LNBindings::ScheduleLocalNotification("Full tank", "play", 420, "Fuel"));
  EXPECT_EQ(native.Calls().back(), "schedule notification 'Fuel' in 420 s");
  // Without a network date the world's wall clock is returned instead; IsNetworkDateValid is how a
  // caller tells this fallback from a real network date.
  EXPECT_EQ(KVX::Core::iOSUtils::GetNetworkDate().ticks, world.wallClock->NowTicks()) << "no network date";
  EXPECT_FALSE(KVX::Core::iOSUtils::IsNetworkDateValid());
  ResetAppServices();
}

TEST(NativeBindings, ReadsTheNetworkDateInItsOneFormatOnly) {
  int64_t expected = 0;
  ASSERT_TRUE(engine::ParseIsoDate("2027-01-31T12:34:56Z", expected));
  EXPECT_EQ(KVX::Core::iOSUtils::ParseNetworkDate("31-Jan-2027 12:34:56").value().ticks, expected);
  // One fault each: a month in lower case, an unknown month, a day that February lacks, ISO order,
  // hour 24, and no text. The result is nullopt, not a date rolled over, such as 2 March for 30
  // February.
  for (const char* bad : {"31-jan-2027 12:34:56", "31-Foo-2027 12:34:56", "30-Feb-2027 12:34:56", "2027-01-31 12:34:56",
                          "31-Jan-2027 24:00:00", ""}) {
    EXPECT_FALSE(KVX::Core::iOSUtils::ParseNetworkDate(bad).has_value()) << bad;
  }
}

}  // namespace
