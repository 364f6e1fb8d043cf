#pragma once

#include "engine/base/math.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "game/core/manager.h"

#include <memory>
#include <vector>

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine
class TorvaneInterfaceSounds;

/// Celebrations: fireworks on the children of a placeholder object, fired in bursts of three on master time, with
/// one fireworks sound. A start replaces the running effect; the fireworks objects are reused on the same
/// placeholders and removed from others.
class TorvaneFireworks : public Manager<TorvaneFireworks> {
  TORVANE_COMPONENT(TorvaneFireworks, Manager<TorvaneFireworks>)

 public:
  static void Describe(engine::TypeInfo<TorvaneFireworks>& type);
  static TorvaneFireworks* Instance() { return Get(); }

  /// Fires `fireworksCount` distinct, randomly chosen children of `placeholders` (at most one per child), the
  /// first burst 0.5 s of master time from now.
  void StartFireworksEffect(int fireworksCount, engine::Node* placeholders);
  void ClearFireworks();
  /// One fireworks object at each child of `placeholders`, stopped and idle.
  void InitFireworks(engine::Node* placeholders);

  void OnBegin();
  void OnFrame();

  /// Fireworks still to fire, and the master time of the next burst (not above 0: idle).
  int QueuedCount() const { return static_cast<int>(fireworksToPlay.size()); }
  float NextBurstTime() const { return fireworksTimer; }
  const std::vector<engine::Ref<engine::ParticleSystem>>& Fireworks() const { return fireworks; }

  std::shared_ptr<engine::Prefab> fireworksPrefab;

 private:
  void FireBurst();

  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  int fireworksPlaceHoldersCount = 0;
  std::vector<engine::Vec3> fireworksPlaceHolders;
  std::vector<engine::Ref<engine::ParticleSystem>> fireworks;
  std::vector<engine::Ref<engine::ParticleSystem>> fireworksToPlay;
  float fireworksTimer = -1;
};
