#pragma once

#include "engine/base/name.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class Scheduler;

/// A routine: a C++20 coroutine owned by a component. It runs at once, inside the call that starts it, up to its
/// first wait; it dies when its owner's object is deactivated or destroyed, or when it is stopped. Waits:
///   co_await Seconds(1.2f);      // scaled time: stops while the time scale is 0
///   co_await RealSeconds(0.5f);  // real time
///   co_await NextFrame();        // the next frame's routine pass
///   co_await EndOfFrame();       // after drawing, this frame
///   co_await FixedStep();        // after the next fixed step's component steps
///   co_await Until([&] { return ready; });  // capture pointers or references, not owners (see Until)
///   co_await OtherRoutine();     // runs it as part of this one, to its end
///   co_await someRoutineRef;     // waits for a routine started elsewhere
/// A routine whose stretch deactivates its own object runs on to its next wait, and ends there.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  /// Takes the coroutine out; the scheduler owns it from then on.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// A weak handle to a running routine. Reads as not running once it ended or was stopped.
class RoutineRef {
 public:
  RoutineRef() = default;
  RoutineRef(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  uint32_t Slot() const { return slot_; }
  uint32_t Generation() const { return generation_; }

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

enum class WaitKind : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until, Routine };

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitFixedStep {};
struct WaitUntil {
  std::function<bool()> condition;
};

inline WaitSeconds Seconds(float seconds) { return {seconds}; }
inline WaitRealSeconds RealSeconds(float seconds) { return {seconds}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitEndOfFrame EndOfFrame() { return {}; }
inline WaitFixedStep FixedStep() { return {}; }
/// Waits until `condition` holds, checked once a frame. The condition should own nothing (capture pointers and
/// references, not shared pointers): this compiler releases the awaited expression's temporaries twice when they
/// own something, which shows up as a use after free.
inline WaitUntil Until(std::function<bool()> condition) { return {std::move(condition)}; }

struct Routine::promise_type {
  /// Frames come from the scheduler's pool, so that starting a routine in a steady frame does not allocate.
  static void* operator new(size_t size);
  static void operator delete(void* frame, size_t size);

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception();

  // Each wait records what it waits for; the scheduler resumes the routine when it holds.
  struct WaitAwaiter {
    promise_type* promise;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };
  WaitAwaiter await_transform(WaitSeconds wait);
  WaitAwaiter await_transform(WaitRealSeconds wait);
  WaitAwaiter await_transform(WaitNextFrame);
  WaitAwaiter await_transform(WaitEndOfFrame);
  WaitAwaiter await_transform(WaitFixedStep);
  WaitAwaiter await_transform(WaitUntil&& wait);
  WaitAwaiter await_transform(RoutineRef other);
  /// A nested routine runs inside this one: it starts at once and this one resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept;
  };
  NestedAwaiter await_transform(Routine&& nested);

  // Set by the scheduler.
  Scheduler* scheduler = nullptr;
  uint32_t slot = 0;  // the scheduler's entry for the outermost routine
  Handle parent;      // the routine that awaits this nested one, if any
  Handle innermost;   // on the outermost routine: the nested routine that is running now
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;  // Seconds and RealSeconds
  WaitUntil until;
  RoutineRef awaited;
};

}  // namespace engine
