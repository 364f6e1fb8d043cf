/*
 * Logs a failed check, with a message line only when there is a message, and then breaks into the
 * debugger, so the report precedes the stop.
 */
#include "game/core/asserts.h"

#include "engine/base/log.h"
#include "platform/debugger.h"

namespace KVX::Core {

void Asserts::Fail(const std::source_location& where, std::string_view message) {
  if (message.empty()) {
    engine::Log::Error("assertion failed @ {} ({})", where.file_name(), where.line());
  } else {
    engine::Log::Error("assertion failed @ {} ({})\nmessage: {}", where.file_name(), where.line(), message);
  }
  platform::BreakIntoDebugger();
}

}  // namespace KVX::Core
