/*
 * Checks how the spawn manager schedules, places and takes back the objects on the road. A test
 * fills the pools first, then calls StartRun with its records, lets the manager see them for a few
 * steps and moves the player's car to a run distance with DriveTo. Results are read from the
 * manager's list of active objects and from the pools' free counts, so an object that is neither
 * placed nor returned shows up. Other tests call the manager directly for police columns, tanks, a
 * resurrected player and the choice of special vehicles.
 */
#include "game/config/unlocking/unlocking_manager.h"
#include "game/traffic/opponents/opponent_kinematics.h"
#include "game/traffic/police/police_behaviour.h"
#include "spawn_fixture.h"

#include <cmath>
#include <map>

namespace traffic_testing {
namespace {

using torvane::TrasformType;
using Direction = torvane::TrafficDirectionConfiguration;

/// Counts the police cars that report their end to the gameplay managers.
class PoliceEnds : public engine::Component {
  TORVANE_COMPONENT(PoliceEnds, engine::Component)

 public:
  static void Describe(engine::TypeInfo<PoliceEnds>& type) {
    type.Handler("OnEndPoliceCar", &PoliceEnds::OnEndPoliceCar);
  }
  void OnEndPoliceCar() { ++ends; }
  int ends = 0;
};

// The four zeros are not the spacing that the run uses: after StartRun the first test reads a Gap
// above 15 from such a record. The priority matters when two records fall due in the same step,
// where the lower value wins.
SpawnableObjectClass Traffic(int priority = 1) {
  return SpawnableObjectClass(ObjectType::TrafficVehicle, priority, 0, 0, 0, 0);
}
SpawnableObjectClass Checkpoint() { return SpawnableObjectClass(ObjectType::Checkpoint, 10, 0, 0, 0, 0); }

// The first steps give a record its next distance without placing anything; the object appears
// once the car has driven that far. It is then put 200 ahead of the car, not at the car's own
// distance.
TEST_F(SpawnRun, RecordsAreScheduledFirstThenPlacedTwoHundredAheadOnALaneAndTheCheckpointStandsAtItsDistance) {
  FillPools();
  StartRun({Traffic(), Checkpoint()});
  world.Step(3);
  const float gap = Record(ObjectType::TrafficVehicle).Gap();
  ASSERT_GT(gap, 15);
  // Seen once: only scheduled.
  EXPECT_TRUE(spawn->ActiveOpponents().empty());
  // A record is due one unit short of its gap, so a gap of 300 gives 299.
  EXPECT_NEAR(Record(ObjectType::TrafficVehicle).NextSpawnObjectDistance(), gap - 1, 1e-3);
  const float firstCheckpoint = spawn->NextCheckpointPosition();
  // The stored position is where the car must be for the checkpoint to be placed, not where the
  // checkpoint stands. With a checkpointDistance of 1000 it would be about 800, and the object
  // would then stand near 1000.
  EXPECT_NEAR(firstCheckpoint + TorvaneSpawnManager::kSpawnAhead, static_cast<float>(spawn->checkpointDistance), 2);

  // Due, and past the spacing that a run starts with (80 + 15).
  DriveTo(std::max(gap, 100.0f));
  // The car has to pass both limits: a gap of 40 still means driving to 100, while a gap of 150
  // means 150.
  const std::vector<engine::Node*> cars = Placed(ObjectType::TrafficVehicle);
  ASSERT_EQ(cars.size(), 1u);
  const OpponentKinematics* car = cars[0]->Get<OpponentKinematics>();
  ASSERT_NE(car, nullptr);
  EXPECT_NEAR(cars[0]->Position().z - Body()->Position().z, TorvaneSpawnManager::kSpawnAhead, 10);
  EXPECT_NEAR(cars[0]->Position().x, TorvaneEnvironment::LaneX(car->CurrentLane()), 0.5f);

  DriveTo(firstCheckpoint + 1);
  ASSERT_EQ(Placed(ObjectType::Checkpoint).size(), 1u);
  // Subtracting startZ turns a world position into a run distance, which is what the schedule
  // counts in.
  EXPECT_NEAR(Placed(ObjectType::Checkpoint)[0]->Position().z - startZ, firstCheckpoint + 200, 10);
  EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(SpawnRun, WithEveryLaneClosedTrafficWaitsButTheCheckpointIsStillPlaced) {
  FillPools();
  StartRun({Traffic(), Checkpoint()});
  world.Step(3);
  const float checkpoint = spawn->NextCheckpointPosition();
  // Stopping 30 short leaves the checkpoint still to come, so the cars placed on the way can be
  // counted before the lanes are closed.
  DriveTo(checkpoint - 30);
  const size_t carsBefore = Placed(ObjectType::TrafficVehicle).size();
  // One large pick-up on each lane closes them all, and ChooseFreeLane then answers -1. Traffic
  // needs a free lane and waits, while the checkpoint is placed without one.
  for (int lane = 0; lane < TorvaneSpawnManager::kLaneCount; ++lane) {
    ASSERT_NE(spawn->SpawnSingleObstacle(ObjectType::BonusMoneyBig, lane, 0), nullptr);
  }
  EXPECT_EQ(spawn->ChooseFreeLane({}), -1);
  DriveTo(checkpoint + 1);
  EXPECT_EQ(Placed(ObjectType::TrafficVehicle).size(), carsBefore);
  EXPECT_EQ(Placed(ObjectType::Checkpoint).size(), 1u);
}

TEST_F(SpawnRun, ATruckThatLosesItsSlotGivesUpItsQueueEntrySoTheNextTruckStillReservesALane) {
  FillPools();
  // All four distances are 300, so the truck's gap is fixed and its due distance is exactly 299.
  SpawnableObjectClass truck(ObjectType::TruckNormal, 5, 300, 300, 300, 300);
  StartRun({Traffic(0), truck});
  world.Step(3);
  const float due = Record(ObjectType::TruckNormal).NextSpawnObjectDistance();
  ASSERT_NEAR(due, 299, 1e-3);
  // The traffic car, due in the same step with a lower priority value, takes the slot.
  DriveTo(due + 1);
  EXPECT_TRUE(Placed(ObjectType::TruckNormal).empty());
  ASSERT_FALSE(spawn->TruckQueue().empty());
  // The lost truck was due at 299 and the car is now at about 300. Had its entry stayed in the
  // queue, the front would lie behind the car and this check would fail.
  EXPECT_GT(spawn->TruckQueue().front(), Car()->Distance());
  // The next truck's entry heads the queue: approaching it reserves its lane.
  DriveTo(spawn->TruckQueue().front() - 50);
  EXPECT_GE(spawn->TruckLane(), 0);
}

TEST_F(SpawnRun, CarsLeftBehindGoBackToThePoolAndARunEndReturnsEverythingAndParksTheHelicopter) {
  TorvaneObjectsPool::PoolData helicopter;
  helicopter.objType = ObjectType::Helicopter;
  helicopter.templates = {RoadObject("Helicopter")};
  helicopter.quantity = 1;
  FillPools({helicopter});
  // The free count is taken before the run places anything, so the check at the end can ask for
  // exactly the same number back.
  const int freeCars = FreeIn(ObjectType::TrafficVehicle);
  StartRun({Traffic(), Checkpoint()});
  world.Step(3);
  DriveTo(150);
  ASSERT_EQ(Placed(ObjectType::TrafficVehicle).size(), 1u);
  engine::Node* car = Placed(ObjectType::TrafficVehicle)[0];
  // Far past it; the despawn window needs more than one object to reach the oldest.
  spawn->SpawnTrafficRandomly(0, 2, 28);
  engine::Vec3 behind = car->Position();
  // The car is moved through its rigidbody, as the physics steps that follow work from the body's
  // position.
  behind.z = Body()->Position().z - 20;
  car->Get<engine::Rigidbody>()->SetPosition(behind);
  world.Step(10);
  EXPECT_FALSE(car->ActiveSelf());

  spawn->PlaceBadGuys(ObjectType::Helicopter, 0, 1);
  gameplay->IsHelicopterActive(true);
  ASSERT_NE(spawn->HelicopterOpponent(), nullptr);
  // The pointer is kept before the game ends, because the manager forgets its helicopter there and
  // the node could not be asked for afterwards.
  engine::Node* chopper = spawn->HelicopterOpponent();
  spawn->OnGameover();
  EXPECT_TRUE(spawn->ActiveOpponents().empty());
  EXPECT_EQ(FreeIn(ObjectType::TrafficVehicle), freeCars);
  EXPECT_EQ(spawn->HelicopterOpponent(), nullptr);
  EXPECT_FALSE(chopper->ActiveSelf());
  EXPECT_FALSE(gameplay->IsHelicopterActive());
  EXPECT_EQ(FreeIn(ObjectType::Helicopter), 1);
}

TEST_F(SpawnRun, EveryOpponentTakesTheConfiguredDriveAndKeepsItsTemplatesOnlyUntilItsFirstReset) {
  const OpponentKinematics::PhysicParameters& set = TorvaneDataLoader::Instance()->GetOpponentPhysicData("opponent");
  const std::string slowTruck =
      "<OpponentKinematics forwardAcc=\"2\" maxSpeed=\"60\" maxSpeedBackwards=\"50\" sideAcc=\"120\" "
      "isTruck=\"true\"/>";
  // If the configured limit were also 60, the checks below could not tell the template's value
  // from the configured one.
  ASSERT_NE(set.maxSpeed, 60);
  engine::Node* truck = world->Instantiate(*RoadObject("Truck", slowTruck), root);
  OpponentKinematics* kinematics = truck->Get<OpponentKinematics>();
  EXPECT_EQ(kinematics->forwardAcc, set.acceleration);
  EXPECT_EQ(kinematics->maxSpeed, set.maxSpeed);
  EXPECT_EQ(kinematics->maxSpeedBackwards, set.maxSpeedWrongDirection);
  // At this point the two differ on purpose: maxSpeed already holds the configured limit, while
  // the limit in force is still the template's 60 until the first reset.
  EXPECT_EQ(kinematics->CurrentMaxSpeed(), 60);

  // Its first frame resets it: it drives at the configured limit, and steers with the template's side acceleration,
  // which a reset restores.
  world.Step();
  EXPECT_EQ(kinematics->CurrentMaxSpeed(), set.maxSpeed);
  EXPECT_NEAR(kinematics->OpponentRigidbody()->Velocity().z, set.maxSpeed / 3.6f, 1.5f);
  EXPECT_EQ(kinematics->SideAcc(), 120);
}

TEST_F(SpawnRun, EachTankStartSavesTheLocationsOwnLaneRule) {
  struct Step {
    torvane::Environments location;
    Direction own;
    Direction tank;
  };
  // For the USA the location's rule and the tank's rule are the same, so the Europe and Asia rows
  // are the ones that show a change and its return.
  for (const Step& step :
       {Step{torvane::Environments::USA, Direction::AvoidCentralLaneForwardBackward,
             Direction::AvoidCentralLaneForwardBackward},
        Step{torvane::Environments::Europe, Direction::AllForward, Direction::AvoidCentralLane},
        Step{torvane::Environments::Asia, Direction::ForwardBackward, Direction::AvoidCentralLaneForwardBackward}}) {
    environment->currentEnvironment = step.location;
    environment->currentTrafficDirection = step.own;
    // Starting a game begins a new run for each row; the saved rule lasts for one run, and the
    // next row must save its own.
    spawn->OnStartGame();
    spawn->OnTankActivated(true);
    EXPECT_EQ(environment->currentTrafficDirection, step.tank);
    // Saving again here would store the tank's rule. In the Europe row the last check would then
    // find AvoidCentralLane instead of AllForward.
    spawn->OnTankActivated(true);  // a second tank in the same run keeps the saved rule
    spawn->OnTankActivated(false);
    EXPECT_EQ(environment->currentTrafficDirection, step.own);
  }
}

TEST_F(SpawnRun, PoliceComeInColumnsWithDescendingTurnsAndNeverOnThePlayersLane) {
  TorvaneObjectsPool::PoolData police;
  police.objType = ObjectType::Police;
  police.templates = {RoadObject("Police", "<OpponentKinematics/><PoliceBehaviour/>")};
  police.quantity = 6;
  FillPools({police});
  StartRun({Traffic(), Checkpoint()});
  world.Step(3);
  const float z = Body()->Position().z;
  spawn->PlaceBadGuys(ObjectType::Police, 0, 3);
  spawn->PlaceBadGuys(ObjectType::Police, 1, 3);
  const std::vector<engine::Node*> placed = Placed(ObjectType::Police);
  ASSERT_EQ(placed.size(), 6u);
  // The first three cars come from behind, 40 apart, and the last three from the front, 30 apart.
  // The comparison by index relies on the active list keeping the order of placement.
  const float expectedOffset[6] = {-10, -50, -90, 200, 230, 260};
  for (size_t i = 0; i < placed.size(); ++i) {
    // The reset puts a car one physics step along its lane.
    EXPECT_NEAR(placed[i]->Position().z - z, expectedOffset[i], 3) << i;
    // The turn counts down within each column of three: indexes 0, 1, 2 give 2, 1, 0, and index 3
    // starts again at 2.
    EXPECT_EQ(placed[i]->Get<PoliceBehaviour>()->MyTurn(), 2 - static_cast<int>(i % 3)) << i;
    EXPECT_NE(placed[i]->Get<OpponentKinematics>()->CurrentLane(), Car()->CurrentLane()) << i;
  }
}

TEST_F(SpawnRun, ASaveMeClearsTrafficAndPoliceWhoReportTheirEndButKeepsCheckpointsAndPickups) {
  TorvaneObjectsPool::PoolData police;
  police.objType = ObjectType::Police;
  police.templates = {RoadObject("Police", "<OpponentKinematics/><PoliceBehaviour/>")};
  police.quantity = 3;
  FillPools({police});
  PoliceEnds* ends = managers->Add<PoliceEnds>();
  StartRun({Traffic(), Checkpoint()});
  world.Step(3);
  spawn->PlaceBadGuys(ObjectType::Police, 1, 2);
  spawn->SpawnTrafficRandomly(0, 2, 28);
  ASSERT_NE(spawn->SpawnSingleObstacle(ObjectType::BonusMoneyBig, 1, 0), nullptr);
  // This is read after two police cars have left the pool, so their return must raise it by
  // exactly two.
  const int policeFree = FreeIn(ObjectType::Police);
  spawn->PlayerIsResurrected();
  EXPECT_EQ(ends->ends, 2);
  EXPECT_EQ(FreeIn(ObjectType::Police), policeFree + 2);
  EXPECT_TRUE(Placed(ObjectType::TrafficVehicle).empty());
  EXPECT_EQ(Placed(ObjectType::BonusMoneyBig).size(), 1u);
}

TEST_F(SpawnRun, SpecialVehiclesAreDealtLikeADeckUnlessOneIsFavoured) {
  FillPools();
  // Bigfoot, tank and fire truck unlocked; UFO and plane locked.
  UnlockingManager* unlocking = UnlockingManager::Instance();
  unlocking->Load();
  for (int i = 0; i < UnlockingManager::SpecialCarsNumber(); ++i) {
    unlocking->GetSpecialCarData(static_cast<TrasformType>(i))->locked = i >= 3;
  }
  // The bag is built from the vehicles that are unlocked at this moment, so the locks have to be
  // set first.
  spawn->ResetAvailableSpecialVehicles();
  ASSERT_EQ(spawn->AvailableSpecialVehicles().size(), 3u);
  // None matches no dealt vehicle, so the first draw of the first cycle passes. After that the
  // value carries over from one cycle to the next, where the rule against repeats applies.
  TrasformType last = TrasformType::None;
  for (int cycle = 0; cycle < 20; ++cycle) {
    std::map<TrasformType, int> dealt;
    for (int i = 0; i < 3; ++i) {
      const TrasformType vehicle = spawn->GetNextSpecialVehicles();
      if (i == 0) {
        EXPECT_NE(vehicle, last) << "a new cycle repeated the last vehicle";
      }
      ++dealt[vehicle];
      last = vehicle;
    }
    // Three draws give three different keys only if no vehicle came twice, which is what makes it
    // a deck and not a free choice.
    EXPECT_EQ(dealt.size(), 3u) << "cycle " << cycle;
  }

  struct Case {
    TrasformType favoured;
    TrasformType expected;
    double share;
  };
  // The favoured tank in the full bag comes out 70 % of the time; a favoured plane that is locked leaves Bigfoot at
  // 70 %; a bag of one that is not favoured always gives that vehicle.
  for (const Case& c :
       {Case{TrasformType::Tank, TrasformType::Tank, 0.7}, Case{TrasformType::Plane, TrasformType::Bigfoot, 0.7}}) {
    spawn->ResetSpecialVehiclesActivated();
    spawn->ResetAvailableSpecialVehicles();
    spawn->MoreSpecialVehiclesActivated(c.favoured);
    int hits = 0;
    // At a share of 0.7 about 2800 hits are expected, and the tolerance allows 120 either way. For
    // independent draws that is about four standard deviations, so chance alone rarely breaks it;
    // far fewer draws would.
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) hits += spawn->GetNextSpecialVehicles() == c.expected ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(hits) / kDraws, c.share, 0.03) << static_cast<int>(c.favoured);
    EXPECT_EQ(spawn->AvailableSpecialVehicles().size(), 3u) << "the favoured draw keeps the bag";
  }
  spawn->ResetSpecialVehiclesActivated();
  spawn->ResetAvailableSpecialVehicles();
  // Two ordinary draws from the bag of three leave one vehicle in it.
  spawn->GetNextSpecialVehicles();
  spawn->GetNextSpecialVehicles();
  const TrasformType remaining = spawn->AvailableSpecialVehicles().front();
  // The favoured vehicle must be unlocked and must differ from the one left: if the tank is left,
  // Bigfoot is favoured, otherwise the tank. Twenty draws then show that the bag is neither
  // refilled nor overruled by the favourite.
  spawn->MoreSpecialVehiclesActivated(remaining == TrasformType::Tank ? TrasformType::Bigfoot : TrasformType::Tank);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(spawn->GetNextSpecialVehicles(), remaining);
}

}  // namespace
}  // namespace traffic_testing
