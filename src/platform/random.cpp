/*
 * Draws bounded random integers from whichever source is installed, with a built-in xoshiro256**
 * generator as the default. Random goes through the replaceable pointer, while RandSeed reaches
 * the built-in generator alone, so seeding leaves an installed replacement untouched.
 */
#include "platform/random.h"

#include <random>

namespace {

// xoshiro256** seeded through splitmix64: fast, and good enough for a game.
class BuiltinRandom : public RandomSource {
public:
  BuiltinRandom() { seed(std::random_device{}()); }
  void seed(uint64_t s) {
    // Four different values of s pass through a one-to-one mix, so at most one word can be zero;
    // an all-zero state would yield zeros forever.
    for (auto& w : state_) {
      s += 0x9E3779B97F4A7C15ull;
      uint64_t z = s;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      w = z ^ (z >> 31);
    }
  }
  int32_t next(int32_t n) override {
    // Multiply-shift keeps the bias below 2^-32 for every n of 31 bits.
    const uint64_t r = next64() >> 32;
    // For n = 6 and r = 0x80000000 the product is 0x300000000, whose high half gives 3.
    return static_cast<int32_t>((r * static_cast<uint64_t>(n)) >> 32);
  }

private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t next64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
  }
  uint64_t state_[4]{};
};

BuiltinRandom g_builtin;
RandomSource* g_source = &g_builtin;

}  // namespace

int32_t Random(int32_t n) {
  if (n <= 0) return 0;
  return g_source->next(n);
}

void RandSeed(uint64_t seed) { g_builtin.seed(seed); }

void set_random_source(RandomSource* source) { g_source = source ? source : &g_builtin; }
RandomSource& current_random_source() { return *g_source; }
