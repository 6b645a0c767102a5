#pragma once
// Memory for many long-lived objects of a few sizes (the world's actors). A walk over ten
// thousand players touches one line of each; spread over ordinary pages, each of those costs a
// miss in the address translation cache as well. The pool takes its memory in blocks that the
// kernel is asked to back with huge pages, places every object on a cache line boundary, and
// keeps freed memory for the next object of the same size (actors come and go all day, in a
// few sizes).
#include <cstddef>
#include <mutex>
#include <vector>

class ObjectPool {
public:
  static constexpr std::size_t kBlockSize = 2u << 20;  // one huge page
  static constexpr std::size_t kAlign = 64;            // one cache line
  // Larger objects come from the ordinary heap.
  static constexpr std::size_t kLargest = 256u << 10;

  ObjectPool() = default;
  // The blocks are given back; every object must have been freed.
  ~ObjectPool();
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // Memory for an object of that size, aligned to kAlign; throws std::bad_alloc when none.
  void* allocate(std::size_t size);
  // Gives back what allocate gave for the same size.
  void deallocate(void* p, std::size_t size) noexcept;

  // Blocks taken so far.
  std::size_t blocks() const;

private:
  static std::size_t rounded(std::size_t size) { return (size + kAlign - 1) & ~(kAlign - 1); }

  mutable std::mutex lock_;
  std::vector<void*> blocks_;
  std::vector<std::vector<void*>> free_;  // by rounded size / kAlign
  char* next_ = nullptr;                  // the unused rest of the newest block
  std::size_t left_ = 0;
};

// The process-wide pool of the world's actors. Builds with AddressSanitizer use the ordinary
// heap instead, so that its checks of use after free and of leaks see every actor.
void* pooled_allocate(std::size_t size);
void pooled_deallocate(void* p, std::size_t size) noexcept;
