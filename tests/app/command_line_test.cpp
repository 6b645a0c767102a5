// The command line and the working directory: what is not understood is refused before any
// file is touched, and a second copy in a folder that is in use stops without touching one.
#include <csignal>
#include <filesystem>
#include <map>

#include "server_run.h"

namespace {

namespace fs = std::filesystem;

// Every file under dir with its size and modification time.
std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files_of(const std::string& dir) {
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    out[e.path().string()] = {e.file_size(), e.last_write_time()};
  }
  return out;
}

class CommandLineTest : public ServerRun, public ::testing::WithParamInterface<std::vector<std::string>> {
protected:
  CommandLineTest() : ServerRun(WorkDir::Contents::Empty) {}
};

TEST_P(CommandLineTest, AnArgumentThatIsNotANumberGetsTheUsageAndStatusTwo) {
  ServerProcess server(world.path(), GetParam());
  EXPECT_EQ(server.wait_exit(), 2) << server.output();
  EXPECT_EQ(server.output().rfind("usage: korvane [controller-socket [left top]]\n", 0), 0u) << server.output();
  EXPECT_TRUE(fs::is_empty(world.path()));
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest,
                         ::testing::Values(std::vector<std::string>{"--help"}, std::vector<std::string>{"abc"},
                                           std::vector<std::string>{"0", "x", "7"},
                                           std::vector<std::string>{"0", "-1", "-1", "9"},
                                           std::vector<std::string>{""}));

TEST_F(ServerRun, ASecondCopyInTheSameFolderSaysWhoHoldsItAndStopsWithoutTouchingAFile) {
  ServerProcess first(world.path(), {"0", "-1", "-1"});
  ASSERT_TRUE(first.wait_output(")已打开...")) << first.output();
  // The first copy stands still meanwhile, so that whatever changes could only be the second's.
  first.signal(SIGSTOP);
  const auto before = files_of(world.path());
  {
    ServerProcess second(world.path());
    EXPECT_EQ(second.wait_exit(), 1) << second.output();
    EXPECT_EQ(second.output(), "the folder " + fs::canonical(world.path()).string() + " is in use by process " +
                                   std::to_string(first.pid()) + " (Korvane.lock); this copy stops\n");
  }
  EXPECT_EQ(files_of(world.path()), before);
  first.signal(SIGCONT);
  first.signal(SIGTERM);
  EXPECT_EQ(first.wait_exit(), 0) << first.output();
}

TEST_F(ServerRun, TheFolderIsFreeAgainOnceTheHolderHasStopped) {
  {
    ServerProcess first(world.path());
    ASSERT_TRUE(first.wait_output(")已打开...")) << first.output();
    first.signal(SIGKILL);  // a crash: the system releases the lock
    EXPECT_EQ(first.wait_exit(), 128 + SIGKILL);
  }
  ServerProcess again(world.path());
  EXPECT_TRUE(again.wait_output(")已打开...")) << again.output();
  again.signal(SIGTERM);
  EXPECT_EQ(again.wait_exit(), 0) << again.output();
}

}  // namespace
