#pragma once

#include <cstdint>

namespace showcase {

/// Heap allocations made through operator new in this program so far. The test binary replaces the global
/// allocation functions with counting ones (allocation_counter.cpp).
uint64_t AllocationCount();

/// Called on every counted allocation; a debugger breakpoint here shows who allocates.
void OnAllocation();

}  // namespace showcase
