#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

/// The playback of one clip on one Animation: its time, speed and wrap mode, and whether it plays.
class AnimationState {
 public:
  const std::string& GetName() const { return name_; }
  const AnimationClip& Clip() const { return *clip_; }
  float Length() const { return clip_->Length(); }

  bool Playing() const { return playing_; }
  /// Seconds since the clip started; past the length for clamped and repeating clips.
  float Time() const { return time_; }
  void SetTime(float seconds);
  /// Time over length. A clamped clip's normalised time goes on growing past 1 while it plays.
  float NormalizedTime() const;
  void SetNormalizedTime(float value);
  /// Clip seconds per scaled second. 0 holds the clip at its time, and it is posed there every frame; negative plays
  /// it backwards.
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode wrap) { wrap_ = wrap; }

 private:
  friend class Animation;
  // A resolved track target, found again when its object or component is destroyed.
  struct Binding {
    Ref<Node> node;
    Ref<Component> component;
    void* value = nullptr;
    FieldValueKind kind = FieldValueKind::Other;
    bool reported = false;
    // The angles a rotation track last set and the rotation they made: while the node still stands so, the angles
    // it does not animate are taken from here rather than read back from the rotation, which drifts a little at
    // every read (a clip held still would otherwise turn its node by a hair every frame).
    Vec3 setAngles{0};
    Quat setRotation{0, 0, 0, 0};
  };

  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
  WrapMode wrap_ = WrapMode::Clamp;
  bool playing_ = false;
  // Events at exactly the current time still fire on the next advance (after a start, a rewind or a jump).
  bool eventsFromStart_ = true;
  // Counts starts, stops and jumps, so an event handler that changes playback stops the rest of a step.
  uint32_t generation_ = 0;
  std::vector<Binding> bindings_;  // one per clip track
};

/// Plays named clips on its object and the objects below it. Clips run on scaled time, after routines and before
/// late steps, driven by the world's AnimationSystem.
///
/// Play starts a clip (from where its state stands: the start, or where its time was set) and stops the others; a
/// clamped clip that reached its end starts over. A clip with wrap `once` poses its last frame, stops and rewinds at
/// its end; `clamp` holds the last frame and keeps playing. A queued clip starts when the current one ends (for a
/// looping clip, at the end of a pass). Events fire once per pass, while playing forward. Every time the object
/// is shown again, `playAutomatically` restarts the default clip.
class Animation : public Component {
  TORVANE_COMPONENT(Animation, Component)

 public:
  static void Describe(TypeInfo<Animation>& type);

  /// The default clip, played by Play() and automatically; the first of `clips` when not set.
  std::shared_ptr<AnimationClip> clip;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  bool playAutomatically = true;

  void OnEnable();
  void OnDisable();

  /// Plays the default clip, or the named one; false when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  /// Plays the named clip once the current one ends, or at once when nothing plays.
  bool PlayQueued(std::string_view name);
  /// Stops every clip (or one) and rewinds it; the pose stays as it is. Clears the queue.
  void Stop();
  void Stop(std::string_view name);
  /// Sets the time of every clip (or one) back to the start, playing or not.
  void Rewind();
  void Rewind(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  /// Poses the objects now: every playing clip at its time, or one clip at its time whether it plays or not.
  void Sample();
  bool Sample(std::string_view name);

  /// The state of a clip, or null.
  AnimationState* State(std::string_view name);
  std::span<const std::unique_ptr<AnimationState>> States();
  /// Adds a clip, under its own name unless one is given; replaces the clip of a state of the same name.
  AnimationState* AddClip(std::shared_ptr<AnimationClip> added, std::string_view name = {});

  /// Advances playing clips by scaled seconds; the AnimationSystem calls this once a frame.
  void Step(float seconds);

 private:
  void BuildStates();
  AnimationState* DefaultState();
  void Start(AnimationState& state);
  void Halt(AnimationState& state);
  void PlayNextQueued();
  void Pose(AnimationState& state);
  void PoseTrack(AnimationState& state, size_t track, float time);
  bool Bind(AnimationState& state, size_t track);
  // Sends the events passed going forward from `from` to `to`; false when a handler changed playback.
  bool FireEvents(AnimationState& state, float from, float to);
  bool FireEventsBetween(AnimationState& state, float low, float high, bool startInclusive, bool reversed);

  std::vector<std::unique_ptr<AnimationState>> states_;
  bool statesBuilt_ = false;
  AnimationState* current_ = nullptr;
  std::vector<AnimationState*> queue_;
};

}  // namespace engine
