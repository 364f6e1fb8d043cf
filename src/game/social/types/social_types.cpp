/*
 * Turns images into avatar sprites, sizes them on renderers and fetches them by address. A fetched
 * image passes through MakePicture, and a caller can hand the result to ShowAvatar, which keeps
 * the size of the avatar already there or falls back on FitAvatar. A null Picture means "nothing
 * to show" along this path and leaves the renderer as it was.
 */
#include "game/social/types/social_types.h"

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/social/torvane_facebook_manager.h"
#include "platform/social_network.h"

#include <algorithm>

namespace social {

namespace {
// Every avatar, built-in or downloaded, draws at the same scale, so that a 58-pixel picture fits a row.
constexpr float kAvatarPixelsPerUnit = 100;
}  // namespace

Picture MakePicture(engine::Image image) {
  if (image.Empty()) return nullptr;
  auto picture = std::make_shared<engine::Sprite>();
  // The size is read before the image is moved into the texture, because the moved-from image can
  // no longer be relied on for it.
  const int width = image.width;
  const int height = image.height;
  picture->texture =
      std::make_shared<engine::Texture>(std::move(image), engine::TextureWrap::Clamp, engine::TextureFilter::Bilinear);
  picture->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  picture->pivot = {0.5f, 0.5f};
  picture->pixelsPerUnit = kAvatarPixelsPerUnit;
  return picture;
}

void FitAvatar(engine::SpriteRenderer& renderer) {
  const engine::Sprite* sprite = renderer.sprite.get();
  // rect.z and rect.w are the width and height; zero in either would end up as a divisor below.
  if (!sprite || sprite->rect.z <= 0 || sprite->rect.w <= 0) return;
  const float unitsPerPixel = 1.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f);
  // A 58-pixel picture at 100 pixels per unit spans 0.58 units and gets scale 1; a 116-pixel one
  // spans 1.16 and gets 0.5.
  renderer.GetNode()->SetLocalScale(
      engine::Vec3(kAvatarSide / (sprite->rect.z * unitsPerPixel), kAvatarSide / (sprite->rect.w * unitsPerPixel), 1));
}

namespace {
/// The drawn size of a sprite on a node without scale, in units.
engine::Vec2 UnitSize(const engine::Sprite& sprite) {
  const float unitsPerPixel = 1.0f / (sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 1.0f);
  return {sprite.rect.z * unitsPerPixel, sprite.rect.w * unitsPerPixel};
}
}  // namespace

void ShowAvatar(engine::SpriteRenderer& renderer, const Picture& picture) {
  if (!picture || picture->rect.z <= 0 || picture->rect.w <= 0) return;
  const engine::Sprite* shown = renderer.sprite.get();
  if (!shown || shown->rect.z <= 0 || shown->rect.w <= 0) {
    renderer.sprite = picture;
    FitAvatar(renderer);
    return;
  }
  if (shown == picture.get()) return;
  const engine::Vec3 scale = renderer.GetNode()->LocalScale();
  // The old sprite is measured before the assignment below, which may drop the last reference to
  // it and leave `shown` dangling.
  const engine::Vec2 before = UnitSize(*shown);
  const engine::Vec2 after = UnitSize(*picture);
  renderer.sprite = picture;
  // Size times scale stays the same on each axis: a sprite 1.16 units wide at scale 0.5, replaced
  // by one 0.58 wide, gets scale 1 and still spans 0.58.
  renderer.GetNode()->SetLocalScale(engine::Vec3(scale.x * before.x / after.x, scale.y * before.y / after.y, scale.z));
}

void FetchPicture(const std::string& address, std::function<void(const FetchedPicture&)> done) {
  platform::SocialNetwork* network = TorvaneFacebookManager::Settings().network;
  if (!network) {
    if (done) done({"no social network client", nullptr});
    return;
  }
  network->FetchPicture(address,
                        [done = std::move(done)](const std::string& error, std::optional<engine::Image> image) {
                          FetchedPicture fetched{error, nullptr};
                          // A reply without an error may still hold no image or an empty one. The
                          // picture is then null while Failed() is false, so callers must check
                          // both.
                          if (error.empty() && image) fetched.picture = MakePicture(std::move(*image));
                          if (done) done(fetched);
                        });
}

const std::string* FindFriend(const FriendsMap& friends, const std::string& id) {
  // The result points into the caller's map, so it is good only until that map changes.
  auto found = std::find_if(friends.begin(), friends.end(), [&](const auto& entry) { return entry.first == id; });
  return found == friends.end() ? nullptr : &found->second;
}

std::string InvitableFriend::ToString() const {
  return "Invitable friend:\n\t - id: " + id + "\n\t - name: " + name + "\n\t - pictureUrl: " + pictureUrl +
         "\t - picture: " + (picture ? "Available" : "Not available");
}

}  // namespace social
