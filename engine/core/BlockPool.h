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
  // Makes sure the pool has made at least `count` blocks of `size`'s class (in use or free),
  // making the missing ones now: for a bounded number of things a level will hold at once, so
  // its first busy moment finds them ready. Nothing for sizes past the pool.
  static void Reserve(std::size_t size, std::size_t count);
  // The size of the blocks `size` is served from; 0 past the pool.
  [[nodiscard]] static std::size_t BlockSize(std::size_t size);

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
