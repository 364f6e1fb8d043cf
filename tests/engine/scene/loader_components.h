#pragma once

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "probes.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

/// A link as scene data writes it: a target object, a method and a weight.
struct Link {
  TORVANE_RECORD(Link)
  Ref<Node> node;
  std::string method;
  float weight = 0;
  static void Describe(TypeInfo<Link>& type) {
    type.Field("node", &Link::node).Field("method", &Link::method).Field("weight", &Link::weight);
  }
};

/// A call written "path:Method", whose target must have a handler for the method: the shape of a signal.
struct Call {
  Ref<Node> node;
  std::string method;
};

}  // namespace engine::testing

template <>
struct engine::FieldCodec<engine::testing::Call> {
  static bool ParseText(std::string_view text, testing::Call& out, LoadContext& context) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    out.method = std::string(text.substr(colon + 1));
    context.ResolveNode(text.substr(0, colon), [&out](Node* node) { out.node = node; });
    context.CheckHandler(text.substr(0, colon), out.method);
    return true;
  }
  static void Copy(testing::Call& to, const testing::Call& from, const CloneContext& clone) {
    to.node = static_cast<Node*>(clone.Map(from.node.Get()));
    to.method = from.method;
  }
};

namespace engine::testing {

/// A component with a field of each kind the loader reads. At its creation it notes how many gauges the world
/// could already find, and it notes each scene load it hears of.
class Gauge : public Component {
  TORVANE_COMPONENT(Gauge, Component)

 public:
  static void Describe(TypeInfo<Gauge>& type);

  void OnCreate();
  void OnSceneLoaded() { Journal().push_back(GetNode()->GetName() + ":loaded"); }
  void Press() {}

  int count = 0;
  float speed = 0;
  std::string label;
  bool flag = false;
  Vec3 offset{0, 0, 0};
  Color tint;
  Lane lane = Lane::Left;
  std::vector<float> lanes;
  Ref<Node> target;
  Ref<Gauge> partner;
  std::vector<Link> links;
  Link main;
  Call onPress;
  std::shared_ptr<Prefab> prefab;

  int gaugesFoundAtCreate = -1;
  Node* targetAtCreate = nullptr;
};

/// Abstract: a scene cannot add it.
class Shape : public Component {
  TORVANE_COMPONENT(Shape, Component)

 public:
  virtual ~Shape() = 0;
};

}  // namespace engine::testing
