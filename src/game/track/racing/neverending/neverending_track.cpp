/*
 * Builds an endless road from pooled block clones, laying them ahead of the player and taking them
 * back behind. OnStartGame fills the pools, opens the first branch and lays two blocks; after that
 * OnFrame runs KeepRoadAhead, which calls back into PopBlock and PushBlock. A push draws an id,
 * takes a clone, joins it to the previous block's exit and, at a fork, replaces the open branch
 * with one for each matched exit. `branches` lists the laid paths and `openBranches` the ends that
 * can still grow, and the two must change together.
 */
#include "game/track/racing/neverending/neverending_track.h"

#include "engine/base/log.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_quaternion.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/track/level/level_root.h"
#include "game/track/racing/neverending/neverending_tutorial.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_block_link.h"
#include "game/track/road/neverending_object.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/token.h"
#include "game/track/road/tree_activation.h"

#include <algorithm>

using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXQuaternion;
using KVX::Math::KVXVector3;
using KVX::Racing::TrackBranch;

TORVANE_REGISTER(NeverendingTrack);

namespace {
// Road length of one relax stretch. OnFrame loads it into `relaxRailsLength`, and LayBlock counts
// it down as blocks are laid.
constexpr float kRelaxStretchLength = 100;
constexpr int kEnvChangeStepsMin = 29;
constexpr int kEnvChangeStepsMax = 50;
constexpr float kEnvChangeStep = 10;
const engine::Name kOnMove("OnMove");
const engine::Name kOnPopFromTrack("OnPopFromTrack");

NeverendingBlock* BlockOf(engine::Node* node) { return node ? node->Get<NeverendingBlock>() : nullptr; }
}  // namespace

void NeverendingTrack::Describe(engine::TypeInfo<NeverendingTrack>& type) {
  type.Field("blocks", &NeverendingTrack::blocks)
      .Field("randomSetSize", &NeverendingTrack::randomSetSize)
      .Field("controller", &NeverendingTrack::controller)
      .Field("minDistance", &NeverendingTrack::minDistance)
      .Field("distForDeletion", &NeverendingTrack::distForDeletion)
      .Field("relaxDeltaTimeMin", &NeverendingTrack::relaxDeltaTimeMin)
      .Field("relaxDeltaTimeMax", &NeverendingTrack::relaxDeltaTimeMax)
      .Field("relaxLengthRatio", &NeverendingTrack::relaxLengthRatio)
      .Field("noRelaxAfterMeters", &NeverendingTrack::noRelaxAfterMeters)
      .Handler("OnStartGame", &NeverendingTrack::OnStartGame)
      .Handler("OnGameover", &NeverendingTrack::OnGameover)
      .Handler("OnTutorialEnd", &NeverendingTrack::OnTutorialEnd);
}

// The static empty pointer lets this return a reference even with no branch. A reference to the
// front entry lasts only until `branches` changes, so copy the pointer before pushing or popping.
const std::shared_ptr<NeverendingTrack::BlocksBranch>& NeverendingTrack::FirstBranch() const {
  static const std::shared_ptr<BlocksBranch> none;
  return branches.empty() ? none : branches.front();
}

void NeverendingTrack::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second NeverendingTrack");
  if (!instance) instance = this;
  // The tutorial is looked up on the controller's own node and may be absent, so its users test
  // for null.
  ctrlTutorial = controller ? controller->GetNode()->Get<NeverendingTutorial>() : nullptr;
}

void NeverendingTrack::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this, "a NeverendingTrack that is not the registered one");
  if (instance == this) instance = nullptr;
}

void NeverendingTrack::OnBegin() { BuildCaches(); }

// Runs once, from OnBegin or from OnStartGame, whichever comes first. A block's id is its index in
// `blocks`, so a missing template keeps its empty pool and the later ids do not shift.
void NeverendingTrack::BuildCaches() {
  if (cachesBuilt) return;
  cachesBuilt = true;
  blocksCache.assign(blocks.size(), {});
  for (int id = 0; id < static_cast<int>(blocks.size()); ++id) {
    NeverendingBlock* templ = blocks[id].Get();
    if (!templ) {
      engine::Log::Error("NeverendingTrack: block #{} is missing", id);
      continue;
    }
    templ->id = id;
    // A block's frequency is the number of times its id stands in the list. An id entered three
    // times has three chances to be among the candidates of DrawBlockId.
    for (int k = 0; k < NeverendingBlock::FrequencyCount(templ->frequency); ++k) blockIdsLRU.push_back(id);
    for (int k = 0; k < NeverendingBlock::CacheCount(templ->cacheSize); ++k) {
      engine::Node* clone = GetWorld().Clone(*templ->GetNode(), GetNode());
      if (NeverendingBlock* block = BlockOf(clone)) {
        block->used = false;
        block->id = id;
        block->toDelete = false;
      }
      SetTreeActive(*clone, false);
      blocksCache[id].emplace_back(clone);
    }
  }
  // The loop above leaves equal ids side by side, so without the shuffle the first draws would see
  // runs of the same block.
  Shuffle(blockIdsLRU);
}

// Sorts by a random key from 0 to 255. Entries with equal keys keep their order: ids 0, 1, 2 with
// keys 200, 7, 7 come out as 1, 2, 0.
void NeverendingTrack::Shuffle(std::list<int>& list) {
  std::vector<std::pair<uint8_t, int>> keyed;
  keyed.reserve(list.size());
  for (int id : list) keyed.emplace_back(static_cast<uint8_t>(GetWorld().GetRandom().Next() & 0xff), id);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  list.clear();
  for (const auto& entry : keyed) list.push_back(entry.second);
}

int NeverendingTrack::FindOpenBranchIndex(const std::shared_ptr<BlocksBranch>& branch) const {
  for (size_t i = 0; i < openBranches.size(); ++i) {
    if (openBranches[i].branch == branch) return static_cast<int>(i);
  }
  return -1;
}

// `startRunningTime` and `nextRelaxTime` are readings of this clock, so compare them only with its
// values. The engine's time stands in when there is no master source.
float NeverendingTrack::Now() const {
  const TimeManager* time = TimeManager::Instance();
  if (time && time->MasterSource()) return time->MasterSource()->TotalTime();
  return static_cast<float>(Time().Time());
}

int NeverendingTrack::Difficulty() const { return controller ? std::max(0, controller->GetDifficultyValue()) : 0; }

// True while the tutorial still has sequences to place. Block and layer choices then come from its
// script, when it offers a block, instead of from the random draw.
bool NeverendingTrack::TutorialPlacing() const {
  const NeverendingTutorial* tutorial = ctrlTutorial.Get();
  return tutorial && tutorial->IsActive() && !tutorial->AllSequencesPlaced();
}

void NeverendingTrack::OnStartGame() {
  BuildCaches();
  gameStarted = true;
  auto first = std::make_shared<BlocksBranch>();
  first->trackBranch = std::make_shared<TrackBranch>();
  branches = {first};
  // The first branch starts without a last block, so its first draw has no exit rules.
  // KeepRoadAhead skips such an entry, which is why the first blocks are pushed here and not left
  // to the frame step.
  openBranches = {OpenBranch{first, nullptr, 0}};
  PushBlock(0, 0);
  PushBlock(0, 0);
  engine::Random& random = GetWorld().GetRandom();
  // The integer range excludes its upper end, hence the + 1: 29 to 50 steps of 10 put the change
  // at 290 to 500.
  nextEnvChange = static_cast<float>(random.Range(kEnvChangeStepsMin, kEnvChangeStepsMax + 1)) * kEnvChangeStep;
  startRunningTime = Now();
  nextRelaxTime = Now() + random.Range(relaxDeltaTimeMin, relaxDeltaTimeMax);
  // Comes after the pushes, so the controller receives a branch that already has road on it.
  if (controller) controller->StartRunning(FirstBranch());
}

// Restarts the countdowns so that the time and distance spent in the tutorial do not count. From
// track position 800, the next environment change falls between 1090 and 1300.
void NeverendingTrack::OnTutorialEnd() {
  engine::Random& random = GetWorld().GetRandom();
  nextEnvChange = (controller ? controller->TrackPos() : 0) +
                  static_cast<float>(random.Range(kEnvChangeStepsMin, kEnvChangeStepsMax + 1)) * kEnvChangeStep;
  startRunningTime = Now();
  nextRelaxTime = Now() + random.Range(relaxDeltaTimeMin, relaxDeltaTimeMax);
}

void NeverendingTrack::OnGameover() {
  if (controller) controller->EndRunning();
  // Walks the pools rather than the branches. GetFreeBlock adds its extra clones to the pools, so
  // blocks made during the run are released here too.
  for (const auto& cache : blocksCache) {
    for (const auto& cached : cache) {
      engine::Node* instance = cached.Get();
      if (!instance) continue;
      if (NeverendingBlock* block = BlockOf(instance)) block->used = false;
      instance->Broadcast(kOnPopFromTrack);
      SetTreeActive(*instance, false);
    }
  }
  // Negative values mean that nothing is pending: OnFrame requires a positive `nextRelaxTime` and
  // a negative `voidRailsLength` before it starts a relax stretch.
  voidRailsLength = nextRelaxTime = relaxRailsLength = -1;
  gameStarted = false;
}

void NeverendingTrack::OnFrame() {
  if (!gameStarted || !controller || branches.empty()) return;
  // The road is maintained before the tutorial check below, so it keeps growing during the
  // tutorial while relax stretches do not start. The callbacks change the same two lists that are
  // passed here by reference.
  KeepRoadAhead(
      branches, openBranches, *controller, distForDeletion, minDistance,
      [this](const std::shared_ptr<BlocksBranch>& b) { return PopBlock(b); },
      [this](int index, int linkIndex) { PushBlock(index, linkIndex); });
  const NeverendingTutorial* tutorial = ctrlTutorial.Get();
  if (tutorial && tutorial->IsActive()) return;
  const float now = Now();
  // A stretch starts only before `noRelaxAfterMeters`, once its time has come and with no void
  // stretch pending. The next time is counted from now, so a late start does not bring several
  // stretches in a row.
  if (controller->SessionMeters() < noRelaxAfterMeters && nextRelaxTime > 0 && now >= nextRelaxTime &&
      voidRailsLength < 0) {
    relaxRailsLength = kRelaxStretchLength;
    nextRelaxTime = now + GetWorld().GetRandom().Range(relaxDeltaTimeMin, relaxDeltaTimeMax);
  }
}

// Marks the clone as used and activates its tree before returning it. When the pool is exhausted
// it grows by one clone, which stays there for later draws. An id out of range or without a
// template gives null.
engine::Node* NeverendingTrack::GetFreeBlock(int id) {
  if (id < 0 || id >= static_cast<int>(blocksCache.size()) || !blocks[id]) return nullptr;
  for (const auto& cached : blocksCache[id]) {
    NeverendingBlock* block = BlockOf(cached.Get());
    if (block && !block->used) {
      block->used = true;
      SetTreeActive(*cached, true);
      return cached.Get();
    }
  }
  engine::Log::Info("New block #{}", id);
  engine::Node* made = GetWorld().Clone(*blocks[id]->GetNode(), GetNode());
  made->SetPosition(engine::Vec3(0));
  if (NeverendingBlock* block = BlockOf(made)) {
    block->id = id;
    block->used = true;
    block->toDelete = false;
  }
  SetTreeActive(*made, true);
  blocksCache[id].emplace_back(made);
  return made;
}

// The objects are gathered once, when the block is laid; ones added under the block later are not
// in this list.
std::shared_ptr<NeverendingTrack::BlockNode> NeverendingTrack::MakeNode(engine::Node& instance) const {
  auto node = std::make_shared<BlockNode>();
  node->block = &instance;
  node->transform = &instance;
  node->component = instance.Get<NeverendingBlock>();
  std::vector<NeverendingObject*> objects;
  instance.GetAllInChildren(objects);
  node->objects.assign(objects.begin(), objects.end());
  return node;
}

// A scripted block bypasses the draw and so leaves the order of `blockIdsLRU` untouched. Otherwise
// the rules of the exit being extended limit which ids may follow.
int NeverendingTrack::GetRandomBlockId(int openBranchIndex, int nextLinkIndex) {
  if (TutorialPlacing()) {
    if (NeverendingTutorial::TutorialBlock* scripted = ctrlTutorial->GetTutorialBlock()) return scripted->blockId;
  }
  const BlockChoice choice{.difficulty = Difficulty(),
                           .relaxing = relaxRailsLength > 0,
                           .rules = ExitLink(openBranches[openBranchIndex].lastBlock.Get(), nextLinkIndex)};
  const BlockDraw drawn = DrawBlockId(blockIdsLRU, slots, randomSetSize, blocks, choice, GetWorld().GetRandom());
  // A negative id gives no warning here: GetFreeBlock refuses it and PushBlock logs the error.
  if (drawn.fellBack && drawn.id >= 0) {
    engine::Log::Warning("NeverendingTrack: no block fits difficulty {}; taking the least recently used",
                         choice.difficulty);
  }
  return drawn.id;
}

int NeverendingTrack::ChooseLayer(const NeverendingBlock& block, int difficulty) const {
  if (TutorialPlacing()) {
    if (NeverendingTutorial::TutorialBlock* scripted = ctrlTutorial->GetTutorialBlock()) return scripted->blockLayer;
  }
  bool inRange = true;
  // Drawing a number advances the world's random state, so this const method reaches the generator
  // through a cast. The range result is not used here.
  return PickLayer(block, difficulty, relaxRailsLength > 0, const_cast<NeverendingTrack*>(this)->GetWorld().GetRandom(),
                   inRange);
}

std::vector<std::shared_ptr<TrackBranch>> NeverendingTrack::PlaceBlock(OpenBranch&, TrackBranch& activeBranch,
                                                                       engine::Node* prevBlock, engine::Node& newBlock,
                                                                       int nextLinkIndex) {
  // `relaxRailsLength` goes in by reference, so laying the block uses up the running relax
  // stretch.
  return LayBlock(activeBranch, prevBlock, newBlock, nextLinkIndex, relaxRailsLength,
                  [this](const NeverendingBlock& block) { return ChooseLayer(block, Difficulty()); });
}

void NeverendingTrack::PushBlock(int openBranchIndex, int nextLinkIndex) {
  // Read before the block is chosen and laid, so that the node is reported to the tutorial
  // according to the state the push began in.
  const bool scripted = TutorialPlacing();
  const int id = GetRandomBlockId(openBranchIndex, nextLinkIndex);
  OpenBranch& open = openBranches[openBranchIndex];
  // A copy, because OpenForkBranches erases the entry that `open` refers to. Neither `open` nor
  // the index may be used for this branch after that call.
  const std::shared_ptr<BlocksBranch> branch = open.branch;
  if (!branch || !branch->trackBranch) return;
  engine::Node* instance = GetFreeBlock(id);
  if (!instance) {
    engine::Log::Error("NeverendingTrack: no block #{} to lay", id);
    return;
  }
  auto node = MakeNode(*instance);
  std::vector<std::shared_ptr<TrackBranch>> newBranches;
  // An empty branch continues from the last block of its parent. Its position among the parent's
  // links is the exit number: the second of two forks gets exit 1, which ExitLink finds at
  // links[2].
  if (!branch->head) {
    branch->head = branch->tail = node;
    const std::shared_ptr<BlocksBranch> parent = branch->prev.lock();
    int exit = 0;
    if (parent) {
      const auto found = std::find(parent->links.begin(), parent->links.end(), branch);
      exit = found != parent->links.end() ? static_cast<int>(found - parent->links.begin()) : 0;
    }
    newBranches = PlaceBlock(open, *branch->trackBranch, parent && parent->tail ? parent->tail->block.Get() : nullptr,
                             *instance, exit);
  } else {
    // Inside a branch the previous block has a single way on, exit 0, since a block with more
    // exits closes its branch below.
    const std::shared_ptr<BlockNode> previous = branch->tail;
    node->prev = previous;
    previous->next = node;
    branch->tail = node;
    newBranches = PlaceBlock(open, *branch->trackBranch, previous->block.Get(), *instance, 0);
  }
  open.lastBlock = node->component;
  open.lastBlockLinkIndex = 0;
  if (scripted && ctrlTutorial) ctrlTutorial->SetTutorialBlockNode(node);

  // Link 0 is the entry, so two links make a plain block and three or more make a fork.
  if (const NeverendingBlock* placed = node->component.Get(); placed && placed->links.size() > 2) {
    OpenForkBranches(branches, openBranches, openBranchIndex, *placed, newBranches);
  }
}

// Returns the head's block to its pool, broadcasting while the tree is still active, and then
// unlinks it. True means that the branch lost its last block and left both lists; false also
// covers a branch that has no head.
bool NeverendingTrack::PopBlock(const std::shared_ptr<BlocksBranch>& branch) {
  const std::shared_ptr<BlockNode> head = branch ? branch->head : nullptr;
  if (!head) return false;
  if (engine::Node* block = head->block.Get()) {
    if (NeverendingBlock* component = BlockOf(block)) component->used = false;
    block->Broadcast(kOnPopFromTrack);
    SetTreeActive(*block, false);
  }
  return NeverendingTrack::DropBranchHead(branches, openBranches, branch);
}

void NeverendingTrack::OpenForkBranches(std::vector<std::shared_ptr<BlocksBranch>>& branches,
                                        std::vector<OpenBranch>& openBranches, int openBranchIndex,
                                        const NeverendingBlock& placed,
                                        const std::vector<std::shared_ptr<TrackBranch>>& newBranches) {
  const int exits = placed.ExitCount();
  KVX::Core::Asserts::Assert(static_cast<int>(newBranches.size()) == exits, "a fork's paths do not match its exits");
  // Copied before the erase, since its last block is needed for each new entry.
  const OpenBranch forking = openBranches[openBranchIndex];
  const std::shared_ptr<BlocksBranch> branch = forking.branch;
  openBranches.erase(openBranches.begin() + openBranchIndex);
  branch->links.assign(exits, nullptr);
  for (size_t b = 0; b < newBranches.size(); ++b) {
    // The paths may come in another order than the exits, so they are matched by first token. An
    // empty path matches nothing, and an exit without a match keeps its null link.
    const Token* start = newBranches[b]->Count() > 0 ? (*newBranches[b])[0] : nullptr;
    for (int j = 0; j < exits; ++j) {
      NeverendingBlockLink* link = placed.links[j + 1].Get();
      if (!link || !start || link->firstBranchToken != start) continue;
      auto fork = std::make_shared<BlocksBranch>();
      branch->links[j] = fork;
      link->branch = fork;
      engine::Log::Info("Link #{} got branch #{}", j, b);
      fork->prev = branch;
      fork->trackBranch = newBranches[b];
      // The new end keeps the fork as its last block, with its exit number j. That gives
      // KeepRoadAhead a position to measure from and the next draw the right exit rules before the
      // branch has a block of its own.
      openBranches.push_back(OpenBranch{fork, forking.lastBlock, j});
      branches.push_back(fork);
      break;
    }
  }
}

bool NeverendingTrack::DropBranchHead(std::vector<std::shared_ptr<BlocksBranch>>& branches,
                                      std::vector<OpenBranch>& openBranches,
                                      const std::shared_ptr<BlocksBranch>& branch) {
  const std::shared_ptr<BlockNode> head = branch ? branch->head : nullptr;
  if (!head) return false;
  // Others may still hold this node, while its block can be laid again elsewhere, so the reference
  // is cut here.
  head->block = nullptr;
  if (head == branch->tail) {
    // Cutting the forks loose from their parent is what lets ClearUnlinkedBranches recognise the
    // ones the player did not take.
    for (const auto& link : branch->links) {
      if (link) link->prev.reset();
    }
    const std::shared_ptr<BlocksBranch> keep = branch;  // the caller's reference may live in the list
    branches.erase(std::remove(branches.begin(), branches.end(), keep), branches.end());
    openBranches.erase(std::remove_if(openBranches.begin(), openBranches.end(),
                                      [&](const OpenBranch& open) { return open.branch == keep; }),
                       openBranches.end());
    // Holders of the dropped branch now see it as empty, and a further pop on it does nothing.
    keep->head = keep->tail = nullptr;
    return true;
  }
  branch->head = head->next;
  branch->head->prev.reset();
  head->next = nullptr;
  return false;
}

void NeverendingTrack::KeepRoadAhead(const std::vector<std::shared_ptr<BlocksBranch>>& branches,
                                     const std::vector<OpenBranch>& openBranches, const NeverendingPlayer& controller,
                                     float distForDeletion, float minDistance,
                                     const std::function<bool(const std::shared_ptr<BlocksBranch>&)>& popBlock,
                                     const std::function<void(int, int)>& pushBlock) {
  const float trackPos = controller.TrackPos();
  if (const std::shared_ptr<BlocksBranch> first = branches.empty() ? nullptr : branches.front();
      first && first->head && first->head->component) {
    NeverendingBlock& head = *first->head->component;
    // With a head ending at 120 and a deletion distance of 30, the block goes once the player is
    // past 150. At most one head block is popped by this step per frame.
    if (!head.toDelete && trackPos > head.GetMaxEndTrackPosition() + distForDeletion) head.toDelete = true;
    if (head.toDelete) popBlock(first);
  }
  // Follows the pop above, which may have removed a parent and so unlinked its forks in this same
  // frame.
  ClearUnlinkedBranches(branches, &controller, popBlock);
  // Backwards: a push at a fork removes entry i and appends its new branches, which wait for the next frame.
  for (int i = static_cast<int>(openBranches.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(openBranches.size())) continue;
    const OpenBranch& open = openBranches[i];
    // With the last block ending at 500 and `minDistance` 200, a block is added once the player is
    // past 300. An end grows by one block per frame, and `open` must not be read after the push.
    if (open.lastBlock && trackPos > open.lastBlock->GetMaxEndTrackPosition() - minDistance) {
      pushBlock(i, open.lastBlockLinkIndex);
    }
  }
}

// Empties branches that have lost their parent and that the player is not on. If a fork leads to A
// and B and the player takes A, popping the fork's last block unlinks both: A stays as the active
// branch and B is popped. Forks of B stand later in the list and were already visited, so they
// follow in the next frame.
void NeverendingTrack::ClearUnlinkedBranches(
    const std::vector<std::shared_ptr<BlocksBranch>>& branches, const NeverendingPlayer* controller,
    const std::function<bool(const std::shared_ptr<BlocksBranch>&)>& popBlock) {
  // The first branch has no parent either, so without a known active branch the road under the
  // player would look abandoned.
  if (!controller || !controller->ActiveBranch()) return;
  for (int i = static_cast<int>(branches.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(branches.size())) continue;
    const std::shared_ptr<BlocksBranch> branch = branches[static_cast<size_t>(i)];
    if (!branch->head || branch == controller->ActiveBranch() || branch->tail == controller->ActiveBlock() ||
        branch->prev.lock()) {
      continue;
    }
    engine::Log::Info("Clearing branch #{}", i);
    // Ends when the last block is gone. A branch with no head would return false for ever, which
    // the head check above prevents.
    while (!popBlock(branch)) {
    }
  }
}

// Returns a layer index, or -1 for none. A relax stretch takes the first relax layer; otherwise
// the search starts at a random layer and wraps round, as 2, 0, 1 for three layers. If just layer
// 1 is unfit, starts 1 and 2 both give layer 2, so it comes up twice as often as layer 0.
int NeverendingTrack::PickLayer(const NeverendingBlock& block, int difficulty, bool relaxing, engine::Random& random,
                                bool& inRange) {
  inRange = true;
  const auto& layers = block.Layers();
  if (relaxing) {
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
      if (layers[i].IsRelax()) return i;
    }
    return -1;
  }
  if (layers.empty()) return -1;
  const int n = static_cast<int>(layers.size());
  const int start = random.Range(0, n);
  for (int i = 0; i < n; ++i) {
    const int index = (start + i) % n;
    if (block.IsDifficultyInRange(index, difficulty) && !layers[index].IsRelax()) return index;
  }
  // No layer fits the difficulty, so the random start is returned and the flag tells the caller.
  inRange = false;
  return start;
}

// Exit n is links[n + 1]. With two links, exit 0 gives links[1] and exit 1 gives null, which
// callers take as no rules and no place to join.
NeverendingBlockLink* NeverendingTrack::ExitLink(const NeverendingBlock* previous, int nextLinkIndex) {
  if (!previous || nextLinkIndex + 1 >= static_cast<int>(previous->links.size())) return nullptr;
  return previous->links[nextLinkIndex + 1].Get();
}

// The id range is tested before `blocks` is indexed. In a relax stretch the difficulty is ignored
// and only the block's exclusion counts; without exit rules every id is admitted.
bool NeverendingTrack::Fits(const std::vector<engine::Ref<NeverendingBlock>>& blocks, int id,
                            const BlockChoice& choice) {
  if (id < choice.minId || id > choice.maxId) return false;
  const NeverendingBlock* block = blocks[id].Get();
  if (!block) return false;
  if (choice.relaxing) {
    if (block->excludeFromRelax) return false;
  } else if (!block->IsDifficultyInRange(choice.difficulty)) {
    return false;
  }
  return !choice.rules || choice.rules->Admits(id);
}

// Collects up to `randomSetSize` fitting entries from the front of the list, the least recently
// used, and picks one at random. The pick moves to the back, so it returns after the others. An id
// listed several times can fill several slots, and only the drawn entry moves.
NeverendingTrack::BlockDraw NeverendingTrack::DrawBlockId(std::list<int>& lru,
                                                          std::vector<std::list<int>::iterator>& slots,
                                                          int randomSetSize,
                                                          const std::vector<engine::Ref<NeverendingBlock>>& blocks,
                                                          const BlockChoice& choice, engine::Random& random) {
  const int setSize = std::max(1, randomSetSize);
  slots.assign(setSize, lru.end());
  int filled = 0;
  for (auto it = lru.begin(); it != lru.end() && filled < setSize; ++it) {
    if (Fits(blocks, *it, choice)) slots[filled++] = it;
  }
  BlockDraw drawn;
  if (filled == 0) {
    drawn.fellBack = true;
    // With nothing fitting, difficulty, relax and exit rules are dropped and the oldest id within
    // the bounds is taken. If there is none, the result carries no drawn id.
    slots[0] = std::find_if(lru.begin(), lru.end(), [&](int id) { return id >= choice.minId && id <= choice.maxId; });
    if (slots[0] == lru.end()) return drawn;
  }
  const int start = random.Range(0, setSize);
  auto chosen = lru.end();
  // Unfilled slots hold the end iterator and are stepped over. With four slots and two filled,
  // starts 0, 2 and 3 reach slot 0 and start 1 reaches slot 1, so the older entry is favoured.
  for (int k = 0; k < setSize && chosen == lru.end(); ++k) chosen = slots[(start + k) % setSize];
  drawn.id = *chosen;
  // Splicing relinks the entry in place, so its iterator stays valid and nothing is allocated.
  lru.splice(lru.end(), lru, chosen);
  return drawn;
}

std::vector<std::shared_ptr<TrackBranch>> NeverendingTrack::LayBlock(
    TrackBranch& activeBranch, engine::Node* prevBlock, engine::Node& newBlock, int nextLinkIndex,
    float& relaxRailsLength, const std::function<int(const NeverendingBlock&)>& chooseLayer) {
  NeverendingBlock* placed = BlockOf(&newBlock);
  if (!placed) return {};
  const NeverendingBlock* previous = BlockOf(prevBlock);
  // Measured at the exit being extended, so the relax countdown below covers just the road this
  // block adds; a first block counts from 0.
  const float prevEnd = previous ? previous->GetEndTrackPosition(nextLinkIndex) : 0;
  const NeverendingBlockLink* exit = ExitLink(previous, nextLinkIndex);
  KVXVector3 position = KVXVector3::zero;
  const NeverendingBlockLink* entry = placed->links.empty() ? nullptr : placed->links[0].Get();
  if (exit && entry) {
    // The entry's pose relative to its block, with unit scale; the block goes where that pose meets the exit.
    const engine::Node& entryNode = *entry->GetNode();
    const KVXVector3 relPosition = newBlock.InverseTransformPoint(entryNode.Position());
    const engine::Quat relRotation = glm::inverse(newBlock.Rotation()) * entryNode.Rotation();
    const KVXMatrix4x4 entryMatrix = KVXMatrix4x4::TRS(relPosition, KVXQuaternion(relRotation), KVXVector3::one);
    const KVXMatrix4x4 exitMatrix(exit->GetNode()->LocalToWorld());
    // From block * entry = exit follows block = exit * inverse(entry). Without rotation, an entry
    // at local z -5 and an exit at z 100 put the block at z 105. Only the position is used; the
    // block is laid with the identity rotation.
    position = (exitMatrix * entryMatrix.inverse()).position();
  }
  newBlock.SetPositionAndRotation(position, engine::Quat(1, 0, 0, 0));
  // The position and layer are set before the broadcast and AddToBranch, so both work with the
  // block's final place and chosen layer.
  placed->activeLayer = chooseLayer(*placed);
  newBlock.Broadcast(kOnMove);
  auto newBranches = placed->AddToBranch(activeBranch);
  if (relaxRailsLength > 0) {
    // With 100 left, a block from 240 to 300 leaves 40, and another 60 takes it below zero, which
    // becomes -1 and ends the stretch. Branches of a fork draw on the same count.
    relaxRailsLength -= placed->GetMaxEndTrackPosition() - prevEnd;
    if (relaxRailsLength < 0) relaxRailsLength = -1;
  }
  return newBranches;
}
