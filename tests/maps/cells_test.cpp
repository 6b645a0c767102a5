/*
 * Puts items, actors, gates, doors and events on the cells of a small map and checks what the
 * cells accept, merge, count and report. The fixture loads a fresh 20 x 20 map for each test, open
 * but for a wall at (3, 3) and a blocked cell at (4, 3), and runs it on a fake clock. Items start
 * out owned by the fixture; once a cell has accepted one, the test must call given(), or two
 * owners would free it. Refused and merged items simply stay with the fixture.
 */
#include <climits>
#include <gtest/gtest.h>

#include <utility>

#include "map_fixture.h"
#include "maps/event.h"
#include "maps/map_item.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shared/config.h"

namespace {

class Cells : public ::testing::Test {
protected:
  void SetUp() override {
    MapFileImage image(20, 20);
    image.set(3, 3, CELL_WALL);
    image.set(4, 3, CELL_BLOCKED);
    envir = load_image(image);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use envir without
    // checking it.
    ASSERT_TRUE(envir);
  }

  // The fixture keeps ownership and the caller gets a plain pointer. A pile that merges into
  // another one is not taken over by the cell, so it is freed from owned at the end of the test.
  TMapItem* gold(int amount) {
    auto* item = new TMapItem;
    item->sName = "金币"_gbk;
    item->nCount = amount;
    owned.emplace_back(item);
    return item;
  }
  TMapItem* item(const char* name = "木剑") {
    auto* i = new TMapItem;
    i->sName = to_gbk(name);
    i->nCount = 1;
    owned.emplace_back(i);
    return i;
  }
  // What the cell took over is no longer ours to free.
  void given(void* p) {
    // release() leaves an empty pointer in the vector rather than erasing the entry, so the loop
    // can run on undisturbed.
    for (auto& o : owned)
      if (o.get() == p) o.release();
  }
  // Gives the cell's own list, not a copy, and null when the cell has none. A list is freed once
  // it is emptied, so fetch it again after a removal.
  TCellObjectList* objects(int x, int y) {
    TMapCell cell;
    envir->CellAt(x, y, cell);
    return cell.ObjectList;
  }

  // The order of these members matters. scoped is built from clock, so clock comes first;
  // destruction runs backwards, so the map goes while the fake clock is still in place.
  FakeClock clock;
  ScopedClock scoped{clock};
  WorkDir dir;
  std::unique_ptr<TEnvirnoment> envir;
  std::vector<std::unique_ptr<TMapItem>> owned;
};

TEST_F(Cells, GoldJoinsTheFirstPileWithRoom) {
  TMapItem* first = gold(600);
  ASSERT_EQ(envir->AddToMap(5, 5, OS_ITEMOBJECT, first), first);
  given(first);
  clock.advance(1000);
  TMapItem* big = gold(1500);
  ASSERT_EQ(envir->AddToMap(5, 5, OS_ITEMOBJECT, big), big);  // 2100 would be too much: a new pile
  given(big);
  // The tick of the first pile's entry before the clock moves again. The merge has to renew it as
  // well as raise the amount.
  const int64_t before = (*objects(5, 5))[0].dwAddTick;
  clock.advance(1000);
  TMapItem* small = gold(100);
  // Nonzero values on both piles, so the zeros expected below can only come from the merge
  // clearing them.
  small->btAniCount = 7;
  first->btAniCount = 9;
  first->btReserved = 9;
  // 1500 + 100 would fit as well, so it is the order in the cell that decides here, not the room
  // left.
  EXPECT_EQ(envir->AddToMap(5, 5, OS_ITEMOBJECT, small), first);  // joins 600, not 1500
  EXPECT_EQ(first->nCount, 700);
  EXPECT_EQ(first->wLooks, 115);
  EXPECT_EQ(first->btAniCount, 0);
  EXPECT_EQ(first->btReserved, 0);
  EXPECT_EQ(big->nCount, 1500);
  ASSERT_EQ(objects(5, 5)->size(), 2u);
  EXPECT_GT((*objects(5, 5))[0].dwAddTick, before);

  // Looks by amount after a merge.
  struct Band {
    int start, add, looks;
  };
  // The sums fall on both sides of each change of looks: 29 and 30, 69 and 70, 299 and 300, 999
  // and 1000. The last case, 1000 + 1000, also shows that a pile of 2000 is still allowed.
  const Band bands[] = {{10, 19, 112}, {10, 20, 113}, {60, 9, 113}, {60, 10, 114}, {290, 9, 114},
                        {290, 10, 115}, {990, 9, 115}, {990, 10, 116}, {1000, 1000, 116}};
  // Each case gets a cell of its own along row 8, so no pile can join one from an earlier case.
  int x = 8;
  for (const Band& b : bands) {
    TMapItem* pile = gold(b.start);
    ASSERT_TRUE(envir->AddToMap(x, 8, OS_ITEMOBJECT, pile));
    given(pile);
    EXPECT_EQ(envir->AddToMap(x, 8, OS_ITEMOBJECT, gold(b.add)), pile);
    EXPECT_EQ(pile->wLooks, b.looks) << b.start << "+" << b.add;
    ++x;
  }
}

TEST_F(Cells, GoldNeverJoinsAnItemOfAnotherName) {
  TMapItem* sword = item();
  sword->nCount = 1;
  ASSERT_TRUE(envir->AddToMap(5, 5, OS_ITEMOBJECT, sword));
  given(sword);
  // 1 + 5 is far below the limit of a pile, so only the different name keeps the two apart.
  TMapItem* g = gold(5);
  EXPECT_EQ(envir->AddToMap(5, 5, OS_ITEMOBJECT, g), g);
  given(g);
  EXPECT_EQ(objects(5, 5)->size(), 2u);
}

TEST_F(Cells, FiveObjectsRefuseAnItemButNothingElse) {
  for (int i = 0; i < 5; ++i) {
    TMapItem* it = item();
    ASSERT_TRUE(envir->AddToMap(6, 6, OS_ITEMOBJECT, it));
    given(it);
  }
  // The five places are taken. Neither refused item is passed to given(), since the fixture still
  // has to free them.
  EXPECT_EQ(envir->AddToMap(6, 6, OS_ITEMOBJECT, item()), nullptr);
  EXPECT_EQ(envir->AddToMap(6, 6, OS_ITEMOBJECT, gold(10)), nullptr);  // gold with no pile to join

  FakeActor player(0);
  EXPECT_EQ(envir->AddToMap(6, 6, &player), &player);
  // The constructor puts the event on the map by itself; boVisible tells whether the cell took it.
  TEvent event(envir.get(), 6, 6, 1, 1000, true);
  EXPECT_EQ(event.boVisible, 1);
  auto* link = new TMapLink;
  EXPECT_EQ(envir->AddToMap(6, 6, OS_GATEOBJECT, link), link);
  TMapDoor door;
  EXPECT_EQ(envir->AddToMap(6, 6, OS_DOOR, &door), &door);
  // Five items plus the player, the event, the gate and the door.
  EXPECT_EQ(objects(6, 6)->size(), 9u);
  // The event and the door are locals of this test, while the map lives on until the fixture is
  // destroyed, so both must leave the cell first.
  event.Close();
  envir->DeleteFromMap(6, 6, OS_DOOR, &door);

  // Five objects of other kinds refuse an item too.
  FakeActor a1, a2, a3, a4, a5;
  for (FakeActor* a : {&a1, &a2, &a3, &a4, &a5}) ASSERT_TRUE(envir->AddToMap(7, 7, a));
  EXPECT_EQ(envir->AddToMap(7, 7, OS_ITEMOBJECT, item()), nullptr);
  // Four objects are left, so the item goes in as the fifth.
  envir->DeleteFromMap(7, 7, &a5);
  TMapItem* fits = item();
  EXPECT_EQ(envir->AddToMap(7, 7, OS_ITEMOBJECT, fits), fits);
  given(fits);
}

TEST_F(Cells, RockTakesNothingButOreDeposits) {
  // The wall, the blocked cell, and one step past the left and the right edge.
  for (const auto& [x, y] : {std::pair{3, 3}, std::pair{4, 3}, std::pair{-1, 0}, std::pair{20, 0}}) {
    EXPECT_EQ(envir->AddToMap(x, y, OS_ITEMOBJECT, item()), nullptr);
    FakeActor a;
    EXPECT_EQ(envir->AddToMap(x, y, &a), nullptr);
    TMapLink link;
    EXPECT_EQ(envir->AddToMap(x, y, OS_GATEOBJECT, &link), nullptr);
    TMapDoor door;
    EXPECT_EQ(envir->AddToMap(x, y, OS_DOOR, &door), nullptr);
    TEvent e(envir.get(), x, y, 1, 1000, true);
    EXPECT_EQ(e.boVisible, 0);
  }
  // Ore deposits: only inside rock; the cell owns those it takes.
  auto* in_wall = new TStoneMineEvent(envir.get(), 3, 3, 11);
  auto* in_blocked = new TStoneMineEvent(envir.get(), 4, 3, 11);
  // Held by a unique_ptr because an open cell refuses the deposit, which leaves it with the test.
  // The two above are plain pointers because their cells take them over.
  auto open = std::make_unique<TStoneMineEvent>(envir.get(), 5, 3, 11);
  EXPECT_TRUE(in_wall->registered);
  EXPECT_TRUE(in_blocked->registered);
  EXPECT_FALSE(open->registered);
  EXPECT_EQ(objects(3, 3)->size(), 1u);
  EXPECT_EQ(objects(5, 3), nullptr);
  EXPECT_EQ(in_wall->boActive, 0);
  EXPECT_LT(in_wall->nMineCount, 200);
}

TEST_F(Cells, CountersCountEachActorOnce) {
  FakeActor player(0), monster(80), animal(50), npc(10);
  for (FakeActor* a : {&player, &monster, &animal, &npc}) ASSERT_TRUE(envir->AddToMap(5, 5, a));
  // Of the four actors, the one made with 0 counts as human, those with 80 and 50 as monsters, and
  // the one with 10 as neither.
  EXPECT_EQ(envir->nHumCount, 1);
  EXPECT_EQ(envir->nMonCount, 2);
  // The player is now on two cells at once, as adding does not take it off (5, 5). The count
  // follows the actor and not its entries, so it stays at 1.
  ASSERT_TRUE(envir->AddToMap(6, 6, &player));  // already counted
  EXPECT_EQ(envir->nHumCount, 1);
  EXPECT_EQ(envir->MoveToMovingObject(6, 6, &player, 7, 7, false), 1);
  EXPECT_EQ(envir->nHumCount, 1);
  // The first removal takes the player off the count although it still stands on (7, 7). Removing
  // that second entry must not bring the count to -1.
  EXPECT_EQ(envir->DeleteFromMap(5, 5, &player), 1);
  EXPECT_EQ(envir->nHumCount, 0);
  EXPECT_TRUE(player.removed_from_map);
  EXPECT_FALSE(player.counted_on_map);
  EXPECT_EQ(envir->DeleteFromMap(7, 7, &player), 1);  // already taken off the count
  EXPECT_EQ(envir->nHumCount, 0);
  // The results tell the failures apart: -2 when the cell has no list left, -1 when it has one
  // without this actor, 0 when the point is off the map.
  EXPECT_EQ(envir->DeleteFromMap(7, 7, &player), -2);
  EXPECT_EQ(envir->DeleteFromMap(5, 5, &player), -1);
  EXPECT_EQ(envir->DeleteFromMap(-1, 5, &player), 0);
  EXPECT_EQ(envir->DeleteFromMap(5, 5, &monster), 1);
  EXPECT_EQ(envir->DeleteFromMap(5, 5, &animal), 1);
  EXPECT_EQ(envir->nMonCount, 0);
  ASSERT_TRUE(envir->AddToMap(5, 5, &player));  // back on a map: counted again
  EXPECT_EQ(envir->nHumCount, 1);
}

TEST_F(Cells, MoveOutsideTheMapKeepsTheActorOnItsCell) {
  FakeActor player(0);
  ASSERT_TRUE(envir->AddToMap(0, 0, &player));
  // The target has to be tested before the actor leaves its cell. Otherwise a refused move would
  // take it off the map altogether.
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{20, 5}, std::pair{5, 20}}) {
    EXPECT_EQ(envir->MoveToMovingObject(0, 0, &player, x, y, false), -1) << x << "," << y;
    EXPECT_EQ(envir->MoveToMovingObject(0, 0, &player, x, y, true), -1) << x << "," << y;
    EXPECT_EQ(envir->ActorAt(0, 0, false), &player) << x << "," << y;
  }
  EXPECT_EQ(envir->MoveToMovingObject(0, 0, &player, 3, 3, true), -1);  // a wall
  EXPECT_EQ(envir->ActorAt(0, 0, false), &player);
}

TEST_F(Cells, BlockingActors) {
  FakeActor walker(0), other(80);
  ASSERT_TRUE(envir->AddToMap(5, 5, &walker));
  ASSERT_TRUE(envir->AddToMap(6, 5, &other));
  // An actor in the way gives 0, unlike the -1 for a cell that is rock or outside the map.
  EXPECT_EQ(envir->MoveToMovingObject(5, 5, &walker, 6, 5, false), 0);
  EXPECT_FALSE(envir->CellIsWalkable(6, 5, false));
  EXPECT_TRUE(envir->CellIsWalkable(6, 5, true));
  EXPECT_EQ(envir->ActorCountAt(6, 5), 1);
  struct State {
    const char* what;
    bool FakeActor::*flag;
    bool value;
  };
  const State states[] = {{"dead", &FakeActor::dead, true},         {"ghost", &FakeActor::ghost, true},
                          {"not standing", &FakeActor::stands, false}, {"hidden", &FakeActor::hidden, true},
                          {"observer", &FakeActor::observer, true}};
  for (const State& s : states) {
    // One state is set at a time and undone at the end of the round, so each of them is shown to
    // lift the block by itself.
    other.*s.flag = s.value;
    EXPECT_TRUE(envir->CellIsWalkable(6, 5, false)) << s.what;
    EXPECT_EQ(envir->ActorCountAt(6, 5), 0) << s.what;
    other.*s.flag = !s.value;
  }
  EXPECT_EQ(envir->MoveToMovingObject(5, 5, &walker, 6, 5, true), 1);  // passing through
  EXPECT_EQ(envir->ActorAt(5, 5, false), nullptr);
  EXPECT_EQ(objects(5, 5), nullptr);  // the emptied list is freed
  std::vector<MapActor*> here;
  EXPECT_EQ(envir->ActorsAt(6, 5, here, false), 2);
  EXPECT_EQ(here[0], &other);  // in the order they came
  EXPECT_EQ(here[1], &walker);
  // With true the query passes over the dead actor and finds the walker behind it; with false it
  // returns the first one, dead or not.
  other.dead = true;
  EXPECT_EQ(envir->ActorAt(6, 5, true), &walker);
  EXPECT_EQ(envir->ActorAt(6, 5, false), &other);
}

TEST_F(Cells, AStaleIdentityFindsNothing) {
  auto gone = std::make_unique<FakeActor>(80);
  ASSERT_TRUE(envir->AddToMap(5, 5, gone.get()));
  // An actor's entry is looked up by identity, so what is left in the cell leads to nothing
  // instead of to freed memory.
  gone.reset();  // freed without leaving the cell
  EXPECT_EQ(envir->ActorAt(5, 5, false), nullptr);
  EXPECT_TRUE(envir->CellIsWalkable(5, 5, false));
  EXPECT_EQ(envir->ActorCountAt(5, 5), 0);
}

// A creature's placement asks these two at whatever point its search reached: past any edge of
// the 20 x 20 map they refuse, and nothing is counted on the map.
TEST_F(Cells, NothingIsWalkableOrAddedOutsideTheMap) {
  for (const auto& [x, y] : {std::pair{-1, 5}, std::pair{20, 5}, std::pair{5, -1}, std::pair{5, 20}, std::pair{25, 300}}) {
    EXPECT_FALSE(envir->CellIsWalkable(x, y, false)) << x << "," << y;
    FakeActor a;
    EXPECT_EQ(envir->AddToMap(x, y, &a), nullptr) << x << "," << y;
    EXPECT_EQ(envir->AddToMap(x, y, OS_ITEMOBJECT, item()), nullptr) << x << "," << y;
  }
  // The last cell inside both edges, to show that the limit is not drawn one too tight.
  EXPECT_TRUE(envir->CellIsWalkable(19, 19, false));
  EXPECT_EQ(envir->nMonCount, 0);
}

TEST_F(Cells, WalkableQueriesAtEdgesAndOnRock) {
  EXPECT_FALSE(envir->CellIsWalkable(3, 3, true));
  EXPECT_FALSE(envir->CellIsWalkable(-1, 0, true));
  EXPECT_TRUE(envir->CellIsWalkableEx(3, 3, false, false));  // the caller tests rock itself
  EXPECT_TRUE(envir->CellIsWalkableEx(-5, 0, false, false));
  TMapItem* it = item();
  ASSERT_TRUE(envir->AddToMap(8, 8, OS_ITEMOBJECT, it));
  given(it);
  // The first flag lets items pass and the second lets actors pass; each is tested on a cell that
  // holds only that kind.
  EXPECT_FALSE(envir->CellIsWalkableEx(8, 8, false, false));
  EXPECT_TRUE(envir->CellIsWalkableEx(8, 8, true, false));
  FakeActor a;
  ASSERT_TRUE(envir->AddToMap(9, 9, &a));
  EXPECT_FALSE(envir->CellIsWalkableEx(9, 9, false, false));
  EXPECT_TRUE(envir->CellIsWalkableEx(9, 9, false, true));
  // Only the blocked cell counts as closed here. The wall and a point off the map do not, so this
  // query alone does not show that a cell can be entered.
  EXPECT_TRUE(envir->CellNotClosed(3, 3));
  EXPECT_FALSE(envir->CellNotClosed(4, 3));
  EXPECT_TRUE(envir->CellNotClosed(-1, -1));
  envir->SetCellOpen(4, 3, true);
  EXPECT_TRUE(envir->CellIsWalkable(4, 3, true));
  envir->SetCellOpen(4, 3, false);
  EXPECT_FALSE(envir->CellNotClosed(4, 3));
}

TEST_F(Cells, ItemQueriesKeepInsertionOrder) {
  TMapItem* a = item("a");
  TMapItem* b = item("b");
  ASSERT_TRUE(envir->AddToMap(10, 10, OS_ITEMOBJECT, a));
  ASSERT_TRUE(envir->AddToMap(10, 10, OS_ITEMOBJECT, b));
  given(a);
  given(b);
  int count = 0;
  // ItemAt returns the item added last and counts them all, while ItemAtIfPassable below returns
  // the first.
  EXPECT_EQ(envir->ItemAt(10, 10, count), b);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(envir->boLastCellFree, 1);
  EXPECT_EQ(envir->ItemAtIfPassable(10, 10), a);
  EXPECT_EQ(envir->boLastCellFree, 1);
  FakeActor p(0);
  ASSERT_TRUE(envir->AddToMap(10, 10, &p));
  // Called only for boLastCellFree, which the query leaves behind for the cell it looked at. A
  // living actor clears it, a dead one does not.
  envir->ItemAt(10, 10, count);
  EXPECT_EQ(envir->boLastCellFree, 0);
  p.dead = true;
  envir->ItemAt(10, 10, count);
  EXPECT_EQ(envir->boLastCellFree, 1);
  auto* link = new TMapLink;
  ASSERT_TRUE(envir->AddToMap(10, 10, OS_GATEOBJECT, link));
  envir->ItemAtIfPassable(10, 10);
  EXPECT_EQ(envir->boLastCellFree, 0);
  // Taking an item back from the cell hands it back to the caller.
  EXPECT_EQ(envir->DeleteFromMap(10, 10, OS_ITEMOBJECT, a), 1);
  // The fixture must take the item back here, or nobody would free it.
  owned.emplace_back(a);
  EXPECT_EQ(envir->ItemAt(10, 10, count), b);
  EXPECT_EQ(count, 1);
}

TEST_F(Cells, EventQueries) {
  TEvent burn(envir.get(), 12, 12, 5, 1000, true);
  burn.nDamage = 0;
  TEvent flower(envir.get(), 12, 12, 8, 1000, true);
  // Both events share the cell, and the one added last is returned.
  EXPECT_EQ(envir->EventAt(12, 12), &flower);
  EXPECT_TRUE(envir->NoDamageEventAt(12, 12));
  // The damaging event is not the last one added, so the query has to look at every event in the
  // cell and not just at the one EventAt returns.
  burn.nDamage = 3;
  EXPECT_FALSE(envir->NoDamageEventAt(12, 12));
  // The range is measured on each axis: 14 - 12 = 2 is still inside, 15 - 12 = 3 is not.
  EXPECT_TRUE(envir->ObjectInRange(14, 14, &burn, 2));
  EXPECT_FALSE(envir->ObjectInRange(15, 15, &burn, 2));
  burn.Close();
  flower.Close();
  EXPECT_EQ(envir->EventAt(12, 12), nullptr);
  EXPECT_EQ(objects(12, 12), nullptr);
}

TEST_F(Cells, VerifyMapTimeRefreshesOrRegisters) {
  FakeActor p(0);
  ASSERT_TRUE(envir->AddToMap(5, 5, &p));
  clock.advance(5000);
  EXPECT_TRUE(envir->VerifyMapTime(5, 5, &p));
  // The fake clock has stood still since the call, so the tick can be compared exactly. The size
  // of 1 shows that the entry was renewed and not added twice.
  EXPECT_EQ((*objects(5, 5))[0].dwAddTick, GetTickCount());
  EXPECT_EQ(objects(5, 5)->size(), 1u);
  EXPECT_TRUE(envir->VerifyMapTime(6, 6, &p));  // missing there: registered
  EXPECT_EQ(envir->ActorAt(6, 6, false), &p);
}

TEST_F(Cells, RangeQueries) {
  FakeActor a, b, c;
  ASSERT_TRUE(envir->AddToMap(10, 10, &a));
  ASSERT_TRUE(envir->AddToMap(8, 12, &b));
  ASSERT_TRUE(envir->AddToMap(13, 10, &c));
  std::vector<MapActor*> found;
  // The square covers 8 to 12 on both axes: b stands on its corner, c at x = 13 is one cell
  // outside.
  EXPECT_EQ(envir->GetRangeBaseObject(10, 10, 2, false, found), 2);
  EXPECT_EQ(found[0], &b);  // x outer, ascending
  EXPECT_EQ(found[1], &a);
  found.clear();
  EXPECT_EQ(envir->GetRangeBaseObject(0, 0, 2, false, found), 0);  // reaching outside the map
  EXPECT_TRUE(envir->ObjectInRange(12, 12, &a, 2));
  EXPECT_FALSE(envir->ObjectInRange(13, 13, &a, 2));
}

// A range query is clipped to the map: a range of a billion or a point at the ends of int
// neither overflows nor walks more than the map's cells.
TEST_F(Cells, ARangeQueryOfAnyRangeIsClippedToTheMap) {
  FakeActor a, b;
  ASSERT_TRUE(envir->AddToMap(0, 0, &a));
  ASSERT_TRUE(envir->AddToMap(envir->nWidth - 1, envir->nHeight - 1, &b));
  // Around INT_MIN with range INT_MAX the square ends at -1, one short of the map, while around
  // INT_MAX it starts at 0 and covers everything. From -10 a range of 10 just reaches the actor at
  // (0, 0). A negative range finds nothing.
  struct Case { int x, y, range, found; } cases[] = {
      {5, 5, 1000000000, 2}, {INT_MAX, INT_MAX, INT_MAX, 2}, {INT_MIN, INT_MIN, INT_MAX, 0}, {-10, -10, 10, 1},
      {INT_MIN, INT_MIN, 5, 0}, {INT_MAX, 0, 1000000000, 0}, {1000000000, 0, 1000000000, 2}, {5, 5, -1, 0}, {5, 5, INT_MIN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " range " << c.range);
    std::vector<MapActor*> found;
    EXPECT_EQ(envir->GetRangeBaseObject(c.x, c.y, c.range, false, found), c.found);
  }
}

// A point a request names may be anything: the square around it is only what lies on the map.
TEST_F(Cells, ARangeQueryAroundAPointFarOutsideTheMapFindsNothing) {
  FakeActor a;
  ASSERT_TRUE(envir->AddToMap(0, 0, &a));
  // From -3 a range of 2 ends at -1, one cell short of the actor; from -2, tested below, it
  // reaches 0. At the ends of int, a plain sum or difference of point and range could overflow.
  for (int v : {INT_MIN, INT_MIN + 1, -3, INT_MAX - 1, INT_MAX}) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(envir->ObjectInRange(v, v, &a, 2));
    EXPECT_FALSE(envir->ObjectInRange(v, 0, static_cast<const void*>(&a), 2));
  }
  EXPECT_TRUE(envir->ObjectInRange(-2, -2, &a, 2));
}

TEST_F(Cells, PathClear) {
  EXPECT_TRUE(envir->PathClear(5, 5, 5, 5));
  EXPECT_FALSE(envir->PathClear(3, 3, 3, 3));  // the same point ten times: a wall
  EXPECT_FALSE(envir->PathClear(1, 3, 7, 3));  // through the wall and the blocked cell
  EXPECT_TRUE(envir->PathClear(1, 4, 7, 4));
  FakeActor a;
  ASSERT_TRUE(envir->AddToMap(4, 4, &a));
  EXPECT_TRUE(envir->PathClear(1, 4, 7, 4));  // actors never block a shot
  // Points on the way round half to even: from (0, 6) to (5, 0) the point at 5/10 is (2.5, 3),
  // which is (2, 3), not the wall at (3, 3).
  EXPECT_TRUE(envir->PathClear(0, 6, 5, 0));
  // Here the point at 5/10 is exactly (3, 3), so no rounding is involved and the wall stops the
  // path.
  EXPECT_FALSE(envir->PathClear(0, 6, 6, 0));
}

TEST_F(Cells, StepPoint) {
  // Directions run clockwise from 0, which lowers y; the odd ones are diagonals. A step is made in
  // full or not at all: from (5, 1), two cells up would end at y = -1, so the point stays at (5,
  // 1) instead of stopping at the edge.
  struct Case {
    int x, y, dir, n;
    bool moved;
    int ox, oy;
  };
  const Case cases[] = {
      {5, 5, 0, 2, true, 5, 3},   {5, 5, 1, 2, true, 7, 3},    {5, 5, 2, 2, true, 7, 5},
      {5, 5, 3, 2, true, 7, 7},   {5, 5, 4, 2, true, 5, 7},    {5, 5, 5, 2, true, 3, 7},
      {5, 5, 6, 2, true, 3, 5},   {5, 5, 7, 2, true, 3, 3},    {5, 1, 0, 2, false, 5, 1},
      {5, 2, 0, 2, true, 5, 0},   {17, 5, 2, 2, true, 19, 5},  {18, 5, 2, 2, false, 18, 5},
      {1, 5, 6, 2, false, 1, 5},  {5, 17, 4, 2, true, 5, 19},  {5, 18, 4, 2, false, 5, 18},
      {18, 1, 1, 1, true, 19, 0}, {19, 1, 1, 1, false, 19, 1}, {5, 5, 8, 1, false, 5, 5},
      {5, 5, -1, 1, false, 5, 5}, {5, 5, 2, 0, false, 5, 5},
  };
  for (const Case& c : cases) {
    // Values that no case expects, so a refused step must still write the starting point to both.
    int ox = -9, oy = -9;
    EXPECT_EQ(envir->StepPoint(c.x, c.y, c.dir, c.n, ox, oy), c.moved) << c.x << "," << c.y << " dir " << c.dir;
    EXPECT_EQ(ox, c.ox);
    EXPECT_EQ(oy, c.oy);
  }
}

TEST_F(Cells, NearCastleRules) {
  FakeActor player(0), npc(10), guard(11), archer(112), monster(80), exempt(55);
  ASSERT_TRUE(envir->AddToMap(1, 1, &player));
  ASSERT_TRUE(envir->AddToMap(2, 1, &npc));
  ASSERT_TRUE(envir->AddToMap(3, 1, &guard));
  ASSERT_TRUE(envir->AddToMap(4, 1, &archer));
  ASSERT_TRUE(envir->AddToMap(5, 1, &monster));
  ASSERT_TRUE(envir->AddToMap(6, 1, &exempt));
  // Config is shared by the whole program, so it is copied here and put back below. The ASSERTs
  // come before the change because a failing one would leave the test without restoring it.
  const TConfig saved = Config;
  for (int x = 1; x <= 6; ++x) EXPECT_FALSE(envir->CellIsWalkableNearCastle(x, 1, false)) << x;
  Config.boRunHuman = Config.boRunNpc = Config.boRunGuard = Config.boRunMon = true;
  for (int x = 1; x <= 5; ++x) EXPECT_TRUE(envir->CellIsWalkableNearCastle(x, 1, false)) << x;
  EXPECT_FALSE(envir->CellIsWalkableNearCastle(6, 1, false));  // race 55 always blocks
  // The run switches are all still on, so this shows that the war rule overrides them for a player
  // at war.
  Config.boWarDisableHumanRun = true;
  player.at_war = true;
  EXPECT_FALSE(envir->CellIsWalkableNearCastle(1, 1, false));
  Config = saved;
  // With Config restored, the map's own flags open the way for humans and monsters. The NPC on (2,
  // 1) still blocks until the last argument lets the caller pass.
  envir->boRUNHUMAN = 1;
  envir->boRUNMON = 1;
  EXPECT_TRUE(envir->CellIsWalkableNearCastle(1, 1, false));
  EXPECT_TRUE(envir->CellIsWalkableNearCastle(5, 1, false));
  EXPECT_FALSE(envir->CellIsWalkableNearCastle(2, 1, false));
  EXPECT_TRUE(envir->CellIsWalkableNearCastle(2, 1, true));
}

}  // namespace
