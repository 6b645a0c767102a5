// Two stories of the sample world's town: a taoist wearing an amulet summons the skeleton, which
// appears beside it and follows it as it walks; a character of 200 PK points walking past the
// town guard is struck by it.
#include <optional>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kSkeletonSummon = 17;
constexpr uint16_t kAmulet = 38;  // 护身符, by its 1-based index
constexpr int32_t kAmuletSerial = 2001;
constexpr int kAmuletSlot = 5;

class GuardSummonTest : public ClientWorldTest {
protected:
  void play(ScriptedClient& client, int ms) {
    loop.advance(clock, ms, 10);
    client.collect();
  }
  // Steps the client in a direction, waiting for each step to be taken.
  static bool open_line(const TEnvirnoment* map, int x, int y, int dx, int dy, int cells) {
    for (int i = 0; i <= cells; ++i)
      if (!map->CellIsWalkable(x + dx * i, y + dy * i, true)) return false;
    return true;
  }
};

TEST_F(GuardSummonTest, ATaoistWithAnAmuletSummonsTheSkeletonWhichFollowsIt) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.sMapName = "0";
    r.nCurrX = 20;
    r.nCurrY = 26;
    r.btJob = 2;
    r.wLevel = 20;
    r.wHP = r.wMaxHP = r.wMP = r.wMaxMP = 300;
    r.Magics[0] = {kSkeletonSummon, 0, 1, 0};
    TUserItem amulet;
    amulet.MakeIndex = kAmuletSerial;
    amulet.wStdIdx = kAmulet;
    amulet.Dura = amulet.DuraMax = 5000;
    r.UseItems[kAmuletSlot] = amulet;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->FindUserMagic(kSkeletonSummon), nullptr);
  ASSERT_EQ(player->UseItems[kAmuletSlot].wStdIdx, kAmulet);
  ASSERT_TRUE(open_line(player->PEnvir, 20, 26, 1, 0, 6));

  hero.spell(kSkeletonSummon, player->nCurrX, player->nCurrY, 0);
  ASSERT_TRUE(hero.wait_text("+GOOD/"));
  play(hero, 200);
  ASSERT_EQ(player->SlaveList.size(), 1u);
  TBaseObject* slave = player->SlaveList[0].get();
  ASSERT_NE(slave, nullptr);
  EXPECT_EQ(slave->sCharName.str(), "变异骷髅"_gbk);
  EXPECT_TRUE(slave->Master.is(player));
  EXPECT_EQ(slave->PEnvir, player->PEnvir);
  EXPECT_LE(std::abs(slave->nCurrX - player->nCurrX), 1);
  EXPECT_LE(std::abs(slave->nCurrY - player->nCurrY), 1);
  EXPECT_LT(player->UseItems[kAmuletSlot].Dura, 5000);  // one use spent
  // The client is shown the slave.
  const int32_t slave_id = IdentityParam(slave->Ident());
  EXPECT_TRUE(hero.wait_for([&](const ClientMessage& m) { return m.msg.nId == slave_id; }, 5000));

  // The master walks away east (the skeleton stands in front of it, to the south); the skeleton
  // follows to within a few cells.
  for (int i = 0; i < 5; ++i) {
    hero.walk(2);
    play(hero, 700);
  }
  ASSERT_GE(player->nCurrX, 24);
  bool followed = false;
  for (int i = 0; i < 40 && !followed; ++i) {
    play(hero, 250);
    followed = std::abs(slave->nCurrX - player->nCurrX) <= 2 && std::abs(slave->nCurrY - player->nCurrY) <= 2 &&
               slave->nCurrX >= 22;
  }
  EXPECT_TRUE(followed) << "slave at " << slave->nCurrX << "," << slave->nCurrY << ", master at " << player->nCurrX
                        << "," << player->nCurrY;
}

TEST_F(GuardSummonTest, ACharacterOf200PKPointsWalkingPastTheTownGuardIsStruck) {
  boot();
  put_character("acc", "Hero", [](THumanRcd& r) {
    r.sHomeMap = "0";
    r.wHomeX = 20;
    r.wHomeY = 24;
    r.sMapName = "0";
    r.nCurrX = 16;
    r.nCurrY = 18;
    r.btJob = 0;
    r.wLevel = 30;
    r.wHP = r.wMaxHP = 2000;
  });
  ScriptedClient hero(gate, login_server, db, {});
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  player->nPkPoint = 200;
  ASSERT_EQ(player->PKLevel(), 2);
  ASSERT_TRUE(open_line(player->PEnvir, 16, 18, 1, 0, 8));
  const auto struck_self = [&](const ClientMessage& m) {
    return m.ident() == peers::kSmStruck && m.msg.nId == hero.id() && m.msg.wParam3 > 0;
  };
  std::optional<ClientMessage> struck;
  // It walks east along the row three cells below the guard.
  for (int i = 0; i < 8 && !struck; ++i) {
    hero.walk(2);
    play(hero, 900);
    struck = hero.wait_for(struck_self, 10);
  }
  for (int i = 0; i < 30 && !struck; ++i) {
    play(hero, 500);
    struck = hero.wait_for(struck_self, 10);
  }
  ASSERT_TRUE(struck) << ::testing::PrintToString(hero.idents());
  EXPECT_LT(player->WAbility.HP, 2000);
}

}  // namespace
