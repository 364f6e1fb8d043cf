#pragma once

#include "engine/io/json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
struct Image;
}  // namespace engine

namespace social {

/// A picture of the social network (a user's avatar); null when there is none.
using Picture = std::shared_ptr<engine::Sprite>;

/// A picture of the whole image with its pivot at the centre, at the pixels per unit of every avatar.
Picture MakePicture(engine::Image image);

/// The side of an avatar in an interface row, in the units of a node without scale.
inline constexpr float kAvatarSide = 0.58f;

/// Scales the renderer's node so that its picture spans `kAvatarSide` whatever its size and pixels per unit: an
/// atlas avatar (two atlas pixels per design pixel) and a downloaded one (100 pixels per unit) then look alike.
void FitAvatar(engine::SpriteRenderer& renderer);

/// Puts `picture` on the renderer at the size of the avatar it replaces, so that a slot laid out around its default
/// avatar keeps its look; a renderer with no avatar yet is fitted with `FitAvatar`. A null picture changes nothing.
void ShowAvatar(engine::SpriteRenderer& renderer, const Picture& picture);

/// How a picture fetch ended: the error text (empty on success) and the picture (null when the reply held none).
struct FetchedPicture {
  std::string error;
  Picture picture;
  bool Failed() const { return !error.empty(); }
};

/// Fetches a picture address through the social network's client, which also serves its own picture addresses;
/// `done` runs once, later. Without a client it fails at once.
void FetchPicture(const std::string& address, std::function<void(const FetchedPicture&)> done);

/// The user's friends, id to name, in the order each id was first added.
using FriendsMap = std::vector<std::pair<std::string, std::string>>;

/// The name of a friend in the map; null when the id is not there.
const std::string* FindFriend(const FriendsMap& friends, const std::string& id);

/// Extra properties of a feed story, each a list of texts.
using FeedProperties = std::vector<std::pair<std::string, std::vector<std::string>>>;

/// One person the user can invite to the game.
class InvitableFriend {
 public:
  InvitableFriend() = default;
  InvitableFriend(std::string id, std::string name, std::string pictureUrl)
      : id(std::move(id)), name(std::move(name)), pictureUrl(std::move(pictureUrl)) {}

  const std::string& Id() const { return id; }
  const std::string& Name() const { return name; }
  const std::string& PictureUrl() const { return pictureUrl; }
  const Picture& GetPicture() const { return picture; }
  void SetPicture(Picture value) { picture = std::move(value); }

  /// The device-log form: id, name, address and whether the picture has arrived.
  std::string ToString() const;

 private:
  std::string id;
  std::string name;
  std::string pictureUrl;
  Picture picture;
};

/// Invitable friends are shared: the list that a request answers with is the live one, whose pictures may still be
/// arriving.
using InvitableFriendPtr = std::shared_ptr<InvitableFriend>;
using InvitableFriendList = std::vector<InvitableFriendPtr>;

using Callback = std::function<void()>;
using BoolCallback = std::function<void(bool)>;
/// Runs with the list, or with null when there is none.
using InvitableFriendsCallback = std::function<void(const InvitableFriendList* friends)>;
/// (success, recipient id, recipient name).
using InviteCallback = std::function<void(bool success, const std::string& recipientId, const std::string& name)>;

}  // namespace social
