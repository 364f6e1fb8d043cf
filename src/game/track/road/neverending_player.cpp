/*
 * Follows the road under the player's car and measures the run. StartRunning binds the component
 * to a branch and its head block, OnLateFrame then projects the car onto the current token each
 * frame, and Advance steps to the next token, block or fork exit when the car has passed the end
 * of one. The token index, active block and active branch have to move together, since the track
 * position and the difficulty are derived from them. EndRunning clears this state and switches the
 * car off.
 */
#include "game/track/road/neverending_player.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/track/racing/neverending/neverending_tutorial.h"
#include "game/track/road/neverending_block.h"
#include "game/track/road/neverending_block_link.h"
#include "game/track/road/token.h"
#include "game/track/road/tree_activation.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(NeverendingPlayer);

namespace {

constexpr float kDifficultyPerMeter = 0.05f;
constexpr int kMaxDifficulty = 100;
const engine::Name kMainCameraTag("MainCamera");

}  // namespace

void NeverendingPlayer::Describe(engine::TypeInfo<NeverendingPlayer>& type) {
  type.Handler("OnTutorialEnd", &NeverendingPlayer::OnTutorialEnd)
      .Handler("OnInit", &NeverendingPlayer::OnInit)
      .Handler("OnGameover", &NeverendingPlayer::OnGameover);
}

void NeverendingPlayer::OnCreate() { tutorial = GetNode()->Get<NeverendingTutorial>(); }

// Sends to the car first, then to the camera, which is looked up by tag on each call and skipped
// when there is none.
void NeverendingPlayer::SendToCarAndCamera(engine::Name message) {
  GetNode()->Send(message);
  if (engine::Node* camera = GetWorld().FindWithTag(kMainCameraTag)) camera->Send(message);
}

void NeverendingPlayer::StartRunning(std::shared_ptr<BlocksBranch> firstBranch) {
  prevBlock.reset();
  // The runner needs a placed head block and a token list. Lacking either, it drops its
  // references, and OnLateFrame does nothing while activeBranch is empty.
  if (!firstBranch || !firstBranch->head || !firstBranch->trackBranch || !firstBranch->head->component) {
    engine::Log::Warning("NeverendingPlayer::StartRunning: no branch with a placed block to run on");
    activeBranch.reset();
    activeBlock.reset();
    return;
  }
  activeBranch = std::move(firstBranch);
  activeBlock = activeBranch->head;
  NeverendingBlock& block = *activeBlock->component;
  blockWorld = KVXMatrix4x4(block.GetNode()->LocalToWorld());
  if (tutorial) tutorial->BeforeStartRunning();
  SetTreeActive(*GetNode(), true);
  GetNode()->Send(engine::Name("OnStartRunning"));
  GetNode()->Send(engine::Name("OnBlockChanged"));

  // A car exchanged in mid-run joins at the head block, whose tokens sit far down the branch's list.
  const KVX::Racing::TrackBranch& branch = *activeBranch->trackBranch;
  const Token* first = block.firstToken.Get();
  // A token's index is meaningful only in the branch that holds it, so the index is used just when
  // the token names this branch and lies within its count. Otherwise the run starts at token 0.
  const bool onBranch = first && first->TrackBranch() == &branch && first->TrackBranchIndex() < branch.Count();
  lastTokenIndex = onBranch ? first->TrackBranchIndex() : 0;
  lastToken = branch.Count() > 0 ? branch[lastTokenIndex] : nullptr;
  if (lastToken) {
    // Projects the car onto the token and back, so that position, tangent and trackPos are valid
    // before the first OnLateFrame.
    lastToken->WorldToToken(GetNode()->Position(), tokenLongitudinal, tokenTrasversal);
    lastToken->TokenToWorld(tokenLongitudinal, tokenTrasversal, tokenPos, tokenTan);
    trackPos = branch.GetTrackPosition(*lastToken, tokenLongitudinal);
  }
  if (engine::Node* camera = GetWorld().FindWithTag(kMainCameraTag)) {
    camera->Send(engine::Name("OnStartRunning"));
    camera->Send(engine::Name("OnBlockChanged"));
  }
  died = false;
  sessionMeters = 0;
}

void NeverendingPlayer::EndRunning() {
  // Sent before the state is cleared and the car deactivated, so receivers can still read where
  // the run ended.
  SendToCarAndCamera(engine::Name("OnEndRunning"));
  activeBranch.reset();
  prevBlock.reset();
  activeBlock.reset();
  lastToken = nullptr;
  startTrackPos = 0;
  sessionMeters = 0;
  trackPos = 0;
  lastTokenIndex = 0;
  tokenTrasversal = 0;
  tokenLongitudinal = 0;
  SetTreeActive(*GetNode(), false);
}

int NeverendingPlayer::GetDifficultyValue() const {
  // Rounds halves to the even integer, as the default rounding mode does.
  const int difficulty = static_cast<int>(std::nearbyint(sessionMeters * kDifficultyPerMeter));
  return std::clamp(difficulty, 0, kMaxDifficulty);
}

bool NeverendingPlayer::SelectBranch(const NeverendingBlock&, int) const { return true; }

// Needs an active branch with a token list, which OnLateFrame checks first. On success the
// longitudinal value is measured on the new token, so the caller can test it again.
bool NeverendingPlayer::Advance(const KVXVector3& position) {
  const KVX::Racing::TrackBranch& branch = *activeBranch->trackBranch;
  if (lastTokenIndex + 1 < branch.Count()) {
    ++lastTokenIndex;
    lastToken = branch[lastTokenIndex];
    if (!lastToken) return false;
    const auto& next = activeBlock ? activeBlock->next : nullptr;
    // The car enters the next block when it reaches that block's first token. Within a block the
    // token changes but activeBlock and blockWorld stay.
    if (next && next->component && next->component->firstToken == lastToken) {
      activeBlock = next;
      blockWorld = KVXMatrix4x4(next->component->GetNode()->LocalToWorld());
      GetNode()->Send(engine::Name("OnBlockChanged"));
    }
    lastToken->WorldToToken(position, tokenLongitudinal, tokenTrasversal);
    return true;
  }
  // The branch's tokens end here: a fork, whose exits carry the branches beyond it.
  const NeverendingBlock* block = activeBlock ? activeBlock->component.Get() : nullptr;
  if (!block) return false;
  // Link 0 is the entry, so exits start at 1 and the log prints i - 1. The first exit that
  // SelectBranch accepts is taken.
  for (int i = 1; i < static_cast<int>(block->links.size()); ++i) {
    const NeverendingBlockLink* link = block->links[i].Get();
    if (!link || !SelectBranch(*block, i)) continue;
    const auto& exit = link->branch;
    if (!exit || !exit->trackBranch || exit->trackBranch->Count() == 0) return false;  // not laid yet: stay
    activeBranch = exit;
    lastTokenIndex = 0;
    lastToken = activeBranch->trackBranch->operator[](0);
    engine::Log::Info("Choosed link #{}, Token {}", i - 1, lastToken ? lastToken->GetNode()->GetName() : "");
    if (!lastToken) return false;
    lastToken->WorldToToken(position, tokenLongitudinal, tokenTrasversal);
    GetNode()->Send(engine::Name("OnBranchChanged"));
    return true;
  }
  return false;
}

void NeverendingPlayer::OnLateFrame() {
  if (!activeBranch || !activeBranch->trackBranch) return;
  const KVX::Racing::TrackBranch& branch = *activeBranch->trackBranch;
  if (lastTokenIndex >= branch.Count()) return;
  const KVXVector3 position = GetNode()->Position();
  lastToken = branch[lastTokenIndex];
  if (!lastToken) return;
  lastToken->WorldToToken(position, tokenLongitudinal, tokenTrasversal);
  // With no next token and no exit taken, the car stays on the last token and its position extrapolates.
  while (tokenLongitudinal > 1 && Advance(position)) {
  }
  if (lastToken) {
    lastToken->TokenToWorld(tokenLongitudinal, tokenTrasversal, tokenPos, tokenTan);
    // Reads the branch through activeBranch again, because Advance may have switched it and the
    // local reference would still mean the old one.
    trackPos = activeBranch->trackBranch->GetTrackPosition(*lastToken, tokenLongitudinal);
  }
  // The metres stand still while the tutorial is active. OnTutorialEnd stores trackPos as the
  // start, so a tutorial ending at 180 leaves 70 m on the counter at 250.
  if (!(tutorial && tutorial->IsActive())) sessionMeters = trackPos - startTrackPos;
}
