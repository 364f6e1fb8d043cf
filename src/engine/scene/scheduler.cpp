/*
 * Runs routines (coroutines owned by a component) and delayed calls for one world. Start gives a
 * routine an entry and runs it to its first wait; each co_await goes through await_transform,
 * which records the kind of wait in the promise and its start in the entry. RunFixedStep, RunFrame
 * and RunEndOfFrame each make a pass that resumes the routines whose wait is over. A routine
 * awaited inside another shares its entry, so the chain is scheduled and stopped as one. Slot
 * numbers and their generations are shared by all schedulers in the process, while entries belong
 * to one scheduler.
 */
#include "engine/scene/scheduler.h"

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <array>
#include <new>

namespace engine {
namespace {

// Routine slots are process-wide, so that a RoutineRef can tell whether it still runs without knowing its world.
// A slot's generation is odd while its routine runs.
struct RoutineSlots {
  // Indexed by slot. Start and Release each add one, so a new slot goes 0, 1 (running), 2 (ended),
  // 3 (reused), and a RoutineRef holding 1 no longer matches.
  std::vector<uint32_t> generations;
  std::vector<uint32_t> free;
};
RoutineSlots& Slots() {
  static RoutineSlots slots;
  return slots;
}
std::vector<uint32_t>& RoutineGenerations() { return Slots().generations; }

// Coroutine frames by size class, reused: starting a routine in a steady frame does not reach the heap.
constexpr size_t kFrameClass = 64;
// Class n holds frames of n * 64 bytes, so the largest pooled frame is 63 * 64 = 4032 bytes;
// larger ones go straight to the heap.
constexpr size_t kFrameClasses = 64;
struct FramePool {
  std::array<std::vector<void*>, kFrameClasses> free;
  ~FramePool() {
    for (auto& list : free) {
      for (void* frame : list) ::operator delete(frame);
    }
  }
};
FramePool& Frames() {
  static FramePool pool;
  return pool;
}

}  // namespace

// ---- the promise ----

void* Routine::promise_type::operator new(size_t size) {
  // Rounds up: 200 bytes gives (200 + 63) / 64 = class 4, a block of 256 bytes.
  const size_t sizeClass = (size + kFrameClass - 1) / kFrameClass;
  if (sizeClass >= kFrameClasses) return ::operator new(size);
  auto& list = Frames().free[sizeClass];
  if (!list.empty()) {
    void* frame = list.back();
    list.pop_back();
    return frame;
  }
  // Allocates the whole class size, not just `size`, because the block may later be reused for any
  // frame of the same class.
  return ::operator new(sizeClass* kFrameClass);
}

void Routine::promise_type::operator delete(void* frame, size_t size) {
  // Must be the same calculation as in operator new, or a block would land in the list of a larger
  // class and be overrun on reuse.
  const size_t sizeClass = (size + kFrameClass - 1) / kFrameClass;
  if (sizeClass >= kFrameClasses) return ::operator delete(frame);
  Frames().free[sizeClass].push_back(frame);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The exception goes no further than here. The coroutine continues to its final suspend point, so
// a parent awaiting a nested routine is resumed as after a normal end.
void Routine::promise_type::unhandled_exception() { Log::Error("a routine ended with an exception; it was stopped"); }

// Chooses what runs after a routine's last statement. A nested routine hands control straight to
// its parent within the same Resume; an outer one returns to the caller of resume().
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.parent) {
    promise.scheduler->NestedEnded(promise.slot, promise.parent);
    return promise.parent;
  }
  if (promise.scheduler) promise.scheduler->Finished(promise.slot);
  return std::noop_coroutine();
}

namespace {
// Runs while the co_await expression is evaluated, before the coroutine suspends. The wait's own
// data, such as wakeTime, must be set first, since Suspended works on it.
Routine::promise_type::WaitAwaiter Wait(Routine::promise_type& promise, WaitKind kind) {
  promise.wait = kind;
  if (promise.scheduler) promise.scheduler->Suspended(promise);
  return {&promise};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
  wakeTime = wait.seconds;  // made absolute by the scheduler
  return Wait(*this, WaitKind::Seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds wait) {
  wakeTime = wait.seconds;
  return Wait(*this, WaitKind::RealSeconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitNextFrame) {
  return Wait(*this, WaitKind::NextFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitEndOfFrame) {
  return Wait(*this, WaitKind::EndOfFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFixedStep) {
  return Wait(*this, WaitKind::FixedStep);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil&& wait) {
  until = std::move(wait);
  return Wait(*this, WaitKind::Until);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(RoutineRef other) {
  awaited = other;
  return Wait(*this, WaitKind::Routine);
}

// Takes the frame over from `nested`; await_resume destroys it once the nested routine has ended.
Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
  return {nested.Release()};
}

std::coroutine_handle<> Routine::promise_type::NestedAwaiter::await_suspend(Handle parentHandle) noexcept {
  promise_type& parentPromise = parentHandle.promise();
  promise_type& childPromise = child.promise();
  // These links must be set before the child runs: its waits report through scheduler and slot,
  // and its end looks for parent.
  childPromise.parent = parentHandle;
  childPromise.scheduler = parentPromise.scheduler;
  childPromise.slot = parentPromise.slot;
  if (parentPromise.scheduler) parentPromise.scheduler->NestedStarted(parentPromise.slot, child);
  // Returning the handle starts the child at once, without waiting for a pass.
  return child;
}

void Routine::promise_type::NestedAwaiter::await_resume() noexcept {
  if (child) child.destroy();
  child = {};
}

bool RoutineRef::IsRunning() const {
  const auto& generations = RoutineGenerations();
  // Generation 0 marks a reference to no routine, as a started one has an odd generation.
  return generation_ != 0 && slot_ < generations.size() && generations[slot_] == generation_;
}

// ---- the scheduler ----

struct Scheduler::Entry {
  Routine::Handle outer;
  Routine::Handle innermost;  // the routine that runs or waits now: `outer` or one nested in it
  // StopNamed and StopAll compare this address and do not dereference it; access to the component
  // goes through ownerRef.
  Component* owner = nullptr;
  Ref<Component> ownerRef;
  Name name;
  uint64_t waitFrame = 0;   // the frame in which the current wait began
  uint64_t waitSerial = 0;  // the pass in which it began
  bool running = false;     // inside Resume
  bool stopped = false;     // to be ended at its next wait
  bool finished = false;
  bool inUse = false;
};

// Either a named handler call made by Invoke, with `action` empty, or a function given to After,
// which has no method name.
struct Scheduler::DelayedCall {
  Ref<Component> owner;
  Name method;
  double due = 0;
  float interval = 0;
  bool repeating = false;
  bool cancelled = false;
  std::function<void()> action;
  uint64_t serial = 0;
};

Scheduler::Scheduler(World& world) : world_(world) {}

Scheduler::~Scheduler() {
  for (uint32_t slot : order_) {
    Entry& entry = entries_[slot];
    if (entry.inUse && !entry.running) Release(slot);
  }
}

RoutineRef Scheduler::Start(Component& owner, Routine routine, Name name) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  RoutineSlots& slots = Slots();
  uint32_t slot;
  if (slots.free.empty()) {
    slot = static_cast<uint32_t>(slots.generations.size());
    slots.generations.push_back(0);
  } else {
    slot = slots.free.back();
    slots.free.pop_back();
  }
  if (entries_.size() <= slot) entries_.resize(slot + 1);
  const uint32_t generation = ++slots.generations[slot];

  Entry& entry = entries_[slot];
  entry = Entry{};
  entry.outer = handle;
  entry.innermost = handle;
  entry.owner = &owner;
  entry.ownerRef = &owner;
  entry.name = name;
  entry.inUse = true;
  handle.promise().scheduler = this;
  handle.promise().slot = slot;
  // Must come before Resume: a routine that ends without waiting is released there, and Release
  // removes its slot from this list.
  order_.push_back(slot);
  const RoutineRef ref(slot, generation);
  Resume(slot);
  return ref;
}

void Scheduler::Suspended(Routine::promise_type& promise) {
  Entry& entry = entries_[promise.slot];
  entry.waitFrame = world_.Time().FrameCount();
  entry.waitSerial = passSerial_;
  // Turns the relative delay into a point in time: a wait of 2 seconds begun at time 10 ends at
  // 12.
  if (promise.wait == WaitKind::Seconds) promise.wakeTime += world_.Time().Time();
  if (promise.wait == WaitKind::RealSeconds) promise.wakeTime += world_.Time().RealTime();
}

void Scheduler::NestedStarted(uint32_t slot, Routine::Handle child) { entries_[slot].innermost = child; }

void Scheduler::NestedEnded(uint32_t slot, Routine::Handle parent) { entries_[slot].innermost = parent; }

// Only marks the entry. Resume destroys the frame after handle.resume() has returned.
void Scheduler::Finished(uint32_t slot) { entries_[slot].finished = true; }

void Scheduler::Resume(uint32_t slot) {
  {
    Entry& entry = entries_[slot];
    // While this is set, Stop and StopWhere only mark the entry, because destroying a frame that
    // is executing would be undefined behaviour.
    entry.running = true;
    entry.innermost.promise().wait = WaitKind::None;
    Routine::Handle handle = entry.innermost;
    handle.resume();  // may start routines, which can grow entries_: re-read the entry after
  }
  Entry& entry = entries_[slot];
  entry.running = false;
  if (entry.finished || entry.stopped) Release(slot);
}

void Scheduler::Release(uint32_t slot) {
  Entry& entry = entries_[slot];
  if (!entry.inUse) return;
  // Nested frames are destroyed from the inside out; the outer frame last.
  Routine::Handle handle = entry.innermost;
  while (handle && handle != entry.outer) {
    // Read before destroy(), since the promise lives in the frame being destroyed.
    Routine::Handle parent = handle.promise().parent;
    handle.destroy();
    handle = parent;
  }
  if (entry.outer) entry.outer.destroy();
  entry = Entry{};
  RoutineSlots& slots = Slots();
  slots.generations[slot] += 1;  // even: not running
  slots.free.push_back(slot);
  order_.erase(std::find(order_.begin(), order_.end(), slot));
}

void Scheduler::Stop(RoutineRef routine) {
  // Slots are process-wide, so a running routine may belong to another world's scheduler. Its slot
  // can then lie beyond this list, or name an entry not in use here.
  if (!routine.IsRunning() || routine.Slot() >= entries_.size()) return;
  Entry& entry = entries_[routine.Slot()];
  if (!entry.inUse) return;
  if (entry.running) {
    entry.stopped = true;
  } else {
    Release(routine.Slot());
  }
}

template <class Match>
void Scheduler::StopWhere(Match&& match) {
  for (size_t i = 0; i < order_.size();) {
    const uint32_t slot = order_[i];
    Entry& entry = entries_[slot];
    if (!entry.stopped && match(entry)) {
      // A routine that is running now ends at its next wait.
      if (entry.running) {
        entry.stopped = true;
      } else {
        Release(slot);
        // Release removed this element from order_, so the next one now stands at index i.
        continue;
      }
    }
    ++i;
  }
}

void Scheduler::StopNamed(const Component& owner, Name name) {
  StopWhere([&](const Entry& entry) { return entry.owner == &owner && entry.name == name; });
}

void Scheduler::StopAll(const Component& owner) {
  StopWhere([&](const Entry& entry) { return entry.owner == &owner; });
}

// Also ends routines whose owner no longer exists, whichever node it was on.
void Scheduler::StopAllOnNode(const Node& node) {
  StopWhere([&](const Entry& entry) {
    const Component* owner = entry.ownerRef.Get();
    return !owner || owner->GetNode() == &node;
  });
}

size_t Scheduler::RunningCount() const { return order_.size(); }

// Frame waits last at least until the next frame, even for zero seconds or an empty condition.
// Fixed-step and end-of-frame waits compare pass serials instead: a wait begun in pass 7 is due in
// a matching pass 8 of the same frame, but not again within pass 7.
bool Scheduler::IsDue(const Entry& entry, Pass pass) const {
  if (!entry.inUse || entry.running || entry.stopped || entry.finished) return false;
  const Routine::promise_type& promise = entry.innermost.promise();
  const FrameTime& time = world_.Time();
  const bool earlierFrame = entry.waitFrame < time.FrameCount();
  switch (promise.wait) {
    case WaitKind::None: return false;
    case WaitKind::FixedStep: return pass == Pass::FixedStep && entry.waitSerial < passSerial_;
    case WaitKind::EndOfFrame: return pass == Pass::EndOfFrame && entry.waitSerial < passSerial_;
    case WaitKind::NextFrame: return pass == Pass::Frame && earlierFrame;
    case WaitKind::Seconds: return pass == Pass::Frame && earlierFrame && time.Time() >= promise.wakeTime;
    case WaitKind::RealSeconds: return pass == Pass::Frame && earlierFrame && time.RealTime() >= promise.wakeTime;
    case WaitKind::Until:
      return pass == Pass::Frame && earlierFrame && (!promise.until.condition || promise.until.condition());
    // Has no frame check, so a waiter visited after the awaited routine has ended resumes in the
    // same pass.
    case WaitKind::Routine: return pass != Pass::FixedStep && !promise.awaited.IsRunning();
  }
  return false;
}

void Scheduler::RunPass(Pass pass) {
  ++passSerial_;
  // Routines started during the pass ran already, to their first wait; they are not visited again.
  const size_t count = order_.size();
  static thread_local std::vector<uint32_t> snapshot;
  // The buffer is shared by all passes on this thread. A pass begun from inside a routine appends
  // its slots after this one's and cuts back to its own base.
  const size_t base = snapshot.size();
  snapshot.insert(snapshot.end(), order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(count));
  for (size_t i = base; i < base + count; ++i) {
    const uint32_t slot = snapshot[i];
    // Checked at the time of the visit, since an earlier routine in the pass may have stopped this
    // one.
    if (slot < entries_.size() && IsDue(entries_[slot], pass)) Resume(slot);
  }
  snapshot.resize(base);
}

void Scheduler::RunFixedStep() { RunPass(Pass::FixedStep); }

void Scheduler::RunFrame() {
  RunPass(Pass::Frame);
  RunDelayedCalls();
}

void Scheduler::RunEndOfFrame() { RunPass(Pass::EndOfFrame); }

// ---- delayed calls ----

void Scheduler::Invoke(Component& owner, Name method, float delay, float interval, bool repeating) {
  DelayedCall call;
  call.owner = &owner;
  call.method = method;
  // A negative delay counts as zero.
  call.due = world_.Time().Time() + std::max(0.0f, delay);
  call.interval = interval;
  call.repeating = repeating;
  call.serial = ++callSerial_;
  calls_.push_back(std::move(call));
}

void Scheduler::After(Component& owner, float delay, std::function<void()> action) {
  DelayedCall call;
  call.owner = &owner;
  call.due = world_.Time().Time() + std::max(0.0f, delay);
  call.action = std::move(action);
  call.serial = ++callSerial_;
  calls_.push_back(std::move(call));
}

// An empty name cancels all of the owner's Invoke calls; those made by After are left alone. Calls
// are only marked here, as this may run from a handler while RunDelayedCalls walks the list.
void Scheduler::CancelInvoke(const Component& owner, Name method) {
  for (DelayedCall& call : calls_) {
    if (call.owner.Key() == &owner && !call.action && (method.Empty() || call.method == method)) {
      call.cancelled = true;
    }
  }
}

bool Scheduler::IsInvoking(const Component& owner, Name method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
    return !call.cancelled && !call.action && call.owner.Key() == &owner && call.owner &&
           (method.Empty() || call.method == method);
  });
}

void Scheduler::RunDelayedCalls() {
  const double now = world_.Time().Time();
  // Calls added while running wait for the next frame even when due at once.
  const size_t count = calls_.size();
  for (size_t i = 0; i < count && i < calls_.size(); ++i) {
    if (calls_[i].cancelled || calls_[i].due > now) continue;
    Component* owner = calls_[i].owner.Get();
    // A call whose owner is gone is dropped without running.
    if (!owner) {
      calls_[i].cancelled = true;
      continue;
    }
    if (calls_[i].repeating) {
      // Counts from the due time, not from now, so lateness does not add up: due at 1.0, run at
      // 1.03, interval 0.5 gives 1.5. The minimum keeps `due` moving for a zero or negative
      // interval. Done before the call, so that a CancelInvoke from the handler stays in force.
      calls_[i].due += std::max(calls_[i].interval, 0.0001f);
    } else {
      calls_[i].cancelled = true;
    }
    if (calls_[i].action) {
      auto action = calls_[i].action;  // the list may grow while it runs
      action();
      continue;
    }
    const Name method = calls_[i].method;
    if (const HandlerInfo* handler = owner->Type().FindHandler(method)) {
      handler->invoke(owner, *handler, Arg());
    } else {
      Log::Error("delayed call: {} has no handler \"{}\"", owner->Type().TypeName(), method.Text());
    }
  }
  // Removal waits until the loop is over, so that indices stay valid during it.
  std::erase_if(calls_, [](const DelayedCall& call) { return call.cancelled; });
}

}  // namespace engine
