// The run of two cells: the map's edges by direction, cells that block, runs through people,
// the safe-area rule, and what the viewers are shown; and the warrior skills' switches.
#include <string>

#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "actors/directions.h"
#include "platform/gbk.h"
#include "shared/message_texts.h"

namespace {

// A map of 10 by 10 cells, with coordinates 0 to 9, and a monster that is not on it until a test
// places it.
class RunTest : public ActorTest {
protected:
  RunTest() {
    map = make_map("run", 10, 10);
    runner.btRaceServer = RC_MONSTER;
  }
  TEnvirnoment* map = nullptr;
  TAnimalObject runner;
};

TEST_F(RunTest, ARunNeedsTwoCellsInsideTheMapInItsDirection) {
  struct Case {
    uint8_t dir;
    int x, y;
    bool runs;
  };
  // The landing cell has to lie within 0 to 9. Direction 2 from x = 7 ends on 9 and runs; from x =
  // 8 it would end on 10 and does not. The diagonals from direction 1 are tried against each axis
  // alone: (8, 2) fails on x and (7, 1) on y.
  const Case cases[] = {
      {0, 5, 2, true},  {0, 5, 1, false}, {1, 7, 2, true},  {1, 8, 2, false}, {1, 7, 1, false},
      {2, 7, 5, true},  {2, 8, 5, false}, {3, 7, 7, true},  {3, 7, 8, false}, {4, 5, 7, true},
      {4, 5, 8, false}, {5, 2, 7, true},  {5, 1, 7, false}, {6, 2, 5, true},  {6, 1, 5, false},
      {7, 2, 2, true},  {7, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dir) + " from " + std::to_string(c.x) + "," + std::to_string(c.y));
    TAnimalObject a;
    place(&a, map, c.x, c.y);
    EXPECT_EQ(a.RunTo(c.dir), c.runs);
    const int dx = kDirStepX[c.dir] * 2, dy = kDirStepY[c.dir] * 2;
    EXPECT_EQ(a.nCurrX, c.runs ? c.x + dx : c.x);
    EXPECT_EQ(a.nCurrY, c.runs ? c.y + dy : c.y);
    // The map's cell and the actor's own coordinates must agree after a run as well as after a
    // refused one.
    EXPECT_EQ(map->ActorAt(a.nCurrX, a.nCurrY, true), &a);
    // The actor ends with this round while the map lives on, so it is taken off its cell first.
    map->DeleteFromMap(a.nCurrX, a.nCurrY, &a);
  }
}

TEST_F(RunTest, AClosedCellOnTheWayStopsTheRunAndPeopleOnlyWhenRunsDoNotGoThroughThem) {
  place(&runner, map, 2, 5);
  // Closes the cell that is passed over. The landing cell (4, 5) is open, so the refusal comes
  // from the way there.
  map->SetCellOpen(3, 5, false);
  EXPECT_FALSE(runner.RunTo(2));
  EXPECT_EQ(runner.nCurrX, 2);
  map->SetCellOpen(3, 5, true);

  TAnimalObject other;
  other.btRaceServer = RC_MONSTER;
  place(&other, map, 3, 5);
  struct Case {
    bool through, runs;
  };
  // The refused case comes first and leaves the runner at x = 2, where the second one needs it.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.through);
    // Against what its name suggests, true lets the run go through others. The other actor is a
    // monster and boRunMon stays off, so this switch alone decides.
    Config.boDiableHumanRun = c.through;
    Config.boRunMon = false;
    EXPECT_EQ(runner.RunTo(2), c.runs);
    EXPECT_EQ(runner.nCurrX, c.runs ? 4 : 2);
  }
}

TEST_F(RunTest, TheViewersSeeTheRunAtTheSecondCell) {
  TAnimalObject watcher;
  watcher.btRaceServer = RC_PLAYOBJECT;
  place(&runner, map, 2, 5);
  place(&watcher, map, 6, 6);
  runner.SearchViewRange();
  watcher.SearchViewRange();
  // Drops what the set-up queued, leaving only the messages of the run.
  drain(&watcher);
  ASSERT_TRUE(runner.RunTo(2));
  const auto runs = messages_of(drain(&watcher), RM_RUN);
  // Two cells make one message, which carries the landing cell (4, 5) and the direction.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].nParam1, 4);
  EXPECT_EQ(runs[0].nParam2, 5);
  EXPECT_EQ(runs[0].wParam, 2);
}

TEST_F(RunTest, TheSkillSwitchesSetTheirFlagAndTellAPlayer) {
  // The wordings are shared by the whole program, so the old ones are kept and put back at the
  // end.
  const std::string on = StringIniTexts.sHalfMoonOn.wording(), off = StringIniTexts.sHalfMoonOff.wording();
  StringIniTexts.sHalfMoonOn.set_wording("on");
  StringIniTexts.sHalfMoonOff.set_wording("off");
  TAnimalObject player;
  player.btRaceServer = RC_PLAYOBJECT;
  TBaseObject::SkillSwitchHalfMoon(&player, true);
  EXPECT_EQ(player.boHalfMoon, 1);
  TBaseObject::SkillSwitchHalfMoon(&player, false);
  EXPECT_EQ(player.boHalfMoon, 0);
  const auto lines = messages_of(drain(&player), RM_SYSMESSAGE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].sText.find("on"), std::string::npos);
  EXPECT_NE(lines[1].sText.find("off"), std::string::npos);
  // A monster is told nothing.
  TBaseObject::SkillSwitchHalfMoon(&runner, true);
  EXPECT_TRUE(drain(&runner).empty());
  StringIniTexts.sHalfMoonOn.set_wording(on);
  StringIniTexts.sHalfMoonOff.set_wording(off);
}

TEST_F(RunTest, TheFlamingSwordArmsOnceInTenSeconds) {
  TAnimalObject warrior;
  warrior.btRaceServer = RC_PLAYOBJECT;
  EXPECT_TRUE(TBaseObject::AllowFireSword(&warrior));
  EXPECT_EQ(warrior.boStrikeFlag7, 1);
  // Cleared by hand, so that a refused call can be seen to leave the flag alone.
  warrior.boStrikeFlag7 = 0;
  clock.advance(10000);
  // Exactly 10000 ms is still too soon; the wait must be longer than that. The refused call does
  // not restart it, since one more millisecond is enough.
  EXPECT_FALSE(TBaseObject::AllowFireSword(&warrior));
  EXPECT_EQ(warrior.boStrikeFlag7, 0);
  clock.advance(1);
  EXPECT_TRUE(TBaseObject::AllowFireSword(&warrior));
}

}  // namespace
