#include "engine/base/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_info.h"
#include "engine/scene/world.h"

#include <unordered_map>

namespace engine {

namespace {

// The originals of a copied tree and their copies; anything else maps to itself.
class CloneMap final : public CloneContext {
 public:
  void Add(const Object& original, Object& copy) { copies_[&original] = &copy; }
  Object* Map(Object* original) const override {
    if (!original) return nullptr;
    auto found = copies_.find(original);
    return found == copies_.end() ? original : found->second;
  }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

struct ComponentCopy {
  const Component* original;
  Component* copy;
};

// Copies the objects and adds the components; their fields wait until every copy exists, so that references
// between them can be remapped.
Node* CopyTree(World& world, const Node& original, Node* parent, CloneMap& map,
               std::vector<ComponentCopy>& components) {
  Node* copy = world.CreateNode(original.GetName(), parent);
  copy->SetActive(parent ? original.ActiveSelf() : false);
  copy->SetTag(original.Tag());
  copy->SetLayer(original.Layer());
  copy->SetLocalPosition(original.LocalPosition());
  copy->SetLocalRotation(original.LocalRotation());
  copy->SetLocalScale(original.LocalScale());
  map.Add(original, *copy);
  for (const auto& component : original.Components()) {
    Component* added = copy->Add(component->Type());
    if (!added) {
      Log::Error("cannot copy the {} of '{}'", component->Type().TypeName(), original.GetName());
      continue;
    }
    added->SetEnabled(component->Enabled());
    map.Add(*component, *added);
    components.push_back({component.get(), added});
  }
  for (const Node* child : original.Children()) CopyTree(world, *child, copy, map, components);
  return copy;
}

}  // namespace

Node* SceneLoader::Clone(const Node& original, Node* parent, const Vec3* position, const Quat* rotation) {
  Ref<Node> copy;
  {
    World::ActivationBatch batch(world_);
    CloneMap map;
    std::vector<ComponentCopy> components;
    // Built at the top level and inactive, then moved: the original may be the new parent or contain it.
    Node* root = CopyTree(world_, original, nullptr, map, components);
    for (const ComponentCopy& pair : components) pair.copy->Type().CopyFields(pair.copy, pair.original, map);
    if (parent) root->SetParent(parent, false);
    if (position && rotation) {
      root->SetPositionAndRotation(*position, *rotation);
    }
    root->SetActive(original.ActiveSelf());
    copy = root;
  }
  return copy.Get();
}

Node* World::Clone(const Node& original, Node* parent) {
  return SceneLoader::Of(*this).Clone(original, parent, nullptr, nullptr);
}

Node* World::Clone(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
  return SceneLoader::Of(*this).Clone(original, parent, &position, &rotation);
}

}  // namespace engine
