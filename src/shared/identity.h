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
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/lock.h"

using ObjectId = uint32_t;

enum class ObjectKind : uint8_t { None = 0, Actor = 1, MapItem = 2, Event = 3 };

class IdentityRegistry {
public:
  static constexpr uint32_t kSlotBits = 22;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr size_t kMaxSlots = kSlotMask;  // slot + 1 must fit in the low bits

  // A new identity for the object; 0 only when every slot is taken.
  ObjectId Register(ObjectKind kind, void* object);
  // Forgets the identity; later lookups of it find nothing.
  void Unregister(ObjectId id);
  // The object of that identity and kind, or nullptr.
  void* Find(ObjectId id, ObjectKind kind) const;
  template <typename T>
  T* FindAs(ObjectId id, ObjectKind kind) const {
    return static_cast<T*>(Find(id, kind));
  }
  size_t Count() const { return live_; }

private:
  struct Slot {
    void* object = nullptr;
    uint16_t generation = 0;
    ObjectKind kind = ObjectKind::None;
  };
  static uint32_t slot_of(ObjectId id) { return (id & kSlotMask) - 1; }
  static uint16_t generation_of(ObjectId id) { return static_cast<uint16_t>(id >> kSlotBits); }

  mutable TCriticalSection lock_;
  std::vector<Slot> slots_;
  std::deque<uint32_t> free_;
  size_t live_ = 0;
};

// Slots are reused only once this many are waiting, so a freed identity stays dead for a while
// even in a small world.
constexpr size_t kIdentityReuseDelay = 4096;

// The world's one registry.
IdentityRegistry& Identities();
