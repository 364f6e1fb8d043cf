/*
 * Reacts to the object tagged "Player" through trigger callbacks of three independent components,
 * which share only that tag. The rail turns entering and leaving into messages to the car, and
 * each frame measures how far the car has passed it to decide when to leave the road. The other
 * two act on entry alone.
 */
#include "game/run/triggers/guard_rail_behaviour.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/run/pools/object_type_names.h"
#include "game/run/pools/torvane_objects_pool.h"

namespace {
const engine::Name kPlayerTag("Player");
}

void GuardRailBehaviour::Describe(engine::TypeInfo<GuardRailBehaviour>& type) {
  type.Field("guardrailType", &GuardRailBehaviour::guardrailType);
}
TORVANE_REGISTER(GuardRailBehaviour);

void GuardRailBehaviour::OnTriggerEnter(engine::Collider& other) {
  if (other.GetNode()->Tag() != kPlayerTag) return;
  other.GetNode()->Send(engine::Name("OnEnterCentralMud"));
}

void GuardRailBehaviour::OnTriggerExit(engine::Collider& other) {
  if (other.GetNode()->Tag() != kPlayerTag) return;
  other.GetNode()->Send(engine::Name("OnExitCentralMud"));
}

void GuardRailBehaviour::OnFrame() {
  const engine::Rigidbody* body = PlayerBody();
  // Strictly more than the limit: with the rail at z 100, a car at 130 leaves it in place and one
  // at 131 recycles it.
  if (!body || body->Position().z - GetNode()->Position().z <= kRecycleBehind) return;
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->NotifyDestroyingParent(GetNode(), guardrailType);
  } else {
    GetNode()->SetActive(false);
  }
}

engine::Rigidbody* GuardRailBehaviour::PlayerBody() {
  // The car is replaced at each special vehicle: look again whenever the one we had is gone.
  if (!playerBody) {
    // With no tagged car the reference stays empty, so the search runs again at the next call.
    engine::Node* found = GetWorld().FindWithTag(kPlayerTag);
    playerBody = found ? found->Get<engine::Rigidbody>() : nullptr;
  }
  return playerBody.Get();
}

void ExplosionTriggerBehaviour::Describe(engine::TypeInfo<ExplosionTriggerBehaviour>&) {}
TORVANE_REGISTER(ExplosionTriggerBehaviour);

void ExplosionTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
  if (other.GetNode()->Tag() != kPlayerTag) return;
  engine::Log::Info("*** ASSET COLLISION ***");
  // The message goes to the object the tag search returns, not to the collider's own.
  if (engine::Node* car = GetWorld().FindWithTag(kPlayerTag)) car->Send(engine::Name("PlayDebris"));
}

void CheckpointFlourish::Describe(engine::TypeInfo<CheckpointFlourish>&) {}
TORVANE_REGISTER(CheckpointFlourish);

void CheckpointFlourish::OnTriggerEnter(engine::Collider& other) {
  if (other.GetNode()->Tag() != kPlayerTag) return;
  std::vector<engine::ParticleSystem*> systems;
  GetNode()->GetAllInChildren(systems);
  for (engine::ParticleSystem* system : systems) {
    // Clearing first removes particles left from an earlier pass, so each burst starts from
    // nothing.
    system->Clear();
    system->Play();
  }
  ++timesPlayed;
}
