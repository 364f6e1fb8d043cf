#pragma once

#include "engine/scene/node.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"
#include "game/core/intrusive_list.h"
#include "game/ui/flyers/pool_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace KVX::Pool {

/// Sets the object's own active flag and that of every descendant: a pooled instance wakes and sleeps whole.
inline void SetActiveRecursively(engine::Node& node, bool active) {
  // Children first when waking, so that the object's steps find them ready; the order does not matter asleep.
  for (engine::Node* child : node.Children()) SetActiveRecursively(*child, active);
  node.SetActive(active);
}

/// A pool of copies of one template object. Copies of a Pool share its lists, so it is passed by value like a handle.
///
/// T is a component derived from IntrusiveListNode<T> that is an IPoolObject<T>.
template <class T>
class Pool {
 public:
  static constexpr uint32_t kNoID = 0xFFFFFFFFu;

  Pool() = default;
  /// A pool of `source`: copied when `isAPrefab`, else adopted as the first instance; `startCapacity` instances
  /// are made at once.
  Pool(T* source, bool isAPrefab, int startCapacity = 0) : state(std::make_shared<State>()) {
    state->original = source;
    if (!isAPrefab) Adopt(source);
    while (Capacity() < startCapacity) NewInstance();
  }

  bool IsNull() const { return !state || !state->original; }
  T* Original() const { return state ? state->original.Get() : nullptr; }
  KVX::Core::IntrusiveList<T>& FreeList() const { return state->freeList; }
  KVX::Core::IntrusiveList<T>& UsedList() const { return state->usedList; }
  int Capacity() const { return state ? state->freeList.Count() + state->usedList.Count() : 0; }
  /// Grows to `count`, or destroys idle instances (never playing ones) down toward it.
  void Capacity(int count) {
    while (Capacity() < count) NewInstance();
    for (int excess = Capacity() - count; excess > 0; --excess) {
      T* idle = state->freeList.Head();
      if (!idle) break;
      state->freeList.Remove(idle);
      idle->GetNode()->GetWorld().DestroyNow(idle->GetNode());
    }
  }

  static int MinimumGrowth() { return minimumGrowth; }
  static void MinimumGrowth(int value) { minimumGrowth = std::max(value, growFactor <= 1 ? 1 : 0); }
  static float GrowFactor() { return growFactor; }
  static void GrowFactor(float value) { growFactor = std::max(value, 1.0f); }

  /// A copy of the template, idle and asleep.
  T* NewInstance() {
    T* original = state->original.Get();
    engine::Node* copy = original->GetNode()->GetWorld().Clone(*original->GetNode(), original->GetNode()->Parent());
    T* instance = copy->template Get<T>();
    Adopt(instance);
    return instance;
  }

  /// Grows by the minimum growth plus the growth factor times the capacity (rounded half to even).
  void Grow() {
    const int target = minimumGrowth + static_cast<int>(std::nearbyint(static_cast<float>(Capacity()) * growFactor));
    while (Capacity() < target) NewInstance();
  }

  /// Takes an idle instance (growing when there is none) and wakes it.
  T* Get() {
    if (!state->freeList.Head()) Grow();
    T* instance = state->freeList.Head();
    state->freeList.Remove(instance);
    state->usedList.Add(instance);
    SetActiveRecursively(*instance->GetNode(), true);
    instance->OnRequested();
    instance->SetIsUsed(true);
    return instance;
  }

  void Free(T* instance) {
    instance->SetIsUsed(false);
    instance->OnFreed();
    SetActiveRecursively(*instance->GetNode(), false);
    state->usedList.Remove(instance);
    state->freeList.Add(instance);
  }

  /// An instance is going away with its scene: it leaves whichever list holds it.
  void OnDestroyed(T* instance) {
    if (!state) return;
    if (instance->IsUsed()) {
      state->usedList.Remove(instance);
    } else {
      state->freeList.Remove(instance);
    }
  }

  /// Destroys the idle instances and forgets the template; playing instances are left to their scene.
  void Destroy() {
    if (IsNull()) return;
    state->original = nullptr;
    while (T* idle = state->freeList.Head()) {
      state->freeList.Remove(idle);
      idle->GetNode()->GetWorld().DestroyNow(idle->GetNode());
    }
    state->usedList.Clear();
  }

  friend bool operator==(const Pool& a, const Pool& b) { return a.state == b.state; }

 private:
  struct State {
    engine::Ref<T> original;
    uint32_t nextInstanceID = 0;
    KVX::Core::IntrusiveList<T> freeList;
    KVX::Core::IntrusiveList<T> usedList;
  };

  void Adopt(T* instance) {
    static_assert(std::is_base_of_v<IPoolObject<T>, T>, "a pooled instance answers to its pool");
    state->freeList.Add(instance);
    instance->SetPool(*this);
    instance->SetInstanceID(state->nextInstanceID++);
    instance->SetIsUsed(false);
    instance->OnInstantiation();
    SetActiveRecursively(*instance->GetNode(), false);
  }

  std::shared_ptr<State> state;
  inline static int minimumGrowth = 8;
  inline static float growFactor = 2.0f;
};

}  // namespace KVX::Pool
