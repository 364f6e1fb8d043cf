/*
 * Steers one pooled clip through the speed and normalised time of its animation state: speed 0
 * holds it, speed 1 runs it. A request from the pool rewinds and freezes the flyer, `Play` lets it
 * run, and `UpdateFlyer` or `Stop` hands it back to the pool collection. The state is looked up by
 * clip name at each use, and its absence is checked for each time.
 */
#include "game/ui/flyers/ui_flyer.h"

#include "engine/animation/animation.h"
#include "engine/scene/node.h"

void UIFlyer::Describe(engine::TypeInfo<UIFlyer>& type) {
  type.Field("onPlay", &UIFlyer::onPlay).Field("onEnd", &UIFlyer::onEnd);
}

void UIFlyer::OnCreate() { SetUpAnimation(); }

void UIFlyer::OnDestroy() { pool.OnDestroyed(this); }

bool UIFlyer::SetUpAnimation() {
  // A search that finds no animation or clip leaves the flag unset, so the next call looks again.
  if (animationSetUp) return flyerAnimation.Get() != nullptr;
  engine::Animation* animation = GetNode()->GetInChildren<engine::Animation>(true);
  if (!animation || !animation->clip) return false;
  animationSetUp = true;
  flyerAnimation = animation;
  clipName = animation->clip->GetName();
  if (!animation->IsPlaying()) animation->Play(clipName);
  // Clamped: the clip holds its last frame while its normalised time grows past 1, which is how its end is seen.
  if (engine::AnimationState* state = ClipState()) state->SetWrap(engine::WrapMode::Clamp);
  return true;
}

engine::AnimationState* UIFlyer::ClipState() const {
  engine::Animation* animation = flyerAnimation.Get();
  return animation ? animation->State(clipName) : nullptr;
}

void UIFlyer::SetSpeed(float speed) {
  if (engine::AnimationState* state = ClipState()) state->SetSpeed(speed);
}

void UIFlyer::OnInstantiation() {
  if (SetUpAnimation()) SetSpeed(0);
}

void UIFlyer::OnRequested() {
  if (SetUpAnimation()) {
    engine::Animation* animation = flyerAnimation.Get();
    animation->Play(clipName);
    if (engine::AnimationState* state = ClipState()) {
      state->SetNormalizedTime(0);
      // Held at the first frame until played, whatever speed its last run ended with.
      state->SetSpeed(0);
    }
    // Sampled after the rewind, so the pose taken is that of time 0 and not of the last run.
    animation->Sample();
  }
  isPlaying = false;
  isPaused = false;
}

void UIFlyer::Play() {
  if (!isPlaying) {
    SetSpeed(1);
    isPlaying = true;
    isPaused = false;
    // The flags are set before the signal, so a handler that calls `Pause` or `Stop` finds a
    // playing flyer.
    onPlay.Invoke(this);
  } else if (isPaused) {
    SetSpeed(1);
    isPaused = false;
  }
}

void UIFlyer::Pause() {
  if (!isPlaying || isPaused) return;
  SetSpeed(0);
  isPaused = true;
}

bool UIFlyer::Stop() {
  if (!isPlaying) return false;
  if (engine::AnimationState* state = ClipState()) state->SetNormalizedTime(0);
  SetSpeed(0);
  // Cleared before the flyer is freed, so a `Stop` from an `onEnd` handler returns at the first
  // check.
  isPlaying = false;
  if (poolCollection.IsNull()) return false;
  poolCollection.Free(this);
  return true;
}

// The flags are not consulted: a flyer waiting for `Play` stands at time 0 with speed 0 and so is
// kept.
bool UIFlyer::UpdateFlyer() {
  const engine::AnimationState* state = ClipState();
  // A flyer without a clip has nothing to wait for.
  if (state && state->NormalizedTime() < 1) return false;
  if (poolCollection.IsNull()) return false;
  return poolCollection.Free(this);
}

void UIFlyer::OnFreed() {
  onEnd.Invoke(this);
  isPlaying = false;
  isPaused = false;
}

TORVANE_REGISTER(UIFlyer);
