#include "location_fixture.h"

#include "game/track/road/neverending_block.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace track_testing {
namespace {

constexpr double kMetres = 100000;
constexpr float kTopSpeed = 117;      // units per second, 420 km/h
constexpr float kBlockLength = 60;    // of the test location's blocks
constexpr float kViewDistance = 166;  // the ground the camera sees ahead of it
constexpr double kFrame = 1.0 / 73;   // no multiple of the physics step

TEST(LongRun, AHundredKilometresLeaveNoHoleNoPopInAndNoGrowth) {
  LocationFolder folder;
  ASSERT_TRUE(folder.Ready()) << "TORVANE_CONTENT and TORVANE_SOURCE name the baked content and the sources";
  engine::testing::TestWorld world(folder.Path());
  Location location(*world);
  ASSERT_TRUE(location.streamer && location.runner && location.follow);
  location.StartRun();
  world.Step(3, kFrame);

  const size_t nodes = world->NodeCount();
  const auto instances = location.streamer->AllInstances().size();
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(kMetres / (kTopSpeed * kFrame)) + 10);
  const NeverendingBlock* tail = location.runner->ActiveBranch()->tail->component.Get();
  const NeverendingBlock* head = location.runner->ActiveBranch()->head->component.Get();
  int holes = 0, popIns = 0, lateRecycles = 0, drift = 0;
  double z = location.car->Position().z;
  while (z < kMetres) {
    // Cruise, with a slower stretch now and then, as turbo and hits would make it.
    const double speed = std::fmod(z, 5000.0) < 400 ? 40.0 : kTopSpeed;
    z += speed * kFrame;
    location.car->SetPosition({0, 0, static_cast<float>(z)});
    world.clock->Advance(kFrame);
    const auto start = std::chrono::steady_clock::now();
    world->Frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());

    const auto& branch = location.streamer->FirstBranch();
    const float cameraZ = location.camera->Position().z;
    // Contiguous blocks from behind the car to well past the view.
    float expected = branch->head->block->Position().z;
    for (auto node = branch->head; node; node = node->next) {
      if (std::abs(node->block->Position().z - expected) > 0.05f || !node->block->ActiveInHierarchy()) ++holes;
      expected = node->block->Position().z + kBlockLength;
    }
    if (branch->head->block->Position().z > z || expected < z + kViewDistance) ++holes;
    // A block laid this frame starts beyond the view; one recycled this frame ended behind the camera.
    if (branch->tail->component.Get() != tail) {
      tail = branch->tail->component.Get();
      if (tail->GetNode()->Position().z - cameraZ < kViewDistance) ++popIns;
    }
    if (branch->head->component.Get() != head) {
      if (head->GetNode()->ActiveSelf() || head->GetMaxEndTrackPosition() > cameraZ) ++lateRecycles;
      head = branch->head->component.Get();
    }
    if (std::abs(location.runner->TrackPos() - static_cast<float>(z)) > 0.05f) ++drift;
  }
  EXPECT_EQ(holes, 0);
  EXPECT_EQ(popIns, 0);
  EXPECT_EQ(lateRecycles, 0);
  EXPECT_EQ(drift, 0) << "the runner's track position is the car's distance on a straight road";
  EXPECT_EQ(world->NodeCount(), nodes) << "no object made or lost in 100 km";
  EXPECT_EQ(location.streamer->AllInstances().size(), instances) << "no cache ran dry";
  EXPECT_GE(location.runner->SessionMeters(), kMetres - 10);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();

  std::sort(frameMs.begin(), frameMs.end());
  std::printf("[ figures  ] %zu frames, streaming + runner + camera: median %.4f ms, p99 %.4f ms, max %.3f ms\n",
              frameMs.size(), frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 99 / 100], frameMs.back());
}

}  // namespace
}  // namespace track_testing
