/*
 * Forwards analytics events to a static Java class through the bridge set by UseBridge. The public
 * overloads differ only in which optional parts they pass to CallAgent, which builds the argument
 * list and makes the call. Failures are logged or dropped and never reach the caller.
 */
#include "game/services/flurry_binding.h"

#include "engine/base/log.h"
#include "platform/java_bridge.h"

#include <memory>
#include <optional>

namespace KVX::Flurry {
namespace {

platform::JavaBridge* gBridge = nullptr;

/// A new map object on the Android side holding `params`, or null without one.
std::unique_ptr<platform::JavaObject> MakeMap(const FlurryBinding::Params& params) {
  std::unique_ptr<platform::JavaObject> map = gBridge->NewObject(FlurryBinding::kMapClass);
  if (!map) return nullptr;
  for (const auto& [key, value] : params) {
    // An entry that fails is logged and the rest still go in. A repeated key keeps its last value,
    // as a HashMap does.
    if (engine::Status put = map->CallVoid("put", {key, value}); !put) {
      engine::Log::Warning("An analytics parameter was not put: {}", put.Error());
    }
  }
  return map;
}

// The arguments' order and number select the Java method: name, then map, then flag, with absent
// parts left out. An empty but present params still sends an empty map.
void CallAgent(const std::string& method, const std::string& eventName,
               const std::optional<FlurryBinding::Params>& params, std::optional<bool> timed) {
  if (!gBridge) return;
  std::unique_ptr<platform::JavaClass> agent = gBridge->FindClass(FlurryBinding::kAgentClass);
  if (!agent) return;
  std::vector<platform::JavaValue> arguments{eventName};
  // Declared outside the block because the argument list holds only a plain pointer to the map,
  // which has to live until the call is made.
  std::unique_ptr<platform::JavaObject> map;
  if (params) {
    map = MakeMap(*params);
    // Without its map the event is not sent at all, rather than sent without parameters.
    if (!map) return;
    arguments.emplace_back(static_cast<const platform::JavaObject*>(map.get()));
  }
  if (timed) arguments.emplace_back(*timed);
  if (engine::Status called = agent->CallStatic(method, arguments); !called) {
    engine::Log::Warning("The analytics agent's {} failed: {}", method, called.Error());
  }
}

}  // namespace

// Only the address is kept, so the bridge must outlive its use here or be replaced with null
// first.
void FlurryBinding::UseBridge(platform::JavaBridge* bridge) { gBridge = bridge; }

void FlurryBinding::logEvent(const std::string& eventName) {
  CallAgent("logEvent", eventName, std::nullopt, std::nullopt);
}

void FlurryBinding::logEvent(const std::string& eventName, bool timed) {
  CallAgent("logEvent", eventName, std::nullopt, timed);
}

void FlurryBinding::logEvent(const std::string& eventName, const Params& eventParams) {
  CallAgent("logEvent", eventName, eventParams, std::nullopt);
}

void FlurryBinding::logEvent(const std::string& eventName, const Params& eventParams, bool timed) {
  CallAgent("logEvent", eventName, eventParams, timed);
}

void FlurryBinding::endTimedEvent(const std::string& eventName) {
  CallAgent("endTimedEvent", eventName, std::nullopt, std::nullopt);
}

void FlurryBinding::endTimedEvent(const std::string& eventName, const Params& newParams) {
  CallAgent("endTimedEvent", eventName, newParams, std::nullopt);
}

}  // namespace KVX::Flurry
