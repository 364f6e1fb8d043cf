/*
 * Turns chains of tokens into branches, lays the branches along one distance axis and converts a
 * distance on that axis back into a world point. Each node walks its chain once at creation and
 * registers with its track. Build then finds the start tokens, links the nodes, spreads start
 * lengths and scales outward from the first start's branch, and derives the start offsets and the
 * total length. EvaluateAt reads these results, so Build has to run before it.
 */
#include "game/track/racing/track.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/track/racing/tokens_manager.h"
#include "game/track/road/token.h"

#include <algorithm>

using KVX::Math::KVXVector3;
using KVX::Racing::TrackBranch;

TORVANE_REGISTER(BranchNode);
TORVANE_REGISTER(Track);

void BranchNode::Describe(engine::TypeInfo<BranchNode>& type) {
  type.Field("mask", &BranchNode::mask)
      .Field("startToken", &BranchNode::startToken)
      .Field("endToken", &BranchNode::endToken);
}

void BranchNode::OnCreate() {
  engine::Node* parent = GetNode()->Parent();
  track = parent ? parent->Get<Track>() : nullptr;
  KVX::Core::Asserts::Assert(track != nullptr, "a branch node without a track above it");
  BuildBranch();
  // Track::OnCreate may list the same node as well; AddBranchNode drops duplicates, so both paths
  // may run in either order.
  if (Track* owner = track.Get()) owner->AddBranchNode(this);
}

void BranchNode::BuildBranch() {
  if (built) return;
  // Set before the checks below, so a node that lacks an end token is not tried again and keeps an
  // empty branch.
  built = true;
  branch.startLength = 0;
  branch.mask = mask;
  Token* first = startToken.Get();
  Token* last = endToken.Get();
  KVX::Core::Asserts::Assert(first && last, "a branch node without both end tokens");
  if (!first || !last) return;
  // The walk stops at the end token, or where the chain does not go on singly: a set-up fault, which debug builds
  // report. A guard on the count keeps a chain that never meets its end token from looping forever.
  Token* token = first;
  for (size_t guard = 0; token && guard < 100000; ++guard) {
    branch.AddToken(token);
    if (token == last) break;
    KVX::Core::Asserts::Assert(token->nextLinks.size() == 1, "a branch token without exactly one next link");
    if (token->nextLinks.size() != 1) break;
    token = token->nextLinks.front().Get();
    // A ring that comes round without passing the end token stops here, before its first token is
    // added a second time.
    if (token == first) break;
  }
  // The tail is the last token walked, which is not the end token when the walk broke off early.
  // The flags below describe the tail.
  Token* tail = branch.Count() > 0 ? branch[branch.Count() - 1] : nullptr;
  if (!tail) return;
  noThrough = tail->nextLinks.empty();
  auto contains = [](const std::vector<engine::Ref<Token>>& links, const Token* wanted) {
    return std::any_of(links.begin(), links.end(), [wanted](const engine::Ref<Token>& link) { return link == wanted; });
  };
  const bool closesForward = contains(tail->nextLinks, first);
  const bool closesBack = contains(first->prevLinks, tail);
  loop = closesForward && closesBack;
  // Closing forward needs a next link on the tail, so the one-sided case that passes is a first
  // token linking back to a tail without next links.
  if (closesForward != closesBack) KVX::Core::Asserts::Assert(noThrough, "a branch that closes on one side only");
}

std::vector<engine::Ref<BranchNode>> BranchNode::NodesOf(const std::vector<engine::Ref<Token>>& links) const {
  std::vector<engine::Ref<BranchNode>> nodes;
  const Track* owner = track.Get();
  if (!owner) return nodes;
  // Links to tokens of unregistered branches are dropped, while several links into one branch list
  // its node several times. The walks in Track tolerate that, because they check their lists
  // before pushing.
  for (const auto& link : links) {
    if (!link) continue;
    if (BranchNode* node = owner->GetNodeFromBranch(link->TrackBranch())) nodes.emplace_back(node);
  }
  return nodes;
}

// Resolves token links through the track's node list, so nodes registered later are not found. An
// empty branch ends up with no links.
void BranchNode::Initialize() {
  prevLinks.clear();
  nextLinks.clear();
  if (branch.Count() == 0) return;
  prevLinks = NodesOf(branch[0]->prevLinks);
  nextLinks = NodesOf(branch[branch.Count() - 1]->nextLinks);
}

void Track::Describe(engine::TypeInfo<Track>& type) { type.Field("startTransforms", &Track::startTransforms); }

void Track::OnCreate() {
  std::vector<BranchNode*> nodes;
  GetNode()->GetAllInChildren<BranchNode>(nodes);
  for (BranchNode* node : nodes) AddBranchNode(node);
}

void Track::AddBranchNode(BranchNode* node) {
  if (std::find(branchNodes.begin(), branchNodes.end(), node) == branchNodes.end()) branchNodes.emplace_back(node);
}

BranchNode* Track::GetNodeFromBranch(const TrackBranch* branch) const {
  if (!branch) return nullptr;
  // Only addresses are compared and `branch` is never read through, so a pointer that matches no
  // registered node gives null.
  for (const auto& node : branchNodes) {
    if (node && &node->Branch() == branch) return node.Get();
  }
  return nullptr;
}

float Track::GetStartOffset(int index) const {
  return index >= 0 && index < static_cast<int>(startOffsets.size()) ? startOffsets[index] : 0;
}

const TrackBranch* Track::GetRootBranch(int index) const {
  return index >= 0 && index < static_cast<int>(rootBranches.size()) ? rootBranches[index] : nullptr;
}

void Track::Build() {
  startTokens.clear();
  startOffsets.clear();
  rootBranches.clear();
  std::vector<float> startLongitudinals;
  TokensManager* tokens = TokensManager::Instance();
  for (const auto& start : startTransforms) {
    TokensManager::TokenHit hit;
    const bool found = start && tokens && tokens->GetToken(start->Position(), hit);
    KVX::Core::Asserts::Assert(found, "a start position on no token");
    // A start that found no token still takes a slot, which keeps the three lists on the same
    // indices as startTransforms.
    startTokens.push_back(hit.token);
    rootBranches.push_back(hit.token ? hit.token->TrackBranch() : nullptr);
    startLongitudinals.push_back(hit.longitudinal);
  }
  // Links are resolved for every node before the walk below, which follows them.
  for (const auto& node : branchNodes) {
    if (node) node->Initialize();
  }

  BranchNode* root = rootBranches.empty() ? nullptr : GetNodeFromBranch(rootBranches.front());
  if (root) {
    root->Branch().startLength = 0;
    std::vector<BranchNode*> stack{root};
    std::vector<BranchNode*> visited{root};
    auto listed = [](const std::vector<BranchNode*>& list, const BranchNode* node) {
      return std::find(list.begin(), list.end(), node) != list.end();
    };
    while (!stack.empty()) {
      BranchNode* b = stack.back();
      stack.pop_back();
      float longest = 0;
      // Parallel alternatives are stretched to the longest of them: next branches of 100 and 80
      // get scales 1 and 1.25, so both span 100.
      for (const auto& next : b->NextLinks()) {
        if (next) longest = std::max(longest, next->Branch().Length());
      }
      for (const auto& link : b->NextLinks()) {
        BranchNode* n = link.Get();
        // A node enters `visited` once it has placed a next one. A node that placed none can be
        // reached again from another branch, and the max below then keeps the larger start.
        if (!n || listed(stack, n) || listed(visited, n)) continue;
        TrackBranch& branch = n->Branch();
        // A branch of zero length keeps its scale, which avoids a division by zero.
        if (branch.Length() > 0) branch.LengthScale(longest / branch.Length());
        // The next branch starts where b ends as laid on the track, scaled, so that it cannot overlap a scaled
        // parallel alternative.
        const TrackBranch& from = b->Branch();
        branch.startLength = std::max(branch.startLength, from.startLength + from.Length() * from.LengthScale());
        if (!listed(visited, b)) visited.push_back(b);
        stack.push_back(n);
      }
    }
  }

  for (size_t i = 0; i < startTokens.size(); ++i) {
    const Token* token = startTokens[i].Get();
    const BranchNode* node = GetNodeFromBranch(rootBranches[i]);
    float offset = 0;
    if (token && node) {
      const TrackBranch& branch = node->Branch();
      offset = (branch.startLength + startLongitudinals[i] * token->Length()) * branch.LengthScale();
    }
    startOffsets.push_back(offset);
    engine::Log::Info("startOffsets[{}] = {}", i, offset);
  }

  // The length is the furthest scaled end of the registered branches: a start of 300 with length
  // 80 and scale 1.25 ends at 400.
  maxLength = 0;
  for (const auto& node : branchNodes) {
    if (!node) continue;
    const TrackBranch& branch = node->Branch();
    maxLength = std::max(maxLength, branch.startLength + branch.Length() * branch.LengthScale());
  }
  engine::Log::Info("Track length: {}", maxLength);
}

Token* Track::EvaluateAt(const TrackBranch* firstBranch, float trackPos, float trasversal, int mask, KVXVector3& pos,
                         KVXVector3& tangent) const {
  // Zeroed first, so that the null returns below leave zero vectors behind.
  pos = tangent = KVXVector3::zero;
  // Moves from the start line to the branch axis and wraps by one lap at most: offset 20 and
  // trackPos 990 on a length of 1000 give 1010, then 10. Distances several laps out are not folded
  // back.
  float p = GetStartOffset() + trackPos;
  if (p < 0) {
    p += maxLength;
  } else if (p > maxLength) {
    p -= maxLength;
  }
  BranchNode* first = GetNodeFromBranch(firstBranch);
  if (!first) return nullptr;
  // The first branch is searched whatever its mask; `mask` limits the branches reached from it.
  std::vector<BranchNode*> stack{first};
  std::vector<BranchNode*> visited;
  auto listed = [](const std::vector<BranchNode*>& list, const BranchNode* node) {
    return std::find(list.begin(), list.end(), node) != list.end();
  };
  while (!stack.empty()) {
    BranchNode* node = stack.back();
    stack.pop_back();
    visited.push_back(node);
    const TrackBranch& branch = node->Branch();
    // Both ends are inclusive, so at a shared boundary the branch popped first answers.
    if (branch.startLength <= p && p <= branch.startLength + branch.Length() * branch.LengthScale()) {
      return branch.EvaluateAt(p, trasversal, pos, tangent);
    }
    auto follow = [&](const std::vector<engine::Ref<BranchNode>>& links) {
      for (const auto& link : links) {
        BranchNode* next = link.Get();
        if (!next || (next->Branch().mask & mask) == 0 || listed(stack, next) || listed(visited, next)) continue;
        stack.push_back(next);
      }
    };
    // The stack pops the latest entry first, so pushing next links last makes the search try them
    // before the previous ones.
    follow(node->PrevLinks());
    follow(node->NextLinks());
  }
  return nullptr;
}
