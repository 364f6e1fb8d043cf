#include "location_fixture.h"

#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"

#include <cstdlib>

namespace track_testing {
namespace {

TEST(RoadPicture, TheFollowCameraShowsTheRoadAheadOfTheCar) {
  LocationFolder folder;
  ASSERT_TRUE(folder.Ready());
  auto context = engine::GraphicsContext::CreateOffscreen(960, 640);
  ASSERT_TRUE(context) << context.Error();
  engine::testing::TestWorld world(folder.Path());
  auto& render = world->AddSystem(std::make_unique<engine::RenderSystem>(*world, *context.Value()));
  world->SetRender(&render);
  Location location(*world);
  ASSERT_TRUE(location.streamer && location.follow);
  location.StartRun();
  for (int frame = 0; frame < 240; ++frame) {
    location.car->SetPosition({0, 0, 5 + frame * 1.5f});
    world.Step();
  }
  const engine::Image image = render.ReadPixels();
  if (const char* shots = std::getenv("TORVANE_SHOTS")) (void)image.WritePng(std::string(shots) + "/track_road.png");

  // The camera stands 8.5 up and 6.7 behind the car, looking down the road.
  const engine::Vec3 camera = location.camera->Position();
  EXPECT_NEAR(camera.y, 8.5f, 0.01f);
  EXPECT_NEAR(camera.z - location.car->Position().z, -6.7f, 0.01f);
  // Asphalt beside the car at the bottom of the picture, not the clear colour.
  const engine::Color road = image.Pixel(300, 560);
  EXPECT_LT(std::abs(road.r - road.b), 0.2f);
  EXPECT_LT(road.r, 0.6f);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace track_testing
