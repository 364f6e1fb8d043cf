#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

#include <cstdlib>

namespace engine::testing {
namespace {

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1);

/// An atlas of a popup's kit, one pixel a unit: a half-black shade (0, 0, 16, 16), a green chip (16, 0, 16, 16), and
/// a panel (32, 0, 32, 32) whose two-pixel rim is clear and whose blue face darkens to the left.
class Occlusion : public RenderFixture {
 protected:
  void WriteKit() {
    WriteKitAtlas([](int) { return kGreen; });
  }

  std::shared_ptr<Sprite> Kit(const char* name) {
    return world->Assets().Load<Sprite>(std::string("sprites/kit.json#") + name);
  }

  Camera* Interface(float depth, int layer) {
    Camera* camera = AddCamera(Vec3(0, 0, 0), depth);
    camera->orthographic = true;
    camera->size = kHeight / 2.0f;  // one unit a pixel
    camera->cullingMask = LayerMask::Of(layer);
    return camera;
  }

  SpriteRenderer* AddSprite(const char* name, const char* sprite, const Vec2& size, int order) {
    Node* node = world->CreateNode(name);
    auto* renderer = node->Add<SpriteRenderer>();
    renderer->sprite = Kit(sprite);
    renderer->drawMode = SpriteDrawMode::Sliced;
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
  }
};

// An atlas that a scene names is neither decoded nor sent until something prepares or draws from it; the one decode
// that sends it tells each sprite what it looks like.
TEST_F(Occlusion, AnAtlasTellsWhichSpritesAreOneColourAndWhereTheyAreOpaqueAsItFirstGoesToTheGpu) {
  WriteKit();
  const auto shade = Kit("shade"), chip = Kit("chip"), panel = Kit("panel");
  ASSERT_TRUE(shade && chip && panel);
  EXPECT_FALSE(shade->texture->OnGpu());
  EXPECT_FALSE(shade->flatColor || chip->opaque) << "nothing is learnt before the rows are read";
  shade->texture->Prepare();
  EXPECT_TRUE(shade->texture->OnGpu());
  EXPECT_FALSE(shade->texture->LookPending());
  ASSERT_TRUE(shade->flatColor);
  EXPECT_NEAR(shade->flatColor->a, 128 / 255.0f, 1e-6f);
  EXPECT_FALSE(shade->opaque) << "nowhere fully opaque";
  ASSERT_TRUE(chip->flatColor && chip->opaque);
  // Past the edges the atlas repeats them, so a span that reaches out reads the edge.
  EXPECT_TRUE(chip->opaque->Cover(-1, -1, 17, 17));
  EXPECT_FALSE(panel->flatColor) << "its face is a gradient";
  ASSERT_TRUE(panel->opaque);
  EXPECT_TRUE(panel->opaque->Cover(2, 2, 30, 30));
  EXPECT_FALSE(panel->opaque->Cover(1, 2, 30, 30)) << "the clear rim";
  EXPECT_FALSE(panel->opaque->Cover(2, 2, 30, 31)) << "the clear rim";
  EXPECT_FALSE(panel->opaque->Cover(10, 10, 10, 20)) << "an empty span";
}

// An atlas far taller than the strips its rows are decoded and sent in: bands of red, green, blue and white, 384 rows
// each, whose left half is clear in the blue band. What a sprite learns and what it draws must not depend on where
// the strips break.
TEST_F(Occlusion, ATallAtlasIsLookedAtAndSentWholeThoughItIsDecodedInStrips) {
  constexpr int kAtlasWidth = 64, kBand = 384;
  const Color bands[] = {kRed, kGreen, kBlue, Color(1, 1, 1)};
  Image image(kAtlasWidth, 4 * kBand);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < kAtlasWidth; ++x) {
      const bool clear = y / kBand == 2 && x < kAtlasWidth / 2;
      image.SetPixel(x, y, clear ? Color(0, 0, 0, 0) : bands[y / kBand]);
    }
  }
  WriteFile("sprites/tall.png", image.EncodePng());
  WriteFile("sprites/tall.json", std::string(R"({"image": "tall.png", "pixelsPerUnit": 1, "sprites": {
      "green": {"x": 0, "y": 400, "w": 64, "h": 300},
      "seam": {"x": 0, "y": 700, "w": 64, "h": 100},
      "half": {"x": 0, "y": 480, "w": 64, "h": 400},
      "blue_white": {"x": 40, "y": 1100, "w": 24, "h": 104}}})"));
  const auto sprite = [&](const char* name) {
    return world->Assets().Load<Sprite>(std::string("sprites/tall.json#") + name);
  };
  const auto green = sprite("green"), seam = sprite("seam"), half = sprite("half"), blueWhite = sprite("blue_white");
  ASSERT_TRUE(green && seam && half && blueWhite);
  green->texture->Prepare();
  ASSERT_TRUE(green->flatColor);
  EXPECT_TRUE(Near(*green->flatColor, kGreen));
  EXPECT_FALSE(seam->flatColor) << "green above, blue below";
  ASSERT_TRUE(half->opaque);
  EXPECT_TRUE(half->opaque->Cover(0, 0, 64, 288)) << "wholly opaque down to the blue band, at its row 288";
  EXPECT_FALSE(half->opaque->Cover(0, 0, 64, 289)) << "the blue band's clear half";
  EXPECT_TRUE(half->opaque->Cover(32, 0, 64, 400));

  // Drawn one pixel a unit: the upper half blue and the lower white, from rows of the atlas's last strips.
  Interface(0, 0);
  Node* node = world->CreateNode("blue_white");
  auto* renderer = node->Add<SpriteRenderer>();
  renderer->sprite = blueWhite;
  renderer->size = Vec2(24, 104);
  const Image frame = Frame();
  EXPECT_TRUE(Near(frame.Pixel(kWidth / 2, kHeight / 2 - 30), kBlue));
  EXPECT_TRUE(Near(frame.Pixel(kWidth / 2, kHeight / 2 + 30), Color(1, 1, 1)));
  EXPECT_TRUE(world.errors.empty());
}

// The shade, a chip under the panel's face and the panel, over a world box: drawn in one camera, what the face
// hides is skipped or cut away; drawn with the panel in a camera of its own, nothing is. The pictures are the same.
TEST_F(Occlusion, WhatAnOpaqueFaceHidesIsNotDrawnAndThePictureStaysTheSame) {
  WriteKit();
  constexpr int kPanelLayer = 6;
  Camera* camera = Interface(0, 0);
  camera->background = kRed;
  AddBox("world", Vec3(0, 0, 8), Vec3(120, 200, 1), Flat(kGreen, ShaderKind::Sprite));
  AddSprite("shade", "shade", Vec2(400, 300), 0);
  AddSprite("chip", "chip", Vec2(16, 16), 1)->GetNode()->SetPosition(Vec3(10, 5, 0));
  SpriteRenderer* panel = AddSprite("panel", "panel", Vec2(100, 80), 2);
  const Image together = Frame();
  Keep(together, "occlusion.png");
  // The chip lies wholly under the face, and the shade is drawn in four pieces around it.
  EXPECT_EQ(render->LastFrame().triangles, 12 + 8 + 18);

  panel->GetNode()->SetLayer(kPanelLayer);
  Camera* own = Interface(1, kPanelLayer);
  own->clear = ClearMode::Nothing;
  own->testsEarlierDepth = false;
  const Image apart = Frame();
  EXPECT_EQ(render->LastFrame().triangles, 12 + 8 + 2 + 18) << "the chip's own face cuts the shade now";
  ASSERT_EQ(together.rgba.size(), apart.rgba.size());
  int differing = 0;
  for (size_t i = 0; i < together.rgba.size(); ++i) differing += together.rgba[i] != apart.rgba[i];
  EXPECT_EQ(differing, 0);
  // And the picture is the one meant: shaded red and green outside the panel, its face inside.
  EXPECT_TRUE(Near(together.Pixel(4, 4), Color(0.5f, 0, 0)));
  EXPECT_TRUE(Near(together.Pixel(kWidth / 2 + 20, 4), Color(0, 0.5f, 0)));
  EXPECT_TRUE(Near(together.Pixel(kWidth / 2 - 55, kHeight / 2), Color(0, 0.5f, 0)));
  EXPECT_NEAR(together.Pixel(kWidth / 2, kHeight / 2).b, 0.7f, 0.06f);
}

TEST_F(Occlusion, SpritesSkipTheDepthTestOnlyWhereNothingNearerWasDrawn) {
  WriteKit();
  Camera* camera = Interface(0, 0);
  camera->background = kRed;
  AddBox("wall", Vec3(0, 0, 5), Vec3(60, 200, 1), Flat(kBlue, ShaderKind::Sprite));
  // Behind the wall on its left half, in front of nothing on the right.
  AddSprite("behind", "chip", Vec2(40, 20), 0)->GetNode()->SetPosition(Vec3(-20, 0, 10));
  AddSprite("beside", "chip", Vec2(40, 20), 0)->GetNode()->SetPosition(Vec3(50, 0, 10));
  const Image image = Frame();
  Keep(image, "depth.png");
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 - 20, kHeight / 2), kBlue));
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 + 50, kHeight / 2), kGreen));

  // Over it, an interface camera that does not test what earlier cameras left: its own meshes still hide what
  // lies behind them.
  const int kInterfaceLayer = 5;
  Camera* ui = Interface(1, kInterfaceLayer);
  ui->clear = ClearMode::Nothing;
  ui->testsEarlierDepth = false;
  SpriteRenderer* over = AddSprite("over", "chip", Vec2(20, 20), 0);
  over->GetNode()->SetPosition(Vec3(0, 30, 2));
  over->GetNode()->SetLayer(kInterfaceLayer);
  SpriteRenderer* hidden = AddSprite("hidden", "chip", Vec2(20, 20), 0);
  hidden->GetNode()->SetPosition(Vec3(0, -30, 10));
  hidden->GetNode()->SetLayer(kInterfaceLayer);
  AddBox("cover", Vec3(0, -30, 5), Vec3(30, 30, 1), Flat(kRed, ShaderKind::Sprite))
      ->GetNode()
      ->SetLayer(kInterfaceLayer);
  const Image layered = Frame();
  EXPECT_TRUE(Near(layered.Pixel(kWidth / 2, kHeight / 2 - 30), kGreen));
  EXPECT_TRUE(Near(layered.Pixel(kWidth / 2, kHeight / 2 + 30), kRed));
}

}  // namespace
}  // namespace engine::testing
