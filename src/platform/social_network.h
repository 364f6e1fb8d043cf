#pragma once

#include "engine/io/json.h"
#include "engine/render/image.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The answer of a log-in dialog: an error text, or none when the dialog closed normally (logged in or declined;
/// `SocialNetwork::IsLoggedIn` tells which).
struct SocialLoginAnswer {
  std::string error;
};

/// The answer of a read of the social graph: an error text, or a result object, or a picture.
struct SocialGraphAnswer {
  std::string error;
  engine::Json result;
  std::optional<engine::Image> image;
};

/// A story for the player's feed, or a friend's when `toId` is set. Addresses are absolute.
struct SocialFeedStory {
  std::string toId;
  std::string link;
  std::string linkName;
  std::string linkCaption;
  std::string linkDescription;
  std::string picture;
  std::string mediaSource;
};

/// An invitation to the game, sent to the listed people.
struct SocialAppRequest {
  std::string message;
  std::string title;
  std::vector<std::string> to;
  std::string data;
};

/// The social network's client library, as the game uses it. Every answer comes on the main thread, in a later
/// frame than the call, from inside `Poll`.
class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;

  /// `initComplete` runs once the library is ready; `gameShown` whenever it hides (false) or shows (true) the game.
  virtual void Initialize(std::function<void()> initComplete, std::function<void(bool gameShown)> gameShown) = 0;
  virtual bool IsLoggedIn() const = 0;
  /// The current access token's user id and text; empty without one.
  virtual std::string TokenUserId() const = 0;
  virtual std::string TokenText() const = 0;
  /// Opens the log-in dialog asking for read permissions.
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginAnswer&)> answer) = 0;
  /// A GET of a graph path such as "/me" or "/me/friends".
  virtual void GraphGet(const std::string& path, std::function<void(const SocialGraphAnswer&)> answer) = 0;
  /// The feed dialog; the answer is the error text, empty when the story was posted.
  virtual void ShareFeed(const SocialFeedStory& story, std::function<void(const std::string& error)> answer) = 0;
  /// The invitation dialog; the answer is its result object, or none when the dialog gave no answer.
  virtual void SendAppRequest(const SocialAppRequest& request,
                              std::function<void(const std::optional<engine::Json>& result)> answer) = 0;
  virtual void LogOut() = 0;
  virtual void LogAppEvent(const std::string& name, const engine::Json& parameters) = 0;

  /// A GET of a picture address: an error text, or the decoded picture (none when the reply is no picture).
  virtual void FetchPicture(
      const std::string& address,
      std::function<void(const std::string& error, std::optional<engine::Image> image)> answer) = 0;
  /// The address that other users' ids are appended to for their pictures; ends in "/".
  virtual std::string PictureBaseAddress() const = 0;

  /// Delivers the answers that are due; the app calls it once a frame.
  virtual void Poll() = 0;
};

}  // namespace platform
