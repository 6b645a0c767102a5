// A client at the sample world's general store from end to end, with the scripted peers: the
// goods list, a purchase, the same item sold back, a worn candle repaired; after the client
// leaves the saved record holds the gold and the bag, and after a restart the store holds the
// same goods, none of them also in the player's bag.
#include <set>
#include <string>

#include "client_world_fixture.h"
#include "actors/actor_ref.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "guilds/user_castle.h"
#include "npc/norm_npc.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kReturnScroll = 8;  // 回城卷, 100 gold
constexpr uint16_t kCandle = 27;       // 蜡烛, 30 gold, 3000 points

class MerchantStoryTest : public ClientWorldTest {
protected:
  void restart() {
    form->FormCloseQuery();
    ASSERT_TRUE(pump_until([&] { return closed == 1; }));
    form.reset();
    form = std::make_unique<TFrmMain>(loop);
    const int connections = login_server.connections();
    start();
    ASSERT_TRUE(ServerStarted);
    ASSERT_TRUE(login_server.wait_until([&] { return login_server.connections() > connections; }));
  }

  static TMerchant* merchant(const std::string& script) {
    ScopedLock lock(UserEngine->MerchantList.lock());
    for (int i = 0; i < UserEngine->MerchantList.Count(); ++i)
      if (auto* m = dynamic_cast<TMerchant*>(UserEngine->MerchantList[i]); m && m->sScript == script) return m;
    return nullptr;
  }
  static TMerchant* general_store() { return merchant("杂货店"_gbk); }

  static std::multiset<int32_t> goods_serials(const TMerchant& m) {
    std::multiset<int32_t> out;
    for (const auto& kind : m.GoodsList)
      for (const TUserItem& item : kind) out.insert(item.MakeIndex);
    return out;
  }
};

TEST_F(MerchantStoryTest, AClientBuysSellsBackAndRepairsAtTheGeneralStoreAndTheGoodsSurviveARestart) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sMapName = "0";
    r.nCurrX = 16;
    r.nCurrY = 9;
    r.sHomeMap = "0";  // been in the world: it stands where it left
    r.wHomeX = 16;
    r.wHomeY = 9;
    r.wHP = r.wMaxHP = 50;
    r.nGold = 1000;
    r.BagItems[0].MakeIndex = 601;
    r.BagItems[0].wStdIdx = kCandle;
    r.BagItems[0].Dura = 1000;
    r.BagItems[0].DuraMax = 3000;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TMerchant* store = general_store();
  ASSERT_NE(store, nullptr);
  const int32_t id = IdentityParam(store->Ident());
  play(hero, 31'000);  // the first refill stocks the store

  const auto from_store = [&](const ClientMessage& m) { return m.ident() == peers::kSmMerchantSay && m.msg.nId == id; };
  hero.click(id);
  const auto said = hero.wait_for(from_store);
  ASSERT_TRUE(said);
  hero.choose(id, "@buy");
  const auto goods = hero.wait_for(peers::kSmGoodsList);
  ASSERT_TRUE(goods);
  EXPECT_EQ(goods->msg.wParam1, 5);
  EXPECT_NE(goods->body.find("回城卷/0/110/10/"_gbk), std::string::npos) << to_utf8(goods->body);

  hero.buy(id, "回城卷"_gbk, 0);
  ASSERT_TRUE(hero.wait_for(peers::kSmAddItem));
  const auto bought = hero.wait_for(peers::kSmBuyOk);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->msg.nId, 1000 - 110);
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  int32_t scroll = 0;
  for (int i = 0; i < player->ItemList.Count(); ++i)
    if (player->ItemList[i]->wStdIdx == kReturnScroll) scroll = player->ItemList[i]->MakeIndex;
  ASSERT_NE(scroll, 0);
  EXPECT_EQ(goods_serials(*store).count(scroll), 0u);

  hero.sell(id, scroll, "回城卷"_gbk);
  const auto sold = hero.wait_for(peers::kSmSellOk);
  ASSERT_TRUE(sold);
  EXPECT_EQ(sold->msg.nId, 890 + 55);  // half the list price

  hero.choose(id, "@repair");
  hero.repair(id, 601, "蜡烛"_gbk);
  const auto repaired = hero.wait_for(peers::kSmRepairOk);
  ASSERT_TRUE(repaired);
  // Worth 22 at 1000 of 3000 points: (22 div 3) x 2000/3000 = 5; the maximum loses 2000 div 30.
  EXPECT_EQ(repaired->msg.nId, 945 - 5);
  EXPECT_EQ(repaired->msg.wParam1, 2934);
  EXPECT_EQ(repaired->msg.wParam2, 2934);

  const std::multiset<int32_t> stocked = goods_serials(*store);
  EXPECT_EQ(stocked.count(scroll), 1u);
  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 1; }, 10000));
  const auto saved = db.record("Hero");
  ASSERT_TRUE(saved);
  THumanRcd record;
  ASSERT_TRUE(DecodeHumanRcd(*saved, record));
  EXPECT_EQ(record.nGold, 940);
  bool candle = false;
  for (const TUserItem& item : record.BagItems) {
    EXPECT_NE(item.MakeIndex, scroll);
    if (item.MakeIndex == 601) {
      candle = true;
      EXPECT_EQ(item.Dura, 2934);
      EXPECT_EQ(item.DuraMax, 2934);
    }
  }
  EXPECT_TRUE(candle);

  restart();
  store = general_store();
  ASSERT_NE(store, nullptr);
  const std::multiset<int32_t> restored = goods_serials(*store);
  EXPECT_EQ(restored, stocked);
  for (const int32_t serial : restored) EXPECT_EQ(restored.count(serial), 1u);
}

// The castle's shop: a member of the owner guild pays the castle rate, and the castle's treasury
// takes its tax on what the shop earns.
TEST_F(MerchantStoryTest, AMemberOfTheCastlesGuildBuysAtTheCastleRateAndTheCastleTakesItsTax) {
  boot();
  put_character("acc", "Skoll", [](THumanRcd& r) {
    r.sMapName = "3";
    r.nCurrX = 23;
    r.nCurrY = 19;
    r.sHomeMap = "3";
    r.wHomeX = 23;
    r.wHomeY = 19;
    r.wHP = r.wMaxHP = 50;
    r.nGold = 1000;
  });
  ScriptedClient skoll(gate, login_server, db, {.account = "acc", .character = "Skoll"});
  ASSERT_TRUE(skoll.enter());
  TMerchant* shop = merchant("城堡商店"_gbk);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->Castle, nullptr);  // it stands in the castle's war area
  EXPECT_EQ(shop->boCastle, 1);
  ASSERT_NE(CastleManager, nullptr);
  const TUserCastle* castle = CastleManager->CastleByIndex(0);
  ASSERT_EQ(castle, shop->Castle);
  const int32_t treasury = castle->nTotalGold;
  const int32_t id = IdentityParam(shop->Ident());
  play(skoll, 31'000);

  skoll.click(id);
  ASSERT_TRUE(skoll.wait_for([&](const ClientMessage& m) { return m.ident() == peers::kSmMerchantSay && m.msg.nId == id; }));
  skoll.choose(id, "@buy");
  const auto goods = skoll.wait_for(peers::kSmGoodsList);
  ASSERT_TRUE(goods);
  // 110 at the castle rate of 80 %.
  EXPECT_NE(goods->body.find("回城卷/0/88/10/"_gbk), std::string::npos) << to_utf8(goods->body);
  skoll.buy(id, "回城卷"_gbk, 0);
  const auto bought = skoll.wait_for(peers::kSmBuyOk);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->msg.nId, 1000 - 88);
  EXPECT_EQ(castle->nTotalGold, treasury + 4);  // 5 % of 88
}

}  // namespace
