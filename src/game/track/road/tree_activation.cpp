#include "game/track/road/tree_activation.h"

#include "engine/scene/node.h"

namespace {

void SetDescendantsActive(engine::Node& node, bool active) {
  for (engine::Node* child : node.Children()) {
    SetDescendantsActive(*child, active);
    child->SetActive(active);
  }
}

}  // namespace

void SetTreeActive(engine::Node& root, bool active) {
  if (active) {
    // Below an inactive object its children change quietly; it then brings its whole subtree up in one pass.
    SetDescendantsActive(root, true);
    root.SetActive(true);
  } else {
    root.SetActive(false);
    SetDescendantsActive(root, false);
  }
}
