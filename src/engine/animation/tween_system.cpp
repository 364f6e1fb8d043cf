/*
 * Runs timed changes of node transforms, colours and caller-supplied values. Start queues a tween,
 * or finishes it on the spot when it has neither duration nor delay. In each Animate pass, Advance
 * uses up the delay, lets Begin capture the start values once, and has Apply write the eased
 * value; Complete then calls the callback of a tween that ended. Callbacks may start or cancel
 * tweens during a pass, so cancelled ones are only marked dead and are erased when no pass is
 * running.
 */
#include "engine/animation/tween_system.h"

#include "engine/scene/component.h"
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Move to Tint act on a node; Float, Vector and Colour pass their value to the tween's update
// function.
enum class Target : uint8_t { Move, MoveLocal, Scale, Rotate, RotateBy, Alpha, Tint, Float, Vector, Colour };
enum class Progress : uint8_t { Running, Finished, Dropped };

Vec4 ToVec4(const Color& color) { return {color.r, color.g, color.b, color.a}; }
Color ToColor(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }

// The difference `to - from` of two angles in degrees, taken the shorter way round: in [-180, 180).
float ShortestTurn(float from, float to) {
  // Turning from 350 to 10 gives fmod(-160, 360) = -160, then 200, then 20. An exact half turn
  // comes out as -180.
  float turn = std::fmod(to - from + 180.0f, 360.0f);
  if (turn < 0) turn += 360.0f;
  return turn - 180.0f;
}

// A component's own colour: the described Color field called "color", as renderers, sprites and text have.
Color* ColourOf(Component& component) {
  // The field's kind is checked before the cast, so a field named "color" of another type is
  // ignored.
  const FieldInfo* field = component.Type().FindField("color");
  if (!field || field->ValueKind() != FieldValueKind::Color) return nullptr;
  // The address lies inside the component, so it may be used only while that component exists.
  return static_cast<Color*>(field->ValueAddress(static_cast<void*>(&component)));
}

}  // namespace

struct TweenSystem::Tween {
  // One coloured component with its own start colour. `color` points into the component, so
  // `component` must be tested before each write through it.
  struct Paint {
    Ref<Component> component;
    Color* color = nullptr;
    Color from;
  };

  TweenId id = 0;
  Target target = Target::Move;
  Ref<Node> node;
  bool needsNode = true;  // value tweens only name the owner's object, for look-ups
  // Remembers that an owner was given. The owner reference alone cannot tell a tween that never
  // had one from a tween whose owner is gone.
  bool hasOwner = false;
  Vec4 from{0};
  Vec4 to{0};
  float duration = 0;
  float elapsed = 0;
  float delayLeft = 0;
  // Set by Begin, which must run once per tween: a second run would add the start angles to a
  // RotateBy target again.
  bool started = false;
  // Finished or cancelled. Queries skip it at once, though it may stay in the list until the
  // outermost pass ends.
  bool dead = false;
  TweenOptions options;
  std::function<void(const Vec4&)> update;
  std::vector<Paint> paints;

  /// A tween of one of an object's own values toward `to`.
  static std::unique_ptr<Tween> OnNode(Target target, Node& node, const Vec4& to, float seconds, TweenOptions options) {
    // `from` stays zero here, because the start is read from the node in Begin, possibly after a
    // delay.
    auto tween = std::make_unique<Tween>();
    tween->target = target;
    tween->node = &node;
    tween->to = to;
    tween->duration = seconds;
    tween->options = std::move(options);
    return tween;
  }

  /// A tween of a value of the caller's, which `update` is given each frame.
  static std::unique_ptr<Tween> OfValue(Target target, const Vec4& from, const Vec4& to, float seconds,
                                        TweenOptions options, std::function<void(const Vec4&)> update) {
    auto tween = std::make_unique<Tween>();
    tween->target = target;
    // Both ends are given by the caller, so Begin has nothing to read and the tween runs without a
    // node.
    tween->needsNode = false;
    tween->from = from;
    tween->to = to;
    tween->duration = seconds;
    tween->options = std::move(options);
    tween->update = std::move(update);
    return tween;
  }
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// ---- starting ----

TweenId TweenSystem::Start(std::unique_ptr<Tween> tween) {
  tween->hasOwner = static_cast<bool>(tween->options.owner);
  // Lets IsTweening and Cancel find a value tween through its owner's node.
  if (!tween->needsNode && tween->hasOwner) tween->node = tween->options.owner->GetNode();
  tween->delayLeft = std::max(0.0f, tween->options.delay);
  // The last value is applied and onComplete runs before Start returns. The tween is never queued,
  // and the returned 0 is an id that IsRunning reports as not running.
  if (tween->duration <= 0 && tween->delayLeft <= 0) {
    Begin(*tween);
    Apply(*tween, EaseValue(tween->options.ease, 1));
    Complete(*tween);
    return 0;
  }
  // Without a delay the start value is read now, so that a later instant change in this frame is not undone.
  if (tween->delayLeft <= 0) Begin(*tween);
  tween->id = nextId_++;
  // 0 means no queued tween, so the counter skips it when it wraps round.
  if (nextId_ == 0) nextId_ = 1;
  const TweenId id = tween->id;
  tweens_.push_back(std::move(tween));
  return id;
}

TweenId TweenSystem::Move(Node& node, const Vec3& worldPosition, float seconds, TweenOptions options) {
  return Start(Tween::OnNode(Target::Move, node, Vec4(worldPosition, 0), seconds, std::move(options)));
}

TweenId TweenSystem::MoveLocal(Node& node, const Vec3& localPosition, float seconds, TweenOptions options) {
  return Start(Tween::OnNode(Target::MoveLocal, node, Vec4(localPosition, 0), seconds, std::move(options)));
}

TweenId TweenSystem::Scale(Node& node, const Vec3& localScale, float seconds, TweenOptions options) {
  return Start(Tween::OnNode(Target::Scale, node, Vec4(localScale, 0), seconds, std::move(options)));
}

TweenId TweenSystem::Rotate(Node& node, const Vec3& localDegrees, float seconds, TweenOptions options) {
  return Start(Tween::OnNode(Target::Rotate, node, Vec4(localDegrees, 0), seconds, std::move(options)));
}

TweenId TweenSystem::RotateBy(Node& node, const Vec3& degrees, float seconds, TweenOptions options) {
  // `to` is the turn; Begin adds the start angles.
  return Start(Tween::OnNode(Target::RotateBy, node, Vec4(degrees, 0), seconds, std::move(options)));
}

TweenId TweenSystem::Alpha(Node& node, float alpha, float seconds, TweenOptions options) {
  // Apply reads only `to.x` for this target.
  return Start(Tween::OnNode(Target::Alpha, node, Vec4(alpha), seconds, std::move(options)));
}

TweenId TweenSystem::Tint(Node& node, const Color& color, float seconds, TweenOptions options) {
  return Start(Tween::OnNode(Target::Tint, node, ToVec4(color), seconds, std::move(options)));
}

TweenId TweenSystem::Value(float from, float to, float seconds, std::function<void(float)> update,
                           TweenOptions options) {
  // Each Value overload wraps its callback in one that takes a Vec4, so the running code handles a
  // single type. A float travels in x.
  return Start(Tween::OfValue(Target::Float, Vec4(from), Vec4(to), seconds, std::move(options),
                              [update = std::move(update)](const Vec4& value) { update(value.x); }));
}

TweenId TweenSystem::Value(const Vec3& from, const Vec3& to, float seconds, std::function<void(const Vec3&)> update,
                           TweenOptions options) {
  return Start(Tween::OfValue(Target::Vector, Vec4(from, 0), Vec4(to, 0), seconds, std::move(options),
                              [update = std::move(update)](const Vec4& value) { update(Vec3(value)); }));
}

TweenId TweenSystem::Value(const Color& from, const Color& to, float seconds, std::function<void(const Color&)> update,
                           TweenOptions options) {
  return Start(Tween::OfValue(Target::Colour, ToVec4(from), ToVec4(to), seconds, std::move(options),
                              [update = std::move(update)](const Vec4& value) { update(ToColor(value)); }));
}

// ---- running ----

void TweenSystem::Begin(Tween& tween) {
  tween.started = true;
  Node* node = tween.node.Get();
  if (tween.needsNode && !node) return;
  switch (tween.target) {
    case Target::Move: tween.from = Vec4(node->Position(), 0); break;
    case Target::MoveLocal: tween.from = Vec4(node->LocalPosition(), 0); break;
    case Target::Scale: tween.from = Vec4(node->LocalScale(), 0); break;
    case Target::Rotate: {
      const Vec3 start = node->LocalEulerAngles();
      tween.from = Vec4(start, 0);
      // Rewriting `to` lets plain interpolation take the short way: from 350 toward 10, `to`
      // becomes 370. No axis turns more than half a circle; RotateBy is the way to turn further.
      for (int axis = 0; axis < 3; ++axis) tween.to[axis] = start[axis] + ShortestTurn(start[axis], tween.to[axis]);
      break;
    }
    case Target::RotateBy:
      tween.from = Vec4(node->LocalEulerAngles(), 0);
      // The turn is not shortened: 720 from a start of 90 ends at 810, two full turns.
      tween.to += tween.from;
      break;
    case Target::Alpha:
    case Target::Tint: {
      // Walks the node, and with includeChildren everything below it, using a list instead of
      // recursion. The set of colours is fixed here, so components added later are not painted.
      // Start colours go into `paints`, and `from` stays unused.
      std::vector<Node*> pending{node};
      while (!pending.empty()) {
        Node* each = pending.back();
        pending.pop_back();
        for (const auto& component : each->Components()) {
          if (Color* color = ColourOf(*component)) tween.paints.push_back({component.get(), color, *color});
        }
        if (tween.options.includeChildren)
          pending.insert(pending.end(), each->Children().begin(), each->Children().end());
      }
      break;
    }
    case Target::Float:
    case Target::Vector:
    case Target::Colour: break;
  }
}

void TweenSystem::Apply(Tween& tween, float eased) {
  // Not clamped: Back, Elastic and Spring overshoot on purpose.
  const Vec4 value = tween.from + (tween.to - tween.from) * eased;
  Node* node = tween.node.Get();
  if (tween.needsNode && !node) return;
  switch (tween.target) {
    case Target::Move: node->SetPosition(Vec3(value)); return;
    case Target::MoveLocal: node->SetLocalPosition(Vec3(value)); return;
    case Target::Scale: node->SetLocalScale(Vec3(value)); return;
    case Target::Rotate:
    case Target::RotateBy: node->SetLocalEulerAngles(Vec3(value)); return;
    case Target::Alpha:
      for (const Tween::Paint& paint : tween.paints) {
        // Each component fades from its own alpha: halfway to 0, one that began at 1 has 0.5 and
        // one that began at 0.5 has 0.25. Components that are gone are skipped.
        if (paint.component) paint.color->a = paint.from.a + (tween.to.x - paint.from.a) * eased;
      }
      return;
    case Target::Tint:
      for (const Tween::Paint& paint : tween.paints) {
        if (paint.component) *paint.color = ToColor(ToVec4(paint.from) + (tween.to - ToVec4(paint.from)) * eased);
      }
      return;
    case Target::Float:
    case Target::Vector:
    case Target::Colour:
      // The update function may rely on its owner, so it is not called once a given owner is gone.
      // Without an owner it is called on every step.
      if (!tween.hasOwner || tween.options.owner) tween.update(value);
      return;
  }
}

void TweenSystem::Complete(Tween& tween) {
  if (!tween.options.onComplete) return;
  // As with updates, no callback runs for an owner that no longer exists.
  if (tween.hasOwner && !tween.options.owner) return;
  // Taken out first, so that nothing the callback does can run it a second time.
  auto callback = std::move(tween.options.onComplete);
  tween.options.onComplete = nullptr;
  callback();
}

bool TweenSystem::Advance(Tween& tween, float seconds) {
  if (tween.delayLeft > 0) {
    tween.delayLeft -= seconds;
    if (tween.delayLeft > 0) return false;
    // Time left over from the delay goes to the tween: with 0.02 left and a step of 0.05, it
    // advances by 0.03 in this same step.
    seconds = -tween.delayLeft;
    tween.delayLeft = 0;
  }
  // A delayed tween reads its start values only now, so changes made during the delay count.
  if (!tween.started) Begin(tween);
  tween.elapsed += seconds;
  // A zero duration gets here only after a delay, and then counts as complete at once.
  const float progress = tween.duration > 0 ? tween.elapsed / tween.duration : 1.0f;
  float t = std::min(progress, 1.0f);
  if (tween.options.loop == TweenLoop::Loop) {
    // Progress 2.25 gives 0.25, and a whole number gives 0, not 1.
    t = progress - std::floor(progress);
  } else if (tween.options.loop == TweenLoop::PingPong) {
    const float leg = std::fmod(progress, 2.0f);
    // Odd legs run backwards: progress 1.25 gives 0.75.
    t = leg <= 1 ? leg : 2 - leg;
  }
  Apply(tween, EaseValue(tween.options.ease, t));
  // Looping tweens never report an end. They run until cancelled or until their node or owner is
  // gone, so their onComplete is not reached from Animate.
  return tween.options.loop == TweenLoop::None && progress >= 1;
}

void TweenSystem::Animate(float scaledDelta, float realDelta) {
  // Counts nested passes, since a callback may call Animate again. Only the outermost pass erases,
  // which keeps the indices of the outer loops valid.
  ++depth_;
  // Tweens started by callbacks in this pass wait for the next one; the list only grows while a pass runs.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // The list holds pointers, so this reference survives when a callback starts a tween and the
    // list reallocates.
    Tween& tween = *tweens_[i];
    if (tween.dead) continue;
    if ((tween.needsNode && !tween.node) || (tween.hasOwner && !tween.options.owner)) {
      tween.dead = true;  // its object or owner is gone: nothing to complete
      continue;
    }
    const bool finished = Advance(tween, tween.options.realTime ? realDelta : scaledDelta);
    if (tween.dead || !finished) continue;  // a callback may have cancelled it
    // Marked before the callback, so that queries made inside it, or a nested pass, no longer see
    // this tween as running.
    tween.dead = true;
    Complete(tween);
  }
  --depth_;
  if (depth_ == 0) std::erase_if(tweens_, [](const auto& tween) { return tween->dead; });
}

// ---- queries ----

bool TweenSystem::IsTweening(const Node& node) const {
  // Tweens still waiting out their delay count as well.
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const auto& tween) { return !tween->dead && tween->node.Get() == &node; });
}

bool TweenSystem::IsRunning(TweenId id) const {
  return id != 0 && std::any_of(tweens_.begin(), tweens_.end(),
                                [&](const auto& tween) { return !tween->dead && tween->id == id; });
}

// Cancelling leaves values where they are and does not call onComplete. During a pass it only
// marks, because Animate still holds indices into the list.
void TweenSystem::Cancel(const Node& node) {
  for (auto& tween : tweens_) {
    if (tween->node.Get() == &node) tween->dead = true;
  }
  if (depth_ == 0) std::erase_if(tweens_, [](const auto& tween) { return tween->dead; });
}

void TweenSystem::Cancel(TweenId id) {
  for (auto& tween : tweens_) {
    // Queued ids are never 0, so cancelling the 0 that Start returned for an instant tween matches
    // nothing.
    if (tween->id == id) tween->dead = true;
  }
  if (depth_ == 0) std::erase_if(tweens_, [](const auto& tween) { return tween->dead; });
}

void TweenSystem::CancelAll() {
  for (auto& tween : tweens_) tween->dead = true;
  // Inside a pass the marked tweens stay until Animate erases them.
  if (depth_ == 0) tweens_.clear();
}

size_t TweenSystem::Count() const {
  // Dead tweens can still be in the list during a pass, so its size would count too many.
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

}  // namespace engine
