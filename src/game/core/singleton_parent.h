#pragma once

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

/// Base of the persistent singletons: the first instance survives scene loads, and any later instance destroys its
/// own object when it is created.
template <class T>
class SingletonParent : public engine::Component {
  TORVANE_COMPONENT(SingletonParent, engine::Component)

 public:
  /// The claimed instance; when there is none, the first active one found in the loaded scenes is claimed (and made
  /// to survive scene loads). Null when there is none at all.
  static T* s_Instance() {
    if (T* claimed = _instance.Get()) return claimed;
    engine::World* world = engine::World::Current();
    T* found = world ? world->template FindFirst<T>() : nullptr;
    if (found) {
      _instance = found;
      found->GetNode()->SetPersistent(true);
    }
    return found;
  }

  void OnCreate() { ClaimInstance(); }

  void ClaimInstance() {
    T* claimed = _instance.Get();
    if (!claimed) {
      _instance = static_cast<T*>(this);
      GetNode()->SetPersistent(true);
    } else if (claimed != this) {
      GetWorld().Destroy(GetNode());
    }
  }

  /// For tests, which start each case with no singleton claimed.
  static void ResetInstance() { _instance = nullptr; }

 protected:
  SingletonParent() = default;

 private:
  inline static engine::Ref<T> _instance;
};
