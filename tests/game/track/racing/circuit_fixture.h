/*
 * Builds a complete small race in memory: ground, a closed loop of linked tokens, a grid slot, a
 * finish line and the managers that run them. The level stays inactive while the constructor and
 * AddCar fill it, and Start() then activates and initialises it, so cars and extra objects are
 * added before Start(). After that a test advances time with world.Step() or RunUntil(). The tests
 * reach the parts through the protected pointers.
 */
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/track/level/level_object.h"
#include "game/track/level/level_root.h"
#include "game/track/racing/checkline.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/tokens_manager.h"
#include "game/track/racing/track.h"
#include "game/track/racing/vehicle_race_data.h"
#include "game/track/racing/vehicle_track_data.h"
#include "game/track/road/token.h"
#include "game/track/vehicles/inputs/vehicle_ai_base.h"
#include "game/track/vehicles/inputs/vehicle_ai_sensor.h"
#include "game/track/vehicles/inputs/vehicle_race_ai.h"
#include "game/track/vehicles/simple/vehicle_physics_simple.h"
#include "game/track/vehicles/simple/vehicle_restore.h"
#include "game/track/vehicles/simple/vehicles_manager.h"
#include "game/track/vehicles/simple/wheel_ray.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace racing_testing {

/// One piece of the circuit: a straight of `length`, or a left arc of radius `length` through 90 degrees.
struct Piece {
  // Chooses how `length` is read: as a distance along the road when false, as a bend radius when
  // true.
  bool arc = false;
  float length = 0;
  engine::Vec3 position;
  // Heading at the start of the piece, in degrees about the vertical: 0 faces +Z, -90 faces -X.
  float yaw = 0;
};

/// A closed loop on flat ground, counter-clockwise seen from above: 80 straight, left bend of radius 30, 40 straight,
/// bend, 80 back, bend, 40, bend (428.5 in all), 14 wide, with a finish line 10 into the first straight. Cars are
/// simple vehicles of mass 100 on four ray wheels.
class CircuitFixture : public ::testing::Test {
 protected:
  static constexpr float kWidth = 14;
  static constexpr float kArcRadius = 30;
  // Position and yaw describe where a piece starts, which must be where the one before ends. The
  // first bend starts at (0, 0, 80) facing +Z and turns left with radius 30, so it ends at (-30,
  // 0, 110) facing -X, where the 40 straight begins. The last bend ends at the origin facing +Z,
  // which closes the loop.
  static inline const std::vector<Piece> kPieces{
      {false, 80, {0, 0, 0}, 0},       {true, kArcRadius, {0, 0, 80}, 0},
      {false, 40, {-30, 0, 110}, -90}, {true, kArcRadius, {-70, 0, 110}, -90},
      {false, 80, {-100, 0, 80}, 180}, {true, kArcRadius, {-100, 0, 0}, 180},
      {false, 40, {-70, 0, -30}, 90},  {true, kArcRadius, {-30, 0, -30}, 90}};

  CircuitFixture() {
    // A static call, made before the first token of this fixture exists.
    Token::ResetUniqueIds();
    physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
    world->SetPhysics(physics);
    engine::Node* ground = world->CreateNode("Ground");
    // A box 1 high centred at -0.5 has its top at y = 0, the height of the road. In plan it spans
    // x from -250 to 150 and z from -160 to 240, well beyond the circuit.
    ground->SetPosition({-50, -0.5f, 40});
    ground->Add<engine::BoxCollider>()->SetSize({400, 1, 400});

    level = world->CreateNode("Level");
    // Switched off before anything is added, so the parts do not start running against a
    // half-built level.
    level->SetActive(false);
    levelRoot = level->Add<LevelRoot>();
    levelRoot->worldBoundsMin = {-500, -100, -500};
    levelRoot->worldBoundsMax = {500, 100, 500};
    managers = world->CreateNode("Managers", level);
    managers->Add<TokensManager>();
    managers->Add<VehiclesManager>();
    race = managers->Add<RacingManager>();
    race->laps = 2;

    circuit = world->CreateNode("Circuit", level);
    circuitTrack = circuit->Add<Track>();
    for (size_t i = 0; i < kPieces.size(); ++i) {
      engine::Node* node = world->CreateNode("T" + std::to_string(i), circuit);
      node->SetPosition(kPieces[i].position);
      node->SetEulerAngles({0, kPieces[i].yaw, 0});
      auto* token = node->Add<Token>();
      token->type = kPieces[i].arc ? Token::TokenType::Curve : Token::TokenType::Rect;
      token->lengthOrRadius = kPieces[i].length;
      token->width = kWidth;
      token->arcAngle = 90;
      // Set on straights too, where the token type is Rect and there is no bend to turn.
      token->curveDir = 1;
      node->Add<LevelObject>()->Category("tokens");
      tokens.push_back(token);
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
      // The modulo joins the last token to the first: token 7 gets token 0 as its next link, and
      // token 0 gets token 7 as its previous one.
      tokens[i]->nextLinks.emplace_back(tokens[(i + 1) % tokens.size()]);
      tokens[(i + 1) % tokens.size()]->prevLinks.emplace_back(tokens[i]);
    }
    engine::Node* branchNode = world->CreateNode("Branch", circuit);
    auto* branch = branchNode->Add<BranchNode>();
    branch->startToken = tokens.front();
    branch->endToken = tokens.back();
    race->track = circuitTrack;
    engine::Node* grid = world->CreateNode("Grid", circuit);
    // Track positions count from here, so a point at z on the first straight has track position z
    // - 2.
    grid->SetPosition({0, 0, 2});
    circuitTrack->startTransforms.emplace_back(grid);

    engine::Node* lines = world->CreateNode("Lines", level);
    finish = world->CreateNode("Finish", lines);
    finish->SetPosition({0, 0, 10});
    finish->Add<LevelObject>();
    auto* line = finish->Add<Checkline>();
    line->width = kWidth;
    race->finishChecklines.emplace_back(line);
    // Added once its child line is in place below it.
    lines->Add<ChecklinesManager>();
  }

  /// A car on the grid, behind the finish line, at transversal offset `x`.
  engine::Node* AddCar(const std::string& name, float x, float z, float traction = 1200, bool ai = true) {
    // The car joins the inactive level, so this must be called before Start(). A `z` below 10 puts
    // it short of the finish line, and tests that need no race start it further on.
    engine::Node* car = world->CreateNode(name, level);
    car->SetPosition({x, 0.6f, z});
    auto* body = car->Add<engine::Rigidbody>();
    body->SetMass(100);
    body->SetSleepThreshold(0);
    auto* box = car->Add<engine::BoxCollider>();
    box->SetSize({1.8f, 0.8f, 4});
    // The box spans 0.1 to 0.9 above the car's origin, which leaves the wheel rays, placed at
    // height 0, room below it.
    box->SetCenter({0, 0.5f, 0});
    auto* wheels = car->Add<WheelRay>();
    wheels->radius = 0.35f;
    wheels->positions = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    auto* simple = car->Add<VehiclePhysicsSimple>();
    simple->gravity = 9.81f;
    simple->traction = traction;
    simple->drag = 40;
    simple->friction = 0.1f;
    car->Add<VehicleRestore>();
    car->Add<VehicleTrackData>();
    // Adding the car to the race by hand is what makes it a competitor.
    race->vehicles.emplace_back(car->Add<VehicleRaceData>());
    car->Add<MovableLevelObject>();
    auto* aiBase = car->Add<VehicleAIBase>();
    // With `ai` false the car stays parked, which suits tests that move it themselves.
    aiBase->enableAtStart = ai;
    car->Add<VehicleRaceAI>();
    // The trigger sphere sits on a child node, while the sensor component that the AI refers to is
    // on the car itself.
    engine::Node* sensorNode = world->CreateNode("Sensor", car);
    auto* trigger = sensorNode->Add<engine::SphereCollider>();
    trigger->SetRadius(12);
    trigger->SetTrigger(true);
    aiBase->sensor = car->Add<VehicleAISensor>();
    car->Add<VehicleSimpleTest>();
    return car;
  }

  /// Activates the level and runs its initialisation, as the main scene's first frame does.
  void Start() {
    level->SetActive(true);
    levelRoot->Initialize();
    world.Step();
  }

  /// Steps until `done` holds or `seconds` pass; whether it held.
  template <class Done>
  bool RunUntil(Done done, float seconds) {
    // Seconds become frames of 1/60 s, rounded down: 120 seconds give at most 7200 steps. The
    // condition is tested after a step, so at least one step runs before it can hold.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      world.Step();
      if (done()) return true;
    }
    return false;
  }

  // The nodes and components behind the pointers below are made through this world, and the
  // fixture does not delete them.
  engine::testing::TestWorld world;
  engine::PhysicsWorld* physics = nullptr;
  engine::Node* level = nullptr;
  LevelRoot* levelRoot = nullptr;
  engine::Node* managers = nullptr;
  engine::Node* circuit = nullptr;
  engine::Node* finish = nullptr;
  Track* circuitTrack = nullptr;
  RacingManager* race = nullptr;
  // In the order of kPieces, so tokens[i] is the road piece kPieces[i].
  std::vector<Token*> tokens;
};

}  // namespace racing_testing
