/*
 * Checks two visual effects: a texture offset computed directly for a table of times, and a swing
 * about a pivot measured while a world is stepped.
 */
#include "game/ui/effects/rotation_around.h"
#include "game/ui/effects/texture_shifter.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

TEST(TextureShifter, StepsWrapAndAnAxisWithoutScaleStaysStill) {
  struct Case {
    float time;
    bool smooth;
    Vec2 expected;
  } cases[] = {{0.4f, false, {0, 0}}, {0.5f, false, {0.25f, 0}},  {1.2f, false, {0.5f, 0}},
               {2.0f, false, {0, 0}}, {0.25f, true, {0.125f, 0}}, {2.1f, true, {0.05f, 0}}};
  // Each 0.5 seconds adds 0.25. Stepped time 1.2 has passed two steps and gives 0.5, while 2.0
  // reaches 1 and wraps to 0; smooth time 2.1 gives 1.05, which wraps to 0.05.
  for (const Case& each : cases) {
    const Vec2 offset = TextureShifter::OffsetAt(each.time, each.smooth, 0.5f, Vec2(0.25f, 0.5f), Vec2(1, 0));
    EXPECT_NEAR(offset.x, each.expected.x, 1e-5f) << each.time;
    EXPECT_EQ(offset.y, 0) << "no scale on y";
  }
  EXPECT_EQ(TextureShifter::OffsetAt(3, true, 0, Vec2(1), Vec2(1)), Vec2(0)) << "no time per step holds still";
}

TEST_F(UITest, RotationAroundSwingsBetweenItsTwoAnglesAboutThePivot) {
  engine::Node* node = world->CreateNode("Turret");
  auto* rotation = node->Add<RotationAround>();
  rotation->type = RotationAround::RotationType::ABClassic;
  rotation->RotateX = false;
  rotation->RotateY = true;
  rotation->speed = 25;
  rotation->ABAngles = {25, 335};
  rotation->Pivot = Vec3(0, 0, 1);
  float low = 0, high = 0;
  for (int i = 0; i < 400; ++i) {
    world.Step(1, 0.02);
    float yaw = node->LocalEulerAngles().y;
    // Angles above 180 are folded to negative ones, so 335 reads as -25 and the swing can be
    // measured on both sides of zero.
    if (yaw > 180) yaw -= 360;
    low = std::min(low, yaw);
    high = std::max(high, yaw);
    const Vec3 pivot = node->LocalPosition() + node->LocalRotation() * Vec3(0, 0, 1);
    ASSERT_NEAR(glm::length(pivot - Vec3(0, 0, 1)), 0, 1e-4f) << "the pivot stays put";
  }
  EXPECT_NEAR(high, 25, 1) << "about two seconds each way, eight seconds in all";
  EXPECT_NEAR(low, -25, 1);
}

}  // namespace
}  // namespace ui_testing
