/*
 * Checks the lower half of the legacy toolkit: batches that hand out slots and grow, their depths
 * and meshes, clipping rectangles, and the animations and fades that run on frame time. An overlay
 * holds one slot in a batch; clipping moves it into the batch of a named rectangle, which takes
 * one of a limited number of layers. Slots and clip names can be read right after a change, but
 * shown meshes, released rectangles, animations and fades catch up during world steps. The steps
 * between a change and its check are therefore part of the tests.
 */
#include "engine/render/mesh.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/overlays_batch.h"
#include "legacy_fixture.h"

namespace legacy_testing {
namespace {

using KVX::UI::Overlay;
using KVX::UI::Rect;

const engine::Color kWhite{1, 1, 1, 1};

TEST_F(LegacyTest, SlotsGoOutFromTheTopAndAFullBatchDoubles) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  std::vector<int> slots;
  for (int i = 0; i < 5; ++i) slots.push_back(batch->AddOverlay(engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite));
  // Free slots are taken from the highest down. The fifth overlay doubles the batch from 4 to 8,
  // which frees slots 4 to 7, so it gets 7.
  EXPECT_EQ(slots, (std::vector<int>{3, 2, 1, 0, 7}));
  EXPECT_EQ(batch->Capacity(), 8);

  // A batch made with no room still grows.
  OverlaysBatch* empty = layer->AddBatch(0, Texture(), engine::Mat4(1));
  // Doubling 0 would stay 0, so the first growth has to go to 1, whose one slot is 0.
  EXPECT_EQ(empty->AddOverlay(engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite), 0);
  EXPECT_EQ(empty->Capacity(), 1);
}

TEST_F(LegacyTest, InsertedBatchesTakeDepthsBetweenTheirNeighboursAndAppendAtTheEnd) {
  // No manager is made in this test, so the layer is initialized by hand before batches are
  // inserted.
  layer->Initialize(true);
  // On an empty list and at the end, inserting appends.
  OverlaysBatch* first = layer->InsertBatch(4, Texture(), engine::Mat4(1), 0);
  // An index past the end counts as the end, and the appended batch lies 100 below the one before
  // it.
  OverlaysBatch* last = layer->InsertBatch(4, Texture(), engine::Mat4(1), 5);
  // Goes between the depths 3200 and 3100 and gets their middle, 3150.
  OverlaysBatch* between = layer->InsertBatch(4, Texture(), engine::Mat4(1), 1);
  OverlaysBatch* front = layer->InsertBatch(4, Texture(), engine::Mat4(1), 0);
  EXPECT_EQ(first->BaseDepth(), 3200);
  EXPECT_EQ(last->BaseDepth(), 3100);
  EXPECT_EQ(between->BaseDepth(), 3150);
  EXPECT_EQ(front->BaseDepth(), 3100);
  ASSERT_EQ(layer->Batches().size(), 4u);
  EXPECT_EQ(layer->Batches()[0].Get(), front);
  EXPECT_EQ(layer->Batches()[3].Get(), last);
}

TEST_F(LegacyTest, HiddenOverlaysDrawNothingAndAnEmptyBatchIsNotDrawn) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  Overlay a(batch, engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite);
  Overlay b(batch, engine::Mat4(1), {20, 0, 10, 10}, {0, 0, 8, 8}, kWhite);
  world.Step(2);
  ASSERT_TRUE(batch->RendererEnabled());
  // Two triangles for each of the two overlays; the two unused slots of the batch add none.
  EXPECT_EQ(batch->ShownMesh()->TriangleCount(), 4);

  a.Visibility(false);
  b.Visibility(false);
  world.Step(2);
  // Hidden overlays keep their slots, so the batch is still in use and drawn. Indices that are all
  // 0 collapse its triangles to nothing. The renderer goes off once destroying the overlays has
  // emptied the batch.
  EXPECT_TRUE(batch->RendererEnabled());
  for (uint32_t index : batch->ShownMesh()->indices) EXPECT_EQ(index, 0u);

  a.Destroy();
  b.Destroy();
  world.Step();
  EXPECT_FALSE(batch->RendererEnabled());
}

TEST_F(LegacyTest, CornersAreCameraUnitsAndCoordinatesAreInsetByHalfATexel) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(64, 32), engine::Mat4(1));
  // The rectangle starts at (480, 320), the middle of the 960 x 640 screen, so corner 0 is the
  // origin. Corner 2 is the opposite one: 320 / 640 = 0.5 to the right and 160 / 640 = 0.25 down.
  Overlay overlay(batch, engine::Mat4(1), {480, 320, 320, 160}, {0, 0, 32, 16}, kWhite);
  const int slot = overlay.Slot();
  // 640 pixels make one unit, centred on the screen; y goes up.
  EXPECT_NEAR(batch->Corner(slot, 0).x, 0, 1e-5);
  EXPECT_NEAR(batch->Corner(slot, 0).y, 0, 1e-5);
  EXPECT_NEAR(batch->Corner(slot, 2).x, 0.5, 1e-5);
  EXPECT_NEAR(batch->Corner(slot, 2).y, -0.25, 1e-5);
  // Half a texel inwards on both sides keeps filtering from mixing in neighbouring parts of the
  // texture: 0 + 0.5 / 64 at the left, 16 / 32 − 0.5 / 32 at the bottom.
  EXPECT_NEAR(batch->CornerUV(slot, 0).x, 0.5f / 64, 1e-6);
  EXPECT_NEAR(batch->CornerUV(slot, 2).y, 0.5f - 0.5f / 32, 1e-6);
}

TEST_F(LegacyTest, ClippingAgainFreesTheOldRectangleSoTheLayersNeverRunOut) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  Overlay overlay(batch, engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite);
  const int free = layer->FreeScissorLayers();
  // Forty rounds are far more than there are clipping layers, so losing one layer a round would
  // run out long before the end. The step in each round is what lets the rectangle no longer held
  // go.
  for (int i = 0; i < 40; ++i) {
    overlay.SetScissorRect("clip" + std::to_string(i), {0, 0, 100, 100});
    world.Step();
  }
  EXPECT_EQ(layer->FreeScissorLayers(), free - 1);
  EXPECT_EQ(layer->FindScissorRect("clip38"), nullptr);
  EXPECT_EQ(overlay.GetScissorRectName(), "clip39");
  EXPECT_TRUE(world.errors.empty());

  // Clipped by the same name twice, it still holds one reference: released once, the rectangle goes.
  overlay.SetScissorRect("clip39", {0, 0, 50, 50});
  overlay.RemoveScissorRect();
  world.Step();
  EXPECT_EQ(layer->FindScissorRect("clip39"), nullptr);
  EXPECT_EQ(layer->FreeScissorLayers(), free);
}

TEST_F(LegacyTest, WithNoClippingLayerLeftAnOverlayStaysUnclippedAndItIsAnError) {
  Manager();
  // Of the 15 clipping layers the manager's fade holds one.
  const int free = layer->FreeScissorLayers();
  EXPECT_EQ(free, 14);
  OverlaysBatch* batch = layer->AddBatch(32, Texture(), engine::Mat4(1));
  std::vector<std::unique_ptr<Overlay>> overlays;
  // The bound is inclusive on purpose: 15 overlays for 14 free layers, so "clip14" is the one left
  // without.
  for (int i = 0; i <= free; ++i) {
    overlays.push_back(std::make_unique<Overlay>(batch, engine::Mat4(1), Rect{0, 0, 10, 10}, Rect{0, 0, 8, 8}, kWhite));
    overlays.back()->SetScissorRect("clip" + std::to_string(i), {0, 0, 100, 100});
  }
  EXPECT_EQ(overlays[free - 1]->GetScissorRectName(), "clip" + std::to_string(free - 1));
  EXPECT_EQ(overlays[free]->GetScissorRectName(), "");
  // The refused overlay stays in its own batch, so it is still drawn, just not clipped.
  EXPECT_EQ(overlays[free]->Batch(), batch);
  // One error says so (a build with assertions also reports the failed assertion first).
  ASSERT_FALSE(world.errors.empty());
  EXPECT_NE(world.errors.back().find("no free layer for the clipping rectangle clip14"), std::string::npos);
}

// A window, the scroll offset in pixels, and the local position its batch's node should end up at.
struct OffsetCase {
  Rect clip;
  engine::Vec2 offset;
  engine::Vec3 expected;
};

TEST_F(LegacyTest, ScrollingAClippingRectangleMovesItsBatchesByTheRealAspect) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  // The x offset is offset ÷ width × aspect in floats: 1.5 for the wide window, 0.5 for the tall one.
  const OffsetCase cases[] = {{{0, 0, 300, 200}, {30, 0}, {0.15f, 0, 0}},
                              {{0, 0, 100, 200}, {50, 20}, {0.25f, 0.1f, 0}},
                              {{0, 0, 400, 100}, {-40, 0}, {-0.4f, 0, 0}}};
  for (const OffsetCase& c : cases) {
    Overlay overlay(batch, engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite);
    overlay.SetScissorRect("window", c.clip);
    layer->SetScissorRectOffset("window", c.offset);
    const engine::Vec3 at = overlay.Batch()->GetNode()->LocalPosition();
    EXPECT_NEAR(at.x, c.expected.x, 1e-5) << c.clip.width << " x " << c.clip.height;
    EXPECT_NEAR(at.y, c.expected.y, 1e-5) << c.clip.width << " x " << c.clip.height;
    // The next case uses the same name with another size, so the overlay goes and a step drops the
    // rectangle first.
    overlay.Destroy();
    world.Step();
  }
}

TEST_F(LegacyTest, AClippingRectangleCutByTheScreenKeepsTheScaleOfItsContent) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  Overlay overlay(batch, engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite);
  overlay.SetScissorRect("low", {0, 540, 200, 110});  // 10 pixels below the bottom
  // The bottom would be at 540 + 110 = 650 on a screen of 640, so 100 of the 110 pixels remain.
  // The camera size shrinks by the same ratio; left at 0.5 it would squeeze the full height into
  // the cut window.
  EXPECT_NEAR(layer->FindScissorRect("low")->camera->size, 0.5f * 100 / 110, 1e-5);
}

TEST_F(LegacyTest, AnimationsAdvanceAFrameAtATimeAndOneWithoutFramesHoldsStill) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  auto walk = manager->AddAnimatedOverlay(
      engine::Mat4(1), {0, 0, 10, 10}, kWhite,
      KVX::UI::UIAnimation("walk", batch, {Rect{0, 0, 8, 8}, Rect{8, 0, 8, 8}, Rect{16, 0, 8, 8}}));
  // Ten frames a second is 0.1 s each. Steps of 0.08 reach 0.08, 0.16, 0.24, 0.32 and 0.40 s, so
  // frames 0, 1 and 2 are shown, and without looping the last one is held.
  walk->PlayAnimation("walk", 10, false);
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    world.Step(1, 0.08);
    frames.push_back(walk->CurrentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 2, 2}));
  EXPECT_TRUE(walk->Finished());
  EXPECT_EQ(walk->GetOverlay().ImageRect(), (Rect{16, 0, 8, 8}));

  auto still =
      manager->AddAnimatedOverlay(engine::Mat4(1), {0, 0, 10, 10}, kWhite, KVX::UI::UIAnimation("none", batch, {}));
  // Looping over an empty list has no length to wrap around, so the index must stay 0 and no frame
  // may be looked up.
  still->PlayAnimation("none", 10, true);
  world.Step(3, 0.08);
  EXPECT_EQ(still->CurrentFrame(), 0);
  EXPECT_TRUE(world.errors.empty());
}

TEST_F(LegacyTest, AFadeInFromHalfwayTakesHalfItsTimeThenHidesAndCallsBack) {
  Manager();
  world.Step();
  // An empty callback is accepted; the fade just ends without calling anything.
  manager->StartFadeOut(1, {});
  world.Step(30, 1.0 / 60);  // half a second: half dark
  EXPECT_NEAR(manager->FadeOverlay()->Color().a, 0.5f, 0.02f);
  bool called = false;
  const float startAlpha = manager->FadeOverlay()->Color().a;
  manager->StartFadeIn(1, [&] { called = true; });
  // From an alpha of about 0.5 the fade in should need some 30 frames. After 28 it must still be
  // running, and 4 more must finish it; a fade restarted from full dark would need 60.
  world.Step(static_cast<int>(startAlpha * 60) - 2, 1.0 / 60);
  EXPECT_FALSE(called);
  world.Step(4, 1.0 / 60);
  EXPECT_TRUE(called);
  EXPECT_FALSE(manager->FadeOverlay()->Visibility());
  EXPECT_FALSE(manager->FadeRunning());
}

}  // namespace
}  // namespace legacy_testing
