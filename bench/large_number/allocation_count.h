#pragma once
// Heap allocations of the whole process so far: the global operator new is replaced in
// allocation_count.cpp, and GMP's allocations are counted through its memory hooks.
#include <cstddef>

namespace pitfolk::bench {

std::size_t AllocationCount();
// Routes GMP's allocations through the counter; call before any GMP use.
void CountGmpAllocations();

}  // namespace pitfolk::bench
