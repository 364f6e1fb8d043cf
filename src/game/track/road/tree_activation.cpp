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
    // Below an inactive root the children change quietly; the root then brings the whole tree up in one pass.
    const bool wasActive = root.ActiveSelf();
    if (wasActive) root.SetActive(false);
    SetDescendantsActive(root, true);
    root.SetActive(true);
  } else {
    root.SetActive(false);
    SetDescendantsActive(root, false);
  }
}
