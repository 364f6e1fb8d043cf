#include "game/run/gameplay/animation_random_time.h"

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

TORVANE_REGISTER(AnimationRandomTime);

namespace {

/// Scenery's start points come from a generator of their own: a flag on the verge must not shift the draws that the
/// traffic and the run take from the world's, which a seeded run repeats.
engine::Random& PhaseRandom() {
  static engine::Random random(0x7a11f1a6);
  return random;
}

}  // namespace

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
    state->SetNormalizedTime(PhaseRandom().Range(0.0f, 0.99f));
  }
}
