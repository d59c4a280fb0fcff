/*
 * Serves small allocations from per-thread free lists, one for each 64-byte size class. ClassOf
 * picks the list; Allocate pops a block or makes one, Free pushes it back, and Reserve fills the
 * list ahead of need. Sizes past the last class go straight to the heap.
 */
#include "engine/core/BlockPool.h"

#include <new>

namespace engine {
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;  // the sanitizer must see every block's lifetime
#else
constexpr bool kPool = true;
#endif

// The link lives in the free block's own first bytes, so freeing overwrites what was stored there.
struct FreeBlock {
  FreeBlock* next;
};
struct Lists {
  FreeBlock* heads[kClasses] = {};
  std::size_t made[kClasses] = {};  // blocks made of each class, never given back until the end
  bool alive = true;                // blocks freed after the lists themselves go straight back
  ~Lists() {
    alive = false;
    for (FreeBlock*& head : heads) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};
thread_local Lists lists;

// Rounds up: 1 to 64 bytes give class 1, 65 gives 2. Size 0 counts as class 1, so class 0 stays
// empty; 1984 is the largest pooled size.
std::size_t ClassOf(std::size_t size) { return (size ? size + kGrain - 1 : kGrain) / kGrain; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t k = ClassOf(size);
  if (!kPool || k >= kClasses || !lists.alive) return ::operator new(size);
  if (FreeBlock* f = lists.heads[k]) {
    lists.heads[k] = f->next;
    return f;
  }
  ++lists.made[k];
  // The full class size, not `size`, so a later request for any size in the class can reuse the
  // block.
  return ::operator new(k* kGrain);
}

void BlockPool::Reserve(std::size_t size, std::size_t count) {
  const std::size_t k = ClassOf(size);
  if (!kPool || k >= kClasses || !lists.alive) return;
  for (; lists.made[k] < count; ++lists.made[k]) {
    auto* f = static_cast<FreeBlock*>(::operator new(k* kGrain));
    f->next = lists.heads[k];
    lists.heads[k] = f;
  }
}

std::size_t BlockPool::BlockSize(std::size_t size) {
  const std::size_t k = ClassOf(size);
  return k < kClasses ? k * kGrain : 0;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t k = ClassOf(size);
  if (!kPool || k >= kClasses || !lists.alive) {
    ::operator delete(block);
    return;
  }
  auto* f = static_cast<FreeBlock*>(block);
  f->next = lists.heads[k];
  lists.heads[k] = f;
}

}  // namespace engine
