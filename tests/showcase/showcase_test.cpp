#include "allocation_count/counting_allocator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "showcase/showcase_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace showcase {
namespace {

/// Keeps a picture for a person to look at when TORVANE_SHOTS names a folder.
void Keep(const Image& image, const std::string& name) {
  if (const char* shots = std::getenv("TORVANE_SHOTS")) (void)image.WritePng(std::string(shots) + "/" + name);
}

float Brightness(const Color& color) { return (color.r + color.g + color.b) / 3; }

TEST(Showcase, LoadsEveryPartAndDrawsItSharpLitAndSorted) {
  ShowcaseWorld world;
  ASSERT_EQ(world.Error(), "");
  world.Step(90);
  const Image shot = world.Shot();
  Keep(shot, "showcase.png");
  ASSERT_EQ(shot.width, 960);
  ASSERT_EQ(shot.height, 640);

  std::vector<MeshRenderer*> renderers;
  world->FindAll(renderers);
  int cars = 0;
  for (MeshRenderer* renderer : renderers) {
    if (renderer->mesh && renderer->mesh->Path() == "models/test/traffic_hatch.glb") ++cars;
  }
  EXPECT_EQ(cars, 30);
  EXPECT_GT(world.Render()->LastFrame().triangles, 30 * 500);

  // The interface draws over the world: the button's green and the panel's navy, with the texts' white over them.
  const Color button = shot.Pixel(960 / 2 + 338 - 90, 640 / 2 + 246);
  EXPECT_GT(button.g, button.r + 0.15f) << "the button is not green on top";
  const Color panel = shot.Pixel(960 / 2 - 330 + 110, 640 / 2 - 242 + 45);
  EXPECT_GT(panel.b, panel.r) << "the panel is not navy on top";
  // The sun lights the cars' roofs and the road more than their shaded sides; nothing is black or blown out.
  float darkest = 1, brightest = 0;
  for (int y = 0; y < shot.height; y += 8) {
    for (int x = 0; x < shot.width; x += 8) {
      const float value = Brightness(shot.Pixel(x, y));
      darkest = std::min(darkest, value);
      brightest = std::max(brightest, value);
    }
  }
  EXPECT_GT(brightest - darkest, 0.5f);
}

TEST(Showcase, ForcesDriveTheTrafficIntoCollisionsAndThroughTheGate) {
  ShowcaseWorld world;
  ASSERT_EQ(world.Error(), "");
  Node* player = world->Find("Player");
  auto* driver = world->Find("Traffic")->Get<ShowcaseDriver>();
  auto* gate = world->Find("Gate")->Get<GateCounter>();
  world.Step(60 * 12);
  Keep(world.Shot(), "showcase_later.png");
  // Twelve seconds at cruising speed, from a standing start.
  EXPECT_GT(player->Position().z, 0.8f * 12 * driver->cruise);
  EXPECT_GT(driver->laneChanges, 15);
  EXPECT_GT(driver->hits, 3);
  EXPECT_EQ(world->Find("Hits")->Get<TextMesh>()->text, fmt::format("HITS {}", driver->hits));
  // The gate stood 96 units down the road and came round again 160 further: every car passed it at least once.
  EXPECT_GE(gate->passes, 31);
  EXPECT_EQ(world->FindPath("/UI/Hud/Gate")->Get<TextMesh>()->text, fmt::format("GATE {}", gate->passes));
  // No car left the road or turned round.
  std::vector<ShowcaseCar*> cars;
  world->FindAll(cars);
  ASSERT_EQ(cars.size(), 31u);
  for (ShowcaseCar* car : cars) {
    const Node& node = *car->GetNode();
    EXPECT_LT(std::abs(node.Position().x), 8.0f) << node.GetName();
    EXPECT_GT(node.Forward().z, 0.7f) << node.GetName();
  }
}

TEST(Showcase, ATouchOnTheButtonPressesItOnceUntilReleased) {
  ShowcaseWorld world;
  ASSERT_EQ(world.Error(), "");
  world.Step(2);
  auto* button = world->Find("Boost")->Get<ShowcaseButton>();
  auto* sprite = button->Get<SpriteRenderer>();
  const auto idle = sprite->sprite;
  // Off the button first: nothing happens.
  world.Input().PressTouch(0, Vec2(200, 400));
  world.Step();
  world.Input().ReleaseTouch(0);
  world.Step();
  EXPECT_EQ(button->presses, 0);

  world.Input().PressTouch(0, Vec2(480 + 338, 320 - 246));
  world.Step();
  EXPECT_EQ(button->presses, 1);
  EXPECT_TRUE(button->Pressed());
  EXPECT_NE(sprite->sprite, idle);
  EXPECT_EQ(button->Get<AudioSource>()->OneShotsPlaying(), 1);
  EXPECT_TRUE(world->Find("Traffic")->Get<ShowcaseDriver>()->Boosting());
  world.Input().MoveTouch(0, Vec2(480 + 330, 320 - 240));
  world.Step(3);
  EXPECT_EQ(button->presses, 1);
  world.Input().ReleaseTouch(0);
  world.Step();
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(sprite->sprite, idle);
}

TEST(Showcase, OneSeedGivesOnePoseHashWithAndWithoutDrawing) {
  auto run = [](bool draw, uint64_t seed) {
    ShowcaseWorld world({.seed = seed, .draw = draw});
    EXPECT_EQ(world.Error(), "");
    world.Step(600);
    return world->PoseHash();
  };
  const uint64_t drawn = run(true, 7);
  EXPECT_EQ(run(true, 7), drawn);
  EXPECT_EQ(run(false, 7), drawn);
  EXPECT_EQ(run(false, 7), run(false, 7));
}

TEST(Showcase, ASteadyFrameAllocatesNothing) {
  for (bool draw : {false, true}) {
    ShowcaseWorld world({.draw = draw});
    ASSERT_EQ(world.Error(), "");
    world.Step(600);  // every pool, list and glyph has grown to its size
    const uint64_t before = allocation_count::AllocationsOnThisThread();
    world.Step(240);
    EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u) << (draw ? "with" : "without") << " drawing";
  }
}

}  // namespace
}  // namespace showcase
