#pragma once

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Where a sprite is fully opaque: for each row of its rectangle, from the top, the longest run of opaque pixels.
class OpaqueRuns {
 public:
  explicit OpaqueRuns(int width) : width_(width) {}
  /// Adds the next row's run, [first, end); none when first >= end.
  void AddRow(int first, int end);
  /// True only when every pixel of [x0, x1) x [y0, y1), in pixels from the rectangle's top left, is opaque; a span
  /// that reaches past the rectangle reads its nearest edge pixels, as the atlas's padding repeats them. False for an
  /// empty span, and wherever a row's opaque pixels lie outside its longest run.
  bool Cover(int x0, int y0, int x1, int y1) const;

 private:
  struct Run {
    uint16_t first, end;
  };
  int width_;
  std::vector<Run> rows_;
};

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
  /// Set when every pixel of the rectangle has this one colour: it is drawn as that colour, with nothing to sample.
  std::optional<Color> flatColor;
  /// Its fully opaque pixels; null when it has none, or when its atlas came without pixels to look at.
  std::shared_ptr<const OpaqueRuns> opaque;
  /// A part of a sprite kept in pieces: its rectangle of the sprite (pixels from its top left: x, y, width, height)
  /// and where its top left lies in the atlas picture, or for a fill the one point of the picture it is drawn from.
  struct Piece {
    Vec4 rect;
    Vec2 at;
    bool fill = false;
  };
  /// A sprite kept in pieces: what of it is not clear, each piece packed apart or, where it is one colour, drawn from
  /// a patch of it; `rect` then holds its size alone. Drawn whole, never sliced.
  std::vector<Piece> pieces;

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
/// "pixelsPerUnit", "pivot" and "border" are optional (100, centre, none); a sprite may give its own "pixelsPerUnit",
/// and its own "image": an atlas of several pages, each a picture that is on the GPU only while something draws from
/// it, and `texture` the first. A sprite kept in pieces lists them, [x, y, width, height, atlas x, atlas y] each, in
/// "pieces" (its pixels at that place of the atlas) and "fills" (drawn from that one point of it).
/// While the picture's pixels are at hand, each sprite learns whether it is one flat colour and which of its pixels
/// are opaque, so that drawing can skip the texture or what it hides.
class SpriteAtlas final : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;

  std::shared_ptr<Sprite> Find(std::string_view name) const;
  static Result<std::shared_ptr<SpriteAtlas>> Parse(AssetStore& store, std::string_view json, std::string_view path);
};

}  // namespace engine
