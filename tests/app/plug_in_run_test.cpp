// The built server with a plug-in listed, as an operator runs it: the plug-in loads, writes its
// lines, runs its start procedure and uninitialises at the close; a plug-in that faults ends the
// server, and the main log names it.
#include <csignal>
#include <filesystem>
#include <string>

#include "server_run.h"

namespace {

class PlugInRun : public ServerRun {
protected:
  void list_probe(const std::string& probe, const char* file) {
    std::filesystem::copy_file(file, world.file(probe + ".so"), std::filesystem::copy_options::overwrite_existing);
    world.write("PlugList.txt", probe + ".so\r\n");
  }
};

TEST_F(PlugInRun, APlugInLoadsLogsStartsAndUninitialisesAtTheClose) {
  database_server_runs();
  login_server_runs();
  list_probe("probe_a", KORVANE_PROBE_A);
  ServerProcess server(world.path());
  ASSERT_TRUE(server.wait_output(")已打开...")) << server.output();
  for (const char* line : {"Probe A: a line for the view", "plug-in probe_a.so loaded: Probe A",
                           "Probe A: a line for the log", "Probe A: caption found 1, shorter name found 0",
                           "Probe A: started", "引擎插件初始化成功..."})
    EXPECT_TRUE(server.wait_output(line)) << line << "\n" << server.output();
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(), 0) << server.output();
  const std::string log = main_log();
  EXPECT_NE(log.find("Probe A: started"), std::string::npos) << log;
  EXPECT_NE(log.find("Probe A: UnInit"), std::string::npos) << log;
}

TEST_F(PlugInRun, APlugInThatFaultsEndsTheServerAndTheMainLogNamesIt) {
  list_probe("probe_crash", KORVANE_PROBE_CRASH);
  ServerProcess server(world.path());
  const auto status = server.wait_exit(60000);
  ASSERT_TRUE(status.has_value()) << server.output();
  EXPECT_NE(*status, 0);
  EXPECT_EQ(server.output().find("引擎插件初始化成功..."), std::string::npos) << server.output();
  EXPECT_NE(main_log().find("[Fatal] SIGSEGV (11) in plug-in probe_crash.so \"Probe crash\", hook StartProc: the "
                            "server stops"),
            std::string::npos)
      << main_log();
}

}  // namespace
