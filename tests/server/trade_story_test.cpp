// Two clients face to face on the sample world with the scripted peers: they trade an item and
// gold both ways and log out, and both saved records hold the exchange; they form a group, both
// see it and its members, and the member leaves it again.
#include <memory>
#include <optional>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/run_lock.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/human_rcd.h"
#include "shared/message_texts.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kWoodenSword = 11;  // 木剑
constexpr uint16_t kRing = 24;         // 古铜戒指
// The serials go into MakeIndex of the two traded items. They must differ, because holds() tells
// the items apart in the saved records by serial alone.
enum : int32_t { kSwordSerial = 2001, kRingSerial = 2002 };

class TradeStoryTest : public ClientWorldTest {
protected:
  // Hero with a sword and 1000 gold, Mate (the second client's account) with a ring and 2000.
  void put_pair() {
    put_one("acc", "Hero", 1000, bag_item(kSwordSerial, kWoodenSword));
    put_one(second_client().account, "Mate", 2000, bag_item(kRingSerial, kRing));
  }
  // Both characters are stored on the same cell of map "0"; the trade test then places them with
  // face_to_face(). The carried item takes bag slot 0.
  void put_one(const std::string& account, const std::string& name, int32_t gold, const TUserItem& carried) {
    put_character(account, name, [&](THumanRcd& r) {
      r.sMapName = "0";
      r.nCurrX = 20;
      r.nCurrY = 24;
      r.wLevel = 10;
      r.nGold = gold;
      r.BagItems[0] = carried;
    });
  }
  // Both stored, both clients in the world.
  void enter_pair() {
    boot();
    put_pair();
    hero_ = std::make_unique<ScriptedClient>(gate, login_server, db, ScriptedClient::Options{});
    mate_ = std::make_unique<ScriptedClient>(gate, login_server, db, mate_options());
    // A failed ASSERT returns from this function alone and not from the test, so both tests call
    // it through ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(hero_->enter());
    ASSERT_TRUE(mate_->enter());
  }
  static ScriptedClient::Options mate_options() {
    // Just the character name is replaced. The account stays the one put_pair() stored Mate under,
    // so the login finds that record.
    ScriptedClient::Options o = second_client();
    o.character = "Mate";
    return o;
  }
  static bool holds(const THumanRcd& r, int32_t serial) {
    // A slot with wStdIdx 0 counts as empty, even if a serial is still in it.
    for (const TUserItem& u : r.BagItems)
      if (u.wStdIdx != 0 && u.MakeIndex == serial) return true;
    return false;
  }
  static bool has(ScriptedClient& c, uint16_t ident) { return c.wait_for(ident).has_value(); }

  // Pointers, because the clients are built in enter_pair() after boot(). As members of the
  // derived class they are destroyed before the members of the base fixture.
  std::unique_ptr<ScriptedClient> hero_, mate_;
};

TEST_F(TradeStoryTest, TwoClientsTradeBothWaysAndBothRecordsHoldTheExchange) {
  ASSERT_NO_FATAL_FAILURE(enter_pair());
  ScriptedClient& hero = *hero_;
  ScriptedClient& mate = *mate_;
  face_to_face("Mate", "Hero", 20, 10);

  hero.deal_try();
  const auto opened = hero.wait_for(peers::kSmDealMenu);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->body, "Mate");
  ASSERT_TRUE(has(mate, peers::kSmDealMenu));

  hero.deal_add_item(kSwordSerial, "木剑"_gbk);
  ASSERT_TRUE(has(hero, peers::kSmDealAddItemOk));
  ASSERT_TRUE(has(mate, peers::kSmDealRemoteAddItem));
  hero.deal_gold(300);
  ASSERT_TRUE(has(hero, peers::kSmDealChgGoldOk));
  // The amount is part of the condition, so a gold message with another sum does not end the wait.
  ASSERT_TRUE(mate.wait_for([](const ClientMessage& m) { return m.ident() == peers::kSmDealRemoteChgGold && m.msg.nId == 300; }));
  mate.deal_add_item(kRingSerial, "古铜戒指"_gbk);
  ASSERT_TRUE(has(mate, peers::kSmDealAddItemOk));
  ASSERT_TRUE(has(hero, peers::kSmDealRemoteAddItem));
  mate.deal_gold(500);
  ASSERT_TRUE(has(mate, peers::kSmDealChgGoldOk));
  ASSERT_TRUE(has(hero, peers::kSmDealRemoteChgGold));

  // Moves the test clock past nDealOKTime after the last change to the deal, with 100 to spare,
  // before either side confirms.
  loop.advance(clock, Config.nDealOKTime + 100, 50);
  mate.deal_end();
  // One confirmation does not finish the deal: the hero is first told that the other side has
  // agreed, and success reaches both after the hero's own deal_end().
  ASSERT_TRUE(hero.wait_for([](const ClientMessage& m) {
    return m.ident() == peers::kSmSysMessage && m.body.find(StringIniTexts.sPoseDealOKMsg.text()) != std::string::npos;
  }));
  hero.deal_end();
  ASSERT_TRUE(has(hero, peers::kSmDealSuccess));
  ASSERT_TRUE(has(mate, peers::kSmDealSuccess));

  hero.log_out();
  mate.log_out();
  // Both records must have reached the database peer before they are read back, hence a count of
  // two.
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 2; }, 10000));
  const THumanRcd h = saved("Hero");
  const THumanRcd m = saved("Mate");
  // The hero ends with 1200 and the mate with 1800, still 3000 together, so gold lost or made on
  // the way would show.
  EXPECT_EQ(h.nGold, 1000 - 300 + 500);
  EXPECT_EQ(m.nGold, 2000 - 500 + 300);
  EXPECT_TRUE(holds(h, kRingSerial));
  EXPECT_FALSE(holds(h, kSwordSerial));
  EXPECT_TRUE(holds(m, kSwordSerial));
  EXPECT_FALSE(holds(m, kRingSerial));
}

TEST_F(TradeStoryTest, TwoClientsFormAGroupAndTheMemberLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(enter_pair());
  ScriptedClient& hero = *hero_;
  ScriptedClient& mate = *mate_;

  // The mate switches group mode on, and the test waits for the confirmation before the hero names
  // it in create_group().
  mate.group_mode(true);
  ASSERT_TRUE(mate.wait_for([](const ClientMessage& m) { return m.ident() == peers::kSmGroupModeChanged && m.msg.wParam1 == 1; }));
  hero.create_group("Mate");
  ASSERT_TRUE(has(hero, peers::kSmCreateGroupOk));
  for (ScriptedClient* c : {&hero, &mate}) {
    const auto members = c->wait_for(peers::kSmGroupMembers);
    ASSERT_TRUE(members);
    EXPECT_EQ(members->body, "Hero/Mate/");
  }

  mate.group_mode(false);
  ASSERT_TRUE(mate.wait_for([](const ClientMessage& m) { return m.ident() == peers::kSmGroupModeChanged && m.msg.wParam1 == 0; }));
  // The group had two members, so when the mate leaves, the hero is told that the group is over.
  ASSERT_TRUE(has(hero, peers::kSmGroupCancel));
}

}  // namespace
