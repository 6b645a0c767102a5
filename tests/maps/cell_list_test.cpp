// A cell's object list (its first objects held in itself, the rest on the heap) and the grid's
// store of lists.
#include <gtest/gtest.h>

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

}  // namespace
