/*
 * Checks which date `DateTimeManager` gives and whether it marks it as valid, for good, bad, late
 * and absent answers of a time service. The fixture steps the device's clock and the frame clock
 * by hand, and a loopback server plays the service. Adding the manager starts its first request,
 * so a test sets the server's answer before that. It then steps frames until the request ends or a
 * callback has run, and compares the manager's date with the device's.
 */
#include "game/core/time/date_time_manager.h"

#include "game/core/time/time_fixture.h"

#include <gtest/gtest.h>

namespace {

using KVX::Core::Seconds;
using KVX::Core::UtcDate;
using torvane::testing::TimeFixture;
using torvane::testing::TimeOptions;

struct DateNow {
  UtcDate date;
  bool valid = false;
};

DateNow Now(const DateTimeManager& manager) {
  DateNow now;
  manager.GetDate(now.date, now.valid);
  return now;
}

TEST(TrustedTime, TrustsTheDeviceOnlyCloseToTheServiceAndOnlyAfterAGoodAnswer) {
  const struct {
    const char* name;
    int status;
    std::string body;  // empty: the server's time, `serverOffset` seconds from the device
    // Negative when the service is behind the device: -600 is a device 10 minutes ahead.
    double serverOffset;
    bool valid;
    // Seconds from the device's date to the manager's. An offset of 200 is within 300, so the
    // device's own date is given and this is 0, not 200; at -600 the estimate is given and this is
    // -600. A refused answer leaves the device's date, marked as not valid.
    double expectedFromDevice;
  } cases[] = {
      {"device 10 minutes ahead: the estimate", 200, "", -600, true, -600},
      {"device within 300 s: the device", 200, "", 200, true, 0},
      {"a line end after the digits", 200, "1800000000000\n", 0, false, 0},
      {"a sign", 200, "+1800000000000", 0, false, 0},
      {"junk", 200, "<html>busy</html>", 0, false, 0},
      {"nothing", 200, " ", 0, false, 0},
      {"too many digits", 200, "99999999999999999999999", 0, false, 0},
      {"not found", 404, "1800000000000", 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimeFixture fixture;
    if (c.body.empty()) {
      fixture.ServerTime(c.serverOffset);
    } else {
      fixture.server.Answer(c.body, c.status);
    }
    DateTimeManager* manager = fixture.AddTimeManager();
    fixture.StepUntil([&] { return !manager->RequestInProgress(); });
    ASSERT_EQ(fixture.server.Hits(), 1u);
    // `rfind` with position 0 tests for a prefix; what follows `nocache=` is left open.
    EXPECT_EQ(fixture.server.Paths()[0].rfind("/test/services/getTime.php?nocache=", 0), 0u);
    fixture.Step(60, 1);  // a minute on both clocks: the estimate follows the real-time clock
    const DateNow now = Now(*manager);
    EXPECT_EQ(now.valid, c.valid);
    // The server's answer is a fixed number written before the request, while the clocks move on
    // during the frames until it arrives. The tolerance of a second takes up that lag.
    EXPECT_NEAR(KVX::Core::TotalSeconds(now.date - fixture.DeviceNow()), c.expectedFromDevice, 1.0);
  }
}

TEST(TrustedTime, AStalledRequestFailsAfterTheTimeOutAndTheAnswerComesWithTheDeviceDate) {
  TimeFixture fixture(TimeOptions{.settings = {.timeRequestTimeoutSeconds = 4}});
  fixture.server.Stall();
  DateTimeManager* manager = fixture.AddTimeManager();
  bool answered = false;
  // Starts as true, so the check for false below passes only if the callback has written it.
  bool answerValid = true;
  UtcDate answerDate;
  manager->GetDeltaSecondsAsync({}, false, 0, [&](UtcDate date, bool valid, int64_t) {
    answered = true;
    answerValid = valid;
    answerDate = date;
  });
  const double start = fixture.world->GetFrameClock().Seconds();
  // At 0.1 s a frame, the 4 s time-out falls after about 40 frames, far below the limit of 2000.
  fixture.StepUntil([&] { return answered; }, 2000, 0.1);
  ASSERT_TRUE(answered) << "the request never ends";
  const double waited = fixture.world->GetFrameClock().Seconds() - start;
  // The bounds leave room for the time-out being noticed on a frame, not at the exact instant.
  EXPECT_GE(waited, 3.9);
  EXPECT_LE(waited, 4.5);
  EXPECT_FALSE(answerValid);
  EXPECT_NEAR(KVX::Core::TotalSeconds(answerDate - fixture.DeviceNow()), 0, 1);
  EXPECT_FALSE(manager->RequestInProgress());
}

TEST(TrustedTime, WithNoAddressTheDeviceClockIsTrustedAtOnceWhateverTheReachability) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    TimeFixture fixture(TimeOptions{.useServer = false, .online = online});
    DateTimeManager* manager = fixture.AddTimeManager();
    EXPECT_FALSE(manager->RequestInProgress());
    const DateNow now = Now(*manager);
    EXPECT_TRUE(now.valid);
    // Exact equality holds because no frame, and so no clock, moves between the two readings.
    EXPECT_EQ(now.date, fixture.DeviceNow());
    fixture.Step(10);
    EXPECT_EQ(fixture.server.Hits(), 0u);
  }
}

TEST(TrustedTime, OfflineEveryRequestFailsAtOnceWithoutTheNetwork) {
  TimeFixture fixture(TimeOptions{.online = false});
  // The server has a good answer ready, so the zero hits below mean that no request reached it.
  fixture.ServerTime(0);
  DateTimeManager* manager = fixture.AddTimeManager();
  EXPECT_FALSE(manager->RequestInProgress());
  bool answered = false;
  // The date passed in is 90 s old but marked as not valid, so it is not counted from: the delta
  // is 0, not 90. The callback runs inside this call, before any frame.
  manager->GetDeltaSecondsAsync(fixture.DeviceNow() - Seconds(90), false, 0,
                                [&](UtcDate date, bool valid, int64_t delta) {
                                  answered = true;
                                  EXPECT_FALSE(valid);
                                  EXPECT_EQ(date, fixture.DeviceNow());
                                  EXPECT_EQ(delta, 0) << "counted from the moment of the call";
                                });
  EXPECT_TRUE(answered) << "an offline request ends at once";
  EXPECT_FALSE(Now(*manager).valid);
  fixture.Step(5);
  EXPECT_EQ(fixture.server.Hits(), 0u);

  // A date stored while it was trusted is still counted as trusted.
  UtcDate stored = fixture.DeviceNow() - Seconds(3600);
  bool storedValid = true;
  int64_t delta = 0;
  // The date and its flag are read first and then overwritten. The old pair gives the delta of
  // 3600 s; afterwards they hold the device's present date and false, since offline that date is
  // not trusted.
  EXPECT_TRUE(manager->GetDeltaSeconds(stored, storedValid, delta));
  EXPECT_EQ(delta, 3600);
  EXPECT_FALSE(storedValid);
  EXPECT_EQ(stored, fixture.DeviceNow());
}

TEST(TrustedTime, AsksAgainEveryFiveMinutesAndAtEachReturnAndKeepsAGoodAnswerThroughFailures) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset on failure" : "keep on failure");
    TimeFixture fixture(TimeOptions{.settings = {.resetDateOnRequestFail = reset}});
    fixture.ServerTime(-1000);
    DateTimeManager* manager = fixture.AddTimeManager();
    fixture.StepUntil([&] { return !manager->RequestInProgress(); });
    ASSERT_TRUE(Now(*manager).valid);

    fixture.server.Answer("junk");
    // 299 s stay short of the five minutes; the two further seconds below pass them and bring the
    // second request.
    fixture.Step(299, 1);
    EXPECT_EQ(fixture.server.Hits(), 1u);
    fixture.Step(2, 1);
    fixture.StepUntil([&] { return !manager->RequestInProgress(); });
    EXPECT_EQ(fixture.server.Hits(), 2u);
    const DateNow now = Now(*manager);
    // The junk answer ends trust only under the reset option, and the date falls back to the
    // device's. Otherwise the earlier estimate, 1000 s behind the device, stays in use.
    EXPECT_EQ(now.valid, !reset);
    EXPECT_NEAR(KVX::Core::TotalSeconds(now.date - fixture.DeviceNow()), reset ? 0 : -1000, 2);

    fixture.world->SendAppPause(true);
    // Going away sends nothing; coming back sends the third request, long before another five
    // minutes are over.
    EXPECT_EQ(fixture.server.Hits(), 2u);
    fixture.world->SendAppPause(false);
    fixture.StepUntil([&] { return !manager->RequestInProgress(); });
    EXPECT_EQ(fixture.server.Hits(), 3u);
  }
}

TEST(TrustedTime, AValidationWithNoGoodAnswerGivesUpAfterItsTimeOutTryingAboutEverySixTenths) {
  TimeFixture fixture;
  fixture.server.Answer("junk");
  DateTimeManager* manager = fixture.AddTimeManager();
  // The request made on adding the manager must end first, or its hit could be counted among the
  // validation's.
  fixture.StepUntil([&] { return !manager->RequestInProgress(); });
  UtcDate date = fixture.DeviceNow();
  bool valid = false;
  int64_t delta = 0;
  // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
  std::optional<bool> outcome;
  const double start = fixture.world->GetFrameClock().Seconds();
  const size_t hitsBefore = fixture.server.Hits();
  manager->GetDeltaSecondsWithValidation(date, valid, delta, 30, [&](bool ok) { outcome = ok; });
  fixture.StepUntil([&] { return outcome.has_value(); }, 1000, 0.05);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(*outcome);
  EXPECT_NEAR(fixture.world->GetFrameClock().Seconds() - start, 30, 0.7);
  // One try about every 0.6 s for 30 s makes 50; the margin covers tries that wait for a frame or
  // an answer.
  EXPECT_NEAR(static_cast<double>(fixture.server.Hits() - hitsBefore), 50, 3);

  // Once the service answers well, the same validation says whether the date agrees with it.
  fixture.ServerTime(0);
  // Without this the old outcome would end the wait below before its first frame.
  outcome.reset();
  date = fixture.DeviceNow();
  valid = false;
  manager->GetDeltaSecondsWithValidation(date, valid, delta, 30, [&](bool ok) { outcome = ok; });
  fixture.StepUntil([&] { return outcome.has_value(); }, 1000, 0.05);
  EXPECT_EQ(outcome, std::optional<bool>(true));
}

}  // namespace
