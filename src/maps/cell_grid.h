#pragma once
// The cell grid of one map: one flat array of flags and one of list handles, cell (x, y) at index
// x * height + y. A cell's object list is taken from the grid's store of lists while the cell
// holds something, so an empty cell costs five bytes. The lists lie in blocks that never move,
// and a list holds its first objects itself: a walk over a square reads a handle, then the list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "maps/map_objects.h"

class CellGrid {
public:
  // Frees any earlier grid and makes width x height open, empty cells.
  void alloc(int width, int height);
  void clear();

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  size_t index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y); }

  uint8_t flag(int x, int y) const { return flags_[index(x, y)]; }
  void set_flag(int x, int y, uint8_t f) { flags_[index(x, y)] = f; }
  uint8_t* flag_data() { return flags_.data(); }

  // The cell's objects, or none while it holds nothing.
  TCellObjectList* objects(int x, int y) const {
    const uint32_t slot = slots_[index(x, y)];
    return slot ? &list_at(slot) : nullptr;
  }
  // The cell's list, made on first use.
  TCellObjectList& make_objects(int x, int y);
  // Frees the cell's list once it is empty.
  void release_if_empty(int x, int y);

  // Each cell of the rectangle (inside the grid) that holds objects, x outer and y inner, as
  // f(x, y, list). f may change that list and free it when it empties, but not fill other cells
  // of the rectangle.
  template <typename F>
  void for_each_occupied(int x0, int x1, int y0, int y1, F&& f) const {
    // Neither the slot words nor the blocks move while f keeps to its cell.
    const std::unique_ptr<TCellObjectList[]>* const blocks = blocks_.data();
    for (int x = x0; x <= x1; ++x) {
      const uint32_t* const column = slots_.data() + index(x, 0);
      const uint32_t* const end = column + y1 + 1;
      // Most cells of a square are empty, even in a crowd: the walk over them is what is kept
      // tight.
      for (const uint32_t* cell = column + y0; cell != end; ++cell)
        if (const uint32_t slot = *cell) [[unlikely]]
          f(x, static_cast<int>(cell - column), blocks[(slot - 1) / kBlockLists][(slot - 1) % kBlockLists]);
    }
  }

  // Every cell list of the store (those not in use are empty), for whole-map walks
  // (destruction).
  template <typename F>
  void for_each_list(F&& f) {
    for (uint32_t slot = 1; slot <= lists_made_; ++slot) f(list_at(slot));
  }

  // Bytes held by the grid itself and by the object lists in use.
  size_t memory_bytes() const;

private:
  static constexpr uint32_t kBlockLists = 256;
  TCellObjectList& list_at(uint32_t slot) const { return blocks_[(slot - 1) / kBlockLists][(slot - 1) % kBlockLists]; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> flags_;
  std::vector<uint32_t> slots_;  // 0: no list; else 1 + position in the store
  std::vector<std::unique_ptr<TCellObjectList[]>> blocks_;
  uint32_t lists_made_ = 0;  // positions handed out so far
  std::vector<uint32_t> free_slots_;
};
