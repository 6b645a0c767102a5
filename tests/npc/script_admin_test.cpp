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
  player.sSVal[1] = "from S1";
  Config.GlobalStrVal[0] = "global";
  run("MOV P1 42\r\nGMEXECUTE Kick Self S1 P1 A0 plain");
  ASSERT_EQ(processor.lines, std::vector<std::string>{"@Kick Hero from S1 42 global plain"});
  EXPECT_EQ(processor.permissions, std::vector<int>{10});
  EXPECT_EQ(player.btPermission, 3);
  Config.GlobalStrVal[0].clear();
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
