/*
 * Handles the contact that swaps the player's car for a truck's vehicle: it tells the car, then
 * the level, then the truck, in that order.
 */
#include "game/run/special/change_car_behaviour.h"

#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "game/run/player/player_kinematics.h"
#include "game/track/level/level_root.h"
#include "game/traffic/trucks/truck_behaviour.h"

void ChangeCarBehaviour::Describe(engine::TypeInfo<ChangeCarBehaviour>& type) {
  type.Field("triggerActive", &ChangeCarBehaviour::triggerActive);
}
TORVANE_REGISTER(ChangeCarBehaviour);

// The trigger must sit directly under the truck's node, as only the parent is taken.
void ChangeCarBehaviour::OnCreate() { truck = GetNode()->Parent(); }

void ChangeCarBehaviour::OnTriggerEnter(engine::Collider& other) {
  if (!triggerActive || other.GetNode()->Tag() != engine::Name("Player")) return;
  PlayerKinematics* car = other.GetNode()->Get<PlayerKinematics>();
  if (!car || car->carId == torvane::CarId::Ufo || !(car->IsLifting() || car->IsJumping())) return;
  // Disarmed before the calls below, so a further contact cannot start a second change.
  triggerActive = false;
  car->OnTruckEnter(truck.Get());
  const TruckBehaviour* behaviour = truck ? truck->Get<TruckBehaviour>() : nullptr;
  // Read before RemoveFakeCar is sent, while the carried vehicle is still in place.
  const engine::Vec3 fakeCar = behaviour ? behaviour->FakeCarPosition() : engine::Vec3(0, 0, 0);
  if (LevelRoot* level = LevelRoot::Instance()) {
    level->GetNode()->Broadcast(engine::Name("OnChangeCarEvent"), engine::Arg::Of(fakeCar));
  }
  if (truck) truck->Send(engine::Name("RemoveFakeCar"));
}
