#pragma once
// A small open-addressing table from an identity to a position, for lists that are looked up by
// identity on every view refresh. Identities are never 0, so 0 marks a free slot. The table is
// only ever grown or rebuilt whole: entries are not removed one by one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/identity.h"

class IdentityIndex {
public:
  static constexpr uint32_t kNone = UINT32_MAX;

  size_t size() const { return count_; }

  // The position stored for the identity, or kNone.
  uint32_t find(ObjectId id) const {
    if (count_ == 0 || id == 0) return kNone;
    for (size_t i = home(id);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.id == id) return s.pos;
      if (s.id == 0) return kNone;
    }
  }

  // Stores a position for an identity that is not in the table yet.
  void insert(ObjectId id, uint32_t pos) {
    if (id == 0) return;
    // Kept at most half full, so a probe ends after a few slots.
    if ((count_ + 1) * 2 > slots_.size()) grow();
    put(id, pos);
    ++count_;
  }

  void clear() {
    if (count_ == 0) return;
    for (Slot& s : slots_) s = Slot{};
    count_ = 0;
  }

  // Empties the table, keeping room for n entries.
  void reset(size_t n) {
    clear();
    size_t cap = slots_.empty() ? kMinSlots : slots_.size();
    while (n * 2 > cap) cap *= 2;
    if (cap != slots_.size()) resize(cap);
  }

private:
  struct Slot {
    ObjectId id = 0;
    uint32_t pos = 0;
  };
  static constexpr size_t kMinSlots = 16;

  size_t home(ObjectId id) const {
    // Fibonacci hashing spreads the consecutive slot numbers of the registry over the table.
    return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }
  void put(ObjectId id, uint32_t pos) {
    size_t i = home(id);
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = Slot{id, pos};
  }
  void resize(size_t cap) {
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    shift_ = 64;
    for (size_t c = cap; c > 1; c >>= 1) --shift_;
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    resize(old.empty() ? kMinSlots : old.size() * 2);
    for (const Slot& s : old)
      if (s.id != 0) put(s.id, s.pos);
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  unsigned shift_ = 64;
  size_t count_ = 0;
};
