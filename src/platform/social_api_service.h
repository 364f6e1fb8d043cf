#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class HttpClient;
}

namespace platform {

/// One request to the publisher's social API: its reply text, or why none came.
class SocialApiCall {
 public:
  virtual ~SocialApiCall() = default;
  virtual bool Done() const = 0;
  /// Empty when a reply arrived; otherwise the transfer's failure, readable, never holding a secret.
  virtual std::string_view Error() const = 0;
  virtual std::string_view Text() const = 0;
};

/// Dropping the last handle cancels the request.
using SocialApiCallHandle = std::shared_ptr<SocialApiCall>;

/// Reaches the social API's methods: a non-empty body is POSTed raw with the form content type, an empty one is a
/// GET. Requests advance once a frame, never blocking.
class SocialApiService {
 public:
  virtual ~SocialApiService() = default;
  virtual SocialApiCallHandle Send(const std::string& methodPath, const std::string& body) = 0;
};

/// The API's server at a base address (ending in "/"), over the game's HTTP client.
class HttpSocialApiService final : public SocialApiService {
 public:
  HttpSocialApiService(engine::HttpClient& http, std::string baseAddress);
  SocialApiCallHandle Send(const std::string& methodPath, const std::string& body) override;

 private:
  engine::HttpClient& http_;
  std::string base_;
};

/// A social-network friend whom the local stand-in lists as a player of the game.
struct LocalSocialFriend {
  std::string networkId;
  std::string name;
};

struct LocalSocialApiSettings {
  /// Where the stand-in keeps its mailbox and stored fields; empty keeps them in memory.
  std::string file;
  /// The cloud backend's id of the player, which the stand-in gives the guest and accepts as its token.
  std::function<std::string()> playerId;
  /// The social network's friends who play; the stand-in lists them as friends while any are given.
  std::function<std::vector<LocalSocialFriend>()> friends;
  /// Seconds since 1970 UTC.
  std::function<int64_t()> now;
  /// The names of the stored fields that hold a player's level and experience: friends answer with made-up values.
  std::function<std::pair<std::string, std::string>()> levelAndExperienceFields;
};

/// Answers the API's ten methods in-process, on the next Poll, so that friends, stored fields and the mailbox work
/// with no server: the guest gets the backend's player id as id and token, each friend starts with one fuel gift
/// waiting, and a read with "retain" false removes the message. It sends nothing anywhere.
class LocalSocialApiService final : public SocialApiService {
 public:
  explicit LocalSocialApiService(LocalSocialApiSettings settings);
  ~LocalSocialApiService() override;
  SocialApiCallHandle Send(const std::string& methodPath, const std::string& body) override;
  /// Delivers the answers that are due. The app calls it once a frame.
  void Poll();
  size_t Pending() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
