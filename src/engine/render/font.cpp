/*
 * Caches a record per character and fills it in two stages: Entry loads the advance alone, and
 * Rasterized later renders the distance field, finds room through Place and writes the pixels into
 * the atlas. Rendering goes through the face's single glyph slot, so a bitmap lasts only until the
 * next glyph is loaded. When room runs out, GrowAtlas swaps in a larger texture and recomputes the
 * coordinates of the visible glyphs. RedrawGlyphs, handed to each atlas as a callback, renders the
 * cached glyphs again at their old corners. The UTF-8 decoder at the end is independent of fonts.
 */
#include "engine/render/font.h"

#include "engine/base/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // FreeType reads the face at offsets through `stream` for as long as it lives, and keeps only the tables it needs
  // whole (the character map, the metrics, the glyph locations, the kerning pairs): about an eighth of a text face.
  std::FILE* file = nullptr;
  // The open face keeps a pointer to this record, so it must not move or die before the face does.
  FT_StreamRec stream{};

  // The order matters: closing the face may still use the stream, and with it the file, and the
  // library owns the memory of its faces. Each handle is tested because FromFile can fail with
  // only some of them made.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (file) std::fclose(file);
    if (library) FT_Done_FreeType(library);
  }
};

// Defined here because destroying the unique_ptr needs the complete Impl.
Font::~Font() = default;

namespace {

/// The texture coordinates of a glyph's pixels in an atlas of `atlasSize`; v runs down the atlas.
void PlaceCoordinates(Font::Glyph& glyph, Vec2 atlasSize) {
  // A 20x30 glyph at corner (1, 1) of a 256-pixel square atlas gets uvMin (1/256, 31/256) and
  // uvMax (21/256, 1/256), so uvMin.y is the larger v.
  const IVec2 corner = glyph.atlasCorner, size = glyph.atlasSize;
  glyph.uvMin = Vec2(corner.x, corner.y + size.y) / atlasSize;  // the bottom of the glyph
  glyph.uvMax = Vec2(corner.x + size.x, corner.y) / atlasSize;
}

/// Renders the signed-distance field of `character` into the face's glyph slot: null for one without a picture (a
/// space) or that FreeType cannot render.
const FT_Bitmap* RenderField(FT_Face face, char32_t character) {
  // A character the font lacks has index 0, the font's own missing-glyph picture, and is rendered
  // as that.
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  if (face->glyph->outline.n_contours == 0) return nullptr;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) return nullptr;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  return bitmap.width == 0 || bitmap.rows == 0 ? nullptr : &bitmap;
}

/// FreeType's read at an offset; a count of zero asks only whether the offset can be reached.
unsigned long ReadAt(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  // The two kinds of call report failure in opposite ways: a seek answers nonzero for an error, a
  // read answers the number of bytes it got.
  if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return count == 0 ? 1 : 0;
  return count == 0 ? 0 : std::fread(buffer, 1, count, file);
}

/// A stream over the whole of `file`, which the caller closes once the face is done with it.
bool OpenStream(std::FILE* file, FT_StreamRec& stream) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  // ftell reports failure as -1, which the cast below would turn into a huge size.
  if (size < 0) return false;
  stream.size = static_cast<unsigned long>(size);
  stream.descriptor.pointer = file;
  stream.read = &ReadAt;
  return true;
}

}  // namespace

Result<std::shared_ptr<Font>> Font::FromFile(const std::string& fullPath, std::string_view name) {
  using R = Result<std::shared_ptr<Font>>;
  // The constructor is private, out of make_shared's reach. On any failure below, dropping this
  // pointer runs ~Impl, which closes whatever was opened.
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  Impl& impl = *font->impl_;
  impl.file = std::fopen(fullPath.c_str(), "rb");
  if (!impl.file) return R::Failure(fmt::format("{}: cannot open: {}", name, std::strerror(errno)));
  if (!OpenStream(impl.file, impl.stream)) return R::Failure(fmt::format("{}: cannot read", name));
  if (FT_Init_FreeType(&impl.library) != 0) return R::Failure(fmt::format("{}: FreeType does not start", name));
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &impl.stream;
  if (FT_Open_Face(impl.library, &args, 0, &impl.face) != 0) {
    return R::Failure(fmt::format("{}: not a font file FreeType can read", name));
  }
  if (!FT_IS_SCALABLE(impl.face)) return R::Failure(fmt::format("{}: the font has no outlines", name));
  FT_Int spread = kSpread;
  FT_Property_Set(impl.library, "sdf", "spread", &spread);
  FT_Set_Pixel_Sizes(impl.face, 0, kAtlasEm);
  const float unitsPerEm = impl.face->units_per_EM;
  font->ascent_ = impl.face->ascender / unitsPerEm;
  // FreeType's descender is negative below the baseline: -200 in a face of 1000 units an em
  // becomes a descent of 0.2.
  font->descent_ = -impl.face->descender / unitsPerEm;
  font->lineHeight_ = impl.face->height / unitsPerEm;
  font->hasKerning_ = FT_HAS_KERNING(impl.face);
  // The font stores this callback itself, so a shared pointer captured here would keep it alive
  // for good. Once the font is gone, the callback does nothing.
  font->redrawAtlas_ = [weak = std::weak_ptr<Font>(font)](Texture& atlas) {
    if (const std::shared_ptr<Font> owner = weak.lock()) owner->RedrawGlyphs(atlas);
  };
  font->atlas_ = Texture::SingleChannel(kAtlasStartSize, kAtlasStartSize, TextureFilter::Bilinear);
  font->atlas_->SetRedraw(font->redrawAtlas_);
  return font;
}

Font::Glyph& Font::Entry(char32_t character) {
  // A character whose glyph fails to load keeps its entry with an advance of zero and is not tried
  // again. References into the map survive later insertions, so callers may hold the result.
  auto [it, added] = glyphs_.try_emplace(character);
  if (added) {
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      // The linear advance is in 16.16 fixed-point pixels: 1572864 / 65536 is 24 pixels, and 24 /
      // 48 is half an em.
      it->second.advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f / kAtlasEm;
    }
  }
  return it->second;
}

float Font::Advance(char32_t character) { return Entry(character).advance; }

float Font::Kerning(char32_t left, char32_t right) {
  if (!hasKerning_) return 0;
  FT_Face face = impl_->face;
  FT_Vector kerning{};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED, &kerning);
  return static_cast<float>(kerning.x) / face->units_per_EM;
}

const Font::Glyph& Font::Rasterized(char32_t character) {
  if (!outgrown_.empty() && Texture::FramesCounted() != outgrownFrame_) outgrown_.clear();
  Glyph& glyph = Entry(character);
  if (glyph.rasterized) return glyph;
  // Set before the attempt, so that a glyph without a picture, or without room in the atlas, is
  // not rendered again on every call.
  glyph.rasterized = true;
  FT_Face face = impl_->face;
  const FT_Bitmap* bitmap = RenderField(face, character);
  if (!bitmap) return glyph;
  const IVec2 size(static_cast<int>(bitmap->width), static_cast<int>(bitmap->rows));
  IVec2 corner;
  if (!Place(size, corner)) {
    if (!atlasFull_) Log::Warning("{}: the glyph atlas is full; some characters are not drawn", Path());
    atlasFull_ = true;
    return glyph;
  }
  atlas_->Write(corner, size, bitmap->buffer, bitmap->pitch);
  glyph.visible = true;
  // bitmap_top counts up from the baseline to the top row, so subtracting the rows gives the
  // bottom edge: a top of 36 with 46 rows gives -10 pixels, about -0.21 em.
  glyph.offset = Vec2(face->glyph->bitmap_left, face->glyph->bitmap_top - size.y) / float(kAtlasEm);
  glyph.size = Vec2(size) / float(kAtlasEm);
  glyph.atlasCorner = corner;
  glyph.atlasSize = size;
  // Place may have replaced the atlas, so its size is read only now.
  PlaceCoordinates(glyph, Vec2(atlas_->Width(), atlas_->Height()));
  return glyph;
}

bool Font::Place(IVec2 size, IVec2& corner) {
  // Shelf packing, one pixel apart, so that bilinear sampling at a glyph's edge never reaches a neighbour.
  for (;;) {
    const int width = atlas_->Width(), height = atlas_->Height();
    // In a 256-pixel atlas, 46-pixel squares land at x = 1, 48, 95, 142 and 189. The sixth would
    // need 236 + 46 + 1 = 283, so it opens the next shelf at y = 1 + 46 + 1 = 48.
    const bool fitsShelf = shelfX_ + size.x + 1 <= width && shelfY_ + size.y + 1 <= height;
    const int nextShelfY = shelfY_ + shelfHeight_ + 1;
    const bool fitsNextShelf = 1 + size.x + 1 <= width && nextShelfY + size.y + 1 <= height;
    if (!fitsShelf && fitsNextShelf) {
      shelfX_ = 1;
      shelfY_ = nextShelfY;
      shelfHeight_ = 0;
    }
    if (fitsShelf || fitsNextShelf) {
      corner = IVec2(shelfX_, shelfY_);
      shelfX_ += size.x + 1;
      shelfHeight_ = std::max(shelfHeight_, size.y);
      return true;
    }
    if (width >= kAtlasMaxSize && height >= kAtlasMaxSize) return false;
    // The shelf position is kept, and the loop tests the same spot against the larger size.
    GrowAtlas();
  }
}

void Font::GrowAtlas() {
  const int width = atlas_->Width(), height = atlas_->Height();
  // The sizes run 256x256, 512x256, 512x512, 1024x512, 1024x1024.
  const bool wider = (width <= height && width < kAtlasMaxSize) || height >= kAtlasMaxSize;
  const int grownWidth = wider ? width * 2 : width, grownHeight = wider ? height : height * 2;
  std::shared_ptr<Texture> grown = Texture::SingleChannel(grownWidth, grownHeight, TextureFilter::Bilinear);
  // Every glyph keeps its pixels: a text laid again at the new coordinates draws as it did.
  grown->GrowFrom(atlas_);
  grown->SetRedraw(redrawAtlas_);
  // Rasterized clears older textures before it can get here, so the whole list belongs to one
  // frame and the first growth's number serves for all.
  if (outgrown_.empty()) outgrownFrame_ = Texture::FramesCounted();
  outgrown_.push_back(std::move(atlas_));
  atlas_ = std::move(grown);
  ++atlasGeneration_;
  for (auto& [character, glyph] : glyphs_) {
    if (glyph.visible) PlaceCoordinates(glyph, Vec2(grownWidth, grownHeight));
  }
}

void Font::RedrawGlyphs(Texture& atlas) {
  for (const auto& [character, glyph] : glyphs_) {
    const IVec2 end = glyph.atlasCorner + glyph.atlasSize;
    if (!glyph.visible || end.x > atlas.Width() || end.y > atlas.Height()) continue;  // placed after it was outgrown
    const FT_Bitmap* bitmap = RenderField(impl_->face, character);
    // The atlas has room for exactly the recorded size, so a picture of other dimensions is left
    // out rather than written over its neighbours.
    if (!bitmap || IVec2(static_cast<int>(bitmap->width), static_cast<int>(bitmap->rows)) != glyph.atlasSize) continue;
    atlas.Write(glyph.atlasCorner, glyph.atlasSize, bitmap->buffer, bitmap->pitch);
  }
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  DecodeUtf8(text, out);
  return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  // Each pass consumes at least one byte and adds one character, so the byte count is an upper
  // bound.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for E2 82 AC, 0x7F >> 3 leaves 0x2, and the two
    // following bytes make it 0x82, then 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(valid ? code : 0xFFFD);
    // A broken sequence costs one byte only, so E2 41 42 gives U+FFFD, then A and B.
    i += valid ? length : 1;
  }
}

}  // namespace engine
