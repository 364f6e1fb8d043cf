#pragma once

#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Random;
}  // namespace engine

/// A list of pooled objects, each with a free flag. It never shrinks: an object stays listed until the owner clears
/// the list.
class Pool {
 public:
  struct PoolObject {
    engine::Node* Object() const { return object.Get(); }
    engine::Ref<engine::Node> object;
    bool isFree = true;
  };

  explicit Pool(int capacity);

  /// Appends a new free entry.
  void AddObject(engine::Node* object);
  /// The first free entry at or after a random start, wrapping once round the list, marked used; null when none is
  /// free. Free objects are so reused in no fixed order.
  engine::Node* GetFreeObject(engine::Random& random);
  /// Detach the object from its parent and mark it free or used. An object not in the pool fails a debug check.
  void SetFreeObject(engine::Node* object);
  void SetUsedObject(engine::Node* object);

  std::vector<PoolObject>& Objects() { return pool; }
  const std::vector<PoolObject>& Objects() const { return pool; }
  int Count() const { return static_cast<int>(pool.size()); }
  int FreeCount() const;
  /// Forgets every entry (the objects themselves are the owner's to destroy).
  void Clear() { pool.clear(); }

 private:
  void SetFlag(engine::Node* object, bool isFree, std::string_view operation);

  std::vector<PoolObject> pool;
};
