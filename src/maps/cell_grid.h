#pragma once
// The cell grid of one map: one flat array of flags and one of list handles, cell (x, y) at index
// x * height + y. A cell's object list is taken from the grid's store of lists while the cell
// holds something, so an empty cell costs five bytes and a bit. The lists lie in blocks that
// never move, and a list holds its first objects itself. One bit a cell tells which cells hold a
// list: a walk over a square reads those bits (a map of a million cells keeps them in 128 KB,
// which stays in the cache where the handles would not), then the handle and the list of each
// cell that holds something.
#include <algorithm>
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
    // Neither the words nor the blocks move while f keeps to its cell; the bits of a word are
    // taken before f runs, so f may free its own cell's list.
    const uint64_t* const bits = occupied_.data();
    const uint32_t* const slots = slots_.data();
    const std::unique_ptr<TCellObjectList[]>* const blocks = blocks_.data();
    for (int x = x0; x <= x1; ++x) {
      const size_t column = index(x, 0);
      size_t from = column + static_cast<size_t>(y0);
      const size_t to = column + static_cast<size_t>(y1) + 1;
      // Most cells of a square are empty, even in a crowd: whole words of them are passed over.
      while (from < to) {
        const unsigned shift = static_cast<unsigned>(from & 63);
        const size_t n = std::min<size_t>(64 - shift, to - from);
        uint64_t word = bits[from >> 6] >> shift;
        if (n < 64) word &= (uint64_t{1} << n) - 1;
        while (word) [[unlikely]] {
          const size_t cell = from + static_cast<size_t>(__builtin_ctzll(word));
          word &= word - 1;
          const uint32_t slot = slots[cell];
          f(x, static_cast<int>(cell - column), blocks[(slot - 1) / kBlockLists][(slot - 1) % kBlockLists]);
        }
        from += n;
      }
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
  std::vector<uint64_t> occupied_;  // bit i: slots_[i] is not 0
  std::vector<std::unique_ptr<TCellObjectList[]>> blocks_;
  uint32_t lists_made_ = 0;  // positions handed out so far
  std::vector<uint32_t> free_slots_;
};
