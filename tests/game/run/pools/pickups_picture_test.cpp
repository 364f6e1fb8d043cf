#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/run/pools/run_content_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using run_testing::RunContentFixture;
using torvane::ObjectType;

/// Every prefab of the run's road objects and effects loads without a single content error.
TEST_F(RunContentFixture, EveryPickupEffectRailAndPopupPrefabLoadsCleanly) {
  for (const char* path : {"prefabs/pickups/turbo.xml",
                           "prefabs/pickups/extra_time.xml",
                           "prefabs/pickups/magnet.xml",
                           "prefabs/pickups/shield.xml",
                           "prefabs/pickups/money.xml",
                           "prefabs/pickups/coin.xml",
                           "prefabs/pickups/checkpoint.xml",
                           "prefabs/pickups/start_guard_rail.xml",
                           "prefabs/pickups/central_guard_rail.xml",
                           "prefabs/pickups/end_guard_rail.xml",
                           "prefabs/effects/sparks.xml",
                           "prefabs/effects/front_collision.xml",
                           "prefabs/effects/side_collision.xml",
                           "prefabs/effects/explosion.xml",
                           "prefabs/effects/car_explosion.xml",
                           "prefabs/effects/helicopter_explosion.xml",
                           "prefabs/effects/tank_explosion.xml",
                           "prefabs/effects/smoke.xml",
                           "prefabs/effects/asphalt_crack.xml",
                           "prefabs/effects/sparks_plane.xml",
                           "prefabs/effects/wood_hit.xml",
                           "prefabs/effects/pickup_coins.xml",
                           "prefabs/effects/pickup_magnet.xml",
                           "prefabs/effects/pickup_shield.xml",
                           "prefabs/effects/pickup_bolt.xml",
                           "prefabs/ui/tutorial/tutorial_popup.xml",
                           "prefabs/ui/tutorial/initial_tutorial_popup.xml"}) {
    const std::vector<std::string> errors = world->CheckFile(path);
    EXPECT_TRUE(errors.empty()) << path << ": " << errors.front();
  }
}

/// The six pick-ups in a row on the road, seen from the run camera, and a wreck's explosion beside them.
TEST_F(RunContentFixture, PickupsAndAnExplosionShowOnTheRoad) {
  auto context = engine::GraphicsContext::CreateOffscreen(960, 640);
  ASSERT_TRUE(context) << context.Error();
  auto& render = world->AddSystem(std::make_unique<engine::RenderSystem>(*world, *context.Value()));
  world->SetRender(&render);
  engine::Node* sun = world->CreateNode("Sun");
  sun->SetEulerAngles({50, -30, 0});
  sun->Add<engine::Light>();
  engine::Node* camera = world->CreateNode("Camera");
  camera->Add<engine::Camera>()->fieldOfView = 55;
  camera->SetPosition({0, 8.5f, -6.7f});
  camera->SetEulerAngles({30, 0, 0});
  for (float z : {10.f, 30.f, 50.f}) {
    engine::Node* road = world->CreateNode("Road");
    road->SetPosition({0, 0, z});
    auto* mesh = road->Add<engine::MeshRenderer>();
    mesh->mesh = world->Assets().Load<engine::Mesh>("models/test/road_straight.glb");
    mesh->materials = {world->Assets().Load<engine::Material>("materials/run/paint.xml")};
  }
  const std::vector<std::pair<const char*, float>> row{
      {"turbo", -6.475f}, {"extra_time", -3.2375f}, {"magnet", 0}, {"shield", 3.2375f}, {"money", 6.475f}};
  for (const auto& [name, x] : row) {
    engine::Node* pickup = world->Instantiate(std::string("prefabs/pickups/") + name + ".xml");
    pickup->SetPosition({x, 0, 9});
    pickup->Get<engine::Rigidbody>()->SetConstraints(engine::kFreezeAll);
  }
  for (int i = 0; i < 4; ++i) {
    engine::Node* coin = world->Instantiate("prefabs/pickups/coin.xml");
    coin->SetPosition({0, 0, 14.0f + 3.0f * static_cast<float>(i)});
    coin->Send(engine::Name("ResetBonus"), 2);
  }
  engine::Node* gantry = world->Instantiate("prefabs/pickups/checkpoint.xml");
  gantry->SetPosition({0, 0, 30});
  engine::Node* rail = world->Instantiate("prefabs/pickups/central_guard_rail.xml");
  rail->SetPosition({0, 0, 60});
  world.Step(10);
  const engine::Image pickups = render.ReadPixels();

  pool->poolList = {Record(ObjectType::Explosion, {"prefabs/effects/explosion.xml"}, 1)};
  pool->AddNewItems({});
  engine::Node* wreck = world->CreateNode("Wreck");
  wreck->SetPosition({3.2375f, 0, 14});
  pool->RequestEffect(wreck, {0, 0, 0}, ObjectType::Explosion, false);
  world.Step(9);
  const engine::Image explosion = render.ReadPixels();
  if (const char* shots = std::getenv("TORVANE_SHOTS")) {
    (void)pickups.WritePng(std::string(shots) + "/run_pickups.png");
    (void)explosion.WritePng(std::string(shots) + "/run_explosion.png");
  }
  // The fire is bright and warm where the wreck stands, lower right of the centre.
  int warm = 0;
  for (int y = 250; y < 500; y += 4) {
    for (int x = 480; x < 800; x += 4) {
      const engine::Color c = explosion.Pixel(x, y);
      const engine::Color before = pickups.Pixel(x, y);
      if (c.r > 0.7f && c.r > c.b + 0.3f && c.r > before.r + 0.1f) ++warm;
    }
  }
  EXPECT_GT(warm, 20);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
