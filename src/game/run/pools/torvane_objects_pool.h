#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "game/run/game_enums.h"
#include "game/run/pools/object_type_names.h"
#include "game/run/pools/pool.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// Owns the pools of everything the road spawns again and again: traffic, trucks, enemies, pick-ups, checkpoints,
/// road works, guard rails and the effects of hits and wrecks. Each type's objects are made once, kept inactive while
/// free, and handed out and given back in place of being created and destroyed; a request that finds none free adds
/// one object to the pool for good (and logs it). Pooled objects survive scene loads.
///
/// The pools are filled from the records set in the scene plus the records of the loaded location (`AddNewItems`).
/// Each type may appear in one record only.
class TorvaneObjectsPool : public engine::Component {
  TORVANE_COMPONENT(TorvaneObjectsPool, engine::Component)

 public:
  using ObjectType = torvane::ObjectType;

  /// One type's templates (its variants) and how many instances to make of each.
  struct PoolData {
    TORVANE_RECORD(PoolData)
    static void Describe(engine::TypeInfo<PoolData>& type);

    ObjectType objType = ObjectType::None;
    std::vector<std::shared_ptr<engine::Prefab>> templates;
    int quantity = 0;
  };

  static void Describe(engine::TypeInfo<TorvaneObjectsPool>& type);
  static TorvaneObjectsPool* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  /// A pooled object of the type, activated with its children; null when the type has no pool.
  engine::Node* RequestObject(ObjectType type);
  /// Takes an effect and sends it "Spawn" at `parent` + `offset` (raised a little for explosions and smoke); with
  /// `attach` it follows the parent. Nothing happens when the type has no pool.
  void RequestEffect(engine::Node* parent, engine::Vec3 offset, ObjectType type, bool attach);
  /// Takes an effect and sends it "SpawnInPoint" with `point`. The offset is accepted and not used.
  void RequestEffectInPoint(engine::Vec3 point, engine::Vec3 offset, ObjectType type);
  /// Gives an object back: vehicles are reset first, trucks announce "TruckRemoved" to this object, and the object is
  /// detached and deactivated. A type without a pool logs an error and the object stays active.
  void NotifyDestroyingParent(engine::Node* object, ObjectType type);
  /// Gives back an effect, to the pool of the type its effect component names.
  void EffectFinshed(engine::Node* effectObject);
  /// Without a parent: frees every used explosion, smoke and sparks. With one: frees the effects hanging directly
  /// under it, by their names ("CarExplosion", "Explosion", "Smoke").
  void NotifyDestroyingExplosion(engine::Node* parent);
  /// Gives back every pooled effect anywhere under `parent` (the pick-up flourishes and hit effects that hang on a
  /// car), so that destroying the parent does not destroy them with it. Call before destroying a car.
  void ReleaseEffectsUnder(engine::Node* parent);
  /// Replaces the previous location's extra records and refills every pool.
  void AddNewItems(const std::vector<PoolData>& extra);
  /// Destroys every pooled object; the pools stay, empty, until the next fill.
  void DestroyPoolElements();
  /// Sends the models of every pooled object to the GPU now, so that none reads its file as it first comes into view.
  void PrepareModels() const;

  static constexpr bool IsATruck(ObjectType type) { return torvane::IsATruck(type); }
  static constexpr bool IsABonus(ObjectType type) { return torvane::IsABonus(type); }

  /// The type's pool, or null when it has none.
  Pool* PoolOf(ObjectType type);
  /// Objects made for a type since the last fill.
  int InstancesCount(ObjectType type) const;

  std::vector<PoolData> poolList;

 private:
  engine::Node* GetUnusedObject(ObjectType type);
  void ResetPool();
  void FillPools();
  void InitPool(const PoolData& data);
  engine::Node* MakeObject(ObjectType type, int variant);
  int NumberOfVariants(ObjectType type) const;
  const PoolData* FirstRecordOf(ObjectType type) const;
  bool IsAdditional(ObjectType type) const;
  void FreeObject(Pool& pool, engine::Node* object);

  inline static engine::Ref<TorvaneObjectsPool> instance;
  std::map<ObjectType, std::unique_ptr<Pool>> poolsByType;
  std::map<ObjectType, int> instancesCountersByType;
  std::vector<engine::Ref<engine::Node>> additionalObjects;
  std::vector<ObjectType> additionalObjectsType;
};
