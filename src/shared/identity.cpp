#include "shared/identity.h"

ObjectId IdentityRegistry::Register(ObjectKind kind, void* object) {
  if (object == nullptr || kind == ObjectKind::None) return 0;
  ScopedLock guard(lock_);
  uint32_t slot;
  if (free_.size() > kIdentityReuseDelay || (slots_.size() >= kMaxSlots && !free_.empty())) {
    slot = free_.front();
    free_.pop_front();
    Slot& s = slots_[slot];
    s.generation = static_cast<uint16_t>((s.generation + 1) & 0x3FF);
  } else if (slots_.size() < kMaxSlots) {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    return 0;
  }
  Slot& s = slots_[slot];
  s.object = object;
  s.kind = kind;
  ++live_;
  return (static_cast<uint32_t>(s.generation) << kSlotBits) | (slot + 1);
}

void IdentityRegistry::Unregister(ObjectId id) {
  if ((id & kSlotMask) == 0) return;
  ScopedLock guard(lock_);
  const uint32_t slot = slot_of(id);
  if (slot >= slots_.size()) return;
  Slot& s = slots_[slot];
  if (s.object == nullptr || s.generation != generation_of(id)) return;
  s.object = nullptr;
  s.kind = ObjectKind::None;
  free_.push_back(slot);
  --live_;
}

void* IdentityRegistry::Find(ObjectId id, ObjectKind kind) const {
  if ((id & kSlotMask) == 0) return nullptr;
  ScopedLock guard(lock_);
  const uint32_t slot = slot_of(id);
  if (slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[slot];
  if (s.object == nullptr || s.generation != generation_of(id) || s.kind != kind) return nullptr;
  return s.object;
}

IdentityRegistry& Identities() {
  static IdentityRegistry registry;
  return registry;
}
