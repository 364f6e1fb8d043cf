// Every outside service of the ads, notifications, push, analytics, store link and cloud backend, scripted to fail,
// to never answer, or to answer long after the question: the game's side must go on in each case, pay nothing it
// should not, log no error, and survive answers that arrive after the components that asked are gone.
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "game/config/profile/profile_game.h"
#include "game/online/play_fab_manager.h"
#include "game/services/ad_services.h"
#include "game/services/admob_control.h"
#include "game/services/analytic_controller.h"
#include "game/services/game_play_manager.h"
#include "game/services/torvane_local_notifications.h"
#include "platform/ads.h"
#include "platform/cloud_backend.h"
#include "platform/local_notifications.h"
#include "platform/outside_services.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace torvane {
namespace {

enum class Mode { Fails, NeverAnswers, AnswersLate };

constexpr double kLate = 30;  // seconds of game time before a late answer comes

/// Answers due at a game time, delivered by Poll. Answers scheduled by an answer wait for the next Poll.
class Answers {
 public:
  explicit Answers(const double& now) : now_(now) {}
  void At(double delay, std::function<void()> answer) { due_.push_back({now_ + delay, std::move(answer)}); }
  void Poll() {
    std::deque<Due> waiting;
    waiting.swap(due_);
    while (!waiting.empty()) {
      Due next = std::move(waiting.front());
      waiting.pop_front();
      if (next.time <= now_) {
        next.answer();
      } else {
        due_.push_back(std::move(next));
      }
    }
  }

 private:
  struct Due {
    double time;
    std::function<void()> answer;
  };
  const double& now_;
  std::deque<Due> due_;
};

/// The ads service: a failing one reports every load as failed and never loads an interstitial; a silent one never
/// answers; a late one loads after `kLate` and plays a video whose reward and return come `kLate` later.
class ScriptedAds final : public platform::Ads {
 public:
  ScriptedAds(Mode mode, Answers& answers) : mode_(mode), answers_(answers) {}
  void SetRewardedVideoEvents(platform::RewardedVideoEvents events) override { events_ = std::move(events); }
  void LoadRewardedVideo(const platform::AdRequest&, const std::string&) override {
    ++loads;
    if (mode_ == Mode::Fails) answers_.At(0, [this] { Raise(events_.failedToLoad, std::string("no fill")); });
    if (mode_ == Mode::AnswersLate)
      answers_.At(kLate, [this] {
        loaded_ = true;
        Raise(events_.loaded);
      });
  }
  bool IsRewardedVideoLoaded() const override { return loaded_; }
  void ShowRewardedVideo() override {
    if (!loaded_) return;
    loaded_ = false;
    ++shown;
    Raise(events_.opening);
    answers_.At(kLate, [this] {
      Raise(events_.rewarded, std::string("coins"), 1.0);
      Raise(events_.closed);
      if (backInFront_) backInFront_();
    });
  }
  Handle CreateBanner(const std::string&) override { return ++made_; }
  void LoadBanner(Handle, const platform::AdRequest&) override {}
  void HideBanner(Handle) override {}
  void DestroyBanner(Handle) override {}
  Handle CreateInterstitial(const std::string&) override { return ++made_; }
  void LoadInterstitial(Handle, const platform::AdRequest&) override {
    if (mode_ == Mode::AnswersLate) answers_.At(kLate, [this] { interstitialLoaded_ = true; });
  }
  bool IsInterstitialLoaded(Handle) const override { return interstitialLoaded_; }
  void ShowInterstitial(Handle) override { ++interstitialsShown; }
  void DestroyInterstitial(Handle) override {}
  void SetBackInFront(std::function<void()> backInFront) override { backInFront_ = std::move(backInFront); }
  void Poll() override {}

  int loads = 0, shown = 0, interstitialsShown = 0;

 private:
  template <class F, class... A>
  static void Raise(const F& event, A... args) {
    if (event) event(args...);
  }
  Mode mode_;
  Answers& answers_;
  platform::RewardedVideoEvents events_;
  std::function<void()> backInFront_;
  bool loaded_ = false;
  bool interstitialLoaded_ = false;
  Handle made_ = 0;
};

/// The device's notifications: a failing one refuses everything; the others take them in, the late one only after
/// `kLate`, by which time they may have been cancelled already.
class ScriptedNotifications final : public platform::LocalNotifications {
 public:
  ScriptedNotifications(Mode mode, Answers& answers) : mode_(mode), answers_(answers) {}
  void Schedule(const platform::LocalNotification& notification) override {
    ++asked;
    if (mode_ == Mode::NeverAnswers) pending.push_back(notification);
    if (mode_ == Mode::AnswersLate) answers_.At(kLate, [this, notification] { pending.push_back(notification); });
  }
  void CancelAll() override { pending.clear(); }
  std::vector<platform::LocalNotification> pending;
  int asked = 0;

 private:
  Mode mode_;
  Answers& answers_;
};

/// Push, analytics and the store link: the dependency check fails, stays unanswered or answers late; an opened push
/// comes late; the store page never opens.
class ScriptedOutside final : public platform::Push, public platform::Analytics, public platform::StoreLink {
 public:
  ScriptedOutside(Mode mode, Answers& answers) : mode_(mode), answers_(answers) {}
  void Start(const std::string&, std::function<void(const std::string&)> opened) override {
    if (mode_ == Mode::AnswersLate) answers_.At(kLate, [opened] { opened("{\"later\":true}"); });
  }
  void SetDebugLogging() override {}
  void CheckDependencies(std::function<void(const std::string&)> answer) override {
    if (mode_ == Mode::Fails) answers_.At(0, [answer] { answer("missing: the play services"); });
    if (mode_ == Mode::AnswersLate) answers_.At(kLate, [answer] { answer("available"); });
  }
  void EnableCollection(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void SetSessionDurations(int, int) override {}
  void LogEvent(const std::string&, const Parameters&) override { ++events; }
  void Open(const std::string&) override { ++storeOpens; }
  int events = 0, storeOpens = 0;

 private:
  Mode mode_;
  Answers& answers_;
};

/// The cloud backend: every operation fails at once, never ends, or succeeds after `kLate` with an empty board.
class ScriptedCloud final : public platform::CloudBackend {
 public:
  ScriptedCloud(Mode mode, Answers& answers) : mode_(mode), answers_(answers) {}
  void LoginWithCustomId(const std::string& id, std::function<void(const platform::CloudLoginResult&)> result,
                         Fail error) override {
    Answer([result, id] { result({.playerId = "p-" + id, .sessionTicket = "t"}); }, error);
  }
  void LoginWithSocialToken(const std::string&, std::function<void(const platform::CloudLoginResult&)> result,
                            Fail error) override {
    Answer([result] { result({.playerId = "p-social", .sessionTicket = "t"}); }, error);
  }
  void LinkSocialAccount(const std::string&, Done result, Fail error) override { Answer(result, error); }
  void GetPlayerProfile(const std::string&, std::function<void(const platform::CloudProfile&)> result,
                        Fail error) override {
    Answer([result] { result({}); }, error);
  }
  void UpdateDisplayName(const std::string&, Done result, Fail error) override { Answer(result, error); }
  void UpdateAvatarUrl(const std::string&, Done result, Fail error) override { Answer(result, error); }
  void UpdateStatistics(const std::vector<platform::CloudStatistic>&, Done result, Fail error) override {
    Answer(result, error);
  }
  void GetLeaderboard(const std::string&, int32_t, int32_t,
                      std::function<void(const std::vector<platform::CloudLeaderboardEntry>&)> result,
                      Fail error) override {
    Answer([result] { result({}); }, error);
  }
  void GetLeaderboardAroundPlayer(const std::string&, int32_t,
                                  std::function<void(const std::vector<platform::CloudLeaderboardEntry>&)> result,
                                  Fail error) override {
    Answer([result] { result({}); }, error);
  }
  void WritePlayerEvent(const std::string&, const std::map<std::string, std::string>&, Fail error) override {
    Answer([] {}, error);
  }
  void Poll() override {}

 private:
  void Answer(std::function<void()> result, Fail error) {
    if (mode_ == Mode::Fails) answers_.At(0, [error] { error("the backend is down"); });
    if (mode_ == Mode::AnswersLate) answers_.At(kLate, std::move(result));
  }
  Mode mode_;
  Answers& answers_;
};

struct Case {
  const char* name;
  Mode mode;
};

TEST(VendorFakes, EveryServiceFailingSilentOrLateLeavesTheGamePlayable) {
  for (const Case& c : {Case{"fails", Mode::Fails}, Case{"never answers", Mode::NeverAnswers},
                        Case{"answers late", Mode::AnswersLate}}) {
    SCOPED_TRACE(c.name);
    testing::ProfileGame game;
    game.Start();
    TorvaneDataLoader::Instance()->ParseLocalizationXML(testing::SourceFile("content/config/translations.xml"), false);
    double now = 0;
    Answers answers(now);
    ScriptedAds ads(c.mode, answers);
    ScriptedNotifications notifications(c.mode, answers);
    ScriptedOutside outside(c.mode, answers);
    ScriptedCloud cloud(c.mode, answers);
    game.services.preferences->SetInt("COUNT_PLAYGAME", 2);
    SetAdServices({.ads = &ads,
                   .notifications = &notifications,
                   .push = &outside,
                   .analytics = &outside,
                   .store = &outside,
                   .preferences = &*game.services.preferences});
    PlayFabManager::ResetInstance();
    PlayFabManager::UseBackend(&cloud);
    PlayFabManager::UseDeviceId("device");

    engine::Node* services = game.world->CreateNode("Services", game.root);
    auto* control = game.world->CreateNode("AdmobControl", services)->Add<AdmobControl>();
    auto* plays = game.world->CreateNode("GamePlayManager", services)->Add<GamePlayManager>();
    engine::Node* analytics = game.world->CreateNode("FirebaseAnalytic", services);
    auto* firebase = analytics->Add<FirebaseAnalytic>();
    analytics->Add<AnalyticController>();
    analytics->Add<OneSignalControl>()->appID = "push-app";
    game.world->CreateNode("Notifications", services)->Add<TorvaneLocalNotifications>();
    auto* cloudManager = game.world->CreateNode("PlayFabManager", game.root)->Add<PlayFabManager>();
    engine::Node* rate = game.world->CreateNode("RatePopup", game.root);
    rate->SetActive(false);
    plays->popupRate = rate;

    auto seconds = [&](double length) {
      for (int frame = 0; frame < static_cast<int>(length * 20); ++frame) {
        now += 0.05;
        answers.Poll();
        game.Step(1, 0.05);
      }
    };
    const float coins = game.Profile().Coins();
    seconds(2);

    // The offers of a visit to the garage and a run: every button answers at once, nothing is paid.
    control->RequestInterstitial();
    control->ShowBanner();
    control->RequestRewardBasedVideo();
    EXPECT_FALSE(control->IsReward());
    control->ShowRewardVideo(TypeRewardVideo::PlusCoin);
    control->ShowInterstitial();
    firebase->Log("level_start");
    if (AnalyticController* controller = AnalyticController::s_Instance()) controller->LogClickRanking();
    bool boardAnswered = false;
    cloudManager->GetLeaderBoard(1, [&] { boardAnswered = true; });
    for (int page = 0; page < 3; ++page) plays->ShowRate();
    EXPECT_TRUE(rate->ActiveSelf()) << "the rating prompt does not wait for any service";
    plays->AcceptRate("com.torvane.game");
    // Away and back: notifications are asked for and cancelled whatever the device does with them.
    game.world->SendAppPause(true);
    game.world->SendAppFocus(false);
    EXPECT_GT(notifications.asked, 0);
    game.world->SendAppFocus(true);
    game.world->SendAppPause(false);
    seconds(PlayFabManager::kLeaderboardWaitSeconds + 1);
    EXPECT_TRUE(boardAnswered) << "the pages' leaderboard wait ends whatever the backend does";
    EXPECT_EQ(game.Profile().Coins(), coins);

    // The late answers come: a video loaded late plays once and pays once, when the game is back.
    seconds(kLate + 1);
    if (c.mode == Mode::AnswersLate) {
      ASSERT_TRUE(control->IsReward());
      control->ShowRewardVideo(TypeRewardVideo::PlusCoin);
      seconds(kLate + 1);
      EXPECT_EQ(ads.shown, 1);
      EXPECT_EQ(game.Profile().Coins(), coins + AdmobControl::kCoinsPerVideo);
    } else {
      EXPECT_FALSE(control->IsReward());
      EXPECT_EQ(ads.shown, 0);
      EXPECT_EQ(game.Profile().Coins(), coins);
    }
    EXPECT_EQ(ads.interstitialsShown, 0) << "an interstitial loaded after its moment is not shown";
    if (c.mode == Mode::Fails) {
      // The first frame's, the wrapper's own and the offer's requests, and two retries after failures.
      EXPECT_EQ(ads.loads, 5);
    }

    // A video shown, then the services' components go while answers are still on their way.
    if (c.mode == Mode::AnswersLate) {
      control->RequestRewardBasedVideo();
      seconds(kLate + 1);
      control->ShowRewardVideo(TypeRewardVideo::PlusFuel);
    }
    game.world->DestroyNow(services);
    AdmobControl::ResetHandles();
    seconds(2 * kLate + 1);
    // The errors allowed are the reports of the services' own failures, as the services worded them.
    std::erase_if(game.world.errors, [](const std::string& error) {
      return error.ends_with("missing: the play services") || error.ends_with("the backend is down");
    });
    EXPECT_TRUE(game.world.errors.empty()) << game.world.errors.front();

    PlayFabManager::UseBackend(nullptr);
    SetAdServices({});
  }
}

}  // namespace
}  // namespace torvane
