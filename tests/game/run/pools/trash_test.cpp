#include "engine/animation/animation.h"
#include "engine/animation/animation_system.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/player/ambient_controller.h"
#include "game/run/pools/run_content_fixture.h"
#include "game/run/pools/torvane_object_manager.h"
#include "game/track/road/neverending_player.h"
#include "game/track/road/neverending_track_modified.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using run_testing::RunContentFixture;

constexpr float kOuterLaneX = 6.475f;
constexpr float kSpeed = 90;  // units per second
constexpr int kCopies = 6;    // knocked-over copies in Europe's cache: two corners a block where the road is hardest

// Europe's real scenery with a stand-in car: the old town's and uptown's trash corners stand on the right-hand kerb.
class TrashCorners : public RunContentFixture {
 protected:
  void SetUp() override {
    world->SetAnimation(&world->AddSystem(std::make_unique<engine::AnimationSystem>()));
    car = MakeCar(0);
    car->Add<NeverendingPlayer>();
    const engine::Status loaded = world->LoadSceneNow("scenes/scene_eu.xml", engine::LoadMode::Additive);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    ASSERT_NE(NeverendingTrackModified::Instance(), nullptr);
    NeverendingTrackModified::Instance()->GetNode()->Parent()->Broadcast(engine::Name("OnStartGame"));
    Step();
    ambients = NeverendingTrackModified::Instance()->GetNode()->Get<AmbientController>();
    ASSERT_NE(ambients, nullptr);
    manager = world->FindFirst<TorvaneObjectManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->animatedObstacles.size(), 1u);
  }

  /// Drives along x until `done` holds or the car has gone `meters`; false when it never held.
  template <class Done>
  bool DriveUntil(float x, float meters, Done done) {
    car->SetPosition({x, 0, car->Position().z});
    while (car->Position().z < meters) {
      car->Get<engine::Rigidbody>()->SetVelocity({0, 0, kSpeed});
      ambients->Advance(car->Get<NeverendingPlayer>()->SessionMeters());  // as the run's frame step does
      Step();
      if (done()) return true;
    }
    return false;
  }

  /// Every active corner knocked over, in creation order.
  std::vector<TorvaneObject*> Knocked() {
    std::vector<TorvaneObject*> corners, knocked;
    world->FindAll(corners);
    for (TorvaneObject* corner : corners) {
      if (corner->AnimationStarted()) knocked.push_back(corner);
    }
    return knocked;
  }

  TorvaneObject* FirstHit() {
    std::vector<TorvaneObject*> corners;
    world->FindAll(corners);
    for (TorvaneObject* corner : corners) {
      if (corner->AnimationStarted()) return corner;
    }
    return nullptr;
  }

  engine::Node* car = nullptr;
  TorvaneObjectManager* manager = nullptr;
  AmbientController* ambients = nullptr;
};

TEST_F(TrashCorners, TheOuterLaneKnocksOneOverIntoATumblingCopyThatGoesBackWithItsBlock) {
  const TorvaneObjectManager::AnimatedObstacle& cache = manager->animatedObstacles[0];
  EXPECT_EQ(cache.FreeCount(), kCopies);
  TorvaneObject* hit = nullptr;
  ASSERT_TRUE(DriveUntil(kOuterLaneX, 4000, [&] { return (hit = FirstHit()) != nullptr; }))
      << "a run through the old town passes trash corners";
  engine::Node* copy = hit->AnimatedInstance();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(hit->GetNode()->Get<engine::MeshRenderer>()->Enabled()) << "the standing model hides";
  EXPECT_NEAR(glm::distance(copy->Position(), hit->GetNode()->Position()), 0, 1e-4f);
  EXPECT_EQ(cache.FreeCount(), kCopies - 1);

  // The copy plays its clip: a third of a second on, the bin is tumbling and thrown along the road (its block leaves
  // the road soon after, some 30 behind the car, out of the camera's sight).
  for (int frame = 0; frame < 20; ++frame) {
    car->Get<engine::Rigidbody>()->SetVelocity({0, 0, kSpeed});
    Step();
  }
  engine::Node* bin = copy->FindChild("Bin");
  ASSERT_NE(bin, nullptr);
  ASSERT_EQ(hit->AnimatedInstance(), copy);
  EXPECT_LT((bin->LocalRotation() * engine::Vec3(0, 1, 0)).y, 0.5f) << "the bin is over";
  EXPECT_GT(bin->LocalPosition().z, 2.0f) << "and thrown forward";
  EXPECT_EQ(static_cast<int>(Knocked().size()), kCopies - cache.FreeCount())
      << "each corner knocked over holds one copy, however long the car brushes it";

  // Once its block leaves the road behind the car, the copy goes back and the corner stands again for its next use.
  ASSERT_TRUE(DriveUntil(kOuterLaneX, car->Position().z + 300, [&] { return !hit->AnimationStarted(); }));
  EXPECT_EQ(hit->AnimatedInstance(), nullptr);
  EXPECT_TRUE(hit->GetNode()->Get<engine::MeshRenderer>()->Enabled());
  EXPECT_EQ(static_cast<int>(Knocked().size()), kCopies - cache.FreeCount()) << "its copy went back to the cache";
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(TrashCorners, TheMiddleLanePassesThemBy) {
  std::vector<TorvaneObject*> corners;
  const bool sawOne = DriveUntil(0, 4000, [&] {
    corners.clear();
    world->FindAll(corners);
    return std::count_if(corners.begin(), corners.end(), [&](TorvaneObject* corner) {
             return corner->GetNode()->Position().z < car->Position().z - 10;
           }) >= 2;
  });
  ASSERT_TRUE(sawOne) << "the car drove past trash corners";
  EXPECT_EQ(FirstHit(), nullptr);
  EXPECT_EQ(manager->animatedObstacles[0].FreeCount(), kCopies);
}

}  // namespace
