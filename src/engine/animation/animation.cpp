/*
 * Advances the clips of one object, poses the nodes and component fields their tracks name, and
 * sends their events. States are built on first use and never removed, so the raw pointers in the
 * queue and current_ stay good as the list grows. Step moves each playing state's time, poses it,
 * fires the events passed, then handles a clip that ended and the queue. Starts, stops and time
 * jumps raise a state's generation, which tells event firing that a handler changed playback.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animation_system.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>

namespace engine {

TORVANE_REGISTER(Animation);

namespace {

// A frame longer than this many passes of a very short looping clip fires the events of the last ones only.
constexpr int kMaxEventPasses = 16;

Arg EventArg(const ClipEvent& event) {
  switch (event.argKind) {
    case ClipEvent::ArgKind::Int: return Arg(event.intArg);
    case ClipEvent::ArgKind::Float: return Arg(event.floatArg);
    case ClipEvent::ArgKind::String: return Arg(std::string_view(event.stringArg));
    case ClipEvent::ArgKind::None: break;
  }
  return {};
}

}  // namespace

// ---- AnimationState ----

void AnimationState::SetTime(float seconds) {
  time_ = seconds;
  eventsFromStart_ = true;
  ++generation_;
}

// A clip of length 0 reads 0 at its start and 1 once time has passed. Time 3 on a length of 2
// gives 1.5.
float AnimationState::NormalizedTime() const {
  const float length = Length();
  if (length > 0) return time_ / length;
  return time_ > 0 ? 1.0f : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) { SetTime(value * Length()); }

// ---- Animation ----

void Animation::Describe(TypeInfo<Animation>& type) {
  // Messages and signals can play, queue and stop clips by name.
  type.Field("clip", &Animation::clip)
      .Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Handler("Play", static_cast<bool (Animation::*)(std::string_view)>(&Animation::Play))
      .Handler("PlayQueued", &Animation::PlayQueued)
      .Handler("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

void Animation::BuildStates() {
  if (statesBuilt_) return;
  // Set before the clips are added, because AddClip calls BuildStates again and would otherwise
  // recurse without end.
  statesBuilt_ = true;
  if (clip) AddClip(clip);
  for (const auto& each : clips) {
    if (each && each != clip) AddClip(each);
  }
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> added, std::string_view name) {
  if (!added) return nullptr;
  BuildStates();
  const std::string stateName(name.empty() ? std::string_view(added->GetName()) : name);
  AnimationState* state = State(stateName);
  if (!state) {
    state = states_.emplace_back(std::make_unique<AnimationState>()).get();
    state->name_ = stateName;
  }
  // An existing state keeps its address, time, speed and playing flag. Its bindings are emptied,
  // one per track, because the old ones were resolved for the replaced clip's tracks.
  state->wrap_ = added->Wrap();
  state->bindings_.assign(added->Tracks().size(), {});
  state->clip_ = std::move(added);
  return state;
}

AnimationState* Animation::State(std::string_view name) {
  BuildStates();
  for (auto& state : states_) {
    if (state->name_ == name) return state.get();
  }
  return nullptr;
}

std::span<const std::unique_ptr<AnimationState>> Animation::States() {
  BuildStates();
  return states_;
}

// Clips are matched by pointer. Without a match, as for a clip assigned after the states were
// built, the first state answers.
AnimationState* Animation::DefaultState() {
  BuildStates();
  if (clip) {
    for (auto& state : states_) {
      if (state->clip_ == clip) return state.get();
    }
  }
  return states_.empty() ? nullptr : states_.front().get();
}

void Animation::OnEnable() {
  BuildStates();
  if (AnimationSystem* system = GetWorld().Animation()) {
    system->Add(*this);
  } else {
    Log::Warning("{}: an Animation needs the world's AnimationSystem to play", GetNode()->Path());
  }
  if (playAutomatically) {
    if (AnimationState* state = DefaultState()) {
      // Stop puts every time back to 0, so Start begins at the first frame however far the clip
      // was when hidden.
      Stop();
      Start(*state);
    }
  }
}

// Playing flags and times are left alone: with playAutomatically off, the clips carry on from
// there when enabled again.
void Animation::OnDisable() {
  if (AnimationSystem* system = GetWorld().Animation()) system->Remove(*this);
}

void Animation::Start(AnimationState& state) {
  // A forward clip that ran out starts over: time 2 on a length of 2 becomes 0, while 0.5 is kept.
  // Repeating clips wrap, and for a backward clip the end is a proper place to start.
  if (state.wrap_ != WrapMode::Loop && state.wrap_ != WrapMode::PingPong && state.speed_ >= 0 &&
      state.time_ >= state.Length() && state.Length() > 0) {
    state.time_ = 0;
  }
  state.playing_ = true;
  state.eventsFromStart_ = true;
  ++state.generation_;
  current_ = &state;
}

void Animation::Halt(AnimationState& state) {
  state.playing_ = false;
  state.time_ = 0;
  state.eventsFromStart_ = true;
  ++state.generation_;
}

bool Animation::Play() {
  AnimationState* state = DefaultState();
  return state && Play(state->name_);
}

bool Animation::Play(std::string_view name) {
  AnimationState* state = State(name);
  if (!state) {
    Log::Warning("{}: no clip \"{}\" to play", GetNode()->Path(), name);
    return false;
  }
  queue_.clear();
  for (auto& other : states_) {
    if (other.get() != state && other->playing_) Halt(*other);
  }
  // A clamped clip goes on playing after its end, so the playing flag alone cannot tell that it
  // needs a restart.
  const bool atEnd = state->wrap_ == WrapMode::Clamp && state->time_ >= state->Length();
  if (state->playing_ && !atEnd) {
    current_ = state;
  } else {
    Start(*state);
  }
  return true;
}

bool Animation::PlayQueued(std::string_view name) {
  AnimationState* state = State(name);
  if (!state) {
    Log::Warning("{}: no clip \"{}\" to queue", GetNode()->Path(), name);
    return false;
  }
  if (!IsPlaying()) {
    state->time_ = 0;
    for (auto& other : states_) {
      if (other.get() != state && other->playing_) Halt(*other);
    }
    Start(*state);
    return true;
  }
  queue_.push_back(state);
  return true;
}

// The queue must not be empty. Playing states are halted, the next one included, so a clip queued
// behind itself starts again from 0.
void Animation::PlayNextQueued() {
  AnimationState* next = queue_.front();
  queue_.erase(queue_.begin());
  for (auto& other : states_) {
    if (other->playing_) Halt(*other);
  }
  next->time_ = 0;
  Start(*next);
}

void Animation::Stop() {
  BuildStates();
  queue_.clear();
  for (auto& state : states_) Halt(*state);
  current_ = nullptr;
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* state = State(name)) {
    Halt(*state);
    std::erase(queue_, state);
  }
}

void Animation::Rewind() {
  BuildStates();
  for (auto& state : states_) state->SetTime(0);
}

void Animation::Rewind(std::string_view name) {
  if (AnimationState* state = State(name)) state->SetTime(0);
}

bool Animation::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& state) { return state->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  return std::any_of(states_.begin(), states_.end(),
                     [&](const auto& state) { return state->playing_ && state->name_ == name; });
}

void Animation::Sample() {
  BuildStates();
  for (auto& state : states_) {
    if (state->playing_) Pose(*state);
  }
}

bool Animation::Sample(std::string_view name) {
  AnimationState* state = State(name);
  if (!state) return false;
  Pose(*state);
  return true;
}

// ---- stepping ----

void Animation::Step(float seconds) {
  BuildStates();
  // Turns null if an event handler destroys this component, so it is tested before any member is
  // used again.
  const Ref<Animation> self(this);
  // By index: an event handler may add clips.
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& state = *states_[i];
    if (!state.playing_) continue;
    const float from = state.time_;
    state.time_ += seconds * state.speed_;
    const float to = state.time_;
    const float length = state.Length();

    bool passEnded = false;
    if (state.wrap_ == WrapMode::Loop || state.wrap_ == WrapMode::PingPong) {
      // Counts whole lengths: with a length of 2, a step from 1.9 to 2.1 goes from pass 0 to pass
      // 1, while one from 1.5 to 1.9 stays in pass 0.
      passEnded = length > 0 && std::floor(to / length) > std::floor(from / length);
    } else if (state.speed_ >= 0) {
      // Only the step that crosses the end counts, so a clamped clip held there does not end again
      // each frame. A clip of length 0 has no crossing and ends while eventsFromStart_ is still
      // set.
      passEnded = to >= length && (from < length || (length <= 0 && state.eventsFromStart_));
    } else {
      passEnded = to <= 0 && from > 0;
    }

    // Posed before the events, so handlers see this frame's pose, and before a once clip is
    // rewound, so its last frame stays.
    Pose(state);
    if (!FireEvents(state, from, to)) {
      if (!self || !IsActiveAndEnabled()) return;
      continue;  // a handler restarted, stopped or moved this clip: it stands as the handler left it
    }
    if (to != from) state.eventsFromStart_ = false;  // a clip held at speed 0 has not left its start yet
    if (!passEnded) continue;
    if (state.wrap_ == WrapMode::Once) {
      state.playing_ = false;
      state.time_ = 0;
      state.eventsFromStart_ = true;
      ++state.generation_;
    }
    // Only the current clip's end moves the queue on; other clips may end without effect on it.
    if (&state == current_ && !queue_.empty()) PlayNextQueued();
  }
}

bool Animation::FireEvents(AnimationState& state, float from, float to) {
  if (state.clip_->Events().empty() || to <= from) return true;
  const float length = state.Length();
  const bool repeats = state.wrap_ == WrapMode::Loop || state.wrap_ == WrapMode::PingPong;
  if (!repeats || length <= 0) return FireEventsBetween(state, from, to, state.eventsFromStart_, false);

  double first = std::floor(from / length);
  const double last = std::floor(to / length);
  bool startInclusive = state.eventsFromStart_;
  // Skipped passes are dropped whole, so the first one kept includes its own start. With a length
  // of 0.125 and a step from 0 to 2.5, last is 20 and the walk begins at pass 4.
  if (last - first > kMaxEventPasses) {
    first = last - kMaxEventPasses;
    startInclusive = true;
  }
  for (double pass = first; pass <= last; ++pass) {
    const float base = static_cast<float>(pass * length);
    // With a length of 2 and a step from 1.5 to 2.5, pass 0 covers 1.5 to 2 and pass 1 covers 0 to
    // 0.5. When passes were skipped, from lies before the first pass kept, hence the floor at 0.
    const float low = pass == first ? std::max(0.0f, from - base) : 0.0f;
    const float high = pass == last ? std::min(length, to - base) : length;
    // A ping-pong turn belongs to the pass that ends there; a loop's start is its own moment.
    const bool lowInclusive = pass == first ? startInclusive : state.wrap_ == WrapMode::Loop;
    // Odd passes run from end to start, so their range is mirrored: the first 0.5 of such a pass
    // of length 2 is clip time 2 down to 1.5.
    const bool backwards = state.wrap_ == WrapMode::PingPong && std::fmod(pass, 2.0) != 0;
    const bool ok = backwards ? FireEventsBetween(state, length - high, length - low, lowInclusive, true)
                              : FireEventsBetween(state, low, high, lowInclusive, false);
    if (!ok) return false;
  }
  return true;
}

bool Animation::FireEventsBetween(AnimationState& state, float low, float high, bool startInclusive, bool reversed) {
  const std::shared_ptr<AnimationClip> keep = state.clip_;  // a handler may destroy this component
  const std::vector<ClipEvent>& events = keep->Events();
  const Ref<Animation> self(this);
  const uint32_t generation = state.generation_;
  auto fire = [&](const ClipEvent& event) {
    GetNode()->Send(event.message, EventArg(event));
    // self comes first, since the state dies with its component. After a changed generation, the
    // rest of the old range must not fire.
    return self && state.generation_ == generation && IsActiveAndEnabled();
  };
  // The range is closed at its end and, unless `startInclusive`, open at its start: `low` going forward, `high`
  // going backwards.
  if (!reversed) {
    for (const ClipEvent& event : events) {
      const bool afterStart = startInclusive ? event.time >= low : event.time > low;
      if (afterStart && event.time <= high && !fire(event)) return false;
    }
    return true;
  }
  // AddEvent keeps the events in time order, so walking from the back sends the later ones first.
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    const bool afterStart = startInclusive ? it->time <= high : it->time < high;
    if (afterStart && it->time >= low && !fire(*it)) return false;
  }
  return true;
}

// ---- posing ----

void Animation::Pose(AnimationState& state) {
  const float time = WrapTime(state.time_, state.Length(), state.wrap_);
  for (size_t track = 0; track < state.bindings_.size(); ++track) PoseTrack(state, track, time);
}

bool Animation::Bind(AnimationState& state, size_t index) {
  AnimationState::Binding& binding = state.bindings_[index];
  const ClipTrack& track = state.clip_->Tracks()[index];
  auto report = [&](std::string_view why) {
    // A missing target is looked for again at every pose, but the warning is given once per
    // binding.
    if (!binding.reported) Log::Warning("{}: clip \"{}\": {}", GetNode()->Path(), state.clip_->GetName(), why);
    binding.reported = true;
    return false;
  };
  Node* target = track.path.empty() ? GetNode() : GetNode()->FindChild(track.path);
  if (!target) return report(fmt::format("no child \"{}\"", track.path));
  binding.node = target;
  if (track.property != ClipProperty::Field) return true;
  const TypeInfoBase* type = TypeRegistry::Find(track.component);
  const FieldInfo* field = type ? type->FindField(track.field) : nullptr;
  Component* component = type ? target->Get(*type) : nullptr;
  if (!component || !field) return report(fmt::format("\"{}\" has no {}", track.path, track.component));
  binding.component = component;
  binding.kind = field->ValueKind();
  // A raw address inside the component, good only while the component lives; PoseTrack checks that
  // reference before using it.
  binding.value = field->ValueAddress(static_cast<void*>(component));
  return binding.value != nullptr;
}

void Animation::PoseTrack(AnimationState& state, size_t index, float time) {
  AnimationState::Binding& binding = state.bindings_[index];
  const ClipTrack& track = state.clip_->Tracks()[index];
  const bool needsComponent = track.property == ClipProperty::Field;
  if ((!binding.node || (needsComponent && !binding.component)) && !Bind(state, index)) return;
  auto channel = [&](int i, float current) {
    // Channels without a curve keep the target's present value: mask 5 sets x and z and leaves y.
    return (track.mask & (1u << i)) ? track.channels[i].Evaluate(time) : current;
  };
  auto vector = [&](Vec3 current) { return Vec3(channel(0, current.x), channel(1, current.y), channel(2, current.z)); };
  Node& node = *binding.node;
  switch (track.property) {
    case ClipProperty::Position: node.SetLocalPosition(vector(node.LocalPosition())); return;
    case ClipProperty::Rotation: {
      // With all three angles animated, reading the current ones back is neither needed nor exact.
      const bool asSet = node.LocalRotation() == binding.setRotation;
      // For mask 7 the zero vector is a filler that all three channels overwrite. setRotation
      // starts as all zeros, which is no rotation, so the first pose reads the node's angles.
      binding.setAngles = vector(track.mask == 7 ? Vec3(0) : asSet ? binding.setAngles : node.LocalEulerAngles());
      node.SetLocalEulerAngles(binding.setAngles);
      binding.setRotation = node.LocalRotation();
      return;
    }
    case ClipProperty::Scale: node.SetLocalScale(vector(node.LocalScale())); return;
    case ClipProperty::Field: break;
  }
  switch (binding.kind) {
    case FieldValueKind::Float: {
      float& value = *static_cast<float*>(binding.value);
      value = channel(0, value);
      return;
    }
    // A curve yields a number, so above 0.5 is true; 0.5 itself is false.
    case FieldValueKind::Bool: *static_cast<bool*>(binding.value) = track.channels[0].Evaluate(time) > 0.5f; return;
    case FieldValueKind::Vec3: {
      Vec3& value = *static_cast<Vec3*>(binding.value);
      value = vector(value);
      return;
    }
    case FieldValueKind::Color: {
      Color& value = *static_cast<Color*>(binding.value);
      value = {channel(0, value.r), channel(1, value.g), channel(2, value.b), channel(3, value.a)};
      return;
    }
    case FieldValueKind::Other: return;
  }
}

}  // namespace engine
