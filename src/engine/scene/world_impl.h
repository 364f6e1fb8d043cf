#pragma once

// The World's private state, shared by the files that implement it. Not for use outside src/engine/scene.

#include "engine/scene/world.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace engine {

/// The per-frame step lists. A component is in a list while it is live (enabled on an active object) and its type
/// has that step. Removal leaves a hole that the next compaction closes, so removal during a walk is safe.
enum class StepKind { Frame = 0, FixedStep = 1, LateFrame = 2 };
inline constexpr int kStepKinds = 3;

class StepList {
 public:
  void Add(Component* component, int32_t& slot);
  void Remove(int32_t& slot);
  /// Calls `step` for each component present when the walk began and still present when its turn comes.
  template <class F>
  void Walk(F&& step);

 private:
  void Compact();
  void Insert(Component* component, int32_t& slot);
  std::vector<Component*> items_;
  std::vector<int32_t*> slots_;  // where each item keeps its position
  size_t holes_ = 0;
  int walking_ = 0;
  std::vector<std::pair<Component*, int32_t*>> waiting_;  // added during a walk, placed after it
};

struct World::Impl {
  std::vector<std::unique_ptr<Node>> store;  // every node; Node::storeIndex_ is its position
  StepList steps[kStepKinds];
  std::vector<Ref<Component>> toBegin;          // live components whose OnBegin has not run
  std::vector<std::vector<Component*>> byType;  // by TypeInfoBase::Index(), each with all its ancestors' lists
  std::unordered_map<Name, std::vector<Node*>> byTag;

  struct PendingDestroy {
    Ref<Node> node;
    Ref<Component> component;
    double due = 0;
  };
  std::vector<PendingDestroy> delayedDestroys;
  std::vector<Ref<Node>> destroyNodes;
  std::vector<Ref<Component>> destroyComponents;

  int batchDepth = 0;
  std::vector<Ref<Node>> batchActivated;  // activated while a batch was open, in order

  /// Scratch buffers for broadcasts, one per nesting depth, kept to avoid allocating.
  std::deque<std::vector<std::pair<Node*, ObjectId>>> broadcastScratch;  // a deque: growing keeps references
  int broadcastDepth = 0;
  /// The same for the lists of objects that an activation or deactivation walks: pooled objects come and go every
  /// frame, and a step may activate or deactivate more while its list is walked.
  std::deque<std::vector<Ref<Node>>> activationScratch;
  int activationDepth = 0;
  std::vector<Ref<Node>>& TakeActivationList();
  void ReturnActivationList() { --activationDepth; }

  /// How often each message found no receiver at all, for diagnostics (`World::UnreceivedMessages`).
  std::unordered_map<Name, uint32_t> unreceived;

  double lastClock = 0;
  double fixedAccumulator = 0;
  bool firstFrame = true;

  // Activation, in world.cpp.
  void ActivateSubtree(World& world, Node* node);
  void DeactivateSubtree(World& world, Node* node);
  void RunActivationSteps(World& world, Node* node);
  void GoLive(Component* component);
  void GoDead(World& world, Component* component);
  void IndexComponent(Component* component);
  void UnindexComponent(Component* component);
  void UntagNode(Node* node);
  void FreeSubtree(World& world, Node* node);
};

template <class F>
void StepList::Walk(F&& step) {
  ++walking_;
  const size_t count = items_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Component* component = items_[i]) step(component);
  }
  if (--walking_ == 0) {
    for (auto [component, slot] : waiting_) Insert(component, *slot);
    waiting_.clear();
    if (holes_ > items_.size() / 4) Compact();
  }
}

}  // namespace engine
