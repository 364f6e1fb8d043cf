#pragma once

#include "game/ui/flyers/pool.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace KVX::Pool {

/// Pools of several templates by id and by the template's object name. Copies share the pools, like Pool.
///
/// T is also an IPoolCollectionObject<T>. Each look-up comes in three forms: by pool id, by an instance or template
/// of the pool (its `OriginalID`), and by the template's object name.
template <class T>
class PoolCollection {
 public:
  static constexpr uint32_t kNoID = Pool<T>::kNoID;

  bool IsNull() const { return !state; }
  void Initialize() {
    state = std::make_shared<State>();
    state->poolsByID.resize(16);
  }

  /// The new pool's id, or kNoID when a pool of the same template name is already registered.
  uint32_t RegisterPrefab(T* original, int poolSize = 0) { return Register(original, true, poolSize); }
  /// The same, adopting `original` as the pool's template and first instance.
  uint32_t RegisterInstance(T* original, int poolSize = 0) { return Register(original, false, poolSize); }

  void Unregister(uint32_t id) {
    Pool<T>* pool = Find(id);
    if (!pool) return;
    if (T* original = pool->Original()) state->idsByName.erase(original->GetNode()->GetName());
    pool->Destroy();
    state->freeIDs.push_back(id);
  }

  uint32_t GetOriginalID(const std::string& name) const {
    if (!state) return kNoID;
    auto found = state->idsByName.find(name);
    return found == state->idsByName.end() ? kNoID : found->second;
  }
  uint32_t GetOriginalID(const T* instance) const { return instance ? instance->OriginalID() : kNoID; }

  KVX::Core::IntrusiveList<T>* GetActiveList(uint32_t id) const {
    Pool<T>* pool = Find(id);
    return pool ? &pool->UsedList() : nullptr;
  }
  KVX::Core::IntrusiveList<T>* GetActiveList(const T* instance) const { return GetActiveList(GetOriginalID(instance)); }
  KVX::Core::IntrusiveList<T>* GetActiveList(const std::string& name) const {
    return GetActiveList(GetOriginalID(name));
  }
  KVX::Core::IntrusiveList<T>* GetInactiveList(uint32_t id) const {
    Pool<T>* pool = Find(id);
    return pool ? &pool->FreeList() : nullptr;
  }
  KVX::Core::IntrusiveList<T>* GetInactiveList(const T* instance) const {
    return GetInactiveList(GetOriginalID(instance));
  }
  KVX::Core::IntrusiveList<T>* GetInactiveList(const std::string& name) const {
    return GetInactiveList(GetOriginalID(name));
  }

  T* Instantiate(uint32_t id) const {
    static_assert(std::is_base_of_v<IPoolCollectionObject<T>, T>, "an instance keeps its collection");
    Pool<T>* pool = Find(id);
    if (!pool) return nullptr;
    T* instance = pool->Get();
    instance->SetOriginalID(id);
    instance->SetPoolCollection(*this);
    return instance;
  }
  T* Instantiate(const T* instance) const { return Instantiate(GetOriginalID(instance)); }
  T* Instantiate(const std::string& name) const { return Instantiate(GetOriginalID(name)); }

  /// Every taken instance: pool ids from 0 up, and within a pool from the head of its used list to its tail. An
  /// instance given back during the walk must not be the one the walk stands on; take the next one first.
  class ActiveInstances {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = T*;
      using difference_type = std::ptrdiff_t;
      using pointer = T* const*;
      using reference = T*;
      iterator() = default;
      iterator(const PoolCollection* collection, uint32_t id) : collection(collection), id(id) { SkipEmpty(); }
      T* operator*() const { return instance; }
      iterator& operator++() {
        instance = instance->next.Get();
        if (!instance) {
          ++id;
          SkipEmpty();
        }
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const iterator& other) const { return instance == other.instance; }

     private:
      void SkipEmpty() {
        instance = nullptr;
        for (; collection && id < collection->PoolSlots(); ++id) {
          if (Pool<T>* pool = collection->Find(id); pool && pool->UsedList().Head()) {
            instance = pool->UsedList().Head();
            return;
          }
        }
      }
      const PoolCollection* collection = nullptr;
      uint32_t id = 0;
      T* instance = nullptr;
    };
    explicit ActiveInstances(const PoolCollection& collection) : collection(collection) {}
    iterator begin() const { return iterator(&collection, 0); }
    iterator end() const { return iterator(); }

   private:
    const PoolCollection& collection;
  };
  ActiveInstances Active() const { return ActiveInstances(*this); }

  bool Free(T* instance) const {
    Pool<T> pool = instance->GetPool();
    if (pool.IsNull()) return false;
    pool.Free(instance);
    return true;
  }

  /// Destruction of an instance is handled by its own pool.
  void OnDestroyed(T*) const {}

  /// Pool ids from 0 up; the pool at an id, or null when there is none (or it was unregistered).
  uint32_t PoolSlots() const { return state ? static_cast<uint32_t>(state->poolsByID.size()) : 0; }
  Pool<T>* Find(uint32_t id) const {
    if (!state || id >= state->poolsByID.size()) return nullptr;
    Pool<T>& pool = state->poolsByID[id];
    return pool.IsNull() ? nullptr : &pool;
  }

  friend bool operator==(const PoolCollection& a, const PoolCollection& b) { return a.state == b.state; }

 private:
  struct State {
    uint32_t nextOriginalID = 0;
    std::unordered_map<std::string, uint32_t> idsByName;
    std::vector<Pool<T>> poolsByID;
    std::vector<uint32_t> freeIDs;
  };

  uint32_t NextID() {
    if (!state->freeIDs.empty()) {
      const uint32_t id = state->freeIDs.back();
      state->freeIDs.pop_back();
      return id;
    }
    const uint32_t id = state->nextOriginalID++;
    if (id >= state->poolsByID.size()) state->poolsByID.resize(state->poolsByID.size() * 2);
    return id;
  }

  uint32_t Register(T* original, bool isAPrefab, int poolSize) {
    if (!state || !original) return kNoID;
    const std::string& name = original->GetNode()->GetName();
    if (state->idsByName.contains(name)) return kNoID;
    const uint32_t id = NextID();
    original->SetOriginalID(id);
    state->idsByName.emplace(name, id);
    state->poolsByID[id] = Pool<T>(original, isAPrefab, poolSize);
    return id;
  }

  std::shared_ptr<State> state;
};

}  // namespace KVX::Pool
