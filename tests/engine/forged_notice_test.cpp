// A client that sends the world's own notice numbers through its gate: the requests reach the
// player's queue marked as the client's, and the player's turn in the world pass does nothing
// with them.
#include <memory>
#include <string>

#include "actors/animal_object.h"
#include "engine/gate_world_fixture.h"
#include "maps/map_manager.h"

namespace {

class ForgedNoticeTest : public GateWorldTest {
protected:
  ForgedNoticeTest() {
    LogShowExceptionMsg = true;
    MapManager = new TMapManager;
    town = add_map("town");
    add_map("field");
  }
  ~ForgedNoticeTest() override {
    if (town && monster) town->DeleteFromMap(monster->nCurrX, monster->nCurrY, monster.get());
    monster.reset();
    delete MapManager;
    MapManager = nullptr;
    LogShowExceptionMsg = false;
  }

  TEnvirnoment* add_map(const std::string& name) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    EXPECT_TRUE(envir->AllocCells(50, 50));
    MapManager->Add(envir);
    return envir;
  }

  static void put(TBaseObject* a, TEnvirnoment* envir, int x, int y) {
    a->PEnvir = envir;
    a->sMapName = envir->sMapName;
    a->nCurrX = x;
    a->nCurrY = y;
    ASSERT_TRUE(envir->AddToMap(x, y, a));
    a->WAbility.HP = a->WAbility.MaxHP = 100;
    a->WAbility.Level = 10;
  }

  TEnvirnoment* town = nullptr;
  std::unique_ptr<TAnimalObject> monster;
};

TEST_F(ForgedNoticeTest, NoticesSentByAClientDoNothingOnThePlayersTurn) {
  peers::ScriptedGate& g = connect_gate();
  peers::ScriptedGate::Session s;
  TPlayObject* player = open_player(g, 31, 1, &s);
  ASSERT_TRUE(player);
  player->boNoticeConfirmed = 1;
  player->boLogonDone = 1;
  put(player, town, 10, 10);
  monster = std::make_unique<TAnimalObject>();
  monster->btRaceServer = RC_MONSTER;
  monster->sCharName = "Deer";
  put(monster.get(), town, 12, 10);
  // The client's messages carry 16-bit values where the world puts an actor's identity.
  const ObjectId named = monster->Ident();
  ASSERT_LT(named, 65536u);
  const auto id16 = static_cast<uint16_t>(named);
  drain(player);

  // Header fields of an unmapped request: wParam from wParam3, nParam1 from nId, nParam2 from
  // wParam1, nParam3 from wParam2.
  g.send_message(s, MakeDefMsg(RM_MAGHEALING, 300, 0, 0, 0));                      // fill the own pool
  g.send_message(s, MakeDefMsg(RM_RANDOMSPACEMOVE, 0, 0, 0, 0), "field");           // teleport anywhere
  g.send_message(s, MakeDefMsg(RM_AREASTRIKE, 12 | (10 << 16), 5, id16, 60000));    // strike an actor
  g.send_message(s, MakeDefMsg(RM_PUSHACTOR, 0, 5, id16, 2));                        // push an actor
  g.send_message(s, MakeDefMsg(RM_STRUCK, 0, 0, id16, 5));                           // be struck by one
  g.send_message(s, MakeDefMsg(RM_POISON, 60, id16, 9, 0));                          // be poisoned by one
  ASSERT_TRUE(g.wait_until([&] { return player->MsgCount() == 6; }));

  player->dwRunTick = clock.tick_ms();
  clock.advance(player->nRunTime + 1);
  UserEngine->ProcessData();

  EXPECT_EQ(player->MsgCount(), 0);  // taken on the turn
  EXPECT_EQ(player->nIncHealing, 0);
  EXPECT_EQ(player->PEnvir, town);
  EXPECT_EQ(player->nCurrX, 10);
  EXPECT_TRUE(player->TargetCret.empty());
  EXPECT_TRUE(player->LastHiter.empty());
  EXPECT_EQ(player->wStatusTimeArr[0], 0);
  EXPECT_EQ(monster->nCurrX, 12);
  EXPECT_EQ(monster->WAbility.HP, 100);
  EXPECT_TRUE(drain(monster.get()).empty());
  // The log takes five such lines a second; the sixth is counted once the second is over.
  for (uint16_t ident : {RM_MAGHEALING, RM_RANDOMSPACEMOVE, RM_AREASTRIKE, RM_PUSHACTOR, RM_STRUCK})
    EXPECT_TRUE(log_has("world notice " + std::to_string(ident) + " from the client of P31 refused")) << ident;
  clock.advance(1000);
  EXPECT_TRUE(log_has("world notice from a client: 1 more such lines held back"));
}

}  // namespace
