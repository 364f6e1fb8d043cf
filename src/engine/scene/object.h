#pragma once

#include <cstdint>

namespace engine {

/// The identity of a scene object or component, for weak references. A slot is reused after its object is freed,
/// with a new generation, so an old identity never names a new object.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

/// Base of everything a Ref can point at. Not copyable: objects are created and destroyed by their World.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  /// Whether the object with this identity still exists. Cheap: one array read.
  static bool IsAlive(ObjectId id);

 private:
  ObjectId id_;
};

}  // namespace engine
