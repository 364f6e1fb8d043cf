/*
 * Converts between a token's own coordinates and world space, for straight pieces and circular
 * arcs. Both directions read cached matrices, so a refresh has to follow a move before the next
 * conversion. An arc is worked out about its centre, which lies left of the start when curveDir is
 * 1 and right when it is -1. Initialisation traces the outline through the same matrices to give
 * the level object its bounds.
 */
#include "game/track/road/token.h"

#include "engine/scene/node.h"
#include "game/core/asserts.h"
#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_math.h"
#include "game/track/level/level_object.h"

#include <algorithm>
#include <cmath>

using KVX::Math::KVXMath;
using KVX::Math::KVXMatrix4x4;
using KVX::Math::KVXVector3;

TORVANE_REGISTER(Token);

void Token::Describe(engine::TypeInfo<Token>& type) {
  type.Field("type", &Token::type)
      .Field("lengthOrRadius", &Token::lengthOrRadius)
      .Field("width", &Token::width)
      .Field("arcAngle", &Token::arcAngle)
      .Field("curveDir", &Token::curveDir)
      .Field("prevLinks", &Token::prevLinks)
      .Field("nextLinks", &Token::nextLinks)
      .Handler("OnMove", &Token::OnMove)
      .Handler("OnInit", &Token::OnInit);
}

Token::Token() : uniqueId(uniqueIdCounter++) {}

float Token::Length() const {
  switch (type) {
    case TokenType::Rect: return lengthOrRadius;
    // Sweep in radians times the radius: 90 degrees at radius 10 gives about 15.71.
    case TokenType::Curve: return arcAngle * KVXMath::ToRadians * lengthOrRadius;
  }
  return 0;
}

void Token::Length(float value) {
  if (type == TokenType::Rect) {
    lengthOrRadius = value;
  } else if (type == TokenType::Curve) {
    arcAngle = value / (lengthOrRadius * KVXMath::ToRadians);
  }
}

KVXVector3 Token::Center() const {
  KVX::Core::Asserts::Assert(type == TokenType::Curve, "Token::Center of a straight token");
  return matWorld.position() - matWorld.MultiplyVector(KVXVector3::right) * (lengthOrRadius * curveDir);
}

namespace {

/// The turn about the local up axis by `degrees`, as the framework's axis-angle quaternion turns: (x, y, z) goes to
/// (x cos + z sin, y, -x sin + z cos).
KVXVector3 TurnAboutUp(KVXVector3 v, float degrees) {
  const float c = std::cos(degrees * KVXMath::ToRadians);
  const float s = std::sin(degrees * KVXMath::ToRadians);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

KVXVector3 Flat(KVXVector3 v) { return {v.x, 0, v.z}; }

}  // namespace

void Token::TokenToWorld(float longitudinal, float trasversal, KVXVector3& pos, KVXVector3& tang) const {
  switch (type) {
    case TokenType::Rect:
      pos = matWorld.MultiplyPoint3x4(trasversal * width * 0.5f, 0, longitudinal * lengthOrRadius);
      tang = matWorld.MultiplyVector(KVXVector3::forward);
      return;
    case TokenType::Curve: {
      const float r = lengthOrRadius;
      const float theta = -(arcAngle * curveDir * longitudinal);
      // The point is set out from the centre, turned, then shifted so that the middle of the start
      // is the local origin. With radius 10, curveDir 1 and 90 degrees, the far end goes from (10,
      // 0, 0) to (0, 0, 10) and lands at (-10, 0, 10), heading along -x.
      const KVXVector3 local = TurnAboutUp({trasversal * width * 0.5f + curveDir * r, 0, 0}, theta);
      pos = matWorld.MultiplyPoint3x4(local + KVXVector3(-curveDir * r, 0, 0));
      tang = matWorld.MultiplyVector(TurnAboutUp(KVXVector3::forward, theta));
      return;
    }
  }
  pos = KVXVector3::zero;
  tang = KVXVector3::zero;
}

void Token::WorldToToken(KVXVector3 worldPos, float& longitudinal, float& trasversal) const {
  switch (type) {
    case TokenType::Rect: {
      const KVXVector3 p = matInvWorld.MultiplyPoint3x4(worldPos);
      longitudinal = p.z / lengthOrRadius;
      trasversal = 2 * p.x / width;
      return;
    }
    case TokenType::Curve: {
      const KVXVector3 center = Center();
      const KVXVector3 a = Flat(matWorld.position() - center);
      const KVXVector3 b = Flat(worldPos - center);
      const float s = KVXMath::Sign(KVXVector3::Cross(a, b).y);
      longitudinal = KVXVector3::Angle(a, b) / arcAngle;
      // The angle carries no sign, so the cross product tells the side. A left bend runs towards a
      // negative y, so a positive one there means a point behind the start.
      if (s == curveDir) longitudinal = -longitudinal;
      // Farther out than the radius is the right side of a left bend but the left side of a right
      // bend: radius 10, width 4 and distance 11 give 0.5 or -0.5.
      trasversal = curveDir * 2 * (b.magnitude() - lengthOrRadius) / width;
      return;
    }
  }
  longitudinal = 0;
  trasversal = 0;
}

void Token::LinkToTrack(const KVX::Racing::TrackBranch* branch, int index) {
  trackBranch = branch;
  trackBranchIndex = index;
}

void Token::Refresh() {
  matWorld = KVXMatrix4x4(GetNode()->LocalToWorld());
  matInvWorld = KVXMatrix4x4(GetNode()->WorldToLocal());
}

void Token::OnCreate() { Refresh(); }

void Token::OnMove() { Refresh(); }

void Token::OnInit() {
  Refresh();
  LevelObject* levelObject = GetNode()->Get<LevelObject>();
  if (!levelObject || (type != TokenType::Rect && type != TokenType::Curve)) return;
  KVX::Math::KVXBounds bounds;
  bool first = true;
  auto take = [&](KVXVector3 p) {
    p.y = 0;
    // The first point seeds the box, so a default box's own extent never enters the footprint.
    if (first) {
      bounds.min = bounds.max = p;
      first = false;
    } else {
      bounds.Encapsulate(p);
    }
  };
  if (type == TokenType::Rect) {
    for (float x : {-width / 2, width / 2}) {
      for (float z : {0.0f, lengthOrRadius}) take(matWorld.MultiplyPoint3x4(x, 0, z));
    }
  } else {
    // Both ends, and the points where the arc's radius turns through a world axis: there x or z is extreme.
    std::vector<float> samples{0, 1};
    const KVXVector3 center = Center();
    auto heading = [&](float l) {
      KVXVector3 pos, tang;
      TokenToWorld(l, 0, pos, tang);
      const KVXVector3 radius = pos - center;
      return std::atan2(radius.x, radius.z) * KVXMath::ToDegrees;
    };
    const float start = heading(0);
    float step = heading(0.01f) - start;
    // Headings jump at 180 degrees, so the difference is brought back to the short way round:
    // 179.5 to -179.6 reads -359.1 and becomes 0.9.
    step = step - 360 * std::round(step / 360);
    const float sweep = (step < 0 ? -1.0f : 1.0f) * arcAngle;
    if (sweep != 0) {
      // The start heading is within 180 degrees of zero, so multiples up to 720 cover sweeps up to
      // 540. From 45 with a sweep of 90, k = 1 gives 0.5 and is kept; k = 2 gives 1.5 and is
      // dropped.
      for (int k = -8; k <= 8; ++k) {
        const float l = (k * 90.0f - start) / sweep;
        if (l > 0 && l < 1) samples.push_back(l);
      }
    }
    for (float l : samples) {
      for (float t : {-1.0f, 1.0f}) {
        KVXVector3 pos, tang;
        TokenToWorld(l, t, pos, tang);
        take(pos);
      }
    }
  }
  levelObject->Bounds(bounds);
}
