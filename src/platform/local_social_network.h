#pragma once

#include "platform/social_network.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// The social network of a desktop: nothing leaves the process. It is ready one frame after it is started, logged
/// out at first; a log-in succeeds a few frames later and is remembered in `file` (none when empty). The player, the
/// friends and the people to invite are invented here, their 58-pixel pictures are drawn here, and stories and
/// invites always succeed. The friends carry the ids of the local cloud backend's rivals, so that their scores are
/// friends' scores.
class LocalSocialNetwork final : public SocialNetwork {
 public:
  /// Frames between opening the log-in "dialog" and its answer.
  static constexpr int kLoginFrames = 3;
  static constexpr int kPictureSize = 58;
  static constexpr const char* kPictureBase = "local-social://pictures/";

  explicit LocalSocialNetwork(std::string file = {});

  void Initialize(std::function<void()> initComplete, std::function<void(bool)> gameShown) override;
  bool IsLoggedIn() const override { return loggedIn_; }
  std::string TokenUserId() const override;
  std::string TokenText() const override;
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
  std::string PictureBaseAddress() const override { return kPictureBase; }
  void Poll() override;

  /// The avatar drawn for an id: a head and shoulders in a colour of the id's own.
  static engine::Image DrawAvatar(const std::string& id);
  /// Log-in dialogs opened so far: each would be one the player has to answer.
  int LoginDialogsOpened() const { return loginDialogs_; }

 private:
  struct Pending {
    int frames;
    std::function<void()> deliver;
  };
  void Later(std::function<void()> deliver, int frames = 1);
  void Save() const;

  std::string file_;
  bool loggedIn_ = false;
  int requests_ = 0;
  int loginDialogs_ = 0;
  std::vector<Pending> pending_;
};

}  // namespace platform
