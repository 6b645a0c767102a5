// A cell's object list (its first objects held in itself, the rest on the heap) and the grid's
// store of lists.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "maps/cell_grid.h"

namespace {

TCellObject actor(uint32_t id) {
  TCellObject o;
  o.btKind = OS_MOVINGOBJECT;
  o.nActorId = id;
  return o;
}

std::vector<uint32_t> ids(const TCellObjectList& list) {
  std::vector<uint32_t> out;
  for (const TCellObject& o : list) out.push_back(o.nActorId);
  return out;
}

TEST(CellObjectList, KeepsTheOrderInsideAndBeyondItsOwnRoom) {
  TCellObjectList list;
  list.push_back(actor(1));
  list.push_back(actor(2));
  EXPECT_EQ(list.heap_bytes(), 0u);
  list.push_back(actor(3));  // beyond the two it holds itself
  list.push_back(list[0]);   // an object of the list itself, while the list grows
  list.push_back(list[1]);
  EXPECT_EQ(ids(list), (std::vector<uint32_t>{1, 2, 3, 1, 2}));
  EXPECT_GT(list.heap_bytes(), 0u);
  EXPECT_EQ(list.erase(list.begin() + 1)->nActorId, 3u);
  EXPECT_EQ(list.insert(list.begin(), actor(9))->nActorId, 9u);
  EXPECT_EQ(ids(list), (std::vector<uint32_t>{9, 1, 3, 1, 2}));
  list.erase(list.begin() + 1, list.end() - 1);
  EXPECT_EQ(ids(list), (std::vector<uint32_t>{9, 2}));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.heap_bytes(), 0u);
  list.push_back(actor(4));
  EXPECT_EQ(ids(list), (std::vector<uint32_t>{4}));
}

TEST(CellGrid, AListStaysWhereItIsWhileOtherCellsComeAndGo) {
  CellGrid grid;
  grid.alloc(100, 100);
  TCellObjectList& first = grid.make_objects(5, 5);
  first.push_back(actor(1));
  // Many more cells take lists, and some give theirs back to be taken again.
  for (int x = 0; x < 100; ++x) {
    grid.make_objects(x, 50).push_back(actor(100 + static_cast<uint32_t>(x)));
    if (x % 3 == 0) {
      grid.objects(x, 50)->clear();
      grid.release_if_empty(x, 50);
    }
  }
  for (int y = 0; y < 20; ++y) grid.make_objects(7, y).push_back(actor(200));
  EXPECT_EQ(grid.objects(5, 5), &first);
  EXPECT_EQ(ids(first), std::vector<uint32_t>{1});
  EXPECT_EQ(grid.objects(0, 50), nullptr);
  EXPECT_EQ(grid.objects(99, 50), nullptr);
  EXPECT_EQ(ids(*grid.objects(1, 50)), std::vector<uint32_t>{101});
  // The lists given back and taken by other cells came empty.
  for (int y = 0; y < 20; ++y) EXPECT_EQ(ids(*grid.objects(7, y)), std::vector<uint32_t>{200});
  int occupied = 0;
  grid.for_each_occupied(0, 99, 0, 99, [&](int, int, TCellObjectList& list) { occupied += !list.empty(); });
  EXPECT_EQ(occupied, 1 + 66 + 20);
}

TEST(CellGrid, AWalkMeetsTheCellsThatHoldSomethingInOrder) {
  // A height that is no multiple of 64: columns start and end inside the occupancy words.
  CellGrid grid;
  grid.alloc(70, 130);
  std::mt19937 rng(5);
  for (int i = 0; i < 3000; ++i) {
    const int x = static_cast<int>(rng() % 70), y = static_cast<int>(rng() % 130);
    if (rng() % 4 == 0 && grid.objects(x, y)) {
      grid.objects(x, y)->clear();
      grid.release_if_empty(x, y);
    } else {
      grid.make_objects(x, y).push_back(actor(static_cast<uint32_t>(x * 1000 + y)));
    }
  }
  for (int round = 0; round < 300; ++round) {
    int x0 = static_cast<int>(rng() % 70), x1 = static_cast<int>(rng() % 70);
    int y0 = static_cast<int>(rng() % 130), y1 = static_cast<int>(rng() % 130);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    std::vector<std::pair<int, int>> met, held;
    grid.for_each_occupied(x0, x1, y0, y1, [&](int x, int y, TCellObjectList& list) {
      EXPECT_EQ(&list, grid.objects(x, y));
      met.emplace_back(x, y);
    });
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y)
        if (grid.objects(x, y)) held.emplace_back(x, y);
    ASSERT_EQ(met, held) << x0 << "-" << x1 << " x " << y0 << "-" << y1;
  }
  // A walk may give back the list of the cell it is on.
  grid.for_each_occupied(0, 69, 0, 129, [&](int x, int y, TCellObjectList& list) {
    list.clear();
    grid.release_if_empty(x, y);
  });
  int left = 0;
  grid.for_each_occupied(0, 69, 0, 129, [&](int, int, TCellObjectList&) { ++left; });
  EXPECT_EQ(left, 0);
}

}  // namespace
