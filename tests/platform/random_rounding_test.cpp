/*
 * Checks that Random stays within 0 to n-1, repeats under a seed and accepts another source, and
 * that Round and Trunc treat halves and signs as expected.
 */
#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/rounding.h"

TEST(Random, ZeroAndNegativeGiveZero) {
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  EXPECT_EQ(Random(1), 0);
}

TEST(Random, StaysInRangeAndCoversIt) {
  // With a fixed seed, whether 2000 draws hit all seven values does not vary between runs.
  RandSeed(42);
  bool seen[7] = {};
  for (int i = 0; i < 2000; ++i) {
    const int r = Random(7);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 7);
    seen[r] = true;
  }
  for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Random, SeedRepeatsTheSequence) {
  RandSeed(7);
  int a[10];
  for (int& x : a) x = Random(1000000);
  RandSeed(7);
  for (int x : a) EXPECT_EQ(Random(1000000), x);
}

TEST(Random, ReplaceableSource) {
  struct Scripted : RandomSource {
    int32_t next(int32_t n) override { return n - 1; }
  } scripted;
  ScopedRandom use(scripted);
  EXPECT_EQ(Random(10), 9);
  // The scripted source would answer -1 for 0, so this shows its answer is not used.
  EXPECT_EQ(Random(0), 0);
}

TEST(Rounding, HalvesGoToEven) {
  const struct {
    double in;
    int64_t out;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(2.9), 2);
}
