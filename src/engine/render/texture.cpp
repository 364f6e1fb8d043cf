#include "engine/render/texture.h"

#include "engine/base/log.h"
#include "engine/render/gl.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>

namespace engine {

Texture::Texture(Image image, TextureWrap wrap, TextureFilter filter)
    : pixels_(std::move(image.rgba)), width_(image.width), height_(image.height), wrap_(wrap), filter_(filter) {}

std::shared_ptr<Texture> Texture::SingleChannel(int width, int height, TextureFilter filter) {
  std::shared_ptr<Texture> texture(new Texture());
  texture->pixels_.assign(static_cast<size_t>(width) * height, 0);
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

}  // namespace

void Texture::SetSourceFile(std::string filePath) {
  if (sourceFile_.empty() && !filePath.empty()) FileTextures().push_back(this);
  if (!sourceFile_.empty() && filePath.empty()) std::erase(FileTextures(), this);
  sourceFile_ = std::move(filePath);
}

void Texture::LetGoOfIdle(uint64_t idleFrames) {
  if (!gl::HasContext()) return;
  for (Texture* texture : FileTextures()) {
    if (!texture->OnGpu() || framesCounted_ - texture->lastUsedFrame_ <= idleFrames) continue;
    glDeleteTextures(1, &texture->handle_);
    texture->handle_ = 0;
  }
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
  if (handle_ && generation_ == gl::Generation() && gl::HasContext()) glDeleteTextures(1, &handle_);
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

uint32_t Texture::GpuHandle() { return Upload(nullptr); }

uint32_t Texture::Upload(const uint8_t* given) {
  lastUsedFrame_ = framesCounted_;
  if (handle_ && generation_ != gl::Generation()) handle_ = 0;  // made under a context that is gone
  if (!handle_) {
    glGenTextures(1, &handle_);
    generation_ = gl::Generation();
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
  changed_ = false;
  // A file's pixels live only for this upload, straight from the decoder: a copy would add a picture to the peak.
  DecodedPixels decoded(nullptr, stbi_image_free);
  const uint8_t* pixels = given ? given : pixels_.data();
  if (!given && pixels_.empty() && !sourceFile_.empty()) {
    decoded = DecodeSourceFile();
    if (!decoded) return handle_;
    pixels = decoded.get();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up as they are stored (top first): texture coordinate v = 0 is the picture's top row.
  if (format_ == Format::R8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  if (filter_ == TextureFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
  if (!sourceFile_.empty()) std::vector<uint8_t>().swap(pixels_);
  return handle_;
}

void Texture::UploadOutsideDrawing() { UploadOutsideDrawing(nullptr); }

void Texture::UploadOutsideDrawing(const uint8_t* decoded) {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  Upload(decoded);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool Texture::ReadPixelsThenUpload(const std::function<void(const uint8_t* pixels)>& look) {
  DecodedPixels decoded(nullptr, stbi_image_free);
  if (pixels_.empty()) {
    if (sourceFile_.empty()) return false;
    decoded = DecodeSourceFile();
    if (!decoded) return false;
  }
  look(decoded ? decoded.get() : pixels_.data());
  if (gl::HasContext()) UploadOutsideDrawing(decoded.get());
  return true;
}

Texture::DecodedPixels Texture::DecodeSourceFile() const {
  DecodedPixels decoded(nullptr, stbi_image_free);
  std::ifstream file(sourceFile_, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  int width = 0, height = 0, channels = 0;
  decoded.reset(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
  if (!decoded || width != width_ || height != height_) {
    Log::Error("{}: cannot read the picture to draw it ({})", sourceFile_,
               decoded ? "its size changed" : stbi_failure_reason());
    decoded.reset();
  }
  return decoded;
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
