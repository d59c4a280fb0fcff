#pragma once
// Small blocks by size class (multiples of 64 bytes up to 2 KiB), kept once freed and handed out
// again: for things the game makes and drops all the time in a few sizes (coroutine frames,
// tweens), so a level that has reached its peak allocates nothing more. Main thread only (each
// thread has its own lists). Under the address sanitizer every block goes straight to the heap,
// so it still sees each lifetime.
#include <cstddef>

namespace engine {

class BlockPool {
 public:
  static void* Allocate(std::size_t size);
  // `size` is the one the block was allocated with.
  static void Free(void* block, std::size_t size) noexcept;

  // A standard allocator over the pool, for std::allocate_shared and containers.
  template <class T>
  struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
      return true;
    }
  };
};

}  // namespace engine
