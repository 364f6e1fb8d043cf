/*
 * Keeps one log state for the whole process: a write counts errors, echoes to standard error when
 * the level is high enough, then hands the text to the sink if one is set.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  Log::Sink sink;
  int errors = 0;
  LogLevel consoleLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  // Counted before the console filter, so an error counts even when the console hides it.
  if (level == LogLevel::Error) ++state.errors;
  if (level >= state.consoleLevel) {
    // The precision bounds the print, because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s: %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (state.sink) state.sink(level, text);
}

int Log::ErrorCount() { return State().errors; }

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

void Log::SetConsoleLevel(LogLevel minimum) { State().consoleLevel = minimum; }

void Log::Reset() {
  State().errors = 0;
  State().sink = nullptr;
  State().consoleLevel = LogLevel::Info;
}

}  // namespace engine
