/*
 * Runs a whole widgets scene off-screen and works it by touches, checking draw calls, allocations,
 * list dragging, the popup stack and the layout at several screen sizes. The fixture opens the
 * scene and finds its list; taps look up buttons by path among those the manager reports as
 * reachable, so a covered button fails the test.
 */
#include "allocation_count/counting_allocator.h"
#include "engine/render/camera.h"
#include "offscreen_ui_scene.h"

namespace ui_testing {
namespace {

/// The widgets scene drawn off-screen, worked by injected touches.
class WidgetsScene : public OffscreenUIScene {
 protected:
  void SetUp() override {
    Open("ui/widgets/widgets_scene.xml");
    // A failed ASSERT in Open returns from Open alone, so without this check the next line would
    // use a manager that was never set.
    if (HasFatalFailure()) return;
    list = manager->GetNode()->FindChild("KitPage/Shop/List/Window")->Get<UIScroller>();
  }

  // Steps two frames after a resize where the base steps one by default.
  void Resize(int width, int height) { OffscreenUIScene::Resize(width, height, 2); }

  // Taps the centre of the first reachable button whose path ends with the name. Its rectangle
  // counts from the top left, so the point is converted for the touch input.
  void TapButton(std::string_view name) {
    for (auto& each : manager->ReachableButtons()) {
      if (!each.path.ends_with(name)) continue;
      const engine::Vec4 r = each.pixelRect;
      Tap(input->FromTopLeft(Vec2(r.x + r.z / 2, r.y + r.w / 2)));
      return;
    }
    ADD_FAILURE() << "no reachable " << name;
  }

  /// A pixel of the screen for a world point, from the bottom left.
  Vec2 Pixel(engine::Vec3 world) { return Vec2(manager->UICamera()->WorldToScreenPoint(world)); }

  UIScroller* list = nullptr;
};

TEST_F(WidgetsScene, AFullPageDrawsInFewCallsAndAnIdleFrameAllocatesNothing) {
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
  // Lets the scene settle before draw calls and allocations are measured.
  world.Step(3);
  EXPECT_LE(render->LastFrame().drawCalls, 15);
  EXPECT_GT(render->LastFrame().drawCalls, 0);
  RecordProperty("drawCalls", render->LastFrame().drawCalls);
  const uint64_t before = allocation_count::AllocationsOnThisThread();
  world.Step(10);
  EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u) << "allocations in ten idle frames";
}

TEST_F(WidgetsScene, TouchesDragTheListAndWorkThePopupStack) {
  ASSERT_TRUE(list);
  EXPECT_EQ(list->NumberOfElements(), 6);
  // Six rows make 528 pixels, 228 more than the window, or 2.28 units at 100 pixels each.
  EXPECT_GT(list->OffsetRect().yMax, 2) << "six rows of 88 in a window of 300";
  Shot("widgets_960x640.png");

  // A drag up the list by 150 pixels moves the rows up, and the list coasts on after the release.
  const Vec2 start = Pixel(list->GetNode()->Position());
  input->PressTouch(0, start);
  world.Step();
  for (int i = 1; i <= 10; ++i) {
    input->MoveTouch(0, start + Vec2(0, 15.0f * static_cast<float>(i)));
    world.Step();
  }
  EXPECT_TRUE(list->IsDragging());
  const float dragged = list->Offset().y;
  // Ten moves of 15 pixels make 150; without the first, 135 pixels or 1.35 units remain.
  EXPECT_NEAR(dragged, 1.35f, 0.05f) << "the first move only starts the drag";
  input->ReleaseTouch(0, start + Vec2(0, 150));
  world.Step();
  EXPECT_GT(list->OffsetVelocity().y, 0);
  world.Step(30);
  EXPECT_GT(list->Offset().y, dragged);
  EXPECT_EQ(manager->PopupsInStack(), 0) << "a drag over a row is no tap";

  TapButton("Open");
  EXPECT_EQ(manager->FrontPopupName(), "FirstPopup");
  TapButton("More");
  EXPECT_EQ(manager->FrontPopupName(), "SecondPopup");
  EXPECT_EQ(manager->PopupsInStack(), 2);
  Shot("widgets_popups_960x640.png");
  TapButton("Ok");
  EXPECT_EQ(manager->FrontPopupName(), "FirstPopup");
  TapButton("Close");
  EXPECT_EQ(manager->PopupsInStack(), 0);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(WidgetsScene, EveryScreenSizeKeepsThePageOnScreen) {
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2560, 1080}}) {
    Resize(width, height);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Shot("widgets_" + size + ".png");
    EXPECT_LE(render->LastFrame().drawCalls, 70) << size;
    for (const auto& each : manager->ReachableButtons()) {
      EXPECT_GE(each.pixelRect.x, 0) << each.path << " at " << size;
      EXPECT_LE(each.pixelRect.x + each.pixelRect.z, static_cast<float>(width)) << each.path << " at " << size;
    }
    TapButton("Open");
    TapButton("More");
    Shot("widgets_popups_" + size + ".png");
    // Closes the popups from the top down, so the next size starts with the page uncovered.
    TapButton("Ok");
    TapButton("Close");
  }
}

}  // namespace
}  // namespace ui_testing
