/*
 * Draws the same car six times offscreen, once plain and once per effect, and counts the pixels
 * that differ from the plain picture. PictureFolder joins baked content and test data into one
 * temporary content root, which needs both environment variables. Each shot builds its own world
 * on a shared graphics context, lets the effect play while the car moves, then reads the pixels
 * back. The comparison runs after all the shots are taken.
 */
#include "engine/physics/rigidbody.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/run/player/player_fx.h"
#include "game/track/location_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace player_testing {
namespace {

/// The baked models and prefabs, and the test road's scene.
class PictureFolder {
 public:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder.
  PictureFolder() : folder_(std::filesystem::temp_directory_path() / ("torvane-car-" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    const char* content = std::getenv("TORVANE_CONTENT");
    const char* source = std::getenv("TORVANE_SOURCE");
    // Clears what an earlier process with the same id may have left; creating a link over an
    // existing one would throw.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (content) {
      fs::create_directory_symlink(fs::path(content) / "models", folder_ / "models");
      fs::create_directory_symlink(fs::path(content) / "prefabs", folder_ / "prefabs");
      fs::create_directory_symlink(fs::path(content) / "materials", folder_ / "materials");
      fs::create_directory_symlink(fs::path(content) / "sounds", folder_ / "sounds");
    }
    if (source) fs::create_directory_symlink(fs::path(source) / "tests/data/track", folder_ / "track");
    ready_ = content && source;
  }
  // remove_all deletes the links themselves and does not follow them, so the content and source
  // folders stay untouched.
  ~PictureFolder() { std::filesystem::remove_all(folder_); }
  bool Ready() const { return ready_; }
  std::string Path() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
  bool ready_ = false;
};

/// Europe's first car drawn on the test road by the follow camera, in each state whose look must be felt; the
/// effect must change the picture against the plain car.
TEST(CarPicture, ShowsTurboSlipstreamJumpShieldAndMagnet) {
  PictureFolder folder;
  ASSERT_TRUE(folder.Ready());
  auto context = engine::GraphicsContext::CreateOffscreen(960, 640);
  ASSERT_TRUE(context) << context.Error();
  struct Shot {
    const char* name;
    std::function<void(engine::Node* car)> set;
  };
  // The plain car must stay first: images[0] is the reference, and images and shots share their
  // index in the comparison.
  const Shot shots[] = {
      {"plain", [](engine::Node*) {}},
      {"turbo", [](engine::Node* car) { car->Send(engine::Name("ActivateTurboFx"), true); }},
      {"slipstream", [](engine::Node* car) { car->Send(engine::Name("ActivateDraftFx"), true); }},
      {"jump",
       [](engine::Node* car) {
         car->SetLocalPosition({0, 3, 0});
         car->SetLocalEulerAngles({-12, 0, 0});
       }},
      {"shield", [](engine::Node* car) { car->Send(engine::Name("ActivateShieldFx"), true); }},
      {"magnet", [](engine::Node* car) { car->Send(engine::Name("ActivateMagnetFx"), true); }},
  };
  std::vector<engine::Image> images;
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // A static call, made ahead of each new world so that camera effect state does not carry over
    // from the previous shot.
    PlayerFx::ResetCameraTurboFx();
    engine::testing::TestWorld world(folder.Path());
    auto& render = world->AddSystem(std::make_unique<engine::RenderSystem>(*world, *context.Value()));
    world->SetRender(&render);
    track_testing::Location location(*world);
    ASSERT_TRUE(location.car);
    // Hides the test road's own car, which then serves as the moving parent of the prefab drawn in
    // its place.
    location.car->Get<engine::MeshRenderer>()->SetEnabled(false);
    engine::Node* car = world->Instantiate("prefabs/cars/car_1_europe.xml", location.car);
    ASSERT_TRUE(car);
    car->SetTag(engine::Name());
    // Without a rigid body of its own the prefab simply follows its parent, which the loop below
    // moves by hand.
    car->RemoveNow(car->Get<engine::Rigidbody>());
    location.StartRun();
    // One frame runs before the effect is asked for, so the car's components have started when the
    // message arrives.
    world.Step();
    shot.set(car);
    // Gives the effects 90 frames to build up while the parent travels from z 5 to 111.8. The
    // jump's height and tilt survive this, being local to the parent.
    for (int frame = 0; frame < 90; ++frame) {
      location.car->SetPosition({0, 0, 5 + frame * 1.2f});
      world.Step();
    }
    if (const PlayerFx* fx = car->Get<PlayerFx>(); fx && std::string(shot.name) == "turbo") {
      const auto* streaks = fx->FrontTurboInstance()->Get<engine::ParticleSystem>();
      EXPECT_TRUE(streaks && streaks->IsPlaying() && streaks->IsAlive());
    }
    images.push_back(render.ReadPixels());
    if (const char* dir = std::getenv("TORVANE_SHOTS")) {
      (void)images.back().WritePng(std::string(dir) + "/car_" + shot.name + ".png");
    }
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
  }
  // Each effect changes the picture around the car.
  for (size_t i = 1; i < images.size(); ++i) {
    int changed = 0;
    for (int y = 200; y < 640; y += 4) {
      // Samples every fourth pixel of the middle half of the width, from row 200 on: 120 columns
      // by 110 rows, 13,200 samples. More than 40 must differ, about 0.3% of them.
      for (int x = 240; x < 720; x += 4) {
        const engine::Color a = images[0].Pixel(x, y);
        const engine::Color b = images[i].Pixel(x, y);
        // The three channel differences are added up: 0.06 in each makes 0.18 and counts, 0.04 in
        // each makes 0.12 and does not. Small shading noise is thus ignored.
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f) ++changed;
      }
    }
    EXPECT_GT(changed, 40) << shots[i].name << " looks like the plain car";
  }
}

}  // namespace
}  // namespace player_testing
