#pragma once

#include "engine/assets/asset.h"
#include "engine/base/enum_names.h"
#include "engine/render/image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Bilinear, Trilinear };

inline constexpr std::array<EnumEntry<TextureWrap>, 2> kTextureWrapNames{
    {{TextureWrap::Repeat, "repeat"}, {TextureWrap::Clamp, "clamp"}}};
constexpr std::span<const EnumEntry<TextureWrap>> EnumNamesOf(TextureWrap) { return kTextureWrapNames; }
inline constexpr std::array<EnumEntry<TextureFilter>, 3> kTextureFilterNames{{{TextureFilter::Nearest, "nearest"},
                                                                              {TextureFilter::Bilinear, "bilinear"},
                                                                              {TextureFilter::Trilinear, "trilinear"}}};
constexpr std::span<const EnumEntry<TextureFilter>> EnumNamesOf(TextureFilter) { return kTextureFilterNames; }

/// A picture for drawing. The pixels stay in memory until they go to the GPU, on the first draw that uses them, so a
/// world that never draws pays only for the decoding. Loaded from PNG ("textures/road.png"); repeat and trilinear by
/// default. A texture read from a file lets go of its pixels once they are uploaded (the GPU holds the copy that is
/// drawn) and decodes the file again only if a new context needs them.
class Texture final : public Asset {
 public:
  enum class Format { Rgba8, R8 };

  Texture(Image image, TextureWrap wrap = TextureWrap::Repeat, TextureFilter filter = TextureFilter::Trilinear);
  /// A one-channel texture (glyph atlases), zero-filled.
  static std::shared_ptr<Texture> SingleChannel(int width, int height, TextureFilter filter);
  ~Texture() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  TextureWrap Wrap() const { return wrap_; }
  TextureFilter Filter() const { return filter_; }
  void SetWrap(TextureWrap wrap);
  void SetFilter(TextureFilter filter);

  /// Bytes of the pixels, rows top-down; change them, then call MarkChanged. Empty once a texture read from a file
  /// has been uploaded.
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  void MarkChanged() { changed_ = true; }

  /// Names the PNG file the pixels came from: after each upload they are dropped, and read from there again when a
  /// new context needs them. Pictures edited in code keep theirs.
  void SetSourceFile(std::string filePath) { sourceFile_ = std::move(filePath); }
  /// Whether the pixels are in memory now.
  bool HoldsPixels() const { return !pixels_.empty(); }

  /// The GPU texture, uploaded now if it is new or changed. Needs a current context.
  uint32_t GpuHandle();
  /// Uploads now, outside drawing, and leaves the bound texture as it was: a texture read from a file is sent as soon
  /// as it is decoded, so that a load never holds many pictures in memory at once. Needs a current context.
  void UploadOutsideDrawing();

 private:
  Texture() = default;
  bool ReloadPixels();

  std::vector<uint8_t> pixels_;
  std::string sourceFile_;
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Rgba8;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Trilinear;
  uint32_t handle_ = 0;
  uint32_t generation_ = 0;
  bool changed_ = true;
  bool samplingChanged_ = true;
};

/// A 1 x 1 white texture, for materials without one.
std::shared_ptr<Texture> WhiteTexture();

}  // namespace engine
