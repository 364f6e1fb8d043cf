#pragma once

#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/core/signal.h"
#include "game/ui/flyers/pool_collection.h"

#include <cstdint>
#include <string>

namespace engine {
class Animation;
class AnimationState;
}  // namespace engine

/// A short animated sign of the UI (ready, go, a checkpoint, a banner), played once at a position from a pool and
/// given back when its clip ends. Taken from the pool, it shows its first frame, frozen; `Play` runs the clip.
/// `onEnd` fires on every return to the pool, by the clip's end or by `Stop`.
class UIFlyer : public IntrusiveListNode<UIFlyer> {
  TORVANE_COMPONENT(UIFlyer, IntrusiveListNode<UIFlyer>)

 public:
  using FlyerPool = KVX::Pool::Pool<UIFlyer>;
  using FlyerCollection = KVX::Pool::PoolCollection<UIFlyer>;

  static void Describe(engine::TypeInfo<UIFlyer>& type);

  void OnCreate();
  void OnDestroy();

  /// Runs the clip, or resumes it when paused (then without firing `onPlay` again).
  void Play();
  void Pause();
  /// Rewinds and gives the flyer back to its pool; false when it was not playing.
  bool Stop();
  /// The per-frame end check: from the clip's end on, the flyer goes back to its pool. Returns whether it did.
  bool UpdateFlyer();

  bool IsPlaying() const { return isPlaying; }
  bool IsPaused() const { return isPaused; }

  KVX::Core::Signal onPlay = KVX::Core::Signal::Create<UIFlyer>();
  KVX::Core::Signal onEnd = KVX::Core::Signal::Create<UIFlyer>();

  // ---- the pooled object ----
  const FlyerPool& GetPool() const { return pool; }
  void SetPool(const FlyerPool& value) { pool = value; }
  bool IsUsed() const { return isUsed; }
  void SetIsUsed(bool value) { isUsed = value; }
  uint32_t InstanceID() const { return instanceID; }
  void SetInstanceID(uint32_t value) { instanceID = value; }
  void OnInstantiation();
  void OnRequested();
  void OnFreed();
  void SetPoolCollection(const FlyerCollection& value) { poolCollection = value; }
  uint32_t OriginalID() const { return originalID; }
  void SetOriginalID(uint32_t value) { originalID = value; }

 private:
  /// Finds the animation and its default clip once; a copy made asleep does it when first used.
  bool SetUpAnimation();
  engine::AnimationState* ClipState() const;
  void SetSpeed(float speed);

  engine::Ref<engine::Animation> flyerAnimation;
  std::string clipName;
  bool animationSetUp = false;
  bool isPlaying = false;
  bool isPaused = false;
  FlyerPool pool;
  bool isUsed = false;
  uint32_t instanceID = 0;
  FlyerCollection poolCollection;
  uint32_t originalID = FlyerCollection::kNoID;
};
