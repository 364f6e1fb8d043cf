#include "engine/render/texture.h"

#include "engine/base/log.h"
#include "engine/render/gl.h"
#include "engine/render/png_strips.h"
#include "engine/render/texture_residency.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace engine {

Texture::Texture(Image image, TextureWrap wrap, TextureFilter filter)
    : pixels_(std::move(image.rgba)), width_(image.width), height_(image.height), wrap_(wrap), filter_(filter) {}

/// What a one-channel texture was given that its GPU copy does not hold yet.
struct Texture::Writes {
  struct Rect {
    IVec2 corner, size;
    size_t offset;  // of its rows in `bytes`
  };
  std::vector<Rect> rects;
  std::vector<uint8_t> bytes;
  /// The texture it outgrew, on the GPU as it was outgrown: this one's storage starts as a copy of it.
  std::shared_ptr<Texture> grownFrom;
  /// Whether pixels it holds went with a context that is gone, its own or those of the texture it outgrew.
  bool lost = false;
  std::function<void(Texture&)> redraw;
};

std::shared_ptr<Texture> Texture::SingleChannel(int width, int height, TextureFilter filter) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->writes_ = std::make_unique<Writes>();
  texture->width_ = width;
  texture->height_ = height;
  texture->format_ = Format::R8;
  texture->wrap_ = TextureWrap::Clamp;
  texture->filter_ = filter;
  return texture;
}

namespace {

/// Every live texture read from a file: those that may leave the GPU when idle.
std::vector<Texture*>& FileTextures() {
  static std::vector<Texture*> textures;
  return textures;
}

/// Halves RGBA rows as they pass, top-down, in strips of any number of rows: each texel out is the mean of a 2 x 2
/// block weighted by alpha, so that the colour of clear texels does not bleed into their neighbours. An odd last
/// row or column is paired with itself.
class RowHalver {
 public:
  using Out = std::function<void(int firstRow, int rows, const uint8_t* pixels)>;
  RowHalver(int width, Out out) : width_(width), half_((width + 1) / 2), out_(std::move(out)) {}

  void Add(int rows, const uint8_t* pixels) {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    const int pairs = (rows + (waiting_ ? 1 : 0)) / 2;
    buffer_.resize(static_cast<size_t>(pairs) * static_cast<size_t>(half_) * 4);
    int next = 0;
    for (int pair = 0; pair < pairs; ++pair) {
      uint8_t* out = buffer_.data() + static_cast<size_t>(pair) * static_cast<size_t>(half_) * 4;
      if (waiting_) {
        HalveRow(waitingRow_.data(), pixels, out);
        waiting_ = false;
        next = 1;
      } else {
        const uint8_t* top = pixels + static_cast<size_t>(next) * rowBytes;
        HalveRow(top, top + rowBytes, out);
        next += 2;
      }
    }
    if (next < rows) {
      const uint8_t* last = pixels + static_cast<size_t>(next) * rowBytes;
      waitingRow_.assign(last, last + rowBytes);
      waiting_ = true;
    }
    Emit(pairs);
  }

  /// Sends a last odd row.
  void Finish() {
    if (!waiting_) return;
    buffer_.resize(static_cast<size_t>(half_) * 4);
    HalveRow(waitingRow_.data(), waitingRow_.data(), buffer_.data());
    waiting_ = false;
    Emit(1);
  }

 private:
  void HalveRow(const uint8_t* top, const uint8_t* bottom, uint8_t* out) const {
    for (int x = 0; x < half_; ++x) {
      const size_t left = static_cast<size_t>(2 * x) * 4;
      const size_t right = static_cast<size_t>(std::min(2 * x + 1, width_ - 1)) * 4;
      const uint8_t* texels[4] = {top + left, top + right, bottom + left, bottom + right};
      unsigned alpha = 0;
      for (const uint8_t* texel : texels) alpha += texel[3];
      for (int channel = 0; channel < 3; ++channel) {
        unsigned sum = 0;
        if (alpha == 0) {
          for (const uint8_t* texel : texels) sum += texel[channel];
          out[channel] = static_cast<uint8_t>((sum + 2) / 4);
        } else {
          for (const uint8_t* texel : texels) sum += static_cast<unsigned>(texel[channel]) * texel[3];
          out[channel] = static_cast<uint8_t>((sum + alpha / 2) / alpha);
        }
      }
      out[3] = static_cast<uint8_t>((alpha + 2) / 4);
      out += 4;
    }
  }

  void Emit(int rows) {
    if (rows == 0) return;
    out_(nextRow_, rows, buffer_.data());
    nextRow_ += rows;
  }

  int width_;
  int half_;
  Out out_;
  std::vector<uint8_t> buffer_;
  std::vector<uint8_t> waitingRow_;
  bool waiting_ = false;
  int nextRow_ = 0;
};

/// The pending LetGoOfUnusedTexturesAfter: the counted frame it falls due at (0 for none), and the frames it looks
/// back over then.
uint64_t letGoDueFrame = 0;
uint64_t letGoWindow = 0;
/// A pending LetGoOfTexturesNothingEnabledDrawsWith.
bool letGoOfWhatNothingEnabledDrawsWith = false;

}  // namespace

void Texture::SetSourceFile(std::string filePath) {
  if (sourceFile_.empty() && !filePath.empty()) FileTextures().push_back(this);
  if (!sourceFile_.empty() && filePath.empty()) std::erase(FileTextures(), this);
  sourceFile_ = std::move(filePath);
}

void LetGoOfUnusedTexturesAfter(uint64_t frames) {
  // Those unused for as long already go now, so that what the next frames load never stands beside them.
  Texture::LetGoOfIdle(frames);
  LetGoOfTexturesUnusedInNext(frames);
}

void LetGoOfTexturesNothingEnabledDrawsWith() { letGoOfWhatNothingEnabledDrawsWith = true; }

bool Texture::TakeRequestToLetGoOfWhatNothingEnabledDrawsWith() {
  return std::exchange(letGoOfWhatNothingEnabledDrawsWith, false);
}

void LetGoOfTexturesUnusedInNext(uint64_t frames) {
  // As the frame after those starts, before it draws: a texture last used in the frame counted before the request
  // (the pages that were left) falls outside the window, one used since then inside it.
  letGoDueFrame = Texture::FramesCounted() + frames + 1;
  letGoWindow = frames;
}

void Texture::LetGoOfIdle(uint64_t idleFrames) {
  if (!gl::HasContext()) return;
  if (letGoDueFrame && framesCounted_ >= letGoDueFrame) {
    idleFrames = std::min(idleFrames, letGoWindow);
    letGoDueFrame = 0;
  }
  for (Texture* texture : FileTextures()) {
    const uint64_t limit = texture->drawn_ ? idleFrames : std::min(idleFrames, kUndrawnFramesOnGpu);
    // A copy waiting to be sent again (its size to change) counts as one on the GPU: it leaves when idle too.
    const bool held = texture->handle_ && texture->generation_ == gl::Generation();
    if (!held || framesCounted_ - texture->lastUsedFrame_ <= limit) continue;
    gl::CountDeleted(texture->SentBytes());
    glDeleteTextures(1, &texture->handle_);
    texture->handle_ = 0;
  }
}

void Texture::SetHalvable(bool halvable) {
  halvable_ = halvable;
  if (handle_ && sentHalved_ != Halved()) changed_ = true;
}

void Texture::HalveOnUpload(bool halve) {
  if (halve == halveOnUpload_) return;
  halveOnUpload_ = halve;
  for (Texture* texture : FileTextures()) {
    if (texture->handle_ && texture->sentHalved_ != texture->Halved()) texture->changed_ = true;
  }
}

IVec2 Texture::GpuSize() const {
  return Halved() ? IVec2((width_ + 1) / 2, (height_ + 1) / 2) : IVec2(width_, height_);
}

uint64_t Texture::Look() const {
  static uint64_t lastNumber = 0;
  if (keptLook_) return keptLook_;
  if (!lookNumber_) lookNumber_ = ++lastNumber;
  // Its size too: pixels loaded anew at another size look otherwise.
  return lookNumber_ * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(width_) << 32 | static_cast<uint32_t>(height_));
}

void Texture::Write(IVec2 corner, IVec2 size, const uint8_t* pixels, int pitch) {
  if (!writes_) return;
  Writes& writes = *writes_;
  writes.rects.push_back({corner, size, writes.bytes.size()});
  for (int y = 0; y < size.y; ++y) {
    const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    writes.bytes.insert(writes.bytes.end(), row, row + size.x);
  }
  changed_ = true;
}

void Texture::GrowFrom(std::shared_ptr<Texture> older) {
  KeepLookOf(*older);
  if (!writes_ || !older->writes_) return;
  Writes& writes = *writes_;
  const Writes& olderWrites = *older->writes_;
  writes.rects = olderWrites.rects;
  writes.bytes = olderWrites.bytes;
  if (older->handle_ && older->generation_ == gl::Generation()) {
    writes.grownFrom = std::move(older);
  } else if (older->handle_) {
    writes.lost = true;
  } else {
    // Never sent: what it started from is this one's start too.
    writes.grownFrom = olderWrites.grownFrom;
    writes.lost = olderWrites.lost;
  }
  changed_ = true;
}

void Texture::SetRedraw(std::function<void(Texture&)> redraw) {
  if (writes_) writes_->redraw = std::move(redraw);
}

bool Texture::OnGpu() const { return handle_ && generation_ == gl::Generation() && !changed_; }

void Texture::Prepare() {
  if (!gl::HasContext()) return;
  lastUsedFrame_ = framesCounted_;
  if (!OnGpu()) UploadOutsideDrawing();
}

std::shared_ptr<Texture> Texture::FromFile(std::string filePath, int width, int height) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->width_ = width;
  texture->height_ = height;
  texture->SetSourceFile(std::move(filePath));
  return texture;
}

Texture::~Texture() {
  if (!sourceFile_.empty()) std::erase(FileTextures(), this);
  if (handle_ && generation_ == gl::Generation() && gl::HasContext()) {
    gl::CountDeleted(SentBytes());
    glDeleteTextures(1, &handle_);
  }
}

size_t Texture::SentBytes() const {
  const IVec2 size = sentHalved_ ? IVec2((width_ + 1) / 2, (height_ + 1) / 2) : IVec2(width_, height_);
  const size_t level = static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * (format_ == Format::R8 ? 1 : 4);
  // Mipmaps add a third.
  return filter_ == TextureFilter::Trilinear ? level + level / 3 : level;
}

void Texture::SetWrap(TextureWrap wrap) {
  wrap_ = wrap;
  samplingChanged_ = true;
}

void Texture::SetFilter(TextureFilter filter) {
  if (filter == TextureFilter::Trilinear && filter_ != filter) changed_ = true;  // needs mipmaps
  filter_ = filter;
  samplingChanged_ = true;
}

uint32_t Texture::GpuHandle() {
  const uint32_t handle = Upload();
  drawn_ = true;
  return handle;
}

uint32_t Texture::Upload() {
  lastUsedFrame_ = framesCounted_;
  if (handle_ && generation_ != gl::Generation()) {
    handle_ = 0;  // made under a context that is gone
    if (writes_) writes_->lost = true;
  }
  const bool fresh = !handle_;
  if (fresh) {
    glGenTextures(1, &handle_);
    generation_ = gl::Generation();
    drawn_ = false;
    changed_ = samplingChanged_ = true;
  }
  if (!changed_ && !samplingChanged_) return handle_;
  glBindTexture(GL_TEXTURE_2D, handle_);
  // Sampling first: a texture whose filter needs no mipmaps is then given storage for its one level only.
  const GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint magnify = filter_ == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
  const GLint minify = filter_ == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : magnify;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  samplingChanged_ = false;
  if (!changed_) return handle_;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (writes_) {
    SendWrites(fresh);
    changed_ = false;
    if (filter_ == TextureFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    return handle_;
  }
  changed_ = false;
  const bool single = format_ == Format::R8;
  const GLint storage = single ? GL_R8 : GL_RGBA8;
  const GLenum layout = single ? GL_RED : GL_RGBA;
  // The looks waiting for this upload see its rows; taken first, as one may ask for another look.
  std::vector<PendingLook> looks = std::move(pendingLooks_);
  pendingLooks_.clear();
  bool complete = true;
  sentHalved_ = Halved();
  const IVec2 size = GpuSize();
  // Rows go up as they are stored (top first): texture coordinate v = 0 is the picture's top row.
  const auto send = [&](int firstRow, int rows, const uint8_t* pixels) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, size.x, rows, layout, GL_UNSIGNED_BYTE, pixels);
  };
  if (!sentHalved_ && (!pixels_.empty() || sourceFile_.empty())) {
    complete = !pixels_.empty();
    if (complete) {
      for (const PendingLook& each : looks) each.look(0, height_, pixels_.data());
    }
    glTexImage2D(GL_TEXTURE_2D, 0, storage, width_, height_, 0, layout, GL_UNSIGNED_BYTE, pixels_.data());
  } else {
    // A file's rows go straight from the decoder into the GPU's copy: the whole picture never lies in memory twice.
    // The looks see the file's own rows, halved or not.
    glTexImage2D(GL_TEXTURE_2D, 0, storage, size.x, size.y, 0, layout, GL_UNSIGNED_BYTE, nullptr);
    std::optional<RowHalver> halver;
    if (sentHalved_) halver.emplace(width_, send);
    const auto strip = [&](int firstRow, int rows, const uint8_t* pixels) {
      for (const PendingLook& each : looks) each.look(firstRow, rows, pixels);
      if (halver) {
        halver->Add(rows, pixels);
      } else {
        send(firstRow, rows, pixels);
      }
    };
    if (!pixels_.empty()) {
      strip(0, height_, pixels_.data());
    } else {
      complete = !sourceFile_.empty() && DecodeSourceFile(strip);
    }
    if (halver) halver->Finish();
  }
  for (const PendingLook& each : looks) each.finished(complete);
  if (filter_ == TextureFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
  if (!sourceFile_.empty()) std::vector<uint8_t>().swap(pixels_);
  return handle_;
}

namespace {

/// Zeroes the bound one-channel texture, whose storage starts undefined, a strip of rows at a time.
void ZeroSingleChannel(int width, int height) {
  constexpr size_t kZeroStripBytes = 16 * 1024;
  const int rows = std::max(1, static_cast<int>(kZeroStripBytes / static_cast<size_t>(width)));
  const std::vector<uint8_t> zeros(static_cast<size_t>(rows) * static_cast<size_t>(width), 0);
  for (int y = 0; y < height; y += rows) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(rows, height - y), GL_RED, GL_UNSIGNED_BYTE, zeros.data());
  }
}

/// Copies `width` x `height` texels of the texture `from` to the top left of the bound one, each where it lay,
/// through a framebuffer bound for reading alone; false if `from` cannot be read.
bool CopyTexels(GLuint from, int width, int height) {
  GLint readBound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from, 0);
  const bool readable = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Neither the viewport nor the scissor box bounds a copy: the drawing state stays as the render system left it.
  if (readable) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBound));
  glDeleteFramebuffers(1, &framebuffer);
  return readable;
}

}  // namespace

void Texture::SendWrites(bool fresh) {
  Writes& writes = *writes_;
  if (fresh) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    ZeroSingleChannel(width_, height_);
    if (const std::shared_ptr<Texture>& older = writes.grownFrom) {
      const bool held = older->handle_ && older->generation_ == gl::Generation();
      if (!held || !CopyTexels(older->handle_, older->width_, older->height_)) writes.lost = true;
    }
    writes.grownFrom.reset();
    if (writes.lost) {
      // Drawn again whole, those waiting with the rest.
      writes.lost = false;
      writes.rects.clear();
      writes.bytes.clear();
      if (writes.redraw) {
        writes.redraw(*this);
      } else {
        Log::Warning("a texture written in code lost its pixels with the context that held them");
      }
    }
  }
  for (const Writes::Rect& rect : writes.rects) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.corner.x, rect.corner.y, rect.size.x, rect.size.y, GL_RED, GL_UNSIGNED_BYTE,
                    writes.bytes.data() + rect.offset);
  }
  // Sent, they leave: the GPU's copy is the only one.
  std::vector<Writes::Rect>().swap(writes.rects);
  std::vector<uint8_t>().swap(writes.bytes);
}

void Texture::UploadOutsideDrawing() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  Upload();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void Texture::LookAtRows(RowLook look, std::function<void(bool complete)> finished) {
  if (!pixels_.empty()) {
    look(0, height_, pixels_.data());
    finished(true);
  } else if (sourceFile_.empty()) {
    finished(false);
  } else if (!gl::HasContext() || OnGpu()) {
    // No upload to ride along with: one that is sent already, or none to come.
    finished(DecodeSourceFile(look));
  } else {
    pendingLooks_.push_back({std::move(look), std::move(finished)});
  }
}

namespace {

/// The bytes of a strip of rows: small enough to stay in the allocator's heap, large enough that a strip costs the
/// GPU's copy little more than one call.
constexpr size_t kStripBytes = 128 * 1024;

bool StartsAsPng(const std::string& path) {
  std::array<uint8_t, 8> signature{};
  std::ifstream file(path, std::ios::binary);
  file.read(reinterpret_cast<char*>(signature.data()), signature.size());
  return file && IsPng(signature);
}

}  // namespace

bool Texture::DecodeSourceFile(const RowLook& strip) const {
  const auto fail = [&](std::string_view why) {
    Log::Error("{}: cannot read the picture to draw it ({})", sourceFile_, why);
    return false;
  };
  if (!StartsAsPng(sourceFile_)) {
    // Another format the whole-picture decoder knows: it goes in one strip.
    std::ifstream file(sourceFile_, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<uint8_t, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!decoded) return fail(stbi_failure_reason());
    if (width != width_ || height != height_) return fail("its size changed");
    strip(0, height_, decoded.get());
    return true;
  }
  auto rows = PngStrips::Open(sourceFile_);
  if (!rows) {
    Log::Error("cannot draw a picture: {}", rows.Error());
    return false;
  }
  if (rows->Width() != width_ || rows->Height() != height_) return fail("its size changed");
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> buffer(std::max<size_t>(1, kStripBytes / rowBytes) * rowBytes);
  while (rows->RowsLeft() > 0) {
    const int firstRow = height_ - rows->RowsLeft();
    const auto read = rows->Read(buffer);
    if (!read) {
      Log::Error("cannot draw a picture: {}", read.Error());
      return false;
    }
    strip(firstRow, read.Value(), buffer.data());
  }
  return true;
}

std::shared_ptr<Texture> WhiteTexture() {
  static const std::shared_ptr<Texture> white = [] {
    Image image(1, 1);
    image.SetPixel(0, 0, Color(1, 1, 1, 1));
    return std::make_shared<Texture>(std::move(image), TextureWrap::Repeat, TextureFilter::Nearest);
  }();
  return white;
}

}  // namespace engine
