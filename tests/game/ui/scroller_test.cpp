#include "engine/physics/physics_2d.h"
#include "engine/render/sprite.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

/// Hears the scroller's click with its screen position.
class ClickJournal final : public engine::Component {
  TORVANE_COMPONENT(ClickJournal, engine::Component)

 public:
  static void Describe(engine::TypeInfo<ClickJournal>& type) {
    type.Handler("Clicked", &ClickJournal::Clicked).Handler("Snapped", &ClickJournal::Snapped);
  }
  void Clicked(engine::Vec2 at) { clicks.push_back(at); }
  void Snapped(UIScroller*) { ++snaps; }
  std::vector<engine::Vec2> clicks;
  int snaps = 0;
};
TORVANE_REGISTER(ClickJournal);

/// A vertical list window of 400 x 300 pixels centred on the screen, with rows of 400 x 100 pixels as buttons.
class Scroller : public UITest {
 protected:
  UIScroller* List(int inputLayer = 10) {
    Manager();
    engine::Node* node = world->CreateNode("List");
    node->SetActive(false);
    node->SetLayer(kUILayer);
    node->Add<engine::BoxCollider2D>();
    scroller = node->Add<UIScroller>();
    scroller->inputLayer = inputLayer;
    scroller->xDragSets = UIScroller::DragActions::Locked;
    scroller->yDragSets = UIScroller::DragActions::Free;
    scroller->ScrollArea(UIRect{-2, -1.5f, 2, 1.5f});
    clicks = node->Add<ClickJournal>();
    scroller->onClickEvent.AddTarget(node, "Clicked");
    scroller->onSnapDataChangedEvent.AddTarget(node, "Snapped");
    node->SetActive(true);
    return scroller;
  }
  /// Rows from the window's top down, each a button with a 400 x 100 sprite panel.
  void Fill(int rows) {
    for (engine::Node* child : std::vector<engine::Node*>(scroller->OffsetNode()->Children().begin(),
                                                          scroller->OffsetNode()->Children().end())) {
      world->DestroyNow(child);
    }
    scroller->BeginAddElements();
    for (int i = 0; i < rows; ++i) {
      UIButton* row = AddButton("Row" + std::to_string(i), Vec2(480, 320 + 100 - 100 * i), Vec2(400, 100), nullptr, 1);
      engine::Node* face = world->CreateNode("Face", row->GetNode());
      face->SetLocalScale(Vec3(0.01f));
      auto* panel = face->Add<UINineSlice>();
      panel->width = 400;
      panel->height = 100;
      panel->pivot = Vec2(200, 50);
      scroller->AddElement(row->GetNode());
    }
    scroller->EndAddElements();
  }
  UIButton* Row(int i) { return scroller->OffsetNode()->FindChild("Row" + std::to_string(i))->Get<UIButton>(); }
  /// A finger down at `from`, moved by `by` pixels in `steps` frames, lifted.
  void Drag(Vec2 from, Vec2 by, int steps, bool lift = true) {
    input->PressTouch(0, from);
    world.Step();
    for (int i = 1; i <= steps; ++i) {
      input->MoveTouch(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
      world.Step();
    }
    if (lift) {
      input->ReleaseTouch(0, from + by);
      world.Step();
    }
  }

  UIScroller* scroller = nullptr;
  ClickJournal* clicks = nullptr;
};

TEST_F(Scroller, ShortContentRestsOnTheWindowsTopAndTheRubberBandHoldsEvenOffsetsSetFromCode) {
  List();
  Fill(2);  // 200 pixels of rows in a 300-pixel window, starting 50 pixels below its top
  EXPECT_NEAR(scroller->TotalArea().yMax, 1.5f, 1e-4f);
  EXPECT_NEAR(scroller->OffsetRect().yMin, 0, 1e-4f);
  EXPECT_NEAR(scroller->OffsetRect().yMax, 0, 1e-4f);
  scroller->Offset(Vec2(5, 50));
  EXPECT_EQ(scroller->Offset().x, 0) << "a locked axis";
  EXPECT_NEAR(scroller->Offset().y, 2, 1e-4f) << "the margin is the smaller of content and window";
  world.Step(120);
  // Speeds up to 0.4 are zeroed each frame, so the spring leaves it a few pixels short.
  EXPECT_NEAR(scroller->Offset().y, 0, 0.05f) << "and the spring brings it back";

  Fill(6);  // 600 pixels: half of it below the window
  EXPECT_NEAR(scroller->OffsetRect().yMax, 3, 1e-4f);
}

TEST_F(Scroller, SnapIndicesRoundAnExactHalfDownAndKeepToTheirInterval) {
  List();
  scroller->yDragSets = UIScroller::DragActions::Snap;
  scroller->snapSpace(Vec2(0, 1));
  scroller->snapEndYInterval = 4;
  Fill(8);
  struct Case {
    float offset;
    int index;
  } cases[] = {{1.499f, 1}, {1.5f, 1}, {1.501f, 2}, {-0.9f, 0}, {4.9f, 4}};
  for (const Case& each : cases) {
    scroller->Offset(Vec2(0, each.offset));
    EXPECT_EQ(scroller->snapY(), each.index) << each.offset;
  }
  clicks->snaps = 0;
  scroller->snapY(3);
  EXPECT_EQ(scroller->Offset().y, 3);
  EXPECT_EQ(clicks->snaps, 0) << "a jump fires no signal";
  scroller->xDragSets = UIScroller::DragActions::Free;
  scroller->easeToSnapX(2);
  EXPECT_FALSE(scroller->IsEasing()) << "easing only on a snap axis";
}

TEST_F(Scroller, RefillsAndRecountsRecordEachButtonsOwnLayerOnce) {
  List(10);
  Fill(3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(i)->inputLayer, 11);
  // Refill without clearing, recount with a new child, and both in the middle of a drag.
  for (int round = 0; round < 3; ++round) {
    scroller->BeginAddElements();
    scroller->EndAddElements();
    world->CreateNode("Spacer", scroller->OffsetNode());
    scroller->UpdateScroller(0, false);
  }
  scroller->IsDragging(true);
  EXPECT_EQ(Row(0)->inputLayer, -1);
  scroller->BeginAddElements();
  scroller->EndAddElements();
  world->CreateNode("Spacer", scroller->OffsetNode());
  scroller->UpdateScroller(0, true);
  scroller->IsDragging(false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(i)->inputLayer, 11) << i;
  EXPECT_EQ(scroller->ButtonLayers(), (std::vector<int>{1, 1, 1}));
}

TEST_F(Scroller, ATapClicksTheListAndItsButtonWhileADragTakesTheTouchFromTheButtonAndFlings) {
  List();
  Fill(6);
  journal->Take();
  // A tap on the second row: below the threshold.
  input->PressTouch(0, Vec2(480, 320));
  world.Step();
  input->MoveTouch(0, Vec2(480, 325));
  world.Step();
  input->ReleaseTouch(0, Vec2(480, 325));
  world.Step();
  ASSERT_EQ(clicks->clicks.size(), 1u);
  EXPECT_EQ(clicks->clicks[0], Vec2(480, 325));
  EXPECT_EQ(journal->Take(), (std::vector<std::string>{"Row1:pressed", "Row1:released", "Row1:out"}));
  EXPECT_FALSE(scroller->IsDragging());

  // A drag of 11 pixels that goes on: the button lets go, the list follows from the next move, and flings.
  input->PressTouch(0, Vec2(480, 320));
  world.Step();
  // The tap's own small move flung the list a little; the touch stopped it.
  const float base = scroller->Offset().y;
  input->MoveTouch(0, Vec2(480, 331));
  world.Step();
  EXPECT_TRUE(scroller->IsDragging());
  EXPECT_EQ(Row(1)->State(), UIButton::StateType::Normal);
  EXPECT_EQ(Row(1)->inputLayer, -1);
  EXPECT_NEAR(scroller->Offset().y, base, 1e-4f) << "the move that started the drag is not applied";
  input->MoveTouch(0, Vec2(480, 351));
  world.Step();
  EXPECT_NEAR(scroller->Offset().y, base + 0.2f, 1e-3f);
  input->ReleaseTouch(0, Vec2(480, 351));
  world.Step();
  EXPECT_EQ(journal->Take(), (std::vector<std::string>{"Row1:pressed", "Row1:released-outside"}));
  EXPECT_GT(scroller->OffsetVelocity().y, 5) << "0.2 units in a sixtieth of a second, less a frame's damping";
  EXPECT_EQ(clicks->clicks.size(), 1u) << "a drag is no click";
  EXPECT_EQ(Row(1)->inputLayer, 11);
}

TEST_F(Scroller, AReleaseInAFrameWithoutUITimeDoesNotFling) {
  List();
  Fill(6);
  Drag(Vec2(480, 320), Vec2(0, 60), 3, false);
  manager->UITimeSource()->Pause();
  input->ReleaseTouch(0, Vec2(480, 380));
  world.Step();
  EXPECT_EQ(scroller->OffsetVelocity(), Vec2(0));
  EXPECT_TRUE(std::isfinite(scroller->Offset().y));
}

TEST_F(Scroller, TheHigherLayerTakesTheTouchUnlessAButtonOutsideItRanksAsHigh) {
  UIScroller* low = List(5);
  UIScroller* high = List(8);
  const Vec2 centre(480, 320);
  const Vec2 local(0, 0);
  EXPECT_EQ(manager->GetScroller(local, centre), high);
  UIButton* blocker = AddButton("Blocker", centre, Vec2(100, 100), nullptr, 8);
  EXPECT_EQ(manager->GetScroller(local, centre), nullptr);
  blocker->inputLayer = 7;
  EXPECT_EQ(manager->GetScroller(local, centre), high);
  high->xDragSets = high->yDragSets = UIScroller::DragActions::Locked;
  high->UpdateScroller(0, false);
  EXPECT_EQ(manager->GetScroller(local, centre), nullptr) << "a scroller locked on both axes takes no touch";
  blocker->inputLayer = 2;
  EXPECT_EQ(manager->GetScroller(local, centre), low);
}

TEST_F(Scroller, ADraggableBarSetUpAgainAddsItsButtonAndTargetsOnceAndScrollsTheList) {
  List();
  Fill(6);
  engine::Node* node = world->CreateNode("Bar");
  node->SetActive(false);
  node->SetLayer(kUILayer);
  node->SetLocalScale(Vec3(0.01f));
  auto* slice = node->Add<UINineSlice>();
  slice->sprite = world->Assets().Load<engine::Sprite>("sprites/ui.json#scroll_thumb");
  auto* bar = node->Add<UIScrollBar>();
  bar->scroller = scroller;
  bar->draggable = true;
  bar->minHeight = 20;
  node->SetActive(true);
  world.Step();
  for (int i = 0; i < 3; ++i) {
    scroller->ScrollArea(UIRect{-2, -1.5f, 2, 1.5f + 0.01f * static_cast<float>(i + 1)});
    world.Step();
  }
  std::vector<UIButton*> buttons;
  node->GetAll(buttons);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->onPressedEvent.Targets().size(), 1u);
  EXPECT_EQ(buttons[0]->onReleaseEvent.Targets().size(), 1u);
  EXPECT_EQ(buttons[0]->onReleaseOutsideEvent.Targets().size(), 1u);
  EXPECT_EQ(buttons[0]->inputLayer, 12);
  // Half the content shows: the bar is half the window and starts at its top.
  EXPECT_NEAR(slice->height, 303.0f * 303 / 600, 1);
  EXPECT_NEAR(slice->GetBounds().max.y, 1.53f, 0.02f);

  // Dragging the bar to the bottom shows the end of the list.
  const Vec3 barCentre = slice->GetBounds().Center();
  const Vec2 at(barCentre.x * 100 + 480, barCentre.y * 100 + 320);
  Drag(at, Vec2(0, -200), 4);
  EXPECT_NEAR(scroller->Offset().y, scroller->OffsetRect().yMax, 0.05f);
}

}  // namespace
}  // namespace ui_testing
