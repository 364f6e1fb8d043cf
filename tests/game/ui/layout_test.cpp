#include "ui_fixture.h"

namespace ui_testing {
namespace {

TEST(LayoutFactors, TheHeightFactorIsAWholeQuotientOfAtLeastOne) {
  struct Case {
    int pixelHeight;
    float factor;
  };
  // Screens taller than the design keep 1: 0 would scale pixel-sized objects away and divide y by 0.
  for (const Case c : {Case{214, 2}, Case{320, 2}, Case{321, 1}, Case{640, 1}, Case{1080, 1}, Case{1440, 1}}) {
    EXPECT_EQ(UIManager::HeightFactor(640, c.pixelHeight), c.factor) << c.pixelHeight;
  }
  EXPECT_NEAR(UIManager::AspectFactor(960, 640, 16.0f / 9), 1.1851852f, 1e-5f);
  EXPECT_NEAR(UIManager::AspectFactor(960, 640, 4.0f / 3), 0.8888889f, 1e-5f);
}

class Layout : public UITest {};

TEST_F(Layout, AComponentEnabledAgainTakesTheUndonePlacementAsItsReference) {
  Manager();
  engine::Node* node = world->CreateNode("Corner", manager->GetNode());
  node->SetPosition(Vec3(4, 2, 0));
  auto* layout = node->Add<UILayoutAndScaling>();
  layout->xLayout = UILayoutAndScaling::LayoutType::Inner;
  layout->scalingType = UILayoutAndScaling::ScalingType::KeepPixelSize;
  // By hand, as a panel laying itself out: a screen 2 design heights wide and half as tall.
  layout->UpdateLayoutAndScaling(2, 1.5f);
  EXPECT_EQ(node->LocalScale(), Vec3(2, 2, 1));
  EXPECT_NEAR(node->Position().x, 6, 1e-5f);
  layout->UpdateLayoutAndScaling(2, 1.5f);
  EXPECT_NEAR(node->Position().x, 6, 1e-5f) << "changes never pile up";
  layout->SetEnabled(false);
  layout->SetEnabled(true);
  EXPECT_EQ(node->LocalScale(), Vec3(1, 1, 1)) << "laid out again at once for the 960 x 640 screen";
  EXPECT_NEAR(node->Position().x, 4, 1e-5f);
}

}  // namespace
}  // namespace ui_testing
