// Robots and player robots: the files and their cache, the schedule check on the fake clock, the
// robot manager's load, run and reload, and the schedules every player runs for itself.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "npc/robot_manage.h"
#include "npc/robot_schedule.h"
#include "npc/script_loader.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

// These tests take robots and their schedules from the parsed text line up to whole passes of the
// manager and of a player's PlayRobotManage. Schedule lines name labels, the labels live in the
// script loaded into the shared RobotNpc, and each label bumps a D variable, so a counter in nDVal
// tells how often an entry ran and for whom. Time is the fake clock's alone: a test advances it
// and then calls Run, and nothing happens between passes. Script and files must be in place before
// a manager or player is constructed, because that is when the schedules are taken in.
double at(int year, int month, int day, int hour, int minute, int second) {
  DateTimeParts p;
  p.year = year;
  p.month = month;
  p.day = day;
  p.hour = hour;
  p.minute = minute;
  p.second = second;
  return EncodeDateTime(p);
}

// Points the configuration at a temporary folder and lends its own npc to the global RobotNpc. The
// destructor body runs before the members are destroyed, so RobotNpc is null again before npc
// goes.
class Robots : public ActorTest {
protected:
  Robots() {
    Config.sEnvirDir = dir.path() + "/Envir/";
    // Cleared here and again in the destructor, so that no test is served files cached from
    // another test's folder.
    ClearRobotFileCache();
    // Players get their PlayRobotManage only while this is installed, so it has to precede the
    // first TPlayObject of a test.
    InstallPlayRobots();
    npc.sCharName = "RobotManage";
    RobotNpc = &npc;
  }
  ~Robots() override {
    RobotNpc = nullptr;
    RemovePlayRobots();
    ClearRobotFileCache();
  }
  // Replaces the whole label script, dropping the old one first; entries that name a label find it
  // here, not in the schedule files.
  void robot_npc(const std::string& text) {
    npc.ClearScript();
    dir.write("Envir/Robot_def/RobotManage.txt", text);
    LoadScriptFile(&npc, "Robot_def\\", "RobotManage", false);
  }
  // Writes the robot list and one schedule file. A list line holds a name, the schedule file's
  // name without extension, and an optional flag; a test needing a second schedule writes it
  // itself.
  void files(const std::string& list, const std::string& script, const std::string& schedule) {
    dir.write("Envir/Robot.txt", list);
    dir.write("Envir/Robot_def/" + script + ".txt", schedule);
  }
  // Passes of the given step until the span has passed; the count of runs of the entry.
  int runs(const std::string& line, double start, int64_t step, int64_t span) {
    clock.set_now(start);
    // The tick at parsing becomes the entry's last run tick, so an interval is counted from this
    // moment and not from zero.
    std::optional<TAutoRunInfo> e = ParseAutoRunLine(line, GetTickCount());
    // A refused line gives -1, which keeps it apart from a line that parses but is never due,
    // which gives 0.
    if (!e) return -1;
    int n = 0;
    // Time moves before each check, so a span of 10 s in steps of 100 ms checks at 0.1 s up to and
    // including 10.0 s.
    for (int64_t t = 0; t < span; t += step) {
      clock.advance(step);
      TRobotClock c;
      c.tick = GetTickCount();
      n += RobotEntryDue(*e, e->State, c);
    }
    return n;
  }

  WorkDir dir;
  TMerchant npc;
};

// Neighbouring separators count as one and words past the limit are dropped, so d is lost from the
// third line. A robot line needs at least a name and a script.
TEST(RobotFiles, LinesAreCutIntoWordsAtSpaceSlashAndTab) {
  EXPECT_TRUE(SplitRobotWords("", 3).empty());
  EXPECT_TRUE(SplitRobotWords(";R1 s 0", 3).empty());
  EXPECT_EQ(SplitRobotWords("a/b\t c  d", 3), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(ParseRobotLine("OnlyName"));
  // These characters take two bytes each in GBK: nine make 18 bytes, and the first seven fill the
  // 14 exactly.
  std::optional<TRobotLine> l = ParseRobotLine(to_gbk("机器人机器人机器人/script\t1"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->sName, to_gbk("机器人机器人机")) << "cut to 14 bytes between characters";
  EXPECT_EQ(l->sFlag, "1");
  // A name whose 14th byte would split a character keeps 13.
  l = ParseRobotLine(to_gbk("a机器人机器人机器 s"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->sName, to_gbk("a机器人机器人"));
}

// The marker, the NPC word and the kind are matched without regard to case. A missing label or a
// count that is no number does not refuse the line: the label becomes empty and the count 1.
TEST(RobotFiles, ScheduleLinesNeedAutorunNpcAndReadTheirKindAndCount) {
  EXPECT_FALSE(ParseAutoRunLine("#AUTORUN MON SEC 1 @a", 5));
  EXPECT_FALSE(ParseAutoRunLine("AUTORUN NPC SEC 1 @a", 5));
  std::optional<TAutoRunInfo> e = ParseAutoRunLine("#autorun npc runonday 23:59 @late x y z", 5);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->nScheduleKind, kRobotOnDay);
  EXPECT_EQ(e->sLabel, "@late");
  EXPECT_EQ(e->sExtra1, "x");
  EXPECT_EQ(e->sExtra2, "y");
  EXPECT_EQ(e->nCount, 1) << "not a number";
  EXPECT_EQ(e->State.dwLastRunTick, 5);
  EXPECT_EQ(e->nAction, 100);
  // An unknown word gives kind 0 instead of an error, so such a line still parses and is simply
  // never due.
  const std::pair<const char*, int32_t> kinds[] = {{"DAY", 200},       {"hour", 201},      {"Min", 202},
                                                   {"SEC", 203},       {"RUNONWEEK", 300}, {"RUNONDAY", 301},
                                                   {"RUNONHOUR", 302}, {"RUNONMIN", 303},  {"RUNONSEC", 304},
                                                   {"WEEKLY", 0}};
  for (const auto& [word, kind] : kinds) EXPECT_EQ(RobotScheduleKind(word), kind) << word;
  e = ParseAutoRunLine("#AUTORUN NPC MIN 5", 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->nCount, 5);
  EXPECT_EQ(e->sLabel, "");
}

// Interval kinds (DAY, HOUR, MIN, SEC) run once more than the interval has passed since the last
// run. SEC 1 checked every 100 ms therefore runs at 1.1 s, 2.2 s and so on to 9.9 s: 9 runs in 10
// s, not 10. The RUNON kinds follow the calendar and run once per matching time, however many
// passes fall into it. Times out of range or not numeric parse but never match; weekdays go from 1
// for Monday to 7 for Sunday.
TEST_F(Robots, EachScheduleRunsAtItsTimes) {
  struct Case {
    const char* line;
    double start;
    int64_t step, span;
    int expected;
  };
  // The widths must be 64 bit: 50 days are 4,320,000,000 ms, past the 4,294,967,296 of 32 bits,
  // and would wrap to about 7 hours.
  const int64_t s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
  // 2027-01-03 is a Sunday.
  const Case cases[] = {
      {"#AUTORUN NPC MIN 5 @a", at(2027, 1, 1, 10, 0, 0), s, 16 * m, 3},
      {"#AUTORUN NPC MIN 5 @a", at(2027, 1, 1, 10, 0, 0), s, 5 * m, 0},  // the first run after a full interval
      {"#AUTORUN NPC SEC 1 @a", at(2027, 1, 1, 10, 0, 0), 100, 10 * s, 9},
      {"#AUTORUN NPC SEC x @a", at(2027, 1, 1, 10, 0, 0), 100, 10 * s, 9},
      {"#AUTORUN NPC HOUR 2 @a", at(2027, 1, 1, 23, 30, 0), m, 7 * h, 3},
      {"#AUTORUN NPC DAY 50 @a", at(2027, 1, 1, 0, 0, 0), h, 49 * d, 0},  // no wrap to hours
      {"#AUTORUN NPC DAY 50 @a", at(2027, 1, 1, 0, 0, 0), h, 51 * d, 1},
      {"#AUTORUN NPC SEC -1 @a", at(2027, 1, 1, 0, 0, 0), 100, 10 * s, 0},
      {"#AUTORUN NPC RUNONDAY 23:59 @a", at(2027, 1, 1, 23, 58, 30), 100, 3 * m, 1},
      {"#AUTORUN NPC RUNONDAY 23:59 @a", at(2027, 1, 1, 23, 58, 30), m, 3 * d, 3},
      {"#AUTORUN NPC RUNONDAY 0:0 @a", at(2027, 1, 1, 23, 59, 50), 100, 2 * m, 1},
      {"#AUTORUN NPC RUNONDAY 25:0 @a", at(2027, 1, 1, 0, 0, 0), m, 2 * d, 0},
      {"#AUTORUN NPC RUNONDAY x:y @a", at(2027, 1, 1, 0, 0, 0), m, 2 * d, 0},
      {"#AUTORUN NPC RUNONWEEK 1:0:0 @a", at(2027, 1, 3, 23, 59, 0), 500, 3 * m, 1},  // Sunday into Monday
      {"#AUTORUN NPC RUNONWEEK 7:23:59 @a", at(2027, 1, 3, 23, 58, 0), 500, 3 * m, 1},
      {"#AUTORUN NPC RUNONWEEK 7:12:0 @a", at(2027, 1, 1, 0, 0, 0), m, 14 * d, 2},
      {"#AUTORUN NPC RUNONWEEK 0:12:0 @a", at(2027, 1, 1, 0, 0, 0), m, 8 * d, 0},
      {"#AUTORUN NPC RUNONWEEK 8:12:0 @a", at(2027, 1, 1, 0, 0, 0), m, 8 * d, 0},
      {"#AUTORUN NPC RUNONHOUR 30 @a", at(2027, 1, 1, 10, 29, 0), s, 2 * h, 2},
      {"#AUTORUN NPC RUNONMIN 15 @a", at(2027, 1, 1, 10, 0, 0), 250, 3 * m, 3},
      {"#AUTORUN NPC RUNONSEC 10 @a", at(2027, 1, 1, 10, 0, 0), 250, m, 7},  // 10:00:00 to 10:01:00
      {"#AUTORUN NPC WEEKLY 1 @a", at(2027, 1, 1, 10, 0, 0), s, 10 * m, 0},
  };
  // RUNONSEC 10 fires in seconds divisible by 10. The first pass at 10:00:00.25 still lies in
  // second 0 and the last is exactly 10:01:00, hence 7 runs and not 6. RUNONMIN 15 instead means
  // second 15 of each minute, and RUNONHOUR 30 minute 30 of each hour.
  for (const Case& c : cases)
    EXPECT_EQ(runs(c.line, c.start, c.step, c.span), c.expected) << c.line << " from " << date_time_text(c.start);
}

// Of the six list lines only R1 and R2 become robots: the comment, the blank line and the line
// without a script are skipped, and P1 carries the flag 1 that leaves it to the players.
TEST_F(Robots, TheManagerMakesTheRobotsOfTheUnflaggedLinesAndRunsTheirLabels) {
  robot_npc("[@tick]\r\n#ACT\r\nINC D0 1\r\n#SAY\r\nhello\r\n[@mine]\r\n#ACT\r\nINC D1 1\r\n");
  files("; robots\r\n\r\nR1 tick 0\r\nR2/tick\r\nP1 mine 1\r\nNoScript\r\n", "tick", "#AUTORUN NPC SEC 1 @tick\r\n");
  // The flagged schedule and its label both exist, so D1 staying 0 shows that the flag kept them
  // from the robots, not a missing file.
  dir.write("Envir/Robot_def/mine.txt", "#AUTORUN NPC SEC 1 @mine\r\n");
  TRobotManager manager;
  ASSERT_EQ(manager.RobotTable.size(), 2u);
  EXPECT_EQ(manager.RobotTable[0].sName, "R1");
  EXPECT_EQ(manager.RobotTable[1].Robot->sCharName.view(), "R2");
  for (const auto& e : manager.RobotTable) {
    EXPECT_EQ(e.Robot->boSuperMan, 1);
    EXPECT_EQ(e.Robot->boRunRobots, 0);
    EXPECT_EQ(e.Robot->PEnvir, nullptr);
  }
  // 35 passes of 100 ms make 3.5 s, with runs at 1.1, 2.2 and 3.3 s.
  for (int i = 0; i < 35; ++i) {
    clock.advance(100);
    manager.Run();
  }
  for (const auto& e : manager.RobotTable) {
    EXPECT_EQ(e.Robot->nDVal[0], 3) << "every 1.1 s in 3.5 s";
    EXPECT_EQ(e.Robot->nDVal[1], 0) << "a robot never runs the player schedules";
    EXPECT_TRUE(e.Robot->MsgList.empty()) << "what its label said is not kept";
  }
}

// A robot whose run fails every time.
struct FailingRobot : TRobotObject {
  void Run() override { throw std::runtime_error("broken schedule"); }
};

TEST_F(Robots, AFailingRobotIsLoggedOnceAMinuteAndTheRobotsAfterItStillRun) {
  robot_npc("[@tick]\r\n#ACT\r\nINC D0 1\r\n");
  files("R2 tick\r\n", "tick", "#AUTORUN NPC SEC 1 @tick\r\n");
  TRobotManager manager;
  // Placed in front of R2, so an exception that escaped the loop over the robots would keep R2
  // from running.
  manager.RobotTable.insert(manager.RobotTable.begin(), {"R1", new FailingRobot});
  // The switch is global; its old value is kept and put back at the end.
  const bool shown = LogShowExceptionMsg.exchange(true);
  // TakeMainLog empties the log, so each call counts only the lines written since the call before.
  const auto lines = [this] {
    int n = 0;
    for (std::string& line : TakeMainLog()) n += line.find("[Exception] TRobotManage::Run R1 broken schedule") != std::string::npos;
    return n;
  };
  // Each step is 1 ms over the interval, so R2 is due on all three passes while R1 fails three
  // times within about 3 s and is logged for the first only.
  for (int i = 0; i < 3; ++i) {
    clock.advance(1001);
    manager.Run();
  }
  EXPECT_EQ(manager.RobotTable[1].Robot->nDVal[0], 3) << "the robot after the failing one ran each pass";
  EXPECT_EQ(lines(), 1);
  clock.advance(60'000);
  manager.Run();
  EXPECT_EQ(lines(), 1) << "a minute later";
  LogShowExceptionMsg = shown;
}

// The reload comes 50 s into a 60 s interval. Another 50 s later only the time since the reload
// counts, so nothing is due; 11 s more make 61 s and the entry runs.
TEST_F(Robots, AReloadRestartsTheIntervals) {
  robot_npc("[@tick]\r\n#ACT\r\nINC D0 1\r\n");
  files("R1 tick\r\n", "tick", "#AUTORUN NPC MIN 1 @tick\r\n");
  TRobotManager manager;
  clock.advance(50'000);
  manager.Run();
  manager.ReloadRobots();
  ASSERT_EQ(manager.RobotTable.size(), 1u);
  clock.advance(50'000);
  manager.Run();
  EXPECT_EQ(manager.RobotTable[0].Robot->nDVal[0], 0) << "100 s after loading, 50 s after the reload";
  clock.advance(11'000);
  manager.Run();
  EXPECT_EQ(manager.RobotTable[0].Robot->nDVal[0], 1);
}

// A robot's PEnvir is null, and each of these conditions concerns a map or a place on it. D1
// counts the #ELSEACT branches, so 4 means that all four labels ran to their end with a false
// condition.
TEST_F(Robots, ARobotLabelAskingForTheMapThePositionAndTheCellInFrontRunsWithoutAMap) {
  robot_npc(
      "[@a]\r\n#IF\r\nCHECKMAPNAME 3\r\n#ACT\r\nINC D0 1\r\n#ELSEACT\r\nINC D1 1\r\n"
      "[@b]\r\n#IF\r\nCHECKINMAPRANGE 3 10 10 5\r\n#ACT\r\nINC D0 1\r\n#ELSEACT\r\nINC D1 1\r\n"
      "[@c]\r\n#IF\r\nCHECKPOSEDIR 1\r\n#ACT\r\nINC D0 1\r\n#ELSEACT\r\nINC D1 1\r\n"
      "[@d]\r\n#IF\r\nCHECKMAPHUMANCOUNT 3 > 0\r\n#ACT\r\nINC D0 1\r\n#ELSEACT\r\nINC D1 1\r\n");
  files("R1 probe\r\n", "probe",
        "#AUTORUN NPC SEC 1 @a\r\n#AUTORUN NPC SEC 1 @b\r\n#AUTORUN NPC SEC 1 @c\r\n#AUTORUN NPC SEC 1 @d\r\n");
  TRobotManager manager;
  clock.advance(1001);
  manager.Run();
  EXPECT_EQ(manager.RobotTable[0].Robot->nDVal[1], 4) << "each condition fails, none crashes";
}

TEST_F(Robots, AScheduleRunCountsItsJumpsAfresh) {
  robot_npc("[@g]\r\n#ACT\r\nGOTO @h\r\n[@h]\r\n#ACT\r\nINC D0 1\r\n");
  files("R1 g\r\n", "g", "#AUTORUN NPC SEC 1 @g\r\n");
  // One jump is allowed and each run makes exactly one. Were the count carried from run to run,
  // the limit would soon stop the GOTO and D0 would fall short of 31.
  Config.nScriptGotoCountLimit = 1;
  TRobotManager manager;
  for (int i = 0; i < 31; ++i) {
    clock.advance(1001);
    manager.Run();
  }
  EXPECT_EQ(manager.RobotTable[0].Robot->nDVal[0], 31) << "the 31st run still follows its GOTO";
}

// Both players use the same entry, but each counts ten minutes from its own construction. The
// first is due just after 10 and 20 minutes of its life; the second, made 5 minutes later, just
// after 10 of its own, and its next would come after 20.
TEST_F(Robots, EveryPlayerRunsTheFlaggedSchedulesCountedFromItsCreation) {
  robot_npc("[@mine]\r\n#ACT\r\nINC D1 1\r\n#SAY\r\nhi\r\n");
  files("R1 none 0\r\nP1 mine 1\r\n", "mine", "#AUTORUN NPC MIN 10 @mine\r\n");
  TPlayObject first;
  ASSERT_NE(first.PlayRobotManage, nullptr);
  clock.advance(5 * 60'000);
  TPlayObject second;
  for (int i = 0; i < 16 * 60; ++i) {
    clock.advance(1000);
    first.PlayRobotManage->Run();
    second.PlayRobotManage->Run();
  }
  EXPECT_EQ(first.nDVal[1], 2) << "21 minutes after creation";
  EXPECT_EQ(second.nDVal[1], 1) << "16 minutes after creation";
  // Unlike a manager's robot, a player keeps what the label says: one message for each of its two
  // runs.
  EXPECT_EQ(messages_of(take_messages(&first), RM_MERCHANTSAY).size(), 2u);
}

// Whether the minute was already used is remembered per player. The early one runs on reaching
// 12:00, the late one on its first pass at 12:00:30, and neither repeats it in the passes left of
// that minute.
TEST_F(Robots, APlayerEnteringDuringARunOnDayMinuteGetsItOnce) {
  robot_npc("[@noon]\r\n#ACT\r\nINC D1 1\r\n");
  files("P1 noon 1\r\n", "noon", "#AUTORUN NPC RUNONDAY 12:0 @noon\r\n");
  clock.set_now(at(2027, 1, 1, 11, 59, 50));
  TPlayObject early;
  std::unique_ptr<TPlayObject> late;
  for (int i = 0; i < 900; ++i) {  // 11:59:50 to 12:01:20
    clock.advance(100);
    if (i == 400) late = std::make_unique<TPlayObject>();  // 12:00:30
    early.PlayRobotManage->Run();
    if (late) late->PlayRobotManage->Run();
  }
  EXPECT_EQ(early.nDVal[1], 1);
  EXPECT_EQ(late->nDVal[1], 1);
}

TEST_F(Robots, MakingPlayersReadsTheFilesOnlyWhenTheyChanged) {
  robot_npc("[@a]\r\n#ACT\r\nINC D1 1\r\n[@b]\r\n#ACT\r\nINC D2 1\r\n");
  files("P1 mine 1\r\n", "mine", "#AUTORUN NPC SEC 1 @a\r\n");
  TPlayObject before;
  // Taken after the first player, whose construction has already read both files into the cache.
  const uint64_t reads = RobotFileReads();
  { TPlayObject again; }
  EXPECT_EQ(RobotFileReads(), reads) << "nothing changed";
  // Two entries instead of one, with another label: a single pass must then give D2 = 2 for a
  // player made now, while the earlier one still runs @a.
  dir.write("Envir/Robot_def/mine.txt", "#AUTORUN NPC SEC 1 @b\r\n#AUTORUN NPC SEC 1 @b\r\n");
  TPlayObject after;
  EXPECT_EQ(RobotFileReads(), reads + 1) << "only the changed file";
  clock.advance(1001);
  before.PlayRobotManage->Run();
  after.PlayRobotManage->Run();
  EXPECT_EQ(before.nDVal[1], 1) << "a player keeps the schedules of its creation";
  EXPECT_EQ(after.nDVal[2], 2);
}

// The target file exists and names a loaded label, so reaching it would raise D1. Both slashes are
// tried; the forward one also separates words, so R1's line falls apart into the script name ..
// and a third word.
TEST_F(Robots, ScriptNamesStayInsideTheRobotFolder) {
  robot_npc("[@a]\r\n#ACT\r\nINC D1 1\r\n");
  dir.write("Envir/outside.txt", "#AUTORUN NPC SEC 1 @a\r\n");
  dir.write("Envir/Robot.txt", "P1 ..\\outside 1\r\nR1 ../outside\r\n");
  TRobotManager manager;
  TPlayObject player;
  clock.advance(1001);
  manager.Run();
  player.PlayRobotManage->Run();
  EXPECT_EQ(player.nDVal[1], 0);
  EXPECT_EQ(manager.RobotTable[0].Robot->nDVal[1], 0);
}

}  // namespace
