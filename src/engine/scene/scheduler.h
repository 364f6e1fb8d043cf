#pragma once

#include "engine/base/name.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

#include <functional>
#include <vector>

namespace engine {

class Component;
class World;

/// Runs a world's routines and delayed calls. Routines resume in the order they were started.
class Scheduler {
 public:
  explicit Scheduler(World& world);
  ~Scheduler();

  RoutineRef Start(Component& owner, Routine routine, Name name);
  void Stop(RoutineRef routine);
  void StopNamed(const Component& owner, Name name);
  void StopAll(const Component& owner);
  /// Ends the routines of every component on this node (not its descendants): it went inactive.
  void StopAllOnNode(const class Node& node);
  size_t RunningCount() const;

  void Invoke(Component& owner, Name method, float delay, float interval, bool repeating);
  void After(Component& owner, float delay, std::function<void()> action);
  void CancelInvoke(const Component& owner, Name method);
  bool IsInvoking(const Component& owner, Name method) const;

  // The passes of a frame.
  void RunFixedStep();
  void RunFrame();
  void RunEndOfFrame();

  // Used by the routines' promise.
  void Suspended(Routine::promise_type& promise);
  void NestedStarted(uint32_t slot, Routine::Handle child);
  void NestedEnded(uint32_t slot, Routine::Handle parent);
  void Finished(uint32_t slot);

 private:
  struct Entry;
  struct DelayedCall;
  enum class Pass { Frame, FixedStep, EndOfFrame };

  void Resume(uint32_t slot);
  bool IsDue(const Entry& entry, Pass pass) const;
  void RunPass(Pass pass);
  void Release(uint32_t slot);
  template <class Match>
  void StopWhere(Match&& match);
  void RunDelayedCalls();

  World& world_;
  std::vector<Entry> entries_;   // by process-wide routine slot; only this world's are in use
  std::vector<uint32_t> order_;  // running slots in start order
  std::vector<DelayedCall> calls_;
  uint64_t passSerial_ = 0;
  uint64_t callSerial_ = 0;
};

}  // namespace engine
