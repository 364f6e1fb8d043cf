#pragma once

#include "platform/social_network.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// A social network that tests script: every answer waits in a queue until the test releases it, so that a test
/// decides the order and the frame of each answer, or never answers at all.
class ScriptedSocialNetwork final : public SocialNetwork {
 public:
  struct Call {
    std::string kind;  // "init", "login", "graph", "feed", "request", "logout", "event", "picture"
    std::string argument;
  };

  // What the next answers say.
  bool loggedIn = false;
  std::string userId = "user-1";
  std::string token = "token-1";
  std::map<std::string, SocialGraphAnswer> graph;                // by path; an unknown path answers an error
  std::map<std::string, std::optional<engine::Image>> pictures;  // by address; an unknown one answers an error
  std::string feedError;
  std::optional<engine::Json> appRequestResult;
  std::string pictureBase = "https://graph.test/";

  /// Every call so far, in order.
  std::vector<Call> calls;

  /// Releases the oldest waiting answer; false when none waits.
  bool AnswerNext();
  /// Releases every answer, including those that answers ask for on the way.
  void AnswerAll();
  size_t Waiting() const { return waiting_.size(); }
  /// The log-in dialog's next answer: `logIn` sets `loggedIn` first; a non-empty error reports a failure.
  void ScriptLogin(bool logIn, std::string error = {});
  /// The hide-or-show callback the game gave at start.
  const std::function<void(bool)>& GameShownCallback() const { return gameShown_; }

  void Initialize(std::function<void()> initComplete, std::function<void(bool)> gameShown) override;
  bool IsLoggedIn() const override { return loggedIn; }
  std::string TokenUserId() const override { return loggedIn ? userId : std::string(); }
  std::string TokenText() const override { return loggedIn ? token : std::string(); }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginAnswer&)> answer) override;
  void GraphGet(const std::string& path, std::function<void(const SocialGraphAnswer&)> answer) override;
  void ShareFeed(const SocialFeedStory& story, std::function<void(const std::string&)> answer) override;
  void SendAppRequest(const SocialAppRequest& request,
                      std::function<void(const std::optional<engine::Json>&)> answer) override;
  void LogOut() override;
  void LogAppEvent(const std::string& name, const engine::Json& parameters) override;
  void FetchPicture(const std::string& address,
                    std::function<void(const std::string&, std::optional<engine::Image>)> answer) override;
  std::string PictureBaseAddress() const override { return pictureBase; }
  /// Scripted answers move only when the test says so.
  void Poll() override {}

  /// The last story and invitation sent.
  SocialFeedStory lastStory;
  SocialAppRequest lastRequest;

 private:
  std::vector<std::function<void()>> waiting_;
  bool loginLogsIn_ = true;
  std::string loginError_;
  std::function<void(bool)> gameShown_;
};

}  // namespace platform
