/*
 * Asks the physics world, and single colliders, what a ray, a swept sphere or capsule, or a
 * resting sphere meets, and compares the answers with distances worked out from the shapes' sizes.
 * But for the last test, queries run with no Step before them, so they have to see nodes where
 * they stand now. Triggers count as hits unless TriggerQuery::Ignore is passed.
 */
#include "physics_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, ARayHitsTheNearestColliderIncludingTriggersUnlessAskedNot) {
  Box("far", Vec3(0, 0, 10));
  Node* gate = Box("gate", Vec3(0, 0, 5));
  gate->Get<Collider>()->SetTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.GetNode(), gate);
  // The gate is 1 deep and centred at z = 5, so its near face is at 4.5; the normal points back
  // along the ray.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  ASSERT_TRUE(physics->Raycast(Vec3(0), kForward, hit, kInfiniteDistance, kAllLayers, TriggerQuery::Ignore));
  EXPECT_EQ(hit.GetNode()->GetName(), "far");
  EXPECT_FALSE(physics->Raycast(Vec3(0), kForward, hit, 4)) << "beyond the maximum distance";
  EXPECT_FALSE(physics->Raycast(Vec3(0), -kForward, hit));
}

TEST_F(PhysicsTest, ARaySkipsTheColliderItStartsInsideAndObeysTheLayerMask) {
  Node* car = Box("car", Vec3(0), Vec3(2, 2, 4));
  Node* ahead = Box("ahead", Vec3(0, 0, 10));
  ahead->SetLayer(5);
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.GetNode(), ahead);
  // The mask clears bit 5, the layer of ahead; car still counts but holds the ray's origin, so
  // nothing is left to hit.
  EXPECT_FALSE(physics->Raycast(Vec3(0), kForward, hit, kInfiniteDistance, ~(1u << 5)));
  EXPECT_FALSE(car->Get<Collider>()->Raycast(Vec3(0), kForward, hit)) << "from inside";
  ASSERT_TRUE(car->Get<Collider>()->Raycast(Vec3(0, 0, -10), kForward, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);
  EXPECT_FALSE(ahead->Get<Collider>()->Raycast(Vec3(0, 5, 0), kForward, hit)) << "a ray alone that misses";
}

TEST_F(PhysicsTest, ARayMeetsAVeryLargeFloorExactlyOnItsTopAnywhereAlongIt) {
  // A floor the size of a whole circuit: ray and box meet where the box is, not a fraction of a unit above it.
  Node* floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(400, 1, 4000));
  RaycastHit hit;
  // The floor reaches 2000 along z and 200 along x from its centre, so 1999 and 199 probe one unit
  // inside its edges.
  for (const float z : {0.0f, 137.0f, -1520.5f, 1999.0f}) {
    for (const float x : {0.0f, -180.25f, 199.0f}) {
      ASSERT_TRUE(physics->Raycast(Vec3(x, 1, z), Vec3(0, -1, 0), hit)) << x << ", " << z;
      EXPECT_NEAR(hit.point.y, 0, 2e-3f) << x << ", " << z;
      ASSERT_TRUE(floor->Get<Collider>()->Raycast(Vec3(x, 1, z), Vec3(0, -1, 0), hit)) << x << ", " << z;
      EXPECT_NEAR(hit.distance, 1, 2e-3f) << x << ", " << z;
    }
  }
}

TEST_F(PhysicsTest, AllHitsComeNearestFirstAndSeeObjectsMovedSinceTheStep) {
  Box("b", Vec3(0, 0, 6));
  Box("a", Vec3(0, 0, 3));
  Node* moved = Box("c", Vec3(50, 0, 0));
  // No Step follows, so finding c at its new place proves that a query picks up a moved node by
  // itself. Also, b was created before a, so creation order cannot pass for order by distance.
  moved->SetPosition(Vec3(0, 0, 9));
  std::vector<RaycastHit> hits;
  ASSERT_EQ(physics->RaycastAll(Vec3(0), kForward, hits), 3);
  EXPECT_EQ(hits[0].GetNode()->GetName(), "a");
  EXPECT_EQ(hits[1].GetNode()->GetName(), "b");
  EXPECT_EQ(hits[2].GetNode()->GetName(), "c");
}

TEST_F(PhysicsTest, SphereAndCapsuleCastsHitWhatARayWouldMiss) {
  Box("side", Vec3(1.2f, 0, 5));
  RaycastHit hit;
  EXPECT_FALSE(physics->Raycast(Vec3(0), kForward, hit));
  // The radius of 0.8 spans the 0.7 to the box's side, and the first touch comes at about 4.5 -
  // 0.39 = 4.11.
  ASSERT_TRUE(physics->SphereCast(Vec3(0), 0.8f, kForward, hit));
  EXPECT_EQ(hit.GetNode()->GetName(), "side");
  // The sphere meets the box's near edge at x = 0.7, off its centre line: dz = sqrt(0.8² - 0.7²).
  EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.8f * 0.8f - 0.7f * 0.7f), 0.05f);
  // The capsule lies along x with an end centre at 0.5, which is 0.2 short of the edge, so a
  // radius of 0.3 meets it after about 4.28; the limit of 3 below ends before that.
  ASSERT_TRUE(physics->CapsuleCast(Vec3(-0.5f, 0, 0), Vec3(0.5f, 0, 0), 0.3f, kForward, hit));
  EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.3f * 0.3f - 0.2f * 0.2f), 0.05f);  // its end sphere meets the edge
  EXPECT_FALSE(physics->CapsuleCast(Vec3(-0.5f, 0, 0), Vec3(0.5f, 0, 0), 0.3f, kForward, hit, 3));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
  // The names run against creation order on purpose. Each near face lies 0.7 from the centre,
  // inside the radius of 1.
  Box("second", Vec3(0, 0, 1.2f));
  Box("first", Vec3(0, 0, -1.2f));
  Box("away", Vec3(0, 0, 10));
  Node* trigger = Box("trigger", Vec3(1.2f, 0, 0));
  trigger->Get<Collider>()->SetTrigger(true);
  std::vector<Collider*> found;
  ASSERT_EQ(physics->OverlapSphere(Vec3(0), 1, found), 3);
  EXPECT_EQ(found[0]->GetNode()->GetName(), "second");
  EXPECT_EQ(found[1]->GetNode()->GetName(), "first");
  EXPECT_EQ(found[2], trigger->Get<Collider>());
  EXPECT_EQ(physics->OverlapSphere(Vec3(0), 1, found, kAllLayers, TriggerQuery::Ignore), 2);
}

TEST_F(PhysicsTest, CollidersOfEveryShapeGiveBoundsAndTakeRays) {
  Node* node = world->CreateNode("shapes");
  node->SetPosition(Vec3(0, 0, 10));
  auto* sphere = node->Add<SphereCollider>();
  sphere->SetRadius(2);
  EXPECT_NEAR(sphere->GetBounds().Extents().x, 2, 1e-3f);
  Node* pill = world->CreateNode("pill");
  pill->SetPosition(Vec3(0, 0, 20));
  auto* capsule = pill->Add<CapsuleCollider>();
  // Direction 2 lays the capsule along z. Its height includes the round ends: 4 gives an extent of
  // 2, not 2.5, so its tip is at z = 22, 8 from the ray's start at 30.
  capsule->SetDirection(2);
  capsule->SetHeight(4);
  capsule->SetRadius(0.5f);
  EXPECT_NEAR(capsule->GetBounds().Extents().z, 2, 1e-3f);
  RaycastHit hit;
  ASSERT_TRUE(capsule->Raycast(Vec3(0, 0, 30), -kForward, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3f);

  auto ramp = std::make_shared<MeshData>();
  ramp->positions = {{-5, 0, 30}, {5, 0, 30}, {5, 0, 40}, {-5, 0, 40}};
  // Both triangles are wound to face up, towards the ray, which comes down exactly on the diagonal
  // they share.
  ramp->indices = {0, 2, 1, 0, 3, 2};
  Node* ground = world->CreateNode("ground");
  auto* mesh = ground->Add<MeshCollider>();
  mesh->SetMesh(ramp);
  ASSERT_TRUE(physics->Raycast(Vec3(0, 5, 35), -kUp, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
}

}  // namespace
}  // namespace engine::testing

#include "engine/render/mesh.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, ADrawnMeshBecomesAMeshColliderThatRaysHit) {
  Mesh ramp;
  // The box is 2 deep and its node stands at z = 10, so the near face is at 9.
  ramp.AddBox(Vec3(0, 0.5f, 0), Vec3(4, 1, 2), Color());
  Node* node = world->CreateNode("ramp");
  node->SetPosition({0, 0, 10});
  auto* collider = node->Add<MeshCollider>();
  collider->SetMesh(ramp);
  Step();
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast(Vec3(0, 0.5f, 0), kForward, hit));
  EXPECT_EQ(hit.collider, collider);
  EXPECT_NEAR(hit.point.z, 9, 1e-3);
}

}  // namespace
}  // namespace engine::testing
