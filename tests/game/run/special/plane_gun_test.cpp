/*
 * Puts an event recorder beside the level root and a firing plane in a simulated run, then checks
 * which mission events the gun raises with a car in front of it and with nothing there. The
 * fixture's constructor builds both nodes, so each test only adds targets, steps the world and
 * reads the recorder. Events are kept in the order they arrive, because that order is part of what
 * is checked.
 */
#include "../gameplay/run_scene_fixture.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "game/run/special/plane_behaviour.h"
#include "game/track/level/level_root.h"
#include "game/traffic/opponents/opponent_kinematics.h"

#include <vector>

namespace run_testing {
namespace {

/// Hears the mission events raised on the level.
class MissionEvents : public engine::Component {
  TORVANE_COMPONENT(MissionEvents, engine::Component)

 public:
  static void Describe(engine::TypeInfo<MissionEvents>& type) {
    type.Handler("OnGenericMissionEvent", &MissionEvents::OnGenericMissionEvent);
  }
  void OnGenericMissionEvent(int type) { heard.push_back(type); }
  std::vector<int> heard;
};
TORVANE_REGISTER(MissionEvents);

class PlaneGun : public RunWorld {
 protected:
  PlaneGun() {
    engine::Node* root = world->CreateNode("LevelRoot");
    root->Add<LevelRoot>();
    events = root->Add<MissionEvents>();
    plane = world->CreateNode("Plane")->Add<PlaneBehaviour>();
    plane->fireRate = 0.05f;
    plane->rafficTime = 10;
    plane->rafficPauseTime = 1;
  }
  MissionEvents* events = nullptr;
  PlaneBehaviour* plane = nullptr;
};

TEST_F(PlaneGun, ACarShotDownCountsAsAPlaneKillAndAsDestroyedTraffic) {
  engine::Node* car = world->CreateNode("TrafficVehicle_0_0");
  car->SetPosition({0, 1, 12});
  car->Add<engine::BoxCollider>()->SetSize({2, 2, 4});
  car->Add<OpponentKinematics>();  // without a body it ignores the shot itself, so only the gun's events are heard
  // Stepping stops at the first frame with an event in it, so the size check that follows also
  // demands that the second event comes no later than that same frame.
  ASSERT_TRUE(StepUntil([&] { return !events->heard.empty(); }, 2)) << "the gun fires within its first burst";
  ASSERT_GE(events->heard.size(), 2u);
  constexpr int kDestroyCarsWithPlane = 60;
  constexpr int kDestroyTraffic = 14;
  EXPECT_EQ(events->heard[0], kDestroyCarsWithPlane);
  EXPECT_EQ(events->heard[1], kDestroyTraffic);
}

TEST_F(PlaneGun, AShotThatMissesRaisesNoMissionEvent) {
  world.Step(60);
  EXPECT_TRUE(events->heard.empty());
}

}  // namespace
}  // namespace run_testing
