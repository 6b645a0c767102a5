// The 2-second flush: the log view and its 500-line limit, the main log file of a run, the
// datagrams to the log server and the connection log with its 10-minute files.
#include <filesystem>

#include "frm_main_fixture.h"
#include "platform/file_io.h"
#include "server/log_files.h"
#include "shared/server_lists.h"

namespace {

// Checks how log lines leave the server's queues for the view, the run's main log file, the
// datagrams to the log server and the connection files, and how two list files are parsed. The
// plain TEST cases call the functions directly. The FrmMainTest cases queue a line after start()
// and then let a flush run, either by advancing the simulated clock 2000 ms or by calling
// Timer1Timer. Settings go into ConfigIni before start(). The helper at() puts a time on one fixed
// day, so the expected file names can be written out as literals.
double at(int hour, int minute, int second = 0) { return EncodeDateTime({2024, 3, 5, hour, minute, second, 0}); }

TEST(LogFiles, NamesFollowTheLocalTime) {
  struct Case {
    double when;
    const char* main_log;
    const char* con_log;
  };
  // The main log name keeps the exact minute, while the connection log name rounds down to ten:
  // 10:09:59 gives 10-09 in the first and 10H00M in the second, and 10:10 moves both on.
  const Case cases[] = {
      {at(10, 0), "./Log/2024-03-05.10-00.txt", "./ConLog/2024-03-05/C-2-10H00M.txt"},
      {at(10, 9, 59), "./Log/2024-03-05.10-09.txt", "./ConLog/2024-03-05/C-2-10H00M.txt"},
      {at(10, 10), "./Log/2024-03-05.10-10.txt", "./ConLog/2024-03-05/C-2-10H10M.txt"},
      {at(0, 59), "./Log/2024-03-05.00-59.txt", "./ConLog/2024-03-05/C-2-00H50M.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(main_log_file_name(".\\Log\\", c.when), c.main_log);
    EXPECT_EQ(con_log_file_name(".\\ConLog\\", 2, c.when), c.con_log);
  }
  // The first field is a constant 1, not the second argument; the two arguments follow in order.
  // The datagram test below shows it with 7 and 0, which begin 1, 7, 0.
  EXPECT_EQ(game_data_datagram(3, 1, "4\tmap\t1\t2\tA\tB\t5\t0\t0"), "1\t3\t1\t4\tmap\t1\t2\tA\tB\t5\t0\t0");
}

TEST(MainStatus, LogViewHoldsAtMost500Lines) {
  TMainStatus status;
  std::vector<std::string> echoed;
  status.echo = [&](std::string_view line) { echoed.emplace_back(line); };
  for (int i = 0; i < 500; ++i) status.AddLogLine("line");
  EXPECT_EQ(status.LogLines().size(), 500u);
  // 500 lines still fit. The 501st empties the view and is not kept in it either, but the echo has
  // passed it on, hence 0 lines held and 501 echoed.
  status.AddLogLine("金币"_gbk);
  EXPECT_TRUE(status.LogLines().empty());
  ASSERT_EQ(echoed.size(), 501u);
  EXPECT_EQ(echoed.back(), "金币");  // UTF-8 for the reader
}

TEST_F(FrmMainTest, MainLogLinesReachTheViewAndAreAppendedToTheRunsFile) {
  clock.set_now(at(10, 0, 5));
  // A file under the name this run will get, written before start(), proves that the run appends:
  // the old text must still be at the very beginning afterwards.
  dir.write("./Log/2024-03-05.10-00.txt", "an earlier run\r\n");
  start();
  MainOutMessage("金币 found"_gbk);
  loop.advance(clock, 2000);
  EXPECT_TRUE(view_has_suffix("金币 found"_gbk));
  const std::string file = dir.read("./Log/2024-03-05.10-00.txt");
  EXPECT_EQ(file.rfind("an earlier run\r\n", 0), 0u);
  EXPECT_NE(file.find("金币 found\r\n"), std::string::npos);  // UTF-8 in the file
}

TEST_F(FrmMainTest, AMainLogFileThatCannotBeOpenedIsReportedAndTheLinesStillShow) {
  start();
  // MainLogFileName can be used only after start(). A directory under that name makes opening for
  // writing fail whatever rights the test runs with.
  std::filesystem::remove(MainLogFileName);
  std::filesystem::create_directory(MainLogFileName);  // a directory in its place
  MainOutMessage("still shown");
  loop.advance(clock, 2000);
  EXPECT_GE(view_line("保存日志信息出错！！！"_gbk), 0);
  EXPECT_TRUE(view_has_suffix("still shown"));
}

TEST_F(FrmMainTest, GameEventLinesGoToTheLogServerOneDatagramEach) {
  int port = 0;
  // The receiving socket is bound first, because the port the system picks has to be in the
  // configuration before start() reads it.
  const int udp = bound_local_socket(SOCK_DGRAM, port);
  ASSERT_GE(udp, 0);
  ConfigIni.WriteInteger("Server", "LogServerPort", port);
  ConfigIni.WriteInteger("Server", "ServerNumber", 7);
  ConfigIni.WriteInteger("Server", "ServerIndex", 0);
  start();
  loop.advance(clock, 2000);
  EXPECT_TRUE(take_datagrams(udp).empty());  // nothing queued, nothing sent
  AddGameDataLog("9\t0\t1\t2\tA\t金币\t5\t0\t0"_gbk);
  AddGameDataLog("10\t0\t1\t2\tB\tx\t6\t0\t0");
  loop.advance(clock, 2000);
  // The datagrams cross a real socket, which the simulated clock does not drive, so they get 20 ms
  // of real time to arrive.
  usleep(20000);
  const auto got = take_datagrams(udp);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "1\t7\t0\t9\t0\t1\t2\tA\t"_gbk + "金币"_gbk + "\t5\t0\t0");  // GBK, as the peer reads it
  EXPECT_EQ(got[1], "1\t7\t0\t10\t0\t1\t2\tB\tx\t6\t0\t0");
  ::close(udp);
}

TEST_F(FrmMainTest, ConnectionLogStartsANewFileEveryTenMinutes) {
  ConfigIni.WriteString("Share", "ConLogDir", ".\\ConLog\\");
  start();
  struct Step {
    double when;
    const char* line;
  };
  for (const Step& s : {Step{at(10, 0), "first"}, Step{at(10, 9, 59), "second"}, Step{at(10, 10), "third"}}) {
    clock.set_now(s.when);
    AddConLog(s.line);
    // Calling the timer handler directly flushes each line at exactly the time just set. The first
    // two lines share the 10H00M file, and the third, at 10:10, opens 10H10M.
    form->Timer1Timer();
  }
  EXPECT_EQ(dir.read("ConLog/2024-03-05/C-0-10H00M.txt"), "1\tfirst\r\n1\tsecond\r\n");
  EXPECT_EQ(dir.read("ConLog/2024-03-05/C-0-10H10M.txt"), "1\tthird\r\n");
}

TEST(MainWindowFiles, ServerTableKeepsWholePairsOnly) {
  WorkDir dir;
  // Comment and blank lines give no row, so three remain. In "0 town 1 field" the leading 0 is
  // skipped, town pairs with 1, and field has no partner and is dropped. "single" still makes a
  // row, with no pairs.
  dir.write("!servertable.txt",
            "; comment\r\n"
            "\r\n"
            "0 town 1 field\r\n"
            "single\r\n"
            "1 a 2\tb x\r\n");
  ASSERT_TRUE(LoadServerTable(dir.file("!servertable.txt")));
  ASSERT_EQ(ServerTableList.size(), 3u);
  ASSERT_EQ(ServerTableList[0].Count(), 1);
  EXPECT_EQ(ServerTableList[0][0], "town");
  EXPECT_EQ(ServerTableList[0].ObjectInt(0), 1);
  EXPECT_EQ(ServerTableList[1].Count(), 0);
  ASSERT_EQ(ServerTableList[2].Count(), 2);
  EXPECT_EQ(ServerTableList[2][1], "b");
  EXPECT_EQ(ServerTableList[2].ObjectInt(1), 0);  // not a number
  EXPECT_FALSE(LoadServerTable(dir.file("missing.txt")));
  // A missing server table empties the list, whereas a missing abuse file, tested below, leaves
  // the loaded words in place.
  EXPECT_TRUE(ServerTableList.empty());

  // Words are trimmed, lines of blanks are skipped, and a last line without a line end still
  // counts, which leaves two entries.
  dir.write("!abuse.txt", " bad word \r\n\r\n   \r\nworse");
  ASSERT_TRUE(LoadAbuseFile(dir.file("!abuse.txt")));
  ASSERT_EQ(AbuseTextList.Count(), 2);
  EXPECT_EQ(AbuseTextList[0], "bad word");
  EXPECT_FALSE(LoadAbuseFile(dir.file("none.txt")));
  EXPECT_EQ(AbuseTextList.Count(), 2);
  // The list is global, so it is emptied here to keep these words out of later tests.
  AbuseTextList.Clear();
}

}  // namespace
