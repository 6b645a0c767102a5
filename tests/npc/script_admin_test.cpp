// GMEXECUTE: the command line it builds from its arguments and the rights it is run with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

// Records each line and the permission the player had while it was processed.
struct RecordingLines : TUserLineProcessor {
  RecordingLines() { SetUserLineProcessor(this); }
  ~RecordingLines() override { SetUserLineProcessor(nullptr); }
  void ProcessUserLineMsg(TPlayObject& PlayObject, std::string_view sLine) override {
    lines.emplace_back(sLine);
    permissions.push_back(PlayObject.btPermission);
  }
  std::vector<std::string> lines;
  std::vector<int> permissions;
};

class GmExecute : public ActorTest {
protected:
  GmExecute() {
    Config.sEnvirDir = dir.path() + "/Envir/";
    player.sCharName = "Hero";
    npc.sCharName = "V";
    npc.sPath = "Npc_def/";
  }
  void run(const std::string& actions) {
    npc.ClearScript();
    dir.write("Envir/Npc_def/V.txt", "[@main]\r\n#ACT\r\n" + actions + "\r\n");
    LoadScriptFile(&npc, "Npc_def\\", "V", false);
    npc.Click(&player);
    take_messages(&player);
  }

  WorkDir dir;
  TNormNpc npc;
  TPlayObject player;
  RecordingLines processor;
};

TEST_F(GmExecute, TheLineIsRunWithPermissionTenAndThePlayersOwnComesBack) {
  player.btPermission = 3;
  player.sSVal[1] = "fromS1";
  Config.GlobalStrVal[0] = "global";
  run("MOV P1 42\r\nGMEXECUTE Kick Self S1 P1 A0 plain");
  ASSERT_EQ(processor.lines, std::vector<std::string>{"@Kick Hero fromS1 42 global plain"});
  EXPECT_EQ(processor.permissions, std::vector<int>{10});
  EXPECT_EQ(player.btPermission, 3);
  Config.GlobalStrVal[0].clear();
}

// A variable's text that would not stay one argument (empty, or holding a blank or a control
// character) would add, drop or shift the arguments of a command run as an administrator.
TEST_F(GmExecute, AnArgumentThatWouldNotStayOneArgumentRunsNothing) {
  player.btPermission = 2;
  for (const char* text : {"two words", "", "tab\there", "line\r\nbreak"}) {
    player.sSVal[1] = text;
    TakeMainLog();
    run("GMEXECUTE Kick S1 x");
    EXPECT_TRUE(processor.lines.empty()) << text;
    bool error = false;
    for (const std::string& line : TakeMainLog()) error = error || line.find("GMEXECUTE") != std::string::npos;
    EXPECT_TRUE(error) << text;
    EXPECT_EQ(player.btPermission, 2);
  }
  player.sSVal[1] = "中文"_gbk;
  run("GMEXECUTE Kick S1");
  EXPECT_EQ(processor.lines, std::vector<std::string>{"@Kick "_gbk + "中文"_gbk + "    "});
}

TEST_F(GmExecute, SelfOnlyAsTheFirstArgumentAndMissingArgumentsStayEmpty) {
  player.btPermission = 0;
  run("GMEXECUTE Date x SELF");
  run("GMEXECUTE ReloadItemDB");
  EXPECT_EQ(processor.lines, (std::vector<std::string>{"@Date x SELF   ", "@ReloadItemDB     "}));
  EXPECT_EQ(processor.permissions, (std::vector<int>{10, 10}));
  EXPECT_EQ(player.btPermission, 0);
}

}  // namespace
