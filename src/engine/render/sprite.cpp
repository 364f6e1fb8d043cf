#include "engine/render/sprite.h"

#include "engine/render/gl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void OpaqueRuns::AddRow(int first, int end) {
  if (first >= end) first = end = 0;
  rows_.push_back({static_cast<uint16_t>(first), static_cast<uint16_t>(end)});
}

bool OpaqueRuns::Cover(int x0, int y0, int x1, int y1) const {
  if (x0 >= x1 || y0 >= y1 || rows_.empty()) return false;
  x0 = std::clamp(x0, 0, width_ - 1);
  x1 = std::clamp(x1, 1, width_);
  y0 = std::clamp(y0, 0, static_cast<int>(rows_.size()) - 1);
  y1 = std::clamp(y1, 1, static_cast<int>(rows_.size()));
  for (int y = y0; y < y1; ++y) {
    if (rows_[y].first > x0 || rows_[y].end < x1) return false;
  }
  return true;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view name) const {
  auto found = sprites.find(std::string(name));
  return found == sprites.end() ? nullptr : found->second;
}

namespace {

/// Learns from the atlas's pixels (RGBA, rows top-down) whether the sprite is one flat colour and where it is opaque;
/// leaves both unknown for a sprite that does not lie on whole pixels inside the atlas.
void LookAt(Sprite& sprite, const Texture& atlas, const uint8_t* pixels) {
  const auto x0 = static_cast<int>(sprite.rect.x), y0 = static_cast<int>(sprite.rect.y);
  const auto width = static_cast<int>(sprite.rect.z), height = static_cast<int>(sprite.rect.w);
  if (x0 != sprite.rect.x || y0 != sprite.rect.y || width != sprite.rect.z || height != sprite.rect.w || x0 < 0 ||
      y0 < 0 || x0 + width > atlas.Width() || y0 + height > atlas.Height() || width > 0xffff) {
    return;
  }
  const auto rowBytes = static_cast<size_t>(atlas.Width()) * 4;
  const uint8_t* first = pixels + y0 * rowBytes + static_cast<size_t>(x0) * 4;
  auto runs = std::make_shared<OpaqueRuns>(width);
  bool flat = true, anyOpaque = false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = first + y * rowBytes;
    flat = flat && std::memcmp(row, first, static_cast<size_t>(width) * 4) == 0;
    int best = 0, bestEnd = 0, start = -1;
    for (int x = 0; x <= width; ++x) {
      const bool opaque = x < width && row[x * 4 + 3] == 255;
      if (opaque && start < 0) start = x;
      if (!opaque && start >= 0) {
        if (x - start > bestEnd - best) best = start, bestEnd = x;
        start = -1;
      }
    }
    anyOpaque = anyOpaque || bestEnd > best;
    runs->AddRow(best, bestEnd);
  }
  if (flat) {
    // The first row matched itself; every pixel of it must match its first too.
    for (int x = 1; x < width && flat; ++x) flat = std::memcmp(first + x * 4, first, 4) == 0;
  }
  if (flat) sprite.flatColor = Color(first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f);
  if (anyOpaque) sprite.opaque = std::move(runs);
}

Result<std::shared_ptr<SpriteAtlas>> ParseAtlas(AssetStore& store, std::string_view json, std::string_view path) {
  using R = Result<std::shared_ptr<SpriteAtlas>>;
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return R::Failure(fmt::format("{}: not valid JSON", path));
  auto atlas = std::make_shared<SpriteAtlas>();
  const std::string folder = [&] {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
  }();
  const auto image = document.find("image");
  if (image == document.end() || !image->is_string()) {
    return R::Failure(fmt::format("{}: \"image\" names no picture", path));
  }
  // The image is named beside the JSON file, or (as the atlas baker writes it) from the content folder.
  std::string imagePath = folder + image->get<std::string>();
  if (!store.Exists(imagePath) && store.Exists(image->get<std::string>())) imagePath = image->get<std::string>();
  auto texture = store.TryLoad(imagePath, KeyOf<Texture>());
  if (!texture) return R::Failure(fmt::format("{}: {}", path, texture.Error()));
  atlas->texture = std::static_pointer_cast<Texture>(texture.Value());
  atlas->texture->SetWrap(TextureWrap::Clamp);
  atlas->texture->SetFilter(TextureFilter::Bilinear);
  const float pixelsPerUnit = document.value("pixelsPerUnit", 100.0f);
  const auto list = document.find("sprites");
  if (list == document.end() || !(list->is_array() || list->is_object())) {
    return R::Failure(fmt::format("{}: \"sprites\" is no list", path));
  }
  // Sprites come as a list of entries with a "name", or (as the atlas baker writes them) as an object by name, with
  // "w" and "h" for the size and the border as an object of its four sides.
  for (auto each = list->begin(); each != list->end(); ++each) {
    const nlohmann::json& entry = *each;
    const bool named = list->is_object();
    if (!entry.is_object() || (!named && (!entry.contains("name") || !entry["name"].is_string()))) {
      return R::Failure(fmt::format("{}: a sprite without a name", path));
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = named ? each.key() : entry["name"].get<std::string>();
    const auto number = [&](const char* key, float fallback) {
      const auto found = entry.find(key);
      return found != entry.end() && found->is_number() ? found->get<float>() : fallback;
    };
    sprite->rect = {number("x", 0), number("y", 0), number("width", number("w", 0)), number("height", number("h", 0))};
    if (sprite->rect.z <= 0 || sprite->rect.w <= 0) {
      return R::Failure(fmt::format("{}: sprite \"{}\" has no size", path, sprite->name));
    }
    sprite->pixelsPerUnit = number("pixelsPerUnit", pixelsPerUnit);
    if (const auto pivot = entry.find("pivot"); pivot != entry.end() && pivot->is_array() && pivot->size() == 2) {
      sprite->pivot = {(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
    }
    if (const auto border = entry.find("border"); border != entry.end() && border->is_array() && border->size() == 4) {
      sprite->border = {(*border)[0].get<float>(), (*border)[1].get<float>(), (*border)[2].get<float>(),
                        (*border)[3].get<float>()};
    } else if (border != entry.end() && border->is_object()) {
      const auto side = [&](const char* key) { return border->value(key, 0.0f); };
      sprite->border = {side("left"), side("bottom"), side("right"), side("top")};
    }
    sprite->texture = atlas->texture;
    atlas->sprites[sprite->name] = sprite;
  }
  // The picture is decoded once, for both: each sprite learns from it where it is flat or opaque, and it is sent now
  // that its sampling is known (no mipmaps to make or hold), so that loading a page of atlases never keeps more than
  // one picture in memory at once.
  Texture& picture = *atlas->texture;
  if (picture.GetFormat() == Texture::Format::Rgba8) {
    picture.ReadPixelsThenUpload([&](const uint8_t* pixels) {
      for (auto& [name, sprite] : atlas->sprites) LookAt(*sprite, picture, pixels);
    });
  } else if (gl::HasContext()) {
    picture.UploadOutsideDrawing();
  }
  return atlas;
}

}  // namespace

Result<std::shared_ptr<SpriteAtlas>> SpriteAtlas::Parse(AssetStore& store, std::string_view json,
                                                        std::string_view path) {
  try {
    return ParseAtlas(store, json, path);
  } catch (const nlohmann::json::exception& error) {
    return Result<std::shared_ptr<SpriteAtlas>>::Failure(fmt::format("{}: {}", path, error.what()));
  }
}

}  // namespace engine
