#pragma once

#include "engine/base/name.h"
#include "engine/scene/arg.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_info.h"

#include <functional>
#include <string_view>

namespace engine {

class FrameTime;
class Node;
class World;

/// Base of every component. A component lives on one Node and is created, stepped and destroyed by the World.
///
/// A component type takes part in the engine's steps by declaring any of these public methods; the type system
/// finds them (no virtual call, and only declared steps cost anything):
///   OnCreate()      once, when its object is first active (inside the call that activated it)
///   OnEnable() / OnDisable()   each time it becomes enabled and active, or stops being so
///   OnBegin()       before its first frame step and first fixed step; may return a Routine
///   OnFixedStep()   each fixed step, before physics
///   OnFrame()       each frame
///   OnLateFrame()   each frame, after animation
///   OnDestroy()     when destroyed, if OnCreate ran
///   OnContactEnter/Stay/Exit(const Contact&), OnTriggerEnter/Stay/Exit(Collider&)
///   OnAppPause(bool paused), OnAppFocus(bool focused), OnAppQuit(), OnSceneLoaded()
/// A method hides the same step of its base, as a derived method would; call the base's explicitly if wanted.
class Component : public Object {
  TORVANE_COMPONENT(Component, void)

 public:
  ~Component() override;

  Node* GetNode() const { return node_; }
  World& GetWorld() const;
  const TypeInfoBase& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  /// Runs OnEnable or OnDisable at once when the effective state changes.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// Destroyed at the end of the frame (or after `delay` scaled seconds).
  void Destroy(float delay = 0);

  // Messages and look-ups on the component's own object.
  bool Send(Name message, const Arg& arg = {}, bool requireReceiver = false) const;
  bool Broadcast(Name message, const Arg& arg = {}, bool requireReceiver = false) const;
  template <class T>
  T* Get() const;

  // Routines owned by this component.
  /// Starts a routine; it runs at once to its first wait. `name` lets StopRoutine find it.
  RoutineRef StartRoutine(Routine routine, Name name = {});
  /// Stops every running routine of this component started under `name`.
  void StopRoutine(Name name);
  void StopRoutine(RoutineRef routine);
  /// Stops this component's routines only, not those of other components on its object.
  void StopAllRoutines();

  // Delayed calls: the message `method` sent to this component alone, after scaled seconds.
  void Invoke(Name method, float delay);
  void InvokeRepeating(Name method, float delay, float interval);
  /// Cancels pending calls of `method`, or all of this component's when empty.
  void CancelInvoke(Name method = {});
  bool IsInvoking(Name method = {}) const;
  /// Calls `action` after scaled seconds, unless this component is destroyed first.
  void After(float delay, std::function<void()> action);

  const FrameTime& Time() const;

 protected:
  Component() = default;

 private:
  friend class Node;
  friend class World;
  Node* node_ = nullptr;
  const TypeInfoBase* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;                    // OnCreate ran
  bool begun_ = false;                      // OnBegin ran
  bool live_ = false;                       // OnEnable ran and OnDisable has not
  bool destroying_ = false;                 // Destroy was called
  int32_t stepSlot_[4] = {-1, -1, -1, -1};  // positions in the world's step lists
};

}  // namespace engine
