/*
 * Keeps each level object's cached matrices, world bounds and place in the quad-tree in step.
 * LevelRoot runs Initialize once its cells exist; from then on the setters move the cell counts or
 * the object itself whenever an indexed value changes. Movable objects repeat the measuring and
 * placing every frame.
 */
#include "game/track/level/level_object.h"

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "game/track/level/level_cell.h"
#include "game/track/level/level_root.h"

void LevelObject::Describe(engine::TypeInfo<LevelObject>& type) {
  type.Field("category", &LevelObject::category).Field("layersMask", &LevelObject::layersMask);
}

void LevelObject::CacheMatrices() {
  _localToWorld = KVX::Math::KVXMatrix4x4(GetNode()->LocalToWorld());
  _worldToLocal = KVX::Math::KVXMatrix4x4(GetNode()->WorldToLocal());
}

KVX::Math::KVXBounds LevelObject::MeasureBounds() const {
  engine::Bounds box;
  if (auto* renderer = GetNode()->Get<engine::Renderer>()) {
    box = renderer->WorldBounds();
  } else if (auto* collider = GetNode()->Get<engine::Collider>()) {
    box = collider->GetBounds();
  } else {
    box = engine::Bounds::FromCenterExtents(GetNode()->Position(), engine::Vec3(0));
  }
  // A renderer or collider may report an empty box; a point at the object's position takes its
  // place, so that the object can still be put in a cell.
  if (box.Empty()) box = engine::Bounds::FromCenterExtents(GetNode()->Position(), engine::Vec3(0));
  KVX::Math::KVXBounds bounds;
  bounds.min = box.min;
  bounds.max = box.max;
  return bounds;
}

void LevelObject::Rehome() {
  // An object in no cell enters at the root first, which gives the search below a place to start.
  // Movable objects initialised before the index existed join it this way.
  if (!cell) {
    LevelRoot* root = LevelRoot::Instance();
    KVX::Level::LevelCell* top = root ? root->RootCell() : nullptr;
    if (!top) return;
    top->AttachObject(this);
  }
  KVX::Level::LevelCell* home = cell->FindObjectContainmentCell(this);
  if (home != cell) {
    cell->DetachObject(this);
    home->AttachObject(this);
  }
}

void LevelObject::Initialize() {
  CacheMatrices();
  _bounds = MeasureBounds();
  if (LevelRoot* root = LevelRoot::Instance(); root && root->RootCell()) {
    root->RootCell()->FindObjectContainmentCell(this)->AttachObject(this);
  }
  // Sent last, so that handlers find the matrices, bounds and cell already set.
  GetNode()->Send("OnInit");
}

void LevelObject::Category(const std::string& value) {
  if (cell) {
    // The old value must leave the counts before it is overwritten, because DetachObject later
    // subtracts whatever value the object holds then.
    cell->UpdateNumObjectsOfCategory(category, -1);
    cell->UpdateNumObjectsOfCategory(value, +1);
  }
  category = value;
}

void LevelObject::LayersMask(int value) {
  if (cell) {
    cell->UpdateNumObjectsWithMask(layersMask, -1);
    cell->UpdateNumObjectsWithMask(value, +1);
  }
  layersMask = value;
}

void LevelObject::Bounds(const KVX::Math::KVXBounds& bounds) {
  _bounds = bounds;
  if (cell) Rehome();
}

void LevelObject::OnDestroy() {
  if (cell) cell->DetachObject(this);
}

void MovableLevelObject::Initialize() {
  LevelObject::Initialize();
  // Previous and current start equal, so the object shows no motion before its first frame. OnInit
  // has already been sent by this point.
  _prevLocalToWorld = _localToWorld;
  _prevWorldToLocal = _worldToLocal;
}

void MovableLevelObject::OnFrame() {
  _bounds = MeasureBounds();
  Rehome();
  // The copy must come before CacheMatrices, or previous and current would always be the same.
  _prevLocalToWorld = _localToWorld;
  _prevWorldToLocal = _worldToLocal;
  CacheMatrices();
}

TORVANE_REGISTER(LevelObject);
TORVANE_REGISTER(MovableLevelObject);
