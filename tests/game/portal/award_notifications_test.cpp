/*
 * Runs awards from the incoming message to the picture on screen. A layout message builds the
 * slots and notifications, an award message queues its data, and each controller update hands data
 * and slots to notifications and steps their state machines. The controller only asks for an
 * update pool, so the fixture's listener takes the hub's part and grants it. Most tests check
 * states and positions without a world; the last builds one and checks the real objects.
 */
#include "portal_fixture.h"

#include "engine/io/text_encoding.h"
#include "engine/render/image.h"
#include "game/portal/award_notifications.h"

using namespace com::pellora;
using namespace com::pellora::awards;

namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so wait times compare without rounding

/// A view controller over a 1000 x 500 screen and a fixed frame time, whose pool requests are recorded.
class AwardsTest : public PortalTest {
 protected:
  // Frame time and screen size come in as functions, which makes every run repeatable: one update
  // is always a quarter of a second.
  AwardsTest() : awards([] { return kFrame; }, [] { return engine::Vec2(1000, 500); }) {
    // These are statics, so values from an earlier test's layout would otherwise still be in force
    // here.
    AwardNotification::Speed = 0.5f;
    AwardNotification::WaitTime = 1.5f;
    AwardNotification::StartScreenPos = {0, 0, 0};
    controller().AddUpdatePoolListener([this](AbstractUpdateable& item, const UpdateEventArgs& args) {
      pools.push_back(args.RequestedUpdatePool());
      // The grant must be written back: the loops below read currentUpdatePool to learn whether
      // the controller still wants updates.
      item.currentUpdatePool = args.RequestedUpdatePool();
    });
  }
  AwardsViewController& controller() { return awards.ViewController(); }

  static std::string Given(uint32_t id) {
    engine::Image picture(200, 40);
    return R"({"id":)" + std::to_string(id) + R"(,"title":"T","bitmapString":")" +
           engine::Base64Encode(picture.EncodePng()) + "\"}";
  }
  const std::string& StateOf(size_t i) { return controller().Notifications()[i]->StateMachine().CurrentState()->Id(); }

  PelloraAwards awards;
  std::vector<int> pools;
};

// Slots 1 and 2 leave out the horizontal offset on purpose, to show that it carries over from slot
// 0.
const std::string kThreeSlots =
    R"({"speed":1,"wait":1.5,"start":{"x":0.5,"y":-0.1},"slots":{"0":{"rel_pixel_x":20,"rel_pixel_y":0},)"
    R"("1":{"rel_pixel_y":70},"2":{"rel_pixel_y":140}}})";

}  // namespace

TEST_F(AwardsTest, ALayoutBuildsSlotsAboveTheStartAndOneNotificationMore) {
  awards.ProcessData("award_initialized", kThreeSlots);
  ASSERT_EQ(controller().Slots().size(), 3u);
  EXPECT_EQ(controller().Notifications().size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    // In numbers, x is 0.52 for all three slots, and y is -0.1, 0.04 and 0.18, since 70 of 500
    // pixels is 0.14.
    EXPECT_FLOAT_EQ(controller().Slots()[i].Position().x, 0.5f + 20 / 1000.0f) << "x carries over from slot 0";
    EXPECT_FLOAT_EQ(controller().Slots()[i].Position().y, -0.1f + 70.0f * static_cast<float>(i) / 500.0f);
  }
  EXPECT_EQ(controller().Notifications()[3]->ObjectName(), "AwardNotification3");

  // Keys that are no index below the slot count are left out; a "slots" that is no object changes nothing.
  awards.ProcessData("award_initialized", R"({"slots":{"0":{"rel_pixel_y":5},"7":{"rel_pixel_y":9},"x":{}}})");
  // The three entries still make three slots, but only key 0 fills one. Its y is -0.1 + 0.01 =
  // -0.09, as the start of the earlier layout stays in force; slot 1 remains at 0.
  ASSERT_EQ(controller().Slots().size(), 3u);
  EXPECT_FLOAT_EQ(controller().Slots()[0].Position().y, -0.1f + 5 / 500.0f);
  EXPECT_FLOAT_EQ(controller().Slots()[1].Position().y, 0);
  awards.ProcessData("award_initialized", R"({"slots":[1,2]})");
  awards.ProcessData("award_initialized", "not json");
  EXPECT_EQ(controller().Slots().size(), 3u);
}

TEST_F(AwardsTest, AFourthAwardWaitsForASlotUntilOneMovesOut) {
  awards.ProcessData("award_initialized", kThreeSlots);
  int given = 0;
  awards.AwardGiven.Subscribe(
      [&](auto&, const AwardDataEventArgs& e) { given += static_cast<int>(e.AwardData().Id()); });
  // The ids add up to 1 + 2 + 3 + 4 = 10, so the sum shows that the event fired for the awards in
  // full.
  for (uint32_t id = 1; id <= 4; ++id) awards.ProcessData("award_given", Given(id));
  EXPECT_EQ(given, 10);
  EXPECT_EQ(controller().currentUpdatePool, UpdatePoolId::UPDATE);
  // Four updates are enough for all four awards to reach a notification, which leaves the fourth
  // without a slot.
  for (int frame = 0; frame < 4; ++frame) controller().Update();
  EXPECT_EQ(StateOf(3), "waiting_for_slot");
  EXPECT_EQ(controller().AwardNotificationsWaitingCount(), 1u);
  EXPECT_EQ(controller().Notifications()[3]->Name(), "T");
  // The inset is minus half the picture's size followed by the size itself, which centres the 200
  // x 40 picture on its position.
  EXPECT_EQ(controller().Notifications()[3]->pixelInset, engine::Vec4(-100, -20, 200, 40));

  int frames = 4;
  // The limit turns a slot that never frees up into a failed check instead of an endless loop.
  while (StateOf(3) == "waiting_for_slot" && frames < 200) {
    controller().Update();
    ++frames;
  }
  const std::vector<std::string> others{StateOf(0), StateOf(1), StateOf(2)};
  // The fourth can only have moved on because one of the first three gave up its slot, so at least
  // one must be on its way out or finished.
  EXPECT_TRUE(std::ranges::count(others, "moving_out") + std::ranges::count(others, "available") >= 1);
  while (controller().currentUpdatePool == UpdatePoolId::UPDATE && frames < 400) {
    controller().Update();
    ++frames;
  }
  EXPECT_LT(frames, 400) << "every notification came back";
  // Each award asks for the update pool, even while the controller is already in it; the single
  // NONE follows once all have finished.
  EXPECT_EQ(pools, (std::vector<int>{UpdatePoolId::UPDATE, UpdatePoolId::UPDATE, UpdatePoolId::UPDATE,
                                     UpdatePoolId::UPDATE, UpdatePoolId::NONE}));
  // A finished notification must be fully reset, since the same object is used again for a later
  // award.
  for (const auto& n : controller().Notifications()) {
    EXPECT_FALSE(n->active);
    EXPECT_EQ(n->position, n->StartPos);
    EXPECT_EQ(n->AllocatedSlot(), nullptr);
  }
}

TEST_F(AwardsTest, ANotificationShowsForMoreThanItsWaitTime) {
  // The slot sits on the start: the way in is no way at all, and arrives at once.
  awards.ProcessData("award_initialized",
                     R"({"start":{"x":0.5,"y":0.5},"slots":{"0":{"rel_pixel_x":0,"rel_pixel_y":0}}})");
  awards.ProcessData("award_given", Given(1));
  controller().Update();  // data, slot and the step into "moving_in"
  controller().Update();  // distance 0: arrived
  EXPECT_EQ(StateOf(0), "showing");
  int shown = 0;
  // Six updates add up to exactly 1.5 s, which does not exceed the wait; the seventh makes 1.75 s
  // and ends the state.
  while (StateOf(0) == "showing" && shown < 100) {
    controller().Update();
    ++shown;
  }
  EXPECT_EQ(shown, 7) << "1.5 s exactly is not enough";
}

TEST_F(AwardsTest, AwardsBeforeALayoutWaitForIt) {
  awards.ProcessData("award_given", Given(9));
  EXPECT_EQ(controller().NotificationDataWaitingCount(), 1u);
  EXPECT_TRUE(pools.empty()) << "nothing to step yet";
  // A payload that is no object is dropped without joining the queue, so the count stays at 1.
  awards.ProcessData("award_given", "[not an object]");
  EXPECT_EQ(controller().NotificationDataWaitingCount(), 1u);
  awards.ProcessData("award_initialized", kThreeSlots);
  // The layout itself triggers the request, because data was already waiting for it.
  EXPECT_EQ(pools, std::vector<int>{UpdatePoolId::UPDATE});
  controller().Update();
  EXPECT_EQ(controller().Notifications()[0]->AwardId(), 9u);
}

TEST_F(AwardsTest, PageCallsOfTheAwardsWithNotifications) {
  awards.Init();
  // Id 0 stands for no award: the expected calls go straight from the set-up to award 6.
  awards.ShowAward(0);
  awards.ShowAward(6);
  awards.GiveAward(1);
  EXPECT_EQ(page.ServiceCalls(),
            (std::vector<Call>{Service("awards_Init", R"({ "award_config_id" : "bottom_stacked" })"),
                               Service("awards_ShowAward", R"({ "award_id" : 6 })"),
                               Service("awards_GiveAward", R"({ "award_id" : 1 })")}));
}

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "game/ui/manager/ui_manager.h"
#include "support/test_world.h"

#include <cstdlib>

namespace {

std::string BakedContent() {
  const char* folder = std::getenv("TORVANE_CONTENT");
  // The fallback is a relative path, so it only works when the tests run from the folder that
  // holds build.
  return folder ? folder : "build/release/content";
}

}  // namespace

// In a world with the interface's camera, each notification is an object made from the award-notification
// resource: hidden while available, on screen with the award's own picture at one screen pixel a pixel while out.
TEST_F(AwardsTest, NotificationsAreScreenPicturesOverTheInterface) {
  // Declared before the awards, so it is destroyed after them and their objects never outlive the
  // world.
  engine::testing::TestWorld world(BakedContent());
  world->CreateNode("UI")->Add<UIManager>();
  world.Step();
  const engine::Camera* camera = UIManager::Instance()->UICamera();
  ASSERT_NE(camera, nullptr);
  PelloraAwards shown([] { return kFrame; }, [] { return engine::Vec2(960, 640); });
  shown.ProcessData("award_initialized",
                    R"({"start":{"x":0.5,"y":0.5},"slots":{"0":{"rel_pixel_x":0,"rel_pixel_y":0}}})");
  AwardsViewController& view = shown.ViewController();
  ASSERT_EQ(view.Notifications().size(), 2u);
  AwardNotification& first = *view.Notifications()[0];
  engine::Node* object = first.Object();
  ASSERT_NE(object, nullptr) << "the resource made no object";
  EXPECT_EQ(object->GetName(), "AwardNotification0");
  EXPECT_TRUE(object->Persistent());
  EXPECT_FALSE(object->ActiveSelf());

  shown.ProcessData("award_given", Given(1));
  // The first update assigns data and slot and starts the way in; the second arrives, as the slot
  // lies on the start. The world step comes after both, so the checks see the finished frame.
  view.Update();
  view.Update();
  world.Step();
  ASSERT_EQ(first.StateMachine().CurrentState()->Id(), "showing");
  EXPECT_TRUE(object->ActiveSelf());
  const engine::SpriteRenderer* picture = first.GUITexture();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->sprite, nullptr);
  EXPECT_EQ(picture->sprite->texture->Width(), 200);
  EXPECT_EQ(picture->sprite->texture->Height(), 40);
  // The camera's size is half the view's height in world units, so twice that over the screen's
  // height is one pixel. Scale times sprite size must then equal 200 such pixels.
  const float unitsPerPixel = camera->size * 2 / static_cast<float>(camera->ScreenSize().y);
  EXPECT_NEAR(object->LocalScale().x * picture->sprite->Size().x, 200 * unitsPerPixel, 1e-4f);
  const engine::Vec3 centre = camera->WorldToViewportPoint(object->Position());
  EXPECT_NEAR(centre.x, 0.5f, 1e-3f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-3f);

  // Waits, within a limit, for the notification to finish; the extra update after the loop comes
  // before the check that the object is hidden.
  for (int i = 0; i < 200 && !first.IsAvailable(); ++i) view.Update();
  view.Update();
  EXPECT_FALSE(object->ActiveSelf()) << "gone again once back off screen";

  // A new layout replaces the notifications, and their objects go with them.
  const engine::Ref<engine::Node> old(object);
  shown.ProcessData("award_initialized", R"({"slots":{"0":{"rel_pixel_y":0}}})");
  // The step lets the removal take effect before the reference is tested. From the new layout on,
  // the notification and object taken above must not be used.
  world.Step();
  EXPECT_FALSE(old);
  EXPECT_TRUE(world.errors.empty());
}
