/*
 * Storage for a cell's objects: the first two sit inline, and a fuller list moves to a heap array
 * that data() then prefers. Growth invalidates pointers and iterators into the list.
 */
#include "maps/map_objects.h"

#include <algorithm>

void TCellObjectList::push_back(const TCellObject& object) {
  const TCellObject o = object;  // it may lie in the storage that is about to move
  if (size_ == capacity_) {
    // Capacity goes 2, 4, 8 and so on; the first time, heap_ is null and the delete does nothing.
    const uint32_t grown = capacity_ * 2;
    auto* bigger = new TCellObject[grown];
    std::copy(begin(), end(), bigger);
    delete[] heap_;
    heap_ = bigger;
    capacity_ = grown;
  }
  data()[size_++] = o;
}

TCellObjectList::iterator TCellObjectList::insert(const_iterator at, const TCellObject& o) {
  // Kept as an index because push_back may move the storage.
  const size_t i = static_cast<size_t>(at - data());
  push_back(o);
  // Moves the new last entry to position i and the others up by one.
  std::rotate(begin() + i, end() - 1, end());
  return begin() + i;
}

TCellObjectList::iterator TCellObjectList::erase(const_iterator first, const_iterator last) {
  TCellObject* const from = data() + (first - data());
  TCellObject* const to = data() + (last - data());
  std::copy(to, end(), from);
  // Capacity stays, so a shrunken list remains on the heap until clear.
  size_ -= static_cast<uint32_t>(to - from);
  return from;
}

void TCellObjectList::clear() {
  delete[] heap_;
  heap_ = nullptr;
  size_ = 0;
  capacity_ = kInline;
}
