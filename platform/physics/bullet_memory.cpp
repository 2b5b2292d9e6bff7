// Bullet allocates small working arrays afresh as collision pairs come and
// go: each new pair of compound bodies builds hash tables and child
// algorithms, each ended one frees them, many times a frame while ragdolls
// fall. Blocks freed here are kept in lists by size and handed out again, so
// a running world stops asking the heap for memory once it has seen its
// busiest moment, and asks seldom on the way there. Bullet runs on the game's one thread.
#include "platform/physics/world_internal.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace Engine {

namespace {

// Each block starts with its size class; the header keeps the caller's part
// as aligned as malloc's own.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr int kClasses = 9;  // 32 bytes to 8 KiB, doubling; larger blocks go to the heap each time

struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* freeLists[kClasses] = {};

// A size class that runs dry takes a slab of blocks at once, so a new busiest
// moment costs one heap allocation rather than one a block. At most a slab a
// class lies unused.
constexpr std::size_t kSlab = 16 * 1024;

void Refill(int c) {
  const std::size_t size = kSmallest << c;
  const std::size_t count = kSlab / size;  // the largest class still gets two
  char* slab = static_cast<char*>(std::malloc(size * count));
  if (!slab) return;
  for (std::size_t i = count; i-- > 0;) {
    auto* f = reinterpret_cast<FreeBlock*>(slab + i * size);
    f->next = freeLists[c];
    freeLists[c] = f;
  }
}

int ClassOf(std::size_t total) {
  int c = 0;
  for (std::size_t size = kSmallest; size < total && c < kClasses; size <<= 1) ++c;
  return c;
}

void* Allocate(std::size_t size) {
  const int c = ClassOf(size + kHeader);
  char* block = nullptr;
  if (c == kClasses) {
    block = static_cast<char*>(std::malloc(size + kHeader));
  } else {
    if (!freeLists[c]) Refill(c);
    if (!freeLists[c]) return nullptr;
    block = reinterpret_cast<char*>(freeLists[c]);
    freeLists[c] = freeLists[c]->next;
  }
  if (!block) return nullptr;
  *reinterpret_cast<int*>(block) = c;
  return block + kHeader;
}

void Free(void* p) {
  if (!p) return;
  char* block = static_cast<char*>(p) - kHeader;
  const int c = *reinterpret_cast<int*>(block);
  if (c == kClasses) {
    std::free(block);
    return;
  }
  auto* f = reinterpret_cast<FreeBlock*>(block);
  f->next = freeLists[c];
  freeLists[c] = f;
}

}  // namespace

bool InstallBulletMemory() {
  btAlignedAllocSetCustom(Allocate, Free);
  return true;
}

}  // namespace Engine
