/*
 * Runs a pooled effect from placement to return. Either spawn call places the node and, if it is
 * active in the hierarchy, starts one of two routines: the long one when the node has a particle
 * system, the short one otherwise. Both routines and the game-over handler end in GiveBack, the
 * one place that decides between the pool and simply hiding the node.
 */
#include "game/run/effects/effect_behaviour.h"

#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/node.h"
#include "game/run/pools/object_type_names.h"
#include "game/run/pools/torvane_objects_pool.h"

void EffectBehaviour::Describe(engine::TypeInfo<EffectBehaviour>& type) {
  type.Field("effectType", &EffectBehaviour::effectType)
      .Handler("Spawn", &EffectBehaviour::Spawn)
      .Handler("SpawnInPoint", &EffectBehaviour::SpawnInPoint)
      .Handler("OnGameover", &EffectBehaviour::OnGameover);
}
TORVANE_REGISTER(EffectBehaviour);

void EffectBehaviour::OnCreate() {
  particleSystem = GetNode()->Get<engine::ParticleSystem>();
  std::vector<engine::ParticleSystem*> found;
  GetNode()->GetAllInChildren(found, true);
  allParticles.assign(found.begin(), found.end());
  if (particleSystem) StopParticles();
}

void EffectBehaviour::Spawn(EffectSpawnParameters parameters) {
  engine::Node* node = GetNode();
  // Without a spawn object the effect stays where it is; spawnPoint is not read here.
  if (engine::Node* target = parameters.spawnObject.Get()) {
    node->SetPositionAndRotation(target->Position() + parameters.SpawnOffset(), target->Rotation());
    if (parameters.attach) node->SetParent(target);
  }
  // An effect hung on an inactive object waits for the pool to free it with its parent.
  if (!node->ActiveInHierarchy()) return;
  if (particleSystem) {
    // A pooled node is used again, so particles left from its last use are dropped before the new
    // play.
    for (const auto& system : allParticles) {
      if (system) system->Clear();
    }
    PlayParticles();
    StartRoutine(LongRelease(), engine::Name("Release"));
  } else {
    StartRoutine(ShortRelease(), engine::Name("Release"));
  }
}

void EffectBehaviour::SpawnInPoint(engine::Vec3 point) {
  GetNode()->SetPosition(point);
  if (!GetNode()->ActiveInHierarchy()) return;
  if (particleSystem) {
    PlayParticles();
    StartRoutine(LongRelease(), engine::Name("Release"));
  } else {
    StartRoutine(ShortRelease(), engine::Name("Release"));
  }
}

void EffectBehaviour::OnGameover() {
  engine::Log::Info("FREEING EFFECTS");
  GiveBack();
}

void EffectBehaviour::PlayParticles() {
  for (const auto& system : allParticles) {
    if (system) system->Play();
  }
}

void EffectBehaviour::StopParticles() {
  for (const auto& system : allParticles) {
    if (system) system->Stop();
  }
}

engine::Routine EffectBehaviour::LongRelease() {
  // Only this node's own system sets the wait: with a duration of 1.5 the effect goes back after
  // 1.5 + 0.5 = 2 seconds, and systems below it that run longer are stopped then.
  co_await engine::Seconds(particleSystem ? particleSystem->duration : 0);
  co_await engine::Seconds(kReleaseMarginSeconds);
  StopParticles();
  GiveBack();
}

engine::Routine EffectBehaviour::ShortRelease() {
  co_await engine::Seconds(kShortReleaseSeconds);
  GiveBack();
}

void EffectBehaviour::GiveBack() {
  if (TorvaneObjectsPool* pool = TorvaneObjectsPool::Instance()) {
    pool->EffectFinshed(GetNode());
  } else {
    // Unhooks the node first, so that it does not stay under an object it was attached to.
    GetNode()->SetParent(nullptr);
    GetNode()->SetActive(false);
  }
}
