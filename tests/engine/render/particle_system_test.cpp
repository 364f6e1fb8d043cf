/*
 * Checks how a start delay holds back a particle system's first burst, stepping a test world a
 * sixtieth of a second at a time and counting live particles. Each test starts from the same
 * delayed burst, calls Play itself and picks step counts that land just before or after the half
 * second.
 */
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

/// A one-shot burst of ten particles that live a second, held back half a second after Play.
ParticleSystem* DelayedBurst(TestWorld& world) {
  Node* node = world->CreateNode("Burst");
  // Inactive while the fields are set, so playOnAwake is already false when the node is activated.
  node->SetActive(false);
  auto* burst = node->Add<ParticleSystem>();
  burst->playOnAwake = false;
  burst->looping = false;
  burst->emissionRate = 0;
  burst->burstCount = 10;
  burst->duration = 0.2f;
  burst->lifetime = Vec2(1, 1);
  burst->startDelay = 0.5f;
  node->SetActive(true);
  return burst;
}

TEST(ParticleStartDelay, HoldsTheFirstEmissionBackOnScaledTimeWhileCountingAsPlaying) {
  TestWorld world;
  ParticleSystem* burst = DelayedBurst(world);
  burst->Play();
  world.Step(27);  // 0.45 s
  EXPECT_EQ(burst->ParticleCount(), 0);
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_TRUE(burst->IsAlive());

  world->Time().SetTimeScale(0);
  world.Step(60);
  EXPECT_EQ(burst->ParticleCount(), 0) << "a stopped clock holds the delay too";
  world->Time().SetTimeScale(1);
  world.Step(4);  // 0.517 s
  EXPECT_EQ(burst->ParticleCount(), 10);

  // The first burst is dead by 1.517 s. Had this Play begun a new delay, its particles would
  // appear near 1.017 s and still live here.
  burst->Play();
  world.Step(60);
  EXPECT_EQ(burst->ParticleCount(), 0) << "playing a system that plays does not fire it again";
  EXPECT_FALSE(burst->IsAlive());
}

TEST(ParticleStartDelay, IsWaitedInFullAgainAfterAStopAndKeepsItsClockThroughAClear) {
  TestWorld world;
  ParticleSystem* burst = DelayedBurst(world);
  burst->Play();
  world.Step(24);  // 0.4 s
  burst->Stop();
  world.Step(30);
  EXPECT_EQ(burst->ParticleCount(), 0) << "stopped before its delay ran out, it never fires";

  burst->Play();
  // Had the 0.4 s before the stop counted, the burst would show after about 6 of these steps.
  world.Step(24);
  EXPECT_EQ(burst->ParticleCount(), 0) << "played again, the whole delay is waited";
  burst->Clear();
  world.Step(7);  // 0.517 s since Play
  EXPECT_EQ(burst->ParticleCount(), 10) << "a clear removes particles, not the time already waited";
}

TEST(ParticleStartDelay, DelaysOnlyTheFirstCycleOfALoopingSystem) {
  TestWorld world;
  ParticleSystem* fizz = DelayedBurst(world);
  fizz->looping = true;
  // Shorter than the 0.2 s cycle, so the count drops to zero between bursts and each firing shows
  // as a rise.
  fizz->lifetime = Vec2(0.1f, 0.1f);
  fizz->Play();
  int firings = 0;
  int last = 0;
  for (int frame = 0; frame < 60; ++frame) {  // one second: the delay, then cycles of 0.2 s
    world.Step();
    if (fizz->ParticleCount() > last) ++firings;
    last = fizz->ParticleCount();
  }
  EXPECT_EQ(firings, 3) << "bursts at 0.5, 0.7 and 0.9 s";
}

}  // namespace
}  // namespace engine::testing
