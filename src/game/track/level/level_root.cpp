/*
 * Builds the spatial index of the gameplay scene, brings its level objects to life in a fixed
 * order and answers queries on them. Initialize makes the cells, then initialises the objects,
 * which attach themselves through Instance and RootCell, then builds the track and sends
 * OnPostInit. Before Initialize there are no cells, and queries return nothing.
 */
#include "game/track/level/level_root.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/track/level/level_object.h"
#include "game/track/racing/racing_manager.h"
#include "game/track/racing/track.h"

namespace {
// Five levels below the root: 1,365 cells.
constexpr int kQuadTreeDepth = 5;
}  // namespace

void LevelRoot::Describe(engine::TypeInfo<LevelRoot>& type) {
  type.Field("worldBoundsMin", &LevelRoot::worldBoundsMin)
      .Field("worldBoundsMax", &LevelRoot::worldBoundsMax)
      .Field("categories", &LevelRoot::categories)
      .Field("layersName", &LevelRoot::layersName);
}

LevelRoot* LevelRoot::Instance() {
  // The fallback search is not stored, so it is repeated on each call until a root has registered
  // itself.
  if (LevelRoot* registered = instance.Get()) return registered;
  engine::World* world = engine::World::Current();
  return world ? world->FindFirst<LevelRoot>() : nullptr;
}

void LevelRoot::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second level root");
  instance = this;
}

void LevelRoot::OnDestroy() {
  KVX::Core::Asserts::Assert(instance == this, "a level root that is not the registered one");
  if (instance == this) instance = nullptr;
  // The objects outlive the cells by a moment when the scene goes: let them forget their cells first.
  for (const auto& cell : cells) {
    // The loop walks a copy because DetachObject erases from the cell's own list.
    for (LevelObject* object : std::vector<LevelObject*>(cell->Objects())) cell->DetachObject(object);
  }
  cells.clear();
}

void LevelRoot::Initialize() {
  layers = KVX::Level::Layers();
  for (const std::string& name : layersName) layers.Register(name);
  worldBounds.min = worldBoundsMin;
  worldBounds.max = worldBoundsMax;
  // The tree must exist before any object is initialised, or the objects would find no root cell
  // and stay out of the index. With the default bounds of 2000 by 101000, five halvings give
  // leaves of 62.5 by 3156.25 on x and z.
  cells = KVX::Level::LevelCell::BuildQuadTree(worldBounds, kQuadTreeDepth, true);

  std::vector<LevelObject*> objects;
  GetNode()->GetAllInChildren<LevelObject>(objects, true);
  // Handlers of OnInit and OnPostInit may destroy other objects, so references are kept and
  // checked again before each use.
  std::vector<engine::Ref<LevelObject>> collected(objects.begin(), objects.end());
  for (const auto& object : collected) {
    if (object) object->Initialize();
  }
  if (RacingManager* race = RacingManager::Instance()) {
    // The track is built between the two passes: every object is initialised by then, and
    // OnPostInit handlers can count on the track.
    if (Track* track = race->track.Get()) track->Build();
  }
  for (const auto& object : collected) {
    if (object) object->GetNode()->Send("OnPostInit");
  }
}

std::vector<LevelObject*> LevelRoot::Query(const KVX::Math::KVXBounds& bbox, const std::string* category,
                                           int mask) const {
  std::vector<LevelObject*> found;
  if (const KVX::Level::LevelCell* root = RootCell()) root->RecurseQuery(bbox, category, mask, false, found);
  return found;
}

std::vector<LevelObject*> LevelRoot::Query(const std::string& category) const {
  // The root's own bounds serve as the query box, so the category alone selects.
  return RootCell() ? Query(RootCell()->Bounds(), &category, -1) : std::vector<LevelObject*>();
}

std::vector<LevelObject*> LevelRoot::Query(int mask) const {
  return RootCell() ? Query(RootCell()->Bounds(), nullptr, mask) : std::vector<LevelObject*>();
}

TORVANE_REGISTER(LevelRoot);
