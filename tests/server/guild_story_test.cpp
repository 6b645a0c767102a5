// The sample world's guilds from end to end: the server loads them at start, a member entering
// is told its guild and rank, the chief's rank text (what the client's rank editor sends) moves
// the member to another rank, which its client hears at once, as it hears the guild's messages;
// the guild file holds the new table, and after a restart of the server the member's logon names
// the new rank.
#include <string>

#include "actors/guild_port.h"
#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "player/play_object.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmChangeGuildName = 750;
constexpr uint16_t kSmGuildMessage = 104;

class GuildStoryTest : public ClientWorldTest {
protected:
  // Closes the server in the ordinary way and starts it again on the same files and peers.
  void restart() {
    form->FormCloseQuery();
    ASSERT_TRUE(pump_until([&] { return closed == 1; }));
    form.reset();
    form = std::make_unique<TFrmMain>(loop);
    const int connections = login_server.connections();
    start();
    ASSERT_TRUE(ServerStarted);
    ASSERT_TRUE(login_server.wait_until([&] { return login_server.connections() > connections; }));
    loop.advance(clock, 3000, 100);
    ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); }));
    ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  }

  static bool guild_name_is(const ClientMessage& m, const std::string& text) {
    return m.ident() == kSmChangeGuildName && m.body == text;
  }
};

TEST_F(GuildStoryTest, AMemberRankedByTheChiefHearsItAtOnceAndAgainAfterARestart) {
  boot();
  EXPECT_TRUE(view_has_suffix("已读取 2个行会信息..."_gbk));
  put_character("acc-Raven", "Raven", [](THumanRcd&) {});
  put_character("acc-Mira", "Mira", [](THumanRcd&) {});
  ScriptedClient raven(gate, login_server, db, member_client("Raven", 601, 11, 5));
  ASSERT_TRUE(raven.enter(1));
  ScriptedClient mira(gate, login_server, db, member_client("Mira", 602, 12, 6));
  ASSERT_TRUE(mira.enter(2));

  // Entering, the member is told its guild and rank.
  const std::string member_rank = "Ravens/"_gbk + "行会成员"_gbk;
  EXPECT_TRUE(mira.wait_for([&](const ClientMessage& m) { return guild_name_is(m, member_rank); }));
  TPlayObject* chief = UserEngine->GetPlayObject("Raven");
  TPlayObject* member = UserEngine->GetPlayObject("Mira");
  ASSERT_TRUE(chief && member);
  ASSERT_NE(chief->MyGuild, nullptr);
  EXPECT_EQ(member->MyGuild, chief->MyGuild);
  EXPECT_EQ(chief->nGuildRankNo, 1);
  const TGuildPort& guilds = GuildPort();
  EXPECT_TRUE(chief->IsGuildChief());
  EXPECT_EQ(guilds.AllyGuildNames(*chief->MyGuild), std::vector<std::string>{"Wolves"});

  // The chief's rank text, as the rank editor's request carries it: Mira joins the elders.
  EXPECT_EQ(guilds.UpdateRanksFromText(*chief->MyGuild, "#1 <掌门人>\r\nRaven\r\n#2 <长老>\r\nCorvin Mira\r\n"_gbk), 0);
  const std::string elder = "Ravens/"_gbk + "长老"_gbk;
  EXPECT_TRUE(mira.wait_for([&](const ClientMessage& m) { return guild_name_is(m, elder); }));
  EXPECT_EQ(member->nGuildRankNo, 2);

  guilds.SendGuildMsg(*chief->MyGuild, "今晚集合！"_gbk);
  const auto heard = mira.wait_for([](const ClientMessage& m) {
    const std::string& text = "今晚集合！"_gbk;
    return m.ident() == kSmGuildMessage && m.body.size() >= text.size() &&
           m.body.compare(m.body.size() - text.size(), text.size(), text) == 0;
  });
  EXPECT_TRUE(heard);

  const std::string ranks = "#1 "_gbk + "掌门人"_gbk + "\r\n+Raven\r\n#2 "_gbk + "长老"_gbk + "\r\n+Corvin\r\n+Mira\r\n";
  EXPECT_NE(dir.read("GuildDir/List/Ravens.txt").find(ranks), std::string::npos);

  raven.log_out();
  mira.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 2; }, 10000));
  restart();
  EXPECT_NE(dir.read("GuildDir/List/Ravens.txt").find(ranks), std::string::npos);
  EXPECT_EQ(dir.read("GuildDir/List.txt"), "Ravens\r\nWolves\r\n");

  ScriptedClient again(gate, login_server, db, member_client("Mira", 603, 13, 7));
  ASSERT_TRUE(again.enter(3));
  EXPECT_TRUE(again.wait_for([&](const ClientMessage& m) { return guild_name_is(m, elder); }));
  member = UserEngine->GetPlayObject("Mira");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(member->sGuildRankName, "长老"_gbk);
}

}  // namespace
