// Travel and player control from end to end, on a scratch copy of the sample world with the
// scripted peers: the administrator of the world's AdminList recalls a player, whose client is
// shown its new place; the player moves itself by "@Move" wearing an item with the position-move
// right; "@Kick" sends the player's client away and its place reaches the database server.
#include <cstdio>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"
#include "support/work_dir.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

constexpr uint16_t kMoveStone = 39;  // the item added below, by its 1-based index
constexpr int kCommandItemSlot = 9;

class TravelStoryTest : public ClientWorldTest {
protected:
  THumanRcd held(const std::string& name) {
    THumanRcd stored;
    const auto record = db.record(name);
    EXPECT_TRUE(record && DecodeHumanRcd(*record, stored)) << name;
    return stored;
  }
  // The next message that shows the client a new place (51 or 634).
  static bool shown_a_place(ScriptedClient& c) {
    return c
        .wait_for([](const ClientMessage& m) { return m.ident() == peers::kSmNewMap || m.ident() == peers::kSmChangeMap; },
                  10000)
        .has_value();
  }
};

TEST_F(TravelStoryTest, TheAdministratorRecallsThePlayerWhoMovesItselfAndIsKicked) {
  dir.write("Envir/AdminList.txt", "*\tHero\r\n");
  // A stone whose wearer may move by command (the command item's slot, mode 25, shape 6).
  std::remove(dir.file("HeroDB.db").c_str());
  build_sqlite_database(dir.file("HeroDB.db"),
                        {dir.read("Database/schema.sql"), dir.read("Database/data.sql"),
                         "INSERT INTO StdItems VALUES (38, 'MoveStone', 25, 6, 1, 0, 0, 0, 180, 5000, 0, 0, 0, 0, 0, 0, "
                         "0, 0, 0, 0, 0, 0, 100);"});
  boot();
  put_character("acc2", "Second", [](THumanRcd& r) {
    TUserItem stone;
    stone.MakeIndex = 9001;
    stone.wStdIdx = kMoveStone;
    stone.Dura = stone.DuraMax = 5000;
    r.UseItems[kCommandItemSlot] = stone;
  });
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter(1));
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_TRUE(second.enter(2));
  TPlayObject* admin = UserEngine->GetPlayObject("Hero");
  TPlayObject* player = UserEngine->GetPlayObject("Second");
  ASSERT_TRUE(admin && player);
  ASSERT_EQ(admin->btPermission, 10);
  ASSERT_EQ(player->UseItems[kCommandItemSlot].wStdIdx, kMoveStone);
  ASSERT_TRUE(player->WornEffects.boTimedCommandItem);

  hero.say("@Recall Second");
  ASSERT_TRUE(shown_a_place(second)) << ::testing::PrintToString(second.idents());
  second.collect();
  EXPECT_EQ(player->PEnvir, admin->PEnvir);
  EXPECT_LE(std::abs(player->nCurrX - admin->nCurrX), 3);
  EXPECT_LE(std::abs(player->nCurrY - admin->nCurrY), 3);
  EXPECT_EQ(second.x(), player->nCurrX);
  EXPECT_EQ(second.y(), player->nCurrY);

  // An open, empty cell some steps away.
  int tx = -1, ty = -1;
  for (int d = 5; d < 30 && tx < 0; ++d)
    if (player->PEnvir->CellIsWalkable(player->nCurrX + d, player->nCurrY, false)) {
      tx = player->nCurrX + d;
      ty = player->nCurrY;
    }
  ASSERT_GE(tx, 0);
  second.forget();
  second.say("@Move " + std::to_string(tx) + " " + std::to_string(ty));
  ASSERT_TRUE(shown_a_place(second)) << ::testing::PrintToString(second.idents());
  second.collect();
  EXPECT_EQ(player->nCurrX, tx);
  EXPECT_EQ(player->nCurrY, ty);
  EXPECT_EQ(second.x(), tx);
  EXPECT_EQ(second.y(), ty);
  EXPECT_EQ(player->UseItems[kCommandItemSlot].Dura, 4900);

  const std::string map(player->sMapName.view());
  hero.say("@Kick Second");
  play(second, 3000);
  EXPECT_TRUE(second.wait_for(peers::kSmOutOfConnection)) << ::testing::PrintToString(second.idents());
  ASSERT_TRUE(pump_until([&] { return UserEngine->GetPlayObject("Second") == nullptr; }));
  const THumanRcd stored = held("Second");
  EXPECT_EQ(stored.sMapName.view(), map);
  EXPECT_EQ(stored.nCurrX, tx);
  EXPECT_EQ(stored.nCurrY, ty);
}

}  // namespace
