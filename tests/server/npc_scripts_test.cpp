// The NPCs of the sample world from end to end: a fresh start loads every NPC's and merchant's
// script without a script error, and a client that enters near the veteran NPC, whose colour
// cycles every two seconds in this copy's NPC list, sees its status change through the colours
// in their order. A client talks with the veteran: it clicks him and gets his text, chooses a
// link the text offered and gets the next one, chooses a label nothing offered and gets
// nothing, and walks onto the walk event in front of the village, where the function NPC's
// text arrives. The veteran's lesson raises a client's level by one and teaches it a magic: the
// client hears of both, and the record saved when it leaves holds both. An NPC in the sample
// castle's war area reads the castle's door, gold and days.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_records.h"
#include "engine/user_engine.h"
#include "client_world_fixture.h"
#include "npc/norm_npc.h"
#include "peers/scripted_client.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSmCharStatusChanged = 657;
constexpr uint16_t kSmLevelUp = 45;
constexpr uint16_t kBasicSwordId = 3;  // "基本剑术" in the sample world's magic table
// The status bit of each colour step, in order.
constexpr int kColourBits[] = {23, 26, 27, 27, 31, 29, 30};

class NpcScriptsTest : public ClientWorldTest {
protected:
  static TNormNpc* npc_named(const std::string& name) {
    for (int i = 0; i < UserEngine->NpcList.Count(); ++i)
      if (auto* npc = dynamic_cast<TNormNpc*>(UserEngine->NpcList[i]); npc && npc->sCharName.str() == name) return npc;
    return nullptr;
  }
  static TNormNpc* veteran() { return npc_named("老兵"_gbk); }
  // A level-10 warrior "Hero" of the account "acc", in the village two cells from the veteran.
  void put_near_veteran() {
    put_character("acc", "Hero", [](THumanRcd& r) {
      r.sHomeMap = "0";
      r.wHomeX = 32;
      r.wHomeY = 20;
      r.sMapName = "0";
      r.nCurrX = 32;
      r.nCurrY = 20;
      r.btJob = 0;
      r.wLevel = 10;
      r.wHP = r.wMaxHP = 100;
    });
  }
  // A dialog (643) of the NPC whose text holds the piece.
  static std::function<bool(const ClientMessage&)> said(int32_t npc_id, std::string text) {
    return [npc_id, text](const ClientMessage& m) {
      return m.ident() == peers::kSmMerchantSay && m.msg.nId == npc_id && m.body.find(text) != std::string::npos;
    };
  }
};

TEST_F(NpcScriptsTest, AFreshStartLoadsEveryScriptAndTheVeteransColourCyclesInOrder) {
  // A guild official (type 1): it turns and waves now and then, as a merchant (type 0) does.
  dir.write("Envir/Npcs.txt", to_gbk("老兵 1 0 30 20 0 16 1 2\r\n"));
  boot();
  for (const std::string& line : form->Status.LogLines()) {
    EXPECT_EQ(line.find("脚本"_gbk), std::string::npos) << to_utf8(line);
    EXPECT_EQ(line.find("script"), std::string::npos) << line;
  }
  TNormNpc* npc = veteran();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->ScriptList.size(), 3u);
  EXPECT_EQ(npc->dwNameColorInterval, 2000);
  ASSERT_NE(FunctionNpc, nullptr);
  EXPECT_FALSE(FunctionNpc->ScriptList.empty());

  // Within the 10 cells a broadcast's reused receiver list still reaches: a new character at the
  // start point may stand 11 or 12 cells away, and misses a change that follows the veteran's
  // random turn or wave within half a second.
  put_near_veteran();
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  EXPECT_LE(std::abs(player->nCurrX - npc->nCurrX), 10);
  EXPECT_LE(std::abs(player->nCurrY - npc->nCurrY), 10);

  const int32_t id = IdentityParam(npc->Ident());
  const auto npc_status = [id](const ClientMessage& m) { return m.ident() == kSmCharStatusChanged && m.msg.nId == id; };
  std::vector<int> bits;
  std::vector<int64_t> ticks;
  for (int step = 0; step < 8; ++step) {
    const std::optional<ClientMessage> m = hero.wait_for(npc_status, 10000);
    ASSERT_TRUE(m) << "step " << step;
    const uint32_t status = static_cast<uint32_t>(m->msg.wParam1) | (static_cast<uint32_t>(m->msg.wParam2) << 16);
    ASSERT_EQ(status & (status - 1), 0u) << std::hex << status << ": one colour bit alone";
    bits.push_back(std::countr_zero(status));
    ticks.push_back(GetTickCount());
    // Most of the interval on the fake clock at once, the rest while the client waits.
    loop.advance(clock, 1800, 10);
  }
  // The bits follow the colour table around from wherever the first one stood.
  bool in_order = false;
  for (size_t offset = 0; offset < std::size(kColourBits) && !in_order; ++offset) {
    in_order = true;
    for (size_t i = 0; i < bits.size(); ++i) in_order = in_order && bits[i] == kColourBits[(offset + i) % 7];
  }
  EXPECT_TRUE(in_order) << ::testing::PrintToString(bits);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i] - ticks[i - 1], 2000) << i;
}

TEST_F(NpcScriptsTest, AClientTalksToTheVeteranFollowsHisLinksAndMeetsTheWalkEvent) {
  // The walk event fires on every step in this copy, and map events are on.
  dir.write("Envir/MapEvent.txt", "0 35 20 2 0:0 4:*:0 0 1:@WalkToField\r\n");
  ConfigIni.WriteBool("Setup", "StartMapEvent", true);
  boot();
  put_near_veteran();
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->nCurrX, 32);
  ASSERT_TRUE(hero.wait_for(peers::kSmMerchantSay)) << "the manage NPC's login dialog";
  TNormNpc* npc = veteran();
  ASSERT_NE(npc, nullptr);
  const int32_t id = IdentityParam(npc->Ident());

  // The click lands in the veteran's last quest: its first block jumps to the reward, which
  // speaks for itself; then the label's own text offers the links of its second block.
  hero.forget();
  hero.click(id);
  auto links = hero.wait_for(said(id, "<领取军功/@medal>"_gbk));
  ASSERT_TRUE(links);
  EXPECT_EQ(links->body.rfind("老兵/"_gbk, 0), 0u) << to_utf8(links->body);
  EXPECT_NE(links->body.find("<数一数/@count>"_gbk), std::string::npos) << to_utf8(links->body);
  hero.run_for(200);
  int rewards = 0;
  for (const ClientMessage& m : hero.received()) rewards += said(id, "这是老兵的谢礼"_gbk)(m);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(player->GetQuestFlagStatus(3), 1);

  hero.choose(id, "@medal");
  ASSERT_TRUE(hero.wait_for(said(id, "这枚勋章归你"_gbk)));
  EXPECT_EQ(player->GetQuestFlagStatus(4), 1);

  // Nothing offered "@secret": the choice runs nothing, and the click after it is the next answer.
  hero.forget();
  hero.choose(id, "@secret");
  hero.click(id);
  auto again = hero.wait_for(said(id, "<数一数/@count>"_gbk));
  ASSERT_TRUE(again);
  EXPECT_NE(again->body.find("我已经没有什么可以给你的了"_gbk), std::string::npos) << to_utf8(again->body);
  for (const ClientMessage& m : hero.received())
    EXPECT_EQ(m.body.find("你不该知道这里"_gbk), std::string::npos) << to_utf8(m.body);

  // The counter counts to three in its first block, stops in its second; the third never speaks.
  hero.choose(id, "@count");
  auto counted = hero.wait_for(said(id, "我数到了三"_gbk));
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->body.find("老兵/一，二，三"_gbk), 0u) << to_utf8(counted->body);
  EXPECT_EQ(counted->body.find("这句不会说出来"_gbk), std::string::npos) << to_utf8(counted->body);

  // A step onto the event's field: the function NPC speaks.
  ASSERT_NE(FunctionNpc, nullptr);
  loop.advance(clock, Config.nWalkIntervalTime + 50, 50);
  hero.walk(peers::kDirRight);
  auto field = hero.wait_for(said(IdentityParam(FunctionNpc->Ident()), "前方是野外"_gbk));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->body.rfind(FunctionNpc->sCharName.str() + "/", 0), 0u) << to_utf8(field->body);
}

TEST_F(NpcScriptsTest, TheVeteransLessonRaisesTheLevelTeachesAMagicAndTheSaveHoldsBoth) {
  boot();
  put_near_veteran();
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  TNormNpc* npc = veteran();
  ASSERT_NE(npc, nullptr);
  const int32_t id = IdentityParam(npc->Ident());
  ASSERT_TRUE(hero.wait_for(peers::kSmMerchantSay)) << "the manage NPC's login dialog";

  hero.click(id);
  ASSERT_TRUE(hero.wait_for(said(id, "")));
  hero.forget();
  hero.choose(id, "@train");
  const auto praised = hero.wait_for(said(id, "你又长进了"_gbk));
  ASSERT_TRUE(praised) << ::testing::PrintToString(hero.idents());
  // The notices went out before the dialog text (the actions run first).
  hero.run_for(300);
  const std::vector<uint16_t> idents = hero.idents();
  EXPECT_NE(std::find(idents.begin(), idents.end(), kSmLevelUp), idents.end()) << ::testing::PrintToString(idents);
  EXPECT_NE(std::find(idents.begin(), idents.end(), peers::kSmAddMagic), idents.end())
      << ::testing::PrintToString(idents);
  EXPECT_EQ(player->Ability.Level, 11);
  ASSERT_NE(player->FindUserMagic(kBasicSwordId), nullptr);
  EXPECT_EQ(player->FindUserMagic(kBasicSwordId)->btLevel, 1);

  hero.log_out();
  ASSERT_TRUE(pump_until([&] { return db.request_count(1010) >= 1; }));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.wLevel, 11);
  const bool learned = std::any_of(std::begin(stored.Magics), std::end(stored.Magics), [](const TSavedMagic& m) {
    return m.wMagIdx == kBasicSwordId && m.btLevel == 1;
  });
  EXPECT_TRUE(learned);
}

// A label of the veteran declares a player variable, adds to it and shows it with the level.
TEST_F(NpcScriptsTest, TheVeteranCountsMedalsInANamedVariableAndShowsThemWithTheLevel) {
  boot();
  put_near_veteran();
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TNormNpc* npc = veteran();
  ASSERT_NE(npc, nullptr);
  const int32_t id = IdentityParam(npc->Ident());
  ASSERT_TRUE(hero.wait_for(peers::kSmMerchantSay)) << "the manage NPC's login dialog";
  hero.click(id);
  ASSERT_TRUE(hero.wait_for(said(id, "")));
  hero.forget();
  hero.choose(id, "@tally");
  ASSERT_TRUE(hero.wait_for(said(id, "你的军功是3，等级10。"_gbk))) << ::testing::PrintToString(hero.idents());
  hero.forget();
  hero.choose(id, "@tally");
  ASSERT_TRUE(hero.wait_for(said(id, "你的军功是6，等级10。"_gbk)));
}

// The castle rows against the sample world's castle: an NPC inside its war area belongs to it,
// and a client talking to it sees the door, the gold and the days read from the castle's files.
TEST_F(NpcScriptsTest, AnNpcInTheCastlesWarAreaReadsTheSampleCastle) {
  dir.write("Envir/Npcs.txt", "Keeper 0 3 20 22 0 16\r\n");
  dir.write("Envir/Npc_def/Keeper-3.txt",
            to_gbk("[@main]\r\n"
                   "#IF\r\nCHECKCASTLEDOOR 开启 0\r\n#SAY\r\n<door open>\r\n"
                   "#IF\r\nCHECKCASTLEDOOR 损坏 0\r\n#SAY\r\n<door broken>\r\n"
                   "#IF\r\nCHECKCASTLEGOLD = 0\r\n#SAY\r\n<no gold>\r\n"
                   "#IF\r\nCASTLECHANGEDAY ? 0\r\n#SAY\r\n<days>\r\n"
                   "#IF\r\nISATTACKGUILD\r\n#SAY\r\n<attacker>\r\n"));
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sHomeMap = "3";
    r.wHomeX = 20;
    r.wHomeY = 20;
    r.sMapName = "3";
    r.nCurrX = 20;
    r.nCurrY = 20;
    r.wLevel = 10;
    r.wHP = r.wMaxHP = 100;
  });
  TNormNpc* keeper = npc_named("Keeper");
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(keeper->Castle, nullptr) << "the NPC stands in the castle's war area";
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  const int32_t id = IdentityParam(keeper->Ident());
  hero.forget();
  hero.click(id);
  const auto text = hero.wait_for(said(id, "<days>"));
  ASSERT_TRUE(text) << ::testing::PrintToString(hero.idents());
  EXPECT_NE(text->body.find("<door open>"), std::string::npos) << text->body;
  EXPECT_NE(text->body.find("<no gold>"), std::string::npos) << text->body;
  EXPECT_EQ(text->body.find("<door broken>"), std::string::npos) << text->body;
  EXPECT_EQ(text->body.find("<attacker>"), std::string::npos) << text->body;  // no guild: false
  for (const std::string& line : form->Status.LogLines())
    EXPECT_EQ(line.find("[脚本参数不正确]"_gbk), std::string::npos) << to_utf8(line);
}

}  // namespace
