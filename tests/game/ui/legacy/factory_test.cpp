/*
 * Checks the parts of the legacy toolkit that assemble overlays: panels cut into corners, edges
 * and a centre, screen fractions, templates, node groups and the fade above clipped content. A
 * panel's pieces are read back in the order they were built, so that order is part of what the
 * tests hold fixed. Cases about templates use a fixture that registers an atlas, its batch and the
 * templates first. The custom screen rectangle is static state, so a test that sets one returns to
 * the native screen before it ends.
 */
#include "engine/scene/node.h"
#include "game/ui/legacy/composition.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/overlays_batch.h"
#include "game/ui/legacy/ui_atlas.h"
#include "game/ui/legacy/ui_collection.h"
#include "game/ui/legacy/ui_collection_node.h"
#include "game/ui/legacy/ui_geometry.h"
#include "game/ui/legacy/ui_helper.h"
#include "legacy_fixture.h"

#include <algorithm>

namespace legacy_testing {
namespace {

using KVX::UI::Composition;
using KVX::UI::DPRect;
using KVX::UI::Overlay;
using KVX::UI::Rect;
using KVX::UI::UIRect;
using KVX::UI::UIVector2;

const engine::Color kWhite{1, 1, 1, 1};

/// A 30 x 30 panel image at (40, 0) of its atlas whose borders are 10 wide on every side.
constexpr Rect kImage{40, 0, 30, 30};
// Counted from the image's own corner, not the atlas's: the centre starts at 40 + 10 = 50 in the
// atlas.
constexpr Rect kCore{10, 10, 10, 10};

// Keeps the order of the pieces, so comparing whole vectors checks order and count along with the
// sizes.
std::vector<Rect> ScreenRects(const Composition& panel) {
  std::vector<Rect> out;
  for (const auto& piece : panel.Pieces()) out.push_back(piece->ScreenRect());
  return out;
}

TEST_F(LegacyTest, AStretchedCompositionKeepsItsCornersAndStretchesEdgesAndCentre) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(16, Texture(128, 32), engine::Mat4(1));
  Composition panel(batch, engine::Mat4(1), kCore, {100, 200, 80, 50}, kImage, true, kWhite);
  // Corners run clockwise from the top left. Two borders of 10 leave 80 − 20 = 60 across and 50 −
  // 20 = 30 down for the edges and the centre.
  const std::vector<Rect> expected{
      {100, 200, 10, 10}, {170, 200, 10, 10}, {170, 240, 10, 10}, {100, 240, 10, 10},  // corners
      {110, 200, 60, 10}, {110, 240, 60, 10}, {100, 210, 10, 30}, {170, 210, 10, 30},  // edges
      {110, 210, 60, 30}};                                                             // centre
  EXPECT_EQ(ScreenRects(panel), expected);
  // Each piece shows its own part of the image: the top right corner, the left edge, the centre.
  EXPECT_EQ(panel.Pieces()[1]->ImageRect(), (Rect{60, 0, 10, 10}));
  EXPECT_EQ(panel.Pieces()[6]->ImageRect(), (Rect{40, 10, 10, 10}));
  EXPECT_EQ(panel.Pieces()[8]->ImageRect(), (Rect{50, 10, 10, 10}));

  // A core as large as the image leaves the centre alone.
  panel.CoreRect({0, 0, 30, 30});
  EXPECT_EQ(ScreenRects(panel), (std::vector<Rect>{{100, 200, 80, 50}}));
  // The new core rebuilds the panel. The nine earlier slots must go back to the batch, or the
  // count would stay above 1.
  EXPECT_EQ(batch->UsedCount(), 1);
}

TEST_F(LegacyTest, TiledEdgesTakeWholeTilesAndTheCentreRoundsUp) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(16, Texture(128, 32), engine::Mat4(1));
  // Spans of 25: two whole tiles on each edge, three by three in the centre, the last ones overhanging.
  Composition panel(batch, engine::Mat4(1), kCore, {0, 0, 45, 45}, kImage, false, kWhite);
  const std::vector<Rect> rects = ScreenRects(panel);
  // Four corners, two tiles on each of four edges and nine in the centre make 21 pieces, more than
  // the 16 slots the batch began with, so it has to grow while the panel is being built.
  ASSERT_EQ(rects.size(), 4u + 4 * 2 + 9);
  EXPECT_EQ(rects[4], (Rect{10, 0, 10, 10}));
  EXPECT_EQ(rects[5], (Rect{20, 0, 10, 10}));
  // The centre starts at index 12, after 4 corners and 8 edge tiles.
  EXPECT_EQ(rects[12], (Rect{10, 10, 10, 10}));
  EXPECT_EQ(rects[13], (Rect{10, 20, 10, 10}));  // column by column
  // This tile covers 30 to 40 on both axes, though the far borders start at 35.
  EXPECT_EQ(rects.back(), (Rect{30, 30, 10, 10}));
  // A core with no width cannot be tiled across: only the corners and the side edges are made.
  panel.CoreRect({10, 10, 0, 10});
  // The core still has a height of 10, so the left and right edges keep their two tiles each.
  EXPECT_EQ(ScreenRects(panel).size(), 4u + 2 * 2);
}

TEST_F(LegacyTest, RebuildingACompositionKeepsItsVisibilityDepthAndClipping) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(16, Texture(128, 32), engine::Mat4(1));
  Composition panel(batch, engine::Mat4(1), kCore, {0, 0, 60, 60}, kImage, true, kWhite);
  panel.SetScissorRect("list", {0, 0, 100, 100});
  panel.Depth(7);
  panel.Visibility(false);
  // Taken while the panel is already clipped, so the rectangle "list" is counted as used.
  const int freeLayers = layer->FreeScissorLayers();

  // The changes below come after clipping, depth and visibility were set, so new pieces have to
  // take over that state from the panel. They also have to hold the rectangle before the frame
  // ends, or it would be dropped along with the old pieces.
  panel.ScreenRect({10, 10, 80, 80});
  panel.Color({1, 0, 0, 1});
  world.Step();  // the end of the frame drops rectangles that nobody holds
  for (const auto& piece : panel.Pieces()) {
    EXPECT_EQ(piece->GetScissorRectName(), "list");
    EXPECT_EQ(piece->Depth(), 7);
    EXPECT_FALSE(piece->Visibility());
    EXPECT_EQ(piece->Color(), engine::Color(1, 0, 0, 1));
  }
  // The same count as before: the rebuilt pieces share the one rectangle and do not take a second
  // layer.
  EXPECT_EQ(layer->FreeScissorLayers(), freeLayers);
  EXPECT_EQ(batch->UsedCount(), 0);  // the pieces live in the rectangle's batch

  panel.RemoveScissorRect();
  world.Step();
  EXPECT_EQ(layer->FreeScissorLayers(), freeLayers + 1);
  // Without the clipping the nine pieces return to the batch the panel was made with.
  EXPECT_EQ(batch->UsedCount(), 9);
  panel.Destroy();
  EXPECT_EQ(batch->UsedCount(), 0);
}

// With no piece to ask, the getters fall back on fixed answers, and the setters must cope with an
// empty list.
TEST_F(LegacyTest, ACompositionWithoutPiecesAnswersDefaultsAndTakesChanges) {
  Composition empty;
  EXPECT_EQ(empty.Batch(), nullptr);
  EXPECT_TRUE(empty.Visibility());
  EXPECT_EQ(empty.Depth(), -1);
  EXPECT_EQ(empty.Color(), kWhite);
  EXPECT_EQ(empty.GetScissorRectName(), "");
  empty.Visibility(false);
  empty.Transform(engine::Mat4(1));
  EXPECT_TRUE(empty.Pieces().empty());

  // Given a batch later, it is built with what it has stored.
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(128, 32), engine::Mat4(1));
  empty.ImageRect(kImage);
  empty.CoreRect({0, 0, 30, 30});
  empty.ScreenRect({0, 0, 30, 30});
  // The batch comes last, when the rectangles are known. The core is as large as the image, so the
  // centre alone is made, as one piece.
  empty.SetBatch(batch);
  EXPECT_EQ(empty.Pieces().size(), 1u);
  EXPECT_EQ(empty.Batch(), batch);
}

TEST_F(LegacyTest, ScreenFractionsCountFromTheCustomScreensOrigin) {
  UIManager_OLD::SetCustomScreenRect(100, 50, 800, 600);
  // Positions include the screen's origin: 100 + 0.5 × 800 = 500 and 50 + 0.5 × 600 = 350. The
  // offset form leaves the origin out and gives 400 and 300.
  EXPECT_EQ(UIVector2(0.5f, 0.5f).ToPixels(), engine::Vec2(500, 350));
  const UIVector2 back = UIVector2::FromPixels({500, 350});
  EXPECT_FLOAT_EQ(back.x, 0.5f);
  EXPECT_FLOAT_EQ(back.y, 0.5f);
  EXPECT_EQ(UIVector2(0.5f, 0.5f).AsVector2Offset(), engine::Vec2(400, 300));

  const UIRect fraction = UIRect::FromPixels({300, 200, 80, 60});
  EXPECT_EQ(fraction.ToPixels(), (Rect{300, 200, 80, 60}));
  // The size is the same in both forms; only the position loses the origin, 300 − 100 and 200 −
  // 50.
  EXPECT_EQ(fraction.AsRectOffset(), (Rect{200, 150, 80, 60}));
  UIManager_OLD::SetNativeScreenRect();

  UIRect moved(0.1f, 0.1f, 0.2f, 0.2f);
  // Setting X moves both edges and keeps the width of 0.2, while setting the width keeps the left
  // edge and moves the right one.
  moved.X(0.5f);
  EXPECT_FLOAT_EQ(moved.xMin, 0.5f);
  EXPECT_FLOAT_EQ(moved.xMax, 0.7f);
  moved.Width(0.1f);
  EXPECT_FLOAT_EQ(moved.xMin, 0.5f);
  EXPECT_FLOAT_EQ(moved.xMax, 0.6f);

  // At 320 dots per inch a density-independent pixel, defined at 160, covers two screen pixels, so
  // the four numbers double.
  EXPECT_EQ(DPRect(10, 20, 30, 40).ToPixels(320), (Rect{20, 40, 60, 80}));
}

/// The manager with an atlas "kit": a 30 x 30 panel and two 40 x 20 button faces, and a helper with templates.
class LegacyHelperTest : public LegacyTest {
 protected:
  void SetUp() override {
    Manager();
    // The node, the registered batch and the templates all carry the name "kit". Templates refer
    // to their batch and cuts by string, so the spellings have to agree.
    engine::Node* kit = world->CreateNode("kit");
    atlas = kit->Add<UIAtlas>();
    atlas->atlas = Texture(128, 32);
    atlas->cuts = {{"panel", {40, 0, 30, 30}}, {"up", {0, 0, 40, 20}}, {"down", {0, 20, 40, 20}}};
    manager->_batches.push_back(atlas);
    batch = manager->RegisterBatch("kit", 16, atlas->atlas);
    helper = world->CreateNode("Helper")->Add<UIHelper>();
    helper->compTemplates = {{"panel", "kit", "panel", {10, 10, 10, 10}, true}};
    UIHelper::ButtonTemplate faces;
    faces.name = "faces";
    faces.batchName = "kit";
    faces.normal = "up";
    faces.pressed = "down";
    UIHelper::ButtonTemplate panels = faces;
    panels.name = "panels";
    panels.type = UIHelper::ButtonType::Compositions;
    panels.normal = "panel";
    // Cleared because the template was copied from the faces and would otherwise keep "down" as
    // its pressed cut.
    panels.pressed = "";
    helper->btnTemplates = {faces, panels};
  }
  UIAtlas* atlas = nullptr;
  OverlaysBatch* batch = nullptr;
  UIHelper* helper = nullptr;
};

TEST_F(LegacyHelperTest, ButtonsFromTemplatesAnswerTouchesAndAnUnknownTemplateMakesNothing) {
  EXPECT_EQ(helper->CreateButton("nothing", Rect{0, 0, 10, 10}, "x"), nullptr);
  EXPECT_EQ(helper->CreateButton("panels", 0.5f, 0.5f, "x"), nullptr);  // needs a cut's size
  // The failed attempts must not leave a half-made button registered with the manager.
  EXPECT_TRUE(manager->Buttons().empty());

  auto button = helper->CreateButton("faces", 0.25f, 0.5f, "");
  ASSERT_NE(button, nullptr);
  // The fractions give the top left corner, 0.25 × 960 and 0.5 × 640, and the size is that of the
  // cut "up".
  EXPECT_EQ(button->HitRect(), (Rect{240, 320, 40, 20}));
  EXPECT_EQ(button->Element(KVX::UI::Button::StateType::MouseOver), nullptr);
  int released = 0;
  button->onRelease = [&] { ++released; };
  Tap({250, 325});
  EXPECT_EQ(released, 1);
  EXPECT_EQ(manager->Buttons().size(), 1u);
}

TEST_F(LegacyHelperTest, TemplateSizesFollowTheScreensLargerSide) {
  auto normal = helper->CreateComposition("panel", {0, 0, 100, 100});
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->CoreRect(), (Rect{10, 10, 10, 10}));
  EXPECT_EQ(helper->CreateComposition("missing", {0, 0, 100, 100}), nullptr);

  // The larger side is now 1920, twice the default screen's 960, so the template's borders of 10
  // become 20.
  UIManager_OLD::SetCustomScreenRect(0, 0, 1920, 1280);
  auto doubled = helper->CreateComposition("panel", {0, 0, 100, 100});
  EXPECT_EQ(doubled->CoreRect(), (Rect{20, 20, 20, 20}));
  UIManager_OLD::SetNativeScreenRect();
}

TEST_F(LegacyHelperTest, ACollectionNodePlacesItsCollectionByScreenFractions) {
  engine::Node* node = world->CreateNode("Group");
  auto* group = node->Add<UICollectionNode>();
  auto panel = helper->CreateOverlay("kit", "panel", Rect{0, 0, 30, 30});
  ASSERT_TRUE(group->Collection().AddElement("panel", panel));
  // A name already taken is refused, and the first panel stays in the collection.
  EXPECT_FALSE(group->Collection().AddElement("panel", helper->CreateOverlay("kit", "up")));
  // The node's position is read as a fraction of the screen: 0.5 × 960 = 480 and 0.25 × 640 = 160.
  // The step lets the node pass it on to the panel.
  node->SetPosition({0.5f, 0.25f, 0});
  world.Step();
  EXPECT_EQ(engine::Vec3(panel->Transform()[3]), engine::Vec3(480, 160, 0));
  node->SetActive(false);
  // Hiding follows the node at once, with no step in between.
  EXPECT_FALSE(panel->Visibility());
}

}  // namespace
}  // namespace legacy_testing

namespace legacy_testing {
namespace {

TEST_F(LegacyTest, TheFadeIsDrawnOverClippedContent) {
  Manager();
  OverlaysBatch* batch = layer->AddBatch(4, Texture(), engine::Mat4(1));
  KVX::UI::Overlay clipped(batch, engine::Mat4(1), {0, 0, 10, 10}, {0, 0, 8, 8}, kWhite);
  // This rectangle is made after the manager, yet its camera must still rank below the fade's, so
  // depth cannot simply follow the order of creation.
  clipped.SetScissorRect("list", {0, 0, 100, 100});
  const auto* fade = layer->FindScissorRect(UIManager_OLD::kFadeClipName);
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(manager->FadeOverlay()->GetScissorRectName(), UIManager_OLD::kFadeClipName);
  EXPECT_GT(fade->camera->depth, layer->FindScissorRect("list")->camera->depth);
}

}  // namespace
}  // namespace legacy_testing

namespace legacy_testing {
namespace {

TEST_F(LegacyTest, AFadeAfterALevelLoadStillCoversTheScreen) {
  Manager();
  layer->OnLoadNewLevel();  // every clipping rectangle goes, the fade's too
  world.Step();
  bool done = false;
  // A fade of length 0 is complete after one step: the callback has run and the alpha is 1.
  manager->StartFadeOut(0, [&] { done = true; });
  world.Step();
  EXPECT_TRUE(done);
  // A batch and the clip name show that the overlay was clipped anew, since the rectangle it had
  // before went with the level.
  ASSERT_NE(manager->FadeOverlay()->Batch(), nullptr);
  EXPECT_EQ(manager->FadeOverlay()->GetScissorRectName(), UIManager_OLD::kFadeClipName);
  EXPECT_EQ(manager->FadeOverlay()->Color().a, 1);
}

}  // namespace
}  // namespace legacy_testing
