#include "engine/render/texture.h"

#include "engine/base/log.h"
#include "engine/render/gl.h"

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

Texture::~Texture() {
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

uint32_t Texture::GpuHandle() {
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
  if (changed_ && pixels_.empty() && !sourceFile_.empty() && !ReloadPixels()) changed_ = false;
  if (changed_) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up as they are stored (top first): texture coordinate v = 0 is the picture's top row.
    if (format_ == Format::R8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    if (filter_ == TextureFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    changed_ = false;
    if (!sourceFile_.empty()) std::vector<uint8_t>().swap(pixels_);
  }
  return handle_;
}

void Texture::UploadOutsideDrawing() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GpuHandle();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

bool Texture::ReloadPixels() {
  std::ifstream file(sourceFile_, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  auto image = Image::DecodePng(bytes, sourceFile_);
  if (!image || image.Value().width != width_ || image.Value().height != height_) {
    Log::Error("{}: cannot read the picture again for a new context{}", sourceFile_,
               image ? ": its size changed" : fmt::format(" ({})", image.Error()));
    return false;
  }
  pixels_ = std::move(image.Value().rgba);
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
