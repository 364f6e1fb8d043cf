#pragma once

#include "engine/scene/object.h"

#include <compare>
#include <cstddef>
#include <type_traits>

namespace engine {

/// A weak reference to a scene object or component. It reads as null once its target is destroyed (at the end of
/// the frame that destroyed it, or at once for an immediate destruction). Cheap to copy; never keeps its target.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                                        // NOLINT
  Ref(T* target) : target_(target), id_(target ? target->Id() : ObjectId{}) {}  // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  /// The target, or null when it is gone.
  T* Get() const { return target_ && Object::IsAlive(id_) ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator!() const { return Get() == nullptr; }

  /// Compares targets; any two references to destroyed objects are equal to null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  /// The pointer as stored, even when the target is gone. Only for identity in maps, never to dereference.
  const void* Key() const { return target_; }

 private:
  T* target_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
