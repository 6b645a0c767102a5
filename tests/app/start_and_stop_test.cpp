// The program as an operator meets it: a clean start says where it listens and shows no
// failure; a start that fails says so and ends with status 1; a gate port that cannot be opened
// does the same; an ordinary close ends with status 0.
#include <csignal>
#include <filesystem>
#include <functional>

#include "server_run.h"

namespace {

// The text ends with a line that ends with the given text.
void expect_last_line(const std::string& ending, std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const size_t start = text.find_last_of('\n');
  const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
  EXPECT_GE(last.size(), ending.size()) << text;
  EXPECT_EQ(last.substr(last.size() >= ending.size() ? last.size() - ending.size() : 0), ending) << text;
}

// Words that only failure lines carry.
const char* const kFailureWords[] = {"失败",   "未找到", "！！！",  "cannot", "failed",
                                     "error", "Error",  "refused", "lost"};

TEST_F(ServerRun, ACleanStartOfTheSampleWorldSaysWhereItListensAndShowsNoFailure) {
  database_server_runs();
  login_server_runs();
  ServerProcess server(world.path());
  ASSERT_TRUE(server.wait_output(")已打开...")) << server.output();
  const int port = gate_port_in(server.output());
  EXPECT_GT(port, 0);
  ASSERT_TRUE(server.wait_output("数据库服务器(127.0.0.1:" + std::to_string(db_port) + ")连接成功..."))
      << server.output();
  EXPECT_TRUE(server.wait_output(" listening for the other world servers")) << server.output();
  const std::string out = server.output();
  for (const char* word : kFailureWords) EXPECT_EQ(out.find(word), std::string::npos) << word << "\n" << out;

  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(), 0) << server.output();
  EXPECT_TRUE(server.wait_output("游戏网关端口(127.0.0.1:" + std::to_string(port) + ")已关闭..."));
  // The last line, on standard output and in the log file, says the server stopped.
  expect_last_line("the server stopped (exit status 0)", server.output());
  expect_last_line("the server stopped (exit status 0)", main_log());
}

struct FailedStart {
  const char* name;
  std::function<void(WorkDir&)> damage;
  const char* failure;  // the failure line (UTF-8)
};

class FailedStartTest : public ServerRun, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStartTest, EndsWithStatusOneAfterSayingSo) {
  GetParam().damage(world);
  ServerProcess server(world.path());
  ASSERT_EQ(server.wait_exit(), 1) << server.output();
  const std::string out = server.output();
  const std::string stop = std::string("start-up failed: ") + GetParam().failure + "; the server stops";
  const size_t failure_at = out.find(GetParam().failure);
  ASSERT_NE(failure_at, std::string::npos) << out;
  EXPECT_GT(out.find(stop), failure_at) << out;
  EXPECT_NE(main_log().find(stop), std::string::npos) << main_log();
  expect_last_line("the server stopped (exit status 1)", main_log());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, FailedStartTest,
    ::testing::Values(
        FailedStart{"NoDatabase", [](WorkDir& w) { std::filesystem::remove(w.file("HeroDB.db")); },
                    "物品数据库加载失败！！！Code: -3"},
        FailedStart{"ABadItemRow",
                    [](WorkDir& w) {
                      build_sqlite_database(w.file("HeroDB.db"), {"UPDATE StdItems SET Idx = 99 WHERE Idx = 5"});
                    },
                    "物品数据库加载失败！！！Code: -100"},
        FailedStart{"AMapThatDoesNotLoad", [](WorkDir& w) { w.write("Map/1.map", "short"); },
                    "地图数据加载失败！！！Code: -10"},
        FailedStart{"NoEnvirDirectory", [](WorkDir& w) { std::filesystem::remove_all(w.file("Envir")); },
                    "地图数据加载失败！！！Code: -1"}),
    [](const ::testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

TEST_F(ServerRun, AGatePortInUseEndsTheStartWithStatusOne) {
  int port = 0;
  const int taken = bound_tcp_socket(port);
  ASSERT_EQ(::listen(taken, 1), 0);
  TIniFile(".\\!Setup.txt").WriteInteger("Server", "GatePort", port);
  ServerProcess server(world.path());
  EXPECT_EQ(server.wait_exit(), 1) << server.output();
  EXPECT_NE(server.output().find("gate port 127.0.0.1:" + std::to_string(port) +
                                 " cannot be opened: Address already in use"),
            std::string::npos)
      << server.output();
  EXPECT_NE(server.output().find("start-up failed: the gate port cannot be opened; the server stops"),
            std::string::npos);
  ::close(taken);
}

}  // namespace
