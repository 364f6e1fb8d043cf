#pragma once

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "loader_components.h"
#include "support/test_world.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace engine::testing {

/// The fixture scenes and prefabs of the loader's tests, as a content folder.
inline std::string LoaderContent() {
  const char* source = std::getenv("TORVANE_SOURCE");
  return std::string(source ? source : ".") + "/tests/data";
}

/// The object at a path from the top ("UI/Panel/Button"), active or not.
inline Node* At(World& world, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view top = path.substr(0, slash);
  for (Node* root : world.Roots()) {
    if (root->GetName() != top) continue;
    return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

/// The `index`-th Gauge of the object at `path`.
inline Gauge* GaugeAt(World& world, std::string_view path, size_t index = 0) {
  Node* node = At(world, path);
  if (!node) return nullptr;
  std::vector<Gauge*> gauges;
  node->GetAll(gauges);
  return index < gauges.size() ? gauges[index] : nullptr;
}

}  // namespace engine::testing
