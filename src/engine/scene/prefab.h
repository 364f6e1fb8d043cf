#pragma once

#include "engine/assets/asset.h"
#include "engine/io/xml.h"

#include <memory>
#include <string>

namespace engine {

/// A prefab file: the tree that World::Instantiate builds. See docs/content.md for the format.
///
/// It keeps the file's text, checked once as it loads, and parses it for the builds that use it: every build that
/// holds the parsed document shares it (a scene of many copies parses once), and once none does it goes, so that
/// prefabs kept for later (a pool's, the cars to choose from) cost their text, not a parsed tree. The loader holds
/// the parses of the last few prefabs instantiated on their own until the next scene is built, as those are often
/// made again soon.
class Prefab final : public Asset {
 public:
  Prefab(std::string text, std::string fileName) : text_(std::move(text)), fileName_(std::move(fileName)) {}
  /// A prefab made in code from a document it holds for good.
  explicit Prefab(XmlDocument document)
      : kept_(std::make_shared<const XmlDocument>(std::move(document))), parsed_(kept_) {}

  /// The parsed file, shared while anyone holds it; null, with the error logged, if it cannot be parsed.
  std::shared_ptr<const XmlDocument> Parsed() const;
  /// The <node> element that is a prefab's root, in a document from Parsed().
  static XmlElement RootNode(const XmlDocument& document) { return document.Root().Child("node"); }
  /// Whether a parse of it is held now.
  bool IsParsed() const { return !parsed_.expired(); }

 private:
  std::string text_;
  std::string fileName_;
  std::shared_ptr<const XmlDocument> kept_;
  mutable std::weak_ptr<const XmlDocument> parsed_;
};

}  // namespace engine
