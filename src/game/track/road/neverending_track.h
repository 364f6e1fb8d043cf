#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/road/track_branch.h"

#include <memory>
#include <vector>

class NeverendingBlock;
class NeverendingObject;

/// The framework's streamer of an endless road of blocks. Its three node types are shared with the game's own
/// streamer, `NeverendingTrackModified`, which builds on the same plan.
///
/// TODO: the framework component itself (block cache built at the first frame, the tutorial's scripted blocks,
/// "OnStartGame", "OnGameover", "OnTutorialEnd"); no scene of the game places it.
class NeverendingTrack : public engine::Component {
  TORVANE_COMPONENT(NeverendingTrack, engine::Component)

 public:
  struct BlocksBranch;

  /// One placed block. Made for each placement and dropped when the block is recycled.
  struct BlockNode {
    engine::Ref<engine::Node> block;
    std::weak_ptr<BlockNode> prev;
    std::shared_ptr<BlockNode> next;
    engine::Ref<engine::Node> transform;
    engine::Ref<NeverendingBlock> component;
    /// The block's road objects among its active descendants when the node was made.
    std::vector<engine::Ref<NeverendingObject>> objects;
  };

  /// A chain of placed blocks, with the tokens of its driving line and, once its tail forks, one branch per exit.
  struct BlocksBranch {
    std::shared_ptr<BlockNode> head;
    std::shared_ptr<BlockNode> tail;
    /// The branch it forked from; cleared when that branch is emptied.
    std::weak_ptr<BlocksBranch> prev;
    std::vector<std::shared_ptr<BlocksBranch>> links;
    std::shared_ptr<KVX::Racing::TrackBranch> trackBranch;
  };

  /// A branch whose end still grows, and the exit of its last block to continue from.
  struct OpenBranch {
    std::shared_ptr<BlocksBranch> branch;
    engine::Ref<NeverendingBlock> lastBlock;
    int lastBlockLinkIndex = 0;
  };
};
