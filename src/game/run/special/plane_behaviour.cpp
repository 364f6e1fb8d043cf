/*
 * Fires a plane's guns by themselves in bursts, makes its model bob, and scales its shadow by
 * height. OnFrame runs three countdowns, for the burst with its pause, the next shot and the
 * muzzle flash, in which a negative value means run out. Each shot is a single ray that either
 * destroys an opponent, is swallowed by something else, or leaves sparks at full range. The shadow
 * component works apart from the guns and follows the same "PlayerCar" node that the bobbing
 * moves.
 */
#include "game/run/special/plane_behaviour.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_effects_sounds.h"
#include "game/audio/torvane_sounds.h"
#include "game/core/asserts.h"
#include "game/core/time_manager.h"
#include "game/run/pools/torvane_objects_pool.h"
#include "game/run/special/opponent_lookup.h"

namespace {

constexpr int kDestroyCarsWithPlane = 60;

uint32_t LayerBits(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    if (const int layer = engine::LayerTable::Index(name); layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace

void PlaneBehaviour::Describe(engine::TypeInfo<PlaneBehaviour>& type) {
  type.Field("fireMuzzles", &PlaneBehaviour::fireMuzzles)
      .Field("fireRate", &PlaneBehaviour::fireRate)
      .Field("rafficTime", &PlaneBehaviour::rafficTime)
      .Field("rafficPauseTime", &PlaneBehaviour::rafficPauseTime)
      .Field("shotDistance", &PlaneBehaviour::shotDistance)
      .Field("yMaxHeightFactor", &PlaneBehaviour::yMaxHeightFactor)
      .Field("yMaxHeightSpeed", &PlaneBehaviour::yMaxHeightSpeed);
}
TORVANE_REGISTER(PlaneBehaviour);

void PlaneBehaviour::OnBegin() {
  ignoreLayers |= LayerBits({"Ignore Raycast", "Blocks", "Bonus", "Player"});
  fireRateTimer = fireRate;
  rafficTimer = rafficTime;
  pauseTimer = rafficPauseTime;
  model = GetNode()->FindChild("PlayerCar");
  ActivateMuzzlesFx(false);
}

void PlaneBehaviour::OnFrame() {
  const float dt = MasterDelta();
  // A negative burst timer marks the pause. The return also holds the shot and flash timers, which
  // go on from where they stopped when the next burst begins.
  if (rafficTimer < 0) {
    pauseTimer -= dt;
    if (pauseTimer < 0) {
      rafficTimer = rafficTime;
      pauseTimer = rafficPauseTime;
    }
    return;
  }
  rafficTimer -= dt;
  // fireRate is the time between shots, not a number per second: 0.1 gives about ten a second, and
  // never more than one per frame. A negative value never passes this test, so the guns stay
  // silent.
  if (fireRateTimer >= 0) {
    fireRateTimer -= dt;
    if (fireRateTimer < 0) {
      Shoot();
      fireRateTimer = fireRate;
      ActivateMuzzlesFx(true);
      if (TorvaneSounds* sounds = TorvaneSounds::Instance()) {
        sounds->PlayGeneralGameSound(TorvaneSounds::GeneralGameSounds::PlaneGun);
      }
    }
  }
  if (tankMuzzleTimer >= 0) {
    tankMuzzleTimer -= dt;
    if (tankMuzzleTimer < 0) {
      ActivateMuzzlesFx(false);
    } else {
      tankMuzzleScale += kMuzzleGrowth * dt;
      for (const auto& muzzle : fireMuzzles) {
        if (muzzle) muzzle->SetLocalScale(engine::Vec3(tankMuzzleScale));
      }
    }
  }
}

void PlaneBehaviour::OnFixedStep() {
  const float dt = GetWorld().Time().FixedDelta();
  startFlyingTime += dt;
  // The sine sets the speed, not the height. Summed over time, the model moves between its
  // starting height and about 2 × yMaxHeightFactor / yMaxHeightSpeed above it: factor 1 and speed
  // 2 give a peak of about 1.
  if (model)
    model->Translate(engine::kUp * (dt * yMaxHeightFactor * std::sin(startFlyingTime * yMaxHeightSpeed)), true);
}

void PlaneBehaviour::ActivateMuzzlesFx(bool active) {
  for (const auto& muzzle : fireMuzzles) {
    if (muzzle) muzzle->SetActive(active);
  }
  // Every shot restarts the flash from its starting size, so shots closer together than
  // kMuzzleFlashSeconds keep it lit. The -1 marks it as off for OnFrame.
  tankMuzzleScale = kMuzzleStartScale;
  tankMuzzleTimer = active ? kMuzzleFlashSeconds : -1;
}

void PlaneBehaviour::Shoot() {
  ++shotsFired;
  engine::Node* node = GetNode();
  const engine::Vec3 position = node->Position();
  // The ray starts at a fixed height, whatever the height of the plane's node.
  const engine::Vec3 origin(position.x, kShotHeight, position.z);
  engine::PhysicsWorld* physics = GetWorld().Physics();
  engine::RaycastHit hit;
  if (physics && physics->Raycast(origin, node->Forward(), hit, shotDistance, ~ignoreLayers)) {
    engine::Node* car = torvane::special::OpponentAt(hit.GetNode());
    // A hit on anything but an opponent stops the shot, with no sparks either.
    if (!car) return;
    if (TorvaneEffectsSounds* sounds = TorvaneEffectsSounds::Instance()) {
      sounds->PlayFxSoundInPosition(position, torvane::ObjectType::Explosion);
    }
    torvane::special::ReportDestroyed(kDestroyCarsWithPlane);
    car->Send(engine::Name("OnOpponentDestroyed"));
    return;
  }
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    // Sparks land at ground level, shotDistance along world z: from (3, 5, 100) with a distance of
    // 40 that is (3, 0, 140).
    pool->RequestEffectInPoint(position + engine::Vec3(0, -position.y, shotDistance), engine::Vec3(0, 0, 0),
                               torvane::ObjectType::SparksPlane);
  }
}

float PlaneBehaviour::MasterDelta() const {
  const TimeManager* time = TimeManager::Instance();
  return time && time->MasterSource() ? time->MasterSource()->DeltaTime() : GetWorld().Time().Delta();
}

void PlaneShadowScaling::Describe(engine::TypeInfo<PlaneShadowScaling>& type) {
  type.Field("shadowScaleWhenPlaneOnGround", &PlaneShadowScaling::shadowScaleWhenPlaneOnGround)
      .Field("shadowScaleWhenPlaneAtReferenceHeight", &PlaneShadowScaling::shadowScaleWhenPlaneAtReferenceHeight)
      .Field("referenceHeight", &PlaneShadowScaling::referenceHeight);
}
TORVANE_REGISTER(PlaneShadowScaling);

void PlaneShadowScaling::OnCreate() {
  engine::Node* parent = GetNode()->Parent();
  planeTransform = parent ? parent->FindChild("PlayerCar") : nullptr;
  KVX::Core::Asserts::Assert(static_cast<bool>(planeTransform), "the plane's shadow needs a sibling \"PlayerCar\"");
  // A straight line through two set points, worked out once here, so later changes to the fields
  // have no effect. Scales of 1 on the ground and 0.5 at height 10 give a = -0.05 and b = 1. A
  // reference height of 0 would divide by zero, so the scale then stays constant.
  a = referenceHeight != 0 ? (shadowScaleWhenPlaneAtReferenceHeight - shadowScaleWhenPlaneOnGround) / referenceHeight
                           : 0;
  b = shadowScaleWhenPlaneOnGround;
}

void PlaneShadowScaling::OnFrame() {
  if (!planeTransform) return;
  const float height = planeTransform->Position().y - GetNode()->Position().y;
  // The line is not clamped: with those numbers height 4 gives 0.8, and heights past the reference
  // go on shrinking the shadow, down to 0 at 20.
  GetNode()->SetLocalScale(engine::Vec3(a * height + b));
}
