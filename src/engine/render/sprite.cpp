#include "engine/render/sprite.h"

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

/// Learns from the atlas's rows as they go by (RGBA, top-down) whether the sprite is one flat colour and where it is
/// opaque; leaves both unknown for a sprite that does not lie on whole pixels inside the atlas, or whose rows were
/// not all seen. It holds the sprite weakly: the rows may come long after, as the atlas first goes to the GPU.
class SpriteLook {
 public:
  SpriteLook(const std::shared_ptr<Sprite>& sprite, const Texture& atlas)
      : sprite_(sprite),
        x0_(static_cast<int>(sprite->rect.x)),
        y0_(static_cast<int>(sprite->rect.y)),
        width_(static_cast<int>(sprite->rect.z)),
        height_(static_cast<int>(sprite->rect.w)),
        rowBytes_(static_cast<size_t>(atlas.Width()) * 4) {
    whole_ = sprite->pieces.empty() && x0_ == sprite->rect.x && y0_ == sprite->rect.y && width_ == sprite->rect.z &&
             height_ == sprite->rect.w && x0_ >= 0 && y0_ >= 0 && x0_ + width_ <= atlas.Width() &&
             y0_ + height_ <= atlas.Height() && width_ <= 0xffff;
    if (whole_) runs_ = std::make_shared<OpaqueRuns>(width_);
  }

  /// Takes in the rows [firstRow, firstRow + rows) of the atlas that fall in the sprite.
  void Rows(int firstRow, int rows, const uint8_t* pixels) {
    if (!whole_) return;
    const int end = std::min(firstRow + rows, y0_ + height_);
    for (int y = std::max(firstRow, y0_); y < end; ++y) {
      AddRow(pixels + (y - firstRow) * rowBytes_ + static_cast<size_t>(x0_) * 4, y == y0_);
    }
  }

  /// Gives the sprite what was learnt, once every row has gone by.
  void Finish() {
    const std::shared_ptr<Sprite> sprite = sprite_.lock();
    if (!sprite || !whole_ || rowsSeen_ != height_) return;
    if (flat_)
      sprite->flatColor = Color(first_[0] / 255.0f, first_[1] / 255.0f, first_[2] / 255.0f, first_[3] / 255.0f);
    if (anyOpaque_) sprite->opaque = std::move(runs_);
  }

 private:
  void AddRow(const uint8_t* row, bool first) {
    if (first) std::memcpy(first_, row, 4);
    for (int x = 0; x < width_ && flat_; ++x) flat_ = std::memcmp(row + x * 4, first_, 4) == 0;
    int best = 0, bestEnd = 0, start = -1;
    for (int x = 0; x <= width_; ++x) {
      const bool opaque = x < width_ && row[x * 4 + 3] == 255;
      if (opaque && start < 0) start = x;
      if (!opaque && start >= 0) {
        if (x - start > bestEnd - best) best = start, bestEnd = x;
        start = -1;
      }
    }
    anyOpaque_ = anyOpaque_ || bestEnd > best;
    runs_->AddRow(best, bestEnd);
    ++rowsSeen_;
  }

  std::weak_ptr<Sprite> sprite_;
  int x0_, y0_, width_, height_;
  size_t rowBytes_;
  bool whole_ = false;
  std::shared_ptr<OpaqueRuns> runs_;
  uint8_t first_[4] = {};
  bool flat_ = true;
  bool anyOpaque_ = false;
  int rowsSeen_ = 0;
};

Result<std::shared_ptr<SpriteAtlas>> ParseAtlas(AssetStore& store, std::string_view json, std::string_view path) {
  using R = Result<std::shared_ptr<SpriteAtlas>>;
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return R::Failure(fmt::format("{}: not valid JSON", path));
  auto atlas = std::make_shared<SpriteAtlas>();
  const std::string folder = [&] {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
  }();
  // Each picture is named beside the JSON file, or (as the atlas baker writes it) from the content folder. A sprite
  // may name its own picture: an atlas of several pages, each in memory only while something draws from it.
  std::unordered_map<std::string, std::shared_ptr<Texture>> pictures;
  // Drawn at their design size or smaller, unless the atlas says otherwise: on a small screen they may go halved.
  const auto halvable = document.find("halvable");
  if (halvable != document.end() && !halvable->is_boolean()) {
    return R::Failure(fmt::format("{}: \"halvable\" is neither true nor false", path));
  }
  const bool halve = halvable == document.end() || halvable->get<bool>();
  const auto picture = [&](const std::string& name) -> Result<std::shared_ptr<Texture>> {
    std::string imagePath = folder + name;
    if (!store.Exists(imagePath) && store.Exists(name)) imagePath = name;
    if (const auto known = pictures.find(imagePath); known != pictures.end()) return known->second;
    auto texture = store.TryLoad(imagePath, KeyOf<Texture>());
    if (!texture) return Result<std::shared_ptr<Texture>>::Failure(fmt::format("{}: {}", path, texture.Error()));
    auto loaded = std::static_pointer_cast<Texture>(texture.Value());
    loaded->SetWrap(TextureWrap::Clamp);
    loaded->SetFilter(TextureFilter::Bilinear);
    loaded->SetHalvable(halve);
    pictures[imagePath] = loaded;
    return loaded;
  };
  const auto image = document.find("image");
  if (image == document.end() || !image->is_string()) {
    return R::Failure(fmt::format("{}: \"image\" names no picture", path));
  }
  auto first = picture(image->get<std::string>());
  if (!first) return R::Failure(first.Error());
  atlas->texture = first.Value();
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
    for (const char* key : {"pieces", "fills"}) {
      const auto given = entry.find(key);
      if (given == entry.end()) continue;
      if (!given->is_array())
        return R::Failure(fmt::format("{}: sprite \"{}\": \"{}\" is no list", path, sprite->name, key));
      for (const nlohmann::json& piece : *given) {
        if (!piece.is_array() || piece.size() != 6 ||
            !std::all_of(piece.begin(), piece.end(), [](const nlohmann::json& n) { return n.is_number(); })) {
          return R::Failure(
              fmt::format("{}: sprite \"{}\": a piece is [x, y, width, height, atlas x, atlas y]", path, sprite->name));
        }
        Sprite::Piece& made = sprite->pieces.emplace_back();
        made.rect = Vec4(piece[0].get<float>(), piece[1].get<float>(), piece[2].get<float>(), piece[3].get<float>());
        made.at = Vec2(piece[4].get<float>(), piece[5].get<float>());
        made.fill = std::string_view(key) == "fills";
        if (made.rect.x < 0 || made.rect.y < 0 || made.rect.z <= 0 || made.rect.w <= 0 ||
            made.rect.x + made.rect.z > sprite->rect.z || made.rect.y + made.rect.w > sprite->rect.w) {
          return R::Failure(fmt::format("{}: sprite \"{}\" has a piece outside it", path, sprite->name));
        }
      }
    }
    sprite->texture = atlas->texture;
    if (const auto own = entry.find("image"); own != entry.end() && own->is_string()) {
      auto page = picture(own->get<std::string>());
      if (!page) return R::Failure(page.Error());
      sprite->texture = page.Value();
    }
    atlas->sprites[sprite->name] = sprite;
  }
  // Each sprite learns from the picture's rows where it is flat or opaque as they go by to the GPU, when something
  // first prepares or draws from it: an atlas that a scene names but does not show yet costs neither a decode nor
  // its place on the GPU, and one that it shows is decoded once for both.
  for (const auto& [imagePath, page] : pictures) {
    if (page->GetFormat() != Texture::Format::Rgba8) continue;
    auto looks = std::make_shared<std::vector<SpriteLook>>();
    for (auto& [name, sprite] : atlas->sprites) {
      if (sprite->texture == page) looks->emplace_back(sprite, *page);
    }
    page->LookAtRows(
        [looks](int firstRow, int rows, const uint8_t* pixels) {
          for (SpriteLook& look : *looks) look.Rows(firstRow, rows, pixels);
        },
        [looks](bool) {
          for (SpriteLook& look : *looks) look.Finish();
        });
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
