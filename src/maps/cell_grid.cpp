/*
 * Keeps the handles, the occupied bits and the store of lists in step: making a list sets the
 * cell's bit and handle together, and releasing it undoes both. A released list goes to the free
 * slots, which are used before a new one is made. A caller that empties a list must release it
 * afterwards.
 */
#include "maps/cell_grid.h"

void CellGrid::alloc(int width, int height) {
  clear();
  width_ = width;
  height_ = height;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  flags_.assign(n, 0);
  slots_.assign(n, 0);
  occupied_.assign((n + 63) / 64, 0);
}

void CellGrid::clear() {
  width_ = height_ = 0;
  // Swapping with an empty vector gives the memory back; clear() alone would keep the capacity.
  std::vector<uint8_t>().swap(flags_);
  std::vector<uint32_t>().swap(slots_);
  std::vector<uint64_t>().swap(occupied_);
  blocks_.clear();
  lists_made_ = 0;
  free_slots_.clear();
}

TCellObjectList& CellGrid::make_objects(int x, int y) {
  const size_t at = index(x, y);
  uint32_t& slot = slots_[at];
  if (slot) return list_at(slot);
  occupied_[at >> 6] |= uint64_t{1} << (at & 63);
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    // With 256 lists made, slot 257 opens the second block at position 0.
    if (lists_made_ % kBlockLists == 0) blocks_.push_back(std::make_unique<TCellObjectList[]>(kBlockLists));
    slot = ++lists_made_;
  }
  return list_at(slot);
}

void CellGrid::release_if_empty(int x, int y) {
  const size_t at = index(x, y);
  uint32_t& slot = slots_[at];
  if (!slot || !list_at(slot).empty()) return;
  occupied_[at >> 6] &= ~(uint64_t{1} << (at & 63));
  list_at(slot).clear();
  free_slots_.push_back(slot);
  slot = 0;
}

size_t CellGrid::memory_bytes() const {
  size_t n = flags_.capacity() * sizeof(uint8_t) + slots_.capacity() * sizeof(uint32_t) +
             occupied_.capacity() * sizeof(uint64_t) +
             blocks_.capacity() * sizeof(blocks_[0]) + blocks_.size() * kBlockLists * sizeof(TCellObjectList) +
             free_slots_.capacity() * sizeof(uint32_t);
  for (uint32_t slot = 1; slot <= lists_made_; ++slot) n += list_at(slot).heap_bytes();
  return n;
}
