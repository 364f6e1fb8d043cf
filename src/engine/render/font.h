#pragma once

#include "engine/assets/asset.h"
#include "engine/base/math.h"
#include "engine/render/texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// A typeface from a TrueType or OpenType file ("fonts/LeagueSpartan-Bold.ttf"). Measures are in ems: text set
/// with a character size of s world units has an em of s units, so every measure is linear in the size.
///
/// Glyphs are drawn from one signed-distance atlas per font, rendered at kAtlasEm pixels an em as they are first
/// needed; the same atlas serves every size, stays sharp at twice the design resolution, and gives outlines for free.
/// Measuring never touches the atlas, so layout is cheap and works in worlds that never draw.
///
/// The atlas starts small and doubles, wider and taller in turn, when a glyph no longer fits: a font that draws a
/// few dozen characters holds a few dozen. Growing moves every glyph's texture coordinates, so it makes a new atlas
/// texture and counts a new AtlasGeneration(); a text made with an earlier generation lays its quads again. The
/// outgrown texture lives on until the next drawn frame, so that draws collected before the growth, in the same frame,
/// still find their glyphs where their coordinates say.
///
/// The atlas's pixels are the GPU's alone: a glyph goes there from FreeType's picture of it as the atlas next
/// uploads, and a grown atlas starts as a copy of the one it outgrew. When the context is made again, the glyphs are
/// rendered again where they lay.
class Font final : public Asset {
 public:
  static constexpr int kAtlasEm = 48;
  static constexpr int kAtlasStartSize = 256;
  static constexpr int kAtlasMaxSize = 1024;
  /// The distance, in atlas pixels, that the field spans on each side of an outline.
  static constexpr int kSpread = 8;

  struct Glyph {
    float advance = 0;  // ems
    bool rasterized = false;
    bool visible = false;  // has a picture (not a space)
    Vec2 offset{0, 0};     // the quad's lower left corner from the pen on the baseline, ems, y up
    Vec2 size{0, 0};       // the quad's size, ems
    Vec2 uvMin{0, 0}, uvMax{0, 0};
    IVec2 atlasCorner{0, 0};  // top left, atlas pixels
    IVec2 atlasSize{0, 0};
  };

  /// Opens the face in the file at `fullPath`, which it reads from as glyphs are first needed; errors name `name`.
  static Result<std::shared_ptr<Font>> FromFile(const std::string& fullPath, std::string_view name);
  ~Font() override;

  /// Above and below the baseline, and from one baseline to the next, in ems.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineHeight() const { return lineHeight_; }

  /// Advance only; cheap after the first call per character.
  float Advance(char32_t character);
  float Kerning(char32_t left, char32_t right);
  /// The glyph with its place in the atlas, rendering it first if needed.
  const Glyph& Rasterized(char32_t character);
  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
  /// Counts the atlas's growths: texture coordinates taken under another generation are stale.
  uint32_t AtlasGeneration() const { return atlasGeneration_; }
  /// Fraction of an em that one unit of the atlas's 0..1 distance spans.
  static constexpr float DistanceRange() { return 2.0f * kSpread / kAtlasEm; }

 private:
  Font() = default;
  Glyph& Entry(char32_t character);
  /// Finds room for a glyph of `size` pixels, growing the atlas if need be; false when it is full at its largest.
  bool Place(IVec2 size, IVec2& corner);
  /// Doubles the atlas's narrower side (its width when square), keeping every glyph's pixels where they were.
  void GrowAtlas();
  /// Renders every glyph that lies within `atlas` into it again, where it lay.
  void RedrawGlyphs(Texture& atlas);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::shared_ptr<Texture> atlas_;
  /// Each atlas's redraw: RedrawGlyphs while the font lives.
  std::function<void(Texture&)> redrawAtlas_;
  float ascent_ = 0.8f, descent_ = 0.2f, lineHeight_ = 1.2f;
  bool hasKerning_ = false;
  /// Atlases outgrown in the frame counted at outgrownFrame_, kept for the draws collected before.
  std::vector<std::shared_ptr<Texture>> outgrown_;
  uint64_t outgrownFrame_ = 0;
  uint32_t atlasGeneration_ = 0;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool atlasFull_ = false;
};

/// Decodes UTF-8, replacing malformed bytes with U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
/// The same into `out`, reusing its storage.
void DecodeUtf8(std::string_view text, std::u32string& out);

}  // namespace engine
