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
  std::vector<engine::Renderer*> renderers;
  node->GetAllInChildren(renderers);
  for (engine::Renderer* renderer : renderers) renderer->SetEnabled(visible);
  std::vector<engine::Collider*> colliders;
  node->GetAllInChildren(colliders);
  for (engine::Collider* collider : colliders) collider->SetEnabled(visible);
  node->Send(engine::Name("ObjectOnMoveAfter"));
}
