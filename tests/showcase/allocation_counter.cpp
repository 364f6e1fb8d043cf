// Counting replacements of the global allocation functions, for this test binary only.

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace showcase {
namespace {

// Constant-initialised, so it is ready even for allocations made while other globals are being
// constructed. Relaxed order is enough because no other data is published through the count.
std::atomic<uint64_t> allocations{0};

// Counts before asking for memory, so a failed attempt counts too. A zero size becomes one byte,
// since malloc(0) may return null and that would be thrown as bad_alloc.
void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  OnAllocation();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  OnAllocation();
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc expects a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 * 64
  // = 128. Zero stays zero here, and the call below then asks for one full alignment unit.
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
  throw std::bad_alloc();
}

}  // namespace

uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

// Out of line and not optimised away, so that a breakpoint can stop on it.
[[gnu::noinline]] void OnAllocation() { asm volatile(""); }

}  // namespace showcase

void* operator new(std::size_t size) { return showcase::Allocate(size); }
void* operator new[](std::size_t size) { return showcase::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return showcase::AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return showcase::AllocateAligned(size, alignment);
}
// Memory from malloc and aligned_alloc alike goes back through free, so every form of delete can
// ignore its size and alignment arguments.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
