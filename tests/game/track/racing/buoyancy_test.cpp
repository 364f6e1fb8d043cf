#include "game/track/vehicles/water/buoyancy.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

TEST(Buoyancy, AHullDroppedOnFlatWaterComesToRestFloating) {
  engine::testing::TestWorld world;
  auto* physics = &world->AddSystem(std::make_unique<engine::PhysicsWorld>(*world));
  world->SetPhysics(physics);
  world->CreateNode("Ocean")->Add<OceanBase>();
  engine::Node* boat = world->CreateNode("Boat");
  boat->SetPosition({0, 2, 0});
  auto* body = boat->Add<engine::Rigidbody>();
  body->SetMass(200);
  body->SetSleepThreshold(0);
  boat->Add<engine::BoxCollider>()->SetSize({2, 1, 4});
  auto* buoyancy = boat->Add<Buoyancy>();
  // Four corners of the hull, and one beside it where there is no hull to be under water.
  buoyancy->samplePoints = {{-0.8f, 0, -1.8f}, {0.8f, 0, -1.8f}, {-0.8f, 0, 1.8f}, {0.8f, 0, 1.8f}, {3, 0, 0}};
  world.Step(60 * 15);
  ASSERT_EQ(buoyancy->PrecomputedHeights().size(), 5u);
  EXPECT_NEAR(buoyancy->PrecomputedHeights()[0], 1, 0.01f);
  EXPECT_EQ(buoyancy->PrecomputedHeights()[4], 0);
  EXPECT_TRUE(buoyancy->IsInWater());
  // Four samples each lift up to four times their share of the weight: the hull rides a quarter under.
  EXPECT_NEAR(boat->Position().y, 0.25f, 0.1f);
  EXPECT_LT(std::fabs(body->Velocity().y), 0.05f);
  EXPECT_GT(glm::dot(boat->Up(), engine::Vec3(0, 1, 0)), 0.99f);
  EXPECT_TRUE(world.errors.empty());
}

}  // namespace
