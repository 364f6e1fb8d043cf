/*
 * Calls and scripts from the game only pile up in public lists for a test to inspect, and nothing
 * replies by itself. Replies go the other way, when the test sends a notice into the world it
 * passes in.
 */
#include "platform/scripted_page_bridge.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace platform {

void ScriptedPageBridge::CallFunction(std::string_view function, const std::vector<std::string>& arguments) {
  calls.push_back({std::string(function), arguments});
}

void ScriptedPageBridge::Evaluate(std::string_view script) { scripts.emplace_back(script); }

bool ScriptedPageBridge::Notify(engine::World& world, std::string_view id, std::string_view payload) const {
  std::string notice(id);
  // The newline stays even with an empty payload: the id "ads" alone gives "ads\n".
  notice += '\n';
  notice += payload;
  return NotifyRaw(world, notice);
}

bool ScriptedPageBridge::NotifyRaw(engine::World& world, std::string_view notice) const {
  engine::Node* target = world.Find(kNoticeTarget);
  if (!target) return false;
  target->Send(engine::Name(kNoticeMessage), notice);
  return true;
}

std::vector<ScriptedPageBridge::Call> ScriptedPageBridge::ServiceCalls() const {
  std::vector<Call> out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [](const Call& call) {
    const bool console = call.function == "console.log";
    // Only the first argument is compared, so a trace line is dropped whichever function carries
    // it.
    const bool trace = !call.arguments.empty() && call.arguments[0] == "flashtracer";
    return !console && !trace;
  });
  return out;
}

}  // namespace platform
