/*
 * Each request is logged at once in `calls`, while its answer becomes a closure at the back of one
 * shared queue that the test empties from the front. Except at start-up, the closures read the
 * scripted fields when they are released, not when the request was made, so a test can still
 * choose the outcome in between.
 */
#include "platform/scripted_social_network.h"

#include <utility>

namespace platform {

bool ScriptedSocialNetwork::AnswerNext() {
  if (waiting_.empty()) return false;
  // The answer leaves the queue before it runs, because its callback may make a new request: the
  // push could move the vector's storage under a running closure, and a nested release would run
  // the same answer twice.
  std::function<void()> answer = std::move(waiting_.front());
  waiting_.erase(waiting_.begin());
  answer();
  return true;
}

void ScriptedSocialNetwork::AnswerAll() {
  while (AnswerNext()) {
  }
}

void ScriptedSocialNetwork::ScriptLogin(bool logIn, std::string error) {
  loginLogsIn_ = logIn;
  loginError_ = std::move(error);
}

void ScriptedSocialNetwork::Initialize(std::function<void()> initComplete, std::function<void(bool)> gameShown) {
  calls.push_back({"init", ""});
  gameShown_ = std::move(gameShown);
  waiting_.push_back(std::move(initComplete));
}

void ScriptedSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                     std::function<void(const SocialLoginAnswer&)> answer) {
  calls.push_back({"login", permissions.empty() ? std::string() : permissions.front()});
  waiting_.push_back([this, answer = std::move(answer)] {
    // Set before the callback, which can then see the new state in `IsLoggedIn`. A scripted error
    // or refusal leaves the flag as it was.
    if (loginError_.empty() && loginLogsIn_) loggedIn = true;
    answer({loginError_});
  });
}

void ScriptedSocialNetwork::GraphGet(const std::string& path, std::function<void(const SocialGraphAnswer&)> answer) {
  calls.push_back({"graph", path});
  waiting_.push_back([this, path, answer = std::move(answer)] {
    auto found = graph.find(path);
    answer(found != graph.end() ? found->second : SocialGraphAnswer{.error = "no answer for " + path});
  });
}

void ScriptedSocialNetwork::ShareFeed(const SocialFeedStory& story, std::function<void(const std::string&)> answer) {
  calls.push_back({"feed", story.linkDescription});
  lastStory = story;
  waiting_.push_back([this, answer = std::move(answer)] { answer(feedError); });
}

void ScriptedSocialNetwork::SendAppRequest(const SocialAppRequest& request,
                                           std::function<void(const std::optional<engine::Json>&)> answer) {
  calls.push_back({"request", request.to.empty() ? std::string() : request.to.front()});
  lastRequest = request;
  waiting_.push_back([this, answer = std::move(answer)] { answer(appRequestResult); });
}

void ScriptedSocialNetwork::LogOut() {
  calls.push_back({"logout", ""});
  // Takes effect at once and leaves the queue alone, so a log-in still waiting can log the player
  // in again when released.
  loggedIn = false;
}

void ScriptedSocialNetwork::LogAppEvent(const std::string& name, const engine::Json& /*parameters*/) {
  calls.push_back({"event", name});
}

void ScriptedSocialNetwork::FetchPicture(const std::string& address,
                                         std::function<void(const std::string&, std::optional<engine::Image>)> answer) {
  calls.push_back({"picture", address});
  waiting_.push_back([this, address, answer = std::move(answer)] {
    auto found = pictures.find(address);
    if (found == pictures.end()) {
      answer("HTTP 404", std::nullopt);
    } else {
      // A known address that holds no image gives neither an error nor a picture, as for a reply
      // that is no picture.
      answer("", found->second);
    }
  });
}

}  // namespace platform
