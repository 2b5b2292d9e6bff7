#pragma once
// Counts heap allocations, so a benchmark can report allocations per frame.
// Include in exactly one source file of a benchmark program: it replaces the
// global operator new and its matching deletes.
// g++ sees these deletes free memory that "new" returned and warns, not
// knowing that this very new is malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

namespace Bench {
inline std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
  Bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
