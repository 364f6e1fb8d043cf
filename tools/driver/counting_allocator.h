#pragma once

#include <cstdint>

namespace driver {

/// Allocations through the global operator new made so far by the calling thread. The driver replaces operator new
/// to count them; the game's binary keeps the standard one.
uint64_t AllocationsOnThisThread();

}  // namespace driver
