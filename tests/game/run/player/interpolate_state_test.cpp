#include "game/run/player/interpolate_state.h"
#include "engine/scene/node.h"
#include "game/core/finite_state_machine.h"
#include "game/core/time_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace run_testing {

/// A follow state that puts its object at one pose each time it runs.
class FixedFollow final : public engine::Component {
  TORVANE_COMPONENT(FixedFollow, engine::Component)

 public:
  static void Describe(engine::TypeInfo<FixedFollow>& type) {
    type.Handler("OnFollowEnter", &FixedFollow::Enter).Handler("OnFollowExec", &FixedFollow::Exec);
  }
  void Enter(float) { ++entered; }
  void Exec(float) { GetNode()->SetPosition(kPose); }

  static constexpr engine::Vec3 kPose{0, 8.5f, 10};
  int entered = 0;
};
TORVANE_REGISTER(FixedFollow);

}  // namespace run_testing

namespace {

using run_testing::FixedFollow;

/// The run's camera as the main scene sets it up: following (0), blending into following (1) and held still (2).
struct Camera {
  explicit Camera(engine::testing::TestWorld& world, bool withStillState = true) {
    world->CreateNode("Time")->Add<TimeManager>();
    node = world->CreateNode("Main Camera");
    node->SetActive(false);
    follow = node->Add<FixedFollow>();
    blend = node->Add<InterpolateState>();
    blend->nextStateId = 0;
    blend->interpolateInTime = 1;
    machine = node->Add<FiniteStateMachine>();
    machine->states = {{0, "OnFollowEnter", "OnFollowExec", ""},
                       {1, "OnInterpolateStateEnter", "OnInterpolateStateExec", "OnInterpolateStateExit"}};
    if (withStillState) machine->states.push_back({2, "", "", ""});
    node->SetActive(true);
    world.Step();
  }
  engine::Node* node = nullptr;
  FixedFollow* follow = nullptr;
  InterpolateState* blend = nullptr;
  FiniteStateMachine* machine = nullptr;
};

// The garage holds the camera at a pose of its own; when it lets go the camera glides from there to the car in the
// blend's time, then follows again.
TEST(InterpolateState, BlendsFromWhereTheCameraWasLeftIntoTheNextStateThenHandsOver) {
  engine::testing::TestWorld world;
  Camera camera(world);
  ASSERT_EQ(camera.node->Position(), FixedFollow::kPose);
  const engine::Vec3 garage{0, 7.7f, -36};
  camera.node->SetPosition(garage);

  ASSERT_TRUE(camera.blend->BlendFromCurrentPose());
  EXPECT_EQ(camera.machine->State(), 1);
  // Each frame closes the share of the gap that the blend's time has reached: fast at first, never past the car.
  float lastZ = garage.z;
  for (int frame = 1; frame <= 54; ++frame) {  // 0.9 s
    world.Step(1, 1.0 / 60);
    const float z = camera.node->Position().z;
    EXPECT_GE(z, lastZ) << "frame " << frame;
    EXPECT_LE(z, FixedFollow::kPose.z) << "frame " << frame;
    if (frame <= 10) {
      EXPECT_GT(FixedFollow::kPose.z - z, 1) << "still on its way at frame " << frame;
    }
    lastZ = z;
  }
  EXPECT_EQ(camera.machine->State(), 1);
  world.Step(9, 1.0 / 60);  // past 1 s
  EXPECT_EQ(camera.machine->State(), 0);
  EXPECT_EQ(camera.follow->entered, 2) << "the follow state is entered again at the hand-over";
  world.Step();
  EXPECT_EQ(camera.node->Position(), FixedFollow::kPose);
}

TEST(InterpolateState, AMachineWithoutAStillStateIsLeftAlone) {
  engine::testing::TestWorld world;
  Camera camera(world, false);
  EXPECT_FALSE(camera.blend->BlendFromCurrentPose());
  EXPECT_EQ(camera.machine->State(), 0);
}

}  // namespace
