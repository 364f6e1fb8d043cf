#include "game/track/vehicles/companions/polyline.h"
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

namespace {

using KVX::VFX::Polyline;

Polyline::Point At(float z, bool first = false) {
  Polyline::Point p;
  p.point = {0, 0, z};
  p.width = 2;
  p.isFirst = first;
  return p;
}

TEST(Polyline, OverwritesItsOldestQuadsOnceFullAndStartsAnewWithoutJoining) {
  float clock = 0;
  Polyline strip("skid", 4, At(0), [&clock] { return clock; });
  strip.minDistBetweenPoints = 1;
  EXPECT_FALSE(strip.AddPoint(At(0.5f))) << "too close to the last point";
  for (float z : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) {
    clock += 0.1f;
    EXPECT_TRUE(strip.AddPoint(At(z)));
  }
  // Four points held, the newest three metres after the oldest.
  EXPECT_EQ(strip.Count(), 4);
  EXPECT_FLOAT_EQ(strip.Front().point.z, 2);
  EXPECT_FLOAT_EQ(strip.Back().point.z, 5);
  EXPECT_FLOAT_EQ(strip.Length(), 3);
  // Every quad spans the road across: x from -1 to 1, the tangent being +z and the normal up.
  for (const engine::Vertex& v : strip.Mesh()->vertices) EXPECT_FLOAT_EQ(std::fabs(v.position.x), 1);
  strip.AddPoint(At(20, true));
  EXPECT_FLOAT_EQ(strip.Back().point.z, 20);
  for (const engine::Vertex& v : strip.Mesh()->vertices) EXPECT_LT(v.position.z, 19) << "no quad joins a new strip";
}

}  // namespace
