// A wedding before the matchmaker of the sample world, from end to end: a man and a woman turn
// to face each other before him, the man starts the ceremony and asks, the woman answers yes,
// each through the links of the dialogs that reach them; a third player elsewhere in the town
// hears every announcement, and the records saved when the two leave name each other.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/human_rcd.h"
#include "shared/run_lock.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

class WeddingStoryTest : public ClientWorldTest {
protected:
  // Each on the cell given, in the town's south-east before the matchmaker (33, 27).
  void put(const std::string& account, const std::string& name, uint8_t gender, int32_t x, int32_t y) {
    put_character(account, name, [&](THumanRcd& r) {
      r.sHomeMap = "0";
      r.wHomeX = 20;
      r.wHomeY = 24;
      r.sMapName = "0";
      r.nCurrX = x;
      r.nCurrY = y;
      r.btGender = gender;
      r.wLevel = 22;
      r.wHP = r.wMaxHP = 100;
    });
  }
  static ScriptedClient::Options options(const std::string& name, int32_t session_no, int32_t socket,
                                         uint16_t gate_session) {
    return member_client(name, session_no, socket, gate_session);
  }
  static int32_t matchmaker() {
    for (int i = 0; i < UserEngine->NpcList.Count(); ++i)
      if (auto* npc = dynamic_cast<TNormNpc*>(UserEngine->NpcList[i]); npc && npc->sCharName.str() == "月老"_gbk)
        return IdentityParam(npc->Ident());
    return 0;
  }
  // A dialog of the matchmaker that holds the text.
  static std::function<bool(const ClientMessage&)> said(int32_t npc, std::string text) {
    return [npc, text](const ClientMessage& m) {
      return m.ident() == peers::kSmMerchantSay && m.msg.nId == npc && m.body.find(text) != std::string::npos;
    };
  }
  // Any line that holds the text.
  static std::function<bool(const ClientMessage&)> heard(std::string text) {
    return [text](const ClientMessage& m) { return m.body.find(text) != std::string::npos; };
  }
};

TEST_F(WeddingStoryTest, AManAndAWomanMarryThroughTheMatchmakersLabelsAndTheTownHearsIt) {
  boot();
  put("acc-Adam", "Adam", 0, 32, 29);
  put("acc-Eve", "Eve", 1, 33, 29);
  put("acc-Guest", "Guest", 0, 20, 24);
  ScriptedClient adam(gate, login_server, db, options("Adam", 901, 21, 31));
  ScriptedClient eve(gate, login_server, db, options("Eve", 902, 22, 32));
  ScriptedClient guest(gate, login_server, db, options("Guest", 903, 23, 33));
  ASSERT_TRUE(adam.enter());
  ASSERT_TRUE(eve.enter());
  ASSERT_TRUE(guest.enter());
  {
    ScopedLock lock(RunLock);
    const TPlayObject* a = UserEngine->GetPlayObject("Adam");
    const TPlayObject* e = UserEngine->GetPlayObject("Eve");
    ASSERT_TRUE(a && e);
    ASSERT_EQ(a->nCurrX + 1, e->nCurrX) << "side by side as stored";
    ASSERT_EQ(a->nCurrY, e->nCurrY);
  }
  const int32_t npc = matchmaker();
  ASSERT_NE(npc, 0);

  adam.turn(peers::kDirRight);
  eve.turn(peers::kDirLeft);
  ASSERT_TRUE(adam.wait_text("+GOOD/"));
  ASSERT_TRUE(eve.wait_text("+GOOD/"));

  adam.click(npc);
  ASSERT_TRUE(adam.wait_for(said(npc, "<举行婚礼/@marry>"_gbk)));
  adam.choose(npc, "@marry");
  ASSERT_TRUE(adam.wait_for(said(npc, "<求婚/@requestmarry>"_gbk)));
  ASSERT_TRUE(eve.wait_for(said(npc, "婚礼开始了"_gbk)));
  ASSERT_TRUE(guest.wait_for(heard("[月老]: Adam 与 Eve 的婚礼现在开始..."_gbk)));
  ASSERT_TRUE(guest.wait_for(heard("Adam 你愿意娶 Eve 小姐为妻"_gbk)));

  adam.choose(npc, "@requestmarry");
  ASSERT_TRUE(adam.wait_for(said(npc, "请等待新娘的回答"_gbk)));
  ASSERT_TRUE(eve.wait_for(said(npc, "<我愿意/@responsemarry>"_gbk)));
  ASSERT_TRUE(guest.wait_for(heard("[Adam]: 我愿意！！！，Eve 小姐"_gbk)));

  eve.choose(npc, "@responsemarry");
  ASSERT_TRUE(eve.wait_for(said(npc, "恭喜你们结为夫妻"_gbk)));
  ASSERT_TRUE(adam.wait_for(said(npc, "恭喜你们结为夫妻"_gbk)));
  ASSERT_TRUE(guest.wait_for(heard("[月老]: 我宣布 Adam 先生与 Eve 小姐正式成为合法夫妻。"_gbk)));

  adam.log_out();
  eve.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 2; }, 10000));
  EXPECT_EQ(saved("Adam").sDearName.str(), "Eve");
  EXPECT_EQ(saved("Eve").sDearName.str(), "Adam");
}

}  // namespace
