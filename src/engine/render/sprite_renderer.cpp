#include "engine/render/sprite_renderer.h"

#include "engine/render/builtin_materials.h"
#include "engine/scene/node.h"

#include <algorithm>

namespace engine {

TORVANE_REGISTER(SpriteRenderer);

void SpriteRenderer::Describe(TypeInfo<SpriteRenderer>& type) {
  type.Field("sprite", &SpriteRenderer::sprite)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("material", &SpriteRenderer::material);
}

Bounds SpriteRenderer::LocalBounds() const {
  if (!sprite) return Bounds::None();
  const Vec2 drawn = drawMode == SpriteDrawMode::Sliced && size.x > 0 && size.y > 0 ? size : sprite->Size();
  const Vec2 low = -sprite->pivot * drawn;
  return {Vec3(low, 0), Vec3(low + drawn, 0)};
}

Bounds SpriteRenderer::WorldBounds() { return LocalBounds().Transformed(GetNode()->LocalToWorld()); }

bool SpriteRenderer::DrawsFlat() const { return sprite->flatColor && !(material && material->texture); }

void SpriteRenderer::Rebuild() {
  quad_.vertices.clear();
  quad_.indices.clear();
  const Sprite& s = *sprite;
  const bool flat = DrawsFlat();
  const Texture* texture = s.texture.get();
  const Vec2 texel = texture ? Vec2(1.0f / texture->Width(), 1.0f / texture->Height()) : Vec2(0);
  const Bounds box = LocalBounds();
  const Vec2 low(box.min), high(box.max);
  if (!s.pieces.empty() && !flat) {
    BuildPieces(low, high, texel);
  } else {
    BuildGrid(low, high, texel, flat);
  }
  builtFlat_ = flat;
  builtSprite_ = sprite.get();
  builtMode_ = drawMode;
  builtSize_ = size;
  builtFlipX_ = flipX;
  builtFlipY_ = flipY;
}

void SpriteRenderer::BuildPieces(const Vec2& low, const Vec2& high, const Vec2& texel) {
  const Sprite& s = *sprite;
  // Each piece a quad where it lies in the sprite, its texture coordinates those of its pixels in the atlas: the
  // same mapping as the whole sprite's, piece by piece. The pieces lie on a grid and share their corners exactly.
  const auto at = [&](float px, float py) {
    // From one edge to the other, the far edge the whole quad's own number.
    const auto along = [](float from, float to, float f) { return f >= 1 ? to : from + f * (to - from); };
    const float fx = px / s.rect.z, fy = py / s.rect.w;
    return Vec3(flipX ? along(high.x, low.x, fx) : along(low.x, high.x, fx),
                flipY ? along(low.y, high.y, fy) : along(high.y, low.y, fy), 0);
  };
  quad_.vertices.reserve(s.pieces.size() * 4);
  quad_.indices.reserve(s.pieces.size() * 6);
  for (const Sprite::Piece& piece : s.pieces) {
    const auto base = static_cast<uint32_t>(quad_.vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      // Lower left, upper left, upper right, lower right as seen unflipped: y grows down the sprite.
      const float dx = corner >= 2 ? piece.rect.z : 0, dy = corner == 1 || corner == 2 ? 0 : piece.rect.w;
      Vertex vertex;
      vertex.position = at(piece.rect.x + dx, piece.rect.y + dy);
      vertex.normal = Vec3(0, 0, -1);
      vertex.uv = piece.fill ? piece.at * texel : (piece.at + Vec2(dx, dy)) * texel;
      quad_.vertices.push_back(vertex);
    }
    // Clockwise as seen from -z, as the whole sprite's quads; a flip turns the winding with the quad.
    static constexpr uint32_t kTurns[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 3, 2, 0, 2, 1}};
    for (uint32_t index : kTurns[flipX != flipY ? 1 : 0]) quad_.indices.push_back(base + index);
  }
  quad_.Changed();
  opaqueArea_ = Vec4(0, 0, -1, -1);
}

void SpriteRenderer::BuildGrid(const Vec2& low, const Vec2& high, const Vec2& texel, bool flat) {
  const Sprite& s = *sprite;
  // Columns and rows of the grid: two for a simple sprite, four for a sliced one. Texture v = 0 is the top row.
  float xs[4], ys[4], us[4], vs[4];
  int lines = 2;
  const float u0 = s.rect.x * texel.x, u1 = (s.rect.x + s.rect.z) * texel.x;
  const float vTop = s.rect.y * texel.y, vBottom = (s.rect.y + s.rect.w) * texel.y;
  // A flat sprite looks the same however it is cut: one quad, with nothing to sample.
  if (drawMode == SpriteDrawMode::Sliced && !flat) {
    lines = 4;
    const Vec4 unitBorder = s.border / s.pixelsPerUnit;
    // Borders shrink together when the drawn size is smaller than both of them.
    const float fitX = std::min(1.0f, (high.x - low.x) / std::max(1e-6f, unitBorder.x + unitBorder.z));
    const float fitY = std::min(1.0f, (high.y - low.y) / std::max(1e-6f, unitBorder.y + unitBorder.w));
    xs[0] = low.x, xs[1] = low.x + unitBorder.x * fitX, xs[2] = high.x - unitBorder.z * fitX, xs[3] = high.x;
    ys[0] = low.y, ys[1] = low.y + unitBorder.y * fitY, ys[2] = high.y - unitBorder.w * fitY, ys[3] = high.y;
    us[0] = u0, us[1] = u0 + s.border.x * texel.x, us[2] = u1 - s.border.z * texel.x, us[3] = u1;
    vs[0] = vBottom, vs[1] = vBottom - s.border.y * texel.y, vs[2] = vTop + s.border.w * texel.y, vs[3] = vTop;
  } else {
    xs[0] = low.x, xs[1] = high.x, ys[0] = low.y, ys[1] = high.y;
    us[0] = u0, us[1] = u1, vs[0] = vBottom, vs[1] = vTop;
  }
  if (flipX) std::reverse(us, us + lines);
  if (flipY) std::reverse(vs, vs + lines);
  for (int row = 0; row < lines; ++row) {
    for (int column = 0; column < lines; ++column) {
      Vertex vertex;
      vertex.position = Vec3(xs[column], ys[row], 0);
      vertex.normal = Vec3(0, 0, -1);
      vertex.uv = Vec2(us[column], vs[row]);
      quad_.vertices.push_back(vertex);
    }
  }
  for (int row = 0; row + 1 < lines; ++row) {
    for (int column = 0; column + 1 < lines; ++column) {
      const auto a = static_cast<uint32_t>(row * lines + column);
      const auto b = a + static_cast<uint32_t>(lines);  // the vertex above
      // Clockwise as seen from -z: lower left, upper left, upper right, lower right.
      for (uint32_t index : {a, b, b + 1, a, b + 1, a + 1}) quad_.indices.push_back(index);
    }
  }
  quad_.Changed();

  // Where it is opaque: all of it, or else a sliced sprite's centre, whose texels and the ring of neighbours that
  // filtering reaches are all opaque.
  opaqueArea_ = Vec4(0, 0, -1, -1);
  const int width = static_cast<int>(s.rect.z), height = static_cast<int>(s.rect.w);
  if (flat ? s.flatColor->a >= 1 : s.opaque && s.opaque->Cover(0, 0, width, height)) {
    opaqueArea_ = Vec4(low.x, low.y, high.x, high.y);
  } else if (s.opaque && lines == 4 &&
             s.opaque->Cover(static_cast<int>(s.border.x) - 1, static_cast<int>(s.border.w) - 1,
                             width - static_cast<int>(s.border.z) + 1, height - static_cast<int>(s.border.y) + 1)) {
    opaqueArea_ = Vec4(xs[1], ys[1], xs[2], ys[2]);
  }
}

void SpriteRenderer::ForEachTexture(void (*each)(Texture&)) {
  if (sprite && sprite->texture) each(*sprite->texture);
  if (material && material->texture) each(*material->texture);
}

void SpriteRenderer::Collect(DrawList& list, const ViewInfo&) {
  if (!sprite) return;
  // An atlas first drawn here is sent now, before the quad is built from what its rows tell of the sprite.
  if (sprite->texture && sprite->texture->LookPending()) sprite->texture->Prepare();
  const bool flat = DrawsFlat();
  if (builtSprite_ != sprite.get() || builtMode_ != drawMode || builtSize_ != size || builtFlipX_ != flipX ||
      builtFlipY_ != flipY || builtFlat_ != flat) {
    Rebuild();
  }
  DrawItem item;
  item.mesh = &quad_;
  item.material = material ? material.get() : DefaultSpriteMaterial().get();
  item.texture = flat ? nullptr : sprite->texture.get();
  item.model = GetNode()->LocalToWorld();
  item.tint = color;
  if (flat) {
    const Color& c = *sprite->flatColor;
    item.tint = Color(color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a);
  }
  item.opaqueArea = opaqueArea_;
  item.sortingLayer = sortingLayer;
  item.sortingOrder = sortingOrder;
  item.sortPoint = GetNode()->Position();
  list.Add(item);
}

}  // namespace engine
