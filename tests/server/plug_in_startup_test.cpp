// The plug-ins in the life of the server: loaded while it initialises, their start procedures
// run at the end of the engine start, their hooks consulted while the world runs, and told to
// uninitialise first at the close.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "frm_main_fixture.h"
#include "plugins/plug_in_loader.h"
#include "plugins/plug_of_engine.h"
#include "server/engine_procs.h"
#include "shared/plug_procs.h"
#include "shared/script_decode.h"

namespace {

class PlugInStartup : public FrmMainTest {
protected:
  void SetUp() override {
    FrmMainTest::SetUp();
    // As the program does when it starts.
    ClearProcArrays();
    RegisterDeCryptStringProc();
    RegisterEngineProcs();
    std::filesystem::copy_file(KORVANE_PROBE_A, dir.file("probe_a.so"));
    dir.write("PlugList.txt", "probe_a.so\r\n");
  }
  void TearDown() override {
    FrmMainTest::TearDown();
    ClearProcArrays();
  }

  std::string log_files() const {
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("Log")))
      all += dir.read("Log/" + e.path().filename().string());
    return all;
  }
  const TPlugInfo& probe() const {
    return *static_cast<const TPlugInfo*>(static_cast<TPlugInLoader*>(PlugInManager)->PlugList.Objects(0));
  }
};

TEST_F(PlugInStartup, APlugInLoadsWhileTheServerInitialisesStartsWithTheWorldAndGoesFirstAtTheClose) {
  start();
  ASSERT_TRUE(ServerStarted);
  ASSERT_NE(PlugInManager, nullptr);
  ASSERT_NE(PlugEngine, nullptr);
  // Its line for the view is shown at once, before the configuration is read.
  const int view = view_line("Probe A: a line for the view");
  ASSERT_GE(view, 0);
  EXPECT_LT(view, view_line("正在读取配置信息..."_gbk));
  EXPECT_LT(view_line("游戏处理引擎初始化成功..."_gbk), view_line("引擎插件初始化成功..."_gbk));
  loop.advance(clock, 2100);  // the log is written out
  for (const char* line : {"plug-in probe_a.so loaded: Probe A", "Probe A: a line for the log",
                           "Probe A: caption found 1, shorter name found 0", "Probe A: started"}) {
    EXPECT_TRUE(view_has_suffix(line)) << line;
    EXPECT_NE(log_files().find(line), std::string::npos) << line;
  }

  form->FormCloseQuery();
  loop.advance(clock, 1000, 10);
  ASSERT_EQ(closed, 1);
  EXPECT_EQ(PlugInManager, nullptr);
  EXPECT_EQ(PlugEngine, nullptr);
  EXPECT_NE(log_files().find("Probe A: UnInit"), std::string::npos);
  EXPECT_EQ(PlugProcArray[DeCryptStringSlot()].nProcAddr, nullptr);
}

TEST_F(PlugInStartup, ACaptionAPlugInSetsWhileTheWorldRunsIsShown) {
  start();
  ASSERT_TRUE(ServerStarted);
  // The status set during the load gave way to the start-up's own.
  EXPECT_EQ(CaptionStatus, Config.sServerName);
  void* run = ::dlsym(reinterpret_cast<void*>(probe().Module), "probe_engine_run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(PlugEngine->SetFamilyHook(THookFamily::UserEngineRun, probe().Module, reinterpret_cast<TPlugProc>(run)), 0);
  loop.advance(clock, 2100);
  EXPECT_EQ(CaptionStatus, "Probe running");
  EXPECT_EQ(form->Status.Caption, Config.sServerName + " [Probe running]");
}

TEST(CaptionStatusProc, TakesOneTo49Bytes) {
  const std::string before = CaptionStatus;
  SetCaptionStatus("x", 0);
  SetCaptionStatus(nullptr, 3);
  SetCaptionStatus(std::string(50, 'y').c_str(), 50);
  EXPECT_EQ(CaptionStatus, before);
  SetCaptionStatus("abc", 1);
  EXPECT_EQ(CaptionStatus, "a");
  SetCaptionStatus(std::string(49, 'z').c_str(), 49);
  EXPECT_EQ(CaptionStatus, std::string(49, 'z'));
  CaptionStatus = before;
}

}  // namespace
