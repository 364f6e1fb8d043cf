/*
 * Keeps a queue of time-factor changes and works on the front one each frame, writing the factor
 * to the master time source and a matching physics step to the world. Progress is measured on a
 * time source of its own, since the master's clock is the one being bent. An effect leaves the
 * queue once its end values are written.
 */
#include "game/run/player/interpolated_time_effects.h"

#include "engine/scene/world.h"
#include "game/core/time_manager.h"

#include <algorithm>

TORVANE_REGISTER(InterpolatedTimeEffects);

namespace {
KVX::Core::TimeSource* Master() {
  const TimeManager* time = TimeManager::Instance();
  return time ? time->MasterSource().get() : nullptr;
}
}  // namespace

void InterpolatedTimeEffects::Describe(engine::TypeInfo<InterpolatedTimeEffects>& type) {
  type.Handler("OnPause", &InterpolatedTimeEffects::OnPause).Handler("OnResume", &InterpolatedTimeEffects::OnResume);
}

void InterpolatedTimeEffects::OnCreate() { RegisterInstance(); }

void InterpolatedTimeEffects::OnBegin() { EnsureTimeSource(); }

void InterpolatedTimeEffects::OnDestroy() {
  // The source is shared with the time manager, so it is taken off that manager's hands before
  // this object goes.
  if (TimeManager* time = TimeManager::Instance(); time && myTimeSource) time->RemoveSource(myTimeSource);
  UnregisterInstance();
}

void InterpolatedTimeEffects::EnsureTimeSource() {
  // Called from both `OnBegin` and `AddInterpEffect`, so an effect may be queued before the
  // component has begun; the later call then does nothing.
  if (myTimeSource) return;
  myTimeSource = std::make_shared<KVX::Core::TimeSource>();
  if (TimeManager* time = TimeManager::Instance()) time->AddSource(myTimeSource);
}

void InterpolatedTimeEffects::AddInterpEffect(float duration, float startTimeFactor, float endTimeFactor) {
  EnsureTimeSource();
  const float step = GetWorld().Time().FixedDelta();
  // The negative start value means "not yet recorded". Only the first effect stores the step;
  // later ones may be queued while it is already shrunk.
  if (baseFixedDeltaTime < 0) baseFixedDeltaTime = step;
  interpEffects.push_back({duration, startTimeFactor, endTimeFactor, myTimeSource->TotalTime(), myTimeSource, step});
}

void InterpolatedTimeEffects::RemoveAllInterpEffects() {
  if (KVX::Core::TimeSource* master = Master()) master->TimeMultiplier(1);
  if (baseFixedDeltaTime >= 0) GetWorld().Time().SetFixedDelta(baseFixedDeltaTime);
  interpEffects.clear();
}

void InterpolatedTimeEffects::ReturnToNormal(float duration) {
  const KVX::Core::TimeSource* master = Master();
  // Without a master source the current factor counts as 1.
  const float current = master ? master->TimeMultiplier() : 1;
  interpEffects.clear();
  AddInterpEffect(duration, current, 1);
}

bool InterpolatedTimeEffects::IsRallenty() const {
  const KVX::Core::TimeSource* master = Master();
  return master && master->TimeMultiplier() < 1;
}

void InterpolatedTimeEffects::OnFrame() {
  KVX::Core::TimeSource* master = Master();
  // The queue is kept, not dropped, while the master is missing or paused.
  if (interpEffects.empty() || !master || master->IsPaused()) return;
  const InterpEffect& effect = interpEffects.front();
  const float elapsed = effect.timesource->TotalTime() - effect.startTime;
  engine::FrameTime& time = GetWorld().Time();
  // A zero duration ends on its first frame, at its end factor.
  if (effect.duration <= 0 || elapsed >= effect.duration) {
    // Writes the exact end factor, since the last interpolated frame usually falls short of it.
    master->TimeMultiplier(effect.timeFactorEnd);
    time.SetFixedDelta(effect.timeFactorEnd * effect.prevFixedDeltaTime);
    // `effect` refers into the queue, so its values have to be used before this removal.
    interpEffects.pop_front();
    return;
  }
  // From 1 to 0.2 over 2 s, at 0.5 s the factor is 1 + 0.5 * (-0.8) / 2 = 0.8, and a step of 0.02
  // becomes 0.016. The lower limit keeps time from running backwards.
  const float factor = std::max(
      0.0f, effect.timeFactorStart + elapsed * (effect.timeFactorEnd - effect.timeFactorStart) / effect.duration);
  master->TimeMultiplier(factor);
  time.SetFixedDelta(factor * effect.prevFixedDeltaTime);
}
