#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

/// The root component of the loaded gameplay scene: the parent under which the run places its objects, and the top
/// of the tree to which the run and the clocks broadcast.
class LevelRoot : public engine::Component {
  TORVANE_COMPONENT(LevelRoot, engine::Component)

 public:
  /// The registered level root, or else the first active one in the loaded scenes.
  static LevelRoot* Instance();

  void OnCreate();
  void OnDestroy();

  // TODO: the spatial index of level objects (cells, categories, layers and box queries) comes with the track.

 private:
  inline static engine::Ref<LevelRoot> instance;
};
