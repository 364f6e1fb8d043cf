/*
 * Runs the static rule for showing the invite reminder over a table of inputs against one set of
 * limits. Each refused case differs from an allowed one in a single input, so a failure points at
 * the condition that broke.
 */
#include "game/social/ui_facebook_logged_popup.h"

#include <gtest/gtest.h>

namespace {

using KVX::Core::TimeSpan;
using KVX::Core::UtcDate;

constexpr int64_t kDay = 86400LL * 10'000'000;
constexpr int64_t kMinute = 60LL * 10'000'000;

TEST(InviteReminder, NeedsALoggedInPlayerAndMoreThanEachConfiguredCount) {
  // More than 2 whole days, 3 minutes and 0 friends: reaching a limit isn't enough.
  const UIFacebookLoggedPopup::Limits limits{2, 3, 0};
  // Cases that subtract all 800,000 days land on tick 0, which stands for never shown.
  const UtcDate begin = UtcDate::FromTicks(800'000 * kDay);
  struct Case {
    const char* what;
    int64_t sinceShown;
    int64_t intoSession;
    size_t friends;
    bool loggedIn;
    bool allowed;
  };
  const Case cases[] = {
      {"never shown, long enough, one friend", 800'000 * kDay, 4 * kMinute, 1, true, true},
      {"logged out", 800'000 * kDay, 4 * kMinute, 1, false, false},
      {"exactly the days", 2 * kDay, 4 * kMinute, 1, true, false},
      {"2.9 days count as 2", 2 * kDay + 9 * kDay / 10, 4 * kMinute, 1, true, false},
      {"three days", 3 * kDay, 4 * kMinute, 1, true, true},
      {"exactly the minutes", 3 * kDay, 3 * kMinute, 1, true, false},
      {"no friends", 3 * kDay, 4 * kMinute, 0, true, false},
  };
  for (const Case& c : cases) {
    UIFacebookLoggedPopup::Inputs inputs{begin, TimeSpan(c.intoSession), UtcDate::FromTicks(begin.ticks - c.sinceShown),
                                         c.friends, c.loggedIn};
    EXPECT_EQ(UIFacebookLoggedPopup::Allows(inputs, limits), c.allowed) << c.what;
  }
}

}  // namespace
