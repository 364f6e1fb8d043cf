#pragma once

#include "engine/base/random.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/track/racing/neverending/neverending_track.h"
#include "game/track/road/ambient_name.h"

#include <list>
#include <memory>
#include <vector>

namespace engine {
class Texture;
}
class NeverendingBlock;
class NeverendingBlockLink;
class NeverendingObject;
class NeverendingPlayer;

/// The game's road streamer, on the scenery's object "Track": it keeps blocks laid ahead of the runner and recycles
/// those it has left behind. Every instance is made when the streamer is created, from the templates of the
/// location's four ambients, and afterwards only activated, moved and deactivated; a cache that runs dry grows.
///
/// Each new block is drawn among the least recently used ids that fit the ambient, the run's difficulty and the
/// previous exit's rules, and placed with its entry on that exit. Early in a run it lays relaxed stretches at timed
/// intervals; on "ChangeAmbient" it lays the old ambient's closing block, then the new one's opening block.
class NeverendingTrackModified : public engine::Component {
  TORVANE_COMPONENT(NeverendingTrackModified, engine::Component)

 public:
  using AmbientName = torvane::AmbientName;
  using BlockNode = NeverendingTrack::BlockNode;
  using BlocksBranch = NeverendingTrack::BlocksBranch;
  using OpenBranch = NeverendingTrack::OpenBranch;

  /// One ambient's blocks, as the scene lists them.
  struct AmbientData {
    TORVANE_RECORD(AmbientData)
    static void Describe(engine::TypeInfo<AmbientData>& type);
    AmbientName ambientId = AmbientName::BEACH;
    engine::Ref<NeverendingBlock> firstAmbientBlock;
    engine::Ref<NeverendingBlock> lastAmbientBlock;
    std::vector<engine::Ref<NeverendingBlock>> blocks;
    std::vector<std::shared_ptr<engine::Texture>> lightmaps;
    int LightmapsOffset() const { return lightmapsOffset; }
    int lightmapsOffset = -1;
  };
  struct BlockData {
    AmbientName ambient = AmbientName::BEACH;
    int lightmapsOffset = 0;
  };
  struct MinMaxIndexes {
    int minIndex = 0;
    int maxIndex = -1;
  };

  static void Describe(engine::TypeInfo<NeverendingTrackModified>& type);
  static NeverendingTrackModified* Instance() { return instance.Get(); }

  const std::shared_ptr<BlocksBranch>& FirstBranch() const;
  /// Destroys every cached instance; called before the location's scenery is unloaded.
  void DestroyAllFromScene();

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  void OnStartGame();
  void OnGameover();
  void ChangeAmbient(AmbientName ambient);

  // Read by tests and tools.
  const std::vector<std::shared_ptr<BlocksBranch>>& Branches() const { return branches; }
  const std::vector<OpenBranch>& OpenBranches() const { return openBranches; }
  const std::list<int>& BlockIdsLRU() const { return blockIdsLRU; }
  const std::vector<std::vector<engine::Ref<engine::Node>>>& BlocksCache() const { return blocksCache; }
  const std::vector<engine::Ref<NeverendingBlock>>& Blocks() const { return blocks; }
  int AmbientsBlockListIndex() const { return ambientsBlockListIndex; }
  bool GameStarted() const { return gameStarted; }
  float RelaxRailsLength() const { return relaxRailsLength; }
  float NextRelaxTime() const { return nextRelaxTime; }
  bool SpawnFirstAmbientBlock() const { return spawnFirstAmbientBlock; }
  engine::Node* PendingFirstBlock() const { return firstblock.Get(); }
  engine::Node* PendingLastBlock() const { return lastblock.Get(); }
  /// Every instance the streamer holds: regular, opening and closing.
  std::vector<engine::Node*> AllInstances() const;

  // Scene values.
  std::vector<AmbientData> ambientsBlockList;
  int randomSetSize = 5;
  float minDistance = 25;
  float distForDeletion = 10;
  float relaxDeltaTimeMin = 35;
  float relaxDeltaTimeMax = 45;
  float noRelaxAfterMeters = 2000;

  /// The runner; replaced by the run when the player's car is exchanged.
  engine::Ref<NeverendingPlayer> controller;

 protected:
  virtual std::vector<std::shared_ptr<KVX::Racing::TrackBranch>> PlaceBlock(OpenBranch& openBranch,
                                                                            KVX::Racing::TrackBranch& activeBranch,
                                                                            engine::Node* prevBlock,
                                                                            engine::Node& newBlock,
                                                                            int nextLinkIndex = 0);
  virtual int GetRandomBlockId(int openBranchIndex, int nextLinkIndex);

 private:
  void BuildCaches();
  engine::Node* CreateInstanceForCache(const NeverendingBlock& templ, const BlockData& data);
  void PushBlock(int openBranchIndex, int nextLinkIndex);
  /// Recycles the head block of a branch; true when that emptied and removed the branch.
  bool PopBlock(const std::shared_ptr<BlocksBranch>& branch);
  engine::Node* GetFreeBlock(int id, bool updateFirstAmbientBlock);
  engine::Node* GetAmbientFirstBlock(int id, bool startGame);
  engine::Node* GetAmbientLastBlock();
  engine::Node* TakeInstance(engine::Node* instance);
  void ReleaseInstance(engine::Node& instance);
  /// A node for a block being laid: one that nothing refers to any more when there is one, so that laying a block
  /// in a steady run allocates nothing.
  std::shared_ptr<BlockNode> MakeNode(engine::Node& instance);
  int ChooseLayer(const NeverendingBlock& block, int difficulty) const;
  float Now() const;
  float RandomRelaxDelay();
  int Difficulty() const;

  inline static engine::Ref<NeverendingTrackModified> instance;
  /// The road's own draws: the shuffle, the block and layer choices and the quiet stretches' intervals.
  mutable engine::Random rng;

  int ambientsBlockListIndex = 0;
  std::vector<engine::Ref<NeverendingBlock>> blocks;
  std::vector<BlockData> blocksData;
  std::vector<MinMaxIndexes> ambientsBlockListIndexes;
  std::vector<std::vector<engine::Ref<engine::Node>>> blocksCache;
  std::vector<engine::Ref<engine::Node>> firstAmbientBlocksCache;
  std::vector<engine::Ref<engine::Node>> lastAmbientBlocksCache;
  std::vector<BlockData> firstAmbientBlocksData;
  std::vector<BlockData> lastAmbientBlocksData;
  std::vector<std::shared_ptr<engine::Texture>> lightmaps;
  std::list<int> blockIdsLRU;
  std::vector<std::list<int>::iterator> slots;  // the candidate set, reused
  std::vector<std::shared_ptr<BlocksBranch>> branches;
  std::vector<OpenBranch> openBranches;
  /// Every node made, each handed out again once only this list holds it.
  std::vector<std::shared_ptr<BlockNode>> nodePool;
  std::vector<NeverendingObject*> objectsScratch;
  bool gameStarted = false;
  bool ambientJustChanged = false;
  bool spawnFirstAmbientBlock = false;
  engine::Ref<engine::Node> firstblock;
  engine::Ref<engine::Node> lastblock;
  float nextRelaxTime = -1;
  float relaxRailsLength = -1;
};
