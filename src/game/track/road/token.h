#pragma once

#include "engine/base/enum_names.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_matrix4x4.h"
#include "game/core/math/kvx_vector3.h"

#include <array>
#include <vector>

namespace KVX::Racing {
class TrackBranch;
}

/// One piece of drivable road, straight (`Rect`) or a circular arc (`Curve`), of a given width, laid out in its
/// object's local frame: x to the right, z forward. A token position is longitudinal (0 at the start, 1 at the end)
/// and transversal (-1 at the left edge, 1 at the right); neither is clamped, so values outside extrapolate.
///
/// Conversions use the placement of the last refresh ("OnMove", "OnInit" or creation), so a block moved without
/// "OnMove" keeps converting at its old place.
class Token : public engine::Component {
  TORVANE_COMPONENT(Token, engine::Component)

 public:
  enum class TokenType { Rect = 0, Curve = 1 };

  static void Describe(engine::TypeInfo<Token>& type);

  Token();

  int UniqueId() const { return uniqueId; }
  const KVX::Racing::TrackBranch* TrackBranch() const { return trackBranch; }
  int TrackBranchIndex() const { return trackBranchIndex; }
  bool IsTrackToken() const { return trackBranchIndex != -1; }

  float Length() const;
  /// A straight token takes the value as its length; an arc keeps its radius and changes its sweep.
  void Length(float value);
  /// The centre of an arc.
  KVX::Math::KVXVector3 Center() const;

  void TokenToWorld(float longitudinal, float trasversal, KVX::Math::KVXVector3& pos,
                    KVX::Math::KVXVector3& tang) const;
  void WorldToToken(KVX::Math::KVXVector3 worldPos, float& longitudinal, float& trasversal) const;
  /// Records where the token was last appended.
  void LinkToTrack(const KVX::Racing::TrackBranch* branch, int index);

  const KVX::Math::KVXMatrix4x4& MatWorld() const { return matWorld; }

  void OnCreate();
  /// Takes the object's current placement for the conversions.
  void OnMove();
  /// Refreshes, then gives the object's level object the token's flat footprint as its bounds.
  void OnInit();

  /// Resets the counter of unique ids, so that tests run in any order.
  static void ResetUniqueIds() { uniqueIdCounter = 0; }

  TokenType type = TokenType::Rect;
  float lengthOrRadius = 10;
  float width = 17.5f;
  float arcAngle = 90;
  float curveDir = 1;
  std::vector<engine::Ref<Token>> prevLinks;
  std::vector<engine::Ref<Token>> nextLinks;

 private:
  void Refresh();

  inline static int uniqueIdCounter = 0;
  int uniqueId = 0;
  KVX::Math::KVXMatrix4x4 matWorld{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  KVX::Math::KVXMatrix4x4 matInvWorld{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const KVX::Racing::TrackBranch* trackBranch = nullptr;  // identity only: branches outlive no token's use of it
  int trackBranchIndex = -1;
};

inline constexpr std::array<engine::EnumEntry<Token::TokenType>, 2> kTokenTypeNames{
    {{Token::TokenType::Rect, "Rect"}, {Token::TokenType::Curve, "Curve"}}};
constexpr std::span<const engine::EnumEntry<Token::TokenType>> EnumNamesOf(Token::TokenType) { return kTokenTypeNames; }
