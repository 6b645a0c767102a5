// The guild and castle commands: a member leaving his guild, the administrator deleting and
// reloading guilds, forcing a castle war on and off and changing a castle's gold; the lines the
// issuer reads and the messages the other servers are sent.
#include <limits>
#include <string>

#include "commands/guild_command_fixture.h"

namespace {

using GuildCastleCommandTest = GuildCommandTest;

// The command goes by the player's own MyGuild, not by the guild's list: Bob is listed as a member
// from the start but counts as guildless until the pointer is set. Rank 1 marks the chief, who is
// refused, and nothing is sent to the other servers for a refusal.
TEST_F(GuildCastleCommandTest, EndGuildLetsAMemberLeaveAndRefusesTheChiefAndTheGuildless) {
  TPlayObject* chief = online("Ann", 11);
  TPlayObject* member = online("Bob", 12);
  TGUild& g = guild_of("Blades", {{"Ann"}, {"Bob"}});
  EXPECT_EQ(run(member, "@EndGuild", 0), Lines{"你都没加入行会！！！"_gbk});
  chief->MyGuild = member->MyGuild = &g;
  chief->SetGuildRank(1, "Rank1");
  member->SetGuildRank(2, "Rank2");
  EXPECT_EQ(run(chief, "@EndGuild", 0), Lines{"行会掌门人不能这样退出行会！！！"_gbk});
  EXPECT_TRUE(g.HasMember("Ann"));
  EXPECT_TRUE(links.sent.empty());

  // Empties the administrator's queue, so a name message found further down can only come from Bob
  // leaving.
  take_messages(admin);
  EXPECT_EQ(run(member, "@EndGuild", 0), Lines{"你已经退出行会。"_gbk});
  EXPECT_FALSE(g.HasMember("Bob"));
  EXPECT_EQ(member->MyGuild, nullptr);
  EXPECT_EQ(member->nGuildRankNo, 0);
  EXPECT_EQ(member->sGuildRankName, "");
  // The other servers are told to reload the guild, so that they drop the member as well.
  EXPECT_EQ(links.sent, (Sent{{ISM_RELOADGUILD, "Blades"}}));
  EXPECT_EQ(links.server_index, ServerIndex);
  // The name is shown again, without the guild, to those who see him.
  bool refreshed = false;
  for (const TProcessMessage& m : take_messages(admin))
    if (m.wIdent == RM_USERNAME && m.sText.find("Blades") == std::string::npos) refreshed = true;
  EXPECT_TRUE(refreshed);

  // Listed under the guild but no longer among its members: nothing is said or changed.
  links.sent.clear();
  // Puts the pointer back while the guild no longer lists him. The removal then finds nobody, and
  // his pointer has to stay as it was.
  member->MyGuild = &g;
  member->SetGuildRank(2, "Rank2");
  EXPECT_EQ(run(member, "@EndGuild", 0), Lines{});
  EXPECT_EQ(member->MyGuild, &g);
  EXPECT_TRUE(links.sent.empty());
}

// Ranked has three ranks and is refused with the same words as a name that does not exist, so the
// answer alone does not tell the two apart. The administrator reads nothing when the deletion
// succeeds.
TEST_F(GuildCastleCommandTest, DelGuildDeletesAOneRankGuildOnTheMasterServerOnly) {
  guild_of("Solo", {{"Ann"}});
  guild_of("Ranked", {{"Ann2"}, {"Bob", "Cid"}, {"Dan"}});
  EXPECT_EQ(run("@DelGuild Solo", 0), Lines{"权限不够！！！"_gbk});
  EXPECT_EQ(run("@DelGuild"), Lines{usage("DelGuild", "行会名称"_gbk)});
  EXPECT_EQ(run("@DelGuild Ranked"), Lines{"没找到Ranked这个行会！！！"_gbk});
  EXPECT_NE(GuildManager->GuildByName("Ranked"), nullptr);
  EXPECT_EQ(run("@DelGuild Nobody"), Lines{"没找到Nobody这个行会！！！"_gbk});
  EXPECT_TRUE(links.sent.empty());

  // Index 0 is the master server, any other is not. The variable is global, so it is set back to 0
  // before the command is tried again.
  ServerIndex = 1;
  EXPECT_EQ(run("@DelGuild Solo"), Lines{"只能在主服务器上才可以使用此命令删除行会！！！"_gbk});
  EXPECT_NE(GuildManager->GuildByName("Solo"), nullptr);
  ServerIndex = 0;
  EXPECT_EQ(run("@DelGuild Solo"), Lines{});
  EXPECT_EQ(GuildManager->GuildByName("Solo"), nullptr);
  EXPECT_EQ(links.sent, (Sent{{ISM_DELGUILD, "Solo"}}));
}

// The file gains two members that the guild in memory lacks. The reload fills the existing object,
// so the reference g shows Bob and Cid afterwards. On server 2 the command stops before reading
// the file, which is why Bob is still absent there.
TEST_F(GuildCastleCommandTest, ReloadGuildReadsTheFilesAgainAndTellsTheOtherServers) {
  TGUild& g = guild_of("Blades", {{"Ann"}});
  write_guild_file("Blades", {"行会成员"_gbk, "#1 Master", "+Ann", "#99 Crew", "+Bob", "+Cid"});
  EXPECT_EQ(run("@ReloadGuild Nobody"), Lines{"未找到行会Nobody！！！"_gbk});
  EXPECT_EQ(run("@ReloadGuild"), Lines{usage("ReloadGuild", "行会名称"_gbk)});
  ServerIndex = 2;
  EXPECT_EQ(run("@ReloadGuild Blades"), Lines{"此命令只能在主游戏服务器上执行！！！"_gbk});
  EXPECT_FALSE(g.HasMember("Bob"));
  ServerIndex = 0;
  EXPECT_TRUE(links.sent.empty());
  EXPECT_EQ(run("@ReloadGuild Blades"), Lines{"行会Blades重加载成功..."_gbk});
  EXPECT_TRUE(g.HasMember("Bob"));
  EXPECT_TRUE(g.HasMember("Cid"));
  EXPECT_EQ(links.sent, (Sent{{ISM_RELOADGUILD, "Blades"}}));
}

// One command serves both ways: it starts a war if none is on and ends the one that is.
TEST_F(GuildCastleCommandTest, ForcedWallconquestWarStartsAndThenEndsTheWar) {
  TUserCastle& c = castle();
  EXPECT_EQ(run("@ForcedWallconquestWar"), Lines{usage("ForcedWallconquestWar", "城堡名称"_gbk)});
  EXPECT_EQ(run("@ForcedWallconquestWar Elsewhere"), Lines{"城堡Elsewhere未找到！！！"_gbk});
  // A tick and a stale flag that a new war has to overwrite. Without them, values left untouched
  // would pass the checks below.
  clock.set_tick(777777);
  c.boEndWarningSent = true;  // left by an earlier war
  const std::string started = "[Sabuk攻城战已经开始]"_gbk;
  EXPECT_EQ(run("@ForcedWallconquestWar Sabuk"), Lines{started});  // the broadcast reaches the issuer too
  EXPECT_TRUE(c.boWarOn);
  EXPECT_FALSE(c.boEndWarningSent);
  EXPECT_EQ(c.dwWarStartTick, 777777);
  // Two messages in this order: the start of the war itself, with no text, then the announcement
  // to be shown on the other servers.
  EXPECT_EQ(links.sent, (Sent{{ISM_CASTLEWARSTART, ""}, {ISM_CASTLEMSG, started}}));

  links.sent.clear();
  const Lines ended = run("@ForcedWallconquestWar Sabuk");
  EXPECT_FALSE(c.boWarOn);
  EXPECT_EQ(ended, Lines{"[Sabuk 攻城战已经结束]"_gbk});
}

// The castle's gold before and after one line. Where usage is set the line is refused, so both
// amounts are equal.
struct GoldCase {
  const char* line;
  int32_t before;
  int32_t after;
  bool usage;
};

// Results are held, not wrapped: 100 less 500 gives 0, and adding 100000000 to five below the
// 32-bit maximum gives that maximum. The amount may run from 0 to 100000000, and one more is
// refused. A word such as lots is refused as well, not read as 0.
TEST_F(GuildCastleCommandTest, SabukWallGoldChangesTheTotalWithinItsRangeAndHoldsIt) {
  TUserCastle& c = castle();
  const std::string gold_usage = usage("SabukWallGold", "城堡名称 控制符(=、-、+) 金币数(1-100000000)"_gbk);
  const int32_t top = std::numeric_limits<int32_t>::max();
  const GoldCase cases[] = {
      {"@SabukWallGold Sabuk + 500", 100, 600, false},
      {"@SabukWallGold Sabuk - 500", 100, 0, false},  // beyond the gold: 0
      {"@SabukWallGold Sabuk = 0", 100, 0, false},
      {"@SabukWallGold Sabuk = 100000000", 100, 100000000, false},
      {"@SabukWallGold Sabuk + 100000000", top - 5, top, false},  // held at the 32-bit maximum
      {"@SabukWallGold Sabuk + 100000001", 100, 100, true},
      {"@SabukWallGold Sabuk = -1", 100, 100, true},
      {"@SabukWallGold Sabuk * 5", 100, 100, true},
      {"@SabukWallGold Sabuk +", 100, 100, true},
      {"@SabukWallGold Sabuk", 100, 100, true},
      {"@SabukWallGold Sabuk + lots", 100, 100, true},
  };
  for (const GoldCase& k : cases) {
    SCOPED_TRACE(k.line);
    c.nTotalGold = k.before;
    // A change that succeeds prints nothing, so the new total can be checked only on the castle.
    EXPECT_EQ(run(k.line), k.usage ? Lines{gold_usage} : Lines{});
    EXPECT_EQ(c.nTotalGold, k.after);
  }
  c.nTotalGold = 1234;
  c.nTodayIncome = 56;
  // Without parameters the command only reports the total and the income of the day.
  EXPECT_EQ(run("@SabukWallGold"), Lines{"Sabuk的金币数为: 1234 今天收入: 56"_gbk});
  EXPECT_EQ(run("@SabukWallGold ?"), Lines{usage("SabukWallGold", "")});
  EXPECT_EQ(run("@SabukWallGold Elsewhere + 5"), Lines{"城堡Elsewhere未找到！！！"_gbk});
  EXPECT_EQ(run("@SabukWallGold Sabuk + 5", 0), Lines{"权限不够！！！"_gbk});
  // The report, the help, the unknown castle and the refused player have all left the total alone.
  EXPECT_EQ(c.nTotalGold, 1234);
}

}  // namespace
