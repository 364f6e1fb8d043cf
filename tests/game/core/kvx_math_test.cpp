#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_easing.h"
#include "game/core/math/kvx_matrix4x4.h"

#include <gtest/gtest.h>

namespace {

using namespace KVX::Math;

void ExpectNear(KVXVector3 actual, KVXVector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
  EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST(KVXVector3Maths, NormalizingTinyVectorsAndRotatingBetweenDirections) {
  KVXVector3 tiny(1e-6f, 0, 0);
  EXPECT_EQ(tiny.Normalize(), 0);
  EXPECT_EQ(tiny, KVXVector3(1e-6f, 0, 0));
  ExpectNear(KVXVector3::Rotate({1, 0, 0}, {0, 1, 0}, 0.5f), {0.70710677f, 0.70710677f, 0});
  EXPECT_EQ(KVXVector3::Rotate({1, 0, 0}, {2, 0, 0}, 0.3f), KVXVector3(2, 0, 0));
}

TEST(KVXQuaternionMaths, RotationsAboutUpAndLookRotations) {
  const KVXQuaternion quarter = KVXQuaternion::AngleAxis(90, KVXVector3::up);
  ExpectNear(quarter * KVXVector3(1, 0, 0), {0, 0, -1});
  ExpectNear(quarter * KVXVector3(0, 0, 1), {1, 0, 0});
  const KVXQuaternion look = KVXQuaternion::LookRotation({1, 0, 0});
  ExpectNear(look * KVXVector3::forward, {1, 0, 0});
  ExpectNear(look * KVXVector3::up, {0, 1, 0});
}

TEST(KVXMatrixMaths, TrsAppendAndPrepend) {
  const KVXMatrix4x4 m = KVXMatrix4x4::TRS({10, 20, 30}, KVXQuaternion::AngleAxis(90, KVXVector3::up), {2, 3, 4});
  ExpectNear(m.xAxis(), {0, 0, -2});
  ExpectNear(m.yAxis(), {0, 3, 0});
  ExpectNear(m.zAxis(), {4, 0, 0});
  ExpectNear(m.position(), {10, 20, 30});
  const KVXMatrix4x4 turn = KVXMatrix4x4::TRS({}, KVXQuaternion::AngleAxis(90, KVXVector3::up), KVXVector3::one);
  KVXMatrix4x4 appended = KVXMatrix4x4::TRS({1, 0, 0}, KVXQuaternion::identity, KVXVector3::one);
  appended.Append(turn);
  ExpectNear(appended.position(), {1, 0, 0});
  KVXMatrix4x4 prepended = KVXMatrix4x4::TRS({1, 0, 0}, KVXQuaternion::identity, KVXVector3::one);
  prepended.Prepend(turn);
  ExpectNear(prepended.position(), {0, 0, -1});
  KVXMatrix4x4 singular = KVXMatrix4x4::TRS({}, KVXQuaternion::identity, {0, 1, 1});
  EXPECT_FALSE(singular.Invert());
}

TEST(KVXBoundsAndPlanes, ContainmentIsStrictAndThreePointPlanesAreNotNormalised) {
  const KVXBounds box({0, 0, 0}, {2, 2, 2});
  EXPECT_FALSE(box.Contains(box));
  EXPECT_TRUE(box.Intersect(KVXBounds({2, 0, 0}, {2, 2, 2}))) << "touching boxes intersect";
  EXPECT_EQ(KVXMath::GetClipStatus(KVXBounds({0, 0, 0}, {4, 4, 4}), box), KVXMath::ClipStatus::Inside);
  const KVXPlane plane({0, 0, 5}, {2, 0, 5}, {0, 2, 5});
  EXPECT_EQ(plane.normal, KVXVector3(0, 0, 4));
  EXPECT_EQ(plane.distance, -20);
}

TEST(KVXEasingCurves, EndPointsAndOffsets) {
  EXPECT_EQ(KVXEasing::EaseInExpo(0, 3, 5, 2), 3);
  EXPECT_EQ(KVXEasing::EaseOutExpo(2, 3, 5, 2), 8);
  EXPECT_NEAR(KVXEasing::EaseInExpo(2, 3, 5, 2), 3 + 0.999f * 5, 1e-5);
  EXPECT_NEAR(KVXEasing::EaseOutBounce(1, 0, 1, 1), 1, 1e-6);
  EXPECT_NEAR(KVXEasing::EaseInOutQuad(0.5f, 0, 10, 1), 5, 1e-5);
  EXPECT_NEAR(KVXEasing::EaseOutInCubic(0.5f, 0, 10, 1), 5, 1e-5);
}

}  // namespace

#include "game/core/math/kvx_clip.h"

namespace {

TEST(KVXClipping, ATriangleCutByAPlaneKeepsItsInsideVertexAndGainsTwoBlendedOnes) {
  const KVX::Math::KVXVector3 triangle[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
  const KVX::Math::KVXPlane keepLeft({-1, 0, 0}, 1);  // x <= 1
  std::vector<KVX::Math::KVXClip::Vertex> out;
  ASSERT_TRUE(KVX::Math::KVXClip::ClipPolygon(triangle, std::span(&keepLeft, 1), out));
  ASSERT_EQ(out.size(), 4u);
  for (const auto& vertex : out) {
    float sum = 0;
    for (float ratio : vertex.ratios) sum += ratio;
    EXPECT_NEAR(sum, 1, 1e-6);
    EXPECT_LE(vertex.Sample(triangle).x, 1 + 1e-5);
  }
  const KVX::Math::KVXPlane keepFarRight({1, 0, 0}, -10);  // x >= 10: nothing
  EXPECT_FALSE(KVX::Math::KVXClip::ClipPolygon(triangle, std::span(&keepFarRight, 1), out));
}

}  // namespace
