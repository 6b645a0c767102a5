// A client that sends the world's own notice numbers, or object numbers of its choosing,
// through its gate: on the player's turn in the world pass the notices do nothing (no message
// box, dialog, text, reconnect, lost hero or freed list), and a request's object number counts
// only when it names a live object of the kind the request wants.
#include <memory>
#include <string>
#include <vector>

#include "actors/animal_object.h"
#include "engine/gate_world_fixture.h"
#include "maps/map_manager.h"
#include "shared/codec.h"

namespace {

class ClientNoticeTest : public GateWorldTest {
protected:
  ClientNoticeTest() {
    MapManager = new TMapManager;
    town = new TEnvirnoment;
    town->sMapName = "town";
    EXPECT_TRUE(town->AllocCells(50, 50));
    MapManager->Add(town);
  }
  ~ClientNoticeTest() override {
    for (TBaseObject* a : {static_cast<TBaseObject*>(monster.get()), static_cast<TBaseObject*>(hero.get())})
      if (a) town->DeleteFromMap(a->nCurrX, a->nCurrY, a);
    monster.reset();
    hero.reset();
    delete MapManager;
    MapManager = nullptr;
  }

  void put(TBaseObject* a, int x, int y) {
    a->PEnvir = town;
    a->sMapName = town->sMapName;
    a->nCurrX = x;
    a->nCurrY = y;
    ASSERT_TRUE(town->AddToMap(x, y, a));
  }

  TPlayObject* enter(peers::ScriptedGate& g, peers::ScriptedGate::Session& s) {
    TPlayObject* player = open_player(g, 31, 1, &s);
    if (!player) return nullptr;
    player->boNoticeConfirmed = 1;
    player->boLogonDone = 1;
    make_alive(player);
    put(player, 10, 10);
    monster = std::make_unique<TAnimalObject>();
    monster->btRaceServer = RC_MONSTER;
    monster->sCharName = "Deer";
    put(monster.get(), 11, 10);
    hero = std::make_unique<TAnimalObject>();
    hero->btRaceServer = RC_HEROOBJECT;
    hero->sCharName = "Hero";
    put(hero.get(), 12, 12);
    player->MyHero = hero.get();
    drain(player);
    return player;
  }

  // One pass of the world with the player's turn due.
  void turn(TPlayObject* player) {
    player->dwRunTick = clock.tick_ms();
    clock.advance(player->nRunTime + 1);
    UserEngine->ProcessData();
  }

  // The messages the client received once a message of the ident arrived (that one last).
  std::vector<TDefMessage> received_until(peers::ScriptedGate& g, uint16_t last) {
    std::vector<TDefMessage> out;
    const auto awaited = g.wait_message(31, last);
    EXPECT_TRUE(awaited);
    for (const peers::GateFrame& f : g.take_frames())
      if (f.has_message()) out.push_back(f.message());
    if (awaited) out.push_back(awaited->message());
    return out;
  }

  TEnvirnoment* town = nullptr;
  std::unique_ptr<TAnimalObject> monster;
  std::unique_ptr<TAnimalObject> hero;
};

TEST_F(ClientNoticeTest, ForgedNoticesFromAClientDoNothingOnThePlayersTurn) {
  peers::ScriptedGate& g = connect_gate();
  peers::ScriptedGate::Session s;
  TPlayObject* player = enter(g, s);
  ASSERT_TRUE(player);
  const auto id16 = static_cast<uint16_t>(monster->Ident());
  const std::string box = EncodeString("forged");
  // Fields of a request the engine does not map: nParam1 from nId, nParam2 from wParam1, nParam3
  // from wParam2, wParam from wParam3.
  g.send_message(s, MakeDefMsg(10148, 0x12345678, 0, 0, 0));                 // free "the list" in N1
  g.send_message(s, MakeDefMsg(10401, 0x12345678, 0, 0, 0));                 // a slave from "the record" in N1
  g.send_message(s, MakeDefMsg(10202, 5, 6, id16, 7));                       // where an actor stands
  g.send_message(s, MakeDefMsg(20012, 0, 0, 0, 0));                          // the hero is gone
  g.send_message(s, MakeDefMsg(11332, 0, 0, 0, 0), box);                     // reconnect elsewhere
  g.send_message(s, MakeDefMsg(10309, 0, 0, 0, 0), box);                     // a message box
  g.send_message(s, MakeDefMsg(10126, static_cast<int32_t>(monster->Ident()), 0, 0, 0), box);  // a dialog
  g.send_message(s, MakeDefMsg(10031, 0, 0, 0, 0), box);                     // a whisper line
  ASSERT_TRUE(g.wait_until([&] { return player->MsgCount() == 8; }));
  // The world's own dialog after them: it alone reaches the client.
  player->SendMsg(monster.get(), 10126, 0, 0, 0, 0, "Deer/real");
  turn(player);

  const auto got = received_until(g, 643);
  int dialogs = 0;
  for (const TDefMessage& m : got) {
    EXPECT_TRUE(m.wIdent != 767 && m.wIdent != 103 && m.wIdent != 22 && m.wIdent != 802) << m.wIdent;
    dialogs += m.wIdent == 643;
  }
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(player->MsgCount(), 0);
  EXPECT_EQ(player->boReconnect, 0);
  EXPECT_EQ(hero->boGhost, 0);
  EXPECT_TRUE(player->MyHero.is(hero.get()));
  // The log takes five such lines a second; the rest are counted once the second is over.
  for (uint16_t ident : {10148, 10401, 10202, 20012, 11332})
    EXPECT_TRUE(log_has("world notice " + std::to_string(ident) + " from the client of P31 refused")) << ident;
  clock.advance(1000);
  EXPECT_TRUE(log_has("world notice from a client: 3 more such lines held back"));
}

TEST_F(ClientNoticeTest, AnObjectNumberFromAClientCountsOnlyForALiveObjectOfTheRightKind) {
  peers::ScriptedGate& g = connect_gate();
  peers::ScriptedGate::Session s;
  TPlayObject* player = enter(g, s);
  ASSERT_TRUE(player);
  const auto deer = static_cast<int32_t>(monster->Ident());
  // The name query (nId the actor, wParam1 x, wParam2 y): a number nobody bears, a dead actor,
  // then the real one.
  g.send_message(s, MakeDefMsg(80, 0x00ABCDEF, 11, 10, 0));
  ASSERT_TRUE(g.wait_until([&] { return player->MsgCount() == 1; }));
  turn(player);
  monster->boDeath = 1;
  g.send_message(s, MakeDefMsg(80, deer, 11, 10, 0));
  ASSERT_TRUE(g.wait_until([&] { return player->MsgCount() == 1; }));
  turn(player);
  monster->boDeath = 0;
  // A repair that names the monster for a merchant.
  g.send_message(s, MakeDefMsg(1023, deer, 1, 0, 0), EncodeString("Sword"));
  g.send_message(s, MakeDefMsg(80, deer, 11, 10, 0));
  ASSERT_TRUE(g.wait_until([&] { return player->MsgCount() == 2; }));
  turn(player);

  int answers = 0;
  for (const TDefMessage& m : received_until(g, 42)) {
    if (m.wIdent != 42 && m.wIdent != 803) continue;
    ++answers;
    EXPECT_EQ(m.nId, deer);
  }
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(log_has("request 1023 of P31 refused: " + std::to_string(deer) + " names no NPC"));
}

}  // namespace
