#pragma once

#include "engine/scene/ref.h"
#include "game/core/math/kvx_vector3.h"

#include <vector>

class Token;

namespace KVX::Racing {

/// An ordered run of tokens forming one driving line. A track position is metres along the branch from its
/// `startLength`, scaled by `LengthScale`. The list only grows: a token appended again keeps its older entries, and
/// its own index names the latest.
class TrackBranch {
 public:
  struct BranchToken {
    engine::Ref<Token> token;
    float startLength = 0;  // the branch's unscaled length before the token was appended
  };

  float Length() const { return length; }
  float LengthScale() const { return lenScale; }
  void LengthScale(float value) {
    lenScale = value;
    invLenScale = 1.0f / value;
  }
  int Count() const { return static_cast<int>(branchTokens.size()); }
  Token* operator[](int index) const { return branchTokens[index].token.Get(); }

  void AddToken(Token* token);
  /// Makes room for `tokens` entries in all, so that appending up to there allocates nothing.
  void Reserve(int tokens) { branchTokens.reserve(static_cast<size_t>(tokens)); }
  /// Empties the list; the tokens keep their own branch references.
  void Clear();
  /// The track position of a token position on one of this branch's tokens.
  float GetTrackPosition(const Token& token, float longitudinal) const;
  /// The point and tangent at a track position, clamped to the branch's ends; returns the token used, or null for an
  /// empty branch.
  Token* EvaluateAt(float offset, float trasversal, Math::KVXVector3& pos, Math::KVXVector3& tang) const;
  int CompareTo(const TrackBranch& other) const;

  float startLength = 0;
  int mask = -1;

 private:
  float lenScale = 1;
  float invLenScale = 1;
  float length = 0;
  std::vector<BranchToken> branchTokens;
};

}  // namespace KVX::Racing
