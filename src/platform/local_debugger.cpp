#include "platform/debugger.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace platform {
namespace {

// A process being traced names its tracer in its status; no tracer is the id 0.
bool DebuggerAttached() {
#if defined(__linux__)
  std::ifstream status("/proc/self/status");
  std::string line;
  constexpr std::string_view kTracer = "TracerPid:";
  while (std::getline(status, line)) {
    if (line.rfind(kTracer, 0) == 0) return std::strtol(line.c_str() + kTracer.size(), nullptr, 10) != 0;
  }
#endif
  return false;
}

}  // namespace

void BreakIntoDebugger() {
  if (DebuggerAttached()) std::raise(SIGTRAP);
}

}  // namespace platform
