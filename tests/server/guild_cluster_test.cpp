// The guild and castle commands of the master tell the other world servers of the cluster.
#include <string>

#include "cluster_fixture.h"
#include "links/msg_frames.h"
#include "links/msg_server.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "shared/server_lists.h"

namespace {

using GuildClusterTest = ClusterWorldTest;

TEST_F(GuildClusterTest, TheGuildAndCastleCommandsReachTheOtherServerWithTheirTexts) {
  ASSERT_NO_FATAL_FAILURE(start_and_join());

  TPlayObject admin;
  make_admin(admin);
  const std::string castle = "沙巴克"_gbk;
  struct Case {
    std::string line;
    int32_t ident;
    std::string text;
  };
  // The order of the rows matters. A row with an empty line types nothing and awaits a further
  // notice from the command above it: @ChangeSabukLord gives the owner change and then the castle
  // message.
  for (const Case& c : {Case{"@ReloadGuild Ravens", ISM_RELOADGUILD, "Ravens"},
                        Case{"@ChangeSabukLord " + castle + " Ravens", ISM_CHANGECASTLEOWNER, "Ravens"},
                        Case{"", ISM_CASTLEMSG, "[" + castle + " 已被 Ravens 占领]"_gbk},  // the new lord's text
                        Case{"@ForcedWallconquestWar " + castle, ISM_CASTLEWARSTART, ""},
                        Case{"", ISM_CASTLEMSG, "[" + castle + "攻城战已经开始]"_gbk}}) {
    if (!c.line.empty()) ProcessUserLineMsg(admin, c.line);
    const auto notice = other.wait_notice(c.ident);
    // A missing notice ends the test here, since the checks below read through it.
    ASSERT_TRUE(notice) << c.line << " " << c.ident;
    EXPECT_EQ(notice->text, c.text) << c.ident;
    EXPECT_EQ(notice->server_index, ServerIndex) << c.ident;
  }
  // A guild unknown here tells nobody.
  ProcessUserLineMsg(admin, "@ReloadGuild Nobody");
  // The other server gets time to receive a notice before the check, which then waits no longer.
  // The Ravens notice of the first row was already taken in the loop, so one found now could only
  // come from this command.
  other.run_for(50);
  EXPECT_FALSE(other.wait_notice(ISM_RELOADGUILD, 0));
}

}  // namespace
