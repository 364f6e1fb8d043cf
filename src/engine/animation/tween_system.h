#pragma once

#include "engine/animation/easing.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"
#include "engine/scene/world.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Node;

enum class TweenLoop : uint8_t { None, Loop, PingPong };

/// How a tween runs. Written with designated initialisers:
///   tweens.Move(*panel, target, 0.4f, {.ease = Ease::OutBack, .owner = this, .onComplete = [this] { Shown(); }});
struct TweenOptions {
  Ease ease = Ease::Linear;
  /// Seconds before it starts; 0 or negative is none. A tween waiting on its delay counts as running.
  float delay = 0;
  /// Repeating tweens never complete; they run until cancelled.
  TweenLoop loop = TweenLoop::None;
  /// Runs on real time, through pauses at time scale 0.
  bool realTime = false;
  /// For Alpha and Tint: the colours of the object's descendants too.
  bool includeChildren = false;
  /// When set, the tween's callbacks run only while this component lives, and the tween ends with it.
  Ref<Component> owner;
  std::function<void()> onComplete;
};

/// The identity of a running tween; 0 is none.
using TweenId = uint32_t;

/// Moves, turns, scales and fades objects, and drives values, over time with named easings. Tweens run after
/// routines and delayed calls, each on its own: two on one object (a move and a fade) both run, and so do two
/// identical ones, each completing once. The start value is read when the tween starts (after its delay). A tween
/// with no time and no delay applies, and completes, before the call returns; otherwise the call returns at once and
/// completion comes from a later frame. A tween whose object is destroyed ends without completing.
///
/// Alpha and Tint change every colour field named `color` on the object's components: each renderer's own colour,
/// never a shared material.
class TweenSystem final : public WorldSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  TweenId Move(Node& node, const Vec3& worldPosition, float seconds, TweenOptions options = {});
  TweenId MoveLocal(Node& node, const Vec3& localPosition, float seconds, TweenOptions options = {});
  TweenId Scale(Node& node, const Vec3& localScale, float seconds, TweenOptions options = {});
  /// To local Euler angles, each the shorter way round.
  TweenId Rotate(Node& node, const Vec3& localDegrees, float seconds, TweenOptions options = {});
  /// By Euler degrees added to the local angles: 720 turns twice.
  TweenId RotateBy(Node& node, const Vec3& degrees, float seconds, TweenOptions options = {});
  TweenId Alpha(Node& node, float alpha, float seconds, TweenOptions options = {});
  TweenId Tint(Node& node, const Color& color, float seconds, TweenOptions options = {});
  /// Calls `update` with the eased value each frame. The tween counts as targeting the owner's object, if any.
  TweenId Value(float from, float to, float seconds, std::function<void(float)> update, TweenOptions options = {});
  TweenId Value(const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> update,
                TweenOptions options = {});
  TweenId Value(const Color& from, const Color& to, float seconds, std::function<void(const Color&)> update,
                TweenOptions options = {});

  /// Whether any tween, running or waiting on its delay, targets this object.
  bool IsTweening(const Node& node) const;
  bool IsRunning(TweenId id) const;
  /// Ends tweens where they stand, without completing them.
  void Cancel(const Node& node);
  void Cancel(TweenId id);
  void CancelAll();
  /// Running and waiting tweens.
  size_t Count() const;

  void Animate(float scaledDelta, float realDelta) override;

 private:
  struct Tween;
  TweenId Start(std::unique_ptr<Tween> tween);
  void Begin(Tween& tween);
  void Apply(Tween& tween, float eased);
  // Advances one tween; true when it is over.
  bool Advance(Tween& tween, float seconds);
  void Complete(Tween& tween);

  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
  int depth_ = 0;  // Animate passes in progress (a callback may run another world's frame)
};

}  // namespace engine
