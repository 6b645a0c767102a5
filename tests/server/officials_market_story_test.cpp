// Two clients in the sample world's castle town with the scripted peers: one offers a sword on
// the market, the other buys it for game gold and the first collects the earnings less the tax;
// one hands game gold to the other face to face; one has its dagger upgraded and takes it back;
// the owner guild's chief moves gold through the castle official; the other founds a guild at
// the guild official. After they leave, the saved records hold the gold, the game gold and the
// items, and the guild list holds the new guild.
#include <functional>
#include <memory>
#include <string>

#include "client_world_fixture.h"
#include "actors/actor_ref.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "guilds/user_castle.h"
#include "maps/envirnoment.h"
#include "npc/norm_npc.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"
#include "shared/run_lock.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kWoodenSword = 11;  // 木剑
constexpr uint16_t kDagger = 12;       // 匕首
constexpr uint16_t kTorch = 28;        // 火把, the horn of this story
constexpr uint16_t kBlackIron = 34;    // 黑铁矿
enum : int32_t { kSwordSerial = 3001, kOreSerial = 3002, kTorchSerial = 3003, kDaggerSerial = 3004 };

class OfficialsMarketStoryTest : public ClientWorldTest {
protected:
  template <typename List>
  static int32_t id_in(List& list, const std::string& name) {
    ScopedLock lock(RunLock);
    for (int i = 0; i < list.Count(); ++i)
      if (list[i]->sCharName.str() == name) return IdentityParam(list[i]->Ident());
    return 0;
  }
  static int32_t npc_id(const std::string& name) {
    const int32_t merchant = id_in(UserEngine->MerchantList, name);
    return merchant != 0 ? merchant : id_in(UserEngine->NpcList, name);
  }
  // Opens the NPC's dialog, then chooses; the dialog must be there first.
  static void ask(ScriptedClient& c, int32_t npc, const std::string& choice) {
    c.click(npc);
    ASSERT_TRUE(c.wait_for([&](const ClientMessage& m) { return m.ident() == peers::kSmMerchantSay && m.msg.nId == npc; }));
    c.choose(npc, choice);
  }
  static std::function<bool(const ClientMessage&)> system_line(const std::string& text) {
    return [text](const ClientMessage& m) {
      return m.ident() == peers::kSmSysMessage && m.body.find(text) != std::string::npos;
    };
  }
  static std::function<bool(const ClientMessage&)> says(int32_t npc, const std::string& text) {
    return [npc, text](const ClientMessage& m) {
      return m.ident() == peers::kSmMerchantSay && m.msg.nId == npc && m.body.find(text) != std::string::npos;
    };
  }
  static const TUserItem* bag(const THumanRcd& r, int32_t serial) {
    for (const TUserItem& u : r.BagItems)
      if (u.wStdIdx != 0 && u.MakeIndex == serial) return &u;
    return nullptr;
  }
};

TEST_F(OfficialsMarketStoryTest, TheMarketTheTransferTheUpgradeTheCastleAndANewGuildEndInTheSavedRecords) {
  ConfigIni.WriteInteger("Setup", "UPgradeWeaponGetBackTime", 5000);
  ConfigIni.WriteString("Names", "WomaHorn", "火把"_gbk);
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sMapName = r.sHomeMap = "3";
    r.nCurrX = r.wHomeX = 20;
    r.nCurrY = r.wHomeY = 18;
    r.wHP = r.wMaxHP = 50;
    r.nGold = 1'100'000;
    r.BagItems[0] = bag_item(kSwordSerial, kWoodenSword);
    r.BagItems[1] = bag_item(kOreSerial, kBlackIron);
    r.BagItems[1].Dura = 15000;
    r.BagItems[2] = bag_item(kTorchSerial, kTorch);
    r.UseItems[1] = bag_item(kDaggerSerial, kDagger);
  });
  ScriptedClient::Options fenrir_options = second_client();
  fenrir_options.character = "Fenrir";
  put_character(fenrir_options.account, "Fenrir", [](THumanRcd& r) {
    r.sMapName = r.sHomeMap = "3";
    r.nCurrX = r.wHomeX = 20;
    r.nCurrY = r.wHomeY = 17;
    r.wHP = r.wMaxHP = 50;
    r.nGold = 50'000;
    r.nGameGold = 1000;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ScriptedClient fenrir(gate, login_server, db, fenrir_options);
  ASSERT_TRUE(hero.enter());
  ASSERT_TRUE(fenrir.enter());
  const int32_t market = npc_id("拍卖商"_gbk);
  const int32_t castle_official = npc_id("城堡管理员"_gbk);
  const int32_t guild_official = npc_id("行会管理员"_gbk);
  ASSERT_NE(market, 0);
  ASSERT_NE(castle_official, 0);
  ASSERT_NE(guild_official, 0);

  // The market: Hero offers the sword for 500, Fenrir buys it, Hero collects 450 and a tax of 50.
  hero.sell_off(market, kSwordSerial, "木剑/500"_gbk);
  ASSERT_TRUE(hero.wait_for(peers::kSmSellOffOk));
  fenrir.buy_sell_off(market, "木剑"_gbk, kSwordSerial);
  const auto bought = fenrir.wait_for(peers::kSmSellOffBuyOk);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->msg.nId, 500);
  ASSERT_TRUE(hero.wait_for(system_line("Fenrir 购买了你的 木剑"_gbk)));
  ask(hero, market, "@getsellgold");
  ASSERT_TRUE(hero.wait_for(system_line("总金额:450 税:50"_gbk)));

  // Face to face, Hero hands Fenrir 100.
  face_to_face("Fenrir", "Hero", 20, 14);
  ask(hero, market, "@startdeal");
  ASSERT_TRUE(hero.wait_for(says(market, "@@dealgold")));
  hero.choose(market, "@@dealgold\r100");
  ASSERT_TRUE(hero.wait_for(says(market, "转帐成功"_gbk)));
  ASSERT_TRUE(fenrir.wait_for(says(market, "增加"_gbk)));

  // The dagger with the ore: handed in, and back once the holding time has passed.
  ask(hero, market, "@upgradenow");
  ASSERT_TRUE(hero.wait_for(says(market, "武器已交给我升级"_gbk)));
  play(hero, 6000);
  ask(hero, market, "@getbackupgnow");
  ASSERT_TRUE(hero.wait_for(says(market, "武器已升级完成"_gbk)));

  // Fenrir, the Wolves' chief, puts 20000 into the castle and takes 5000 out.
  ask(fenrir, castle_official, "@@receipts\r20000");
  ASSERT_TRUE(fenrir.wait_for(peers::kSmMenuOk));
  ask(fenrir, castle_official, "@@withdrawal\r5000");
  ASSERT_TRUE(fenrir.wait_for(peers::kSmMenuOk));
  EXPECT_EQ(CastleManager->CastleByIndex(0)->nTotalGold, 15000);

  // Hero founds the Owls with the torch as its horn.
  ask(hero, guild_official, "@@buildguildnow\rOwls");
  ASSERT_TRUE(hero.wait_for(peers::kSmBuildGuildOk));

  hero.log_out();
  fenrir.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 2; }, 10000));
  const THumanRcd h = saved("Hero");
  EXPECT_EQ(h.nGold, 1'100'000 - 10'000 - 1'000'000);
  EXPECT_EQ(h.nGameGold, 450 - 100);
  EXPECT_EQ(bag(h, kSwordSerial), nullptr);
  EXPECT_EQ(bag(h, kOreSerial), nullptr);
  EXPECT_EQ(bag(h, kTorchSerial), nullptr);
  const TUserItem* dagger = bag(h, kDaggerSerial);
  ASSERT_NE(dagger, nullptr);
  EXPECT_NE(dagger->btAddValue[10], 0);  // its result mark
  EXPECT_EQ(h.UseItems[1].wStdIdx, 0);
  const THumanRcd f = saved("Fenrir");
  EXPECT_EQ(f.nGold, 50'000 - 20'000 + 5'000);
  EXPECT_EQ(f.nGameGold, 1000 - 500 + 100);
  EXPECT_NE(bag(f, kSwordSerial), nullptr);
  EXPECT_NE(dir.read("GuildDir/List.txt").find("Owls"), std::string::npos);
}

}  // namespace
