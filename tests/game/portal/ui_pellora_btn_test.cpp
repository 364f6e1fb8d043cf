/*
 * Builds a link button in a test world, fires its pointer events by hand and checks that the
 * arrows and the text colour change and change back, and that the arrow follows the text.
 */
#include "game/portal/ui_pellora_btn.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/text/ui_text_field.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

TEST(PortalLinkButton, ThePointerSwapsTheArrowsAndTheTextColour) {
  engine::testing::TestWorld world;
  engine::Node* node = world->CreateNode("btLink");
  // The node stays inactive until the sprites and colours are set, so the button starts up with
  // them in place.
  node->SetActive(false);
  UIButton* button = node->Add<UIButton>();
  UITextField* text = node->Add<UITextField>();
  text->color = engine::Color(1, 1, 1, 1);
  text->sortingOrder = 7;
  UIPelloraBtn* link = node->Add<UIPelloraBtn>();
  link->arrow = std::make_shared<engine::Sprite>();
  link->arrow->rect = {0, 0, 15.6f, 20};
  link->arrowOver = std::make_shared<engine::Sprite>(*link->arrow);
  link->textColorOver = engine::Color(1, 0.8f, 0, 1);
  node->SetActive(true);

  engine::Node* arrow = node->FindChild("arrow");
  engine::Node* arrowOver = node->FindChild("arrowOver");
  ASSERT_TRUE(arrow && arrowOver);
  EXPECT_TRUE(arrow->ActiveSelf());
  EXPECT_FALSE(arrowOver->ActiveSelf());
  // The sprite is 15.6 wide, and 16 is reserved.
  EXPECT_FLOAT_EQ(button->resizeOffset.y, 16) << "room for the arrow, in whole pixels";

  button->onMouseOverEvent.Invoke(button);
  EXPECT_FALSE(arrow->ActiveSelf());
  EXPECT_TRUE(arrowOver->ActiveSelf());
  EXPECT_EQ(text->color, link->textColorOver);
  // Letting go outside the button must undo the hover as well, or the button would stay
  // highlighted.
  button->onReleaseOutsideEvent.Invoke(button);
  EXPECT_TRUE(arrow->ActiveSelf());
  EXPECT_EQ(text->color, engine::Color(1, 1, 1, 1));

  world.Step();
  // The distance is in pixels and positions are in units, hence the factor 0.01.
  const float gap = 0.01f * UIPelloraBtn::kArrowDistance;  // 100 pixels a unit
  EXPECT_NEAR(arrow->LocalPosition().x, text->GetTextBounds().xMax + gap, 1e-5f);
  EXPECT_EQ(arrowOver->LocalPosition(), arrow->LocalPosition());
}
