#include "maps/cell_grid.h"

void CellGrid::alloc(int width, int height) {
  clear();
  width_ = width;
  height_ = height;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  flags_.assign(n, 0);
  slots_.assign(n, 0);
}

void CellGrid::clear() {
  width_ = height_ = 0;
  std::vector<uint8_t>().swap(flags_);
  std::vector<uint32_t>().swap(slots_);
  lists_.clear();
  free_slots_.clear();
}

TCellObjectList& CellGrid::make_objects(int x, int y) {
  uint32_t& slot = slots_[index(x, y)];
  if (slot) return *lists_[slot - 1];
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
    lists_[slot - 1] = std::make_unique<TCellObjectList>();
  } else {
    lists_.push_back(std::make_unique<TCellObjectList>());
    slot = static_cast<uint32_t>(lists_.size());
  }
  return *lists_[slot - 1];
}

void CellGrid::release_if_empty(int x, int y) {
  uint32_t& slot = slots_[index(x, y)];
  if (!slot || !lists_[slot - 1]->empty()) return;
  lists_[slot - 1].reset();
  free_slots_.push_back(slot);
  slot = 0;
}

size_t CellGrid::memory_bytes() const {
  size_t n = flags_.capacity() * sizeof(uint8_t) + slots_.capacity() * sizeof(uint32_t) +
             lists_.capacity() * sizeof(lists_[0]) + free_slots_.capacity() * sizeof(uint32_t);
  for (const auto& l : lists_)
    if (l) n += sizeof(TCellObjectList) + l->capacity() * sizeof(TCellObject);
  return n;
}
