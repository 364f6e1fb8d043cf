/*
 * Takes the session manager through whole lives of a process (start, pause, resume, quit or kill,
 * start again) over one set of preferences, and checks the session count, the time away and the
 * timers. The Sessions fixture builds the manager nodes, connects a SessionListener to the three
 * signals and steps frames until a session has begun. Step passes time in frames, Away passes it
 * without them, and the next resume or start has to charge that time to the timers. Tests read the
 * short preference keys directly to see what a later process would find.
 */
#include "game/core/sessions/torvane_sessions_manager.h"

#include "engine/scene/node.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/core/time/time_fixture.h"

#include <gtest/gtest.h>

namespace {

using KVX::Core::Seconds;
using KVX::Core::TimeSpan;
using KVX::Core::TotalSeconds;
using KVX::Core::UtcDate;
using Prefs = EncryptedPlayerPrefs;
using Timer = TorvaneSessionsManager::Timer;
using torvane::testing::TimeFixture;
using torvane::testing::TimeOptions;

/// Hears the sessions' signals; may re-arm a timer from inside the expiry, as the fuel does.
class SessionListener : public engine::Component {
  TORVANE_COMPONENT(SessionListener, engine::Component)

 public:
  // Signals find handlers by these names, so they must match the ones given to AddTarget in Start.
  static void Describe(engine::TypeInfo<SessionListener>& type) {
    type.Handler("OnBegin", &SessionListener::OnSessionBegin)
        .Handler("OnEnd", &SessionListener::OnSessionEnd)
        .Handler("OnExpired", &SessionListener::OnExpired);
  }
  void OnSessionBegin() { ++begins; }
  void OnSessionEnd() { ++ends; }
  void OnExpired(Timer timer) {
    expired.push_back(timer);
    // Runs while the manager is still reporting expiries, so it changes the timer list in the
    // middle of that work. rearm stays set, so each expiry of this id arms it again.
    if (timer.id == rearm) TorvaneSessionsManager::Instance()->SetTimer(rearm, Seconds(100), true);
  }

  int begins = 0;
  int ends = 0;
  std::vector<Timer> expired;
  std::string rearm;
};
TORVANE_REGISTER(SessionListener);

/// The start-up managers over one set of preferences, started, quit and started again as a process would be.
class Sessions : public TimeFixture {
 public:
  // Without a server a begin has no reply to wait for. Tests about waiting pass options of their
  // own.
  explicit Sessions(TimeOptions options = {.useServer = false}) : TimeFixture(std::move(options)) {}

  TorvaneSessionsManager* Start() {
    // Forgets the manager of an earlier start, as a new process would, before another is created.
    TorvaneSessionsManager::ResetInstance();
    root = world->CreateNode("Managers");
    world->CreateNode("DateTime", root)->Add<DateTimeManager>();
    sessions = world->CreateNode("Sessions", root)->Add<TorvaneSessionsManager>();
    listener = world->CreateNode("Listener", root)->Add<SessionListener>();
    // Connected before the first frame is stepped; otherwise the listener would miss the first
    // begin, which tests count.
    sessions->onSessionBegin.AddTarget(listener->GetNode(), "OnBegin");
    sessions->onSessionEnd.AddTarget(listener->GetNode(), "OnEnd");
    sessions->onTimerExpired.AddTarget(listener->GetNode(), "OnExpired");
    // Waits for both, so that a test gets a session whose begin is no longer waiting for the time.
    StepUntil([&] { return sessions->SessionOpen() && !sessions->SessionBeginPending(); });
    return sessions;
  }
  /// The desktop's close: a pause, then quit; the process ends without another flush.
  void Quit() {
    world->SendAppPause(true);
    world->SendAppQuit();
    world->DestroyNow(root);
    // Only what the pause and the quit flushed themselves survives this.
    services.Crash();
  }
  /// Killed: nothing more is stored.
  void Kill() {
    // Neither pause nor quit is sent, so the manager is given no session end to store.
    world->DestroyNow(root);
    services.Crash();
  }
  void Pause() { world->SendAppPause(true); }
  void Resume() { world->SendAppPause(false); }

  Timer Get(std::string_view id) const {
    Timer timer;
    // ASSERT cannot be used in a function that returns a value, so a missing timer is reported
    // here and a default one is returned.
    EXPECT_TRUE(sessions->TryGetTimer(id, timer)) << id;
    return timer;
  }

  engine::Node* root = nullptr;
  TorvaneSessionsManager* sessions = nullptr;
  SessionListener* listener = nullptr;
};

TEST(SessionsManager, TheFirstInstallationCountsFromZeroAndEndsItsFirstLaunchAtTheFirstPause) {
  Sessions game;
  TorvaneSessionsManager* sessions = game.Start();
  EXPECT_TRUE(sessions->IsFirstSession());
  EXPECT_EQ(sessions->GetSessionCounter(), 0);
  EXPECT_EQ(sessions->GetSecondsPassedSinceLastSessionEnd(), 0);
  EXPECT_EQ(Prefs::GetUtcDate("fld"), game.DeviceNow());
  EXPECT_EQ(Prefs::GetInt("fldv", 0), 1) << "no time service: the device clock is trusted";
  EXPECT_EQ(game.listener->begins, 1);

  game.Pause();
  // The default of 1 makes the check fail if the flag was never written.
  EXPECT_EQ(Prefs::GetInt("fl", 1), 0);
  EXPECT_EQ(game.listener->ends, 1);
  game.Away(40);
  game.Resume();
  EXPECT_FALSE(sessions->IsFirstSession());
  EXPECT_EQ(sessions->GetSessionCounter(), 1);
  EXPECT_EQ(sessions->GetSecondsPassedSinceLastSessionEnd(), 40);
  EXPECT_EQ(game.listener->begins, 2);

  game.Quit();
  // Together with the 40 s above, 259,240 s have passed since the first begin; the spare 40 s add
  // no day to the 3.
  game.Away(3 * 86400);
  game.Start();
  int days = 0;
  EXPECT_TRUE(game.sessions->GetDaysPassedSinceFirstSession(days));
  EXPECT_EQ(days, 3);
  // The first session counts as 0, the resume made it 1 and this start makes it 2.
  EXPECT_EQ(game.sessions->GetSessionCounter(), 2);
}

TEST(SessionsManager, TimersRunOnWhileTheGameIsClosedButNotWhenTheClockIsSetBack) {
  // The timer runs for 420 s. After 300 s away 120 remain; 500 s outlast it. A clock set back
  // gives a negative time away, which counts as none, so all 420 remain.
  const struct {
    const char* name;
    double awaySeconds;
    bool expiresAtStart;
    double remaining;
  } cases[] = {
      {"away 300 s", 300, false, 120},
      {"away 500 s", 500, true, 0},
      {"away a month", 30 * 86400.0, true, 0},
      {"clock set back a day", -86400, false, 420},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sessions game;
    game.Start();
    game.sessions->SetTimer("ff", Seconds(420), true);
    game.Quit();
    const UtcDate storedEnd = Prefs::GetUtcDate("lsed");
    game.Away(c.awaySeconds);
    game.Start();
    if (c.expiresAtStart) {
      ASSERT_EQ(game.listener->expired.size(), 1u);
      EXPECT_EQ(game.listener->expired[0].id, "ff");
      // Held at zero, although 500 s away overshoots the period by 80 s.
      EXPECT_EQ(game.listener->expired[0].remainingTime, TimeSpan::zero());
      EXPECT_FALSE(game.sessions->HasTimer("ff"));
      continue;
    }
    EXPECT_TRUE(game.listener->expired.empty());
    const Timer timer = game.Get("ff");
    EXPECT_NEAR(TotalSeconds(timer.remainingTime), c.remaining, 0.5);
    EXPECT_NEAR(TotalSeconds(timer.elapsedTime), 420 - c.remaining, 0.5);
    // The clock now reads a day before the stored end. Were the pause to store that, the lost day
    // would count as time away once the clock was put right.
    if (c.awaySeconds < 0) {
      game.Pause();
      EXPECT_EQ(Prefs::GetUtcDate("lsed"), storedEnd) << "the stored end never moves backwards";
    }
  }
}

TEST(SessionsManager, TimersCountFramesOnlyWhileASessionIsOpenAndTheTimeAwayOnceAtTheReturn) {
  Sessions game;
  game.Start();
  game.sessions->SetTimer("ff", Seconds(420), true);
  game.Step(60, 1);
  EXPECT_NEAR(TotalSeconds(game.Get("ff").remainingTime), 360, 0.1);
  game.Pause();
  game.Step(100, 1);  // the window minimised: frames go on
  game.Resume();
  // The frames during the pause are not counted; their 100 s come off once, at the resume: 360 -
  // 100 = 260. Counting both would leave 160. The tolerance allows for about one frame of 1 s.
  EXPECT_NEAR(TotalSeconds(game.Get("ff").remainingTime), 260, 1.1);
  // Stops about a second short of the end, to show that the timer does not expire early.
  game.Step(259, 1);
  EXPECT_TRUE(game.listener->expired.empty());
  game.Step(2, 1);
  ASSERT_EQ(game.listener->expired.size(), 1u);
  EXPECT_NEAR(TotalSeconds(game.listener->expired[0].elapsedTime), 420, 1.1);
}

TEST(SessionsManager, SettingARunningTimerKeepsWhatItCountedInItsRemainingTimeAndItsExpiry) {
  Sessions game;
  game.Start();
  game.sessions->SetTimer("ff", Seconds(420), true);
  game.Step(100, 1);
  // Passing false keeps the 100 s already counted and changes only the period, so 300 - 100 = 200
  // s remain and the expiry date moves to match.
  game.sessions->SetTimer("ff", Seconds(300), false);
  Timer kept = game.Get("ff");
  EXPECT_NEAR(TotalSeconds(kept.elapsedTime), 100, 0.1);
  EXPECT_NEAR(TotalSeconds(kept.remainingTime), 200, 0.1);
  EXPECT_NEAR(TotalSeconds(kept.expireDate - game.DeviceNow()), 200, 0.1);

  // The closed game ends it when its count says, not a full period later.
  game.Quit();
  // More than the 200 s left but less than the full 300, so the timer expires only if its count
  // was kept.
  game.Away(250);
  game.Start();
  ASSERT_EQ(game.listener->expired.size(), 1u);

  game.sessions->SetTimer("fs", Seconds(420), true);
  game.Step(50, 1);
  // Passing true drops the 50 s already counted. No frame runs before the checks, so they can
  // compare exactly.
  game.sessions->SetTimer("fs", Seconds(300), true);
  const Timer reset = game.Get("fs");
  EXPECT_EQ(reset.elapsedTime, TimeSpan::zero());
  EXPECT_EQ(reset.remainingTime, Seconds(300));
  EXPECT_EQ(reset.expireDate, game.DeviceNow() + Seconds(300));
}

TEST(SessionsManager, ListenersMayReArmTimersWhileSeveralExpireAndTheListShrinksInStorage) {
  Sessions game;
  game.Start();
  game.sessions->SetTimer("a", Seconds(10), true);
  game.sessions->SetTimer("b", Seconds(10), true);
  game.sessions->SetTimer("c", Seconds(500), true);
  game.sessions->SetTimer("d", Seconds(10), true);
  game.Pause();
  EXPECT_EQ(Prefs::GetInt("tc", 0), 4);

  // Removal gives up the order: from a, b, c, d the last entry fills the first slot. A loop that
  // removes entries as it goes has to run from the end, or it would pass over the one that moved.
  EXPECT_TRUE(game.sessions->RemoveTimer("a"));
  EXPECT_FALSE(game.sessions->RemoveTimer("a"));
  std::vector<std::string> order;
  for (const Timer& timer : game.sessions->Timers()) order.push_back(timer.id);
  EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "c"})) << "the last moves into the removed slot";

  game.Resume();
  game.listener->rearm = "b";
  // Eleven seconds end "b" and "d", which run for 10, and leave "c" with its 500. "b" is armed
  // again while "d" is still to be reported, which must neither lose "d" nor report "b" twice.
  game.Step(11, 1);
  std::vector<std::string> expired;
  for (const Timer& timer : game.listener->expired) expired.push_back(timer.id);
  EXPECT_EQ(expired, (std::vector<std::string>{"b", "d"})) << "reported from the end of the list";
  // Expired after 10 s, armed again for 100 s, then one more frame of 1 s: 99 remain.
  EXPECT_NEAR(TotalSeconds(game.Get("b").remainingTime), 99, 1.1) << "re-armed, counted from the next update";

  EXPECT_TRUE(game.sessions->RemoveTimer("b"));
  game.Pause();
  // The earlier pause stored four timers and its later entries are not cleared, so a reader has to
  // go by "tc" and not by which "tid" keys exist.
  EXPECT_EQ(Prefs::GetInt("tc", 0), 1);
  EXPECT_EQ(Prefs::GetString("tid0"), "c");
  EXPECT_TRUE(Prefs::HasKey("tid2")) << "entries beyond the count stay";
}

TEST(SessionsManager, WhileTheFirstBeginWaitsForTimePauseResumeAndQuitChangeNothing) {
  // This test uses the time server; the short timeout lets a stalled request fail within a few
  // seconds.
  Sessions game(TimeOptions{.settings = {.timeRequestTimeoutSeconds = 3}});
  game.server.Stall();
  game.Start();  // steps until the stalled request has failed and the session began
  EXPECT_EQ(game.listener->begins, 1);
  game.Kill();

  // The nodes are built by hand from here, because Start would step until the begin was over and
  // the test has to act while it is still waiting.
  game.server.Stall();
  TorvaneSessionsManager::ResetInstance();
  game.root = game.world->CreateNode("Managers");
  game.world->CreateNode("DateTime", game.root)->Add<DateTimeManager>();
  TorvaneSessionsManager* sessions = game.world->CreateNode("Sessions", game.root)->Add<TorvaneSessionsManager>();
  game.Step(2);
  ASSERT_TRUE(sessions->SessionBeginPending());
  // Taken before the pause, so the check below can show that neither the pause nor the quit moved
  // the stored end.
  const UtcDate endBefore = Prefs::GetUtcDate("lsed");
  game.Pause();
  game.Resume();
  game.world->SendAppQuit();
  EXPECT_EQ(Prefs::GetInt("fl", 1), 1) << "no session end stored";
  EXPECT_EQ(Prefs::GetUtcDate("lsed"), endBefore);
  EXPECT_EQ(sessions->GetSessionCounter(), 1) << "one begin, not two";

  game.StepUntil([&] { return !sessions->SessionBeginPending(); }, 1000, 0.1);
  EXPECT_TRUE(sessions->SessionOpen());
  // The request failed and the session began without a confirmed time. It is open and counted, but
  // its begin is marked as not valid.
  EXPECT_FALSE(sessions->IsCurrentSessionBeginValid());
  EXPECT_EQ(sessions->GetSessionCounter(), 1);
  // The same call that changed nothing during the wait now ends the first launch and clears the
  // flag.
  game.Pause();
  EXPECT_EQ(Prefs::GetInt("fl", 1), 0);
  EXPECT_TRUE(Prefs::HasKey("fld"));
}

TEST(SessionsManager, AProfileSaveKeepsTheTimersAndTheEndSoThatACrashLosesNoTime) {
  Sessions game;
  TorvaneSessionsManager::ResetInstance();
  game.root = game.world->CreateNode("Managers");
  game.world->CreateNode("DateTime", game.root)->Add<DateTimeManager>();
  game.sessions = game.world->CreateNode("Sessions", game.root)->Add<TorvaneSessionsManager>();
  // A timer may be set before any session has begun, but storing is refused until then, so "tc"
  // stays absent.
  game.sessions->SetTimer("fs", Seconds(600), true);
  game.sessions->StoreTimersAndSessionEnd();
  EXPECT_FALSE(Prefs::HasKey("tc")) << "nothing before the first session";
  game.Kill();

  game.Start();
  game.Quit();  // the first launch's own time away counts as none
  game.Start();
  game.sessions->SetTimer("fs", Seconds(600), true);
  game.Step(100, 1);
  game.sessions->StoreTimersAndSessionEnd();
  // The flush has to come after the store call, because Kill keeps only what has been saved.
  Prefs::Save();
  game.Kill();
  game.Away(200);
  game.Start();
  // 600 s less 100 counted in frames and 200 away leaves 300, though the session was never ended
  // by a pause or quit.
  EXPECT_NEAR(TotalSeconds(game.Get("fs").remainingTime), 300, 1.1);
}

TEST(SessionsManager, AKillInTheFirstSessionAfterAProfileSaveCountsTheTimeAwayAtTheNextStart) {
  Sessions game;
  game.Start();
  const UtcDate firstBegin = Prefs::GetUtcDate("fld");
  game.sessions->SetTimer("ff", Seconds(420), true);
  game.Step(30, 1);
  game.sessions->StoreTimersAndSessionEnd();  // a fuel unit spent: the profile is saved
  Prefs::Save();
  game.Kill();
  game.Away(120);

  game.Start();
  // No pause came, so only the stored session end tells the next start that the first session is
  // over. Without it the start would pass for another first launch, and the 120 s away would not
  // be counted.
  EXPECT_FALSE(game.sessions->IsFirstSession());
  EXPECT_EQ(game.sessions->GetSecondsPassedSinceLastSessionEnd(), 120);
  EXPECT_EQ(Prefs::GetUtcDate("fld"), firstBegin) << "the first session's begin is not stamped anew";
  EXPECT_EQ(game.sessions->GetSessionCounter(), 1);
  EXPECT_NEAR(TotalSeconds(game.Get("ff").remainingTime), 420 - 30 - 120, 1.1);
}

}  // namespace
