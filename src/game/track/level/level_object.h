#pragma once

#include "engine/scene/component.h"
#include "game/core/math/kvx_bounds.h"
#include "game/core/math/kvx_matrix4x4.h"

#include <string>

namespace KVX::Level {
class LevelCell;
}

/// An object that the level's spatial index knows, by its world bounds, category and level layers.
///
/// The level root that indexes it is asked for at its initialisation (which that root runs); an object initialised
/// without one, or before the root has built its cells, is in no cell.
class LevelObject : public engine::Component {
  TORVANE_COMPONENT(LevelObject, engine::Component)

 public:
  static void Describe(engine::TypeInfo<LevelObject>& type);

  virtual ~LevelObject() = default;
  virtual bool IsMovable() const { return false; }
  /// Caches the matrices, takes the bounds of its renderer or collider, attaches to its cell and sends "OnInit".
  virtual void Initialize();

  const std::string& Category() const { return category; }
  /// Moves the cell counters from the old category to the new one when attached.
  void Category(const std::string& value);
  int LayersMask() const { return layersMask; }
  void LayersMask(int value);
  engine::Node* Transform() const { return GetNode(); }
  const KVX::Math::KVXMatrix4x4& LocalToWorld() const { return _localToWorld; }
  const KVX::Math::KVXMatrix4x4& WorldToLocal() const { return _worldToLocal; }
  const KVX::Math::KVXBounds& Bounds() const { return _bounds; }
  /// Stores the bounds and moves the object to the cell that now contains them.
  void Bounds(const KVX::Math::KVXBounds& bounds);
  KVX::Level::LevelCell* Cell() const { return cell; }

  void OnDestroy();

 protected:
  void CacheMatrices();
  /// The world box of its renderer, else of its collider, else a point at its position.
  KVX::Math::KVXBounds MeasureBounds() const;
  void Rehome();

  std::string category;
  int layersMask = 0;
  KVX::Math::KVXMatrix4x4 _localToWorld;
  KVX::Math::KVXMatrix4x4 _worldToLocal;
  KVX::Math::KVXBounds _bounds;

 private:
  friend class KVX::Level::LevelCell;
  KVX::Level::LevelCell* cell = nullptr;
};

/// A level object that moves: it keeps its place in the tree, and its previous frame's matrices, every frame.
class MovableLevelObject : public LevelObject {
  TORVANE_COMPONENT(MovableLevelObject, LevelObject)

 public:
  bool IsMovable() const override { return true; }
  void Initialize() override;
  void OnFrame();

  const KVX::Math::KVXMatrix4x4& PrevLocalToWorld() const { return _prevLocalToWorld; }
  const KVX::Math::KVXMatrix4x4& PrevWorldToLocal() const { return _prevWorldToLocal; }

 private:
  KVX::Math::KVXMatrix4x4 _prevLocalToWorld;
  KVX::Math::KVXMatrix4x4 _prevWorldToLocal;
};
