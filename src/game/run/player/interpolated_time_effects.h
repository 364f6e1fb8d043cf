#pragma once

#include "game/core/manager.h"
#include "game/core/time_source.h"

#include <deque>
#include <memory>

/// Slow motion: bends the master time source's multiplier from one factor to another over a span of its own real
/// time, one effect after another, shrinking the physics step with it so that physics keeps its steps per real
/// second. The tutorial slows each popup's scene to a near stop and brings time back with it.
///
/// Collaborators (docs/architecture.md, "Collaborators"): the time manager may be missing (without the start-up scene:
/// then the effects run on a clock of their own that nobody else reads); its teardown guards it.
class InterpolatedTimeEffects : public Manager<InterpolatedTimeEffects> {
  TORVANE_COMPONENT(InterpolatedTimeEffects, Manager<InterpolatedTimeEffects>)

 public:
  struct InterpEffect {
    float duration = 0;
    float timeFactorStart = 1;
    float timeFactorEnd = 1;
    float startTime = 0;
    std::shared_ptr<KVX::Core::TimeSource> timesource;
    float prevFixedDeltaTime = 0.02f;
  };

  static void Describe(engine::TypeInfo<InterpolatedTimeEffects>& type);
  static InterpolatedTimeEffects* Instance() { return Get(); }

  void OnCreate();
  void OnBegin();
  void OnFrame();
  void OnDestroy();
  void OnPause() {}
  void OnResume() {}

  /// Queues a change of the time factor from `startTimeFactor` to `endTimeFactor` over `duration` real seconds.
  void AddInterpEffect(float duration, float startTimeFactor, float endTimeFactor);
  /// Back to full speed and the physics step from before the first effect, at once.
  void RemoveAllInterpEffects();
  /// Replaces the queue with one effect from the current factor back to 1.
  void ReturnToNormal(float duration);
  /// The master source runs slower than real time (or is paused).
  bool IsRallenty() const;
  const std::shared_ptr<KVX::Core::TimeSource>& TimeSource() const { return myTimeSource; }
  size_t PendingEffects() const { return interpEffects.size(); }

 private:
  void EnsureTimeSource();
  std::deque<InterpEffect> interpEffects;
  std::shared_ptr<KVX::Core::TimeSource> myTimeSource;
  float baseFixedDeltaTime = -1;
};
