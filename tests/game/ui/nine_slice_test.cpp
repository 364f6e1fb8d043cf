/*
 * Checks how a nine-slice panel hands its fields to its sprite renderer: size and pivot at the
 * next step, colour on request, visibility at once. Each test builds a panel, changes its fields,
 * steps the world and compares renderer and bounds with the values set.
 */
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

class NineSlice : public UITest {
 protected:
  // The node stays inactive until layer and sprite are set, so the panel first becomes active with
  // both in place.
  UINineSlice* Panel(bool withSprite = true) {
    Manager();
    engine::Node* node = world->CreateNode("Panel");
    node->SetActive(false);
    node->SetLayer(kUILayer);
    auto* panel = node->Add<UINineSlice>();
    if (withSprite) panel->sprite = world->Assets().Load<engine::Sprite>("sprites/ui.json#panel");
    node->SetActive(true);
    return panel;
  }
};

TEST_F(NineSlice, TakesItsSizeAndPivotAtTheNextStepAndKeepsItsCoreFromTheSpriteBorder) {
  UINineSlice* panel = Panel();
  ASSERT_TRUE(panel->Renderer());
  const engine::Vec4 border = panel->sprite->border;
  EXPECT_EQ(panel->coreRect.xMin, border.x);
  EXPECT_EQ(panel->coreRect.yMax, panel->sprite->rect.w - border.w);
  EXPECT_EQ(panel->GetSliceRect(0).Width(), border.x);
  EXPECT_EQ(panel->GetSliceRect(4).Width(), panel->sprite->rect.z - border.x - border.z);

  // The pivot counts in panel units from the lower left corner: 600 wide with a pivot at 300
  // starts at -300, and 400 high with one at 200 ends at 200.
  panel->width = 600;
  panel->height = 400;
  panel->pivot = Vec2(300, 200);
  world.Step();
  EXPECT_EQ(panel->Renderer()->size, Vec2(600, 400));
  const engine::Bounds drawn = panel->Renderer()->WorldBounds();
  EXPECT_NEAR(drawn.min.x, -300, 1e-3f);
  EXPECT_NEAR(drawn.max.y, 200, 1e-3f);
  EXPECT_NEAR(panel->GetBounds().min.x, -300, 1e-3f);

  // Only the pivot: the cells move, their size stays.
  panel->pivot = Vec2(0, 0);
  world.Step();
  EXPECT_EQ(panel->Renderer()->size, Vec2(600, 400));
  EXPECT_NEAR(panel->Renderer()->WorldBounds().min.x, 0, 1e-3f);

  // A colour waits for ApplyParameters.
  panel->color = engine::Color(1, 0, 0, 1);
  world.Step();
  EXPECT_NE(panel->Renderer()->color, panel->color);
  panel->ApplyParameters();
  EXPECT_EQ(panel->Renderer()->color, panel->color);

  panel->SetEnabled(false);
  EXPECT_FALSE(panel->Renderer()->GetNode()->ActiveInHierarchy());
  panel->SetEnabled(true);
  EXPECT_TRUE(panel->Renderer()->GetNode()->ActiveInHierarchy());
}

TEST_F(NineSlice, WithoutASpriteItDrawsNothingButStillHasBounds) {
  UINineSlice* panel = Panel(false);
  panel->width = 2;
  panel->height = 1;
  panel->pivot = Vec2(1, 0.5f);
  world.Step();
  // Bounds come from width, height and pivot here: 2 x 1 around (1, 0.5) spans -1 to 1 and -0.5 to
  // 0.5.
  EXPECT_EQ(panel->Renderer(), nullptr);
  EXPECT_EQ(panel->GetBounds().min, Vec3(-1, -0.5f, 0));
  EXPECT_EQ(panel->GetBounds().max, Vec3(1, 0.5f, 0));
}

}  // namespace
}  // namespace ui_testing
