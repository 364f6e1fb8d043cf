#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <vector>

/// A zone, a ball or an infinite cylinder about `upVector`, that movable level objects enter and leave.
class Checkpoint : public engine::Component {
  TORVANE_COMPONENT(Checkpoint, engine::Component)

 public:
  enum class Type { Spherical = 0, Cylindrical = 1 };

  static void Describe(engine::TypeInfo<Checkpoint>& type);

  /// Gives its level object the cube reaching `radius` each way about its position.
  void OnInit();

  Type type = Type::Spherical;
  float radius = 0;
  engine::Vec3 upVector{0, 1, 0};
  int layersMask = -1;
};

/// Tests, every frame, the movable level objects near each of its zones, and sends "OnCheckpointEnter" or
/// "OnCheckpointExit" (with the `Checkpoint`) to whoever crossed its radius.
class CheckpointsManager : public engine::Component {
  TORVANE_COMPONENT(CheckpointsManager, engine::Component)

 public:
  static void Describe(engine::TypeInfo<CheckpointsManager>& type);
  void OnCreate();
  void OnFrame();

 private:
  std::vector<engine::Ref<Checkpoint>> checkpoints;
};
