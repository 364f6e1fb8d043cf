/*
 * Sends an argument to a list of objects by method name, and lets handlers change that list while
 * it is being walked. Deliver() walks it under invokeGuard; meanwhile removals only collect
 * positions in indicesToRemove and additions go to the end, so those positions stay correct.
 * ApplyRemovals() erases the marked entries on the next add, remove or delivery made outside a
 * walk, so Targets() can still show them until then. The codec at the end reads targets from scene
 * files and copies them for clones.
 */
#include "game/core/signal.h"

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/type_info.h"

#include <algorithm>

namespace KVX::Core {

void Signal::Describe(engine::TypeInfo<Signal>& type) {
  type.Field("targets", &Signal::targets).Field("argType", &Signal::argType);
}

// Erasing runs from the highest position down, so that the lower ones still point at the right
// entries. Duplicates are dropped first, since an entry can be marked twice in one delivery: marks
// {3, 1, 3} become {1, 3}, then entry 3 is erased, then entry 1.
void Signal::ApplyRemovals() {
  if (indicesToRemove.empty()) return;
  std::sort(indicesToRemove.begin(), indicesToRemove.end());
  indicesToRemove.erase(std::unique(indicesToRemove.begin(), indicesToRemove.end()), indicesToRemove.end());
  for (auto index = indicesToRemove.rbegin(); index != indicesToRemove.rend(); ++index) {
    if (*index < static_cast<int>(targets.size())) targets.erase(targets.begin() + *index);
  }
  indicesToRemove.clear();
}

void Signal::AddTarget(engine::Node* object, engine::Name method) {
  if (!invokeGuard) ApplyRemovals();
  targets.emplace_back(object, method);
}

template <class Match>
void Signal::RemoveWhere(Match&& match) {
  // A pair that is removed and then added again during one delivery survives, because the new
  // entry has a position of its own without a mark.
  if (invokeGuard) {
    for (size_t i = 0; i < targets.size(); ++i) {
      if (match(targets[i])) indicesToRemove.push_back(static_cast<int>(i));
    }
    return;
  }
  // Older marks have to be applied before anything is erased here, or they would point at other
  // entries afterwards.
  ApplyRemovals();
  for (size_t i = targets.size(); i-- > 0;) {
    if (match(targets[i])) targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Signal::RemoveTarget(engine::Node* object, engine::Name method) {
  RemoveWhere([&](const SignalTarget& target) { return target.target.Key() == object && target.method == method; });
}

void Signal::RemoveTarget(engine::Node* object) {
  RemoveWhere([&](const SignalTarget& target) { return target.target.Key() == object; });
}

void Signal::RemoveAllTargets() {
  RemoveWhere([](const SignalTarget&) { return true; });
}

void Signal::Invoke() { Deliver(engine::Arg()); }

namespace {

/// Calls the handler of `method` on each component of an object that is inactive, as a message would if it were
/// active.
void DeliverToInactive(engine::Node& object, engine::Name method, const engine::Arg& arg) {
  const engine::ObjectId id = object.Id();
  for (size_t i = 0; i < object.Components().size(); ++i) {
    engine::Component* component = object.Components()[i].get();
    if (const engine::HandlerInfo* handler = component->Type().FindHandler(method)) {
      handler->invoke(component, *handler, arg);
      // The handler may have destroyed the object, after which its component list must not be
      // read; the id was taken before the loop for this check.
      if (!engine::Object::IsAlive(id)) return;
    }
  }
}

}  // namespace

void Signal::Deliver(const engine::Arg& arg, const engine::Node* hidden) {
  // Marks are positions in the list, so they are applied only outside every delivery of this signal.
  if (!invokeGuard) ApplyRemovals();
  invokeGuard = true;
  ++deliveries;
  // Targets added by a handler are served from the next delivery on.
  const size_t count = targets.size();
  for (size_t i = 0; i < count && i < targets.size(); ++i) {
    const SignalTarget target = targets[i];  // a copy: the list may grow while the message runs
    // A target whose object was destroyed without being removed is passed over.
    engine::Node* object = target.target.Get();
    if (!object) continue;
    if (hidden && !object->ActiveInHierarchy() && (object == hidden || object->IsChildOf(hidden))) {
      DeliverToInactive(*object, target.method, arg);
    } else {
      object->Send(target.method, arg);
    }
  }
  if (--deliveries == 0) invokeGuard = false;
}

}  // namespace KVX::Core

namespace engine {

bool FieldCodec<KVX::Core::SignalTarget>::ParseText(std::string_view, KVX::Core::SignalTarget&, LoadContext& context) {
  context.Error("a signal target is written as <item node=\"...\" method=\"...\"/>");
  return false;
}

bool FieldCodec<KVX::Core::SignalTarget>::ParseElement(const XmlElement& element, KVX::Core::SignalTarget& out,
                                                       LoadContext& context) {
  const auto node = element.Attribute("node");
  const auto method = element.Attribute("method");
  if (!node || !method || method->empty()) {
    context.Error(element, "a signal target needs both node and method");
    return false;
  }
  out.method = Name(*method);
  // The callback keeps a reference to `out`, so `out` must stay at its address until the node has
  // been resolved.
  context.ResolveNode(*node, [&out](Node* target) { out.target = target; });
  context.CheckHandler(*node, *method);
  return true;
}

void FieldCodec<KVX::Core::SignalTarget>::Copy(KVX::Core::SignalTarget& to, const KVX::Core::SignalTarget& from,
                                               const CloneContext& clone) {
  to.target = static_cast<Node*>(clone.Map(from.target.Get()));
  to.method = from.method;
}

}  // namespace engine
