#pragma once
// Identities of the world's objects (actors, map items, map events). Every object gets a 32-bit
// identity when it is created: never 0, and not handed out again soon after it is freed. Whatever
// refers to an object from the wire, a file, a plug-in, a message or a later tick carries the
// identity and resolves it here; a stale or forged identity finds nothing.
//
// An identity is a slot number (low 22 bits, plus one) and the slot's generation (high 10 bits).
// Freed slots wait in a queue before they are used again, and each reuse advances the
// generation, so the same identity comes back only after about a thousand reuses of every
// queued slot.
#include <atomic>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/lock.h"

using ObjectId = uint32_t;

enum class ObjectKind : uint8_t { None = 0, Actor = 1, MapItem = 2, Event = 3 };

class IdentityRegistry {
public:
  static constexpr uint32_t kSlotBits = 22;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr size_t kMaxSlots = kSlotMask;  // slot + 1 must fit in the low bits

  IdentityRegistry();
  ~IdentityRegistry();
  IdentityRegistry(const IdentityRegistry&) = delete;
  IdentityRegistry& operator=(const IdentityRegistry&) = delete;

  // A new identity for the object; 0 only when every slot is taken.
  ObjectId Register(ObjectKind kind, void* object);
  // Forgets the identity; later lookups of it find nothing.
  void Unregister(ObjectId id);
  // The object of that identity and kind, or nullptr. Takes no lock: every view refresh and
  // broadcast resolves each actor it meets, so a lookup must cost a few loads only.
  void* Find(ObjectId id, ObjectKind kind) const {
    // An identity whose slot bits are 0 lands on the last slot, which is never handed out, and
    // a chunk not made yet is the empty one: neither needs a test of its own.
    const uint32_t slot = (id - 1) & kSlotMask;
    const std::atomic<uint64_t>* chunk = chunks_[slot >> kChunkBits].load(std::memory_order_acquire);
    const uint64_t word = chunk[slot & kChunkMask].load(std::memory_order_acquire);
    // A freed slot holds kind None and no address, so only the tag is compared: the kind and
    // the generation, which is all of the identity above the slot bits.
    const uint64_t expected = (static_cast<uint64_t>(kind) << (kKindShift - kTagShift)) | (id >> kSlotBits);
    if ((word >> kTagShift) != expected) return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(word & kPointerMask));
  }
  template <typename T>
  T* FindAs(ObjectId id, ObjectKind kind) const {
    return static_cast<T*>(Find(id, kind));
  }
  // A watch on the slot of a live identity: the slot's word as it is now (address, kind and
  // generation). It holds while the slot still holds that object under that identity, which one
  // load confirms: how a hint kept by one thread is checked without the lock. An empty watch
  // holds for no object.
  struct SlotWatch {
    const std::atomic<uint64_t>* slot = &empty_chunk_[0];
    uint64_t word = 0;
  };
  SlotWatch Watch(ObjectId id, ObjectKind kind) const {
    const void* object = Find(id, kind);
    if (object == nullptr) return {};
    const uint32_t slot = (id - 1) & kSlotMask;
    const std::atomic<uint64_t>* at = &chunks_[slot >> kChunkBits].load(std::memory_order_acquire)[slot & kChunkMask];
    const uint64_t word = at->load(std::memory_order_acquire);
    if ((word & kPointerMask) != reinterpret_cast<uintptr_t>(object)) return {};
    return {at, word};
  }
  // Whether the watch still holds for that object (not null).
  static bool Holds(const SlotWatch& watch, const void* object) {
    return ((watch.word & kPointerMask) == reinterpret_cast<uintptr_t>(object)) &
           (watch.slot->load(std::memory_order_acquire) == watch.word);
  }
  // The identity under which the object at that address lives as that kind, or 0: how a raw
  // pointer from outside (a plug-in's handle) is checked without reading the object. Takes the
  // registry's lock.
  ObjectId FindAddress(const void* object, ObjectKind kind) const;
  // The live objects of that kind, in no particular order. Takes the registry's lock.
  std::vector<void*> Objects(ObjectKind kind) const;

  size_t Count() const { return live_; }

private:
  // A slot is one word, so a lookup on any thread reads it whole: the object's address in the
  // low 48 bits (all a user-space address uses), the generation and the kind above it. The slots
  // live in chunks that never move once made.
  static constexpr uint32_t kChunkBits = 12;
  static constexpr uint32_t kChunkSlots = 1u << kChunkBits;
  static constexpr uint32_t kChunkMask = kChunkSlots - 1;
  static constexpr size_t kChunkCount = (kMaxSlots + kChunkSlots - 1) / kChunkSlots;
  static_assert(kChunkCount * kChunkSlots > kMaxSlots, "the last slot, where Find sends slot bits 0, has a chunk");
  static constexpr unsigned kTagShift = 48;
  static constexpr uint64_t kPointerMask = (uint64_t{1} << kTagShift) - 1;

  static constexpr unsigned kKindShift = 58;
  static_assert(kKindShift - kTagShift == 32 - kSlotBits, "the generation fills the bits between address and kind");
  static constexpr uint64_t tag(uint16_t generation, ObjectKind kind) {
    return (static_cast<uint64_t>(static_cast<uint8_t>(kind)) << kKindShift) |
           (static_cast<uint64_t>(generation & 0x3FF) << kTagShift);
  }
  static uint16_t generation_in(uint64_t word) { return static_cast<uint16_t>((word >> 48) & 0x3FF); }
  static uint32_t slot_of(ObjectId id) { return (id & kSlotMask) - 1; }
  static uint16_t generation_of(ObjectId id) { return static_cast<uint16_t>(id >> kSlotBits); }
  std::atomic<uint64_t>& word_of(uint32_t slot) const {
    return chunks_[slot >> kChunkBits].load(std::memory_order_relaxed)[slot & kChunkMask];
  }

  // Stands for every chunk not made yet: all its slots free. Never written.
  static std::atomic<uint64_t> empty_chunk_[kChunkSlots];

  mutable TCriticalSection lock_;  // taken by Register and Unregister
  std::atomic<std::atomic<uint64_t>*> chunks_[kChunkCount];
  uint32_t slot_count_ = 0;  // slots made so far
  std::deque<uint32_t> free_;
  std::unordered_map<uintptr_t, ObjectId> by_address_;  // the live objects by address
  size_t live_ = 0;
};

// Slots are reused only once this many are waiting, so a freed identity stays dead for a while
// even in a small world.
constexpr size_t kIdentityReuseDelay = 4096;

// The world's one registry.
inline IdentityRegistry& Identities() {
  static IdentityRegistry registry;
  return registry;
}
