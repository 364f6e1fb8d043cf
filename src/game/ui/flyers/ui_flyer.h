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
class UIFlyer : public IntrusiveListNode<UIFlyer>,
                public KVX::Pool::IPoolObject<UIFlyer>,
                public KVX::Pool::IPoolCollectionObject<UIFlyer> {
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
  const FlyerPool& GetPool() const override { return pool; }
  void SetPool(const FlyerPool& value) override { pool = value; }
  bool IsUsed() const override { return isUsed; }
  void SetIsUsed(bool value) override { isUsed = value; }
  uint32_t InstanceID() const override { return instanceID; }
  void SetInstanceID(uint32_t value) override { instanceID = value; }
  void OnInstantiation() override;
  void OnRequested() override;
  void OnFreed() override;
  const FlyerCollection& GetPoolCollection() const override { return poolCollection; }
  void SetPoolCollection(const FlyerCollection& value) override { poolCollection = value; }
  uint32_t OriginalID() const override { return originalID; }
  void SetOriginalID(uint32_t value) override { originalID = value; }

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
