#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/road/track_branch.h"

#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace engine {
class Random;
}

class NeverendingBlock;
class NeverendingBlockLink;
class NeverendingObject;
class NeverendingPlayer;
class NeverendingTutorial;

/// The framework's streamer of an endless road of blocks, laid ahead of its runner and recycled behind it, with the
/// runner's tutorial placing its scripted blocks first. Its three node types are shared with the game's own
/// streamer, `NeverendingTrackModified`, which builds on the same plan with ambients; no scene of the game places
/// this one.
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

  /// What the next block must meet; the block choice is shared with the game's streamer.
  struct BlockChoice {
    int difficulty = 0;
    /// Relaxed road is due: the block must not be excluded from it, whatever its difficulty range.
    bool relaxing = false;
    /// The exit of the previous block, whose lists admit the next one; none for the first block of a branch.
    const NeverendingBlockLink* rules = nullptr;
    /// The ids that may be drawn at all, both inclusive: the game's streamer keeps to its ambient's.
    int minId = 0;
    int maxId = std::numeric_limits<int>::max();
  };
  /// A drawn id (-1 when no id is in range) and whether none fitted, so that the least recently used in range was
  /// taken instead.
  struct BlockDraw {
    int id = -1;
    bool fellBack = false;
  };

  static void Describe(engine::TypeInfo<NeverendingTrack>& type);
  static NeverendingTrack* Instance() { return instance.Get(); }

  const std::shared_ptr<BlocksBranch>& FirstBranch() const;
  /// Puts `list` in a random order: one random byte an entry, the entries sorted by their bytes (ties keep their
  /// order).
  void Shuffle(std::list<int>& list);
  /// The index of `branch` among the branches that still grow, or -1.
  int FindOpenBranchIndex(const std::shared_ptr<BlocksBranch>& branch) const;

  /// Branch bookkeeping shared with the game's streamer. After the head block of `branch` was released: unlinks it,
  /// and when it was the last, removes the emptied branch from both lists; true when it did.
  static bool DropBranchHead(std::vector<std::shared_ptr<BlocksBranch>>& branches,
                             std::vector<OpenBranch>& openBranches, const std::shared_ptr<BlocksBranch>& branch);
  /// After the forking block `placed` was laid at the end of open branch `openBranchIndex`: that branch stops
  /// growing, and each path the block opened becomes a branch of its own behind the exit it leads to, growing from
  /// that exit.
  static void OpenForkBranches(std::vector<std::shared_ptr<BlocksBranch>>& branches,
                               std::vector<OpenBranch>& openBranches, int openBranchIndex,
                               const NeverendingBlock& placed,
                               const std::vector<std::shared_ptr<KVX::Racing::TrackBranch>>& newBranches);
  /// The link of `previous` for its exit `nextLinkIndex` (link 0 is the entry); none without one.
  static NeverendingBlockLink* ExitLink(const NeverendingBlock* previous, int nextLinkIndex);
  /// Whether block `id` may come next: in range, not excluded from relaxed road while it is due or else spanning the
  /// difficulty with a layer that is not relaxed, and admitted by the previous exit's lists.
  static bool Fits(const std::vector<engine::Ref<NeverendingBlock>>& blocks, int id, const BlockChoice& choice);
  /// Draws uniformly among `randomSetSize` slots filled, in order, with the first ids of `lru` that fit; a slot left
  /// empty passes the draw on to the next filled one, so with a short set the earliest candidates are the likelier.
  /// The chosen entry moves to the tail of `lru`. `slots` is scratch space, kept by the caller so that nothing is
  /// allocated.
  static BlockDraw DrawBlockId(std::list<int>& lru, std::vector<std::list<int>::iterator>& slots, int randomSetSize,
                               const std::vector<engine::Ref<NeverendingBlock>>& blocks, const BlockChoice& choice,
                               engine::Random& random);
  /// Lays `newBlock` with its entry on exit `nextLinkIndex` of `prevBlock` (at the origin without one), on the
  /// layer `chooseLayer` gives, adds its driving line to `activeBranch` and uses up `relaxRailsLength`; returns the
  /// branches that a fork opens.
  static std::vector<std::shared_ptr<KVX::Racing::TrackBranch>> LayBlock(
      KVX::Racing::TrackBranch& activeBranch, engine::Node* prevBlock, engine::Node& newBlock, int nextLinkIndex,
      float& relaxRailsLength, const std::function<int(const NeverendingBlock&)>& chooseLayer);
  /// The layer for a block: the relaxed one while relaxed road is due (-1 without one), else the first in range of
  /// `difficulty` from a random start; that start when none is (`inRange` false).
  static int PickLayer(const NeverendingBlock& block, int difficulty, bool relaxing, engine::Random& random,
                       bool& inRange);
  /// The per-frame upkeep shared with the game's streamer: recycles, through `popBlock`, the first branch's head
  /// once the runner is `distForDeletion` past it (one block a frame), clears the branches the runner can no longer
  /// reach, and grows, through `pushBlock` (open branch, exit), every open branch whose end is within `minDistance`.
  static void KeepRoadAhead(const std::vector<std::shared_ptr<BlocksBranch>>& branches,
                            const std::vector<OpenBranch>& openBranches, const NeverendingPlayer& controller,
                            float distForDeletion, float minDistance,
                            const std::function<bool(const std::shared_ptr<BlocksBranch>&)>& popBlock,
                            const std::function<void(int, int)>& pushBlock);
  /// Empties, through `popBlock`, every branch that leads nowhere the runner can go: not the active one, not ending
  /// in the active block, and forked from no live branch.
  static void ClearUnlinkedBranches(const std::vector<std::shared_ptr<BlocksBranch>>& branches,
                                    const NeverendingPlayer* controller,
                                    const std::function<bool(const std::shared_ptr<BlocksBranch>&)>& popBlock);
  const std::vector<std::shared_ptr<BlocksBranch>>& Branches() const { return branches; }
  bool GameStarted() const { return gameStarted; }

  void OnCreate();
  void OnDestroy();
  void OnBegin();
  void OnFrame();
  void OnStartGame();
  void OnGameover();
  void OnTutorialEnd();

  std::vector<engine::Ref<NeverendingBlock>> blocks;
  int randomSetSize = 5;
  engine::Ref<NeverendingPlayer> controller;
  float minDistance = 25;
  float distForDeletion = 10;
  float relaxDeltaTimeMin = 35;
  float relaxDeltaTimeMax = 45;
  float relaxLengthRatio = 3;
  float noRelaxAfterMeters = 2000;

 protected:
  virtual std::vector<std::shared_ptr<KVX::Racing::TrackBranch>> PlaceBlock(OpenBranch& openBranch,
                                                                            KVX::Racing::TrackBranch& activeBranch,
                                                                            engine::Node* prevBlock,
                                                                            engine::Node& newBlock,
                                                                            int nextLinkIndex = 0);
  virtual int GetRandomBlockId(int openBranchIndex, int nextLinkIndex);

 private:
  void BuildCaches();
  engine::Node* GetFreeBlock(int id);
  void PushBlock(int openBranchIndex, int nextLinkIndex);
  bool PopBlock(const std::shared_ptr<BlocksBranch>& branch);
  std::shared_ptr<BlockNode> MakeNode(engine::Node& instance) const;
  int ChooseLayer(const NeverendingBlock& block, int difficulty) const;
  bool TutorialPlacing() const;
  float Now() const;
  int Difficulty() const;

  inline static engine::Ref<NeverendingTrack> instance;
  engine::Ref<NeverendingTutorial> ctrlTutorial;
  bool gameStarted = false;
  bool cachesBuilt = false;
  std::vector<std::vector<engine::Ref<engine::Node>>> blocksCache;
  std::vector<std::shared_ptr<BlocksBranch>> branches;
  std::vector<OpenBranch> openBranches;
  std::list<int> blockIdsLRU;
  std::vector<std::list<int>::iterator> slots;  // the candidate set, reused
  float nextEnvChange = -1;
  float nextRelaxTime = -1;
  float relaxRailsLength = -1;
  float startRunningTime = -1;
  float voidRailsLength = -1;
};
