/*
 * Holds references to the enabled animations and steps the live ones once per pass. The pass walks
 * a copy of the list, so animation callbacks may call Add and Remove meanwhile; an animation added
 * mid-pass is first stepped in the next one.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animation.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Add(Animation& animation) {
  for (const Ref<Animation>& entry : animations_) {
    if (entry.Get() == &animation) return;
  }
  animations_.emplace_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) {
  std::erase_if(animations_, [&](const Ref<Animation>& entry) { return entry.Get() == &animation || !entry; });
}

size_t AnimationSystem::Count() const {
  return static_cast<size_t>(std::count_if(animations_.begin(), animations_.end(), [](const auto& e) { return !!e; }));
}

void AnimationSystem::Animate(float scaledDelta, float /*realDelta*/) {
  // A nested call would refill snapshot_ while the outer loop is still walking it, so it returns
  // without stepping.
  if (stepping_) return;
  stepping_ = true;
  // Event handlers enable, disable and destroy animations: walk a copy, and skip any that stopped being live.
  snapshot_.assign(animations_.begin(), animations_.end());
  for (const Ref<Animation>& entry : snapshot_) {
    Animation* animation = entry.Get();
    if (animation && animation->IsActiveAndEnabled()) animation->Step(scaledDelta);
  }
  snapshot_.clear();
  std::erase_if(animations_, [](const Ref<Animation>& entry) { return !entry; });
  stepping_ = false;
}

}  // namespace engine
