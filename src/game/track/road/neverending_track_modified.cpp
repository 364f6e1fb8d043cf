/*
 * Streams the endless road of a run from lists of block templates, one list per ambient. OnCreate
 * merges the lists and builds a cache of inactive instances; OnStartGame opens the first branch,
 * lays two blocks and starts the runner; OnFrame then keeps road ahead of the car through
 * PushBlock and PopBlock. A push draws a block id, takes a free instance and places it at the
 * branch's end, and a pop returns the instance to the cache. An ambient change is carried by a few
 * pending fields that GetFreeBlock works off over the next pushes. A block's used flag tells
 * whether its instance is taken, so taking and releasing must stay paired.
 */
#include "game/track/road/neverending_track_modified.h"

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/core/time_manager.h"
#include "game/run/player/ambient_controller.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_block_link.h"
#include "game/track/road/neverending_object.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/tree_activation.h"

#include <algorithm>

using KVX::Racing::TrackBranch;

TORVANE_REGISTER(NeverendingTrackModified);

namespace {

// Length put into relaxRailsLength when a relaxed stretch falls due. Draws and layer choices count
// as relaxed while that value is above 0.
constexpr float kRelaxStretchLength = 100;
/// Entries of the run's driving line made at its start: a block adds one token of 24 to 48 m, so this lasts some
/// 50 km before the line grows (32 KiB).
constexpr int kRunTokensReserved = 2048;
const engine::Name kOnMove("OnMove");
const engine::Name kOnPopFromTrack("OnPopFromTrack");

NeverendingBlock* BlockOf(engine::Node* node) { return node ? node->Get<NeverendingBlock>() : nullptr; }

}  // namespace

void NeverendingTrackModified::AmbientData::Describe(engine::TypeInfo<AmbientData>& type) {
  type.Field("ambientId", &AmbientData::ambientId)
      .Field("firstAmbientBlock", &AmbientData::firstAmbientBlock)
      .Field("lastAmbientBlock", &AmbientData::lastAmbientBlock)
      .Field("blocks", &AmbientData::blocks)
      .Field("lightmaps", &AmbientData::lightmaps);
}

void NeverendingTrackModified::Describe(engine::TypeInfo<NeverendingTrackModified>& type) {
  type.Field("ambientsBlockList", &NeverendingTrackModified::ambientsBlockList)
      .Field("randomSetSize", &NeverendingTrackModified::randomSetSize)
      .Field("minDistance", &NeverendingTrackModified::minDistance)
      .Field("distForDeletion", &NeverendingTrackModified::distForDeletion)
      .Field("relaxDeltaTimeMin", &NeverendingTrackModified::relaxDeltaTimeMin)
      .Field("relaxDeltaTimeMax", &NeverendingTrackModified::relaxDeltaTimeMax)
      .Field("noRelaxAfterMeters", &NeverendingTrackModified::noRelaxAfterMeters)
      .Handler("OnStartGame", &NeverendingTrackModified::OnStartGame)
      .Handler("OnGameover", &NeverendingTrackModified::OnGameover)
      .Handler("ChangeAmbient", &NeverendingTrackModified::ChangeAmbient);
}

const std::shared_ptr<NeverendingTrack::BlocksBranch>& NeverendingTrackModified::FirstBranch() const {
  // The function returns a reference, so the answer for an empty list needs an object that
  // outlives the call.
  static const std::shared_ptr<BlocksBranch> none;
  return branches.empty() ? none : branches.front();
}

// ---- creation ----

void NeverendingTrackModified::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second NeverendingTrackModified");
  // Only the first streamer registers itself; a later one leaves the registered pointer alone.
  if (!instance) instance = this;
  // The road draws from a generator of its own, seeded once from the game's: how many blocks and layers a location
  // has changes nothing else the game draws.
  rng.Seed(GetWorld().GetRandom().Next());
  // The player may not exist yet. OnStartGame looks again if no runner was found here.
  if (engine::Node* player = GetWorld().FindWithTag(engine::Name("Player"))) {
    controller = player->Get<NeverendingPlayer>();
  }
  int lightmapCount = 0;
  int blockCount = 0;
  for (AmbientData& ambient : ambientsBlockList) {
    // Records the ambient and how many light maps came before it. Lists of 2 and 3 light maps give
    // offsets 0 and 2.
    const BlockData data{ambient.ambientId, lightmapCount};
    ambient.lightmapsOffset = lightmapCount;
    // One slot per ambient, added even when the ambient has no opening or closing block, so that
    // these lists share the index of ambientsBlockList.
    firstAmbientBlocksCache.emplace_back();
    lastAmbientBlocksCache.emplace_back();
    lastAmbientBlocksData.push_back(data);
    firstAmbientBlocksData.push_back(data);
    lightmaps.insert(lightmaps.end(), ambient.lightmaps.begin(), ambient.lightmaps.end());
    for (const auto& templ : ambient.blocks) {
      blocks.push_back(templ);
      blocksData.push_back(data);
    }
    const int count = static_cast<int>(ambient.blocks.size());
    // Both ends are inclusive ids in the merged list: ambients of 5 and 3 blocks get 0 to 4 and 5
    // to 7. An ambient without blocks gets a maximum one below its minimum.
    ambientsBlockListIndexes.push_back({blockCount, blockCount + count - 1});
    blockCount += count;
    lightmapCount += static_cast<int>(ambient.lightmaps.size());
  }
  // The merged list and each ambient's offset into it are kept for the blocks' instances. The scenery's baked light
  // is in its vertex colours, so no renderer carries a light-map index to shift and nothing is installed.
  BuildCaches();
}

void NeverendingTrackModified::BuildCaches() {
  // One list per id, including ids whose template is missing, so that an id indexes blocks,
  // blocksData and blocksCache alike. A missing template gets no draw entries either.
  blocksCache.assign(blocks.size(), {});
  for (int id = 0; id < static_cast<int>(blocks.size()); ++id) {
    NeverendingBlock* templ = blocks[id].Get();
    if (!templ) {
      engine::Log::Error("NeverendingTrackModified: block #{} of the ambient lists is missing", id);
      continue;
    }
    templ->id = id;
    // The number of entries weights the draw: a Lowest block is entered once, a Medium one 5 times
    // and a Highest one 9 times. The instance count is separate, from 1 for Small to 3 for Big.
    for (int k = 0; k < NeverendingBlock::FrequencyCount(templ->frequency); ++k) blockIdsLRU.push_back(id);
    for (int k = 0; k < NeverendingBlock::CacheCount(templ->cacheSize); ++k) {
      blocksCache[id].emplace_back(CreateInstanceForCache(*templ, blocksData[id]));
    }
  }
  // Shuffle: one random byte per entry, the entries sorted by their bytes.
  std::vector<std::pair<uint8_t, int>> keyed;
  for (int id : blockIdsLRU) keyed.emplace_back(static_cast<uint8_t>(rng.Next() & 0xff), id);
  // Entries with equal bytes keep their earlier order, so the result depends only on the
  // generator's sequence.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  blockIdsLRU.clear();
  for (const auto& entry : keyed) blockIdsLRU.push_back(entry.second);
  for (size_t a = 0; a < ambientsBlockList.size(); ++a) {
    if (NeverendingBlock* closing = ambientsBlockList[a].lastAmbientBlock.Get()) {
      lastAmbientBlocksCache[a] = CreateInstanceForCache(*closing, lastAmbientBlocksData[a]);
    }
    if (NeverendingBlock* opening = ambientsBlockList[a].firstAmbientBlock.Get()) {
      firstAmbientBlocksCache[a] = CreateInstanceForCache(*opening, firstAmbientBlocksData[a]);
    }
  }
}

engine::Node* NeverendingTrackModified::CreateInstanceForCache(const NeverendingBlock& templ, const BlockData&) {
  engine::Node* clone = GetWorld().Clone(*templ.GetNode(), GetNode());
  // The id is copied from the template, and the flags are reset so that the clone starts as free.
  if (NeverendingBlock* block = clone->Get<NeverendingBlock>()) {
    block->used = false;
    block->id = templ.id;
    block->toDelete = false;
  }
  // Cached instances stay inactive until TakeInstance switches them on.
  SetTreeActive(*clone, false);
  return clone;
}

void NeverendingTrackModified::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this,
                             "NeverendingTrackModified: destroying a streamer that is not registered");
  // Clears the registration only if it is this object's own, so destroying an unregistered
  // streamer does not unhook the registered one.
  if (instance == this) instance = nullptr;
}

// ---- the run ----

float NeverendingTrackModified::Now() const {
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource()) return time->MasterSource()->TotalTime();
  return static_cast<float>(Time().Time());
}

float NeverendingTrackModified::RandomRelaxDelay() { return rng.Range(relaxDeltaTimeMin, relaxDeltaTimeMax); }

int NeverendingTrackModified::Difficulty() const {
  // Without a runner the road is laid at difficulty 0. The floor also covers overrides of the
  // virtual GetDifficultyValue.
  return controller ? std::max(0, controller->GetDifficultyValue()) : 0;
}

void NeverendingTrackModified::OnStartGame() {
  if (ambientsBlockList.empty()) {
    engine::Log::Error("NeverendingTrackModified: no ambients to lay a road from");
    return;
  }
  if (const AmbientController* ambients = GetNode()->Get<AmbientController>()) {
    ambientsBlockListIndex = torvane::AmbientListIndex(ambients->CurrentAmbient());
  }
  // An ambient beyond this location's lists starts the run with the first list.
  if (ambientsBlockListIndex >= static_cast<int>(ambientsBlockList.size())) ambientsBlockListIndex = 0;
  gameStarted = true;
  auto first = std::make_shared<BlocksBranch>();
  first->trackBranch = std::make_shared<TrackBranch>();
  first->trackBranch->Reserve(kRunTokensReserved);
  // Replaces the branches left from an earlier run, since OnGameover does not clear them.
  branches = {first};
  // No block has been laid yet, so lastBlock is null and the first draw has no preceding block to
  // take link rules from.
  openBranches = {OpenBranch{first, nullptr, 0}};
  // The first push fills the empty branch with the ambient's opening block, or the drawn block if
  // there is none; the second appends behind it. Both come before StartRunning, which refuses a
  // branch without a placed head.
  PushBlock(0, 0);
  PushBlock(0, 0);
  nextRelaxTime = Now() + RandomRelaxDelay();
  if (!controller) {
    if (engine::Node* player = GetWorld().FindWithTag(engine::Name("Player"))) {
      controller = player->Get<NeverendingPlayer>();
    }
  }
  if (controller) {
    controller->StartRunning(FirstBranch());
  } else {
    engine::Log::Warning("NeverendingTrackModified: no runner; the road waits for one");
  }
}

void NeverendingTrackModified::OnFrame() {
  if (!gameStarted || !controller || branches.empty()) return;
  NeverendingTrack::KeepRoadAhead(
      branches, openBranches, *controller, distForDeletion, minDistance,
      [this](const std::shared_ptr<BlocksBranch>& b) { return PopBlock(b); },
      [this](int index, int linkIndex) { PushBlock(index, linkIndex); });
  const float now = Now();
  // A negative nextRelaxTime, as OnGameover leaves it, switches relaxing off. The next delay
  // counts from now and not from the missed due time: due at 40, noticed at 40.2 with a delay of
  // 25, the next falls at 65.2.
  if (controller->SessionMeters() < noRelaxAfterMeters && nextRelaxTime > 0 && now >= nextRelaxTime) {
    relaxRailsLength = kRelaxStretchLength;
    nextRelaxTime = now + RandomRelaxDelay();
  }
}

void NeverendingTrackModified::OnGameover() {
  // The runner lets go of its branch and blocks first, while their instances are still active.
  if (controller) controller->EndRunning();
  // Goes through the whole cache instead of the branches, so instances that were reserved but not
  // yet placed become free as well.
  for (int id = static_cast<int>(blocksCache.size()) - 1; id >= 0; --id) {
    for (const auto& cached : blocksCache[id]) {
      if (cached) ReleaseInstance(*cached);
    }
  }
  for (const auto& opening : firstAmbientBlocksCache) {
    if (opening) ReleaseInstance(*opening);
  }
  for (const auto& closing : lastAmbientBlocksCache) {
    if (closing) ReleaseInstance(*closing);
  }
  relaxRailsLength = -1;
  nextRelaxTime = -1;
  ambientsBlockListIndex = 0;
  ambientJustChanged = false;
  gameStarted = false;
  // A run that ended during an ambient change must not hand its pending blocks to the next run.
  spawnFirstAmbientBlock = false;
  firstblock = nullptr;
  lastblock = nullptr;
}

void NeverendingTrackModified::ChangeAmbient(AmbientName ambient) {
  const int index = torvane::AmbientListIndex(ambient);
  if (index >= static_cast<int>(ambientsBlockList.size())) {
    engine::Log::Warning("NeverendingTrackModified: ambient {} is not in this location's list",
                         engine::EnumName(ambient));
    return;
  }
  // Taken before the index changes, because the closing block belongs to the ambient being left.
  // The index then moves at once, so later draws come from the new ambient's range.
  lastblock = GetAmbientLastBlock();
  ambientJustChanged = true;
  ambientsBlockListIndex = index;
}

void NeverendingTrackModified::DestroyAllFromScene() {
  for (int id = static_cast<int>(blocksCache.size()) - 1; id >= 0; --id) {
    for (const auto& cached : blocksCache[id]) {
      if (cached) GetWorld().Destroy(cached.Get());
    }
    blocksCache[id].clear();
  }
  blocksCache.clear();
  for (auto* cache : {&firstAmbientBlocksCache, &lastAmbientBlocksCache}) {
    for (auto& slot : *cache) {
      engine::Node* node = slot.Get();
      // The slot is emptied before its node is destroyed, so it does not refer to a node on its
      // way out.
      slot = nullptr;
      if (node) GetWorld().Destroy(node);
    }
    cache->clear();
  }
}

// Lists free and placed instances alike, inactive ones included. Slots that were not filled are
// skipped.
std::vector<engine::Node*> NeverendingTrackModified::AllInstances() const {
  std::vector<engine::Node*> all;
  for (const auto& list : blocksCache) {
    for (const auto& cached : list) {
      if (cached) all.push_back(cached.Get());
    }
  }
  for (const auto* cache : {&firstAmbientBlocksCache, &lastAmbientBlocksCache}) {
    for (const auto& slot : *cache) {
      if (slot) all.push_back(slot.Get());
    }
  }
  return all;
}

// ---- instances ----

engine::Node* NeverendingTrackModified::TakeInstance(engine::Node* instance) {
  if (!instance) return nullptr;
  SetTreeActive(*instance, true);
  // Marks the instance as taken, so the search in GetFreeBlock passes over it until
  // ReleaseInstance clears the flag.
  if (NeverendingBlock* block = BlockOf(instance)) block->used = true;
  return instance;
}

void NeverendingTrackModified::ReleaseInstance(engine::Node& instance) {
  if (NeverendingBlock* block = BlockOf(&instance)) block->used = false;
  // Sent while the tree is still active. A link answers by dropping its branch, so a reused fork
  // does not lead the runner into a road already recycled.
  instance.Broadcast(kOnPopFromTrack);
  SetTreeActive(instance, false);
}

// Returns an active instance marked as used, or null. While an ambient change is pending, its
// closing and opening blocks go first and the drawn id is set aside for those pushes.
engine::Node* NeverendingTrackModified::GetFreeBlock(int id, bool updateFirstAmbientBlock) {
  if (ambientJustChanged) {
    // The old ambient's closing block first, then the new one's opening block on the next push.
    engine::Node* candidate = lastblock.Get();
    ambientJustChanged = false;
    spawnFirstAmbientBlock = true;
    firstblock = GetAmbientFirstBlock(id, false);
    // The opening block is reserved as used but hidden again, because it is placed only on the
    // next push.
    if (firstblock) SetTreeActive(*firstblock, false);
    // With no closing block to lay, the opening block is used at once and nothing stays pending.
    // If that is missing too, the code falls through to the drawn id.
    if (!candidate) {
      spawnFirstAmbientBlock = false;
      candidate = firstblock.Get();
      firstblock = nullptr;
    }
    if (candidate) {
      lastblock = nullptr;
      return TakeInstance(candidate);
    }
  } else if (spawnFirstAmbientBlock && firstblock) {
    spawnFirstAmbientBlock = false;
    engine::Node* opening = firstblock.Get();
    firstblock = nullptr;
    return TakeInstance(opening);
  }
  // Drops a pending flag that has no opening block behind it, as happens when the new ambient has
  // none. The call from GetAmbientFirstBlock passes false and leaves the flag as it is.
  if (updateFirstAmbientBlock) spawnFirstAmbientBlock = false;
  if (id < 0 || id >= static_cast<int>(blocksCache.size()) || !blocks[id]) return nullptr;
  for (const auto& cached : blocksCache[id]) {
    NeverendingBlock* block = BlockOf(cached.Get());
    if (block && !block->used) return TakeInstance(cached.Get());
  }
  // All instances of this id are on the road. The new one joins the cache, so later placements can
  // reuse it.
  engine::Log::Info("New block #{}", id);
  engine::Node* made = CreateInstanceForCache(*blocks[id], blocksData[id]);
  made->SetPosition(engine::Vec3(0));
  blocksCache[id].emplace_back(made);
  return TakeInstance(made);
}

// Takes the current ambient's opening block if it exists and is free. Otherwise startGame decides:
// true falls back to the drawn id, false returns null, which also keeps the two methods from
// calling each other endlessly.
engine::Node* NeverendingTrackModified::GetAmbientFirstBlock(int id, bool startGame) {
  const int a = ambientsBlockListIndex;
  engine::Node* opening = nullptr;
  if (!firstAmbientBlocksCache[a]) {
    if (NeverendingBlock* templ = ambientsBlockList[a].firstAmbientBlock.Get()) {
      opening = CreateInstanceForCache(*templ, firstAmbientBlocksData[a]);
      firstAmbientBlocksCache[a] = opening;
    }
  } else if (NeverendingBlock* block = BlockOf(firstAmbientBlocksCache[a].Get()); block && !block->used) {
    opening = firstAmbientBlocksCache[a].Get();
  }
  if (!opening) return startGame ? GetFreeBlock(id, false) : nullptr;
  // The whole tree: the placement that follows needs the tokens and road objects active for "OnMove".
  return TakeInstance(opening);
}

// Reserves the closing block by setting its used flag but leaves it inactive; TakeInstance
// activates it when it is laid. Null means the ambient has none or it is still on the road.
engine::Node* NeverendingTrackModified::GetAmbientLastBlock() {
  const int a = ambientsBlockListIndex;
  if (!lastAmbientBlocksCache[a]) {
    NeverendingBlock* templ = ambientsBlockList[a].lastAmbientBlock.Get();
    if (!templ) return nullptr;
    engine::Node* closing = CreateInstanceForCache(*templ, lastAmbientBlocksData[a]);
    lastAmbientBlocksCache[a] = closing;
    BlockOf(closing)->used = true;
    return closing;
  }
  NeverendingBlock* block = BlockOf(lastAmbientBlocksCache[a].Get());
  if (!block) return nullptr;
  if (block->used) {
    engine::Log::Warning("AAAAAAAAAAAAA LAST BLOCK USED!!!!!!! {}", engine::EnumName(ambientsBlockList[a].ambientId));
    return nullptr;
  }
  block->used = true;
  return lastAmbientBlocksCache[a].Get();
}

std::shared_ptr<NeverendingTrack::BlockNode> NeverendingTrackModified::MakeNode(engine::Node& instance) {
  // A node the branches, the runner and the tutorial have all let go of is held by the pool alone.
  auto free = std::find_if(nodePool.begin(), nodePool.end(),
                           [](const std::shared_ptr<BlockNode>& node) { return node.use_count() == 1; });
  if (free == nodePool.end()) {
    nodePool.push_back(std::make_shared<BlockNode>());
    // The push may move the pool's storage, so the iterator is taken anew.
    free = std::prev(nodePool.end());
  }
  BlockNode& node = **free;
  node.prev.reset();
  // A link left here would hold the following node and keep its use count above 1, so the pool
  // could not reuse it.
  node.next = nullptr;
  node.block = &instance;
  node.transform = &instance;
  node.component = instance.Get<NeverendingBlock>();
  objectsScratch.clear();
  instance.GetAllInChildren(objectsScratch);
  node.objects.assign(objectsScratch.begin(), objectsScratch.end());
  return *free;
}

// ---- choice ----

int NeverendingTrackModified::GetRandomBlockId(int openBranchIndex, int nextLinkIndex) {
  // Restricts the draw to the current ambient's ids, both ends included.
  const MinMaxIndexes& range = ambientsBlockListIndexes[ambientsBlockListIndex];
  const NeverendingTrack::BlockChoice choice{
      .difficulty = Difficulty(),
      .relaxing = relaxRailsLength > 0,
      .rules = NeverendingTrack::ExitLink(openBranches[openBranchIndex].lastBlock.Get(), nextLinkIndex),
      .minId = range.minIndex,
      .maxId = range.maxIndex};
  const NeverendingTrack::BlockDraw drawn =
      NeverendingTrack::DrawBlockId(blockIdsLRU, slots, randomSetSize, blocks, choice, rng);
  if (drawn.fellBack) {
    engine::Log::Warning("NeverendingTrackModified: no block fits ambient {} at difficulty {}; taking #{}",
                         engine::EnumName(ambientsBlockList[ambientsBlockListIndex].ambientId), choice.difficulty,
                         drawn.id);
  }
  return drawn.id;
}

int NeverendingTrackModified::ChooseLayer(const NeverendingBlock& block, int difficulty) const {
  bool inRange = true;
  const int layer = NeverendingTrack::PickLayer(block, difficulty, relaxRailsLength > 0, rng, inRange);
  // A block with no fitting layer is reported by the assertion, but the picked layer is still
  // returned to the caller.
  if (!inRange) KVX::Core::Asserts::Assert(false, fmt::format("Cound't find a groupId for difficulty {}", difficulty));
  return layer;
}

// ---- laying and recycling ----

std::vector<std::shared_ptr<TrackBranch>> NeverendingTrackModified::PlaceBlock(OpenBranch&, TrackBranch& activeBranch,
                                                                               engine::Node* prevBlock,
                                                                               engine::Node& newBlock,
                                                                               int nextLinkIndex) {
  // The layer is chosen through the callback during placement, with the runner's difficulty read
  // at that moment.
  return NeverendingTrack::LayBlock(activeBranch, prevBlock, newBlock, nextLinkIndex, relaxRailsLength,
                                    [this](const NeverendingBlock& block) { return ChooseLayer(block, Difficulty()); });
}

void NeverendingTrackModified::PushBlock(int openBranchIndex, int nextLinkIndex) {
  // Drawn before it is known whether the block will be used: an opening or closing block may take
  // its place.
  const int id = GetRandomBlockId(openBranchIndex, nextLinkIndex);
  OpenBranch& open = openBranches[openBranchIndex];
  // A copy of the pointer, which keeps the branch alive and valid even if openBranches moves its
  // entries later in this push.
  const std::shared_ptr<BlocksBranch> branch = open.branch;
  if (!branch || !branch->trackBranch) return;
  // An empty branch is either the start of a run or a path beyond a fork. Both begin with the
  // ambient's opening block when it is free.
  if (!branch->head) {
    engine::Node* opening = GetAmbientFirstBlock(id, true);
    if (!opening) {
      engine::Log::Error("NeverendingTrackModified: no block to start branch with");
      return;
    }
    auto node = MakeNode(*opening);
    branch->head = branch->tail = node;
    const std::shared_ptr<BlocksBranch> parent = branch->prev.lock();
    if (!parent) {
      PlaceBlock(open, *branch->trackBranch, nullptr, *opening);
    } else {
      const auto found = std::find(parent->links.begin(), parent->links.end(), branch);
      KVX::Core::Asserts::Assert(found != parent->links.end(), "a forked branch missing from its parent's links");
      // The position in the parent's links is the zero-based exit to attach to: the second branch
      // of a fork joins exit 1 of the parent's last block.
      const int exit = found != parent->links.end() ? static_cast<int>(found - parent->links.begin()) : 0;
      PlaceBlock(open, *branch->trackBranch, parent->tail ? parent->tail->block.Get() : nullptr, *opening, exit);
    }
    open.lastBlock = node->component;
    open.lastBlockLinkIndex = 0;
    return;
  }
  engine::Node* instance = GetFreeBlock(id, true);
  if (!instance) {
    engine::Log::Error("NeverendingTrackModified: no block #{} to lay", id);
    return;
  }
  auto node = MakeNode(*instance);
  const std::shared_ptr<BlockNode> previous = branch->tail;
  node->prev = previous;
  // Linked both ways before the tail moves on. The runner follows next to notice when the car
  // enters the following block.
  previous->next = node;
  branch->tail = node;
  const auto newBranches = PlaceBlock(open, *branch->trackBranch, previous->block.Get(), *instance, 0);
  // The open entry is updated before OpenForkBranches receives the list, since growing that list
  // would invalidate this reference.
  open.lastBlock = node->component;
  open.lastBlockLinkIndex = 0;

  // A fork: the block that was placed (a closing or opening block may stand in for the drawn one) has several exits.
  if (const NeverendingBlock* placed = node->component.Get(); placed && placed->links.size() > 2) {
    NeverendingTrack::OpenForkBranches(branches, openBranches, openBranchIndex, *placed, newBranches);
  }
}

bool NeverendingTrackModified::PopBlock(const std::shared_ptr<BlocksBranch>& branch) {
  // The local pointer keeps the node alive until the instance is released and the head dropped. A
  // null or empty branch returns false.
  const std::shared_ptr<BlockNode> head = branch ? branch->head : nullptr;
  if (!head) return false;
  // Released first, so the instance is free for the next push once its node leaves the branch.
  if (engine::Node* instance = head->block.Get()) ReleaseInstance(*instance);
  return NeverendingTrack::DropBranchHead(branches, openBranches, branch);
}
