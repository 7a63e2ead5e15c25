// Kept apart from the benchmarks so the compiler never pairs an inlined new with a free.
#include "allocation_count.h"

#include <gmp.h>

#include <cstdlib>
#include <new>

namespace {

// C++ new and GMP's allocator both add to one running total before taking memory from malloc or
// realloc, so the difference between two readings is the number of requests made in between; frees
// leave it unchanged.
std::size_t g_allocations = 0;

void* CountedAlloc(std::size_t size) {
  ++g_allocations;
  return std::malloc(size);
}
void* CountedRealloc(void* p, std::size_t, std::size_t size) {
  ++g_allocations;
  return std::realloc(p, size);
}
void CountedFree(void* p, std::size_t) {
  std::free(p);
}

}  // namespace

namespace pitfolk::bench {

std::size_t AllocationCount() {
  return g_allocations;
}

void CountGmpAllocations() {
  mp_set_memory_functions(CountedAlloc, CountedRealloc, CountedFree);
}

}  // namespace pitfolk::bench

void* operator new(std::size_t size) {
  ++g_allocations;
  // malloc(0) may return null, which would be taken for exhausted memory, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Adds nothing itself: the scalar form counts the request.
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
