/*
 * Runs police cars against a player whose speed the test dictates, and follows them through their
 * states: coming in, holding station, waiting for a turn and going away. The police cars report by
 * named messages, which a counting component on the managers object and on the player records, so
 * the tests compare states, positions and message counts. Nothing answers those messages here, so
 * a test that needs an answer makes the call itself. MakePolice must have finished, with its one
 * world step, before a test reads a car's state.
 */
#include "engine/physics/physics_types.h"
#include "game/run/player/player_kinematics.h"
#include "game/traffic/police/police_behaviour.h"
#include "game/traffic/police/police_shooters.h"
#include "traffic_fixture.h"

#include <map>
#include <string>

namespace traffic_testing {

/// Counts the messages that police cars send to the managers and to the player.
class PoliceJournal final : public engine::Component {
  TORVANE_COMPONENT(PoliceJournal, engine::Component)

 public:
  // Messages reach the handlers by these strings, so a name that differs from the one sent leaves
  // its count at zero instead of failing to build.
  static void Describe(engine::TypeInfo<PoliceJournal>& type) {
    type.Handler("OnEndPoliceCar", &PoliceJournal::EndPoliceCar)
        .Handler("ActivateNextPoliceCar", &PoliceJournal::ActivateNext)
        .Handler("OnShooterDamage", &PoliceJournal::ShooterDamage);
  }
  void EndPoliceCar() { ++counts["OnEndPoliceCar"]; }
  void ActivateNext(int) { ++counts["ActivateNextPoliceCar"]; }
  void ShooterDamage() { ++counts["OnShooterDamage"]; }
  std::map<std::string, int> counts;
};
TORVANE_REGISTER(PoliceJournal);

}  // namespace traffic_testing

namespace {

using EnemyState = PoliceBehaviour::EnemyState;
using traffic_testing::PoliceJournal;

/// A player car that the test drives at a fixed speed, a managers object that journals what police cars report,
/// and police cars made as the police prefab makes them.
class PoliceWorld : public traffic_testing::TrafficWorld {
 protected:
  // Two journals are kept apart: the one on the managers counts ends and turn changes, the one on
  // the player counts shots that hit. Reading the wrong one gives zero, because operator[] on the
  // map creates a missing entry.
  PoliceWorld() {
    managers = world->CreateNode("GameplayManagers");
    managers->SetTag("GameplayManagers");
    journal = managers->Add<PoliceJournal>();
    playerJournal = player->Add<PoliceJournal>();
    playerKinematics = player->Add<PlayerKinematics>();
    player->SetPosition({TorvaneEnvironment::LaneX(2), 0, 0});
  }

  PoliceBehaviour* MakePolice(PoliceBehaviour::EnterStyle style, int lane, float dz) {
    engine::Node* node = world->CreateNode("Police");
    node->SetTag("Police");
    // The offset is taken from the player's present position, so it keeps its meaning after the
    // player has been driven; a negative dz puts the car behind.
    node->SetPosition({TorvaneEnvironment::LaneX(lane), 0, player->Position().z + dz});
    auto* body = node->Add<engine::Rigidbody>();
    body->SetMass(300);
    body->SetUseGravity(false);
    body->SetSleepThreshold(0);
    auto* box = node->Add<engine::BoxCollider>();
    box->SetSize({2, 1.5f, 4.6f});
    box->SetCenter({0, 0.75f, 0});
    auto* police = node->Add<PoliceBehaviour>();
    auto* car = node->Add<OpponentKinematics>();
    car->vehicleId = OpponentKinematics::OpponentId::TrafficPolice;
    car->CurrentLane(lane);
    police->enterStyle = style;
    police->OnCreate();  // the kinematics came after it on this object
    police->Initialize(true);
    world.Step();
    return police;
  }

  /// Steps with the player held at `speed` units/s along +z until `done` or `seconds` pass.
  template <class Done>
  bool DriveUntil(float speed, Done done, float seconds) {
    // The condition is tested before each step and once more after the last, so 10 seconds allow
    // 600 steps and a condition met by the final step still counts. The speed is set again for
    // every step, because contacts may have changed it in the one before.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      playerBody->SetVelocity({0, 0, speed});
      world.Step();
    }
    return done();
  }

  engine::Node* managers = nullptr;
  PoliceJournal* journal = nullptr;
  PoliceJournal* playerJournal = nullptr;
  PlayerKinematics* playerKinematics = nullptr;
};

// Each wait starts where the last one ended, so the order of the states is checked as well. The
// second wait allows one second beyond lifeTime for the car to give up its station.
TEST_F(PoliceWorld, ACarFromTheFrontHoldsStationAheadThenDropsBackAndLeaves) {
  PoliceBehaviour* police = MakePolice(PoliceBehaviour::EnterStyle::FromFront, 1, 60);
  ASSERT_TRUE(DriveUntil(
      60, [&] { return police->State() == EnemyState::KeepDistance; }, 10));
  EXPECT_GT(police->GetNode()->Position().z, player->Position().z);
  ASSERT_TRUE(DriveUntil(
      60, [&] { return police->State() == EnemyState::GoAway; }, police->lifeTime + 1));
  ASSERT_TRUE(DriveUntil(
      60, [&] { return police->CanBeDestroyed(); }, 10));
  EXPECT_LT(police->GetNode()->Position().z - player->Position().z, PoliceBehaviour::kBehindLimit);
  EXPECT_EQ(journal->counts["ActivateNextPoliceCar"], 0) << "only a column from behind passes its turn on";
}

TEST_F(PoliceWorld, ACarFromTheFrontReachedBehindThePlayerNeverHoldsStation) {
  // The car starts 5 units behind the player although its style is FromFront, so there is no
  // station ahead for it to drop back to.
  PoliceBehaviour* police = MakePolice(PoliceBehaviour::EnterStyle::FromFront, 1, -5);
  bool heldStation = false;
  ASSERT_TRUE(DriveUntil(
      60,
      [&] {
        // The flag gathers the state at every check, since looking at the state only at the end
        // would miss a station held for a few frames.
        heldStation |= police->State() == EnemyState::KeepDistance;
        return police->CanBeDestroyed();
      },
      10));
  EXPECT_FALSE(heldStation);
}

TEST_F(PoliceWorld, OnlyASideRamDestroysAPoliceCarAndEachDeactivationReportsOnce) {
  PoliceBehaviour* police = MakePolice(PoliceBehaviour::EnterStyle::FromFront, 2, 30);
  // The contact is made by hand and passed straight in, so the result depends on the normal and
  // not on how two boxes happen to meet.
  engine::Contact contact;
  contact.collider = player->Get<engine::Collider>();
  contact.pointCount = 1;
  contact.points[0].normal = {0, 0, 1};
  police->OnContactEnter(contact);
  EXPECT_FALSE(police->GetNode()->Get<OpponentKinematics>()->IsExploded()) << "a rear bump";
  // This normal has about unit length and points mostly across the road, 0.95 in x against 0.3 in
  // z, where the first one pointed wholly along it.
  contact.points[0].normal = {0.95f, 0, 0.3f};
  police->OnContactEnter(contact);
  EXPECT_TRUE(police->GetNode()->Get<OpponentKinematics>()->IsExploded());
  EXPECT_EQ(journal->counts["OnEndPoliceCar"], 1);
  police->DectivatePolice();  // the spawn manager takes it off the road
  EXPECT_EQ(journal->counts["OnEndPoliceCar"], 2);
}

TEST_F(PoliceWorld, TheLastOfAColumnFromBehindOvertakesAndHoldsStationWithTheNextWaiting) {
  PoliceBehaviour* first = MakePolice(PoliceBehaviour::EnterStyle::FromBehind, 1, -10);
  first->InitializeDistance(2);
  // Turn 0 lets this car go forward at once, while the car with turn 1 has to stop in
  // WaitingMyTurn. Both are driven in the same world, so the second wait also covers the time in
  // which the first car holds station.
  first->MyTurn(0);
  PoliceBehaviour* next = MakePolice(PoliceBehaviour::EnterStyle::FromBehind, 3, -50);
  next->InitializeDistance(1);
  next->MyTurn(1);
  ASSERT_TRUE(DriveUntil(
      40, [&] { return first->State() == EnemyState::KeepDistance; }, 10));
  ASSERT_TRUE(DriveUntil(
      40, [&] { return next->State() == EnemyState::WaitingMyTurn; }, 10));
  ASSERT_TRUE(DriveUntil(
      40, [&] { return first->State() == EnemyState::GoAway; }, first->lifeTime + 1));
  EXPECT_EQ(journal->counts["ActivateNextPoliceCar"], 1);
  // The journal has only counted the request, so the waiting car would stay where it is without
  // this call.
  next->ActivatePolice();  // the spawn manager's answer
  EXPECT_EQ(next->State(), EnemyState::KeepDistance);
}

TEST_F(PoliceWorld, AShooterFiresEveryFireRateOnlyWhileHoldingStationInThePlayersLane) {
  PoliceBehaviour* police = MakePolice(PoliceBehaviour::EnterStyle::FromFront, 2, 40);
  auto* shooter = police->GetNode()->Add<ShooterBehaviour>();
  // The constructor put the player on lane 2 by position alone; the lane number is set here to
  // match the police car's lane.
  playerKinematics->CurrentLane(2);
  ASSERT_TRUE(DriveUntil(
      50, [&] { return police->State() == EnemyState::KeepDistance; }, 10));
  const int before = playerJournal->counts["OnShooterDamage"];
  EXPECT_EQ(before, 0) << "the shot clock is held at fireRate before the car holds station";
  // The condition is never true, so this simply drives on for the given time. The extra half
  // interval makes the count end between two shots, where a frame of drift does not change it.
  DriveUntil(
      50, [] { return false; }, 1.0f + 0.5f * shooter->fireRate);
  EXPECT_EQ(playerJournal->counts["OnShooterDamage"], 2);
}

TEST_F(PoliceWorld, ABackShooterHoldingStationWrecksTheTrafficCarBehindItInItsOwnLaneOnly) {
  PoliceBehaviour* police = MakePolice(PoliceBehaviour::EnterStyle::FromFront, 2, 40);
  auto* shooter = police->GetNode()->Add<ShooterModifiedBehaviour>();
  // The player is moved to lane 0, away from the police car's lane 2, so the traffic car is the
  // one in the line of fire.
  player->SetPosition({TorvaneEnvironment::LaneX(0), 0, 0});
  playerKinematics->CurrentLane(0);
  OpponentKinematics* early = MakeCar(2, police->GetNode()->Position().z - 15);
  world.Step(30);
  EXPECT_NE(police->State(), EnemyState::KeepDistance);
  EXPECT_FALSE(early->IsExploded()) << "no shot before the car holds station";
  ASSERT_TRUE(DriveUntil(
      50, [&] { return police->State() == EnemyState::KeepDistance; }, 10));
  // The position is read after the wait, as the police car has travelled a long way since it was
  // made. Both traffic cars get the same z, which leaves the lane as the difference between them.
  const float z = police->GetNode()->Position().z;
  OpponentKinematics* behind = MakeCar(2, z - 12);
  OpponentKinematics* beside = MakeCar(3, z - 12);
  bool flashed = false;
  EXPECT_TRUE(DriveUntil(
      50,
      [&] {
        // The flash is remembered across checks, so one that is over before the traffic car is
        // seen to explode still counts.
        flashed = flashed || shooter->Firing();
        return behind->IsExploded();
      },
      0.6f))
      << "a shot every half second";
  EXPECT_TRUE(flashed || shooter->Firing());
  EXPECT_FALSE(beside->IsExploded());
}

}  // namespace
