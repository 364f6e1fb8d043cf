#include "game/track/road/neverending_object.h"

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "game/track/road/neverending_block.h"

#include <vector>

void NeverendingObject::OnMove() {
  engine::Node* node = GetNode();
  node->Send(engine::Name("ObjectOnMoveBefore"));
  const engine::Node* parent = node->Parent();
  const NeverendingBlock* block = parent ? parent->Get<NeverendingBlock>() : nullptr;
  const bool visible = block && block->activeLayer >= 0 && (layersMask & (1 << (block->activeLayer % 32))) != 0;
  // Found into lists the object keeps: a block is laid ahead of the runner again and again, and takes nothing from
  // the heap once each list has grown to its object's parts.
  renderers_.clear();
  node->GetAllInChildren(renderers_);
  for (engine::Renderer* renderer : renderers_) renderer->SetEnabled(visible);
  colliders_.clear();
  node->GetAllInChildren(colliders_);
  for (engine::Collider* collider : colliders_) collider->SetEnabled(visible);
  node->Send(engine::Name("ObjectOnMoveAfter"));
}
