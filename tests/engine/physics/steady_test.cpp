#include "allocation_count/counting_allocator.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// The spawner hides a car with its body and colliders as it leaves the road, and shows it again later: hiding one
// that has been hidden before must cost no allocation, or every despawn of a steady run allocates.
TEST_F(PhysicsTest, HidingABodyWithCollidersUnderItAllocatesNothingOnceDoneBefore) {
  Node* car = Box("car", Vec3(0), Vec3(1), true);
  for (int i = 0; i < 4; ++i) world->CreateNode("part", car)->Add<BoxCollider>()->SetSize(Vec3(0.5f));
  uint64_t hiding = 0;
  for (int cycle = 0; cycle < 12; ++cycle) {
    const uint64_t before = allocation_count::AllocationsOnThisThread();
    car->SetActive(false);
    if (cycle >= 2) hiding += allocation_count::AllocationsOnThisThread() - before;
    Step();
    car->SetActive(true);
    Step();
  }
  EXPECT_EQ(hiding, 0u);
}

}  // namespace
}  // namespace engine::testing
