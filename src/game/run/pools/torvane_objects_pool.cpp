/*
 * Keeps ready-made nodes for each object type and lends them out, so that spawning in a run mostly
 * avoids instantiation. AddNewItems extends the record list and builds the pools from it. A
 * request takes a free node, or makes one more when the pool is exhausted, and activates it;
 * effects are then told where to spawn by message. The release paths lead to FreeObject, which
 * detaches the node, marks it free and deactivates it.
 */
#include "game/run/pools/torvane_objects_pool.h"

#include "engine/base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/run/effects/effect_behaviour.h"

#include <algorithm>
#include <string>

namespace {

using torvane::ObjectType;

// Each descendant's own flag is set too, so a child that was switched off separately during use is
// on again at the next request.
void SetActiveRecursively(engine::Node& node, bool active) {
  for (engine::Node* child : node.Children()) SetActiveRecursively(*child, active);
  node.SetActive(active);
}

/// The effects that the pool itself equips: the others carry their `EffectBehaviour` from their prefab.
constexpr bool PoolAddsEffect(ObjectType type) {
  return type == ObjectType::Explosion || type == ObjectType::Smoke || type == ObjectType::Sparks ||
         type == ObjectType::HelicopterExplosion || type == ObjectType::TankExplosion ||
         type == ObjectType::CarExplosion;
}

constexpr bool IsAVehicle(ObjectType type) {
  return type == ObjectType::TrafficVehicle || type == ObjectType::Helicopter || type == ObjectType::Police ||
         torvane::IsATruck(type);
}

/// How far above the requested point explosions and smoke rise, so that they sit on the wreck and not in the road.
float EffectLift(ObjectType type) {
  switch (type) {
    case ObjectType::Explosion: return 0.5f;
    case ObjectType::Smoke: return 1.0f;
    case ObjectType::TankExplosion: return 0.1f;
    default: return 0;
  }
}

}  // namespace

void TorvaneObjectsPool::PoolData::Describe(engine::TypeInfo<PoolData>& type) {
  type.Field("objType", &PoolData::objType)
      .Field("templates", &PoolData::templates)
      .Field("quantity", &PoolData::quantity);
}

void TorvaneObjectsPool::Describe(engine::TypeInfo<TorvaneObjectsPool>& type) {
  type.Field("poolList", &TorvaneObjectsPool::poolList);
}
TORVANE_REGISTER(TorvaneObjectsPool);

void TorvaneObjectsPool::OnCreate() {
  KVX::Core::Asserts::Assert(!instance || instance.Get() == this, "a second TorvaneObjectsPool");
  instance = this;
}

void TorvaneObjectsPool::OnDestroy() {
  // Only the registered pool clears the pointer, so destroying another one leaves it in place.
  if (instance.Get() == this) instance = nullptr;
}

engine::Node* TorvaneObjectsPool::RequestObject(ObjectType type) {
  engine::Node* object = GetUnusedObject(type);
  if (object) SetActiveRecursively(*object, true);
  return object;
}

void TorvaneObjectsPool::RequestEffect(engine::Node* parent, engine::Vec3 offset, ObjectType type, bool attach) {
  engine::Node* effect = GetUnusedObject(type);
  if (!effect) return;
  // Smoke requested with a zero offset ends up 1.0 above the parent's point, and types without a
  // lift keep the offset as given.
  offset += engine::kUp * EffectLift(type);
  SetActiveRecursively(*effect, true);
  const EffectBehaviour::EffectSpawnParameters parameters(parent, offset, attach);
  effect->Send(engine::Name("Spawn"), engine::Arg::Of(parameters));
}

// The offset is ignored and no lift is added: the effect receives the point exactly as passed.
void TorvaneObjectsPool::RequestEffectInPoint(engine::Vec3 point, engine::Vec3 /*offset*/, ObjectType type) {
  engine::Node* effect = GetUnusedObject(type);
  if (!effect) return;
  SetActiveRecursively(*effect, true);
  effect->Send(engine::Name("SpawnInPoint"), engine::Arg::Of(point));
}

void TorvaneObjectsPool::NotifyDestroyingParent(engine::Node* object, ObjectType type) {
  if (!object) return;
  // The messages go out before FreeObject detaches and deactivates the node, and they are sent
  // even if the type turns out to have no pool.
  if (IsAVehicle(type)) object->Send(engine::Name("OnResetVehicle"));
  if (IsATruck(type)) GetNode()->Send(engine::Name("TruckRemoved"));
  Pool* pool = PoolOf(type);
  if (!pool) {
    engine::Log::Error("ERROR - NO OBJECTS FOUND IN POOL");
    return;
  }
  FreeObject(*pool, object);
}

void TorvaneObjectsPool::EffectFinshed(engine::Node* effectObject) {
  if (!effectObject) return;
  const EffectBehaviour* effect = effectObject->Get<EffectBehaviour>();
  // Without an EffectBehaviour the type falls back to None, which ends in the error log unless a
  // pool exists for None.
  NotifyDestroyingParent(effectObject, effect ? effect->effectType : ObjectType::None);
}

void TorvaneObjectsPool::NotifyDestroyingExplosion(engine::Node* parent) {
  // A null parent means a general recall: every explosion, smoke and sparks object in use is
  // freed, wherever it is attached.
  if (!parent) {
    for (ObjectType type : {ObjectType::Explosion, ObjectType::Smoke, ObjectType::Sparks}) {
      Pool* pool = PoolOf(type);
      if (!pool) continue;
      for (Pool::PoolObject& entry : pool->Objects()) {
        if (!entry.isFree && entry.Object()) FreeObject(*pool, entry.Object());
      }
    }
    return;
  }
  // A copy: freeing detaches the child from the list being walked.
  const std::vector<engine::Node*> children(parent->Children().begin(), parent->Children().end());
  for (engine::Node* child : children) {
    const std::string& name = child->GetName();
    ObjectType type = ObjectType::None;
    // "CarExplosion_0_0" also contains "Explosion", so the longer name has to be tested first or
    // the object would be looked up in the wrong pool.
    if (name.find("CarExplosion") != std::string::npos) {
      type = ObjectType::CarExplosion;
    } else if (name.find("Explosion") != std::string::npos) {
      type = ObjectType::Explosion;
    } else if (name.find("Smoke") != std::string::npos) {
      type = ObjectType::Smoke;
    }
    if (type == ObjectType::None) continue;
    if (Pool* pool = PoolOf(type)) FreeObject(*pool, child);
  }
}

void TorvaneObjectsPool::ReleaseEffectsUnder(engine::Node* parent) {
  if (!parent) return;
  // The effects are gathered before any is freed, because freeing detaches nodes from the tree
  // being walked. The search begins at the children, so an effect on the parent itself is left
  // alone. Unlike NotifyDestroyingExplosion, it goes below the direct children and takes the type
  // from the component, not the name.
  std::vector<EffectBehaviour*> effects;
  for (engine::Node* child : parent->Children()) child->GetAllInChildren(effects, true);
  for (EffectBehaviour* effect : effects) {
    if (Pool* pool = PoolOf(effect->effectType)) FreeObject(*pool, effect->GetNode());
  }
}

void TorvaneObjectsPool::AddNewItems(const std::vector<PoolData>& extra) {
  // ResetPool recognises the previous extra records by additionalObjectsType, so it must run
  // before that list is cleared.
  if (!additionalObjectsType.empty()) ResetPool();
  additionalObjects.clear();
  additionalObjectsType.clear();
  for (const PoolData& record : extra) {
    if (!IsAdditional(record.objType)) additionalObjectsType.push_back(record.objType);
    poolList.push_back(record);
  }
  FillPools();
}

void TorvaneObjectsPool::PrepareModels() const {
  for (const auto& [type, pool] : poolsByType) {
    // InitPool stores a null pool for a type without quantity or templates, so walks over the map
    // have to skip those.
    if (!pool) continue;
    for (const Pool::PoolObject& entry : pool->Objects()) {
      if (const engine::Node* object = entry.Object()) engine::MeshRenderer::PrepareMeshesUnder(*object);
    }
  }
}

void TorvaneObjectsPool::DestroyPoolElements() {
  engine::World& world = GetWorld();
  for (const auto& object : additionalObjects) {
    if (object) world.Destroy(object.Get());
  }
  additionalObjects.clear();
  for (auto& [type, pool] : poolsByType) {
    if (!pool) continue;
    for (Pool::PoolObject& entry : pool->Objects()) {
      if (entry.Object()) world.Destroy(entry.Object());
    }
    // The emptied pool stays in the map, so a later request can still grow it. The instance
    // counters are not reset here, and new names carry on from the old numbers.
    pool->Clear();
  }
}

// Null covers both a type that was never listed and one listed with nothing to pool.
Pool* TorvaneObjectsPool::PoolOf(ObjectType type) {
  const auto found = poolsByType.find(type);
  return found == poolsByType.end() ? nullptr : found->second.get();
}

// Counts the objects made since the pools were last filled, not those in use; freeing or
// destroying objects does not lower it.
int TorvaneObjectsPool::InstancesCount(ObjectType type) const {
  const auto found = instancesCountersByType.find(type);
  return found == instancesCountersByType.end() ? 0 : found->second;
}

engine::Node* TorvaneObjectsPool::GetUnusedObject(ObjectType type) {
  Pool* pool = PoolOf(type);
  if (!pool) return nullptr;
  if (engine::Node* object = pool->GetFreeObject(GetWorld().GetRandom())) return object;
  const int variants = NumberOfVariants(type);
  if (variants == 0) return nullptr;
  engine::Log::Info("********************** POOL LIMIT REACHED FOR: {}. INCREASING POOL SIZE...",
                    engine::EnumName(type));
  // Only traffic grows by a random variant; other types grow by their first template.
  const int variant = type == ObjectType::TrafficVehicle ? GetWorld().GetRandom().Range(0, variants) : 0;
  engine::Node* object = MakeObject(type, variant);
  if (!object) return nullptr;
  pool->AddObject(object);
  // AddObject lists the node as free, so it must be marked used before it is handed out, or the
  // next request could return it again.
  pool->SetUsedObject(object);
  return object;
}

void TorvaneObjectsPool::ResetPool() {
  for (const auto& object : additionalObjects) {
    if (object) GetWorld().Destroy(object.Get());
  }
  additionalObjects.clear();
  // Walking backwards keeps the remaining indices valid, since erasing a record shifts only those
  // after it.
  for (int i = static_cast<int>(poolList.size()) - 1; i >= 0; --i) {
    if (IsAdditional(poolList[static_cast<size_t>(i)].objType)) poolList.erase(poolList.begin() + i);
  }
}

void TorvaneObjectsPool::FillPools() {
  // Dropping the pools does not destroy their nodes, because a Pool holds only references. Nodes
  // that should not live on have to be destroyed beforehand, as DestroyPoolElements does.
  poolsByType.clear();
  instancesCountersByType.clear();
  for (const PoolData& record : poolList) InitPool(record);
}

void TorvaneObjectsPool::InitPool(const PoolData& data) {
  // The counter is zeroed before any object is made because MakeObject puts it into the names.
  instancesCountersByType[data.objType] = 0;
  const int variants = NumberOfVariants(data.objType);
  if (data.quantity <= 0 || variants == 0) {
    poolsByType[data.objType] = nullptr;
    return;
  }
  auto pool = std::make_unique<Pool>(data.quantity);
  for (int variant = 0; variant < variants; ++variant) {
    // The quantity applies to each variant: 2 with 3 templates makes 6 objects.
    for (int i = 0; i < data.quantity; ++i) {
      if (engine::Node* object = MakeObject(data.objType, variant)) pool->AddObject(object);
    }
  }
  poolsByType[data.objType] = std::move(pool);
}

engine::Node* TorvaneObjectsPool::MakeObject(ObjectType type, int variant) {
  const PoolData* record = FirstRecordOf(type);
  if (!record || variant < 0 || variant >= static_cast<int>(record->templates.size())) return nullptr;
  const auto& prefab = record->templates[static_cast<size_t>(variant)];
  if (!prefab) return nullptr;
  engine::Node* object = GetWorld().Instantiate(*prefab);
  if (!object) return nullptr;
  object->SetPositionAndRotation(engine::Vec3(0, 0, 0), engine::Quat(1, 0, 0, 0));
  int& counter = instancesCountersByType[type];
  // The number runs on across variants. For Smoke with quantity 2 the names go Smoke_0_0,
  // Smoke_1_0, Smoke_2_1 and so on.
  object->SetName(fmt::format("{}_{}_{}", engine::EnumName(type), counter, variant));
  if (PoolAddsEffect(type)) {
    EffectBehaviour* effect = object->Get<EffectBehaviour>();
    if (!effect) effect = object->Add<EffectBehaviour>();
    // EffectFinshed and ReleaseEffectsUnder read this type to find the pool the effect goes back
    // to.
    effect->effectType = type;
  }
  object->SetPersistent(true);
  SetActiveRecursively(*object, false);
  // Counted only once the object exists, so a failed attempt uses up no number.
  ++counter;
  if (IsAdditional(type)) additionalObjects.emplace_back(object);
  return object;
}

int TorvaneObjectsPool::NumberOfVariants(ObjectType type) const {
  const PoolData* record = FirstRecordOf(type);
  return record ? static_cast<int>(record->templates.size()) : 0;
}

// The pointer refers into poolList, so it must not be kept across a call that adds or erases
// records.
const TorvaneObjectsPool::PoolData* TorvaneObjectsPool::FirstRecordOf(ObjectType type) const {
  const auto found =
      std::find_if(poolList.begin(), poolList.end(), [type](const PoolData& d) { return d.objType == type; });
  return found == poolList.end() ? nullptr : &*found;
}

bool TorvaneObjectsPool::IsAdditional(ObjectType type) const {
  return std::find(additionalObjectsType.begin(), additionalObjectsType.end(), type) != additionalObjectsType.end();
}

// The object must not be null: SetFreeObject tolerates that, but the deactivation dereferences it.
void TorvaneObjectsPool::FreeObject(Pool& pool, engine::Node* object) {
  pool.SetFreeObject(object);
  SetActiveRecursively(*object, false);
}
