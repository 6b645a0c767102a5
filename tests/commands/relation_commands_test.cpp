// The relation commands: spouse and master names set by an administrator, the recalls of a
// spouse and of apprentices, the group-recall switch, guilds founded for an online chief and
// castles given to a guild, with the lines, the log line and the other servers' messages.
#include <string>
#include <vector>

#include "commands/guild_command_fixture.h"
#include "shared/logs.h"

namespace {

class RelationCommandTest : public GuildCommandTest {};

// `dear` is the spouse name expected after the line has run, whether or not the line changed it.
struct NameCase {
  std::string line;
  std::string dear;
  Lines issuer;
};

// The cases share one player and run in order: the refused lines must leave the Amy set by the
// first, and only the last clears it. The word 无 clears the name instead of being stored.
TEST_F(RelationCommandTest, DearNameSetsCutsAndClearsTheSpouseName) {
  TPlayObject* bob = online("Bob", 11);
  const std::string fourteen = "甲乙丙丁戊己庚"_gbk;  // 14 bytes
  const std::string usage_line = usage("DearName", "人物名称 配偶名称(如果为 无 则清除)"_gbk);
  const NameCase cases[] = {
      {"@DearName Bob Amy", "Amy", {"Bob 的配偶名更改成功。"_gbk}},
      {"@DearName Bob", "Amy", {usage_line}},
      {"@DearName", "Amy", {usage_line}},
      {"@DearName Nobody Amy", "Amy", {"Nobody 现在不在线，或在其它服务器上！！！"_gbk}},
      {"@DearName Bob 无"_gbk, "", {"Bob 的配偶名清除成功。"_gbk}},
  };
  for (const NameCase& k : cases) {
    SCOPED_TRACE(k.line);
    EXPECT_EQ(run(k.line), k.issuer);
    EXPECT_EQ(bob->sDearName.view(), k.dear);
  }
  run("@DearName Bob " + fourteen);
  EXPECT_EQ(bob->sDearName.view(), fourteen);
  // One byte more would split the eighth character: the name stops before it.
  run("@DearName Bob " + fourteen.substr(0, 13) + "A" + "辛"_gbk);
  // The thirteenth byte is the first half of a GBK character and pairs with the A after it, so 14
  // bytes fit and the 辛 is dropped.
  EXPECT_EQ(bob->sDearName.view(), fourteen.substr(0, 12) + fourteen.substr(12, 1) + "A");
  run("@DearName Bob A" + fourteen);
  // The leading A shifts the characters by one: 1 + 12 bytes fit, and the next character would end
  // at byte 15, so the name stops at 13.
  EXPECT_EQ(bob->sDearName.view(), "A" + fourteen.substr(0, 12));
  EXPECT_EQ(run("@DearName Bob Amy", 0), Lines{"权限不够！！！"_gbk});
}

// A third word of 1 raises the flag and 0 lowers it. The flag is raised again before the name is
// cleared, so the last check proves that clearing lowers it too.
TEST_F(RelationCommandTest, MasterNameSetsTheMasterFlagFromTheThirdWord) {
  TPlayObject* bob = online("Bob", 11);
  EXPECT_EQ(run("@MasterName Bob Sage 1"), Lines{"Bob 的师徒名更改成功。"_gbk});
  EXPECT_EQ(bob->sMasterName.view(), "Sage");
  EXPECT_EQ(bob->boMaster, 1);
  run("@MasterName Bob Sage 0");
  EXPECT_EQ(bob->boMaster, 0);
  run("@MasterName Bob Sage 1");
  EXPECT_EQ(run("@MasterName Bob 无"_gbk), Lines{"Bob 的师徒名清除成功。"_gbk});
  EXPECT_EQ(bob->sMasterName.view(), "");
  EXPECT_EQ(bob->boMaster, 0);
}

// The refusals are met one after another, each removed before the next try: no spouse name, spouse
// not online, map forbids it, spouse does not allow it, too soon.
TEST_F(RelationCommandTest, DearRecallRefusesEachWayAndWaitsTenSeconds) {
  TPlayObject* amy = online("Amy", 12);
  EXPECT_EQ(run(admin, "@DearRecall ?", 0),
            Lines{"命令格式: @DearRecall (夫妻传送，将对方传送到自己身边，对方必须允许传送。)"_gbk});
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{"你没有结婚！！！"_gbk});
  // The name alone makes him married; DearHuman, still null here, tells whether the spouse is
  // online. The issuer's gender picks the word for the spouse.
  admin->sDearName = "Amy";
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{"你的老婆不在线！！！"_gbk});
  admin->btGender = 1;
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{"你的老公不在线！！！"_gbk});
  admin->DearHuman = amy;
  town->boNODEARRECALL = 1;
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{"本地图禁止夫妻传送！！！"_gbk});
  town->boNODEARRECALL = 0;
  // The try refused by Amy already starts the wait. At 9999 milliseconds the next is too early, at
  // 10000 it passes, and the accepted recall stores its own tick, 510000.
  clock.set_tick(500000);
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{"Amy 不允许传送！！！"_gbk});
  clock.set_tick(500000 + 9999);
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{"稍等伙才能再次使用此功能！！！"_gbk});
  clock.set_tick(500000 + 10000);
  amy->boCanDearRecall = 1;
  EXPECT_EQ(run(admin, "@DearRecall", 0), Lines{});
  EXPECT_EQ(admin->dwLastDearRecallTick, 510000);
}

TEST_F(RelationCommandTest, MasterRecallNeedsAMasterWithApprenticesOnlineAndWaits) {
  TPlayObject* ann = online("Ann", 12);
  TPlayObject* cid = online("Cid", 13);
  EXPECT_EQ(run(admin, "@MasterRecall", 0), Lines{"只能师父才能使用此功能！！！"_gbk});
  admin->boMaster = 1;
  // An entry whose identity belongs to no player online counts as an absent apprentice, so a list
  // with only this one gives the answer that none is online.
  admin->ApprenticeList.AddObjectInt("Gone", 999999);
  EXPECT_EQ(run(admin, "@MasterRecall", 0), Lines{"你的徒弟一个都不在线！！！"_gbk});
  admin->ApprenticeList.AddObjectInt("Ann", IdentityParam(ann->Ident()));
  admin->ApprenticeList.AddObjectInt("Cid", IdentityParam(cid->Ident()));
  town->boNOMASTERRECALL = 1;
  EXPECT_EQ(run(admin, "@MasterRecall", 0), Lines{"本地图禁止师徒传送！！！"_gbk});
  town->boNOMASTERRECALL = 0;
  ann->boCanMasterRecall = 1;
  clock.set_tick(700000);
  // Ann allows the recall and Cid does not, and only Cid produces a line; Gone is passed over
  // without a word. The refusal of one apprentice does not stop the command from starting its
  // wait.
  EXPECT_EQ(run(admin, "@MasterRecall", 0), Lines{"Cid 不允许传送！！！"_gbk});
  clock.set_tick(705000);
  EXPECT_EQ(run(admin, "@MasterRecall", 0), Lines{"稍等伙才能再次使用此功能！！！"_gbk});
  // The try at 705000 came too soon and did not move the tick, so asking early does not lengthen
  // the wait.
  EXPECT_EQ(admin->dwLastMasterRecallTick, 700000);
}

// The question mark only explains the command and leaves the switch off, so the next line turns it
// on.
TEST_F(RelationCommandTest, AllowGroupRecallFlips) {
  EXPECT_EQ(run(admin, "@AllowGroupRecall ?", 0), Lines{"此命令用于允许或禁止编组传送功能。"_gbk});
  EXPECT_EQ(run(admin, "@AllowGroupRecall", 0), Lines{"[允许天地合一]"_gbk});
  EXPECT_EQ(admin->boAllowGroupReCall, 1);
  EXPECT_EQ(run(admin, "@AllowGroupRecall", 0), Lines{"[禁止天地合一]"_gbk});
  EXPECT_EQ(admin->boAllowGroupReCall, 0);
}

TEST_F(RelationCommandTest, AddGuildFoundsAGuildForAnOnlineChiefWithoutOne) {
  TPlayObject* chief = online("Bob", 11);
  const std::string name = "青龙会"_gbk;
  // Guilds are founded only where the index is 0. The global is set back at once, since the rest
  // of the test needs the main server.
  ServerIndex = 1;
  EXPECT_EQ(run("@AddGuild " + name + " Bob"), Lines{"这个命令只能使用在主服务器上"_gbk});
  ServerIndex = 0;
  EXPECT_EQ(run("@AddGuild " + name), Lines{usage("AddGuild", "行会名称 掌门人名称"_gbk)});
  EXPECT_EQ(run("@AddGuild " + name + " Nobody"), Lines{"Nobody 现在不在线，或在其它服务器上！！！"_gbk});
  EXPECT_EQ(run("@AddGuild Bad|Name Bob"), Lines{});  // a name the guild names refuse
  EXPECT_EQ(GuildManager->GuildByName("Bad|Name"), nullptr);
  // None of the refused lines above may reach the other servers.
  EXPECT_TRUE(links.sent.empty());

  take_messages(admin);
  EXPECT_EQ(run("@AddGuild " + name + " Bob"), Lines{"行会名称: "_gbk + name + " 掌门人: Bob"_gbk});
  TGUild* guild = GuildManager->GuildByName(name);
  ASSERT_NE(guild, nullptr);
  EXPECT_EQ(chief->MyGuild, guild);
  EXPECT_EQ(chief->nGuildRankNo, 1);
  EXPECT_FALSE(chief->sGuildRankName.empty());
  // The other servers get the guild's name and the chief's, parted by a slash, together with this
  // server's own index.
  EXPECT_EQ(links.sent, (Sent{{ISM_ADDGUILD, name + "/Bob"}}));
  EXPECT_EQ(links.server_index, 0);

  // Already in a guild: nothing happens.
  links.sent.clear();
  EXPECT_EQ(run("@AddGuild Other Bob"), Lines{});
  EXPECT_EQ(GuildManager->GuildByName("Other"), nullptr);
  EXPECT_TRUE(links.sent.empty());
}

// The three refusals, for a missing word, an unknown castle and an unknown guild, must leave
// Wolves as owner. Only the last command moves the castle.
TEST_F(RelationCommandTest, ChangeSabukLordLogsGivesTheCastleAndTellsTheServers) {
  TUserCastle& c = castle();
  TGUild& wolves = add_guild("Wolves");
  TGUild& ravens = add_guild("Ravens");
  c.SetOwner(&wolves);
  EXPECT_EQ(run("@ChangeSabukLord Sabuk"), Lines{usage("ChangeSabukLord", "城堡名称 行会名称"_gbk)});
  EXPECT_EQ(run("@ChangeSabukLord Elsewhere Ravens"), Lines{"城堡Elsewhere未找到！！！"_gbk});
  EXPECT_EQ(run("@ChangeSabukLord Sabuk Nobody"), Lines{"行会 Nobody还没建立！！！"_gbk});
  EXPECT_EQ(c.OwnerGuild, &wolves);
  // Empties the log, so the comparison below sees only the line of the transfer, with the old
  // owner, the new one and the issuer.
  TakeGameDataLog();
  const Lines lines = run("@ChangeSabukLord Sabuk Ravens");
  EXPECT_EQ(c.OwnerGuild, &ravens);
  EXPECT_EQ(TakeGameDataLog(), Lines{"27\tWolves\t0\t1\tRavens\tAdmin\t0\t1\t0"});
  // Exactly one message is expected over the whole test, so the refused lines sent nothing.
  EXPECT_EQ(links.sent, (Sent{{ISM_CHANGECASTLEOWNER, "Ravens"}}));
  ASSERT_FALSE(lines.empty());
  // Other lines may come before the confirmation, so only the last one is compared.
  EXPECT_EQ(lines.back(), "Sabuk 所属行会已经更改为 Ravens"_gbk);
}

}  // namespace
