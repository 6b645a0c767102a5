// The database thread in the world: a load that reaches the engine's login queue, a failed load
// that the scripted gate sees kicked and closed, the save-handled flag on a player that may be
// gone, and gold changes for players in the world or about to enter it.
#include "engine/gate_world_fixture.h"
#include "links/link_world.h"
#include "peers/scripted_db_server.h"
#include "platform/gbk.h"

namespace {

class DBLoginTest : public GateWorldTest {
protected:
  DBLoginTest() {
    EXPECT_TRUE(db.start());
    db_socket.SetAddress("127.0.0.1", db.port());
    db_socket.Open();
    EXPECT_TRUE(pump_until([&] { return db_socket.Connected(); }));
    front.Resume();
  }
  ~DBLoginTest() override { front.Terminate(); }

  peers::ScriptedDBServer db;
};

TEST_F(DBLoginTest, ALoadedCharacterWaitsOnTheEnginesLoginQueue) {
  db.put_character("acc", "Chr", 77);
  peers::ScriptedGate& g = connect_gate();
  g.open_session(5, 1);
  queue_load(0, 5, 1);
  ASSERT_TRUE(pump_until([&] { return UserEngine->GetLoadPlayCount() == 1; }));
  ScopedLock lock(UserEngine->EngineLock);
  ASSERT_EQ(UserEngine->LoadPlayList.IndexOf("Chr"), 0);
  const auto* open = static_cast<TUserOpenInfo*>(UserEngine->LoadPlayList.Objects(0));
  EXPECT_EQ(open->HumanRcd.nGold, 77);
  EXPECT_EQ(open->LoadInfo.nSocket, 5);
  EXPECT_EQ(slot().nUserCount, 1);  // the session waits for the world to bind its player
}

TEST_F(DBLoginTest, AFailedLoadKicksTheClientAndClosesItsSession) {
  peers::ScriptedGate& g = connect_gate();
  const auto s = g.open_session(6, 2);
  ASSERT_GT(s.user_index, 0);
  queue_load(0, 6, 2);  // "Chr" is not in the database
  const auto kick = g.wait_message(6, 528);
  ASSERT_TRUE(kick);
  EXPECT_EQ(kick->gate_session, 2);
  ASSERT_TRUE(pump_until([&] { return slot().nUserCount == 0; }));
  EXPECT_EQ(UserEngine->GetLoadPlayCount(), 0);
}

TEST_F(DBLoginTest, TheSaveHandledFlagReachesOnlyALivePlayer) {
  LinkWorld* world = link_world();
  ASSERT_NE(world, nullptr);
  auto* alive = new TPlayObject;
  UserEngine->PlayObjectList.AddObject("Alive", alive);
  auto* gone = new TPlayObject;
  const ObjectId gone_id = gone->Ident();
  delete gone;
  world->SetSaveHandled(alive->Ident());
  world->SetSaveHandled(gone_id);  // freed meanwhile: nothing is written anywhere
  world->SetSaveHandled(0);
  EXPECT_EQ(alive->boRcdSaved, 1);
}

TEST_F(DBLoginTest, AGoldChangeForAPlayerInTheWorldChangesThePlayer) {
  LinkWorld* world = link_world();
  auto* bob = new TPlayObject;
  bob->sCharName = "Bob";
  bob->nGold = 100;
  UserEngine->PlayObjectList.AddObject("Bob", bob);
  int32_t result = 0;
  EXPECT_EQ(world->ChangeOnlineGold("bob", 25, result), TOnlineGold::Applied);
  EXPECT_EQ(bob->nGold, 125);
  EXPECT_EQ(result, 125);
  // Its client is told the new amount.
  EXPECT_EQ(messages_of(take_messages(bob), RM_GOLDCHANGED).size(), 1u);
  EXPECT_EQ(world->ChangeOnlineGold("Bob", -125, result), TOnlineGold::OutOfRange);
  EXPECT_EQ(world->ChangeOnlineGold("Bob", 1999999875, result), TOnlineGold::OutOfRange);
  EXPECT_EQ(bob->nGold, 125);
  EXPECT_TRUE(take_messages(bob).empty());
  // Leaving but still listed, its last save not yet made: that save carries the change.
  bob->boGhost = 1;
  EXPECT_EQ(world->ChangeOnlineGold("Bob", 1, result), TOnlineGold::Applied);
  EXPECT_EQ(bob->nGold, 126);
  EXPECT_TRUE(take_messages(bob).empty());
}

TEST_F(DBLoginTest, AGoldChangeForACharacterAboutToEnterChangesItsLoadedRecord) {
  auto* open = new TUserOpenInfo;
  open->sCharName = "Newcomer";
  open->HumanRcd.nGold = 10;
  UserEngine->AddUserOpenInfo(open);
  int32_t result = 0;
  EXPECT_EQ(link_world()->ChangeOnlineGold("Newcomer", 5, result), TOnlineGold::Applied);
  EXPECT_EQ(open->HumanRcd.nGold, 15);
  EXPECT_EQ(link_world()->ChangeOnlineGold("Stranger", 5, result), TOnlineGold::NotOnline);
}

TEST_F(DBLoginTest, TheEngineHandsTheLinksItsWorldWhileItExists) {
  EXPECT_NE(link_world(), nullptr);
  TUserEngine* engine = UserEngine;
  UserEngine = nullptr;
  front.Terminate();
  delete engine;
  EXPECT_EQ(link_world(), nullptr);
  UserEngine = new TUserEngine;
  EXPECT_NE(link_world(), nullptr);
}

}  // namespace
