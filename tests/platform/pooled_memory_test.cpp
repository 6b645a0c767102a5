#include "platform/pooled_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % ObjectPool::kAlign == 0; }

TEST(ObjectPool, ObjectsAreAlignedApartAndReusedBySize) {
  ObjectPool pool;
  constexpr size_t kSize = 7864;  // not a multiple of the alignment
  std::vector<char*> objects;
  for (int i = 0; i < 50; ++i) {
    auto* p = static_cast<char*>(pool.allocate(kSize));
    ASSERT_TRUE(aligned(p));
    std::memset(p, i, kSize);
    objects.push_back(p);
  }
  // No two overlap: each still holds what was written into it.
  std::vector<char*> sorted = objects;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], static_cast<ptrdiff_t>(kSize));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(objects[static_cast<size_t>(i)][kSize - 1], static_cast<char>(i));

  pool.deallocate(objects[7], kSize);
  // Another size does not take the freed memory; the same size does.
  void* other = pool.allocate(100);
  EXPECT_NE(other, objects[7]);
  EXPECT_EQ(pool.allocate(kSize), objects[7]);
  pool.deallocate(other, 100);
}

TEST(ObjectPool, AFullBlockIsFollowedByANewOne) {
  ObjectPool pool;
  constexpr size_t kSize = 4096;
  const size_t per_block = ObjectPool::kBlockSize / kSize;
  std::vector<void*> objects;
  for (size_t i = 0; i < per_block; ++i) objects.push_back(pool.allocate(kSize));
  EXPECT_EQ(pool.blocks(), 1u);
  objects.push_back(pool.allocate(kSize));
  EXPECT_EQ(pool.blocks(), 2u);
  // Freed memory is used again before any new block.
  for (void* p : objects) pool.deallocate(p, kSize);
  for (size_t i = 0; i <= per_block; ++i) pool.allocate(kSize);
  EXPECT_EQ(pool.blocks(), 2u);
}

TEST(ObjectPool, LargeObjectsComeFromTheHeap) {
  ObjectPool pool;
  for (size_t size : {ObjectPool::kLargest + 1, size_t{1} << 20}) {
    void* p = pool.allocate(size);
    EXPECT_TRUE(aligned(p));
    std::memset(p, 1, size);
    pool.deallocate(p, size);
  }
  EXPECT_EQ(pool.blocks(), 0u);
}

}  // namespace
