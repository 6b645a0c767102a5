// The map events and notices in the life cycle: made at start-up, ore deposits in the rock of the
// mining maps, the events run by the world pass, both managers freed at the close.
#include <gtest/gtest.h>

#include "frm_main_fixture.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "maps/map_file.h"
#include "maps/map_manager.h"
#include "shared/notice_manager.h"

namespace {

// The ore deposits of a map, and whether each sits in rock.
int deposits(TEnvirnoment* envir, bool& all_in_rock) {
  int count = 0;
  all_in_rock = true;
  for (int x = 0; x < envir->nWidth; ++x) {
    for (int y = 0; y < envir->nHeight; ++y) {
      TMapCell cell;
      if (!envir->CellAt(x, y, cell)) continue;
      const bool rock = cell.btFlag != CELL_OPEN;
      int here = 0;
      if (cell.ObjectList)
        for (const TCellObject& o : *cell.ObjectList) here += dynamic_cast<TStoneMineEvent*>(o.event()) ? 1 : 0;
      if (here != (rock ? 1 : 0)) all_in_rock = false;
      count += here;
    }
  }
  return count;
}

TEST_F(FrmMainTest, TheStartFillsTheRockOfTheMineMapsWithOre) {
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_NE(EventManager, nullptr);
  ASSERT_NE(NoticeManager, nullptr);
  TEnvirnoment* mine = MapManager->FindMap("D001");
  ASSERT_NE(mine, nullptr);
  ASSERT_TRUE(mine->boMINE);
  bool in_rock = false;
  EXPECT_GT(deposits(mine, in_rock), 0);
  EXPECT_TRUE(in_rock);  // one in every rock cell, none on open ground
  EXPECT_EQ(deposits(MapManager->FindMap("0"), in_rock), 0);
  // The cells own the deposits; the manager runs only the ring of the town's start point.
  for (int i = 0; i < EventManager->EventList.Count(); ++i)
    EXPECT_EQ(dynamic_cast<TStoneMineEvent*>(EventManager->EventList[i]), nullptr);
}

TEST_F(FrmMainTest, AMineMapWithOnlyOpenCellsGetsNoOre) {
  start();
  auto* open = new TEnvirnoment;
  open->sMapName = "open";
  ASSERT_TRUE(open->AllocCells(10, 10));
  open->boMINE = 1;
  MapManager->Add(open);
  form->MakeStoneMines();
  bool in_rock = false;
  EXPECT_EQ(deposits(open, in_rock), 0);
}

TEST_F(FrmMainTest, TheWorldPassRunsTheEventsAndTheCloseFreesBothManagers) {
  start();
  TEnvirnoment* town = MapManager->FindMap("0");  // (20, 24) is its start point, open ground
  // StartPoint.txt rings that point with safe-zone events 6 cells out, which stay.
  const int rings = EventManager->EventList.Count();
  EXPECT_EQ(rings, 8 * 6);
  auto* event = new TEvent(town, 20, 24, ET_DIGOUT, 1000, true);
  EventManager->AddEvent(event);
  ASSERT_EQ(town->EventAt(20, 24), event);
  loop.advance(clock, 1600, 10);
  EXPECT_EQ(town->EventAt(20, 24), nullptr);
  EXPECT_EQ(EventManager->EventList.Count(), rings);
  EXPECT_EQ(EventManager->ClosedEventList.Count(), 1);
  form->FormCloseQuery();
  loop.advance(clock, 1000, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(EventManager, nullptr);
  EXPECT_EQ(NoticeManager, nullptr);
}

}  // namespace
