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
}
BENCHMARK(BM_PhysicsStepThirtyCars)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
