/*
 * Replaces the global operator new and delete of the program that links it, so that each request
 * raises a counter belonging to the calling thread. The new forms funnel into two helpers, one of
 * them for explicit alignments, which count the request and then take memory from the C heap.
 * Every delete form is a plain free, since that takes back what either helper handed out. To cost
 * a stretch of code, subtract two readings taken on the same thread.
 */
#include "allocation_count/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace {
// Starts as a constant, so it is ready for allocations made by static initialisers, and being per
// thread it needs no lock.
thread_local uint64_t tAllocations = 0;

void* Allocate(std::size_t size) {
  // Counted before the memory is asked for, so a request that fails counts too.
  ++tAllocations;
  allocation_count::OnAllocation();
  // malloc(0) may return null, which OrThrow would take for exhausted memory.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  ++tAllocations;
  allocation_count::OnAllocation();
  const auto align = static_cast<std::size_t>(alignment);
  // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become (100 + 63)
  // / 64 * 64 = 128.
  const std::size_t rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void* OrThrow(void* memory) {
  if (!memory) throw std::bad_alloc();
  return memory;
}
}  // namespace

uint64_t allocation_count::AllocationsOnThisThread() { return tAllocations; }

// Out of line and not optimised away, so that a breakpoint can stop on it.
[[gnu::noinline]] void allocation_count::OnAllocation() { asm volatile(""); }

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
// The nothrow forms skip OrThrow, because their callers expect null on failure.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return OrThrow(AllocateAligned(size, alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return OrThrow(AllocateAligned(size, alignment)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
