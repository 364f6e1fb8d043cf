#pragma once

#include "engine/scene/arg.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Asset;
class Node;
class Object;
class World;
class XmlElement;

/// What a field reader may ask of the scene loader: report an error at the current place, resolve a reference once
/// every object of the file exists, and load an asset.
class LoadContext {
 public:
  virtual ~LoadContext() = default;

  /// Records an error that names the file and line of `where` (or of the current element).
  virtual void Error(std::string_view message) = 0;
  virtual void Error(const XmlElement& where, std::string_view message) = 0;
  /// Calls `resolve` with the object at `path` (relative to the current node: "Child/Grand", "../Sibling"; from the
  /// file's top: "/UI/Page"; by id: "#name") once the whole file is built. An unknown path is an error.
  virtual void ResolveNode(std::string_view path, std::function<void(Node*)> resolve) = 0;
  /// Loads an asset by content path; null (and an error) when it is missing or broken.
  virtual std::shared_ptr<Asset> LoadAsset(std::string_view path, TypeKey type) = 0;
  /// Checks that `message` names a handler on some component of `target` once the file is built.
  virtual void CheckHandler(std::string_view path, std::string_view message) = 0;
  virtual World& GetWorld() = 0;
};

/// Maps the objects of a cloned tree to their copies; anything outside the tree maps to itself.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  virtual Object* Map(Object* original) const = 0;
};

}  // namespace engine
