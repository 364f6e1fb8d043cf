/*
 * Finds the road tokens that a world position lies on by walking the links between tokens, breadth
 * first, from a starting token. All the overloads end in the one GetTokens that takes a search
 * description, and the GetToken forms ask it to stop at the first hit. The walk follows links
 * only, so road that is not connected to the starting token is not found.
 */
#include "game/track/racing/tokens_manager.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/core/math/kvx_bounds.h"
#include "game/track/level/level_object.h"
#include "game/track/level/level_root.h"
#include "game/track/road/token.h"
#include "game/track/road/track_branch.h"

#include <algorithm>
#include <deque>

using KVX::Math::KVXVector3;

TORVANE_REGISTER(TokensManager);

namespace {
const std::string kTokensCategory = "tokens";
}  // namespace

void TokensManager::Describe(engine::TypeInfo<TokensManager>& type) {
  type.Field("longitudinalExt", &TokensManager::longitudinalExt).Field("trasversalExt", &TokensManager::trasversalExt);
}

// The list of tokens is gathered once, here; the searches below do not read it but follow the
// tokens' own links.
void TokensManager::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second tokens manager");
  instance = this;
  std::vector<Token*> found;
  GetWorld().FindAll(found);
  tokens.assign(found.begin(), found.end());
}

void TokensManager::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this, "a tokens manager that is not the registered one");
  if (instance == this) instance = nullptr;
}

std::vector<TokensManager::TokenHit> TokensManager::GetTokens(KVXVector3 worldPos) const {
  return GetTokens(worldPos, TokenSearch{});
}

std::vector<TokensManager::TokenHit> TokensManager::GetTokens(KVXVector3 worldPos, Token* startToken) const {
  return GetTokens(worldPos, {.startToken = startToken});
}

std::vector<TokensManager::TokenHit> TokensManager::GetTokens(KVXVector3 worldPos, const TokenSearch& search) const {
  Token* startToken = search.startToken;
  const KVX::Racing::TrackBranch* trackBranch = search.trackBranch;
  std::vector<TokenHit> hits;
  // A given start token wins, then the first token of the requested branch, then the level's
  // objects. Starting close to the position keeps the walk short.
  if (!startToken) {
    if (trackBranch && trackBranch->Count() > 0) {
      startToken = (*trackBranch)[0];
    } else if (LevelRoot* level = LevelRoot::Instance()) {
      KVX::Math::KVXBounds point;
      point.min = point.max = worldPos;
      std::vector<LevelObject*> found = level->Query(point, kTokensCategory);
      // With nothing at the point itself, any token of the level will do as a start, since the
      // links may still lead to the right one.
      if (found.empty()) found = level->Query(kTokensCategory);
      for (LevelObject* object : found) {
        if ((startToken = object->GetNode()->Get<Token>())) break;
      }
    }
  }
  if (!startToken) return hits;

  // Kept sorted by id for the binary search below. Tokens are marked when queued, not when
  // examined, so one reached over two links is queued once and closed loops end.
  std::vector<int> visited{startToken->UniqueId()};
  std::deque<Token*> queue{startToken};
  auto enqueue = [&](const std::vector<engine::Ref<Token>>& links) {
    for (const auto& link : links) {
      Token* next = link.Get();
      if (!next) continue;
      auto at = std::lower_bound(visited.begin(), visited.end(), next->UniqueId());
      if (at != visited.end() && *at == next->UniqueId()) continue;
      visited.insert(at, next->UniqueId());
      queue.push_back(next);
    }
  };
  while (!queue.empty()) {
    Token* token = queue.front();
    queue.pop_front();
    float longitudinal = 0;
    float trasversal = 0;
    token->WorldToToken(worldPos, longitudinal, trasversal);
    // On the token itself the position runs from 0 to 1 along the road and from -1 to 1 across it;
    // the two extensions widen this at both ends. With an extension of 0.1 along the road, 1.05
    // still counts, so a point near a joint can hit both tokens.
    const bool inside = longitudinal >= -longitudinalExt && longitudinal <= 1 + longitudinalExt &&
                        trasversal >= -1 - trasversalExt && trasversal <= 1 + trasversalExt;
    const KVX::Racing::TrackBranch* branch = token->TrackBranch();
    const bool onBranch = !trackBranch || branch == trackBranch;
    // Any shared bit is enough: a branch mask of 2 passes a search mask of 3 but not one of 4. A
    // token without a branch passes this test, yet fails the one above when a branch is asked for.
    const bool masked = !branch || (branch->mask & search.branchMask) != 0;
    if (inside && onBranch && masked) {
      TokenHit hit;
      hit.token = token;
      hit.longitudinal = longitudinal;
      hit.trasversal = trasversal;
      token->TokenToWorld(longitudinal, trasversal, hit.position, hit.tangent);
      hits.push_back(hit);
      if (search.exitAtFirstHit) break;
    }
    // Neighbours are queued whether or not this token was hit, so the walk can cross road that
    // does not match. Hits therefore come in order of their distance in links from the start, and
    // a search without a hit visits everything connected.
    enqueue(token->nextLinks);
    enqueue(token->prevLinks);
  }
  return hits;
}

bool TokensManager::GetToken(KVXVector3 worldPos, TokenHit& hit) const {
  return GetToken(worldPos, nullptr, nullptr, hit);
}

bool TokensManager::GetToken(KVXVector3 worldPos, Token* startToken, TokenHit& hit) const {
  return GetToken(worldPos, startToken, nullptr, hit);
}

bool TokensManager::GetToken(KVXVector3 worldPos, Token* startToken, const KVX::Racing::TrackBranch* trackBranch,
                             TokenHit& hit) const {
  std::vector<TokenHit> hits =
      GetTokens(worldPos, {.startToken = startToken, .trackBranch = trackBranch, .exitAtFirstHit = true});
  // Overwritten on a miss as well, so the caller is not left with the result of an earlier search.
  hit = hits.empty() ? TokenHit{} : hits.front();
  return !hits.empty();
}
