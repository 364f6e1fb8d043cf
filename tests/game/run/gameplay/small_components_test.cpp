#include "engine/scene/node.h"
#include "game/run/gameplay/adapt_text.h"
#include "game/ui/text/ui_text_field.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

TEST(AdaptText, SwitchesToTheWantedSizeOnlyPastItsCharacterCountCountingLettersNotBytes) {
  engine::testing::TestWorld world;
  engine::Node* node = world->CreateNode("Label");
  node->SetActive(false);
  auto* field = node->Add<UITextField>();
  field->size = 20;
  auto* adapt = node->Add<AdaptText>();
  adapt->CharCount = 5;
  adapt->WantedSize = 14;
  node->SetActive(true);

  struct Case {
    const char* text;
    int size;
  } cases[] = {
      {"abcde", 20},               // exactly the count keeps the size the field was made with
      {"abcdef", 14},              // one more shrinks it
      {"Größe", 20},               // five letters in seven bytes
      {"Größen", 14}, {"ok", 20},  // and a short text brings the first size back
  };
  for (const Case& each : cases) {
    field->text = each.text;
    world.Step();
    EXPECT_EQ(field->size, each.size) << each.text;
  }
}

}  // namespace
