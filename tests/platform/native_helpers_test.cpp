/*
 * Runs a LocalNativeHelpers through one test, first with a dialog callback that records each
 * alert, then without one while a temporary log sink collects warnings.
 */
#include "platform/local_native_helpers.h"

#include "engine/base/log.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalNativeHelpers, HandsAlertsToTheGamesDialogAndAnswersEverythingElseWithNothing) {
  std::vector<std::string> shown;
  platform::LocalNativeHelpers native({.presentAlert = [&](const platform::AlertRequest& alert) {
    shown.push_back(alert.title + "/" + alert.button);
  }});
  EXPECT_TRUE(native.OpenAlert({.title = "Quit?", .message = "Sure?", .button = "Yes"}));
  EXPECT_EQ(shown, std::vector<std::string>{"Quit?/Yes"});

  const engine::Result<platform::MessageCounts> counts = native.GetMessagesCount();
  ASSERT_TRUE(counts.Ok());
  EXPECT_EQ(counts->unread, 0);
  EXPECT_EQ(counts->total, 0);
  EXPECT_FALSE(native.NetworkDate().Value().has_value());
  EXPECT_EQ(native.NetworkResponsesCount().Value(), 0);
  EXPECT_TRUE(native.CheckLogin(std::string("https://example.invalid/next")));
  // The newest entry in the call log includes the address, so this check has to come straight
  // after CheckLogin.
  EXPECT_EQ(native.Calls().back(), "check login then https://example.invalid/next");

  // With no dialog, the alert is logged as unanswerable rather than lost silently.
  std::vector<std::string> warnings;
  // The sink refers to the local `warnings`, so Log::Reset must run before the test returns. The
  // checks in between are EXPECT, which carry on after a failure and still reach it.
  engine::Log::SetSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
  });
  platform::LocalNativeHelpers bare;
  EXPECT_TRUE(bare.OpenAlert({.title = "Quit?"}));
  EXPECT_EQ(warnings.size(), 1u);
  engine::Log::Reset();
}

}  // namespace
