#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

/// Base of the scene managers: the component registers itself in a slot per type when it is created and empties it
/// when destroyed; `Get` returns the registered one, or else the first active one that a search of the loaded scenes
/// finds (not remembered: each call without a registration searches again).
///
/// A subclass with a creation step of its own replaces this one and must call `RegisterInstance` from it to be
/// registered; one that does not is found by search on every request.
template <class T>
class Manager : public engine::Component {
  TORVANE_COMPONENT(Manager, engine::Component)

 public:
  static T* Get() {
    if (T* registered = instance.Get()) return registered;
    engine::World* world = engine::World::Current();
    return world ? world->template FindFirst<T>() : nullptr;
  }

  void OnCreate() { RegisterInstance(); }
  void OnBegin() { OnStarted(); }
  void OnDestroy() { UnregisterInstance(); }

  void RegisterInstance() { instance = static_cast<T*>(this); }
  void OnStarted() {}
  void UnregisterInstance() { instance = nullptr; }

  /// For tests, which start each case with no manager registered.
  static void ResetInstance() { instance = nullptr; }

 protected:
  Manager() = default;

 private:
  inline static engine::Ref<T> instance;
};
