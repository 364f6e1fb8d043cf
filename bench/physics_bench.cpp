#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <benchmark/benchmark.h>

namespace engine {
namespace {

// One fixed step of a run's traffic: 30 cars of one box each, driven forward on a ground box, five lanes wide.
void BM_PhysicsStepThirtyCars(benchmark::State& state) {
  testing::TestWorld world;
  auto& physics = world->AddSystem(std::make_unique<PhysicsWorld>(*world));
  world->SetPhysics(&physics);
  Node* ground = world->CreateNode("ground");
  ground->SetPosition(Vec3(0, -0.5f, 150));
  ground->Add<BoxCollider>()->SetSize(Vec3(20, 1, 400));
  std::vector<Rigidbody*> cars;
  for (int i = 0; i < 30; ++i) {
    Node* car = world->CreateNode("car");
    car->SetPosition(Vec3(-4.0f + 2.0f * static_cast<float>(i % 5), 0.5f, 10.0f * static_cast<float>(i / 5)));
    car->Add<BoxCollider>()->SetSize(Vec3(1.6f, 1, 3.8f));
    auto* body = car->Add<Rigidbody>();
    body->SetMass(1200);
    body->SetSleepThreshold(0);
    body->SetConstraints(kFreezeRotationX | kFreezeRotationZ);
    cars.push_back(body);
  }
  for (Rigidbody* car : cars) car->SetVelocity(Vec3(0, 0, 20));
  physics.FixedStep(0.02f);  // build everything once
  for (auto _ : state) {
    for (Rigidbody* car : cars) car->AddForce(Vec3(0, 0, 2000));
    physics.FixedStep(0.02f);
    // Keep the cars on the ground, as the game's recycling does.
    for (Rigidbody* car : cars) {
      if (car->Position().z > 300) car->SetPosition(car->Position() - Vec3(0, 0, 300));
    }
  }
  state.counters["substeps"] = physics.LastSubSteps();
  state.counters["speed"] = cars[0]->Velocity().z;
}
BENCHMARK(BM_PhysicsStepThirtyCars)->Unit(benchmark::kMicrosecond);

// The same thirty cars as the run drives them: flat on the road (no gravity, height, pitch and roll frozen) a little
// above the ground box, held at cruising speed, four of them pushed sideways into their neighbours' lanes.
void BM_PhysicsStepThirtyCarsAsDriven(benchmark::State& state) {
  testing::TestWorld world;
  auto& physics = world->AddSystem(std::make_unique<PhysicsWorld>(*world));
  world->SetPhysics(&physics);
  Node* ground = world->CreateNode("ground");
  ground->SetPosition(Vec3(0, -0.5f, 150));
  ground->Add<BoxCollider>()->SetSize(Vec3(20, 1, 400));
  std::vector<Rigidbody*> cars;
  for (int i = 0; i < 30; ++i) {
    Node* car = world->CreateNode("car");
    car->SetPosition(Vec3(-4.0f + 2.0f * static_cast<float>(i % 5), 0.6f, 10.0f * static_cast<float>(i / 5)));
    car->Add<BoxCollider>()->SetSize(Vec3(1.6f, 1, 3.8f));
    auto* body = car->Add<Rigidbody>();
    body->SetMass(1200);
    body->SetUseGravity(false);
    body->SetSleepThreshold(0);
    body->SetConstraints(kFreezePositionY | kFreezeRotationX | kFreezeRotationZ);
    cars.push_back(body);
  }
  for (Rigidbody* car : cars) car->SetVelocity(Vec3(0, 0, 20));
  physics.FixedStep(0.02f);
  int step = 0;
  for (auto _ : state) {
    ++step;
    for (size_t i = 0; i < cars.size(); ++i) {
      Rigidbody* car = cars[i];
      const float cruise = 20 - car->Velocity().z;
      const float side = i % 7 == 0 ? ((step / 100) % 2 ? 3.0f : -3.0f) : 0.0f;
      car->AddForce(Vec3(side, 0, cruise) * 1200.0f);
    }
    physics.FixedStep(0.02f);
    for (Rigidbody* car : cars) {
      if (car->Position().z > 300) car->SetPosition(car->Position() - Vec3(0, 0, 300));
    }
  }
  state.counters["substeps"] = physics.LastSubSteps();
}
BENCHMARK(BM_PhysicsStepThirtyCarsAsDriven)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
