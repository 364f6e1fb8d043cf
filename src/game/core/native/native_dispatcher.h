#pragma once

#include "engine/scene/component.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// Routes the native side's callbacks: the message "dispatch" with a text "event|payload" goes to the callback
/// registered for the event. The text is split at the first "|" only; without one the payload is absent, not empty.
/// Messages for events with no callback are dropped.
class CallbackDispatcher : public engine::Component {
  TORVANE_COMPONENT(CallbackDispatcher, engine::Component)

 public:
  using Callback = std::function<void(const std::optional<std::string>& payload)>;

  static void Describe(engine::TypeInfo<CallbackDispatcher>& type);

  void dispatch(std::string message);
  /// Replaces any earlier callback of the event. A callback may register or remove events, itself included.
  void RegisterEvent(std::string_view name, Callback callback);
  void RemoveEvent(std::string_view name);

 private:
  std::map<std::string, Callback, std::less<>> events;
};

/// The dispatcher on the hidden object "__dispatcher", which serves the native alert. Made, persistent, by the first
/// Instance call: a user asks for it before the native side may answer.
class NativeDispatcher : public CallbackDispatcher {
  TORVANE_COMPONENT(NativeDispatcher, CallbackDispatcher)

 public:
  static constexpr std::string_view kObjectName = "__dispatcher";
  static NativeDispatcher* Instance();
  void OnCreate();
  void OnDestroy();

 private:
  inline static NativeDispatcher* instance = nullptr;
};

/// The same on "__objcdispatcher", for the news utilities of the other phone platform.
class ObjCDispatcher : public CallbackDispatcher {
  TORVANE_COMPONENT(ObjCDispatcher, CallbackDispatcher)

 public:
  static constexpr std::string_view kObjectName = "__objcdispatcher";
  static ObjCDispatcher* Instance();
  void OnCreate();
  void OnDestroy();

 private:
  inline static ObjCDispatcher* instance = nullptr;
};
