#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_math.h"
#include "game/core/math/kvx_vector3.h"

#include <vector>

class Token;
namespace KVX::Racing {
class TrackBranch;
}

/// Finds the token or tokens under a world position, walking the token graph breadth first from a start token (or
/// from what the level's index finds there), next links before previous links.
///
/// The level root is optional, asked for at each search without a start: without one such a search finds nothing.
class TokensManager : public engine::Component {
  TORVANE_COMPONENT(TokensManager, engine::Component)

 public:
  /// One token under a position, with the position in its coordinates and the road point and tangent there.
  struct TokenHit {
    engine::Ref<Token> token;
    KVX::Math::KVXVector3 position;
    KVX::Math::KVXVector3 tangent;
    float longitudinal = 0;
    float trasversal = 0;
  };

  static void Describe(engine::TypeInfo<TokensManager>& type);
  static TokensManager* Instance() { return instance.Get(); }

  const std::vector<engine::Ref<Token>>& Tokens() const { return tokens; }

  std::vector<TokenHit> GetTokens(KVX::Math::KVXVector3 worldPos) const;
  std::vector<TokenHit> GetTokens(KVX::Math::KVXVector3 worldPos, Token* startToken) const;
  /// Where a search for the tokens under a point starts and what it keeps.
  struct TokenSearch {
    /// Without one, the first token of `trackBranch`, else a token of the level near the point.
    Token* startToken = nullptr;
    /// When given, only tokens of this branch are hits.
    const KVX::Racing::TrackBranch* trackBranch = nullptr;
    bool exitAtFirstHit = false;
    /// Only tokens of a branch whose mask meets this one (or of none) are hits.
    int branchMask = -1;
  };
  std::vector<TokenHit> GetTokens(KVX::Math::KVXVector3 worldPos, const TokenSearch& search) const;
  bool GetToken(KVX::Math::KVXVector3 worldPos, TokenHit& hit) const;
  bool GetToken(KVX::Math::KVXVector3 worldPos, Token* startToken, TokenHit& hit) const;
  bool GetToken(KVX::Math::KVXVector3 worldPos, Token* startToken, const KVX::Racing::TrackBranch* trackBranch,
                TokenHit& hit) const;

  void OnCreate();
  void OnDestroy();

  float longitudinalExt = KVX::Math::KVXMath::Epsilon;
  float trasversalExt = KVX::Math::KVXMath::Epsilon;

 private:
  inline static engine::Ref<TokensManager> instance;
  std::vector<engine::Ref<Token>> tokens;
};
