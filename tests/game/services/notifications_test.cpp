/*
 * Checks when the reminders are scheduled and where on the local clock they land. The first two
 * tests call the static date arithmetic directly, with plain seconds and a fixed date. The last
 * one runs the component in a started game and reads the pending list of a recording notification
 * service. That service and the UTC offset are static state, so the test sets both before adding
 * the component and clears them at its end.
 */
#include "game/config/profile/profile_game.h"
#include "game/services/ad_services.h"
#include "game/services/torvane_local_notifications.h"
#include "platform/local_notifications.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr int kDay = TorvaneLocalNotifications::DAY_SECONDS;
constexpr int kHour = 3600;

/// Where each reminder lands, as (days after today, seconds after local midnight), going away at `leaveAt`.
std::vector<std::pair<int, int>> Reminders(int leaveAt) {
  std::vector<std::pair<int, int>> landed;
  // How many reminders have been pushed out of the night so far. SafeDelaySeconds takes it as the
  // number of half-hour slots already used.
  int moved = 0;
  for (int days : TorvaneLocalNotifications::kReminderDays) {
    bool wasMoved = false;
    const int delay = TorvaneLocalNotifications::SafeDelaySeconds(leaveAt, days * kDay, moved, wasMoved);
    // Raised only after a move, so the next moved reminder lands half an hour later. Without it
    // all of them would land at 7:00.
    if (wasMoved) ++moved;
    // Both parts count from today's midnight. Leaving at 23:10 is second 83400; a delay of 114600
    // gives 198000, which splits into day 2 and 25200 seconds, 7:00.
    landed.emplace_back((leaveAt + delay) / kDay, (leaveAt + delay) % kDay);
  }
  return landed;
}

TEST(LocalNotifications, NothingLandsInTheNightAndMovedOnesAreSpreadByHalfHours) {
  // Two in the afternoon is outside the night, so each reminder keeps its time of day and the day
  // numbers are the configured ones.
  EXPECT_EQ(Reminders(14 * kHour), (std::vector<std::pair<int, int>>{{1, 14 * kHour},
                                                                     {2, 14 * kHour},
                                                                     {3, 14 * kHour},
                                                                     {5, 14 * kHour},
                                                                     {7, 14 * kHour},
                                                                     {15, 14 * kHour},
                                                                     {30, 14 * kHour}}));
  const int half = kHour / 2;
  // 23:10 falls in the night, so each reminder goes on to the next morning, one date later than
  // configured. The seventh has six moved ones before it: 7:00 plus six half hours is 10:00.
  EXPECT_EQ(Reminders(23 * kHour + 10 * 60), (std::vector<std::pair<int, int>>{{2, 7 * kHour},
                                                                               {3, 7 * kHour + half},
                                                                               {4, 8 * kHour},
                                                                               {6, 8 * kHour + half},
                                                                               {8, 9 * kHour},
                                                                               {16, 9 * kHour + half},
                                                                               {31, 10 * kHour}}));
  // Before dawn the morning is still ahead on the same date, so the day stays 1 and only the hour
  // changes, from 5:00 to 7:00.
  EXPECT_EQ(Reminders(5 * kHour).front(), (std::pair<int, int>{1, 7 * kHour})) << "the same date, two hours later";
}

TEST(LocalNotifications, TheNextDateOfAWeekdayIsTheStartItselfOrTheFirstLaterOneAtTheSameTime) {
  using namespace std::chrono;
  // 1970-01-01 was a Thursday; 13:30 of that day.
  const KVX::Core::UtcDate start = KVX::Core::UtcDate::FromUnixSeconds(13 * 3600 + 30 * 60);
  struct Case {
    weekday day;
    int daysAhead;
  };
  for (const Case& c : {Case{Thursday, 0}, Case{Friday, 1}, Case{Sunday, 3}, Case{Monday, 4}, Case{Wednesday, 6}}) {
    // The difference must be a whole number of days, which also proves that 13:30 is kept.
    // Thursday gives 0, not 7: the start counts as its own next Thursday.
    EXPECT_EQ(TorvaneLocalNotifications::GetNextDateForDay(start, c.day) - start, days(c.daysAhead))
        << c.day.c_encoding();
  }
}

TEST(LocalNotifications, GoingAwaySchedulesOneSetAndComingBackCancelsIt) {
  testing::ProfileGame game;
  game.Start();
  // Loaded before the component is added, because the titles and texts checked below come from the
  // translations.
  TorvaneDataLoader::Instance()->ParseLocalizationXML(testing::SourceFile("content/config/translations.xml"), false);
  platform::ListedNotifications list;
  SetAdServices({.notifications = &list});
  TorvaneLocalNotifications::SetUtcOffsetSeconds(2 * kHour);  // the fixture's noon UTC is 14:00 here
  auto* notes = game.world->CreateNode("Notes", game.root)->Add<TorvaneLocalNotifications>();
  ASSERT_FALSE(notes->NotificationStrings().empty()) << "the generic texts are translated";
  // An empty tank adds the eighth notification to the seven reminders.
  game.fuel->SetFuel(0);

  // Going away raises both a pause and a focus loss. Scheduling on each would leave 16 entries in
  // place of 8.
  game.world->SendAppPause(true);
  game.world->SendAppFocus(false);
  ASSERT_EQ(list.Pending().size(), 8u) << "seven reminders and the tank's, once for the two events";
  EXPECT_EQ(list.Pending().front().title, TorvaneDataLoader::Instance()->GetLocaleString("tor_vane"));
  EXPECT_NE(list.Pending().back().text, "notifications_timedevents_text2");
  // Regaining focus is enough to cancel; no matching end of the pause is sent.
  game.world->SendAppFocus(true);
  EXPECT_TRUE(list.Pending().empty());
  // The list is a local of this test, so the static services must let go of it before it is
  // destroyed.
  SetAdServices({});
  TorvaneLocalNotifications::SetUtcOffsetSeconds(std::nullopt);
}

}  // namespace
}  // namespace torvane
