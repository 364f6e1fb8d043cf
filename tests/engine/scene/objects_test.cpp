/*
 * Follows objects through creation, activation, frames and destruction, comparing the steps their
 * components write to the shared Journal. Steps depend on whether an object is active, so many
 * tests hide and show objects and then check that creation ran once and in the right place. Others
 * cover look-ups, fixed steps, poses, execution order and memory use. An ActivationBatch delays
 * creation steps until its scope ends, and world.Step runs the frames that begin steps and delayed
 * destruction wait for.
 */
#include "allocation_count/counting_allocator.h"
#include "engine/scene/world.h"
#include "probes.h"
#include "support/test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Objects : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Probe* AddProbe(const char* name, Node* parent = nullptr) { return world->CreateNode(name, parent)->Add<Probe>(); }
  TestWorld world;
};

TEST_F(Objects, AReferenceReadsNullOnceItsTargetIsDestroyedAtTheEndOfTheFrame) {
  Probe* probe = AddProbe("car");
  Ref<Probe> component = probe;
  Ref<Node> node = probe->GetNode();
  world->Destroy(node.Get());
  EXPECT_TRUE(node) << "destruction waits for the end of the frame";
  world.Step();
  EXPECT_FALSE(node);
  EXPECT_FALSE(component);
  EXPECT_EQ(component, nullptr);
  // The doomed object still gets its begin step in that last frame, before it is disabled and
  // destroyed.
  EXPECT_THAT(Journal(), ElementsAre("car:create", "car:enable", "car:begin", "car:disable", "car:destroy"));
}

TEST_F(Objects, DestroyingNowRunsTheStepsBeforeReturningAndChildrenGoToo) {
  Probe* parent = AddProbe("parent");
  Ref<Probe> child = AddProbe("child", parent->GetNode());
  world->DestroyNow(parent->GetNode());
  EXPECT_FALSE(child);
  // The whole tree is disabled before any of it is destroyed, and parents come before children in
  // both passes.
  EXPECT_THAT(Journal(), ElementsAre("parent:create", "parent:enable", "child:create", "child:enable", "parent:disable",
                                     "child:disable", "parent:destroy", "child:destroy"));
}

TEST_F(Objects, CreationWaitsUntilTheObjectIsFirstActive) {
  Node* page = world->CreateNode("page");
  page->SetActive(false);
  page->Add<Probe>();
  EXPECT_TRUE(Journal().empty());
  page->SetActive(true);
  page->SetActive(false);
  page->SetActive(true);
  // Creation runs on the first activation only; later ones just enable and disable.
  EXPECT_THAT(Journal(), ElementsAre("page:create", "page:enable", "page:disable", "page:enable"));
}

TEST_F(Objects, APageThatDeactivatesItselfWhenCreatedLeavesItsChildrenUncreatedUntilShown) {
  Node* page = world->CreateNode("page");
  page->SetActive(false);
  // The callback hides the page in the middle of its own activation, so neither its enable step
  // nor the child's steps may follow.
  page->Add<Probe>()->onCreate = [](Probe& self) { self.GetNode()->SetActive(false); };
  world->CreateNode("button", page)->Add<Probe>();
  page->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("page:create")) << "never enabled, so never disabled";
  EXPECT_FALSE(page->ActiveSelf());
  // Creation does not run again, so the callback cannot hide the page a second time and activation
  // now reaches the button.
  page->SetActive(true);
  EXPECT_THAT(Journal(), ElementsAre("page:create", "page:enable", "button:create", "button:enable"));
}

TEST_F(Objects, EveryObjectOfABatchExistsAndCanBeFoundBeforeAnyCreationStepRuns) {
  std::vector<bool> foundTheLastOne;
  {
    // The inner braces matter: the creation steps run when the batch goes out of scope, so the
    // checks after them see the results.
    World::ActivationBatch batch(*world);
    for (const char* name : {"first", "second", "last"}) {
      Probe* probe = AddProbe(name);
      // The callback captures foundTheLastOne by reference, and it runs at the end of the batch,
      // so the vector is declared outside that scope.
      probe->onCreate = [&](Probe&) { foundTheLastOne.push_back(world->Find("last") != nullptr); };
    }
    EXPECT_TRUE(Journal().empty());
  }
  EXPECT_THAT(foundTheLastOne, ElementsAre(true, true, true));
  EXPECT_THAT(Journal(), ElementsAre("first:create", "first:enable", "second:create", "second:enable", "last:create",
                                     "last:enable"));
}

TEST_F(Objects, LookUpsByTypeAndTagSeeActiveObjectsOnlyAndBaseTypesFindDerivedOnes) {
  Node* hidden = world->CreateNode("hidden");
  hidden->Add<LoudProbe>();
  hidden->SetTag("Player");
  hidden->SetActive(false);
  EXPECT_EQ(world->FindFirst<Probe>(), nullptr);
  EXPECT_EQ(world->FindWithTag("Player"), nullptr);
  hidden->SetActive(true);
  // A search for Probe returns the LoudProbe, and FindAll lists it once although it matches
  // through its base type.
  EXPECT_EQ(world->FindFirst<Probe>(), hidden->Get<LoudProbe>());
  EXPECT_EQ(world->FindWithTag("Player"), hidden);
  std::vector<Probe*> all;
  world->FindAll(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(Objects, PathLookUpFindsInactiveChildrenButNameLookUpDoesNot) {
  Node* ui = world->CreateNode("UI");
  Node* reward = world->CreateNode("RewardPage", ui);
  reward->SetActive(false);
  EXPECT_EQ(ui->FindChild("RewardPage"), reward);
  EXPECT_EQ(world->FindPath("/UI/RewardPage"), reward);
  EXPECT_EQ(world->Find("RewardPage"), nullptr);
  EXPECT_EQ(reward->Path(), "/UI/RewardPage");
}

TEST_F(Objects, TheFirstFrameStepComesBeforeTheFirstFixedStepAndFrameStep) {
  Probe* probe = AddProbe("car");
  probe->GetNode()->Send("Ping");
  world.Step();
  // A message can reach a component before its begin step, which waits for the first frame.
  EXPECT_THAT(Journal(), ElementsAre("car:create", "car:enable", "car:Ping", "car:begin"));
  EXPECT_EQ(probe->frames, 1);
}

TEST_F(Objects, FixedStepsFollowScaledTimeCappedAtATwelfthOfASecond) {
  Probe* probe = AddProbe("car");
  // 50 frames of 0.02 s make one second, and so 50 fixed steps of 0.02 s.
  world.Step(50, 0.02);
  EXPECT_EQ(probe->fixedSteps, 50);
  world->Time().SetTimeScale(0);
  world.Step(10, 0.02);
  EXPECT_EQ(probe->fixedSteps, 50) << "time scale 0 stops fixed steps";
  EXPECT_EQ(probe->frames, 60) << "but not frames";
  world->Time().SetTimeScale(1);
  world.Step(1, 1.0);
  // 1/12 s is about 0.083 s, which holds four whole steps of 0.02 s: 50 + 4 = 54.
  EXPECT_EQ(probe->fixedSteps, 54) << "a one-second frame counts as 1/12 s: four steps of 0.02 s";
}

TEST_F(Objects, MovingAParentRaisesTheChangedFlagOfItsChildrenAndTheirMatricesAreCurrent) {
  Node* car = world->CreateNode("car");
  Node* wheel = world->CreateNode("wheel", car);
  wheel->SetLocalPosition({1, 0, 0});
  // Clears the flag after the wheel's own move, so that only the car's move can raise it.
  wheel->ClearChanged();
  car->SetPosition({0, 0, 10});
  EXPECT_TRUE(wheel->HasChanged());
  EXPECT_EQ(wheel->Position(), Vec3(1, 0, 10));
  car->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(wheel->Position().x, 0, 1e-5);
  // The wheel's offset (1, 0, 0) turns into (0, 0, -1), and the car stands at z = 10, which gives
  // 9.
  EXPECT_NEAR(wheel->Position().z, 9, 1e-5) << "+90 about y turns +x toward -z";
}

TEST_F(Objects, ReparentingKeepsTheWorldPoseAndEulerAnglesReadBackInZeroTo360) {
  Node* a = world->CreateNode("a");
  Node* b = world->CreateNode("b");
  a->SetPosition({5, 0, 0});
  a->SetEulerAngles({0, 30, 0});
  b->SetPosition({1, 2, 3});
  b->SetEulerAngles({10, -20, 0});
  const Vec3 before = b->Position();
  // The new parent is both moved and turned, so the local pose must make up for both to keep the
  // world pose.
  b->SetParent(a);
  EXPECT_NEAR(glm::distance(b->Position(), before), 0, 1e-5);
  const Vec3 euler = b->EulerAngles();
  EXPECT_NEAR(euler.x, 10, 1e-3);
  // -20 degrees reads back as 340.
  EXPECT_NEAR(euler.y, 340, 1e-3);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

/// Steps before everything else, as a clock that others read must.
class EarlyProbe : public Probe {
  TORVANE_COMPONENT(EarlyProbe, Probe)

 public:
  // LateProbe sets no order here, and the negative value puts this class ahead of it.
  static void Describe(TypeInfo<EarlyProbe>& type) { type.ExecutionOrder(-100); }
  void OnFrame() { Note("early frame"); }
  void OnAppPause(bool paused) { Note(paused ? "early paused" : "early resumed"); }
};

class LateProbe : public Probe {
  TORVANE_COMPONENT(LateProbe, Probe)

 public:
  void OnFrame() { Note("frame"); }
  void OnAppPause(bool paused) { Note(paused ? "paused" : "resumed"); }
};

TEST(ExecutionOrder, ALowerOrderStepsFirstWhateverTheCreationOrder) {
  TestWorld world;
  // Created first on purpose: if creation order decided, "late" would step first and the test
  // would fail.
  world->CreateNode("late")->Add<LateProbe>();
  world->CreateNode("early")->Add<EarlyProbe>();
  world.Step();
  // Drops the creation, begin and first-frame entries, leaving one plain frame and the pause. The
  // pause follows the same order as the frame.
  Journal().clear();
  world.Step();
  world->SendAppPause(true);
  EXPECT_THAT(Journal(),
              ::testing::ElementsAre("early:early frame", "late:frame", "early:early paused", "late:paused"));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

TEST(ActivationBatches, StepsRunOnceEachInHierarchyOrderHoweverOftenObjectsWereShownAndHidden) {
  TestWorld world;
  Journal().clear();
  {
    World::ActivationBatch batch(*world);
    Node* ui = world->CreateNode("UI");
    ui->Add<Probe>();
    // Hiding and showing UI inside the batch leaves no trace: there is no disable entry and no
    // second enable. The page is added while UI is hidden, but still takes its place after UI and
    // before the camera.
    ui->SetActive(false);
    Node* page = world->CreateNode("page", ui);
    page->Add<Probe>();
    ui->SetActive(true);
    world->CreateNode("camera")->Add<Probe>();
  }
  EXPECT_THAT(Journal(), ::testing::ElementsAre("UI:create", "UI:enable", "page:create", "page:enable", "camera:create",
                                                "camera:enable"));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

/// Counts its frames and nothing else, so that what allocates is the world's own work.
class Ticker : public Component {
  TORVANE_COMPONENT(Ticker, Component)

 public:
  static void Describe(TypeInfo<Ticker>&) {}
  void OnFrame() { ++frames; }
  int frames = 0;
};

TEST(Pooling, HidingAndShowingAPooledTreeEveryFrameAllocatesNothingOnceItHasBeenShownBefore) {
  TestWorld world;
  Node* block = world->CreateNode("block");
  Ticker* piece = nullptr;
  // Each of the 12 parts holds one piece with a Ticker; only the last is kept, to stand for the
  // rest when frames are counted.
  for (int i = 0; i < 12; ++i) piece = world->CreateNode("piece", world->CreateNode("part", block))->Add<Ticker>();
  // Each cycle has one frame hidden and one shown, so a Ticker gains one frame per cycle.
  auto cycle = [&] {
    block->SetActive(false);
    world.Step();
    block->SetActive(true);
    world.Step();
  };
  // Warm-up rounds, so that storage that grows on first use is in place before allocations are
  // counted.
  for (int i = 0; i < 3; ++i) cycle();
  const int framesBefore = piece->frames;
  // The count belongs to this thread, so allocations on other threads are not part of the result.
  const uint64_t before = allocation_count::AllocationsOnThisThread();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_EQ(allocation_count::AllocationsOnThisThread() - before, 0u);
  EXPECT_EQ(piece->frames, framesBefore + 20);  // it really went live again each time
}

}  // namespace
}  // namespace engine::testing
