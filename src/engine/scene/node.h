#pragma once

#include "engine/base/math.h"
#include "engine/base/name.h"
#include "engine/scene/arg.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// A scene object: a named transform in a tree, with components. Created and destroyed only through its World.
///
/// Activation: `SetActive` sets the object's own flag. When that changes whether it and its descendants are active
/// in the hierarchy, their components' creation and enable steps (or disable steps) run at once, inside the call,
/// object by object in hierarchy order, each object's components in order; those steps may themselves activate,
/// create and destroy. Deactivating ends the routines of the components on the objects that go inactive.
class Node final : public Object {
 public:
  ~Node() override;

  World& GetWorld() const { return *world_; }
  const std::string& GetName() const { return name_; }
  void SetName(std::string_view name);
  Name Tag() const { return tag_; }
  void SetTag(Name tag);
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// Survives single scene loads, with its descendants. A marked object under a parent that is unloaded moves to the
  /// top level first.
  void SetPersistent(bool persistent = true);
  bool Persistent() const { return persistent_; }
  /// The scene file this object came from ("" for objects made in code).
  const std::string& SceneName() const { return scene_; }

  // ---- the tree ----
  Node* Parent() const { return parent_; }
  /// Re-parents; with `keepWorldPose`, the world position, rotation and scale stay as they were.
  void SetParent(Node* parent, bool keepWorldPose = true);
  std::span<Node* const> Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int index) const { return children_[index]; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  /// The descendant at a path of names ("Panel/Button"), active or not; null when none.
  Node* FindChild(std::string_view path) const;
  /// The path from the top of the tree ("/UI/StartPage").
  std::string Path() const;
  bool IsChildOf(const Node* ancestor) const;

  // ---- the transform ----
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  Vec3 LocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

  Vec3 Position() const;
  Quat Rotation() const;
  /// The world scale, ignoring any shear of rotated parents.
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 Right() const;
  Vec3 Up() const;
  Vec3 Forward() const;
  /// Local to world, current straight after any move of this object or an ancestor.
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  /// Moves by `offset`, in world axes or in the object's own.
  void Translate(const Vec3& offset, bool inWorldSpace = false);
  /// Rotates by Euler angles, about the object's own axes or the world's.
  void Rotate(const Vec3& degrees, bool inWorldSpace = false);
  void LookAt(const Vec3& target, const Vec3& up = kUp);

  /// Raised by any change of this object's pose or an ancestor's; whoever reads it clears it.
  bool HasChanged() const { return changed_; }
  void ClearChanged() { changed_ = false; }
  /// A number that grows with every change of the world pose, for caches.
  uint32_t PoseVersion() const;

  // ---- components ----
  std::span<const std::unique_ptr<Component>> Components() const { return components_; }
  /// The first component of type T or derived from it, enabled or not; null when none.
  template <class T>
  T* Get() const;
  Component* Get(const TypeInfoBase& type) const;
  template <class T>
  void GetAll(std::vector<T*>& out) const;
  /// In this object or its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const;
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetInParent() const;
  /// Adds a component; if the object is active, its creation and enable steps run before this returns.
  template <class T>
  T* Add();
  Component* Add(const TypeInfoBase& type);
  /// Destroys a component now: its disable and destroy steps run before this returns.
  void RemoveNow(Component* component);

  // ---- messages ----
  /// Calls the handler of `message` on every component of this object that has one, in component order,
  /// synchronously. Disabled components receive it; an inactive object does not. Returns whether any did; with
  /// `requireReceiver`, none is a logged error.
  bool Send(Name message, const Arg& arg = {}, bool requireReceiver = false);
  /// The same for this object and all its active descendants, over a snapshot of the tree taken first.
  bool Broadcast(Name message, const Arg& arg = {}, bool requireReceiver = false);
  /// The same for this object and its ancestors.
  bool SendUpwards(Name message, const Arg& arg = {}, bool requireReceiver = false);

 private:
  friend class World;
  friend class SceneLoader;  // records the scene file each object came from
  explicit Node(World& world, std::string_view name);
  void MarkPoseDirty();
  void CollectActive(std::vector<std::pair<Node*, ObjectId>>& out);

  World* world_;
  uint32_t storeIndex_ = 0;  // position in the World's store
  std::string name_;
  std::string scene_;
  Name tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;
  bool destroying_ = false;
  mutable bool changed_ = true;
  mutable bool worldDirty_ = true;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // owned by the World
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1};
  mutable uint32_t poseVersion_ = 0;
};

// ---- templates ----

template <class T>
T* Node::Get() const {
  return static_cast<T*>(Get(TypeOf<T>()));
}

template <class T>
void Node::GetAll(std::vector<T*>& out) const {
  const TypeInfoBase& type = TypeOf<T>();
  for (const auto& component : components_) {
    if (component->Type().IsA(type)) out.push_back(static_cast<T*>(component.get()));
  }
}

template <class T>
T* Node::GetInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = Get<T>()) return own;
  for (Node* child : children_) {
    if (T* found = child->GetInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
void Node::GetAllInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetAll<T>(out);
  for (Node* child : children_) child->GetAllInChildren<T>(out, includeInactive);
}

template <class T>
T* Node::GetInParent() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (T* found = node->Get<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Node::Add() {
  return static_cast<T*>(Add(TypeOf<T>()));
}

template <class T>
T* Component::Get() const {
  return node_->Get<T>();
}

}  // namespace engine
