/*
 * Implements road blocks, their links and their layered objects, and registers all three types.
 * AddToBranch walks the tokens from firstToken, appends them to the driving line it is given and
 * opens further branches at forks, then records where the exits end in endTrackPositions, which
 * the position getters read. The difficulty queries work on layers alone, and Admits decides from
 * a link's lists which blocks may follow it.
 */
#include "game/track/road/neverending_block.h"

#include "engine/scene/node.h"
#include "game/track/road/neverending_block_link.h"
#include "game/track/road/neverending_object.h"
#include "game/track/road/token.h"
#include "game/track/road/track_branch.h"

#include <algorithm>

using KVX::Racing::TrackBranch;

TORVANE_REGISTER(NeverendingBlock);
TORVANE_REGISTER(NeverendingBlockLink);
TORVANE_REGISTER(NeverendingObject);

void NeverendingBlock::Layer::Describe(engine::TypeInfo<Layer>& type) {
  type.Field("name", &Layer::name)
      .Field("perc", &Layer::perc)
      .Field("diffMin", &Layer::diffMin)
      .Field("diffMax", &Layer::diffMax);
}

void NeverendingBlock::Describe(engine::TypeInfo<NeverendingBlock>& type) {
  type.Field("links", &NeverendingBlock::links)
      .Field("firstToken", &NeverendingBlock::firstToken)
      .Field("frequency", &NeverendingBlock::frequency)
      .Field("cacheSize", &NeverendingBlock::cacheSize)
      .Field("excludeFromRelax", &NeverendingBlock::excludeFromRelax)
      .Field("layers", &NeverendingBlock::layers)
      .Field("id", &NeverendingBlock::id)
      .Field("used", &NeverendingBlock::used)
      .Field("toDelete", &NeverendingBlock::toDelete)
      .Handler("OnMove", &NeverendingBlock::OnMove);
}

// Each exit starts at position 0 until AddToBranch places the block. A block without links has no
// exits and gets an empty list.
void NeverendingBlock::OnCreate() { endTrackPositions.assign(ExitCount(), 0.0f); }

namespace {

/// Appends the chain from `token` up to and including a fork; each path beyond a fork fills a branch of its own.
void FillBranch(Token* token, TrackBranch& branch, std::vector<std::shared_ptr<TrackBranch>>& newBranches) {
  // The loop handles tokens that have a successor. The last token of a path has none, so it leaves
  // the loop and is appended below; a null token ends the path and adds nothing.
  while (token && !token->nextLinks.empty()) {
    branch.AddToken(token);
    if (token->nextLinks.size() == 1) {
      token = token->nextLinks.front().Get();
      continue;
    }
    for (const auto& next : token->nextLinks) {
      auto fork = std::make_shared<TrackBranch>();
      // The fork token is already in the branch, so its length counts: a branch starting at 100
      // with length 50 gives each path beyond the fork a start of 150.
      fork->startLength = branch.startLength + branch.Length();
      // Stored before the recursion, so a path comes ahead of the branches that fork from it
      // further on.
      newBranches.push_back(fork);
      FillBranch(next.Get(), *fork, newBranches);
    }
    return;
  }
  if (token) branch.AddToken(token);
}

}  // namespace

std::vector<std::shared_ptr<TrackBranch>> NeverendingBlock::AddToBranch(TrackBranch& startBranch) {
  std::vector<std::shared_ptr<TrackBranch>> newBranches;
  FillBranch(firstToken.Get(), startBranch, newBranches);
  // At least one entry, so that the write to index 0 below is valid even for a block with no
  // exits.
  endTrackPositions.resize(std::max(ExitCount(), 1));
  const float end = startBranch.startLength + startBranch.Length();
  if (newBranches.empty()) {
    endTrackPositions[0] = end;
  } else {
    for (int i = 0; i < ExitCount() && i < static_cast<int>(newBranches.size()); ++i) {
      // With the fork at 150 and paths of 30 and 40 beyond it, the two exits end at 180 and 190.
      endTrackPositions[i] = end + newBranches[i]->Length();
    }
  }
  return newBranches;
}

float NeverendingBlock::GetEndTrackPosition(int exit) const {
  return exit >= 0 && exit < static_cast<int>(endTrackPositions.size()) ? endTrackPositions[exit] : 0;
}

float NeverendingBlock::GetMaxEndTrackPosition() const {
  float farthest = 0;
  for (float end : endTrackPositions) farthest = std::max(farthest, end);
  return farthest;
}

int NeverendingBlock::GetDifficultyMin() const {
  // Without layers the block spans the full range, 0 here and 100 in GetDifficultyMax. Relaxed
  // layers count in both bounds.
  if (layers.empty()) return 0;
  int low = 100;
  for (const Layer& layer : layers) low = std::min(low, layer.diffMin);
  return low;
}

int NeverendingBlock::GetDifficultyMax() const {
  if (layers.empty()) return 100;
  int high = 0;
  for (const Layer& layer : layers) high = std::max(high, layer.diffMax);
  return high;
}

// The index must be a valid layer, as it is not checked. Both bounds are inclusive, and a relaxed
// layer is tested like the others, unlike in the overload without an index.
bool NeverendingBlock::IsDifficultyInRange(int index, int difficulty) const {
  const Layer& layer = layers[index];
  return layer.diffMin <= difficulty && difficulty <= layer.diffMax;
}

bool NeverendingBlock::IsDifficultyInRange(int difficulty) const {
  return std::any_of(layers.begin(), layers.end(), [&](const Layer& layer) {
    return !layer.IsRelax() && layer.diffMin <= difficulty && difficulty <= layer.diffMax;
  });
}

// ---- links ----

void NeverendingBlockLink::Describe(engine::TypeInfo<NeverendingBlockLink>& type) {
  type.Field("blackList", &NeverendingBlockLink::blackList)
      .Field("whiteList", &NeverendingBlockLink::whiteList)
      .Field("firstBranchToken", &NeverendingBlockLink::firstBranchToken)
      .Handler("OnPopFromTrack", &NeverendingBlockLink::OnPopFromTrack);
}

bool NeverendingBlockLink::Admits(int blockId) const {
  auto listed = [blockId](const std::vector<engine::Ref<NeverendingBlock>>& list) {
    return std::any_of(list.begin(), list.end(),
                       [blockId](const auto& block) { return block && block->id == blockId; });
  };
  // A white list that has entries settles the answer and the black list is not consulted. Empty
  // references in it match nothing, so a list holding only those admits no block.
  if (!whiteList.empty()) return listed(whiteList);
  return !listed(blackList);
}

// ---- road objects ----

void NeverendingObject::Describe(engine::TypeInfo<NeverendingObject>& type) {
  type.Field("layersMask", &NeverendingObject::layersMask).Handler("OnMove", &NeverendingObject::OnMove);
}
