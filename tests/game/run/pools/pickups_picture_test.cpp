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

/// Draws the world on the software renderer at 960 x 640 under the sun, seen from the run camera's place; the
/// context is the caller's to keep for as long as it draws.
engine::RenderSystem& DrawAsTheRunCamera(engine::World& world, engine::GraphicsContext& context,
                                         engine::Node*& camera) {
  auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>(world, context));
  world.SetRender(&render);
  engine::Node* sun = world.CreateNode("Sun");
  sun->SetEulerAngles({50, -30, 0});
  sun->Add<engine::Light>();
  camera = world.CreateNode("Camera");
  camera->Add<engine::Camera>()->fieldOfView = 55;
  camera->SetPosition({0, 8.5f, -6.7f});
  camera->SetEulerAngles({30, 0, 0});
  return render;
}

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
  engine::Node* camera = nullptr;
  engine::RenderSystem& render = DrawAsTheRunCamera(*world, *context.Value(), camera);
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

/// A rear hit sets the hit car smoking as it drives on just ahead of the player: seen from the run camera, what
/// streams back from it is pale smoke in the air, not a row of dark stains on the road. Once the hit's fire and
/// debris are over, the smoke lightens the road it passes over and darkens next to none of it.
TEST_F(RunContentFixture, AHitCarsSmokeTrailsPaleAboveTheRoad) {
  auto context = engine::GraphicsContext::CreateOffscreen(960, 640);
  ASSERT_TRUE(context) << context.Error();
  engine::Node* camera = nullptr;
  engine::RenderSystem& render = DrawAsTheRunCamera(*world, *context.Value(), camera);
  for (int i = 0; i < 14; ++i) {
    engine::Node* road = world->CreateNode("Road");
    road->SetPosition({0, 0, -30.0f + 20.0f * static_cast<float>(i)});
    auto* mesh = road->Add<engine::MeshRenderer>();
    mesh->mesh = world->Assets().Load<engine::Mesh>("models/test/road_straight.glb");
    mesh->materials = {world->Assets().Load<engine::Material>("materials/run/paint.xml")};
  }
  world.Step(2);
  const engine::Image road = render.ReadPixels();

  pool->poolList = {Record(ObjectType::Explosion, {"prefabs/effects/explosion.xml"}, 1),
                    Record(ObjectType::Smoke, {"prefabs/effects/smoke.xml"}, 1)};
  pool->AddNewItems({});
  engine::Node* car = world->CreateNode("HitCar");
  car->SetPosition({-3.2375f, 0, 10});
  pool->RequestEffect(car, {0, 0, 0}, ObjectType::Explosion, true);
  pool->RequestEffect(car, {0, 0, 0}, ObjectType::Smoke, true);
  // A second and a half on, the car and the camera at one pace: the fire is out and the debris has fallen, both
  // smokes still stream. They go on by two lengths of the road, whose picture is then the one taken before.
  const engine::Vec3 step(0, 0, 40.0f / 90);
  for (int frame = 0; frame < 90; ++frame) {
    car->SetPosition(car->Position() + step);
    camera->SetPosition(camera->Position() + step);
    world.Step();
  }
  const engine::Image smoke = render.ReadPixels();
  if (const char* shots = std::getenv("TORVANE_SHOTS")) (void)smoke.WritePng(std::string(shots) + "/run_hit_smoke.png");
  const auto luma = [](const engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  int darker = 0;
  int lighter = 0;
  for (int y = 0; y < 640; y += 2) {
    for (int x = 0; x < 960; x += 2) {
      const float was = luma(road.Pixel(x, y));
      const float change = luma(smoke.Pixel(x, y)) - was;
      // Smoke in front of a white marking dims it a little, as any haze would; the asphalt is what must not darken.
      if (change < -0.04f && was < 0.6f) ++darker;
      if (change > 0.04f) ++lighter;
    }
  }
  EXPECT_GT(lighter, 400) << "the smoke shows";
  EXPECT_LT(darker, lighter / 100) << darker << " darkened samples against " << lighter << " lightened";
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
