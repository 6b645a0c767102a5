// A client's own items from end to end, on the sample world with the scripted peers: a wizard
// drops a ring and picks it up again, puts a sword on and takes it off, drinks a potion, reads
// a fire ball book and learns the magic, reads a town scroll and is moved home, drops gold and
// picks it up again, puts the sword on for good and logs out; the saved record holds the bag,
// the worn sword, the gold and the learned magic.
#include <optional>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/human_rcd.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

// The sample world's standard items by their 1-based index.
constexpr uint16_t kPotion = 1;       // 金创药(小量)
constexpr uint16_t kTownScroll = 8;   // 回城卷
constexpr uint16_t kWoodenSword = 11; // 木剑
constexpr uint16_t kRing = 24;        // 古铜戒指
constexpr uint16_t kFireBallBook = 37;  // 火球术
constexpr uint16_t kFireBall = 1;     // the magic's id

enum : int32_t { kSwordSerial = 1001, kPotionSerial = 1002, kScrollSerial = 1003, kBookSerial = 1004, kRingSerial = 1005 };

class ItemStoryTest : public ClientWorldTest {
protected:
  // One step toward a neighbouring cell (or none when the client stands on it).
  void step_to(ScriptedClient& c, int32_t x, int32_t y) {
    if (c.x() == x && c.y() == y) return;
    const int dx = x - c.x(), dy = y - c.y();
    ASSERT_LE(std::abs(dx), 1);
    ASSERT_LE(std::abs(dy), 1);
    static constexpr uint8_t kDirs[3][3] = {{peers::kDirUpLeft, peers::kDirLeft, peers::kDirDownLeft},
                                            {peers::kDirUp, 0, peers::kDirDown},
                                            {peers::kDirUpRight, peers::kDirRight, peers::kDirDownRight}};
    loop.advance(clock, Config.nWalkIntervalTime + 50, 50);
    c.walk(kDirs[dx + 1][dy + 1]);
    ASSERT_TRUE(c.wait_text("+GOOD/"));
    ASSERT_EQ(c.x(), x);
    ASSERT_EQ(c.y(), y);
  }
};

TEST_F(ItemStoryTest, AClientDropsPicksUpWearsUsesAndLearnsAndTheSavedRecordHoldsItAll) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sMapName = "0";
    r.nCurrX = 20;
    r.nCurrY = 24;
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.btJob = 1;
    r.wLevel = 10;
    r.nGold = 1000;
    r.BagItems[0] = bag_item(kSwordSerial, kWoodenSword);
    r.BagItems[1] = bag_item(kPotionSerial, kPotion);
    r.BagItems[2] = bag_item(kScrollSerial, kTownScroll);
    r.BagItems[3] = bag_item(kBookSerial, kFireBallBook);
    r.BagItems[4] = bag_item(kRingSerial, kRing);
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);

  // The ring goes onto the floor beside the client, and back into the bag.
  hero.drop_item(kRingSerial, "古铜戒指"_gbk);
  const auto dropped = hero.wait_for(peers::kSmDropItemOk);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->msg.nId, kRingSerial);
  const auto ring_shown = hero.wait_for(peers::kSmItemShow);
  ASSERT_TRUE(ring_shown);
  step_to(hero, ring_shown->msg.wParam1, ring_shown->msg.wParam2);
  hero.pick_up();
  ASSERT_TRUE(hero.wait_for(peers::kSmAddItem));

  // The sword on and off again.
  hero.take_on(1, kSwordSerial, "木剑"_gbk);
  ASSERT_TRUE(hero.wait_for(peers::kSmTakeOnOk));
  EXPECT_EQ(player->UseItems[1].MakeIndex, kSwordSerial);
  hero.take_off(1, kSwordSerial, "木剑"_gbk);
  ASSERT_TRUE(hero.wait_for(peers::kSmTakeOffOk));
  EXPECT_EQ(player->UseItems[1].wStdIdx, 0);

  // A potion, a book that teaches the fire ball, and a town scroll.
  hero.use_item(kPotionSerial);
  ASSERT_TRUE(hero.wait_for(peers::kSmEatOk));
  hero.use_item(kBookSerial);
  ASSERT_TRUE(hero.wait_for(peers::kSmAddMagic));
  ASSERT_TRUE(hero.wait_for(peers::kSmEatOk));
  const int32_t before_x = hero.x(), before_y = hero.y();
  hero.use_item(kScrollSerial);
  ASSERT_TRUE(hero.wait_for(peers::kSmEatOk));
  ASSERT_TRUE(hero.wait_for(peers::kSmChangeMap));
  EXPECT_EQ(player->sMapName.str(), "0");
  EXPECT_TRUE(hero.x() != before_x || hero.y() != before_y);
  EXPECT_EQ(hero.x(), player->nCurrX);
  EXPECT_EQ(hero.y(), player->nCurrY);

  // Gold down and up again.
  hero.drop_gold(100);
  const auto pile = hero.wait_for(peers::kSmItemShow);
  ASSERT_TRUE(pile);
  EXPECT_TRUE(hero.wait_for([](const ClientMessage& m) { return m.ident() == peers::kSmGoldChanged && m.msg.nId == 900; }));
  step_to(hero, pile->msg.wParam1, pile->msg.wParam2);
  hero.pick_up();
  EXPECT_TRUE(hero.wait_for([](const ClientMessage& m) { return m.ident() == peers::kSmGoldChanged && m.msg.nId == 1000; }));

  hero.take_on(1, kSwordSerial, "木剑"_gbk);
  ASSERT_TRUE(hero.wait_for(peers::kSmTakeOnOk));

  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return db.request_count(1010) >= 1; }, 10000));
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(db.requests_of(1010).back().record, stored));
  EXPECT_EQ(stored.nGold, 1000);
  EXPECT_EQ(stored.UseItems[1].MakeIndex, kSwordSerial);
  EXPECT_EQ(stored.UseItems[1].wStdIdx, kWoodenSword);
  EXPECT_EQ(stored.BagItems[0].MakeIndex, kRingSerial);
  EXPECT_EQ(stored.BagItems[1].wStdIdx, 0) << "the potion, the book and the scroll were used";
  EXPECT_EQ(stored.Magics[0].wMagIdx, kFireBall);
}

}  // namespace
