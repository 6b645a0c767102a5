#include <gtest/gtest.h>

#include "map_fixture.h"

namespace {

struct DoorCell {
  int x, y, index;
};
struct DoorGroupCase {
  const char* what;
  std::vector<DoorCell> doors;     // in file order (x outer, y inner)
  std::vector<int> group;          // per door: the position of the first door of its group
};

TEST(Doors, GroupsShareOneState) {
  const DoorGroupCase cases[] = {
      {"within 10 cells on both axes", {{10, 10, 1}, {20, 20, 1}}, {0, 0}},
      {"11 cells apart on one axis", {{10, 10, 1}, {21, 10, 1}}, {0, 1}},
      {"11 cells on the other axis", {{10, 10, 1}, {10, 21, 1}}, {0, 1}},
      {"another index next to it", {{10, 10, 1}, {10, 11, 2}}, {0, 1}},
      {"a double door", {{10, 10, 3}, {11, 10, 3}}, {0, 0}},
      // The third door is more than 10 cells from the first but within 10 of the second, which
      // lends the first door's state: the group chains.
      {"a chained group", {{0, 5, 4}, {10, 5, 4}, {20, 5, 4}}, {0, 0, 0}},
      // The third door is within 10 cells of two doors of separate groups: the first found in
      // file order wins.
      {"first of two candidates", {{0, 0, 6}, {0, 15, 6}, {5, 5, 6}}, {0, 1, 0}},
  };
  for (const DoorGroupCase& c : cases) {
    WorkDir dir;
    MapFileImage image(40, 40);
    for (const DoorCell& d : c.doors) image.set(d.x, d.y, CELL_OPEN, static_cast<uint8_t>(d.index));
    auto envir = load_image(image);
    ASSERT_TRUE(envir) << c.what;
    ASSERT_EQ(envir->DoorList.size(), c.doors.size()) << c.what;
    std::vector<TMapDoor*> doors;
    for (const DoorCell& d : c.doors) {
      TMapDoor* door = envir->DoorAt(d.x, d.y);
      ASSERT_TRUE(door) << c.what;
      EXPECT_EQ(door->nDoorIndex, d.index);
      doors.push_back(door);
    }
    for (size_t i = 0; i < doors.size(); ++i) {
      // Doors of one group share one state and doors of different groups do not.
      for (size_t j = 0; j < doors.size(); ++j)
        EXPECT_EQ(doors[i]->State == doors[j]->State, c.group[i] == c.group[j])
            << c.what << " doors " << i << " and " << j;
      int members = 0;
      for (size_t j = 0; j < doors.size(); ++j) members += c.group[j] == c.group[i];
      EXPECT_EQ(doors[i]->State->nRefCount, members) << c.what;
      EXPECT_EQ(doors[i]->State->boOpened, 0);
      EXPECT_EQ(doors[i]->State->boLocked, 0);
    }
  }
}

TEST(Doors, DoorsBecomeCellObjectsAndTheQueriesSeeTheirState) {
  WorkDir dir;
  MapFileImage image(10, 10);
  image.set(5, 5, CELL_OPEN, 1);
  image.set(6, 5, CELL_OPEN, 1);
  auto envir = load_image(image);
  ASSERT_TRUE(envir);
  TMapCell cell;
  envir->CellAt(5, 5, cell);
  EXPECT_EQ(cell.ObjectList, nullptr);  // not on the cells until the engine adds them
  envir->AddDoorsToCells();
  envir->CellAt(5, 5, cell);
  ASSERT_TRUE(cell.ObjectList);
  ASSERT_EQ(cell.ObjectList->size(), 1u);
  EXPECT_EQ((*cell.ObjectList)[0].door(), envir->DoorAt(5, 5));

  EXPECT_EQ(envir->DoorAt(5, 6), nullptr);
  EXPECT_FALSE(envir->ArroundDoorOpened(4, 4));  // a closed door one cell away
  EXPECT_TRUE(envir->ArroundDoorOpened(3, 5));   // two cells away
  envir->DoorAt(5, 5)->State->boOpened = 1;      // the pair opens together
  EXPECT_TRUE(envir->ArroundDoorOpened(6, 6));
  EXPECT_TRUE(envir->ArroundDoorOpened(5, 5));
}

}  // namespace
