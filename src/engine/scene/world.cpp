/*
 * Owns the node tree and drives its components through activation, frames and destruction.
 * Activation flags a whole subtree first and then runs the create and enable steps; components
 * that go live join the step lists that Frame walks once their begin step has run. Destroy queues
 * its work for the end of Frame, while DestroyNow acts at once. Steps are user code that may
 * change the tree in the middle of a pass, so pending work is held in Refs and checked again
 * before use, and step lists leave holes instead of shifting entries.
 */
#include "engine/scene/world.h"

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/world_impl.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace engine {

World* World::current = nullptr;

// ---- step lists ----

void StepList::Add(Component* component, int32_t& slot) {
  // A slot is -1 when the component is not listed, -2 while it waits for a walk to end, and
  // otherwise its index in items_. Adding twice therefore does nothing.
  if (slot != -1) return;
  if (walking_ > 0) {
    slot = -2;  // waiting: placed when the walk ends
    waiting_.emplace_back(component, &slot);
    return;
  }
  Insert(component, slot);
}

void StepList::Insert(Component* component, int32_t& slot) {
  const int order = component->Type().ExecutionOrder();
  // Searches from the back for the last entry of equal or lower order, then steps forward over
  // holes. With orders -10, 0, hole, 5 a new 0 goes to index 3, after the hole and before the 5,
  // so equal orders keep the sequence in which they were added.
  size_t at = items_.size();
  // Most types share order 0, so the common case appends.
  while (at > 0 && (!items_[at - 1] || items_[at - 1]->Type().ExecutionOrder() > order)) --at;
  while (at < items_.size() && !items_[at]) ++at;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), component);
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), &slot);
  // Insertion moved the later entries up by one, so the index stored in each of their components
  // is rewritten. Holes have no slot to update.
  for (size_t i = at; i < items_.size(); ++i) {
    if (slots_[i]) *slots_[i] = static_cast<int32_t>(i);
  }
}

void StepList::Remove(int32_t& slot) {
  if (slot == -2) {
    // A waiting entry has no index yet, so it is found by the address of its slot. That address
    // must stay valid for as long as the component is listed or waiting.
    std::erase_if(waiting_, [&slot](const auto& entry) { return entry.second == &slot; });
    slot = -1;
    return;
  }
  if (slot < 0) return;
  // Leaves a hole rather than erasing, so a walk in progress and the indices held by other
  // components stay correct.
  items_[slot] = nullptr;
  slots_[slot] = nullptr;
  slot = -1;
  ++holes_;
  // Compacting moves entries, so it waits until no walk is running. A list of 40 places compacts
  // at 17 holes, one of 100 at 26.
  if (walking_ == 0 && holes_ > 16 && holes_ > items_.size() / 4) Compact();
}

void StepList::Compact() {
  size_t kept = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]) continue;
    // kept is at most i, so this overwrites just places already read, and the order of the entries
    // is preserved.
    items_[kept] = items_[i];
    slots_[kept] = slots_[i];
    *slots_[kept] = static_cast<int32_t>(kept);
    ++kept;
  }
  items_.resize(kept);
  slots_.resize(kept);
  holes_ = 0;
}

// ---- construction ----

World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      frameClock_(options_.frameClock ? options_.frameClock : std::make_shared<SteadyFrameClock>()),
      wallClock_(options_.wallClock ? options_.wallClock : std::make_shared<SystemWallClock>()),
      scheduler_(std::make_unique<Scheduler>(*this)),
      assets_(std::make_unique<AssetStore>(options_.contentFolder)),
      impl_(std::make_unique<Impl>()) {
  // Starting from the clock's present reading makes the first frame measure time since
  // construction, not since the clock's zero.
  impl_->lastClock = frameClock_->Seconds();
  time_.realTime_ = impl_->lastClock;
  // Worlds may nest: the newest becomes current, and its destructor hands the role back to the one
  // before it.
  previous_ = current;
  current = this;
}

World* World::Current() { return current; }

World::~World() {
  if (current == this) current = previous_;
  // Components hear their disable and destroy steps while the systems still exist.
  while (!roots_.empty()) DestroyNow(roots_.back());
  // The scheduler and the systems go after the nodes because DestroyNow stops routines and
  // notifies systems on its way.
  scheduler_.reset();
  loader_.reset();
  systems_.clear();
}

// ---- objects ----

Node* World::CreateNode(std::string_view name, Node* parent) {
  auto owned = std::unique_ptr<Node>(new Node(*this, name));
  Node* node = owned.get();
  // The node remembers its place in the store so that FreeSubtree can remove it without a search.
  node->storeIndex_ = static_cast<uint32_t>(impl_->store.size());
  impl_->store.push_back(std::move(owned));
  node->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(node);
  // A root, or a child of an active parent, becomes active at once. With a batch open its flag is
  // set here, but its steps wait.
  if (!parent || parent->activeInHierarchy_) impl_->ActivateSubtree(*this, node);
  return node;
}

void World::Destroy(Node* node, float delay) {
  if (!node || node->destroying_) return;
  if (delay > 0) {
    impl_->delayedDestroys.push_back({node, nullptr, time_.Time() + delay});
    return;
  }
  // The node stays in the tree until RunDestroys. Queuing it twice does no harm, since its Ref is
  // checked when its turn comes.
  impl_->destroyNodes.push_back(node);
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->destroying_) return;
  if (delay > 0) {
    impl_->delayedDestroys.push_back({nullptr, component, time_.Time() + delay});
    return;
  }
  impl_->destroyComponents.push_back(component);
}

void World::DestroyNow(Node* node) {
  if (!node || node->destroying_) return;
  if (node->activeInHierarchy_) {
    // Disable steps first, as for any deactivation; the node keeps its own flag.
    node->activeSelf_ = false;
    impl_->DeactivateSubtree(*this, node);
    node->activeSelf_ = true;
  }
  // Mark the whole subtree first, so destroy steps cannot reach into it.
  std::vector<Node*> doomed;
  struct Collect {
    static void Run(Node* node, std::vector<Node*>& out) {
      out.push_back(node);
      for (Node* child : node->Children()) Run(child, out);
    }
  };
  Collect::Run(node, doomed);
  for (Node* each : doomed) each->destroying_ = true;
  for (Node* each : doomed) {
    // Indexed, with the size read anew each round, because a destroy step could change the
    // component list and invalidate an iterator.
    for (size_t i = 0; i < each->components_.size(); ++i) {
      Component* component = each->components_[i].get();
      // Routines end before the destroy step, so none of those already started can resume on a
      // component that has been torn down.
      scheduler_->StopAll(*component);
      // A component whose create step did not run gets no destroy step, and one already being
      // destroyed does not get a second.
      if (component->created_ && !component->destroying_) {
        component->destroying_ = true;
        if (auto destroy = component->type_->Steps().destroy) destroy(component);
      }
      component->destroying_ = true;
    }
  }
  // Unlinks the node before it is freed; otherwise its parent or the root list would keep a
  // dangling pointer.
  auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
  if (auto found = std::find(siblings.begin(), siblings.end(), node); found != siblings.end()) siblings.erase(found);
  node->parent_ = nullptr;
  impl_->FreeSubtree(*this, node);
}

void World::Impl::FreeSubtree(World& world, Node* node) {
  // Children are freed before their parent. Indexes, step lists and tags are cleared while the
  // objects still exist, since they hold plain pointers to them.
  for (Node* child : node->children_) FreeSubtree(world, child);
  node->children_.clear();
  for (auto& component : node->components_) UnindexComponent(component.get());
  UntagNode(node);
  // Read after the recursion, because freeing a child may have moved this node to another place in
  // the store.
  const uint32_t index = node->storeIndex_;
  std::unique_ptr<Node>& last = store.back();
  // Fills the gap with the last node. Freeing index 1 of 5 moves node 4 to index 1 and shortens
  // the store to 4; if the node is itself the last, the swap changes nothing.
  last->storeIndex_ = index;
  std::swap(store[index], last);
  store.pop_back();  // frees the node, its components and their identities
}

size_t World::NodeCount() const { return impl_->store.size(); }

// ---- look-ups ----

namespace {
Node* FindByName(std::span<Node* const> nodes, std::string_view name) {
  // Searches depth first, so a match deep under the first root wins over a later root of that
  // name. An inactive node hides its whole subtree.
  for (Node* node : nodes) {
    if (!node->ActiveInHierarchy()) continue;
    if (node->GetName() == name) return node;
    if (Node* found = FindByName(node->Children(), name)) return found;
  }
  return nullptr;
}
}  // namespace

Node* World::Find(std::string_view name) const {
  // A slash anywhere selects the path search, so "/Door" matches just a root, while "Door" matches
  // at any depth.
  if (name.find('/') != std::string_view::npos) return FindPath(name);
  return FindByName(roots_, name);
}

Node* World::FindPath(std::string_view path) const {
  // "/Canvas/Panel/Ok" looks for a root named "Canvas" and passes "Panel/Ok" to its FindChild. If
  // that fails, a later root of the same name is tried.
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view top = path.substr(0, slash);
  for (Node* root : roots_) {
    if (root->GetName() != top || !root->ActiveInHierarchy()) continue;
    if (slash == std::string_view::npos) return root;
    if (Node* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

Node* World::FindWithTag(Name tag) const {
  auto found = impl_->byTag.find(tag);
  if (found == impl_->byTag.end()) return nullptr;
  for (Node* node : found->second) {
    if (node->ActiveInHierarchy()) return node;
  }
  return nullptr;
}

void World::FindAllWithTag(Name tag, std::vector<Node*>& out) const {
  auto found = impl_->byTag.find(tag);
  if (found == impl_->byTag.end()) return;
  for (Node* node : found->second) {
    // Appends to out without clearing it, so the caller can gather several tags in one list.
    if (node->ActiveInHierarchy()) out.push_back(node);
  }
}

Component* World::FindFirst(const TypeInfoBase& type) const {
  // The table grows as components are indexed, so an index beyond its end belongs to a type that
  // has had no component in this world.
  if (type.Index() >= impl_->byType.size()) return nullptr;
  for (Component* component : impl_->byType[type.Index()]) {
    if (component->node_->ActiveInHierarchy() && !component->destroying_) return component;
  }
  return nullptr;
}

void World::FindAll(const TypeInfoBase& type, std::vector<Component*>& out, bool includeInactive) const {
  if (type.Index() >= impl_->byType.size()) return;
  for (Component* component : impl_->byType[type.Index()]) {
    // includeInactive lifts just the check on the node; components being destroyed are still left
    // out.
    if ((includeInactive || component->node_->ActiveInHierarchy()) && !component->destroying_) {
      out.push_back(component);
    }
  }
}

void World::Impl::IndexComponent(Component* component) {
  // Lists the component under its own type and each base, so a search for a base type also finds
  // derived ones. UnindexComponent must walk the same chain.
  for (const TypeInfoBase* type = component->type_; type; type = type->Base()) {
    if (byType.size() <= type->Index()) byType.resize(type->Index() + 1);
    byType[type->Index()].push_back(component);
  }
}

void World::Impl::UnindexComponent(Component* component) {
  for (const TypeInfoBase* type = component->type_; type; type = type->Base()) {
    auto& list = byType[type->Index()];
    // Searches from the back, where recent components are. In A, B, C with found at B,
    // found.base() is C and std::next(found).base() is B, the element to erase.
    auto found = std::find(list.rbegin(), list.rend(), component);
    if (found != list.rend()) list.erase(std::next(found).base());
  }
  // The step lists point at slots inside the component, so it has to leave them before it is
  // freed.
  for (int kind = 0; kind < kStepKinds; ++kind) steps[kind].Remove(component->stepSlot_[kind]);
}

void World::Impl::UntagNode(Node* node) {
  if (node->tag_.Empty()) return;
  auto found = byTag.find(node->tag_);
  if (found == byTag.end()) return;
  auto& list = found->second;
  // Keeps the order of the remaining nodes, so FindWithTag goes on choosing the earliest listed
  // active one.
  list.erase(std::remove(list.begin(), list.end(), node), list.end());
}

// ---- activation ----

World::ActivationBatch::ActivationBatch(World& world) : world_(world) { ++world_.impl_->batchDepth; }

World::ActivationBatch::~ActivationBatch() {
  Impl& impl = *world_.impl_;
  // In nested batches just the outermost runs the steps. The depth is already 0 by then, so
  // activations made by those steps are not deferred.
  if (--impl.batchDepth > 0) return;
  // An object may have been activated more than once while the batch was open (made active, hidden, shown again).
  // Steps run once for each, in hierarchy order below each top object of the batch, the tops in activation order.
  // Steps may activate more objects; those run at once, since the batch is closed.
  auto activated = std::move(impl.batchActivated);
  impl.batchActivated.clear();
  std::unordered_set<const Node*> pending;
  for (const Ref<Node>& node : activated) {
    // Drops objects that were hidden again or freed while the batch was open. The set also merges
    // repeated activations.
    if (Node* live = node.Get(); live && live->ActiveInHierarchy()) pending.insert(live);
  }
  std::vector<Ref<Node>> order;
  struct Walk {
    static void Run(Node* node, std::unordered_set<const Node*>& pending, std::vector<Ref<Node>>& out) {
      // The erase succeeds once per node, so none is listed twice. The walk also descends through
      // nodes that are not pending, to reach pending ones below them in hierarchy order.
      if (pending.erase(node)) out.emplace_back(node);
      for (Node* child : node->Children()) Run(child, pending, out);
    }
  };
  for (const Ref<Node>& node : activated) {
    Node* live = node.Get();
    if (!live || !pending.contains(live)) continue;
    // A node with a pending ancestor is left to that ancestor's walk. If a child was activated
    // before its parent, the child is skipped here and the parent's turn adds parent, then child.
    const Node* parent = live->Parent();
    while (parent && !pending.contains(parent)) parent = parent->Parent();
    if (!parent) Walk::Run(live, pending, order);
  }
  for (const Ref<Node>& node : order) {
    // Checked again because an earlier object's steps may have destroyed or hidden this one.
    if (Node* live = node.Get(); live && live->ActiveInHierarchy()) impl.RunActivationSteps(world_, live);
  }
}

std::vector<Ref<Node>>& World::Impl::TakeActivationList() {
  // Steps can start another activation while a list is being walked, so each nesting depth has its
  // own. The lists are reused to save allocations, and each take is paired with
  // ReturnActivationList.
  if (activationDepth == static_cast<int>(activationScratch.size())) activationScratch.emplace_back();
  std::vector<Ref<Node>>& list = activationScratch[activationDepth++];
  list.clear();
  return list;
}

void World::Impl::ActivateSubtree(World& world, Node* node) {
  // First the flags of the whole subtree, so that every object in it can be found; then the steps, in order.
  std::vector<Ref<Node>>& order = TakeActivationList();
  struct Mark {
    static void Run(Node* node, std::vector<Ref<Node>>& out) {
      node->activeInHierarchy_ = true;
      out.emplace_back(node);
      for (Node* child : node->children_) {
        // A child switched off by its own flag stays inactive together with everything below it.
        if (child->activeSelf_ && !child->destroying_) Run(child, out);
      }
    }
  };
  Mark::Run(node, order);
  if (batchDepth > 0) {
    // The flags are already set, so look-ups find these objects although their steps have not run
    // yet.
    batchActivated.insert(batchActivated.end(), order.begin(), order.end());
  } else {
    for (const Ref<Node>& each : order) {
      if (Node* live = each.Get(); live && live->activeInHierarchy_) RunActivationSteps(world, live);
    }
  }
  ReturnActivationList();
}

void World::Impl::RunActivationSteps(World& world, Node* node) {
  (void)world;
  // A step may free the node, so its id is copied first and tested after each step, before the
  // node is touched again.
  const ObjectId id = node->Id();
  for (size_t i = 0; i < node->components_.size(); ++i) {
    Component* component = node->components_[i].get();
    if (component->destroying_) continue;
    if (!component->created_) {
      // Set before the call, so an activation from inside the create step cannot run that step a
      // second time.
      component->created_ = true;
      if (auto create = component->type_->Steps().create) create(component);
      if (!Object::IsAlive(id)) return;
    }
    // Tested after the create step, which may have disabled the component, hidden the node or
    // already made the component live.
    if (node->activeInHierarchy_ && component->enabled_ && !component->live_ && !component->destroying_) {
      GoLive(component);
      if (!Object::IsAlive(id)) return;
    }
    // If a step hid the node, its remaining components wait for the next activation.
    if (!node->activeInHierarchy_) return;
  }
}

void World::Impl::DeactivateSubtree(World& world, Node* node) {
  std::vector<Ref<Node>>& order = TakeActivationList();
  struct Mark {
    static void Run(Node* node, std::vector<Ref<Node>>& out) {
      // Nodes below an inactive one are inactive too, so the walk can stop here.
      if (!node->activeInHierarchy_) return;
      node->activeInHierarchy_ = false;
      out.emplace_back(node);
      for (Node* child : node->children_) Run(child, out);
    }
  };
  Mark::Run(node, order);
  for (const Ref<Node>& each : order) {
    Node* live = each.Get();
    // A disable step that ran earlier may have freed this node or activated it again; in both
    // cases it is passed over.
    if (!live || live->activeInHierarchy_) continue;
    const ObjectId id = live->Id();
    for (size_t i = 0; i < live->components_.size(); ++i) {
      Component* component = live->components_[i].get();
      if (component->live_) GoDead(world, component);
      if (!Object::IsAlive(id)) break;
    }
    if (!Object::IsAlive(id)) continue;
    // Runs after the disable steps, so routines started by those steps end as well.
    world.scheduler_->StopAllOnNode(*live);
    for (auto& system : world.systems_) system->NodeDeactivated(*live);
  }
  ReturnActivationList();
}

void World::Impl::GoLive(Component* component) {
  component->live_ = true;
  const LifecycleSteps& steps = component->type_->Steps();
  // Joins the lists before the enable step. If that step turns the component off again, GoDead
  // finds it listed and removes it.
  if (steps.frame) this->steps[int(StepKind::Frame)].Add(component, component->stepSlot_[int(StepKind::Frame)]);
  if (steps.fixedStep) {
    this->steps[int(StepKind::FixedStep)].Add(component, component->stepSlot_[int(StepKind::FixedStep)]);
  }
  if (steps.lateFrame) {
    this->steps[int(StepKind::LateFrame)].Add(component, component->stepSlot_[int(StepKind::LateFrame)]);
  }
  // Queued for its begin step if the type has a step that needs one first. Being hidden and shown
  // before then may queue it twice; RunBeginSteps skips the second entry through begun_.
  if (!component->begun_ && (steps.begin || steps.frame || steps.fixedStep || steps.lateFrame)) {
    toBegin.push_back(component);
  }
  if (steps.enable) steps.enable(component);
}

void World::Impl::GoDead(World& world, Component* component) {
  (void)world;
  component->live_ = false;
  // Leaves the step lists before the disable step, and keeps its place in toBegin so that it can
  // still begin when it is next active.
  for (int kind = 0; kind < kStepKinds; ++kind) this->steps[kind].Remove(component->stepSlot_[kind]);
  if (auto disable = component->type_->Steps().disable) disable(component);
}

// ---- the frame ----

void World::Frame() {
  Impl& impl = *impl_;
  const double now = frameClock_->Seconds();
  // A clock that runs backwards counts as no time passed.
  const double unscaled = std::max(0.0, now - impl.lastClock);
  impl.lastClock = now;
  // The cap limits game time after a stall. With a cap of 0.1 and a time scale of 0.5, a 3 second
  // stall gives an unscaled delta of 3 but a delta of 0.05.
  const float capped = static_cast<float>(std::min<double>(unscaled, time_.maxDelta_));
  time_.realTime_ = now;
  time_.unscaledDelta_ = static_cast<float>(unscaled);
  time_.delta_ = capped * time_.timeScale_;
  time_.time_ += time_.delta_;
  ++time_.frameCount_;

  // Components that went live since the last pass begin here, ahead of their first fixed step and
  // frame.
  RunBeginSteps();

  // Fixed steps of scaled time; none while the time scale is 0.
  impl.fixedAccumulator += time_.delta_;
  // With fixed steps of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried over, which
  // makes fixedAlpha_ 0.5. The small tolerance keeps rounding from delaying a step that is just
  // due.
  while (time_.timeScale_ > 0 && impl.fixedAccumulator >= time_.fixedDelta_ - 1e-7) {
    impl.fixedAccumulator -= time_.fixedDelta_;
    time_.inFixedStep_ = true;
    // Repeated for each fixed step, since the step before may have activated components that have
    // to begin first.
    RunBeginSteps();
    impl.steps[int(StepKind::FixedStep)].Walk([](Component* component) {
      if (component->begun_) component->Type().Steps().fixedStep(component);
    });
    for (auto& system : systems_) system->FixedStep(time_.fixedDelta_);
    scheduler_->RunFixedStep();
    time_.fixedTime_ += time_.fixedDelta_;
    time_.inFixedStep_ = false;
  }
  // The tolerance above can leave the remainder slightly below zero.
  if (impl.fixedAccumulator < 0) impl.fixedAccumulator = 0;
  time_.fixedAlpha_ =
      std::clamp(static_cast<float>(impl.fixedAccumulator / std::max(time_.fixedDelta_, 1e-6f)), 0.0f, 1.0f);
  for (auto& system : systems_) system->AfterFixedSteps(time_.fixedAlpha_);

  for (auto& system : systems_) system->Input();

  impl.steps[int(StepKind::Frame)].Walk([](Component* component) {
    // A component that went live after the last begin pass is already listed but has not begun, so
    // it sits out until the next frame.
    if (component->begun_) component->Type().Steps().frame(component);
  });
  scheduler_->RunFrame();
  // Just moves due requests to the queues. The objects are still there for Animate, Draw and
  // Present and go in RunDestroys.
  RunDueDestroys();
  for (auto& system : systems_) system->Animate(time_.delta_, time_.unscaledDelta_);
  impl.steps[int(StepKind::LateFrame)].Walk([](Component* component) {
    if (component->begun_) component->Type().Steps().lateFrame(component);
  });
  for (auto& system : systems_) system->Draw();
  // Routines waiting for the end of the frame resume after drawing but before the result is
  // presented.
  scheduler_->RunEndOfFrame();
  for (auto& system : systems_) system->Present();
  RunDestroys();
}

void World::RunBeginSteps() {
  Impl& impl = *impl_;
  // Begin steps may activate more components, which append to toBegin. Indexing survives that
  // growth, and the new entries are handled in the same pass.
  for (size_t i = 0; i < impl.toBegin.size(); ++i) {
    Component* component = impl.toBegin[i].Get();
    if (!component || component->begun_ || !component->IsActiveAndEnabled()) continue;
    // Marked and cleared from the queue before the call, as the begin step may grow the list or
    // destroy the component.
    component->begun_ = true;
    impl.toBegin[i] = nullptr;
    if (auto begin = component->type_->Steps().begin) begin(component);
  }
  std::erase_if(impl.toBegin, [](const Ref<Component>& component) {
    Component* live = component.Get();
    // Components that were inactive or disabled stay queued for a later pass.
    return !live || live->begun_;
  });
}

void World::RunDueDestroys() {
  Impl& impl = *impl_;
  const double now = time_.Time();
  for (size_t i = 0; i < impl.delayedDestroys.size();) {
    Impl::PendingDestroy& pending = impl.delayedDestroys[i];
    if (pending.due > now) {
      ++i;
      continue;
    }
    if (pending.node) impl.destroyNodes.push_back(pending.node);
    if (pending.component) impl.destroyComponents.push_back(pending.component);
    // The index does not advance here, because the next request has moved into this place.
    impl.delayedDestroys.erase(impl.delayedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void World::RunDestroys() {
  Impl& impl = *impl_;
  // Destroy steps may destroy more: keep going until nothing is pending.
  while (!impl.destroyComponents.empty() || !impl.destroyNodes.empty()) {
    // Takes the current batch out first, so requests made by destroy steps go to a fresh list and
    // are handled in the next round.
    auto components = std::move(impl.destroyComponents);
    impl.destroyComponents.clear();
    for (const Ref<Component>& component : components) {
      if (Component* live = component.Get()) live->node_->RemoveNow(live);
    }
    auto nodes = std::move(impl.destroyNodes);
    impl.destroyNodes.clear();
    for (const Ref<Node>& node : nodes) {
      if (Node* live = node.Get()) DestroyNow(live);
    }
  }
}

// ---- the application's life ----

namespace {
void CollectLive(std::span<Node* const> nodes, std::vector<Ref<Component>>& out) {
  for (Node* node : nodes) {
    if (!node->ActiveInHierarchy()) continue;
    // Disabled components are collected too; ForEachLive filters them when their turn comes, so
    // one enabled by an earlier visit still gets the event.
    for (const auto& component : node->Components()) out.emplace_back(component.get());
    CollectLive(node->Children(), out);
  }
}

// Application events go to every live component in execution order, then hierarchy order.
template <class F>
void ForEachLive(std::span<Node* const> roots, F&& visit) {
  std::vector<Ref<Component>> live;
  CollectLive(roots, live);
  // A stable sort keeps hierarchy order among equal execution orders. It runs before the first
  // visit, while the collected components still exist.
  std::stable_sort(live.begin(), live.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a->Type().ExecutionOrder() < b->Type().ExecutionOrder();
  });
  for (const Ref<Component>& component : live) {
    if (Component* each = component.Get(); each && each->IsActiveAndEnabled()) visit(each);
  }
}
}  // namespace

void World::SendAppPause(bool paused) {
  ForEachLive(roots_, [paused](Component* component) {
    if (auto step = component->Type().Steps().appPause) step(component, paused);
  });
}

void World::SendAppFocus(bool focused) {
  ForEachLive(roots_, [focused](Component* component) {
    if (auto step = component->Type().Steps().appFocus) step(component, focused);
  });
}

void World::SendAppQuit() {
  // Set before the steps run, so they already see that quitting was requested.
  quitRequested_ = true;
  ForEachLive(roots_, [](Component* component) {
    if (auto step = component->Type().Steps().appQuit) step(component);
  });
}

void World::NotifySceneLoaded() {
  ForEachLive(roots_, [](Component* component) {
    if (auto step = component->Type().Steps().sceneLoaded) step(component);
  });
}

// ---- determinism ----

namespace {
void HashBytes(uint64_t& hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    // The FNV-1a scheme: xor in a byte, then multiply, with overflow wrapping as unsigned
    // arithmetic does. The result depends on the order of the bytes.
    hash ^= bytes[i];
    hash *= 0x100000001B3ull;
  }
}
void HashTree(uint64_t& hash, const Node* node) {
  if (!node->ActiveInHierarchy()) return;
  const Vec3 position = node->Position();
  const Quat rotation = node->Rotation();
  // Hashes the raw bytes, so the smallest difference in a value changes the result. Inactive
  // subtrees contribute nothing.
  HashBytes(hash, &position, sizeof(position));
  HashBytes(hash, &rotation, sizeof(rotation));
  for (const Node* child : node->Children()) HashTree(hash, child);
}
}  // namespace

std::vector<std::pair<Name, uint32_t>> World::UnreceivedMessages() const {
  std::vector<std::pair<Name, uint32_t>> out(impl_->unreceived.begin(), impl_->unreceived.end());
  // Sorted by text, so the report does not depend on the order in which the container holds its
  // entries.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first.Text() < b.first.Text(); });
  return out;
}

uint64_t World::PoseHash() const {
  uint64_t hash = 0xCBF29CE484222325ull;
  // Roots and children are hashed in list order, so two worlds match when their active nodes have
  // the same poses in the same sequence. Names do not count.
  for (const Node* root : roots_) HashTree(hash, root);
  return hash;
}

}  // namespace engine
