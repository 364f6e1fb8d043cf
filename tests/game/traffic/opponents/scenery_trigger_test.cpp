#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/run/triggers/guard_rail_behaviour.h"
#include "traffic_fixture.h"

namespace traffic_testing {

/// Counts what the player's car hears from the scenery it brushes.
class DebrisJournal final : public engine::Component {
  TORVANE_COMPONENT(DebrisJournal, engine::Component)

 public:
  static void Describe(engine::TypeInfo<DebrisJournal>& type) { type.Handler("PlayDebris", &DebrisJournal::Debris); }
  void Debris() { ++debris; }
  int debris = 0;
};
TORVANE_REGISTER(DebrisJournal);

}  // namespace traffic_testing

namespace {

class ExplosionTrigger : public traffic_testing::TrafficWorld {};

// The trash corners on the kerb carry it: the car that brushes one is told, traffic passing through is not.
TEST_F(ExplosionTrigger, TellsThePlayersCarOnlyWhenItEntersTheScenerysVolume) {
  auto* journal = player->Add<traffic_testing::DebrisJournal>();
  engine::Node* trash = world->CreateNode("Trash");
  trash->SetPosition({6.5f, 0, 0});
  auto* volume = trash->Add<engine::BoxCollider>();
  volume->SetSize({3.2f, 2.4f, 2.4f});
  volume->SetCenter({0, 1.2f, 0});
  volume->SetTrigger(true);
  trash->Add<ExplosionTriggerBehaviour>();

  MakeCar(4, -3)->GetNode()->Get<engine::Rigidbody>()->SetVelocity({0, 0, 10});
  Step(1);
  EXPECT_EQ(journal->debris, 0) << "a traffic car in the outer lane is no player";

  player->SetPosition({6.5f, 0, -8});
  for (int frame = 0; frame < 60; ++frame) {
    playerBody->SetVelocity({0, 0, 20});
    world.Step();
  }
  EXPECT_EQ(journal->debris, 1);
}

}  // namespace
