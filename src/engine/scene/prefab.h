#pragma once

#include "engine/assets/asset.h"
#include "engine/io/xml.h"

#include <memory>

namespace engine {

/// A prefab file, parsed once: the tree that World::Instantiate builds. See docs/content.md for the format.
class Prefab final : public Asset {
 public:
  explicit Prefab(XmlDocument document) : document_(std::move(document)) {}
  const XmlDocument& Document() const { return document_; }
  /// The <node> element that is the prefab's root.
  XmlElement RootNode() const;

 private:
  XmlDocument document_;
};

}  // namespace engine
