#pragma once

#include "engine/base/log.h"

// The readers' own complaints about bad input come by the thousand: only the sanitizers speak during a fuzz run.
inline void QuietLog() {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)quiet;
}
