/*
 * Pins down the conventions of the vector, quaternion, matrix, bounds, plane, easing and clipping
 * code with small cases that can be worked out by hand. Results that pass through trigonometry or
 * division are mostly compared within a tolerance, while exact equality marks values that should
 * come back untouched. The cases share no state, so each can be read alone.
 */
#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_easing.h"
#include "game/core/math/kvx_matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace KVX::Math;

void ExpectNear(KVXVector3 actual, KVXVector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
  EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

// A vector this short is left as it is and its reported length is 0. Halfway between x and y is 45
// degrees, so both parts are 0.7071. For parallel directions the target itself comes back, with
// its length of 2 and no blend.
TEST(KVXVector3Maths, NormalizingTinyVectorsAndRotatingBetweenDirections) {
  KVXVector3 tiny(1e-6f, 0, 0);
  EXPECT_EQ(tiny.Normalize(), 0);
  EXPECT_EQ(tiny, KVXVector3(1e-6f, 0, 0));
  ExpectNear(KVXVector3::Rotate({1, 0, 0}, {0, 1, 0}, 0.5f), {0.70710677f, 0.70710677f, 0});
  EXPECT_EQ(KVXVector3::Rotate({1, 0, 0}, {2, 0, 0}, 0.3f), KVXVector3(2, 0, 0));
}

// A positive quarter turn about up takes x to -z and z to x. Several expected values further down
// rest on this sense of rotation.
TEST(KVXQuaternionMaths, RotationsAboutUpAndLookRotations) {
  const KVXQuaternion quarter = KVXQuaternion::AngleAxis(90, KVXVector3::up);
  ExpectNear(quarter * KVXVector3(1, 0, 0), {0, 0, -1});
  ExpectNear(quarter * KVXVector3(0, 0, 1), {1, 0, 0});
  const KVXQuaternion look = KVXQuaternion::LookRotation({1, 0, 0});
  ExpectNear(look * KVXVector3::forward, {1, 0, 0});
  ExpectNear(look * KVXVector3::up, {0, 1, 0});
}

void ExpectSameRotation(const KVXQuaternion& actual, const KVXQuaternion& expected) {
  // q and -q are the same rotation.
  const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
  // Both quaternions must have unit length. The dot is the cosine of half the angle between them,
  // so a tolerance of 1e-5 still accepts rotations about half a degree apart.
  EXPECT_NEAR(std::fabs(dot), 1, 1e-5) << actual.ToString() << " vs " << expected.ToString();
}

TEST(KVXQuaternionMaths, MatrixRotationsSlerpIntegrationAndAngleAxis) {
  // Each row takes another branch of the extraction from the matrix: positive trace, then x, y or z largest.
  const KVXQuaternion rotations[] = {
      KVXQuaternion::AngleAxis(30, {1, 2, 3}), KVXQuaternion::AngleAxis(180, KVXVector3::right),
      KVXQuaternion::AngleAxis(180, KVXVector3::up), KVXQuaternion::AngleAxis(170, KVXVector3::forward),
      KVXQuaternion::AngleAxis(160, {1, -1, 0.5f})};
  for (const KVXQuaternion& q : rotations) {
    // The translation {5, 6, 7} must affect neither the extracted rotation nor MultiplyVector,
    // which transforms a direction.
    const KVXMatrix4x4 m = KVXMatrix4x4::TRS({5, 6, 7}, q, KVXVector3::one);
    ExpectSameRotation(m.rotation(), q);
    ExpectNear(m.MultiplyVector({0.3f, -0.2f, 0.9f}), q * KVXVector3(0.3f, -0.2f, 0.9f));
  }

  const KVXQuaternion quarter = KVXQuaternion::AngleAxis(90, KVXVector3::up);
  ExpectSameRotation(KVXQuaternion::Slerp(KVXQuaternion::identity, quarter, 0.5f),
                     KVXQuaternion::AngleAxis(45, KVXVector3::up));
  // -quarter is the same rotation but has a negative dot with identity. Without a sign flip the
  // blend would go the long way and end 135 degrees round in the other direction.
  ExpectSameRotation(KVXQuaternion::Slerp(KVXQuaternion::identity, -quarter, 0.5f),
                     KVXQuaternion::AngleAxis(45, KVXVector3::up));  // the shorter way round
  ExpectSameRotation(KVXQuaternion::Slerp(KVXQuaternion::identity, KVXQuaternion::AngleAxis(10, KVXVector3::up), 0.5f),
                     KVXQuaternion::AngleAxis(5, KVXVector3::up));

  // Half a turn per second about y, for a hundredth of a second: 1.8 degrees.
  const KVXAngleAxis spun = KVXQuaternion::Integrate(KVXQuaternion::identity, {0, KVXMath::PI, 0}, 0.01f).angleAxis();
  EXPECT_NEAR(spun.angle, 1.8f, 1e-3);
  // A small angle loses digits in 1 - w², so the axis is only close.
  EXPECT_NEAR(spun.axis.y, 1, 1e-3);
  EXPECT_NEAR(spun.axis.x, 0, 1e-6);
  // The axis is given with length 2 and must come back as a unit vector.
  const KVXAngleAxis sixty = KVXQuaternion::AngleAxis(60, {0, 0, 2}).angleAxis();
  EXPECT_NEAR(sixty.angle, 60, 1e-4);
  ExpectNear(sixty.axis, KVXVector3::forward);
  EXPECT_EQ(KVXQuaternion::identity.angleAxis().axis, KVXVector3::zero) << "no axis to divide out";
  EXPECT_EQ(KVXQuaternion(0, 0, 0, 1e-4f).normalized().w, 1) << "a (near) zero quaternion normalises to identity";
}

TEST(KVXMatrixMaths, InversesDeterminantAndProjectivePoints) {
  const KVXMatrix4x4 m = KVXMatrix4x4::TRS({10, -2, 3}, KVXQuaternion::AngleAxis(40, {1, 1, 0}), {2, 3, 4});
  // The determinant is the product of the scales, 2 * 3 * 4 = 24; rotation and translation leave
  // it alone.
  EXPECT_NEAR(m.determinant(), 24, 1e-3);
  const KVXVector3 p(1, 2, 3);
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  ExpectNear(m.inverseFast().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  ExpectNear((m * m.inverse()).MultiplyPoint({4, 5, 6}), {4, 5, 6});
  ExpectNear(m.transposed().transposed().position(), m.position());

  KVXMatrix4x4 projective;
  // The first digit of a field's name is the column, the second the row, so m23 feeds z into w.
  // For (2, 4, 2) w is 2: MultiplyPoint divides by it and gives (1, 2, 1), while MultiplyPoint3x4
  // skips the division.
  projective.m23 = 1;  // w = z
  projective.m33 = 0;
  ExpectNear(projective.MultiplyPoint({2, 4, 2}), {1, 2, 1});
  ExpectNear(projective.MultiplyPoint3x4({2, 4, 2}), {2, 4, 2});
  KVXMatrix4x4 fast = projective;
  ASSERT_TRUE(fast.InvertFast()) << "the fourth components are taken as 0, 0, 0, 1";
  ExpectNear(fast.MultiplyPoint({2, 4, 2}), {2, 4, 2});

  // LookAt gives the pose of an object at the first point facing the second, not a view matrix:
  // its position is the eye itself.
  const KVXMatrix4x4 look = KVXMatrix4x4::LookAt({1, 2, 3}, {1, 2, 10}, KVXVector3::up);
  ExpectNear(look.zAxis(), KVXVector3::forward);
  ExpectNear(look.xAxis(), KVXVector3::right);
  ExpectNear(look.position(), {1, 2, 3});
}

TEST(KVXVector3Maths, TextFormsAndBoundaryConversions) {
  EXPECT_EQ(KVXVector3::Parse("1.5, -2"), KVXVector3(1.5f, -2, 0)) << "missing parts are 0";
  EXPECT_EQ(KVXVector3::Parse("1,2,3,4"), KVXVector3(1, 2, 3));
  EXPECT_EQ(KVXVector3(1.5f, -2, 0).ToString(), "(1.5, -2, 0)");
  // The constructor takes the angle first, but the text form puts it last.
  EXPECT_EQ(KVXAngleAxis(90, 0, 1, 0).ToString(), "(0, 1, 0, 90)");
  EXPECT_NEAR(KVXVector3::Angle({1, 0, 0}, {-3, 0, 0}), 180, 1e-4);

  // The engine's box holds min and max, the KVX one exposes centre and half sizes: x from -1 to 3
  // gives centre 1 and extent 2.
  const engine::Bounds box{{-1, 0, 2}, {3, 4, 5}};
  const KVXBounds kvx(box);
  EXPECT_EQ(kvx.center(), KVXVector3(1, 2, 3.5f));
  EXPECT_EQ(kvx.extents(), KVXVector3(2, 2, 1.5f));
  const engine::Bounds back = kvx;
  EXPECT_EQ(back.min, box.min);
  EXPECT_EQ(back.max, box.max);
  // The turn maps (x, z) to (z, -x), so z's range 2..5 becomes x's, and x's range -1..3 becomes
  // -3..1 in z. Min and max have to be sorted again after the turn.
  const KVXBounds turned =
      kvx.Transform(KVXMatrix4x4::TRS({}, KVXQuaternion::AngleAxis(90, KVXVector3::up), KVXVector3::one));
  ExpectNear(turned.min, {2, 0, -3});
  ExpectNear(turned.max, {5, 4, 1});
}

TEST(KVXMatrixMaths, TrsAppendAndPrepend) {
  // Scale applies first, then rotation, then translation: the x axis is (2, 0, 0) turned to (0, 0,
  // -2).
  const KVXMatrix4x4 m = KVXMatrix4x4::TRS({10, 20, 30}, KVXQuaternion::AngleAxis(90, KVXVector3::up), {2, 3, 4});
  ExpectNear(m.xAxis(), {0, 0, -2});
  ExpectNear(m.yAxis(), {0, 3, 0});
  ExpectNear(m.zAxis(), {4, 0, 0});
  ExpectNear(m.position(), {10, 20, 30});
  const KVXMatrix4x4 turn = KVXMatrix4x4::TRS({}, KVXQuaternion::AngleAxis(90, KVXVector3::up), KVXVector3::one);
  KVXMatrix4x4 appended = KVXMatrix4x4::TRS({1, 0, 0}, KVXQuaternion::identity, KVXVector3::one);
  // Append makes the turn act before the existing translation, so the position stays. Prepend
  // makes it act afterwards and swings (1, 0, 0) to (0, 0, -1).
  appended.Append(turn);
  ExpectNear(appended.position(), {1, 0, 0});
  KVXMatrix4x4 prepended = KVXMatrix4x4::TRS({1, 0, 0}, KVXQuaternion::identity, KVXVector3::one);
  prepended.Prepend(turn);
  ExpectNear(prepended.position(), {0, 0, -1});
  // A zero scale on x makes the determinant 0, so there is no inverse and Invert reports false.
  KVXMatrix4x4 singular = KVXMatrix4x4::TRS({}, KVXQuaternion::identity, {0, 1, 1});
  EXPECT_FALSE(singular.Invert());
}

TEST(KVXBoundsAndPlanes, ContainmentIsStrictAndThreePointPlanesAreNotNormalised) {
  // The arguments are centre and full size, so this box spans -1..1 and the one at x = 2 spans
  // 1..3, sharing just the face at x = 1.
  const KVXBounds box({0, 0, 0}, {2, 2, 2});
  EXPECT_FALSE(box.Contains(box));
  EXPECT_TRUE(box.Intersect(KVXBounds({2, 0, 0}, {2, 2, 2}))) << "touching boxes intersect";
  EXPECT_EQ(KVXMath::GetClipStatus(KVXBounds({0, 0, 0}, {4, 4, 4}), box), KVXMath::ClipStatus::Inside);
  // The normal is the raw cross product (2, 0, 0) x (0, 2, 0) = (0, 0, 4), and the distance is -4
  // * 5 = -20. Divide by the normal's length before using a result as a real distance.
  const KVXPlane plane({0, 0, 5}, {2, 0, 5}, {0, 2, 5});
  EXPECT_EQ(plane.normal, KVXVector3(0, 0, 4));
  EXPECT_EQ(plane.distance, -20);
}

// The arguments are time, start, change and duration, so a curve from 3 with change 5 ends at 8.
// EaseInExpo stops slightly short, at 7.995; code that needs the exact end must set it itself.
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
  // The corners (0, 0, 0) and (0, 4, 0) have x = 0 and stay. The two cut edges add (1, 0, 0) and
  // (1, 3, 0), which makes four.
  ASSERT_EQ(out.size(), 4u);
  for (const auto& vertex : out) {
    // Ratios weigh the three original corners: (1, 0, 0) is 3/4 of the first and 1/4 of the
    // second. They must sum to 1 for Sample to land on the triangle.
    float sum = 0;
    for (float ratio : vertex.ratios) sum += ratio;
    EXPECT_NEAR(sum, 1, 1e-6);
    EXPECT_LE(vertex.Sample(triangle).x, 1 + 1e-5);
  }
  const KVX::Math::KVXPlane keepFarRight({1, 0, 0}, -10);  // x >= 10: nothing
  EXPECT_FALSE(KVX::Math::KVXClip::ClipPolygon(triangle, std::span(&keepFarRight, 1), out));
}

}  // namespace
