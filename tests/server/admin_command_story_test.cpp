// The administrator's money commands from end to end, on a scratch copy of the sample world with
// the scripted peers: an administrator of the world's AdminList gives another client game gold
// and takes gold, the other client is told and gets its notices, the saves hold the new values,
// and gold given to a character that is offline arrives with its next entry.
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

class AdminCommandStoryTest : public ClientWorldTest {
protected:
  static std::optional<ClientMessage> told(ScriptedClient& c, const std::string& text) {
    return c.wait_for(
        [&](const ClientMessage& m) { return m.ident() == peers::kSmSysMessage && m.body.find(text) != std::string::npos; },
        10000);
  }
  // The record the database server holds for the character.
  THumanRcd held(const std::string& name) {
    THumanRcd stored;
    const auto record = db.record(name);
    EXPECT_TRUE(record && DecodeHumanRcd(*record, stored)) << name;
    return stored;
  }
};

TEST_F(AdminCommandStoryTest, AnAdministratorGivesGameGoldTakesGoldAndGivesGoldToAnOfflineCharacter) {
  ScriptedClient hero(gate, login_server, db, {});
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_NO_FATAL_FAILURE(boot_with_admin(hero, second, 100));
  TPlayObject* other = UserEngine->GetPlayObject("Second");
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->nGold, 100);

  hero.say("@GameGold Second + 500");
  EXPECT_TRUE(told(second, "已增加500，当前拥有500"_gbk));
  EXPECT_TRUE(second.wait_for(peers::kSmGameGoldName, 10000));
  EXPECT_TRUE(told(hero, "Second的"_gbk));
  EXPECT_EQ(other->nGameGold, 500);

  hero.say("@DelGold Second 30");
  EXPECT_TRUE(told(hero, "Second的金币已减少30."_gbk));
  const auto gold = second.wait_for(peers::kSmGoldChanged, 10000);
  ASSERT_TRUE(gold) << ::testing::PrintToString(second.idents());
  EXPECT_EQ(gold->msg.nId, 70);

  // The second leaves: its save holds both.
  const size_t saves_before = db.request_count(1010);
  second.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) > saves_before; }, 10000));
  ASSERT_TRUE(gate.wait_until([&] { return UserEngine->GetPlayObject("Second") == nullptr; }, 10000));
  EXPECT_EQ(held("Second").nGold, 70);
  EXPECT_EQ(held("Second").nGameGold, 500);

  // Gold for the character while it is away: queued for the database thread, which stores it.
  hero.say("@AddGold Second 40");
  EXPECT_TRUE(told(hero, "Second 现在不在线，等其上线时金币将自动增加"_gbk));
  EXPECT_TRUE(told(hero, "Second 的金币 40 金币增加完成"_gbk));
  EXPECT_TRUE(gate.wait_until([&] { return held("Second").nGold == 110; }, 10000));

  ScriptedClient again(gate, login_server, db, second_client());
  ASSERT_TRUE(again.enter(3));
  other = UserEngine->GetPlayObject("Second");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->nGold, 110);
  EXPECT_EQ(other->nGameGold, 500);

  const size_t saves = db.request_count(1010);
  again.log_out();
  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= saves + 2; }, 10000));
  EXPECT_EQ(held("Second").nGold, 110);
  EXPECT_EQ(held("Second").nGameGold, 500);
}

}  // namespace
