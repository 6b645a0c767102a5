// Arbitrary bytes as a run of bonus adjustments (1043) of a fresh player: its job and its points
// to distribute first, then each adjustment's remaining points and body. A body is either bytes
// of any length taken as the coded text, or ten values coded as a client codes them, often with
// the remaining points that make the sum rule hold. Whatever comes, no distributed entry ends
// below 0 or above 32767, and the distributed and the remaining points together stay what they
// were.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_world.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/logs.h"

namespace {

constexpr size_t kValuesSize = 20;

int64_t total(const TPlayObject& p) {
  int64_t sum = p.nBonusPoint;
  for (const uint16_t v : p.BonusAbil) sum += v;
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_fuzz_world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  auto player = std::make_unique<TPlayObject>();
  player->btJob = static_cast<uint8_t>(data[0] % 4);
  player->nBonusPoint = fuzz_word(data) >> 8;
  const int64_t before = total(*player);
  size_t at = 4;
  while (at + 6 <= size) {
    const uint8_t flags = data[at];
    int32_t remaining = fuzz_word(data + at + 1);
    const size_t length = data[at + 5];
    at += 6;
    const size_t take = std::min(length, size - at);
    std::string body;
    if (flags & 1) {
      uint8_t values[kValuesSize] = {};
      std::copy(data + at, data + at + std::min(take, kValuesSize), values);
      body = EncodeBuffer(values, static_cast<int>(kValuesSize));
      if (flags & 2) {
        int64_t sum = 0;
        for (size_t i = 0; i < kValuesSize; i += 2) sum += static_cast<int16_t>(values[i] | (values[i + 1] << 8));
        remaining = static_cast<int32_t>(player->nBonusPoint - sum);
      }
    } else {
      body.assign(reinterpret_cast<const char*>(data + at), take);
    }
    at += take;
    player->ClientAdjustBonus(remaining, body);
    for (const uint16_t v : player->BonusAbil)
      if (v > 32767) std::abort();
    if (total(*player) != before) std::abort();
    TProcessMessage m;
    while (player->TakeMessage(m)) {
    }
  }
  ClearLogQueues();
  return 0;
}
