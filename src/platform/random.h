#pragma once
// One seedable source of random numbers for the whole world; tests replace it.
#include <cstdint>

class RandomSource {
public:
  virtual ~RandomSource() = default;
  // Uniform in 0 .. n-1 for n > 0.
  virtual int32_t next(int32_t n) = 0;
};

// 0 .. n-1; Random(0) and negative n give 0.
int32_t Random(int32_t n);
void RandSeed(uint64_t seed);
// nullptr restores the built-in generator.
void set_random_source(RandomSource* source);
RandomSource& current_random_source();

// Installs a source for the lifetime of the guard, then puts back the one it replaced.
class ScopedRandom {
public:
  explicit ScopedRandom(RandomSource& r) : previous_(&current_random_source()) { set_random_source(&r); }
  ~ScopedRandom() { set_random_source(previous_); }
  ScopedRandom(const ScopedRandom&) = delete;
  ScopedRandom& operator=(const ScopedRandom&) = delete;

private:
  RandomSource* previous_;
};
