// Where the in-run page's pieces stand against each other, on the shipped page.
#include "engine/animation/animation.h"
#include "engine/animation/animation_system.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The comparisons are strict, so boxes that merely share an edge do not overlap: with one ending
// at x 2 and the other starting there, 2 < 2 fails. Depth is ignored.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The chase card of a score just passed leaves while the wrong-way pill may be up: through the whole swap neither
// card passes under the pill.
TEST(HudLayout, TheChaseCardsSwapClearOfTheWrongWayPill) {
  const char* content = std::getenv("TORVANE_CONTENT");
  ASSERT_NE(content, nullptr) << "TORVANE_CONTENT names the baked content";
  engine::testing::TestWorld world(content);
  world->SetAnimation(&world->AddSystem(std::make_unique<engine::AnimationSystem>()));
  world->CreateNode("UIManager")->Add<UIManager>();
  auto prefab = world->Assets().Load<engine::Prefab>("prefabs/ui/hud/ingame_page.xml");
  ASSERT_NE(prefab, nullptr);
  engine::Node* page = world->Instantiate(*prefab);
  ASSERT_NE(page, nullptr);
  page->SetActive(true);
  engine::Node* pill = page->FindChild("Status/ReverseMultiplier");
  engine::Node* ranks = page->FindChild("Ranks");
  ASSERT_NE(pill, nullptr);
  ASSERT_NE(ranks, nullptr);
  pill->SetActive(true);
  engine::Node* leaving = ranks->FindChild("focus_rank");
  engine::Node* coming = ranks->FindChild("new_rank");
  leaving->SetActive(true);
  coming->SetActive(true);
  world.Step();
  // Looks the panel up and reads its bounds afresh on each call, so a result holds only until the
  // next step. The named child must exist and carry a UINineSlice, as neither lookup is checked.
  const auto bounds = [](engine::Node* node, const char* panel) {
    return node->FindChild(panel)->Get<UINineSlice>()->GetBounds();
  };
  // An overlap before the swap starts ends the test here, so that it is not reported again for
  // frame after frame below.
  ASSERT_FALSE(Overlap(bounds(pill, "Pill"), bounds(leaving, "Panel"))) << "at rest";

  ASSERT_TRUE(ranks->Get<engine::Animation>()->Play("RankSwap"));
  // Stepping comes before measuring, so frame 0 is already one step into the animation. The
  // expectations do not stop the loop, so a failing run lists every overlapping frame. Only 40
  // steps are watched; a longer swap would need a higher count.
  for (int frame = 0; frame < 40; ++frame) {
    world.Step();
    const engine::Bounds shown = bounds(pill, "Pill");
    EXPECT_FALSE(Overlap(shown, bounds(leaving, "Panel"))) << "the leaving card, frame " << frame;
    EXPECT_FALSE(Overlap(shown, bounds(coming, "Panel"))) << "the coming card, frame " << frame;
  }
}

}  // namespace
