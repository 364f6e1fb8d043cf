#include "game/social/types/social_types.h"

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"

#include <algorithm>

namespace social {

namespace {
// Every avatar, built-in or downloaded, draws at the same scale, so that a 58-pixel picture fits a row.
constexpr float kAvatarPixelsPerUnit = 100;
}  // namespace

Picture MakePicture(engine::Image image) {
  if (image.Empty()) return nullptr;
  auto picture = std::make_shared<engine::Sprite>();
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
  if (!sprite || sprite->rect.z <= 0 || sprite->rect.w <= 0) return;
  const float unitsPerPixel = 1.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f);
  renderer.GetNode()->SetLocalScale(
      engine::Vec3(kAvatarSide / (sprite->rect.z * unitsPerPixel), kAvatarSide / (sprite->rect.w * unitsPerPixel), 1));
}

std::string Translate(std::string_view key) {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  return loader ? loader->GetLocaleString(key) : std::string(key);
}

const std::string* FindFriend(const FriendsMap& friends, const std::string& id) {
  auto found = std::find_if(friends.begin(), friends.end(), [&](const auto& entry) { return entry.first == id; });
  return found == friends.end() ? nullptr : &found->second;
}

std::string InvitableFriend::ToString() const {
  return "Invitable friend:\n\t - id: " + id + "\n\t - name: " + name + "\n\t - pictureUrl: " + pictureUrl +
         "\t - picture: " + (picture ? "Available" : "Not available");
}

}  // namespace social
