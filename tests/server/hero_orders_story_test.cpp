// The master's orders to its hero from end to end, on the sample world with the scripted peers:
// a call without a hero gets the hint; a hundred calls reach the database server as one load;
// the hero comes beside its master, takes an item of the master's bag, is sent away, and the
// saved records hold the item where it went.
#include <cstdlib>
#include <optional>
#include <string>

#include "actors/actor_ref.h"
#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kWoodenSword = 11;  // the sample world's 木剑
constexpr int32_t kSwordSerial = 7001;

class HeroOrdersStoryTest : public ClientWorldTest {
protected:
  static bool holds(const THumanRcd& r, int32_t serial) {
    for (const TUserItem& u : r.BagItems)
      if (u.wStdIdx != 0 && u.MakeIndex == serial) return true;
    return false;
  }
};

TEST_F(HeroOrdersStoryTest, AHeroIsCalledOnceTakesABagItemIsSentAwayAndBothRecordsHoldTheItemWhereItWent) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sMapName = "0";
    r.nCurrX = 20;
    r.nCurrY = 24;
    r.wLevel = 20;
    r.BagItems[0] = bag_item(kSwordSerial, kWoodenSword);
  });
  put_character("acc", "Buddy", [](THumanRcd& r) {
    r.sMapName = "0";
    r.wLevel = 10;
    r.sMasterName = "Hero";
  });
  ScriptedClient client(gate, login_server, db, ScriptedClient::Options{});
  ASSERT_TRUE(client.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);

  // No hero yet: the hint, and nothing asked of the database server.
  const size_t loads_before = db.request_count(1001);
  client.send(MakeDefMsg(5000, 0, 0, 0, 0));
  play(client, 300);
  EXPECT_TRUE(client.wait_for(
      [](const ClientMessage& m) {
        return m.ident() == peers::kSmSysMessage && m.body.find("你还没有创建英雄！！！"_gbk) != std::string::npos;
      },
      3000))
      << ::testing::PrintToString(client.idents());
  EXPECT_EQ(db.request_count(1001), loads_before);

  // The character owns a hero now; a hundred calls before the answer are one load.
  player->boHasHero = 1;
  player->sHeroName = "Buddy";
  for (int i = 0; i < 100; ++i) client.send(MakeDefMsg(5000, 0, 0, 0, 0));
  ASSERT_TRUE(gate.wait_until(
      [&] {
        play(client, 50);
        return player->MyHero.get() != nullptr;
      },
      10000));
  // It appears beside its master (looked at before its own turns take it after a monster).
  TBaseObject* hero = player->MyHero.get();
  ASSERT_NE(hero, nullptr);
  EXPECT_LE(std::abs(hero->nCurrX - player->nCurrX), 1);
  EXPECT_LE(std::abs(hero->nCurrY - player->nCurrY), 1);
  play(client, 500);
  EXPECT_EQ(db.request_count(1001), loads_before + 1);
  const int32_t hero_id = ActorParam(hero);
  EXPECT_TRUE(client.wait_for([&](const ClientMessage& m) { return m.ident() == 5001 && m.msg.nId == hero_id; }, 3000));

  // The hero takes the sword of the master's bag.
  client.send(MakeDefMsg(5014, kSwordSerial, 0, 0, 0), EncodeString("木剑"_gbk));
  play(client, 300);
  EXPECT_TRUE(client.wait_for(5027, 3000));
  ASSERT_EQ(hero->ItemList.Count() > 0, true);
  EXPECT_EQ(hero->ItemList[hero->ItemList.Count() - 1]->MakeIndex, kSwordSerial);

  // Sent away: saved at once, gone a second later.
  const size_t hero_saves = db.request_count(1011);
  client.send(MakeDefMsg(5002, 0, 0, 0, 0));
  ASSERT_TRUE(gate.wait_until(
      [&] {
        play(client, 100);
        return player->MyHero.get() == nullptr;
      },
      10000));
  ASSERT_GT(db.request_count(1011), hero_saves);
  THumanRcd hero_record;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1011).back().record, hero_record));
  EXPECT_EQ(hero_record.sCharName.str(), "Buddy");
  EXPECT_TRUE(holds(hero_record, kSwordSerial));

  // The master leaves: its record no longer holds the sword.
  const size_t saves_before = db.request_count(1010);
  client.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) > saves_before; }, 10000));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.sCharName.str(), "Hero");
  EXPECT_FALSE(holds(stored, kSwordSerial));
}

}  // namespace
