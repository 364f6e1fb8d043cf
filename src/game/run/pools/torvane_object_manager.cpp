/*
 * Swaps obstacles that are hit for animated copies made in advance, and takes the copies back
 * afterwards. The manager fills one cache per record when it begins. A hit on a TorvaneObject
 * hides its renderer and asks the manager for a copy, which is posed where the obstacle stands;
 * OnPopFromTrack shows the renderer again and returns the copy. Each cache keeps its copies in
 * fixed positions and tracks the free ones by index, so the two lists must change together.
 */
#include "game/run/pools/torvane_object_manager.h"

#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/run/pools/object_type_names.h"

#include <algorithm>

void TorvaneObjectManager::AnimatedObstacle::Describe(engine::TypeInfo<AnimatedObstacle>& type) {
  type.Field("type", &AnimatedObstacle::type)
      .Field("template", &AnimatedObstacle::animatedTemplate)
      .Field("cacheSize", &AnimatedObstacle::cacheSize);
}

void TorvaneObjectManager::AnimatedObstacle::InitCache(engine::World& world) {
  if (!cache.empty() || !animatedTemplate) return;
  for (int i = 0; i < cacheSize; ++i) {
    engine::Node* copy = world.Instantiate(*animatedTemplate);
    // Stopping at the first failure keeps i equal to the copy's position in the cache, which the
    // indices depend on.
    if (!copy) break;
    copy->SetActive(false);
    cache.emplace_back(copy);
    // With cacheSize 3 the stack holds 0, 1, 2, so copy 2 is handed out first.
    freeIndices.push_back(i);
  }
}

engine::Node* TorvaneObjectManager::AnimatedObstacle::GetInstance() {
  KVX::Core::Asserts::Assert(!freeIndices.empty(), "no free animated obstacle left");
  // An index whose copy no longer exists is popped and not put back, so the search moves on to the
  // next one.
  while (!freeIndices.empty()) {
    const int index = freeIndices.back();
    freeIndices.pop_back();
    if (engine::Node* object = cache[static_cast<size_t>(index)].Get()) {
      object->SetActive(true);
      return object;
    }
  }
  return nullptr;
}

void TorvaneObjectManager::AnimatedObstacle::FreeInstance(engine::Node* object) {
  const auto found = std::find(cache.begin(), cache.end(), object);
  KVX::Core::Asserts::Assert(object && found != cache.end(), "the animated obstacle is not of this cache");
  if (!object || found == cache.end()) return;
  const int index = static_cast<int>(found - cache.begin());
  // A copy returned twice must not be listed twice, or two obstacles would later receive the same
  // node.
  if (std::find(freeIndices.begin(), freeIndices.end(), index) != freeIndices.end()) return;
  object->SetActive(false);
  freeIndices.push_back(index);
}

void TorvaneObjectManager::AnimatedObstacle::DestroyCache(engine::World& world) {
  for (const engine::Ref<engine::Node>& copy : cache) {
    if (engine::Node* object = copy.Get()) world.Destroy(object);
  }
  cache.clear();
  freeIndices.clear();
}

void TorvaneObjectManager::Describe(engine::TypeInfo<TorvaneObjectManager>& type) {
  type.Field("animatedObstacles", &TorvaneObjectManager::animatedObstacles);
}
TORVANE_REGISTER(TorvaneObjectManager);

void TorvaneObjectManager::OnBegin() {
  for (AnimatedObstacle& record : animatedObstacles) record.InitCache(GetWorld());
}

void TorvaneObjectManager::OnDestroy() {
  for (AnimatedObstacle& record : animatedObstacles) record.DestroyCache(GetWorld());
}

void TorvaneObjectManager::PlaceAnimatedObstacle(TorvaneObject& object) {
  for (AnimatedObstacle& record : animatedObstacles) {
    // The first record of a kind serves all requests for it. FreeAnimatedObstacle searches in the
    // same order, so a copy returns to the cache it came from.
    if (record.type != object.type) continue;
    engine::Node* instance = record.GetInstance();
    // With the cache spent the object's fields stay untouched, so OnPopFromTrack finds no new copy
    // to return.
    if (!instance) return;
    engine::Node* own = object.GetNode();
    // The pose is taken once, at the hit; the copy is not made a child of the obstacle here.
    instance->SetPositionAndRotation(own->Position(), own->Rotation());
    object.animatedInstance = instance;
    object.animationStarted = true;
    return;
  }
}

void TorvaneObjectManager::FreeAnimatedObstacle(ObjectType type, engine::Node* object) {
  for (AnimatedObstacle& record : animatedObstacles) {
    if (record.type == type) {
      record.FreeInstance(object);
      return;
    }
  }
  KVX::Core::Asserts::Assert(false, std::string("No animated obstacle of type ") + std::string(engine::EnumName(type)));
}

void TorvaneObject::Describe(engine::TypeInfo<TorvaneObject>& type) {
  type.Handler("ObstacleHit", &TorvaneObject::ObstacleHit).Handler("OnPopFromTrack", &TorvaneObject::OnPopFromTrack);
}
TORVANE_REGISTER(TorvaneObject);

void TorvaneObject::OnBegin() {
  if (engine::Node* track = GetWorld().Find("Track")) objectManager = track->Get<TorvaneObjectManager>();
  // A list of the interface may hold a part named "Track" too, and come first while its page is shown.
  if (!objectManager) objectManager = GetWorld().FindFirst<TorvaneObjectManager>();
  // Every obstacle takes this kind when it begins, so a record must have the kind Trash to serve
  // it.
  type = ObjectType::Trash;
}

void TorvaneObject::ObstacleHit() {
  if (auto* renderer = GetNode()->Get<engine::Renderer>(); renderer && renderer->Enabled()) renderer->SetEnabled(false);
  if (objectManager) objectManager->PlaceAnimatedObstacle(*this);
}

void TorvaneObject::OnPopFromTrack() {
  // Road blocks come back from a cache, so the block that returns shows the obstacle standing again.
  if (auto* renderer = GetNode()->Get<engine::Renderer>()) renderer->SetEnabled(true);
  animationStarted = false;
  if (engine::Node* instance = animatedInstance.Get(); instance && objectManager) {
    objectManager->FreeAnimatedObstacle(type, instance);
  }
  // The reference is dropped even when there is no manager to take the copy, so the next use of
  // the block starts without one.
  animatedInstance = nullptr;
}
