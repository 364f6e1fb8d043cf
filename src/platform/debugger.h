#pragma once

namespace platform {

/// Stops the program in the debugger attached to it, as a breakpoint would; without one attached, nothing happens
/// and the program goes on.
void BreakIntoDebugger();

}  // namespace platform
