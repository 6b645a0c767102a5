#include "shared/identity.h"

// Find sends an identity whose slot bits are 0 to the last slot; it must exist and never be used.
static_assert(IdentityRegistry::kMaxSlots == IdentityRegistry::kSlotMask);

std::atomic<uint64_t> IdentityRegistry::empty_chunk_[kChunkSlots] = {};

IdentityRegistry::IdentityRegistry() {
  for (auto& chunk : chunks_) chunk.store(empty_chunk_, std::memory_order_relaxed);
}

IdentityRegistry::~IdentityRegistry() {
  for (auto& chunk : chunks_) {
    std::atomic<uint64_t>* made = chunk.load(std::memory_order_relaxed);
    if (made != empty_chunk_) delete[] made;
  }
}

ObjectId IdentityRegistry::Register(ObjectKind kind, void* object) {
  if (object == nullptr || kind == ObjectKind::None) return 0;
  const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
  // Never met on the platforms the server runs on; such an address could not be packed.
  if ((address & ~kPointerMask) != 0) return 0;
  ScopedLock guard(lock_);
  uint32_t slot;
  uint16_t generation = 0;
  if (free_.size() > kIdentityReuseDelay || (slot_count_ >= kMaxSlots && !free_.empty())) {
    slot = free_.front();
    free_.pop_front();
    generation = static_cast<uint16_t>((generation_in(word_of(slot).load(std::memory_order_relaxed)) + 1) & 0x3FF);
  } else if (slot_count_ < kMaxSlots) {
    slot = slot_count_;
    if ((slot & kChunkMask) == 0) {
      auto* chunk = new std::atomic<uint64_t>[kChunkSlots];
      for (uint32_t i = 0; i < kChunkSlots; ++i) chunk[i].store(0, std::memory_order_relaxed);
      chunks_[slot >> kChunkBits].store(chunk, std::memory_order_release);
    }
    ++slot_count_;
  } else {
    return 0;
  }
  word_of(slot).store(tag(generation, kind) | address, std::memory_order_release);
  ++live_;
  const ObjectId id = (static_cast<uint32_t>(generation) << kSlotBits) | (slot + 1);
  by_address_[static_cast<uintptr_t>(address)] = id;
  return id;
}

ObjectId IdentityRegistry::FindAddress(const void* object, ObjectKind kind) const {
  if (object == nullptr) return 0;
  ScopedLock guard(lock_);
  const auto at = by_address_.find(reinterpret_cast<uintptr_t>(object));
  if (at == by_address_.end()) return 0;
  return Find(at->second, kind) == object ? at->second : 0;
}

std::vector<void*> IdentityRegistry::Objects(ObjectKind kind) const {
  std::vector<void*> out;
  ScopedLock guard(lock_);
  out.reserve(by_address_.size());
  for (const auto& [address, id] : by_address_)
    if (void* object = Find(id, kind)) out.push_back(object);
  return out;
}

void IdentityRegistry::Unregister(ObjectId id) {
  if ((id & kSlotMask) == 0) return;
  ScopedLock guard(lock_);
  const uint32_t slot = slot_of(id);
  if (slot >= slot_count_) return;
  std::atomic<uint64_t>& word = word_of(slot);
  const uint64_t w = word.load(std::memory_order_relaxed);
  if ((w & kPointerMask) == 0 || generation_in(w) != generation_of(id)) return;
  // The generation stays in the slot, so its next use hands out the following one.
  word.store(tag(generation_in(w), ObjectKind::None), std::memory_order_release);
  if (auto at = by_address_.find(static_cast<uintptr_t>(w & kPointerMask)); at != by_address_.end() && at->second == id)
    by_address_.erase(at);
  free_.push_back(slot);
  --live_;
}
