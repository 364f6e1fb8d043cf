#pragma once

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

/// A rectangle of an atlas picture, with the point it hangs from and, for nine-slicing, the borders that keep their
/// size when it stretches. Named in scenes as "sprites/ATLAS.json#NAME".
class Sprite final : public Asset {
 public:
  /// The atlas picture.
  std::shared_ptr<Texture> texture;
  std::string name;
  /// Pixels of the atlas picture, from its top left.
  Vec4 rect{0, 0, 0, 0};  // x, y, width, height
  /// 0..1 of the rectangle, from its bottom left.
  Vec2 pivot{0.5f, 0.5f};
  /// Pixels that stay unscaled: left, bottom, right, top.
  Vec4 border{0, 0, 0, 0};
  float pixelsPerUnit = 100;

  /// The size in world units at scale 1.
  Vec2 Size() const { return Vec2(rect.z, rect.w) / pixelsPerUnit; }
};

/// A baked atlas: a PNG and a JSON file beside it that lists its sprites, with coordinates in pixels of the picture
/// from its top left and the pivot from the sprite's bottom left:
///
///   {"image": "ui.png", "pixelsPerUnit": 1,
///    "sprites": [{"name": "button_green", "x": 0, "y": 0, "width": 128, "height": 64,
///                 "pivot": [0.5, 0.5], "border": [24, 24, 24, 24]}]}
///
/// "pixelsPerUnit", "pivot" and "border" are optional (100, centre, none); a sprite may give its own "pixelsPerUnit".
class SpriteAtlas final : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;

  std::shared_ptr<Sprite> Find(std::string_view name) const;
  static Result<std::shared_ptr<SpriteAtlas>> Parse(AssetStore& store, std::string_view json, std::string_view path);
};

}  // namespace engine
