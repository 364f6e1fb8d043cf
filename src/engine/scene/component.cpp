/*
 * Carries out what a component asks for by passing it on: messages go to its node, while routines
 * and delayed calls go to the world's scheduler, with the component itself given as their owner.
 * Only the enabled state is handled here, together with the world, which runs the steps that a
 * change sets off. Nearly everything reaches the world through the node, so a component must be
 * attached before these calls are used.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"
#include "engine/scene/world_impl.h"

namespace engine {

Component::~Component() = default;

World& Component::GetWorld() const { return node_->GetWorld(); }

const FrameTime& Component::Time() const { return node_->GetWorld().Time(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World& world = GetWorld();
  // Under an inactive object, or before OnCreate has run, only the flag changes: CopyTree relies
  // on this when it sets up copies below an inactive root.
  if (enabled && node_->ActiveInHierarchy() && created_ && !live_ && !destroying_) {
    world.impl_->GoLive(this);
  } else if (!enabled && live_) {
    world.impl_->GoDead(world, this);
  }
}

void Component::Destroy(float delay) { GetWorld().Destroy(this, delay); }

bool Component::Send(Name message, const Arg& arg, bool requireReceiver) const {
  return node_->Send(message, arg, requireReceiver);
}

bool Component::Broadcast(Name message, const Arg& arg, bool requireReceiver) const {
  return node_->Broadcast(message, arg, requireReceiver);
}

RoutineRef Component::StartRoutine(Routine routine, Name name) {
  return GetWorld().GetScheduler().Start(*this, std::move(routine), name);
}

void Component::StopRoutine(Name name) { GetWorld().GetScheduler().StopNamed(*this, name); }

void Component::StopRoutine(RoutineRef routine) { GetWorld().GetScheduler().Stop(routine); }

void Component::StopAllRoutines() { GetWorld().GetScheduler().StopAll(*this); }

// An interval of 0 with `false` makes this a single call.
void Component::Invoke(Name method, float delay) { GetWorld().GetScheduler().Invoke(*this, method, delay, 0, false); }

void Component::InvokeRepeating(Name method, float delay, float interval) {
  GetWorld().GetScheduler().Invoke(*this, method, delay, interval, true);
}

void Component::CancelInvoke(Name method) { GetWorld().GetScheduler().CancelInvoke(*this, method); }

bool Component::IsInvoking(Name method) const { return GetWorld().GetScheduler().IsInvoking(*this, method); }

void Component::After(float delay, std::function<void()> action) {
  GetWorld().GetScheduler().After(*this, delay, std::move(action));
}

}  // namespace engine
