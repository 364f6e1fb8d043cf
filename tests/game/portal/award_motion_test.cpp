/*
 * Tests the arithmetic behind award pictures: the motion towards a destination, the starting place
 * just off the screen, and the reading of an award's picture size from its payload. Positions are
 * fractions of the screen, while picture sizes are in pixels.
 */
#include "game/portal/award_motion.h"
#include "engine/io/text_encoding.h"
#include "engine/render/image.h"

#include <gtest/gtest.h>

using namespace com::pellora::awards;

TEST(AwardMotion, ArrivesOnItsDestinationFromEveryDirectionAndAtOnceWhenAlreadyThere) {
  const engine::Vec3 destination(0.5f, 0.5f, 0);
  for (const engine::Vec3 start : {engine::Vec3(-0.2f, 0.5f, 0), engine::Vec3(1.2f, 0.5f, 0),
                                   engine::Vec3(0.5f, -0.3f, 0), engine::Vec3(0.9f, 1.1f, 0), destination}) {
    AwardMotion motion;
    engine::Vec3 position = start;
    motion.Aim(destination, position);
    // Counts the steps before the one that reports arrival, so an immediate arrival leaves 0. The
    // limit of 1000 keeps a motion that overshoots for good from hanging the test.
    int frames = 0;
    while (!motion.Step(position, 0.5f, 1.0f / 60) && frames < 1000) ++frames;
    EXPECT_LT(frames, 1000) << start.x << "," << start.y;
    // Exact equality: the last step must set the position to the destination, not merely come near
    // it.
    EXPECT_EQ(position.x, destination.x);
    EXPECT_EQ(position.y, destination.y);
    if (start == destination) {
      EXPECT_EQ(frames, 0) << "distance 0 is arrival";
    }
  }
}

TEST(AwardMotion, OffScreenStartsClearTheEdgeByTenPixels) {
  const engine::Vec2 screen(1000, 500);
  const auto at = [&](float x, float y) { return OffScreenPosition({x, y, 0}, 264, 60, screen); };
  // Half the width plus ten is 142 pixels, or 0.142 of a 1000-pixel screen, giving x = -0.142 and,
  // on the right, 1.142. Vertically, 40 of 500 pixels is 0.08, giving -0.18. A position inside the
  // screen is left alone.
  EXPECT_FLOAT_EQ(at(0, 0.5f).x, -(132 + 10) / 1000.0f);
  EXPECT_FLOAT_EQ(at(1, 0.5f).x, 1 + (132 + 10) / 1000.0f);
  EXPECT_FLOAT_EQ(at(0.3f, -0.1f).y, -0.1f - (30 + 10) / 500.0f);
  EXPECT_FLOAT_EQ(at(0.3f, 0.5f).x, 0.3f);
}

TEST(AwardMotion, NotificationDataReadsThePictureSizeAndGuardsBadPictures) {
  engine::Image picture(264, 60);
  const std::string base64 = engine::Base64Encode(picture.EncodePng());
  const auto data = BuildNotificationData(R"({"id":5,"title":"Gold","bitmapString":")" + base64 + "\"}");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Id(), 5u);
  EXPECT_EQ(data->Width(), 264);
  EXPECT_EQ(data->Height(), 60);

  // Text that is not base64, data too short for a picture, and no picture at all: each still
  // yields an award, with size 0 by 0.
  for (const std::string payload :
       {R"({"id":1,"bitmapString":"!!not base64!!"})", R"({"id":1,"bitmapString":"iVBORw0K"})", R"({"id":1})"}) {
    const auto guarded = BuildNotificationData(payload);
    ASSERT_TRUE(guarded) << payload;
    EXPECT_EQ(guarded->Width(), 0) << payload;
    EXPECT_EQ(guarded->Height(), 0) << payload;
  }
  EXPECT_FALSE(BuildNotificationData("[1]"));
}
