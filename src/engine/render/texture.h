#pragma once

#include "engine/assets/asset.h"
#include "engine/base/enum_names.h"
#include "engine/render/image.h"

#include <array>
#include <cstdint>
#include <functional>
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

/// A picture for drawing, loaded from PNG ("textures/road.png") or made in code; repeat and trilinear by default.
/// A texture read from a file knows only its size until it first goes to the GPU: the file is decoded then, a strip
/// of rows at a time, each strip sent as it comes, so that no more than a strip of it is ever in memory beside the
/// GPU's copy. It leaves the GPU again once no draw has used
/// it for a while (the pictures of closed pages), and decodes the file anew when it is wanted again: as an object
/// that draws with it becomes enabled, or else at its next draw. Pictures made in code keep their pixels, but for
/// one-channel ones, which are written a rectangle at a time and held on the GPU alone.
class Texture final : public Asset {
 public:
  enum class Format { Rgba8, R8 };

  Texture(Image image, TextureWrap wrap = TextureWrap::Repeat, TextureFilter filter = TextureFilter::Trilinear);
  /// A one-channel texture (glyph atlases), zero where nothing is written (Write). It holds no pixels of its own:
  /// what is written waits only until the texture next goes to the GPU.
  static std::shared_ptr<Texture> SingleChannel(int width, int height, TextureFilter filter);
  /// A texture of the PNG file at `filePath`, of the size its header gives, that holds no pixels until it uploads.
  static std::shared_ptr<Texture> FromFile(std::string filePath, int width, int height);
  ~Texture() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  TextureWrap Wrap() const { return wrap_; }
  TextureFilter Filter() const { return filter_; }
  void SetWrap(TextureWrap wrap);
  void SetFilter(TextureFilter filter);

  /// Bytes of the pixels, rows top-down; change them, then call MarkChanged. Empty for a texture read from a file
  /// and for a one-channel one.
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  void MarkChanged() { changed_ = true; }
  /// What draws with it look like, for a kept picture's comparison: the texture itself at its size, unless it took
  /// over the look of one it outgrew (`KeepLookOf`).
  uint64_t Look() const;
  /// A texture that holds every pixel of `older` where that one held it, with room added, draws as it did through
  /// coordinates moved to its size: a glyph atlas grown for a new character.
  void KeepLookOf(const Texture& older) { keptLook_ = older.Look(); }

  /// Writes `size` pixels into a one-channel texture with their top left at `corner`, from rows top-down `pitch`
  /// bytes apart. They are kept until the texture next goes to the GPU, in this context or a later one.
  void Write(IVec2 corner, IVec2 size, const uint8_t* pixels, int pitch);
  /// Starts a one-channel texture as `older`, a smaller one that it outgrows: every pixel where that one holds it,
  /// zero in the room added, and the same look (KeepLookOf). The pixels go from one GPU copy to the other as this
  /// texture first goes to the GPU, `older` held until then; those still waiting to be sent from `older` go along.
  void GrowFrom(std::shared_ptr<Texture> older);
  /// Writes every pixel of a one-channel texture again (Write): called as it goes to the GPU once the context that
  /// held its copy is gone, and its pixels with it.
  void SetRedraw(std::function<void(Texture&)> redraw);

  /// Names the PNG file the pixels came from: after each upload they are dropped, and read from there again when
  /// the texture must upload again. Pictures edited in code keep theirs, and stay on the GPU.
  void SetSourceFile(std::string filePath);
  /// Whether the pixels are in memory now.
  bool HoldsPixels() const { return !pixels_.empty(); }
  /// Whether the current context holds the texture, up to date.
  bool OnGpu() const;

  /// The GPU texture, uploaded now if it is new or changed. Needs a current context.
  uint32_t GpuHandle();
  /// Uploads now, outside drawing, and leaves the bound texture as it was: a texture read from a file is sent as soon
  /// as it is decoded, so that a load never holds many pictures in memory at once. Needs a current context.
  void UploadOutsideDrawing();
  /// Shows `look` every row of the pixels once, top-down, in strips of whole rows (`rows` of them from `firstRow`,
  /// four bytes a pixel, or one for a one-channel texture), then calls `finished`, told whether every row went by.
  /// This happens at once when the pixels are held, when there is no context, or when the texture is on the GPU
  /// already (the source file is decoded for `look` alone); otherwise as the texture next goes to the GPU, from the
  /// decode that sends it: a picture that nothing prepares or draws is then neither decoded nor sent, and one that
  /// is, is decoded once for both. A file that cannot be read to the end is logged.
  using RowLook = std::function<void(int firstRow, int rows, const uint8_t* pixels)>;
  void LookAtRows(RowLook look, std::function<void(bool complete)> finished);
  /// Whether a LookAtRows waits for the next upload.
  bool LookPending() const { return !pendingLooks_.empty(); }
  /// Lets the texture go to the GPU at half its size each way while HalveOnUpload(true) holds: each texel of the
  /// GPU's copy the mean of four, weighted by their alpha. Its size, sprites and texture coordinates stay the file's.
  /// For pictures read from files that a small screen shows at half their pixels or less (the interface's
  /// atlases): they then look the same, take a quarter of the memory, and no longer shimmer where texels were
  /// skipped. Four-channel only.
  void SetHalvable(bool halvable);
  /// Whether halvable textures go to the GPU at half size from now on. Those on the GPU already go again at their
  /// next use.
  static void HalveOnUpload(bool halve);
  /// The size of the GPU's copy as it goes now.
  IVec2 GpuSize() const;

  /// Makes sure the texture is on the GPU before it is next drawn, uploading it now (outside drawing) if it is not,
  /// and counts as a use. Does nothing without a context.
  void Prepare();

  /// A texture read from a file that no draw has used for this many drawn frames (a minute at 60 a second) leaves
  /// the GPU: the pictures of a page that has been closed that long. Coming back costs a decode as the page opens,
  /// so pages a player moves between keep theirs.
  static constexpr uint64_t kIdleFramesOnGpu = 3600;
  /// One that went to the GPU but was never drawn from there (the pictures of the pages a scene loads hidden, sent
  /// as their objects are first enabled) leaves after this many (two seconds at 60 a second), unless it is drawn.
  static constexpr uint64_t kUndrawnFramesOnGpu = 120;
  /// Counts a drawn frame: the clock by which textures read from files count as idle.
  static void CountFrame() { ++framesCounted_; }
  /// The drawn frames counted so far.
  static uint64_t FramesCounted() { return framesCounted_; }
  /// Deletes the GPU copy of every texture read from a file that was not used in the last `idleFrames` counted
  /// frames, or in the last kUndrawnFramesOnGpu if no draw has used it since it was sent. Does nothing without a
  /// context.
  static void LetGoOfIdle(uint64_t idleFrames);
  /// Whether LetGoOfTexturesNothingEnabledDrawsWith has asked, since the last call, that what no enabled renderer
  /// draws with leave now: the render system then counts each enabled renderer's textures as used (CountAsUsed)
  /// and lets go of the rest (LetGoOfIdle(0)).
  static bool TakeRequestToLetGoOfWhatNothingEnabledDrawsWith();
  /// Counts the texture as used in the frame being drawn.
  static void CountAsUsed(Texture& texture) { texture.lastUsedFrame_ = framesCounted_; }

 private:
  Texture() = default;
  /// Sends the texture if it is new or changed, from the pixels held or else the file's as they are decoded, shown
  /// to the pending looks on their way; returns the handle.
  uint32_t Upload();
  /// Hands the source file's pixels (RGBA) to `strip` a strip of rows at a time, top-down; false, with the error
  /// logged, if it cannot be read to the end or no longer has this size.
  bool DecodeSourceFile(const RowLook& strip) const;
  /// Sends a one-channel texture's writes to its bound GPU copy, after making that copy's storage first when
  /// `fresh`: zero, then what it grew from, or all drawn again if that is lost.
  void SendWrites(bool fresh);

  /// The bytes of the GPU's copy as it was last sent.
  size_t SentBytes() const;
  bool Halved() const { return halvable_ && halveOnUpload_ && format_ == Format::Rgba8 && !sourceFile_.empty(); }

  static inline uint64_t framesCounted_ = 0;
  static inline bool halveOnUpload_ = false;

  struct PendingLook {
    RowLook look;
    std::function<void(bool complete)> finished;
  };

  struct Writes;

  std::vector<uint8_t> pixels_;
  std::unique_ptr<Writes> writes_;  // a one-channel texture's
  std::vector<PendingLook> pendingLooks_;
  std::string sourceFile_;
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Rgba8;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Trilinear;
  uint32_t handle_ = 0;
  uint32_t generation_ = 0;
  uint64_t lastUsedFrame_ = 0;
  bool halvable_ = false;
  bool sentHalved_ = false;
  bool drawn_ = false;  // since it was last sent to the GPU
  bool changed_ = true;
  // A number of its own, given as its look is first asked for, and the look it took over.
  mutable uint64_t lookNumber_ = 0;
  uint64_t keptLook_ = 0;
  bool samplingChanged_ = true;
};

/// A 1 x 1 white texture, for materials without one.
std::shared_ptr<Texture> WhiteTexture();

}  // namespace engine
