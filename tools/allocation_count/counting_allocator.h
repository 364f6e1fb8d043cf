#pragma once

#include <cstdint>

namespace allocation_count {

/// Allocations through the global operator new made so far by the calling thread. Programs that link this library
/// (the driver, the tests that prove a steady frame allocates nothing) replace operator new to count them; the game
/// keeps the standard one. The game's frame runs on one thread; the software renderer and the sound mixer allocate
/// on threads of their own, which are not ours to count.
uint64_t AllocationsOnThisThread();

/// Called on every counted allocation; a breakpoint here finds where one comes from.
void OnAllocation();

}  // namespace allocation_count
