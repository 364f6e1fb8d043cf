/*
 * Chains tokens end to end and maps between a distance along the chain and a place on one token.
 * Appending records the running length, which both lookups then use, along with the token's
 * current length.
 */
#include "game/track/road/track_branch.h"

#include "game/core/asserts.h"
#include "game/track/road/token.h"

#include <algorithm>

namespace KVX::Racing {

void TrackBranch::AddToken(Token* token) {
  // Index and start length are both taken before the list and the total grow; tokens of 10 and 15
  // start at 0 and 10.
  token->LinkToTrack(this, Count());
  branchTokens.push_back({token, length});
  length += token->Length();
}

void TrackBranch::Clear() {
  length = 0;
  branchTokens.clear();
}

float TrackBranch::GetTrackPosition(const Token& token, float longitudinal) const {
  Core::Asserts::Assert(token.TrackBranch() == this, "TrackBranch::GetTrackPosition of a token of another branch");
  // A token keeps its index after the branch is cleared, so the index may lie past the end.
  const int index = std::clamp(token.TrackBranchIndex(), 0, std::max(0, Count() - 1));
  const float before = branchTokens.empty() ? 0 : branchTokens[index].startLength;
  return startLength + lenScale * (before + token.Length() * longitudinal);
}

Token* TrackBranch::EvaluateAt(float offset, float trasversal, Math::KVXVector3& pos, Math::KVXVector3& tang) const {
  if (branchTokens.empty()) return nullptr;
  const float key = (offset - startLength) * invLenScale;
  // The last entry that starts strictly before the key; an exact hit is the end of the entry before it.
  auto after = std::lower_bound(branchTokens.begin(), branchTokens.end(), key,
                                [](const BranchToken& entry, float value) { return entry.startLength < value; });
  // With starts 0 and 10, a key of 10 picks entry 0 at its end, while a key of 0 or less would
  // give -1 and is raised to 0.
  const auto index = std::clamp<std::ptrdiff_t>((after - branchTokens.begin()) - 1, 0, Count() - 1);
  const BranchToken& entry = branchTokens[index];
  Token* token = entry.token.Get();
  if (!token) return nullptr;
  const float tokenLength = token->Length();
  const float l = tokenLength > 0 ? std::clamp((key - entry.startLength) / tokenLength, 0.0f, 1.0f) : 0;
  token->TokenToWorld(l, trasversal, pos, tang);
  return token;
}

int TrackBranch::CompareTo(const TrackBranch& other) const {
  if (startLength < other.startLength) return -1;
  return startLength > other.startLength ? 1 : 0;
}

}  // namespace KVX::Racing
