// Steps, teleports and pushes on the cell grid, and the geometry attackers test.
#include <set>
#include <utility>

#include "actors/directions.h"
#include "actors/free_cell.h"
#include "maps/event.h"
#include "shared/message_texts.h"
#include "world_fixture.h"

namespace {

// Gives each test a map "town" of 50 x 50 cells. Directions run clockwise from 0 (north) to 7
// (northwest), with x growing to the east and y to the south. Tests that loop over cases take
// their actor off the map at the end of a round, so that it does not stand in the way of the next
// one.
class MovementTest : public WorldTest {
protected:
  MovementTest() { town = add_map("town"); }
  TEnvirnoment* town;
};

// ---- WalkTo ----

TEST_F(MovementTest, AStepMovesTheActorAndShowsItToItsViewers) {
  TestMonster* m = spawn(town, 10, 10);
  TestPlayer* watcher = spawn<TestPlayer>(town, 14, 14);
  // Direction 3 is southeast, so both coordinates grow by one. The cell registration has to follow
  // the coordinates: the new cell holds the actor and the old one no longer does.
  EXPECT_TRUE(m->WalkTo(3, false));
  EXPECT_EQ(m->btDirection, 3);
  EXPECT_EQ(m->nCurrX, 11);
  EXPECT_EQ(m->nCurrY, 11);
  EXPECT_TRUE(stands_on(m, town, 11, 11));
  EXPECT_FALSE(stands_on(m, town, 10, 10));
  expect_shown(watcher, m, RM_WALK, 3, 11, 11);
}

TEST_F(MovementTest, AStepThatCannotBeMadeFailsButLeavesTheDirectionSet) {
  struct Case {
    const char* what;
    int x, y;
    uint8_t dir;
  };
  spawn(town, 20, 21);  // stands south of (20, 20)
  town->SetCellOpen(31, 30, false);
  // The first two cases leave the 50-cell map, to x = 50 and y = -1. The other two stay inside it
  // and are refused by what is in the next cell.
  const Case cases[] = {{"east from the last column", 49, 5, 2},
                        {"north from the first row", 5, 0, 0},
                        {"onto a blocking actor", 20, 20, 4},
                        {"onto a wall", 30, 30, 2}};
  for (const Case& c : cases) {
    TestMonster* m = spawn(town, c.x, c.y);
    EXPECT_FALSE(m->WalkTo(c.dir, false)) << c.what;
    // The turn is made before the step is judged, so a refused step still changes where the actor
    // faces.
    EXPECT_EQ(m->btDirection, c.dir) << c.what;
    EXPECT_EQ(m->nCurrX, c.x) << c.what;
    EXPECT_EQ(m->nCurrY, c.y) << c.what;
    EXPECT_TRUE(stands_on(m, town, c.x, c.y)) << c.what;
    town->DeleteFromMap(c.x, c.y, m);
  }
}

TEST_F(MovementTest, ThePassThroughFlagLetsTheActorStepWhereAnotherStands) {
  spawn(town, 20, 21);
  TestMonster* m = spawn(town, 20, 20);
  // The same cells and direction as the blocked case of the table above; the flag alone makes the
  // step possible.
  EXPECT_TRUE(m->WalkTo(4, true));
  EXPECT_EQ(m->nCurrY, 21);
}

TEST_F(MovementTest, AWalkLockForbidsAnyStep) {
  TestMonster* m = spawn(town, 10, 10);
  m->boWalkLock = 1;
  // Nothing stands on (11, 10) and the cell is open, so the refusal comes from the lock.
  EXPECT_FALSE(m->WalkTo(2, false));
  EXPECT_EQ(m->nCurrX, 10);
}

TEST_F(MovementTest, AnActorThatAvoidsDamageKeepsOffABurningCell) {
  TEvent fire(town, 11, 10, 5, 60000, true);
  fire.nDamage = 5;
  TestMonster* careless = spawn(town, 10, 10);
  TestMonster* careful = spawn(town, 10, 11);
  careful->boAvoidDamageCells = 1;
  // The careful one has to try first. Once the careless one stands on (11, 10), the step would be
  // refused for the actor there and would no longer prove anything about the fire.
  EXPECT_FALSE(careful->WalkTo(1, false));  // to (11, 10)
  EXPECT_TRUE(careless->WalkTo(2, false));
  fire.Close();
}

TEST_F(MovementTest, ASlaveNeverStepsIntoTheCellInFrontOfItsMaster) {
  TestPlayer* master = spawn<TestPlayer>(town, 10, 10);
  master->btDirection = 2;  // faces (11, 10)
  TestMonster* slave = spawn(town, 12, 10);
  slave->Master = master;
  // Direction 6 leads from (12, 10) to (11, 10), the cell the master faces. Direction 5 leads to
  // (11, 11), which is allowed.
  EXPECT_FALSE(slave->WalkTo(6, false));
  EXPECT_EQ(slave->nCurrX, 12);
  EXPECT_TRUE(slave->WalkTo(5, false));  // beside the front cell is fine
  // Without a master the same step is made.
  TestMonster* free_one = spawn(town, 12, 9);
  EXPECT_TRUE(free_one->WalkTo(5, false));
  EXPECT_EQ(free_one->nCurrX, 11);
}

TEST_F(MovementTest, AStepThatWalkRefusesIsUndone) {
  TEnvirnoment* field = add_map("field");
  // The link makes (11, 10) an entrance to the other map. The cell itself is open, so the refusal
  // comes from the link.
  ASSERT_TRUE(MapManager->AddMapLink("town", 11, 10, "field", 5, 5));
  TestMonster* m = spawn(town, 10, 10);
  const int count = town->nMonCount;
  EXPECT_FALSE(m->WalkTo(2, false));  // a monster does not take map links
  EXPECT_EQ(m->nCurrX, 10);
  EXPECT_TRUE(stands_on(m, town, 10, 10));
  EXPECT_FALSE(stands_on(m, town, 11, 10));
  // The undo must leave the head count as it was. Registering the monster again without balancing
  // the count would show here as one more or one less.
  EXPECT_EQ(town->nMonCount, count);
  EXPECT_EQ(field->nMonCount, 0);
}

TEST_F(MovementTest, AStepEndsTheTransparencyOfTheActorsOwnSpell) {
  TestMonster* m = spawn(town, 10, 10);
  m->boTransparent = 1;
  // Slot 8 holds the remaining time of the transparency. A step cuts it only if boHideMode is set
  // too, and then to 1 instead of 0.
  m->wStatusTimeArr[8] = 50;
  ASSERT_TRUE(m->WalkTo(4, false));
  EXPECT_EQ(m->wStatusTimeArr[8], 50);  // made transparent by someone else
  m->boHideMode = 1;
  ASSERT_TRUE(m->WalkTo(4, false));
  EXPECT_EQ(m->wStatusTimeArr[8], 1);
}

// ---- StepToTargetXY ----

TEST_F(MovementTest, StepToTargetHeadsByTheSignsAndTurnsOneWayWhenBlocked) {
  struct Case {
    int tx, ty;
    uint8_t dir;
  };
  // Only the signs of the two distances count, not their sizes: from (20, 20) to (30, 5) is 10
  // east and 15 north, which gives northeast (1) although the line is steeper.
  for (const Case& c : {Case{30, 5, 1}, Case{30, 20, 2}, Case{30, 30, 3}, Case{20, 30, 4}, Case{5, 30, 5},
                        Case{5, 20, 6}, Case{5, 5, 7}, Case{20, 5, 0}}) {
    TestMonster* m = spawn(town, 20, 20);
    m->SetTargetXY(c.tx, c.ty);
    m->StepToTargetXY();
    EXPECT_EQ(m->btDirection, c.dir) << c.tx << "," << c.ty;
    // The step has moved the actor, so it is taken off at its current cell and not at (20, 20).
    town->DeleteFromMap(m->nCurrX, m->nCurrY, m);
  }
  // Blocked ahead (east) and at the next clockwise direction: with a draw of 1 (two in three)
  // the actor turns clockwise, with 0 counter-clockwise.
  town->SetCellOpen(41, 40, false);
  town->SetCellOpen(41, 41, false);
  town->SetCellOpen(41, 39, false);
  // East (2) is the first try. Clockwise, 3 is closed and 4 is open, so the actor ends facing
  // south; counter-clockwise, 1 is closed and 0 is open, so it ends facing north.
  for (auto [draw, dir] : {std::pair{1, 4}, std::pair{0, 0}}) {
    TestMonster* m = spawn(town, 40, 40);
    m->SetTargetXY(45, 40);
    random.values = {draw};
    // Draws recorded in an earlier round are dropped, so that the list below holds those of this
    // step alone.
    random.asked.clear();
    m->StepToTargetXY();
    EXPECT_EQ(m->btDirection, dir) << draw;
    EXPECT_EQ(random.asked, std::vector<int32_t>{3});  // one draw for the turning sense
    town->DeleteFromMap(m->nCurrX, m->nCurrY, m);
  }
}

TEST_F(MovementTest, StepToTargetDoesNothingOnTheTargetAndGivesUpAfterEightTurns) {
  TestMonster* m = spawn(town, 20, 20);
  m->SetTargetXY(20, 20);
  // The 7 is a marker: if it is still there after the call, the walk time was not touched.
  m->dwWalkTick = 7;
  m->StepToTargetXY();
  EXPECT_EQ(m->dwWalkTick, 7);
  // Walled in: the first try and eight turns, all refused, end facing the first direction.
  for (int d = 0; d < kDirectionCount; ++d) town->SetCellOpen(20 + kDirStepX[d], 20 + kDirStepY[d], false);
  m->SetTargetXY(25, 20);
  clock.advance(10);
  m->StepToTargetXY();
  // A failed attempt still uses up the walk time, so a walled-in actor waits like one that moved.
  EXPECT_EQ(m->dwWalkTick, GetTickCount());
  EXPECT_EQ(std::make_pair(m->nCurrX, m->nCurrY), std::make_pair(20, 20));
  // Eight turns in one sense go round the full circle, so the facing ends at 2 again whichever
  // sense is drawn.
  EXPECT_EQ(m->btDirection, 2);
}

// ---- Geometry ----

TEST_F(MovementTest, TheFrontPositionStaysOnTheMap) {
  struct Case {
    int x, y;
    uint8_t dir;
    int fx, fy;
  };
  // The position moves on both axes or on neither. From (0, 10) facing northwest, x would be -1,
  // so the result is (0, 10) and not (0, 9); from (49, 10) facing northeast it stays (49, 10) in
  // the same way.
  const Case cases[] = {
      {10, 10, 0, 10, 9}, {10, 10, 1, 11, 9}, {10, 10, 2, 11, 10}, {10, 10, 3, 11, 11}, {10, 10, 4, 10, 11},
      {10, 10, 5, 9, 11}, {10, 10, 6, 9, 10}, {10, 10, 7, 9, 9},   {0, 10, 6, 0, 10},   {1, 10, 6, 0, 10},
      {0, 10, 7, 0, 10},  {10, 0, 7, 10, 0},  {49, 49, 3, 49, 49}, {49, 10, 1, 49, 10},
  };
  for (const Case& c : cases) {
    TestMonster* m = spawn(town, c.x, c.y);
    m->btDirection = c.dir;
    int32_t x, y;
    m->GetFrontPosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.fx, c.fy)) << c.x << "," << c.y << " dir " << int(c.dir);
    town->DeleteFromMap(c.x, c.y, m);
  }
}

// Valid directions are turned by four of the eight. Numbers outside 0 to 7 need a case of their
// own: plain wrapping of 8 + 4 would give 4, while the result wanted is 0.
TEST(Directions, OppositeDirectionsPairAndAnythingElseGivesNorth) {
  const std::pair<int, int> cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 0}, {-1, 0}, {255, 0}};
  for (auto [dir, opposite] : cases) EXPECT_EQ(TBaseObject::OppositeDir(dir), opposite) << dir;
}

TEST_F(MovementTest, AdjacencyAndTheSpitPatternWithinTwoCells) {
  struct Case {
    int dx, dy;
    bool adjacent;
    bool within_two;
    int dir;  // -1: not checked
  };
  // Within two cells means lying on one of the eight straight lines, not just in the 5 x 5 square:
  // (2, -2) counts, (1, -2) does not. The actor's own cell counts as within two but not as
  // adjacent. The direction is also given for cells off the lines, as with (1, -2), which gives 1.
  const Case cases[] = {
      {0, -1, true, true, 0},   {1, -1, true, true, 1},   {1, 0, true, true, 2},   {1, 1, true, true, 3},
      {0, 1, true, true, 4},    {-1, 1, true, true, 5},   {-1, 0, true, true, 6},  {-1, -1, true, true, 7},
      {0, 0, false, true, -1},  {0, -2, false, true, 0},  {2, -2, false, true, 1}, {2, 0, false, true, 2},
      {2, 2, false, true, 3},   {0, 2, false, true, 4},   {-2, 2, false, true, 5}, {-2, 0, false, true, 6},
      {-2, -2, false, true, 7}, {1, -2, false, false, 1}, {2, 1, false, false, 3}, {-1, 2, false, false, 5},
      {3, 0, false, false, -1}, {0, -3, false, false, -1},
  };
  TestMonster* spider = spawn(town, 20, 20);
  spider->btDirection = 0;
  for (const Case& c : cases) {
    TestMonster* other = spawn(town, 20 + c.dx, 20 + c.dy);
    uint8_t dir = 99;
    EXPECT_EQ(spider->IsAdjacent(other, dir), c.adjacent) << c.dx << "," << c.dy;
    if (c.adjacent) {
      EXPECT_EQ(dir, c.dir) << c.dx << "," << c.dy;
    }
    // 99 is no direction. Setting it again keeps the answer of IsAdjacent from passing for that of
    // IsWithinTwo.
    dir = 99;
    EXPECT_EQ(spider->IsWithinTwo(other, dir), c.within_two) << c.dx << "," << c.dy;
    if (c.dir >= 0) {
      EXPECT_EQ(dir, c.dir) << c.dx << "," << c.dy;
    }
    town->DeleteFromMap(other->nCurrX, other->nCurrY, other);
  }
}

TEST_F(MovementTest, TheSpitPatternIsTheConfiguredOne) {
  TestMonster* spider = spawn(town, 20, 20);
  TestMonster* north = spawn(town, 20, 18);
  uint8_t dir;
  EXPECT_TRUE(spider->IsWithinTwo(north, dir));
  // The indices are direction, row and column, with the spider in the middle at (2, 2). A target
  // two cells north has row -2 + 2 = 0 and column 0 + 2 = 2, in the pattern for direction 0.
  Config.SpitMap[0][0][2] = 0;
  EXPECT_FALSE(spider->IsWithinTwo(north, dir));
  EXPECT_EQ(TConfig().SpitMap[0][0][2], 1);
}

// ---- FindFreeCell ----

TEST(FreeCell, TheSearchStepsAlongTheRowsWithMarginsAndStepsByMapSize) {
  struct Case {
    int width, height;
    int margin, step;
  };
  // The margin follows the height and changes between 49 and 50 and between 149 and 150. The step
  // follows the width and changes between 79 and 80.
  for (const Case& c : {Case{100, 200, 50, 10}, Case{100, 150, 50, 10}, Case{80, 149, 15, 10}, Case{79, 50, 15, 3},
                        Case{10, 49, 2, 3}, Case{10, 10, 2, 3}}) {
    EXPECT_EQ(FreeCellMargin(c.height), c.margin) << c.height;
    EXPECT_EQ(FreeCellStep(c.width), c.step) << c.width;
  }
  // A 100 x 200 map from (0, 0): x steps by 10 while below 100 - 50 - 1, then jumps.
  ScriptedRandom draws;
  draws.values = {7, 3};
  ScopedRandom guard(draws);
  std::vector<std::pair<int, int>> visited;
  int32_t x = 0, y = 0;
  EXPECT_FALSE(SearchFreeCell(100, 200, [&](int32_t cx, int32_t cy) {
    // Refusing each cell makes the search run to its limit, so its whole path is recorded.
    visited.emplace_back(cx, cy);
    return false;
  }, x, y));
  ASSERT_EQ(visited.size(), 201u);
  // At x = 40 the search still steps, as 40 < 49, and reaches 50. There the row ends: x becomes
  // the drawn 7, y goes on by 10, and the stepping starts again from (7, 10).
  const std::vector<std::pair<int, int>> start = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {7, 10}, {17, 10}};
  const std::vector<std::pair<int, int>> first(visited.begin(), visited.begin() + 8);
  EXPECT_EQ(first, start);
  EXPECT_EQ(draws.asked[0], 100);  // x drawn over the width; y stepped, since 0 < 200 - 51
}

TEST(FreeCell, TheSearchStopsAtTheFirstFreeCellOrAfter201Tries) {
  ScriptedRandom draws;
  ScopedRandom guard(draws);
  for (int free_at : {1, 200, 201, 202}) {
    int tries = 0;
    int32_t x = 0, y = 0;
    // The predicate accepts on its own count of calls. The cell at try 201 is still found; one
    // that would come at try 202 is not reached, and the count stays at 201.
    const bool found = SearchFreeCell(10, 10, [&](int32_t, int32_t) { return ++tries == free_at; }, x, y);
    EXPECT_EQ(found, free_at <= 201) << free_at;
    EXPECT_EQ(tries, std::min(free_at, 201)) << free_at;
  }
}

TEST_F(MovementTest, AFullMapHasNoFreeCellAndAFreeOneIsFound) {
  TEnvirnoment* tiny = add_map("tiny", 10, 10);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) tiny->SetCellOpen(x, y, false);
  int32_t x = 3, y = 3;
  EXPECT_FALSE(TBaseObject::FindFreeCell(tiny, x, y));
  // On a 10 x 10 map the step is 3 and the margin 2. From (3, 3) the search goes on to x = 6,
  // since 3 < 10 - 2 - 1, so the open cell is its second try.
  tiny->SetCellOpen(6, 3, true);
  // x and y are both the start and the result, so they are set again before another search.
  x = 3;
  y = 3;
  EXPECT_TRUE(TBaseObject::FindFreeCell(tiny, x, y));
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(6, 3));
  // Actors count as in the way.
  spawn(tiny, 6, 3);
  x = 3;
  y = 3;
  EXPECT_FALSE(TBaseObject::FindFreeCell(tiny, x, y));
}

// ---- SpaceMove, TeleportNear ----

TEST_F(MovementTest, ASpaceMoveOnThisServerTellsTheActorAndItsNewViewers) {
  TEnvirnoment* cave = add_map("cave");
  // The file name differs from the map name, which shows that the map change notice carries the
  // former.
  cave->sMapFileName = "D001";
  cave->boHasFileName = 1;
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  TestPlayer* left_behind = spawn<TestPlayer>(town, 11, 10);
  TestPlayer* greeter = spawn<TestPlayer>(cave, 21, 20);
  p->btDirection = 5;
  p->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  // The actor must have something in view before it leaves, or the empty list checked at the end
  // would prove nothing. The queues are drained after that, so the counts below cover the move
  // alone.
  p->SearchViewRange();
  drain(p);
  drain(left_behind);
  for (int mode : {0, 1}) {
    // The name is given in capitals, yet the map "cave" is found and its own spelling ends up in
    // sMapName.
    p->SpaceMove("CAVE", 20, 20, mode);
    const auto msgs = drain(p);
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].wIdent, RM_CLEAROBJECTS);
    EXPECT_EQ(msgs[1].wIdent, RM_CHANGEMAP);
    EXPECT_EQ(msgs[1].sText, "D001");
    EXPECT_EQ(msgs[2].wIdent, mode == 1 ? RM_SPACEMOVE_SHOW2 : RM_SPACEMOVE_SHOW);
    const auto shown = drain(greeter);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].wIdent, mode == 1 ? RM_SPACEMOVE_SHOW2 : RM_SPACEMOVE_SHOW);
    EXPECT_EQ(shown[0].wParam, 5);
    // The second move is aimed at the cell where the actor already stands, so the place shown is
    // compared with its current coordinates and not with (20, 20).
    EXPECT_EQ(shown[0].nParam1, p->nCurrX);
    EXPECT_EQ(shown[0].nParam2, p->nCurrY);
  }
  EXPECT_EQ(p->PEnvir, cave);
  EXPECT_EQ(p->sMapName.str(), "cave");
  EXPECT_TRUE(stands_on(p, cave, p->nCurrX, p->nCurrY));
  EXPECT_FALSE(stands_on(p, town, 10, 10));
  EXPECT_EQ(left_behind->MsgCount(), 0);  // taken off, not shown leaving
  EXPECT_EQ(p->boSpaceMoved, 1);
  EXPECT_EQ(p->dwMapMoveTick, GetTickCount());
  EXPECT_TRUE(p->VisbleActors.empty());  // what it saw in the town is forgotten
}

TEST_F(MovementTest, ASpaceMoveToAnUnknownOrFullMapLeavesTheActorWhereItWas) {
  TEnvirnoment* full = add_map("full", 10, 10);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y) full->SetCellOpen(x, y, false);
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  for (const char* name : {"nowhere", "full"}) {
    p->SpaceMove(name, 3, 3, 0);
    EXPECT_EQ(p->PEnvir, town) << name;
    EXPECT_EQ(p->sMapName.str(), "town") << name;
    EXPECT_EQ(std::make_pair(p->nCurrX, p->nCurrY), std::make_pair(10, 10)) << name;
    EXPECT_TRUE(stands_on(p, town, 10, 10)) << name;
    // A move that fails is silent: the player must not be told to clear its view or change its
    // map.
    EXPECT_EQ(p->MsgCount(), 0) << name;
    EXPECT_EQ(p->boSpaceMoved, 0) << name;
  }
  // The player is still counted once, neither lost by the failed move nor added again when put
  // back.
  EXPECT_EQ(town->nHumCount, 1);
}

TEST_F(MovementTest, ASpaceMoveToAnotherServerKeepsAPlayerWhereItIsAndLosesAMonster) {
  // The last argument puts the map on server 2, the number that the log line names.
  add_map("remote", 50, 50, 2);
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  p->SpaceMove("remote", 7, 8, 0);
  EXPECT_EQ(p->boSpaceMoved, 0);
  EXPECT_TRUE(stands_on(p, town, 10, 10));
  EXPECT_EQ(p->PEnvir, town);
  const auto told = messages_of(drain(p), RM_SYSMESSAGE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].sText.find(StringIniTexts.sTheMapDisableMove.format("remote", "remote title")), std::string::npos);
  EXPECT_TRUE(logged("A at town 10:10 was kept from the map remote of server 2"));
  TestMonster* m = spawn(town, 12, 12);
  m->SpaceMove("remote", 7, 8, 0);
  EXPECT_EQ(m->boDeath, 1);
  EXPECT_EQ(m->boGhost, 1);
}

TEST_F(MovementTest, ARandomMoveKeepsEachAxisClearOfItsEdgeByThatAxisLength) {
  struct Case {
    const char* name;
    int width, height;
    int32_t draw_x, draw_y;     // what the random numbers give
    int32_t range_x, range_y;   // the ranges asked of them
    int32_t x, y;               // where the actor lands
  };
  // Each axis has its own margin: the range asked for is length - margin - 1 and the result is
  // margin + draw. Narrow: 40 - 20 - 1 = 19 and 20 + 5 = 25; 200 - 50 - 1 = 149 and 50 + 7 = 57.
  // These are not the margins of FreeCellMargin, which gives 2 for a length of 10 as well as of
  // 49.
  const Case cases[] = {
      {"narrow", 40, 200, 5, 7, 19, 149, 25, 57},
      {"small", 20, 20, 3, 4, 17, 17, 5, 6},
      {"wide", 160, 35, 10, 1, 109, 14, 60, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    add_map(c.name, c.width, c.height);
    TestMonster* m = spawn(town, 5, 5);
    random.asked.clear();
    random.values = {c.draw_x, c.draw_y};
    m->MapRandomMove(c.name, 0);
    // Only the first two draws are fixed here; whatever is drawn after them is left open.
    ASSERT_GE(random.asked.size(), 2u);
    EXPECT_EQ(random.asked[0], c.range_x);
    EXPECT_EQ(random.asked[1], c.range_y);
    EXPECT_EQ(m->sMapName.str(), c.name);
    EXPECT_EQ(std::make_pair(m->nCurrX, m->nCurrY), std::make_pair(c.x, c.y));
  }
  TestMonster* stays = spawn(town, 6, 6);
  stays->MapRandomMove("nowhere", 0);
  EXPECT_EQ(stays->PEnvir, town);
}

TEST_F(MovementTest, TeleportNearKeepsTheMapAndTellsOnlyTheNewPlace) {
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  spawn(town, 30, 30);  // the asked cell is taken: the search moves on along x
  p->TeleportNear(30, 30, 1);
  // The map is 50 cells wide, so the search steps by 3; 30 is below 50 - 15 - 1 = 34, which allows
  // the step to 33.
  EXPECT_EQ(std::make_pair(p->nCurrX, p->nCurrY), std::make_pair(33, 30));
  EXPECT_TRUE(stands_on(p, town, 33, 30));
  EXPECT_FALSE(stands_on(p, town, 10, 10));
  const auto msgs = drain(p);
  // There is no RM_CLEAROBJECTS as in a SpaceMove, because the actor stays on its map.
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].wIdent, RM_CHANGEMAP);
  EXPECT_EQ(msgs[0].sText, "town");
  EXPECT_EQ(msgs[1].wIdent, RM_SPACEMOVE_SHOW2);
  EXPECT_EQ(p->boSpaceMoved, 1);
}

// ---- PushBack, ReappearOnMap ----

TEST_F(MovementTest, APushIntoAWallAfterOneCellMovesOneCellAndFacesThePusher) {
  TestMonster* m = spawn(town, 10, 10);
  TestPlayer* watcher = spawn<TestPlayer>(town, 5, 5);
  m->btDirection = 1;
  town->SetCellOpen(12, 10, false);
  const int64_t hit_tick = m->dwHitTick;
  // Three cells are asked for, but (12, 10) is closed, so the push ends on (11, 10) and returns
  // the cells really moved. The actor then faces 6, opposite to the push direction 2.
  EXPECT_EQ(m->PushBack(2, 3), 1);
  EXPECT_EQ(std::make_pair(m->nCurrX, m->nCurrY), std::make_pair(11, 10));
  EXPECT_EQ(m->btDirection, 6);
  EXPECT_EQ(m->dwHitTick, hit_tick + 800);
  expect_shown(watcher, m, RM_BACKSTEP, 6, 11, 10);
}

TEST_F(MovementTest, APushThatCannotMoveKeepsTheOldDirection) {
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  spawn(town, 10, 11);
  p->btDirection = 1;
  const int64_t hit_tick = p->dwHitTick;
  // Not one cell is gained, as (10, 11) is taken, so the turn towards the pusher does not happen
  // either.
  EXPECT_EQ(p->PushBack(4, 2), 0);
  EXPECT_EQ(p->btDirection, 1);
  EXPECT_EQ(p->PushBack(0, 2), 2);  // a player's attack is not delayed
  EXPECT_EQ(p->nCurrY, 8);
  EXPECT_EQ(p->dwHitTick, hit_tick);
}

TEST_F(MovementTest, ReappearingRegistersAgainAndShowsATurnUnlessUnseen) {
  TestMonster* m = spawn(town, 10, 10);
  TestPlayer* watcher = spawn<TestPlayer>(town, 11, 11);
  // Reappearing adds the actor to its cell, so it is taken off first, as it would be after a
  // disappearance.
  town->DeleteFromMap(10, 10, m);
  m->btDirection = 3;
  EXPECT_TRUE(m->ReappearOnMap());
  EXPECT_TRUE(stands_on(m, town, 10, 10));
  expect_shown(watcher, m, RM_TURN, 3, 10, 10);
  town->DeleteFromMap(10, 10, m);
  m->boUnseen = 1;
  EXPECT_TRUE(m->ReappearOnMap());
  EXPECT_EQ(watcher->MsgCount(), 0);
  town->SetCellOpen(20, 20, false);
  // The actor's own cell is closed now, so it cannot be registered there and the call reports
  // failure.
  m->nCurrX = m->nCurrY = 20;
  EXPECT_FALSE(m->ReappearOnMap());
}

// ---- MagLineAttack ----

TEST_F(MovementTest, ALineMagicStrikesTheProperTargetsAlongTheWayToItsPoint) {
  TestPlayer* caster = spawn<TestPlayer>(town, 10, 10);
  caster->proper_targets = true;
  TestMonster* first = spawn(town, 11, 10);
  TestMonster* dodger = spawn(town, 12, 10);
  dodger->nAntiMagic = 5;
  TestMonster* dead = spawn(town, 13, 10);
  dead->boDeath = 1;
  TestMonster* last = spawn(town, 15, 10);
  TestMonster* beyond = spawn(town, 16, 10);
  // There is one draw for each living target on the way, in order of distance. The dead one takes
  // no draw; if it did, the last target would be left without its 0.
  random.values = {9, 4, 0};  // first: 9 >= 0; dodger: 4 < 5, missed; last: 0 >= 0
  EXPECT_EQ(caster->MagLineAttack(11, 10, 11, true, 15, 10), 2);
  for (TestMonster* m : {dodger, dead, beyond}) EXPECT_EQ(m->MsgCount(), 0);
  for (TestMonster* m : {first, last}) {
    // The count includes messages that are not due yet, which is why it is 1 while the drain below
    // returns nothing.
    EXPECT_EQ(m->MsgCount(), 1);
    EXPECT_TRUE(drain(m).empty());  // delayed by 600 ms
    clock.advance(600);
    const auto msgs = drain(m);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].wIdent, RM_MAGSTRUCK);
    EXPECT_EQ(msgs[0].nParam1, 16);  // 11 x 1.5 = 16.5, to the even 16
    EXPECT_EQ(msgs[0].Sender, caster->Ident());
    // The clock goes back so that the second target's message is again not due when its turn in
    // the loop comes.
    clock.advance(-600);
  }
}

TEST_F(MovementTest, ALineAimedPastTheMapsEdgeStrikesTheActorThereOnce) {
  TestPlayer* caster = spawn<TestPlayer>(town, 45, 10);
  caster->proper_targets = true;
  TestMonster* edge = spawn(town, 49, 10);  // the map is 50 cells wide
  // The line from x = 46 is aimed at 80 but the map ends at 49. Steps that remained at the last
  // column would strike the actor there again and again, so both the result and the queue must
  // show 1.
  EXPECT_EQ(caster->MagLineAttack(46, 10, 10, false, 80, 10), 1);
  EXPECT_EQ(edge->MsgCount(), 1);
}

// ---- MagCanHitTarget ----

TEST_F(MovementTest, ASpellReachesItsTargetOverOpenCellsWithinThirteenSteps) {
  struct Case {
    const char* what;
    int from_x, from_y;
    int target_x, target_y;
    bool elsewhere;          // the target stands on a larger map, beyond this one's edge
    int closed_x, closed_y;  // -1: no closed cell
    bool hits;
  };
  // The limit is on steps, not on distance: 13 diagonal steps to (23, 23) are as good as 13
  // straight ones, and 14 are too many. The line heads for the target whichever way the caster
  // faces, and a start on the target's own cell is a hit without a step.
  const Case cases[] = {
      {"the next cell", 10, 10, 11, 10, false, -1, -1, true},
      {"a wall between", 10, 10, 14, 10, false, 12, 10, false},
      {"a wall beside the line", 10, 10, 14, 10, false, 12, 11, true},
      {"13 cells on open ground", 10, 10, 23, 10, false, -1, -1, true},
      {"14 cells on open ground", 10, 10, 24, 10, false, -1, -1, false},
      {"13 diagonal steps", 10, 10, 23, 23, false, -1, -1, true},
      {"the target's own cell closed", 10, 10, 12, 10, false, 12, 10, false},
      {"a target behind the caster", 10, 10, 5, 10, false, -1, -1, true},
      {"a target off the map", 47, 10, 52, 10, true, -1, -1, false},
      {"sent from the target's own cell", 12, 10, 12, 10, false, -1, -1, true},
  };
  TEnvirnoment* wide = add_map("wide", 100, 100);
  TestPlayer* caster = spawn<TestPlayer>(town, 10, 10);
  caster->btDirection = 2;  // facing east
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A cell at x = 52 does not exist in the town, so that target has to stand on the larger map.
    TEnvirnoment* where = c.elsewhere ? wide : town;
    TestMonster* target = spawn(where, c.target_x, c.target_y);
    // The cell is closed after the target is placed, because one case closes the very cell it
    // stands on. It is opened again below, since the cases share the same row.
    if (c.closed_x >= 0) town->SetCellOpen(c.closed_x, c.closed_y, false);
    EXPECT_EQ(caster->MagCanHitTarget(c.from_x, c.from_y, target), c.hits);
    if (c.closed_x >= 0) town->SetCellOpen(c.closed_x, c.closed_y, true);
    where->DeleteFromMap(c.target_x, c.target_y, target);
  }
  EXPECT_FALSE(caster->MagCanHitTarget(10, 10, nullptr));
}

}  // namespace
