/*
 * Plays the node's clip as the component begins, then moves it to a random position.
 */
#include "game/run/gameplay/animation_random_time.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

TORVANE_REGISTER(AnimationRandomTime);

void AnimationRandomTime::Describe(engine::TypeInfo<AnimationRandomTime>& /*type*/) {}

void AnimationRandomTime::OnBegin() {
  auto* animation = Get<engine::Animation>();
  if (!animation || !animation->clip) {
    engine::Log::Warning("AnimationRandomTime -> animation component not found!");
    return;
  }
  const std::string clip = animation->clip->GetName();
  animation->Play(clip);
  if (engine::AnimationState* state = animation->State(clip)) {
    // Normalized time is a fraction of the clip: 0.5 starts a 2-second clip at 1 second. The range
    // stops short of 1, the clip's end.
    state->SetNormalizedTime(GetWorld().SceneryRandom().Range(0.0f, 0.99f));
  }
}
