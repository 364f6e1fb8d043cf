/*
 * Keeps a doubly linked chain of containers in step with the links between the road tokens of
 * their blocks. SetPrevious and SetNext mirror each other: each undoes the old join on both sides,
 * makes the new one and releases a neighbour that the other container had before. Insert and
 * Remove are built on them. Positions are not touched by relinking; MoveNextBlocks has to be
 * called to lay the following blocks end to end again.
 */
#include "game/track/racing/racing_block_container.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/track/environment/racing_block.h"
#include "game/track/road/token.h"

#include <algorithm>

using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(RacingBlockContainer);

namespace {

// Null for a missing container, an empty one or a block without that token. Link and Unlink then
// do nothing, so containers can be chained before they hold a block.
Token* FirstToken(const RacingBlockContainer* container) {
  return container && container->block ? container->block->firstToken.Get() : nullptr;
}
Token* LastToken(const RacingBlockContainer* container) {
  return container && container->block ? container->block->lastToken.Get() : nullptr;
}

void Link(Token* from, Token* to) {
  if (!from || !to) return;
  from->nextLinks.emplace_back(to);
  to->prevLinks.emplace_back(from);
}

// Removes every matching entry, so a link that was added twice goes completely.
void Unlink(Token* from, Token* to) {
  if (!from || !to) return;
  std::erase_if(from->nextLinks, [to](const engine::Ref<Token>& link) { return link == to; });
  std::erase_if(to->prevLinks, [from](const engine::Ref<Token>& link) { return link == from; });
}

}  // namespace

void RacingBlockContainer::Describe(engine::TypeInfo<RacingBlockContainer>& type) {
  type.Field("prev", &RacingBlockContainer::prev)
      .Field("next", &RacingBlockContainer::next)
      .Field("block", &RacingBlockContainer::block)
      .Field("resetTokenVerticalOrientation", &RacingBlockContainer::resetTokenVerticalOrientation);
}

void RacingBlockContainer::SetPrevious(RacingBlockContainer* container) {
  if (container == this) return;
  // The old join is undone even when the same container is set again. The link is then made afresh
  // instead of being added a second time.
  if (RacingBlockContainer* old = prev.Get()) {
    Unlink(LastToken(old), FirstToken(this));
    old->next = nullptr;
  }
  prev = container;
  if (!container) return;
  Link(LastToken(container), FirstToken(this));
  // If the container already led to another one, that one loses its way back, so that no two
  // containers name the same predecessor. With A-B in place, setting A as previous of C leaves A-C
  // and B without a previous one.
  if (RacingBlockContainer* other = container->next.Get(); other && other != this) {
    Unlink(LastToken(container), FirstToken(other));
    other->prev = nullptr;
  }
  container->next = this;
}

void RacingBlockContainer::SetNext(RacingBlockContainer* container) {
  if (container == this) return;
  if (RacingBlockContainer* old = next.Get()) {
    Unlink(LastToken(this), FirstToken(old));
    old->prev = nullptr;
  }
  next = container;
  if (!container) return;
  Link(LastToken(this), FirstToken(container));
  if (RacingBlockContainer* other = container->prev.Get(); other && other != this) {
    Unlink(LastToken(other), FirstToken(container));
    other->next = nullptr;
  }
  container->prev = this;
}

// Returns false and leaves both outputs untouched when there is no last token; Insert relies on
// this to keep its default placement.
bool RacingBlockContainer::EndFrame(float longitudinal, engine::Vec3& position, engine::Quat& rotation) const {
  const Token* last = LastToken(this);
  if (!last) return false;
  KVXVector3 point, tangent;
  last->TokenToWorld(longitudinal, 0, point, tangent);
  // Flattens the direction so the next block starts level: a tangent of (0, 0.6, 0.8) becomes (0,
  // 0, 1) after normalizing.
  if (resetTokenVerticalOrientation) tangent.y = 0;
  tangent.Normalize();
  position = point;
  rotation = KVXQuaternion::LookRotation(tangent, KVXVector3::up);
  return true;
}

void RacingBlockContainer::MoveNextBlocks() {
  engine::Vec3 position;
  engine::Quat rotation;
  if (!EndFrame(1, position, rotation)) return;
  std::vector<const RacingBlockContainer*> seen{this};
  for (RacingBlockContainer* following = next.Get(); following; following = following->next.Get()) {
    if (std::find(seen.begin(), seen.end(), following) != seen.end()) break;  // a closed loop stops at its start
    seen.push_back(following);
    following->GetNode()->SetPositionAndRotation(position, rotation);
    following->GetNode()->Broadcast("OnMove", {}, true);
    // The end is read after the block has moved, so each block builds on the new place of the one
    // before. An empty container passes the same frame on, as if it had no length, while a block
    // without a last token ends the walk.
    if (following->block && !following->EndFrame(1, position, rotation)) break;
  }
}

engine::Node* RacingBlockContainer::Insert(bool before) {
  engine::Node* made = GetWorld().CreateNode("BlockNode", GetNode()->Parent());
  auto* container = made->Add<RacingBlockContainer>();
  // Starts from this container's own placement, which stays in use when there is no last token to
  // measure from.
  engine::Vec3 position = GetNode()->Position();
  engine::Quat rotation = GetNode()->Rotation();
  EndFrame(before ? 0.0f : 1.0f, position, rotation);
  made->SetPositionAndRotation(position, rotation);
  if (before) {
    RacingBlockContainer* old = prev.Get();
    // The old neighbour is kept in a local first, because detaching clears the reference. The new
    // container has no block yet, so it joins the chain without any token links. Inserting before
    // B in A-B gives A-new-B.
    SetPrevious(nullptr);
    if (old) old->SetNext(container);
    container->SetNext(this);
  } else {
    RacingBlockContainer* old = next.Get();
    SetNext(nullptr);
    if (old) container->SetNext(old);
    SetNext(container);
  }
  return made;
}

engine::Node* RacingBlockContainer::InsertBefore() { return Insert(true); }

engine::Node* RacingBlockContainer::InsertAfter() { return Insert(false); }

void RacingBlockContainer::Remove() {
  // Both neighbours are read before the two calls below clear them; otherwise the gap could not be
  // closed.
  RacingBlockContainer* before = prev.Get();
  RacingBlockContainer* after = next.Get();
  SetPrevious(nullptr);
  SetNext(nullptr);
  if (before) before->next = after;
  if (after) after->prev = before;
}
