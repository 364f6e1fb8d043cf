#include "engine/render/sprite.h"

#include "engine/render/gl.h"

#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view name) const {
  auto found = sprites.find(std::string(name));
  return found == sprites.end() ? nullptr : found->second;
}

namespace {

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
  // Sent now that its sampling is known (no mipmaps to make or hold), so that loading a page of atlases never keeps
  // more than one picture in memory at once.
  if (gl::HasContext()) atlas->texture->UploadOutsideDrawing();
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
