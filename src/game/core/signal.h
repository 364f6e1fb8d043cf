#pragma once

#include "engine/base/name.h"
#include "engine/scene/arg.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

namespace KVX::Core {

/// One receiver of a signal: an object and the method name sent to it.
struct SignalTarget {
  SignalTarget() = default;
  SignalTarget(engine::Node* object, engine::Name method) : target(object), method(method) {}

  engine::Ref<engine::Node> target;
  engine::Name method;
};

/// An event: a list of (object, method name) targets, delivered in the order they were added as messages by name,
/// with no receiver required. Targets removed during a delivery are only marked, and leave the list at the next
/// operation, so a target later in the list still receives the delivery in progress.
///
/// In a scene file a signal is an element whose <targets> hold <item node="..." method="..."/>; a method that the
/// target object cannot receive is reported with the file and line.
class Signal {
 public:
  TORVANE_RECORD(Signal)
  Signal() = default;
  static void Describe(engine::TypeInfo<Signal>& type);

  static Signal CreateVoid() { return Signal(); }
  template <class T>
  static Signal Create() {
    Signal signal;
    signal.argType = std::string(T::kTypeName);
    return signal;
  }
  template <class T>
  static Signal Create(std::string_view argTypeName) {
    Signal signal;
    signal.argType = std::string(argTypeName);
    return signal;
  }

  void AddTarget(engine::Node* object, engine::Name method);
  /// Removes every target with this object and method.
  void RemoveTarget(engine::Node* object, engine::Name method);
  /// Removes every target of this object.
  void RemoveTarget(engine::Node* object);
  void RemoveAllTargets();

  void Invoke();
  template <class V>
  void Invoke(const V& value) {
    Deliver(engine::ArgOf(value));
  }

  /// As Invoke, for the event of an object that is going out of sight (a popup's hide): targets on `hidden` or
  /// under it still receive it, though they were made inactive with it, so that the object's own handler runs.
  template <class V>
  void InvokeFromHidden(const V& value, const engine::Node* hidden) {
    Deliver(engine::ArgOf(value), hidden);
  }
  const std::vector<SignalTarget>& Targets() const { return targets; }
  const std::string& ArgType() const { return argType; }

 private:
  void Deliver(const engine::Arg& arg, const engine::Node* hidden = nullptr);
  void ApplyRemovals();
  template <class Match>
  void RemoveWhere(Match&& match);

  std::vector<SignalTarget> targets;
  std::string argType;  // describes the signal for the content; delivery never checks it
  bool invokeGuard = false;
  int deliveries = 0;  // nested deliveries of this same signal; the guard holds until the outermost ends
  std::vector<int> indicesToRemove;
};

}  // namespace KVX::Core

namespace engine {
/// A signal target also checks, once the file is built, that its object can receive its method.
template <>
struct FieldCodec<KVX::Core::SignalTarget> {
  static bool ParseText(std::string_view text, KVX::Core::SignalTarget& out, LoadContext& context);
  static bool ParseElement(const XmlElement& element, KVX::Core::SignalTarget& out, LoadContext& context);
  static void Copy(KVX::Core::SignalTarget& to, const KVX::Core::SignalTarget& from, const CloneContext& clone);
};
}  // namespace engine
