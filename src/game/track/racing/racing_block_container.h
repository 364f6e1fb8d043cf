#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class RacingBlock;

/// One link of a chain of racing blocks laid end to end while a circuit is being built: it keeps the token links
/// between its block and its neighbours' and moves the blocks after it onto the end of the one before.
class RacingBlockContainer : public engine::Component {
  TORVANE_COMPONENT(RacingBlockContainer, engine::Component)

 public:
  static void Describe(engine::TypeInfo<RacingBlockContainer>& type);

  /// Links this block's first token after `container`'s last one, unlinking whatever either was joined to.
  void SetPrevious(RacingBlockContainer* container);
  void SetNext(RacingBlockContainer* container);
  /// Places every following container at the end of the block before it, and tells each "OnMove".
  void MoveNextBlocks();
  /// A new empty container spliced in before or after this one; its object.
  engine::Node* InsertBefore();
  engine::Node* InsertAfter();
  /// Splices this container out of the chain.
  void Remove();

  RacingBlockContainer* Prev() const { return prev.Get(); }
  RacingBlockContainer* Next() const { return next.Get(); }

  engine::Ref<RacingBlockContainer> prev;
  engine::Ref<RacingBlockContainer> next;
  engine::Ref<RacingBlock> block;
  bool resetTokenVerticalOrientation = false;

 private:
  /// Where a following block starts: at this block's last token, at `longitudinal`, looking along the road.
  bool EndFrame(float longitudinal, engine::Vec3& position, engine::Quat& rotation) const;
  engine::Node* Insert(bool before);
};
