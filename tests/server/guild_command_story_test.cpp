// The guild commands from end to end, on a scratch copy of the sample world with the scripted
// peers: an administrator of the world's AdminList founds a guild for a chief who is online, and
// the chief's refreshed name, carrying the guild, reaches the administrator's client; on a
// guild-fight map the administrator starts a contest whose shouts reach two players of two guilds.
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "maps/envirnoment.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmHear = 40;  // speech and shouts

class GuildCommandStoryTest : public ClientWorldTest {
protected:
  static bool heard(const ClientMessage& m, const std::string& text) {
    return m.ident() == kSmHear && m.body.find(text) != std::string::npos;
  }
};

TEST_F(GuildCommandStoryTest, AnAdministratorFoundsAGuildForAnOnlineChiefWhoseNameShowsIt) {
  ScriptedClient hero(gate, login_server, db, {});
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_NO_FATAL_FAILURE(boot_with_admin(hero, second));
  TPlayObject* chief = UserEngine->GetPlayObject("Second");
  ASSERT_NE(chief, nullptr);
  ASSERT_EQ(chief->MyGuild, nullptr);
  hero.forget();

  hero.say("@AddGuild Knights Second");
  EXPECT_TRUE(hero.wait_for(
      [&](const ClientMessage& m) {
        return m.ident() == peers::kSmSysMessage && m.body.find("行会名称: Knights 掌门人: Second"_gbk) != std::string::npos;
      },
      10000));
  EXPECT_TRUE(hero.wait_for(
      [&](const ClientMessage& m) {
        return m.ident() == peers::kSmUserName && m.msg.nId == second.id() &&
               m.body.find("Knights") != std::string::npos;
      },
      10000));
  ASSERT_NE(GuildManager->GuildByName("Knights"), nullptr);
  EXPECT_EQ(chief->MyGuild, GuildManager->GuildByName("Knights"));
  EXPECT_EQ(chief->nGuildRankNo, 1);
}

TEST_F(GuildCommandStoryTest, TwoPlayersOfTwoGuildsOnAGuildFightMapHearTheContestShouts) {
  dir.write("Envir/AdminList.txt", "*\tHero\r\n");
  boot();
  put_character("acc-Raven", "Raven", [](THumanRcd&) {});
  put_character("acc-Fenrir", "Fenrir", [](THumanRcd&) {});
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter(1));
  ScriptedClient raven(gate, login_server, db, member_client("Raven", 801, 11, 5));
  ASSERT_TRUE(raven.enter(2));
  ScriptedClient fenrir(gate, login_server, db, member_client("Fenrir", 802, 12, 6));
  ASSERT_TRUE(fenrir.enter(3));
  TPlayObject* admin = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(admin, nullptr);
  ASSERT_NE(UserEngine->GetPlayObject("Raven"), nullptr);
  ASSERT_NE(UserEngine->GetPlayObject("Raven")->MyGuild, nullptr);
  ASSERT_EQ(UserEngine->GetPlayObject("Fenrir")->PEnvir, admin->PEnvir);
  admin->PEnvir->boFIGHT3 = 1;  // the start map becomes a guild-fight map
  raven.forget();
  fenrir.forget();

  hero.say("@StartContest");
  for (ScriptedClient* c : {&raven, &fenrir}) {
    EXPECT_TRUE(c->wait_for([&](const ClientMessage& m) { return heard(m, "- 行会战争已爆发。"_gbk); }, 10000));
    const auto names = c->wait_for([&](const ClientMessage& m) { return heard(m, " -参加的门派:"_gbk); }, 10000);
    ASSERT_TRUE(names);
    EXPECT_NE(names->body.find("Ravens "), std::string::npos);
    EXPECT_NE(names->body.find("Wolves "), std::string::npos);
  }
  EXPECT_EQ(GuildManager->GuildByName("Ravens")->boContestOn, 1);
  EXPECT_EQ(GuildManager->GuildByName("Wolves")->boContestOn, 1);
}

}  // namespace
