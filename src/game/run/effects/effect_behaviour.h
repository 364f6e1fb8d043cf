#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/run/game_enums.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

/// A pooled effect (a hit's sparks, a wreck's smoke, a pick-up's flourish): placed when asked, it plays its particles
/// and gives itself back to its pool once they are done, so that whoever asked never tracks it. Without particles it
/// goes back after two seconds. Its waits run on game time and stand still while the game is paused.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the shared pools may be missing (an effect made on its own:
/// then it only hides when done).
class EffectBehaviour : public engine::Component {
  TORVANE_COMPONENT(EffectBehaviour, engine::Component)

 public:
  using ObjectType = torvane::ObjectType;

  /// Where to place the effect: at the spawn object plus an offset, and whether to hang it under that object.
  struct EffectSpawnParameters {
    EffectSpawnParameters() = default;
    EffectSpawnParameters(engine::Node* spawnObject, engine::Vec3 spawnOffset, bool attach)
        : spawnObject(spawnObject), spawnOffset(spawnOffset), attach(attach) {}
    engine::Vec3 SpawnOffset() const { return spawnOffset; }
    engine::Vec3 SpawnPoint() const { return spawnPoint; }
    void SpawnPoint(engine::Vec3 point) { spawnPoint = point; }

    engine::Ref<engine::Node> spawnObject;
    engine::Vec3 spawnOffset{0, 0, 0};
    bool attach = false;
    engine::Vec3 spawnPoint{0, 0, 0};
  };

  static void Describe(engine::TypeInfo<EffectBehaviour>& type);
  /// Seconds an effect without particles stays, and the margin after its particles' cycle.
  static constexpr float kShortReleaseSeconds = 2.0f;
  static constexpr float kReleaseMarginSeconds = 0.5f;

  void OnCreate();

  void Spawn(EffectSpawnParameters parameters);
  void SpawnInPoint(engine::Vec3 point);
  /// The run ended: back to the pool at once.
  void OnGameover();

  engine::ParticleSystem* Particles() const { return particleSystem.Get(); }

  ObjectType effectType = ObjectType::None;

 private:
  void PlayParticles();
  void StopParticles();
  engine::Routine LongRelease();
  engine::Routine ShortRelease();
  void GiveBack();

  engine::Ref<engine::ParticleSystem> particleSystem;
  std::vector<engine::Ref<engine::ParticleSystem>> allParticles;  // the system and those below it
};
