#include "platform/pooled_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_PLAIN_HEAP 1
#endif
#endif

ObjectPool::~ObjectPool() {
  for (void* b : blocks_) std::free(b);
}

void* ObjectPool::allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size, std::align_val_t{kAlign});
  const std::size_t need = rounded(size);
  std::lock_guard<std::mutex> guard(lock_);
  const std::size_t cls = need / kAlign;
  if (cls < free_.size() && !free_[cls].empty()) {
    void* p = free_[cls].back();
    free_[cls].pop_back();
    return p;
  }
  if (left_ < need) {
    void* block = std::aligned_alloc(kBlockSize, kBlockSize);
    if (!block) throw std::bad_alloc();
    // Only a request: where the kernel has no huge pages the block works as well.
    madvise(block, kBlockSize, MADV_HUGEPAGE);
    blocks_.push_back(block);
    next_ = static_cast<char*>(block);
    left_ = kBlockSize;
  }
  void* p = next_;
  next_ += need;
  left_ -= need;
  return p;
}

void ObjectPool::deallocate(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(p, std::align_val_t{kAlign});
    return;
  }
  const std::size_t cls = rounded(size) / kAlign;
  std::lock_guard<std::mutex> guard(lock_);
  try {
    if (free_.size() <= cls) free_.resize(cls + 1);
    free_[cls].push_back(p);
  } catch (const std::bad_alloc&) {
    // Out of memory for the free list: the object's memory stays unused.
  }
}

std::size_t ObjectPool::blocks() const {
  std::lock_guard<std::mutex> guard(lock_);
  return blocks_.size();
}

namespace {

#ifndef KORVANE_PLAIN_HEAP
// Never destroyed: actors of static lifetime may be freed after the end of main.
ObjectPool& actor_pool() {
  static ObjectPool* pool = new ObjectPool;
  return *pool;
}
#endif

}  // namespace

void* pooled_allocate(std::size_t size) {
#ifdef KORVANE_PLAIN_HEAP
  return ::operator new(size);
#else
  return actor_pool().allocate(size);
#endif
}

void pooled_deallocate(void* p, std::size_t size) noexcept {
#ifdef KORVANE_PLAIN_HEAP
  ::operator delete(p);  // the unsized form: clang offers the sized one only with -fsized-deallocation
#else
  actor_pool().deallocate(p, size);
#endif
}
