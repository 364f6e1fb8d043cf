#include "allocation_count/counting_allocator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_scroller.h"
#include "render_fixture.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <functional>
#include <vector>

namespace engine::testing {
namespace {

using Drawing = RenderFixture;

const Color kRed(1, 0, 0), kGreen(0, 1, 0), kBlue(0, 0, 1), kBlack(0, 0, 0);

TEST_F(Drawing, ReadBackRowsRunTopDownAndViewportsSplitTheScreen) {
  Camera* bottom = AddCamera(Vec3(0, 0, -10));
  bottom->viewport = Vec4(0, 0, 1, 0.5f);
  bottom->background = kRed;
  Camera* top = AddCamera(Vec3(0, 0, -10), 1);
  top->viewport = Vec4(0, 0.5f, 1, 0.5f);
  top->background = kBlue;
  const Image image = Frame();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2, 2), kBlue));
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2, kHeight - 3), kRed));
  EXPECT_TRUE(Near(image.Halved().Pixel(kWidth / 4, 1), kBlue));
}

TEST_F(Drawing, WorkInAPassingContextLeavesThisContextsFrameAsItWasAndTheProgramsDrawOn) {
  AddCamera(Vec3(0, 0, -10))->background = kRed;
  AddBox("box", Vec3(0), Vec3(2, 2, 1), Flat(kGreen, ShaderKind::Lit));
  const Color lit = Frame().Pixel(kWidth / 2, kHeight / 2);
  ASSERT_TRUE(Near(lit, kGreen, 0.5f));
  GLint framebuffer = -1;
  bool ran = false;
  ASSERT_TRUE(Context().RunInPassingContext([&] {
    ran = true;
    // This context draws into a framebuffer of its own; the passing one has none bound, and what it clears is not
    // this context's.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
  }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(framebuffer, 0);
  const Image kept = render->ReadPixels();
  EXPECT_TRUE(Near(kept.Pixel(kWidth / 2, kHeight / 2), lit, 0.01f));
  EXPECT_TRUE(Near(kept.Pixel(2, 2), kRed));
  // The programs, compiled in such a context and taken here from their binaries, draw on as before.
  AddBox("nearer", Vec3(0, 0, -3), Vec3(0.5f, 0.5f, 0.5f), Flat(kBlue));
  const Image next = Frame();
  EXPECT_TRUE(Near(next.Pixel(kWidth / 2 + 7, kHeight / 2), lit, 0.01f));
  EXPECT_TRUE(Near(next.Pixel(kWidth / 2, kHeight / 2), kBlue));
}

TEST_F(Drawing, NearerOpaqueObjectsHideFartherOnesWhateverTheirOrder) {
  AddCamera(Vec3(0, 0, -10));
  // About 11 pixels a unit at the red box, 7 at the green one.
  AddBox("near", Vec3(0, 0, 0), Vec3(2, 2, 1), Flat(kRed));
  AddBox("far", Vec3(0, 0, 5), Vec3(8, 8, 1), Flat(kGreen));
  AddBox("nearer", Vec3(0, 0, -3), Vec3(0.5f, 0.5f, 0.5f), Flat(kBlue));
  const Image image = Frame();
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2, kHeight / 2), kBlue));
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 + 7, kHeight / 2), kRed));
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 + 20, kHeight / 2), kGreen));
  EXPECT_EQ(render->LastFrame().drawCalls, 3);
  EXPECT_EQ(render->LastFrame().triangles, 36);
}

TEST_F(Drawing, CamerasSkipLayersOutsideTheirMaskAndObjectsOutsideTheirView) {
  Camera* camera = AddCamera(Vec3(0, 0, -10));
  MeshRenderer* hidden = AddBox("hidden", Vec3(0, 0, 0), Vec3(2, 2, 1), Flat(kRed));
  hidden->GetNode()->SetLayer(3);
  AddBox("behind", Vec3(0, 0, -20), Vec3(2, 2, 1), Flat(kGreen));
  AddBox("aside", Vec3(50, 0, 0), Vec3(2, 2, 1), Flat(kGreen));
  camera->cullingMask.bits = ~(1u << 3);
  Image image = Frame();
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2, kHeight / 2), kBlack));
  EXPECT_EQ(render->LastFrame().drawCalls, 0);

  camera->cullingMask = LayerMask::Of(3);
  image = Frame();
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2, kHeight / 2), kRed));
  EXPECT_EQ(render->LastFrame().drawCalls, 1);
}

TEST_F(Drawing, AnOrthographicInterfaceCameraDrawsOnTopAndSpritesFollowSortingOrder) {
  constexpr int kInterfaceLayer = 5;
  AddCamera(Vec3(0, 0, -10))->cullingMask.bits = ~(1u << kInterfaceLayer);
  AddBox("world", Vec3(0, 0, 0), Vec3(20, 20, 1), Flat(kGreen));
  Camera* ui = AddCamera(Vec3(0, 0, 0), 10);
  ui->cullingMask = LayerMask::Of(kInterfaceLayer);
  ui->orthographic = true;
  ui->size = kHeight / 2.0f;  // one unit a pixel
  ui->clear = ClearMode::Depth;

  auto white = std::make_shared<Sprite>();
  Image pixel(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixel.SetPixel(x, y, Color(1, 1, 1, 1));
  white->texture = std::make_shared<Texture>(std::move(pixel));
  white->rect = Vec4(0, 0, 4, 4);
  white->pixelsPerUnit = 0.1f;  // 40 x 40 units
  auto addSprite = [&](const char* name, const Vec3& position, const Color& color, int order) {
    Node* node = world->CreateNode(name);
    node->SetPosition(position);
    node->SetLayer(kInterfaceLayer);
    auto* sprite = node->Add<SpriteRenderer>();
    sprite->sprite = white;
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
  };
  // The higher order wins even though it stands farther away; z = 0 lies on the camera's own plane.
  addSprite("front", Vec3(0, 0, 0), kRed, 1);
  addSprite("back", Vec3(10, 0, 5), kBlue, 2);
  const Image image = Frame();
  Keep(image, "interface.png");
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 - 15, kHeight / 2), kRed));
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 + 5, kHeight / 2), kBlue));
  EXPECT_TRUE(Near(image.Pixel(kWidth / 2 - 60, kHeight / 2), kGreen));
}

TEST_F(Drawing, SpritesOfOneTextureShareACallUnlessThatWouldChangeWhatIsOnTop) {
  Camera* ui = AddCamera(Vec3(0, 0, 0));
  ui->orthographic = true;
  ui->size = kHeight / 2.0f;  // one unit a pixel
  auto whiteSprite = [] {
    auto sprite = std::make_shared<Sprite>();
    Image pixels(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) pixels.SetPixel(x, y, Color(1, 1, 1, 1));
    sprite->texture = std::make_shared<Texture>(std::move(pixels));
    sprite->rect = Vec4(0, 0, 4, 4);
    sprite->pixelsPerUnit = 0.1f;  // 40 x 40 units
    return sprite;
  };
  auto kit = whiteSprite(), other = whiteSprite();
  auto addSprite = [&](const char* name, float x, const std::shared_ptr<Sprite>& sprite, const Color& color,
                       int order) {
    Node* node = world->CreateNode(name);
    node->SetPosition(Vec3(x, 0, 1));
    auto* renderer = node->Add<SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->color = color;
    renderer->sortingOrder = order;
  };
  // A chain of overlaps, left to right: under, over (another texture), top. Top shares under's texture but may not
  // join its call, or over would cover it. The faded one touches nothing, so it joins under's call.
  addSprite("under", -50, kit, kRed, 0);
  addSprite("over", -30, other, kBlue, 1);
  addSprite("top", -10, kit, kGreen, 2);
  addSprite("faded", 50, kit, Color(1, 1, 1, 0.5f), 1);
  const Image image = Frame();
  Keep(image, "batching.png");
  const int middle = kWidth / 2, row = kHeight / 2;
  EXPECT_TRUE(Near(image.Pixel(middle - 60, row), kRed));
  EXPECT_TRUE(Near(image.Pixel(middle - 45, row), kBlue));
  EXPECT_TRUE(Near(image.Pixel(middle - 20, row), kGreen));
  EXPECT_TRUE(Near(image.Pixel(middle + 50, row), Color(0.5f, 0.5f, 0.5f)));
  EXPECT_EQ(render->LastFrame().drawCalls, 3);
  EXPECT_EQ(render->LastFrame().triangles, 8);
}

TEST_F(Drawing, TintAndAlphaArePerRendererAndLeaveTheSharedMaterialAlone) {
  AddCamera(Vec3(0, 0, -10));
  auto shared = Flat(Color(1, 1, 1));
  AddBox("background", Vec3(0, 0, 5), Vec3(20, 20, 1), Flat(kBlue));
  MeshRenderer* faded = AddBox("faded", Vec3(-2, 0, 0), Vec3(2, 2, 1), shared);
  MeshRenderer* tinted = AddBox("tinted", Vec3(2, 0, 0), Vec3(2, 2, 1), shared);
  faded->SetAlpha(0.5f);
  tinted->color = kRed;
  const Image image = Frame();
  const int left = kWidth / 2 - 17, right = kWidth / 2 + 17;
  EXPECT_TRUE(Near(image.Pixel(left, kHeight / 2), Color(0.5f, 0.5f, 1)));
  EXPECT_TRUE(Near(image.Pixel(right, kHeight / 2), kRed));
  EXPECT_EQ(shared->color, Color(1, 1, 1));

  // A renderer's own copy changes it alone.
  shared->SetFloat("_EnvTimer", 1);
  Material* own = tinted->GetMaterial();
  own->color = kGreen;
  tinted->color = Color(1, 1, 1);
  own->SetFloat("_EnvTimer", 2);
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(faded->SharedMaterial().get(), shared.get());
  EXPECT_EQ(shared->GetFloat("_EnvTimer"), 1);
  EXPECT_TRUE(Near(Frame().Pixel(right, kHeight / 2), Color(0, 1, 0)));
}

TEST_F(Drawing, ATextureScrollerMovesItsOwnMaterialsOffsetOnScaledTimeAndWrapsIt) {
  auto shared = Flat(Color(1, 1, 1));
  MeshRenderer* water = AddBox("water", Vec3(0, 0, 0), Vec3(2, 2, 1), shared);
  auto* scroller = water->GetNode()->Add<TextureScroller>();
  scroller->speed = Vec2(0.75f, -0.25f);
  world.Step(30, 1.0 / 30);  // a second
  world.Step(15, 1.0 / 30);  // and a half
  const Vec2 offset = water->GetMaterial()->textureOffset;
  EXPECT_NEAR(offset.x, 0.125f, 1e-3f) << "1.125 repeats, wrapped";
  EXPECT_NEAR(offset.y, 0.625f, 1e-3f) << "a backward scroll wraps into 0..1 too";
  EXPECT_EQ(shared->textureOffset, Vec2(0, 0)) << "other objects of the material stay still";
  world->Time().SetTimeScale(0);
  world.Step(10, 1.0 / 30);
  EXPECT_NEAR(water->GetMaterial()->textureOffset.x, 0.125f, 1e-3f) << "it stands with the game's time";
}

TEST_F(Drawing, AMaterialsTransformMatrixTurnsItsTextureAboutTheCentre) {
  AddCamera(Vec3(0, 0, -10));
  // Four colours, one a quarter of the face; sampled at the nearest texel so that the quarters stay sharp.
  Image quarters(2, 2);
  const Color colours[2][2] = {{kRed, kGreen}, {kBlue, Color(1, 1, 0)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) quarters.SetPixel(x, y, colours[y][x]);
  auto material = Flat(Color(1, 1, 1));
  material->texture = std::make_shared<Texture>(std::move(quarters), TextureWrap::Clamp, TextureFilter::Nearest);
  AddBox("disc", Vec3(0, 0, 0), Vec3(6, 6, 0.1f), material);
  const int offset = 12;
  const int left = kWidth / 2 - offset, right = kWidth / 2 + offset, up = kHeight / 2 - offset,
            down = kHeight / 2 + offset;
  const auto corners = [&](const Image& image) {
    return std::array<Color, 4>{image.Pixel(left, up), image.Pixel(right, up), image.Pixel(right, down),
                                image.Pixel(left, down)};
  };
  const std::array<Color, 4> still = corners(Frame());
  for (int i = 0; i < 4; ++i) ASSERT_FALSE(Near(still[i], still[(i + 1) % 4])) << "four different quarters";

  const auto turned = [&](float degrees) {
    const Vec3 pivot(0.5f, 0.5f, 0);
    material->SetMatrix(Name("_Transform"), glm::translate(Mat4(1), pivot) *
                                                glm::rotate(Mat4(1), glm::radians(degrees), Vec3(0, 0, 1)) *
                                                glm::translate(Mat4(1), -pivot));
    return corners(Frame());
  };
  // Half a turn about the texture's centre swaps opposite quarters, whichever way the face lays its texture out.
  const std::array<Color, 4> half = turned(180);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(half[i], still[(i + 2) % 4])) << "corner " << i;
  // A quarter turn moves every quarter on by one corner, all the same way.
  const std::array<Color, 4> quarter = turned(90);
  const int step = Near(quarter[0], still[1]) ? 1 : 3;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(quarter[i], still[(i + step) % 4])) << "corner " << i;
  EXPECT_TRUE(Near(turned(360)[0], still[0])) << "a whole turn is where it began";
}

TEST_F(Drawing, TheSunLightsFacesTowardItAndFogFadesTheDistance) {
  AddCamera(Vec3(0, 0, -10));
  Node* sunNode = world->CreateNode("Sun");
  sunNode->SetRotation(LookRotation(Vec3(0, 0, -1)));  // shining toward the camera
  sunNode->Add<Light>()->color = Color(1, 1, 1);
  auto* settings = world->CreateNode("Air")->Add<RenderSettings>();
  settings->ambientSky = settings->ambientGround = Color(0.2f, 0.2f, 0.2f);
  settings->fog = false;
  AddBox("box", Vec3(0, 0, 0), Vec3(2, 2, 2), Flat(Color(1, 1, 1), ShaderKind::Lit));
  // The face toward the camera is in shade: fill only. With the sun behind the camera it is fully lit.
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(0.2f, 0.2f, 0.2f)));
  sunNode->SetRotation(LookRotation(Vec3(0, 0, 1)));
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), Color(1, 1, 1)));

  settings->fog = true;
  settings->fogColor = Color(0.5f, 0.25f, 0);
  settings->fogStart = 0;
  settings->fogEnd = 1;
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), settings->fogColor));
}

/// Frames after which opaque objects that stand still are drawn from one batch.
constexpr int kFramesToSettle = 31;

TEST_F(Drawing, LitObjectsThatStandStillShareACallAndLightAsTheyDoApart) {
  AddCamera(Vec3(0, 0, -10));
  Node* sunNode = world->CreateNode("Sun");
  sunNode->SetRotation(LookRotation(glm::normalize(Vec3(1, -0.5f, 1))));
  sunNode->Add<Light>()->color = Color(0.8f, 0.8f, 0.8f);
  auto* settings = world->CreateNode("Air")->Add<RenderSettings>();
  settings->ambientSky = Color(0.3f, 0.3f, 0.3f);
  settings->ambientGround = Color(0.1f, 0.1f, 0.1f);
  settings->fog = false;
  // Two materials that differ in colour alone, as a body's paint and its windows do.
  auto paint = Flat(Color(1, 0.8f, 0.6f), ShaderKind::Lit);
  auto glass = Flat(Color(0.6f, 0.8f, 1), ShaderKind::Lit);
  // Turned and stretched, so that a normal left in the box's own space would light its faces wrongly.
  MeshRenderer* left = AddBox("left", Vec3(-2.5f, 0, 0), Vec3(2, 2, 2), paint);
  left->GetNode()->SetRotation(glm::angleAxis(glm::radians(35.0f), glm::normalize(Vec3(0.3f, 1, 0))));
  MeshRenderer* right = AddBox("right", Vec3(2.5f, 0, 0), Vec3(2, 2, 2), glass);
  right->GetNode()->SetRotation(glm::angleAxis(glm::radians(-50.0f), Vec3(1, 0, 0)));
  right->GetNode()->SetLocalScale(Vec3(1, 0.6f, 1.4f));
  right->color = Color(0.9f, 1, 0.7f);
  const int row = kHeight / 2, leftX = kWidth / 2 - 22, rightX = kWidth / 2 + 22;

  right->SetEnabled(false);
  const Color leftAlone = Frame().Pixel(leftX, row);
  right->SetEnabled(true);
  left->SetEnabled(false);
  const Color rightAlone = Frame().Pixel(rightX, row);
  left->SetEnabled(true);
  EXPECT_EQ(render->LastFrame().drawCalls, 1);
  // Apart while the world's time stands (a paused game): nothing is joined for a pause.
  world->Time().SetTimeScale(0);
  for (int frame = 0; frame < kFramesToSettle + 3; ++frame) Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 2);
  world->Time().SetTimeScale(1);
  // Nor while the game has turned joining off (its run).
  render->JoinStillDraws(false);
  for (int frame = 0; frame < kFramesToSettle + 3; ++frame) Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 2);
  render->JoinStillDraws(true);
  // Drawn apart until they have stood still a while, then together, from a batch built once and drawn again.
  Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 2);
  Image both;
  for (int frame = 0; frame < kFramesToSettle + 3; ++frame) both = Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 1);
  EXPECT_TRUE(Near(both.Pixel(leftX, row), leftAlone, 0.02f));
  EXPECT_TRUE(Near(both.Pixel(rightX, row), rightAlone, 0.02f));
  // Lit at all, and not alike: the two faces turn different ways to the sun.
  EXPECT_GT(leftAlone.r, 0.15f);
  EXPECT_FALSE(Near(leftAlone, rightAlone));
}

TEST_F(Drawing, AnObjectThatChangesLeavesItsBatchAndIsDrawnAsItIsNow) {
  AddCamera(Vec3(0, 0, -10));
  auto red = Flat(kRed);
  AddBox("a", Vec3(-3, 0, 0), Vec3(1.5f, 1.5f, 1.5f), red);
  MeshRenderer* b = AddBox("b", Vec3(0, 0, 0), Vec3(1.5f, 1.5f, 1.5f), Flat(kRed));
  AddBox("c", Vec3(3, 0, 0), Vec3(1.5f, 1.5f, 1.5f), red);
  // About 9 pixels a unit: a at x 54, b at 80 (and at y 78 once moved down), c at 106.
  const int row = kHeight / 2, atA = kWidth / 2 - 26, atB = kWidth / 2, atC = kWidth / 2 + 26, below = row + 18;
  struct Probe {
    int x, y;
    Color seen;
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    Probe changed, other;
  };
  const Change changes[] = {
      {"moved", [&] { b->GetNode()->SetPosition(Vec3(0, -2, 0)); }, {atB, below, kRed}, {atB, row, kBlack}},
      {"recoloured", [&] { b->materials[0]->color = kGreen; }, {atB, below, kGreen}, {atC, row, kRed}},
      {"tinted", [&] { b->color = Color(1, 0.5f, 1); }, {atB, below, Color(0, 0.5f, 0)}, {atA, row, kRed}},
      {"its mesh edited",
       [&] {
         for (Vertex& vertex : b->mesh->vertices) vertex.SetColor(kBlue);
         b->mesh->Changed();
         b->color = Color(1, 1, 1);
         b->materials[0]->color = Color(1, 1, 1);
       },
       {atB, below, kBlue},
       {atC, row, kRed}},
      {"the material it does not share recoloured",
       [&] { red->color = kBlue; },
       {atA, row, kBlue},
       {atB, below, kBlue}},
  };
  for (const Change& change : changes) {
    for (int frame = 0; frame < kFramesToSettle; ++frame) Frame();
    ASSERT_EQ(render->LastFrame().drawCalls, 1) << change.what;
    change.make();
    const Image now = Frame();
    for (const Probe& probe : {change.changed, change.other})
      EXPECT_TRUE(Near(now.Pixel(probe.x, probe.y), probe.seen)) << change.what << " at " << probe.x << ", " << probe.y;
  }
}

TEST_F(Drawing, AMovingObjectsPartsThatDifferInColourAloneShareACallWhereverItGoes) {
  AddCamera(Vec3(0, 0, -10));
  // One mesh of two parts side by side, a part a material, as a body and its windows.
  MeshRenderer* car = AddBox("car", Vec3(0, 0, 0), Vec3(1.5f, 1.5f, 1.5f), Flat(kRed));
  Mesh& mesh = *car->mesh;
  mesh.vertices.clear();
  mesh.indices.clear();
  mesh.AddBox(Vec3(-1, 0, 0), Vec3(1.5f, 1.5f, 1.5f), Color(1, 1, 1, 1));
  const auto half = static_cast<uint32_t>(mesh.indices.size());
  mesh.AddBox(Vec3(1, 0, 0), Vec3(1.5f, 1.5f, 1.5f), Color(1, 1, 1, 1));
  mesh.subMeshes = {{0, half}, {half, half}};
  mesh.Changed();
  car->materials = {Flat(kRed), Flat(kBlue)};
  const int row = kHeight / 2;
  // Moved and tinted afresh each frame, as a car that flashes when it is hit.
  for (int frame = 0; frame < 4; ++frame) {
    const float x = 0.5f * static_cast<float>(frame), fade = 1 - 0.2f * static_cast<float>(frame);
    car->GetNode()->SetPosition(Vec3(x, 0, 0));
    car->color = Color(fade, 1, 1);
    const Image image = Frame();
    const int middle = kWidth / 2 + static_cast<int>(std::lround(x * 8.8f));
    EXPECT_EQ(render->LastFrame().drawCalls, 1) << "frame " << frame;
    EXPECT_TRUE(Near(image.Pixel(middle - 9, row), Color(fade, 0, 0))) << "frame " << frame;
    EXPECT_TRUE(Near(image.Pixel(middle + 9, row), kBlue)) << "frame " << frame;
  }
}

TEST_F(Drawing, TheMovingDrawsUnderAJoinedRootShareACallAndLookAsTheyDoApart) {
  AddCamera(Vec3(0, 0, -10));
  Node* sunNode = world->CreateNode("Sun");
  sunNode->SetRotation(LookRotation(glm::normalize(Vec3(1, -0.5f, 1))));
  sunNode->Add<Light>()->color = Color(0.8f, 0.8f, 0.8f);
  world->CreateNode("Air")->Add<RenderSettings>()->fog = false;
  // A body and a wheel of its own mesh under it that turns, in two colours, as a car waiting for its run; and a
  // box beside that is not under the root.
  MeshRenderer* body = AddBox("body", Vec3(0, 0, 0), Vec3(2, 1, 3), Flat(Color(1, 0.8f, 0.6f), ShaderKind::Lit));
  MeshRenderer* wheel = AddBox("wheel", Vec3(0, 0, 0), Vec3(1, 1, 1), Flat(Color(0.3f, 0.6f, 1), ShaderKind::Lit));
  wheel->GetNode()->SetParent(body->GetNode());
  wheel->GetNode()->SetLocalPosition(Vec3(1.6f, -0.3f, 0));
  MeshRenderer* other = AddBox("other", Vec3(-4, 0, 0), Vec3(1, 1, 1), Flat(Color(0.5f, 1, 0.5f), ShaderKind::Lit));
  const int row = kHeight / 2, atBody = kWidth / 2 - 4, atWheel = kWidth / 2 + 20, atOther = kWidth / 2 - 42;
  auto pose = [&](int frame) {
    const float step = static_cast<float>(frame);
    body->GetNode()->SetPosition(Vec3(0.1f * step, 0, 0.05f * step));
    wheel->GetNode()->SetLocalRotation(glm::angleAxis(glm::radians(25.0f * step), Vec3(1, 0, 0)));
    other->GetNode()->SetPosition(Vec3(-4, 0.1f * step, 0));
  };
  std::vector<Image> apart;
  for (int frame = 0; frame < 4; ++frame) {
    pose(frame);
    apart.push_back(Frame());
    EXPECT_EQ(render->LastFrame().drawCalls, 3) << "frame " << frame;
  }
  render->JoinMovingDrawsUnder({body->GetNode()});
  for (int frame = 0; frame < 4; ++frame) {
    pose(frame);
    const Image joined = Frame();
    EXPECT_EQ(render->LastFrame().drawCalls, 2) << "frame " << frame;
    for (int x : {atBody, atWheel, atOther}) {
      EXPECT_TRUE(Near(joined.Pixel(x, row), apart[static_cast<size_t>(frame)].Pixel(x, row), 0.02f))
          << "frame " << frame << " at " << x;
    }
  }
  // Lit, and not alike: the wheel turns its faces away from the body's.
  EXPECT_GT(apart.back().Pixel(atBody, row).r, 0.15f);
  EXPECT_FALSE(Near(apart.back().Pixel(atBody, row), apart.back().Pixel(atWheel, row)));
  render->JoinMovingDrawsUnder({});
  pose(5);
  Frame();
  EXPECT_EQ(render->LastFrame().drawCalls, 3);
}

// A light that blinks on in a page standing still adds a draw more than any frame before had: the arrays the render
// system keeps for each draw must already have room for it, or that frame takes from the heap.
TEST_F(Drawing, ADrawMoreThanAnyFrameBeforeTakesNothingFromTheHeapWhileTheListHasRoom) {
  AddCamera(Vec3(0, 0, -10));
  render->JoinStillDraws(false);
  auto mesh = std::make_shared<Mesh>();
  mesh->AddBox(Vec3(0), Vec3(0.2f), Color(1, 1, 1, 1));
  const std::shared_ptr<Material> material = Flat(kRed);
  auto addBox = [&](float x) {
    Node* node = world->CreateNode("light");
    node->SetPosition(Vec3(x, 0, 0));
    auto* renderer = node->Add<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {material};
    return node;
  };
  for (int i = 0; i < 20; ++i) addBox(-3.0f + 0.3f * static_cast<float>(i));
  Node* blinking = addBox(3.2f);
  blinking->SetActive(false);
  for (int i = 0; i < 3; ++i) world.Step();
  blinking->SetActive(true);
  const uint64_t before = allocation_count::AllocationsOnThisThread();
  world.Step();
  EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u);
  EXPECT_EQ(render->LastFrame().drawCalls, 21);
}

// Blended draws of one texture in three batches, the first of them lights that go out: the later batches then come
// to other vertex buffers of the frame than before, and the long one must find one with room for it.
TEST_F(Drawing, ABatchOfBlendedDrawsFindsRoomWhenTheBatchesBeforeItGo) {
  Camera* ui = AddCamera(Vec3(0, 0, 0));
  ui->orthographic = true;
  ui->size = kHeight / 2.0f;
  auto sprite = std::make_shared<Sprite>();
  Image pixels(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.SetPixel(x, y, Color(1, 1, 1, 0.5f));
  sprite->texture = std::make_shared<Texture>(std::move(pixels));
  sprite->rect = Vec4(0, 0, 4, 4);
  sprite->pixelsPerUnit = 1;
  auto addRow = [&](const char* name, int count, float y, int order) {
    Node* row = world->CreateNode(name);
    for (int i = 0; i < count; ++i) {
      Node* node = world->CreateNode(name);
      node->SetParent(row);
      node->SetPosition(Vec3(-70.0f + 6.0f * static_cast<float>(i), y, 1));
      auto* renderer = node->Add<SpriteRenderer>();
      renderer->sprite = sprite;
      renderer->sortingOrder = order;
    }
    return row;
  };
  // Veils of another texture over all of them between the rows keep each row a batch of its own.
  auto veil = std::make_shared<Sprite>(*sprite);
  veil->texture = std::make_shared<Texture>(Image(4, 4));
  veil->pixelsPerUnit = 0.02f;
  for (int order : {1, 3}) {
    auto* renderer = world->CreateNode("veil")->Add<SpriteRenderer>();
    renderer->GetNode()->SetPosition(Vec3(0, 0, 1));
    renderer->sprite = veil;
    renderer->sortingOrder = order;
  }
  Node* lights = addRow("light", 2, 40, 0);
  addRow("short", 2, 0, 2);
  addRow("long", 20, -40, 4);
  for (int frame = 0; frame < 3; ++frame) Frame();
  ASSERT_EQ(render->LastFrame().drawCalls, 5);
  lights->SetActive(false);
  const uint64_t before = allocation_count::AllocationsOnThisThread();
  world.Step();
  EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u);
  EXPECT_EQ(render->LastFrame().drawCalls, 4);
}

TEST_F(Drawing, ParticlesEmitFadeAndClear) {
  AddCamera(Vec3(0, 0, -10));
  Node* node = world->CreateNode("Sparks");
  auto* sparks = node->Add<ParticleSystem>();
  sparks->emissionRate = 0;
  sparks->burstCount = 40;
  sparks->looping = false;
  sparks->duration = 0.1f;
  sparks->lifetime = Vec2(0.5f, 0.5f);
  sparks->startSpeed = Vec2(0, 0);
  sparks->startSize = Vec2(3, 3);
  sparks->startColor = Color(1, 0.6f, 0.1f);
  sparks->endColor = Color(1, 1, 1, 1);
  const Image image = Frame();
  EXPECT_EQ(sparks->ParticleCount(), 40);
  EXPECT_GT(image.Pixel(kWidth / 2, kHeight / 2).r, 0.5f);
  EXPECT_EQ(render->LastFrame().triangles, 80);

  world.Step(40);
  EXPECT_EQ(sparks->ParticleCount(), 0);
  EXPECT_FALSE(sparks->IsAlive());
  sparks->Play();
  world.Step();
  EXPECT_EQ(sparks->ParticleCount(), 40);
  sparks->Clear();
  EXPECT_EQ(sparks->ParticleCount(), 0);
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2, kHeight / 2), kBlack));
}

TEST_F(Drawing, CamerasMapWorldPointsToTheViewportAndBack) {
  Camera* camera = AddCamera(Vec3(0, 0, -10));
  camera->fieldOfView = 90;
  const Vec3 corner = camera->WorldToViewportPoint(Vec3(10 * kWidth / float(kHeight), 10, 0));
  EXPECT_NEAR(corner.x, 1, 1e-4);
  EXPECT_NEAR(corner.y, 1, 1e-4);
  EXPECT_NEAR(corner.z, 10, 1e-4);
  const Vec3 back = camera->ScreenToWorldPoint(Vec3(kWidth / 2.0f, kHeight, 10));
  EXPECT_NEAR(back.y, 10, 1e-3);
  EXPECT_NEAR(back.z, 0, 1e-3);
  camera->orthographic = true;
  camera->size = 5;
  EXPECT_NEAR(camera->WorldToScreenPoint(Vec3(0, 5, 3)).y, kHeight, 1e-3);
}

}  // namespace
}  // namespace engine::testing
namespace engine::testing {
namespace {
TEST_F(Drawing, BlobShadowsDarkenTheGroundUnderObjectsThatCastThem) {
  Camera* camera = AddCamera(Vec3(0, 10, 0));
  camera->GetNode()->SetEulerAngles(Vec3(90, 0, 0));
  auto ground = std::make_shared<Mesh>();
  ground->AddPlane(Vec3(0), Vec2(40, 40), Color(1, 1, 1));
  auto* floor = world->CreateNode("Ground")->Add<MeshRenderer>();
  floor->mesh = ground;
  floor->materials = {Flat(Color(1, 1, 1))};
  MeshRenderer* box = AddBox("box", Vec3(0, 0.5f, 0), Vec3(1, 1, 1), Flat(kRed));
  box->castShadow = true;
  Image image = Frame();
  Keep(image, "shadow.png");
  EXPECT_EQ(render->LastFrame().drawCalls, 3);
  const Color beside = image.Pixel(kWidth / 2 + 7, kHeight / 2);
  EXPECT_LT(beside.r, 0.9f);
  EXPECT_TRUE(Near(image.Pixel(2, 2), Color(1, 1, 1)));
  box->castShadow = false;
  EXPECT_TRUE(Near(Frame().Pixel(kWidth / 2 + 7, kHeight / 2), Color(1, 1, 1)));
}
}  // namespace
}  // namespace engine::testing
