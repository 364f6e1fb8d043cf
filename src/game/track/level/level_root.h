#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/math/kvx_bounds.h"
#include "game/track/level/level_cell.h"

#include <memory>
#include <string>
#include <vector>

class LevelObject;

/// The root component of the loaded gameplay scene: the parent under which the run places its objects, the top of
/// the tree to which the run and the clocks broadcast, and the keeper of a quad-tree index of its level objects.
///
/// The racing manager is optional: a level without a circuit (the endless road) has none, and then no track is built.
class LevelRoot : public engine::Component {
  TORVANE_COMPONENT(LevelRoot, engine::Component)

 public:
  static void Describe(engine::TypeInfo<LevelRoot>& type);
  /// The registered level root, or else the first active one in the loaded scenes.
  static LevelRoot* Instance();

  engine::Node* Root() const { return GetNode(); }
  const KVX::Level::Layers& Layers() const { return layers; }
  KVX::Level::LevelCell* RootCell() const { return cells.empty() ? nullptr : cells.front().get(); }

  /// Builds the index over the world bounds, initialises every level object below (inactive ones too), then sends
  /// them "OnPostInit". Called once at the main scene's first frame.
  void Initialize();

  /// The level objects whose bounds meet the box, filtered by category (none: no filter) and by level-layer mask
  /// (-1: no filter), in the walk's order. Empty without an index.
  std::vector<LevelObject*> Query(const KVX::Math::KVXBounds& bbox, const std::string* category, int mask) const;
  std::vector<LevelObject*> Query(const KVX::Math::KVXBounds& bbox, const std::string& category) const {
    return Query(bbox, &category, -1);
  }
  std::vector<LevelObject*> Query(const KVX::Math::KVXBounds& bbox, int mask) const {
    return Query(bbox, nullptr, mask);
  }
  std::vector<LevelObject*> Query(const KVX::Math::KVXBounds& bbox) const { return Query(bbox, nullptr, -1); }
  std::vector<LevelObject*> Query(const std::string& category) const;
  std::vector<LevelObject*> Query(int mask) const;

  void OnCreate();
  void OnDestroy();

  engine::Vec3 worldBoundsMin{-1000, -100, -1000};
  engine::Vec3 worldBoundsMax{1000, 100, 100000};
  std::vector<std::string> categories;
  std::vector<std::string> layersName;

 private:
  inline static engine::Ref<LevelRoot> instance;
  KVX::Level::Layers layers;
  KVX::Math::KVXBounds worldBounds;
  std::vector<std::unique_ptr<KVX::Level::LevelCell>> cells;  // the root first
};
