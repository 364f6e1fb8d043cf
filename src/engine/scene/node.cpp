/*
 * Implements the scene tree: parent links, activity, poses, components and message delivery. Local
 * position, rotation and scale are the stored truth; the world matrix is a cache that setters mark
 * dirty down the subtree and getters rebuild on demand. Activity has two levels, the node's own
 * flag and the state in the hierarchy, and changes to the latter go through the world's
 * ActivateSubtree and DeactivateSubtree. Messages reach components through handlers found by type,
 * and since a handler may change the tree, the delivery loops check liveness and activity again
 * after calling one.
 */
#include "engine/scene/node.h"

#include "engine/base/log.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/world.h"
#include "engine/scene/world_impl.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
// One counter serves all nodes, so each marking gets a number of its own and a changed version
// tells a reader that its copy of the pose is old.
uint32_t NextPoseVersion() {
  static uint32_t version = 0;
  return ++version;
}
}  // namespace

Node::Node(World& world, std::string_view name) : world_(&world), name_(name) {}

Node::~Node() = default;

void Node::SetName(std::string_view name) { name_ = name; }

void Node::SetTag(Name tag) {
  // Setting the same tag again must stop here, or the node would be taken out of the index and put
  // back at the end of its list. An empty tag is not indexed at all.
  if (tag == tag_) return;
  world_->impl_->UntagNode(this);
  tag_ = tag;
  if (!tag.Empty()) world_->impl_->byTag[tag].push_back(this);
}

void Node::SetLayer(int layer) { layer_ = layer; }

void Node::SetActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Under an inactive parent, switching on only records
  // the flag and the hierarchy state stays off.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (active && parentActive && !activeInHierarchy_) {
    world_->impl_->ActivateSubtree(*world_, this);
  } else if (!active && activeInHierarchy_) {
    world_->impl_->DeactivateSubtree(*world_, this);
  }
}

void Node::SetPersistent(bool persistent) { persistent_ = persistent; }

// ---- the tree ----

void Node::SetParent(Node* parent, bool keepWorldPose) {
  // Moving a node under itself or one of its descendants would close a loop, and the recursive
  // walks over parents and children would never end; such calls are ignored.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  Vec3 position{}, scale{};
  Quat rotation{};
  // The world pose has to be read before relinking, because these getters go through parent_.
  if (keepWorldPose) {
    position = Position();
    rotation = Rotation();
    scale = LossyScale();
  }
  auto& siblings = parent_ ? parent_->children_ : world_->roots_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = parent;
  (parent ? parent->children_ : world_->roots_).push_back(this);
  if (keepWorldPose) {
    const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
    // Division by axis undoes the parent's scale: a world scale of 6 under a parent of scale 2
    // becomes a local 3. An axis where the parent's scale is 0 is divided by 1 instead.
    localScale_ =
        Vec3(scale.x / (parentScale.x != 0 ? parentScale.x : 1), scale.y / (parentScale.y != 0 ? parentScale.y : 1),
             scale.z / (parentScale.z != 0 ? parentScale.z : 1));
    localRotation_ = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
  }
  // Needed even when the local values stay as they were, since the world matrix now builds on
  // another parent.
  MarkPoseDirty();
  // Activity is settled last, so whatever runs on activation already sees the new parent and pose.
  const bool shouldBeActive = activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
  if (shouldBeActive && !activeInHierarchy_) {
    world_->impl_->ActivateSubtree(*world_, this);
  } else if (!shouldBeActive && activeInHierarchy_) {
    world_->impl_->DeactivateSubtree(*world_, this);
  }
}

int Node::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
  auto& siblings = parent_ ? parent_->children_ : world_->roots_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The range is taken after the node has left the list: with four siblings three remain, so an
  // index of 10 becomes 3, the last place, and -1 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Walks the path step by step; "../Popup" goes to the parent, then to its child Popup. Empty steps
// and "." are skipped, so an empty path returns the node itself and a leading slash has no effect.
// Of several children with one name the first wins, with no return to the others if a later step
// fails. Going above a root gives null. Inactive children are found too.
Node* Node::FindChild(std::string_view path) const {
  const Node* node = this;
  while (!path.empty() && node) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      node = node->parent_;
      continue;
    }
    const Node* next = nullptr;
    for (const Node* child : node->children_) {
      if (child->name_ == step) {
        next = child;
        break;
      }
    }
    node = next;
  }
  return const_cast<Node*>(node);
}

std::string Node::Path() const {
  std::string path = parent_ ? parent_->Path() : std::string();
  path += '/';
  path += name_;
  return path;
}

// A node is not its own child here: the search starts at the parent.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* node = parent_; node; node = node->parent_) {
    if (node == ancestor) return true;
  }
  return false;
}

// ---- the transform ----

void Node::MarkPoseDirty() {
  // The walk does not stop at nodes that are already dirty, so every descendant gets its changed
  // flag and a fresh version each time. LocalToWorld relies on this: below a dirty node nothing
  // may be left clean.
  worldDirty_ = true;
  changed_ = true;
  poseVersion_ = NextPoseVersion();
  for (Node* child : children_) child->MarkPoseDirty();
}

uint32_t Node::PoseVersion() const { return poseVersion_; }

void Node::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  MarkPoseDirty();
}

void Node::SetLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkPoseDirty();
}

void Node::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkPoseDirty();
}

const Mat4& Node::LocalToWorld() const {
  if (worldDirty_) {
    // The parent's matrix is fetched through the same call, so dirty ancestors are rebuilt first
    // and a clean node never sits under a dirty one.
    const Mat4 local = Compose(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

Mat4 Node::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Node::Position() const { return Vec3(LocalToWorld()[3]); }

// Multiplied up the parent chain rather than taken out of the matrix, where scale would be mixed
// in.
Quat Node::Rotation() const { return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_; }

// A plain product per axis, which leaves out the skew that a rotated child gets under an unevenly
// scaled parent.
Vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Node::SetPosition(const Vec3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  MarkPoseDirty();
}

void Node::SetRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
  MarkPoseDirty();
}

// Does the work of both setters with a single dirty walk over the subtree.
void Node::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
  MarkPoseDirty();
}

Vec3 Node::Right() const { return Rotation() * kRight; }
Vec3 Node::Up() const { return Rotation() * kUp; }
Vec3 Node::Forward() const { return Rotation() * kForward; }

Vec3 Node::TransformPoint(const Vec3& local) const { return engine::TransformPoint(LocalToWorld(), local); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const { return engine::TransformPoint(WorldToLocal(), world); }

// Uses rotation alone, so unlike TransformPoint it keeps the vector's length and ignores position
// and scale.
Vec3 Node::TransformDirection(const Vec3& local) const { return Rotation() * local; }

Vec3 Node::InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

void Node::Translate(const Vec3& offset, bool inWorldSpace) {
  // A local offset is turned by the node's rotation but not scaled, so its length is in world
  // units in both modes.
  SetPosition(Position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

void Node::Rotate(const Vec3& degrees, bool inWorldSpace) {
  const Quat delta = FromEuler(degrees);
  if (inWorldSpace) {
    // The side of the product picks the axes: delta on the left turns about the world's axes, on
    // the right about the node's own.
    SetRotation(delta * Rotation());
  } else {
    SetLocalRotation(localRotation_ * delta);
  }
}

void Node::LookAt(const Vec3& target, const Vec3& up) { SetRotation(LookRotation(target - Position(), up)); }

// ---- components ----

Component* Node::Get(const TypeInfoBase& type) const {
  // Returns the first match in the order of adding; a component of a derived type counts as well.
  // One that is being removed is skipped, so its own destroy step can no longer find it here.
  for (const auto& component : components_) {
    if (component->type_->IsA(type) && !component->destroying_) return component.get();
  }
  return nullptr;
}

Component* Node::Add(const TypeInfoBase& type) {
  std::unique_ptr<Component> created = type.Create();
  if (!created) {
    Log::Error("cannot add {} to \"{}\": the type is abstract", type.TypeName(), Path());
    return nullptr;
  }
  Component* component = created.get();
  // Node and type are filled in before the component is indexed or its create step runs, as both
  // may depend on them.
  component->node_ = this;
  component->type_ = &type;
  components_.push_back(std::move(created));
  World::Impl& impl = *world_->impl_;
  impl.IndexComponent(component);
  // On an inactive node or inside a batch the component is only stored and indexed; its create
  // step does not run here.
  if (activeInHierarchy_ && impl.batchDepth == 0) {
    component->created_ = true;
    if (auto create = type.Steps().create) create(component);
    // The create step is free to disable the component, switch off the node or start a removal, so
    // each condition is read afresh after it.
    if (component->enabled_ && activeInHierarchy_ && !component->live_ && !component->destroying_)
      impl.GoLive(component);
  }
  return component;
}

void Node::RemoveNow(Component* component) {
  auto found = std::find_if(components_.begin(), components_.end(),
                            [component](const auto& owned) { return owned.get() == component; });
  if (found == components_.end()) return;
  World::Impl& impl = *world_->impl_;
  // Teardown keeps a fixed order: the component goes dead, its scheduled work stops, its destroy
  // step runs, and only then does it leave the index and the list that owns it.
  if (component->live_) impl.GoDead(*world_, component);
  world_->GetScheduler().StopAll(*component);
  component->destroying_ = true;
  // The destroy step pairs with the create step, so a component that was never created skips it.
  if (component->created_) {
    if (auto destroy = component->type_->Steps().destroy) destroy(component);
  }
  impl.UnindexComponent(component);
  // The destroy step may have changed the list: find it again.
  found = std::find_if(components_.begin(), components_.end(),
                       [component](const auto& owned) { return owned.get() == component; });
  if (found != components_.end()) components_.erase(found);
}

// ---- messages ----

namespace {
/// The handlers of one message by component type, remembered over one delivery walk: a broadcast meets the same
/// few types again and again. Types without any handler are skipped without a look-up.
class HandlerMemo {
 public:
  explicit HandlerMemo(Name message) : message_(message) {}

  const HandlerInfo* For(const TypeInfoBase& type) {
    if (type.Handlers().empty()) return nullptr;
    for (const Entry& entry : entries_) {
      if (entry.type == &type) return entry.handler;
    }
    const HandlerInfo* handler = type.FindHandler(message_);
    // A null result is stored too, sparing another search for types that do not handle this
    // message. The four slots are refilled in turn, so a fifth type replaces the first.
    entries_[next_] = {&type, handler};
    next_ = (next_ + 1) % entries_.size();
    return handler;
  }

 private:
  struct Entry {
    const TypeInfoBase* type = nullptr;
    const HandlerInfo* handler = nullptr;
  };
  Name message_;
  std::array<Entry, 4> entries_{};
  size_t next_ = 0;
};

bool Deliver(Node& node, const Arg& arg, HandlerMemo& memo) {
  bool received = false;
  // The id is copied first because a handler may destroy the node, after which only the id may be
  // used.
  const ObjectId id = node.Id();
  // The size is read on each pass, so a component added by a handler during the loop gets the
  // message as well.
  for (size_t i = 0; i < node.Components().size(); ++i) {
    Component* component = node.Components()[i].get();
    if (const HandlerInfo* handler = memo.For(component->Type())) {
      received = true;
      handler->invoke(component, *handler, arg);
      // Liveness is tested before the node is touched. A message that ends the loop here still
      // counts as received.
      if (!Object::IsAlive(id) || !node.ActiveInHierarchy()) break;
    }
  }
  return received;
}

bool Deliver(Node& node, Name message, const Arg& arg) {
  HandlerMemo memo(message);
  return Deliver(node, arg, memo);
}

void ReportNoReceiver(const Node& node, Name message) {
  Log::Error("message \"{}\" to \"{}\" has no receiver", message.Text(), node.Path());
}

/// Counts a message that reached nobody, and reports it when a receiver was required.
void NoteUnreceived(std::unordered_map<Name, uint32_t>& counts, const Node& node, Name message, bool requireReceiver) {
  // Counted whether or not a receiver was required; a message's first miss starts from 0.
  ++counts[message];
  if (requireReceiver) ReportNoReceiver(node, message);
}
}  // namespace

bool Node::Send(Name message, const Arg& arg, bool requireReceiver) {
  const bool received = activeInHierarchy_ && Deliver(*this, message, arg);
  // Reached only if no handler ran, so nothing in this call can have destroyed the node. An
  // inactive node counts as not receiving.
  if (!received) NoteUnreceived(world_->impl_->unreceived, *this, message, requireReceiver);
  return received;
}

bool Node::Broadcast(Name message, const Arg& arg, bool requireReceiver) {
  World::Impl& impl = *world_->impl_;
  if (!activeInHierarchy_) {
    NoteUnreceived(impl.unreceived, *this, message, requireReceiver);
    return false;
  }
  // Receivers may deactivate, re-parent, create and destroy: deliver over a snapshot of the active tree, taken in
  // hierarchy order. Each nesting depth has its own buffer, kept between broadcasts so that none allocates.
  if (impl.broadcastScratch.size() <= static_cast<size_t>(impl.broadcastDepth)) impl.broadcastScratch.emplace_back();
  auto& snapshot = impl.broadcastScratch[impl.broadcastDepth++];
  snapshot.clear();
  CollectActive(snapshot);
  bool received = false;
  HandlerMemo memo(message);
  for (const auto& [node, id] : snapshot) {
    // Earlier receivers may have destroyed or deactivated this node since the snapshot, and the id
    // check must come before the pointer is followed. Nodes created meanwhile are not in the
    // snapshot and get nothing.
    if (Object::IsAlive(id) && node->activeInHierarchy_) received |= Deliver(*node, arg, memo);
  }
  --impl.broadcastDepth;
  if (!received) NoteUnreceived(impl.unreceived, *this, message, requireReceiver);
  return received;
}

void Node::CollectActive(std::vector<std::pair<Node*, ObjectId>>& out) {
  // Parents come before their children. The node itself is added unchecked, so callers make sure
  // that it is active; an inactive child cuts off its whole branch.
  out.emplace_back(this, Id());
  for (Node* child : children_) {
    if (child->activeInHierarchy_) child->CollectActive(out);
  }
}

bool Node::SendUpwards(Name message, const Arg& arg, bool requireReceiver) {
  bool received = false;
  for (Node* node = this; node; node = node->parent_) {
    const Node* parent = node->parent_;
    // An inactive node is passed over, but the walk goes on to its ancestors.
    received |= node->activeInHierarchy_ && Deliver(*node, message, arg);
    // If a handler gave the node another parent, the walk ends, and neither the old nor the new
    // ancestors get the message.
    if (parent != node->parent_) break;
  }
  if (!received) NoteUnreceived(world_->impl_->unreceived, *this, message, requireReceiver);
  return received;
}

}  // namespace engine
