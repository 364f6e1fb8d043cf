/*
 * Keeps a prefab as text that was checked once, and parses it again on demand. The loader parses
 * the file to refuse a wrong shape, then lets that document go; Parsed() builds a new one only
 * when no earlier parse is still held.
 */
#include "engine/scene/prefab.h"

#include "engine/base/log.h"

#include <fmt/format.h>

namespace engine {

std::shared_ptr<const XmlDocument> Prefab::Parsed() const {
  if (auto held = parsed_.lock()) return held;
  auto document = XmlDocument::Parse(text_, fileName_);
  if (!document) {
    Log::Error("{}", document.Error());
    return nullptr;
  }
  auto parsed = std::make_shared<const XmlDocument>(std::move(document.Value()));
  // Only a weak reference is stored, so a caller must keep the returned pointer for as long as it
  // reads elements of the document.
  parsed_ = parsed;
  return parsed;
}

namespace {

// A prefab file is <prefab> holding exactly one <node>; anything else is refused here, with its line, so that
// instantiation only ever sees that shape.
Result<std::shared_ptr<Prefab>> LoadPrefab(AssetStore& store, std::string_view path) {
  using Loaded = Result<std::shared_ptr<Prefab>>;
  auto text = store.ReadText(path);
  if (!text) return Loaded::Failure(text.Error());
  auto document = XmlDocument::Parse(*text, std::string(path));
  if (!document) return Loaded::Failure(document.Error());
  const XmlElement root = document->Root();
  if (root.Tag() != "prefab") {
    return Loaded::Failure(
        fmt::format("{}: a prefab file holds <prefab>, not <{}>", document->Where(root), root.Tag()));
  }
  int nodes = 0;
  // The first wrong child is kept so that the error can name its line; it is reported ahead of a
  // wrong number of nodes.
  XmlElement stray;
  root.ForEachChild([&](const XmlElement& child) {
    if (child.Tag() == "node") {
      ++nodes;
    } else if (!stray) {
      stray = child;
    }
  });
  if (stray) {
    return Loaded::Failure(
        fmt::format("{}: a prefab holds only its <node>, not <{}>", document->Where(stray), stray.Tag()));
  }
  if (nodes != 1) {
    return Loaded::Failure(fmt::format("{}: a prefab holds exactly one <node>, not {}", document->Where(root), nodes));
  }
  return std::make_shared<Prefab>(std::move(*text), std::string(path));
}

[[maybe_unused]] const bool kPrefabLoaderRegistered = (AssetStore::RegisterLoader<Prefab>(LoadPrefab), true);

}  // namespace

}  // namespace engine
