#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/racing/neverending/neverending_track.h"

#include <memory>
#include <vector>

class NeverendingBlock;
class Token;

/// A block's entry or exit. An exit names the blocks that may follow it (a non-empty white list admits only its
/// blocks; otherwise the black list excludes its blocks) and, at a fork, the first token of its path and the branch
/// opened for it.
class NeverendingBlockLink : public engine::Component {
  TORVANE_COMPONENT(NeverendingBlockLink, engine::Component)

 public:
  static void Describe(engine::TypeInfo<NeverendingBlockLink>& type);

  /// Whether a block with this id may follow this exit.
  bool Admits(int blockId) const;

  void OnPopFromTrack() { branch.reset(); }

  std::vector<engine::Ref<NeverendingBlock>> blackList;
  std::vector<engine::Ref<NeverendingBlock>> whiteList;
  engine::Ref<Token> firstBranchToken;
  std::shared_ptr<NeverendingTrack::BlocksBranch> branch;
};
