/*
 * Runs pooled trucks against the car of a quick run and checks the jump over them. PlaceTruck
 * takes a truck from its pool, puts it in the car's lane and sends it OnReset; the tests then step
 * the world until JumpStarted changes and read the state of both truck and car. Mission events
 * broadcast from the level root gather in a journal there, so their order and number can be
 * compared.
 */
#include "../spawn/spawn_fixture.h"
#include "engine/physics/collider.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/trucks/truck_behaviour.h"

#include <map>
#include <vector>

/// Keeps the single-run mission events broadcast from the level root.
class MissionEvents final : public engine::Component {
  TORVANE_COMPONENT(MissionEvents, engine::Component)

 public:
  // Handler ties the message name to the method. The broadcast finds its receiver by that name, so
  // a different string here would leave the list empty.
  static void Describe(engine::TypeInfo<MissionEvents>& type) {
    type.Handler("OnGenericMissionEvent", &MissionEvents::OnGenericMissionEvent);
  }
  void OnGenericMissionEvent(int type) { events.push_back(type); }
  std::vector<int> events;
};
TORVANE_REGISTER(MissionEvents);

namespace traffic_testing {
namespace {

using TruckType = TruckBehaviour::TruckType;
using torvane::TrasformType;

constexpr int kMissionJump = 2;
constexpr int kMissionOverRedTruck = 3;

/// The quick run, whose pools hold the three shipped trucks, with a journal of the mission events.
class TruckRun : public QuickRun {
 protected:
  void SetUp() override {
    QuickRun::SetUp();
    // An ASSERT that fails in the base SetUp returns only from that function, so the failure is
    // checked here before root is used.
    if (HasFatalFailure()) return;
    journal = root->Add<MissionEvents>();
  }
  /// A truck of the type from the pool, in the car's lane, `ahead` in front of it, set up as a placement sets it up
  /// (the spawn manager would choose the lane itself).
  TruckBehaviour* PlaceTruck(ObjectType type, float ahead = 60) {
    engine::Node* node = pool->RequestObject(type);
    if (!node) return nullptr;
    const int lane = Car()->CurrentLane();
    node->SetPosition({TorvaneEnvironment::LaneX(lane), 0, Body()->Position().z + ahead});
    if (OpponentKinematics* kinematics = node->Get<OpponentKinematics>()) kinematics->CurrentLane(lane);
    // Sent last, so that whatever resets on the truck already finds it at its place and in its
    // lane.
    node->Send(engine::Name("OnReset"));
    return node->Get<TruckBehaviour>();
  }
  void Remove(TruckBehaviour* truck) { pool->NotifyDestroyingParent(truck->GetNode(), TypeOf(truck)); }
  static ObjectType TypeOf(TruckBehaviour* truck) { return truck->GetNode()->Get<SpawnableObjectType>()->type; }
  // A truck without a box reads as off too; in the lift test the later check for true is what
  // shows that the box exists.
  static bool ColliderOn(TruckBehaviour* truck) {
    const engine::BoxCollider* box = truck->GetNode()->Get<engine::BoxCollider>();
    return box && box->Enabled();
  }
  MissionEvents* journal = nullptr;
};

TEST_F(TruckRun, ACarSettledInTheLaneBehindIsLiftedOnceAndTheBoxComesBackWhenItHasPassed) {
  TruckBehaviour* truck = PlaceTruck(ObjectType::TruckNormal);
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->TypeOfTruck(), TruckType::Normal);
  ASSERT_TRUE(StepUntil([&] { return truck->JumpStarted(); }, 10));
  const float dz = truck->GetNode()->Position().z - Body()->Position().z;
  EXPECT_GT(dz, 0);
  EXPECT_LT(dz, truck->distanceCheck);
  EXPECT_TRUE(Car()->IsLifting() || Car()->IsJumping());
  EXPECT_EQ(Car()->TruckTaken(), truck->GetNode());
  EXPECT_FALSE(ColliderOn(truck)) << "the car passes through the truck's body";
  EXPECT_EQ(journal->events, std::vector<int>{kMissionJump});

  ASSERT_TRUE(StepUntil([&] { return !truck->JumpStarted(); }, 5));
  EXPECT_GT(Body()->Position().z, truck->GetNode()->Position().z);
  EXPECT_TRUE(ColliderOn(truck));
  EXPECT_EQ(journal->events.size(), 1u) << "once per approach";
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(TruckRun, ATurboTruckAlsoCountsAsARedTruckAndTheCarTakesItsTypeOntoTheRamp) {
  TruckBehaviour* truck = PlaceTruck(ObjectType::TruckTurbo);
  ASSERT_NE(truck, nullptr);
  ASSERT_TRUE(StepUntil([&] { return truck->JumpStarted(); }, 10));
  EXPECT_EQ(journal->events, (std::vector<int>{kMissionJump, kMissionOverRedTruck}));
}

TEST_F(TruckRun, AFlyingOrLaneChangingCarNeverTakesTheRamp) {
  struct Case {
    const char* what;
    torvane::CarId car;
    bool changingLane;
  };
  for (const Case& c : {Case{"a UFO", torvane::CarId::Ufo, false}, Case{"a plane", torvane::CarId::Plane, false},
                        Case{"a car changing lanes", torvane::CarId::None, true}}) {
    // The truck stands 5 ahead, not the usual 60, so the car is close behind it during the three
    // steps.
    TruckBehaviour* truck = PlaceTruck(ObjectType::TruckNormal, 5);
    ASSERT_NE(truck, nullptr) << c.what;
    const torvane::CarId own = Car()->carId;
    Car()->carId = c.car;
    // Lane 0 moves to lane 1 and a higher lane to the one below it, such as 2 to 1, so the target
    // is not negative. The truck was placed before this and is in the lane the car leaves.
    if (c.changingLane) Car()->CurrentLane(Car()->CurrentLane() == 0 ? 1 : Car()->CurrentLane() - 1);
    world.Step(3);
    EXPECT_FALSE(truck->JumpStarted()) << c.what;
    Car()->carId = own;
    Remove(truck);
    // Waits for the car to settle: a lane change still running would also keep it off the ramp and
    // hide the result of a following case.
    ASSERT_TRUE(StepUntil([&] { return Car()->IsOnLane() && Car()->PrevLane() == Car()->CurrentLane(); }, 5));
  }
}

TEST_F(TruckRun, ATransformTruckCarriesAVehicleOnItsDeckUntilTheCarHasTakenIt) {
  TruckBehaviour* truck = PlaceTruck(ObjectType::TruckTransform);
  ASSERT_NE(truck, nullptr);
  const TrasformType carried = truck->CarOverTruckType();
  EXPECT_NE(carried, TrasformType::None);
  engine::Node* model = truck->FakeCarTransform();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Parent(), truck->GetNode());
  const engine::Vec3 local = model->LocalPosition();
  EXPECT_NEAR(local.z, -2.2f, 0.8f) << "on the deck";
  EXPECT_GT(local.y, 1.4f);
  EXPECT_EQ(truck->FakeCarPosition(), model->Position());

  truck->GetNode()->Send(engine::Name("RemoveFakeCar"));
  EXPECT_NE(truck->FakeCarTransform(), nullptr) << "the model stays until the jump over this truck started";
  ASSERT_TRUE(StepUntil([&] { return truck->JumpStarted(); }, 10));
  EXPECT_EQ(Car()->TransformInto(), carried);
  truck->GetNode()->Send(engine::Name("RemoveFakeCar"));
  world.Step();
  EXPECT_EQ(truck->FakeCarTransform(), nullptr);
  EXPECT_EQ(truck->FakeCarPosition(), engine::Vec3(0));
}

TEST_F(TruckRun, ATransformTruckPlacedAgainShowsOneModelAtItsPlaceOnTheDeckMadeOnceForEachVehicle) {
  TruckBehaviour* truck = PlaceTruck(ObjectType::TruckTransform);
  ASSERT_NE(truck, nullptr);
  const int childrenBefore = truck->GetNode()->ChildCount() - 1;  // without the model on the deck
  std::map<TrasformType, engine::Vec3> placeOf;
  engine::Ref<engine::Node> previous;
  for (int placement = 0; placement < 15; ++placement) {
    truck->GetNode()->Send(engine::Name("OnReset"));
    engine::Node* model = truck->FakeCarTransform();
    ASSERT_NE(model, nullptr) << placement;
    EXPECT_TRUE(model->ActiveSelf()) << placement;
    if (previous && previous.Get() != model) {
      EXPECT_FALSE(previous->ActiveSelf()) << "the last vehicle left the deck";
    }
    // emplace stores a place only for a vehicle not seen before. For a repeated one it leaves the
    // old entry, returned in known, and first is false, so the model is compared with its first
    // place.
    const auto [known, first] = placeOf.emplace(truck->CarOverTruckType(), model->LocalPosition());
    if (!first) {
      EXPECT_EQ(model->LocalPosition(), known->second) << "placement " << placement;
    }
    previous = model;
  }
  // If three different vehicles came up in the fifteen placements, at most three models may have
  // been added; a new model at each placement would go far beyond that.
  EXPECT_LE(truck->GetNode()->ChildCount(), childrenBefore + static_cast<int>(placeOf.size()))
      << "one model for each vehicle carried";
}

}  // namespace
}  // namespace traffic_testing
