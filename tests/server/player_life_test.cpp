// A character's life in the world from end to end, the server started from the sample world
// with a scripted gate, login server, database server and second world server: the grant, the
// certification, the load, the player bound to its session and in the player list, its notice
// and its turns, the logout, the save with the character's position, the session closed, the
// cluster told, and the player freed after its delay on the fake clock; and the close of the
// server, which waits for the save of the players the closing gates log out.
#include "engine/user_engine.h"
#include "frm_main_fixture.h"
#include "gate/gate_link.h"
#include "links/front_engine.h"
#include "links/msg_frames.h"
#include "links/msg_server.h"
#include "links/server_links.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "peers/scripted_world_server.h"
#include "maps/envirnoment.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/human_rcd.h"

namespace {

constexpr int32_t kSessionNo = 12345;
constexpr int32_t kSocket = 7;
constexpr uint16_t kGateSession = 3;

class PlayerLifeTest : public FrmMainTest {
protected:
  // The server up with every peer connected, and a character of the account in the database.
  void boot() {
    ASSERT_TRUE(db.start());
    db.put_character("acc", "Hero", 500);
    ASSERT_TRUE(login_server.listen());
    ConfigIni.WriteInteger("Server", "DBPort", db.port());
    ConfigIni.WriteInteger("Server", "IDSPort", login_server.port());
    start();
    ASSERT_TRUE(ServerStarted);
    ASSERT_TRUE(login_server.wait_connected());
    loop.advance(clock, 3000, 100);
    ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); }));
    auto* master = dynamic_cast<MsgServerLink*>(FrmSrvMsg);
    ASSERT_TRUE(master && master->IsOpen());
    ASSERT_GE(other.connect(master->LocalPort()), 0);
    ASSERT_TRUE(pump_until([&] { return master->PeerCount() == 1; }));
    ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  }

  // The client of the account enters the world through the gate and confirms the notice.
  TPlayObject* enter() {
    login_server.grant("acc", kSessionNo);
    EXPECT_TRUE(login_server.wait_until([] { return world_holds_grant("acc", kSessionNo); }));
    session = gate.open_session(kSocket, kGateSession);
    EXPECT_GT(session.user_index, 0);
    gate.certify(session, "acc", "Hero", kSessionNo);
    TPlayObject* player = nullptr;
    EXPECT_TRUE(gate.wait_until([&] { return (player = UserEngine->GetPlayObject("Hero")) != nullptr; }, 5000));
    if (!player) return nullptr;
    EXPECT_TRUE(gate.wait_message(kSocket, SM_SENDNOTICE));
    gate.send_message(session, MakeDefMsg(CM_LOGINNOTICEOK, 777, 0, 0, 0));
    EXPECT_TRUE(gate.wait_until([&] { return player->boLogonDone == 1; }, 3000));
    return player;
  }

  TGateUserInfo* gate_session() {
    TGateSlotInfo* slot = dynamic_cast<GateLink*>(RunSocket)->Gate(0);
    for (auto& s : slot->UserList)
      if (s && s->nSocket == kSocket) return s.get();
    return nullptr;
  }

  peers::ScriptedDBServer db;
  peers::ScriptedLoginServer login_server{[this] { loop.advance(clock, 1); }};
  peers::ScriptedWorldServer other{[this] { loop.advance(clock, 1); }};
  peers::ScriptedGate gate{[this] { loop.advance(clock, 1); }};
  peers::ScriptedGate::Session session;
};

TEST_F(PlayerLifeTest, ACharacterEntersTakesItsTurnsLeavesIsSavedAndIsFreedAfterItsDelay) {
  boot();
  TPlayObject* player = enter();
  ASSERT_NE(player, nullptr);
  const ObjectId id = player->Ident();

  // Loaded, bound to its session, in the player list, known to the cluster.
  EXPECT_EQ(db.requests_of(1000).at(0).session, kSessionNo);
  EXPECT_EQ(player->nGold, 500);
  EXPECT_EQ(player->nSocket, kSocket);
  EXPECT_EQ(player->wGateSessionIdx, kGateSession);
  EXPECT_EQ(player->nSelectID, kSessionNo);
  ASSERT_NE(gate_session(), nullptr);
  EXPECT_EQ(gate_session()->PlayerId, id);
  EXPECT_FALSE(gate_session()->PendingLoad);
  EXPECT_EQ(UserEngine->PlayObjectList.IndexOf("Hero"), 0);
  const auto logon = other.wait_notice(ISM_USERLOGON);
  ASSERT_TRUE(logon);
  EXPECT_EQ(logon->text, "Hero");

  // A new character: at the sample world's start point, on its map, confirmed by its client.
  EXPECT_EQ(player->boNewHuman, 1);
  EXPECT_EQ(player->sMapName.str(), "0");
  EXPECT_EQ(player->sHomeMap.str(), "0");
  EXPECT_GE(player->nCurrX, 18);
  EXPECT_LE(player->nCurrX, 20);
  EXPECT_EQ(player->dwClientTick, 777u);
  ASSERT_NE(player->PEnvir, nullptr);
  std::vector<MapActor*> here;
  player->PEnvir->ActorsAt(player->nCurrX, player->nCurrY, here, true);
  EXPECT_EQ(here.size(), 1u);

  // Its turns run, pass after pass.
  const int64_t first_turn = player->dwRunTick;
  ASSERT_TRUE(gate.wait_until([&] { return player->dwRunTick > first_turn + player->nRunTime; }, 3000));
  EXPECT_FALSE(player->boGhost);

  // The client leaves: the player is saved where it stood, the cluster hears of it, and the
  // player waits on the closed list.
  const int32_t x = player->nCurrX, y = player->nCurrY;
  gate.send_close(session);
  ASSERT_TRUE(pump_until([&] { return db.request_count(1010) == 1; }));
  const auto save = db.requests_of(1010).at(0);
  EXPECT_TRUE(save.sound);
  EXPECT_EQ(save.account, "acc");
  EXPECT_EQ(save.name, "Hero");
  EXPECT_EQ(save.msg.nId, kSessionNo);
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(save.record, stored));
  EXPECT_EQ(stored.sMapName.str(), "0");
  EXPECT_EQ(stored.nCurrX, x);
  EXPECT_EQ(stored.nCurrY, y);
  EXPECT_EQ(stored.nGold, 500);
  const auto logout = other.wait_notice(ISM_USERLOGOUT);
  ASSERT_TRUE(logout);
  EXPECT_EQ(logout->text, "Hero");
  EXPECT_EQ(gate_session(), nullptr);
  EXPECT_EQ(UserEngine->PlayObjectList.Count(), 0);
  ASSERT_EQ(UserEngine->ClosedPlayerList.Count(), 1);
  // The thread empties its queue before it marks the player's record saved.
  ASSERT_TRUE(pump_until([&] { return FrontEngine->SaveQueueEmpty() && player->boRcdSaved; }));
  EXPECT_EQ(player->PEnvir->ActorAt(x, y, false), nullptr);  // off its map

  // Freed once its delay has passed, not before.
  loop.advance(clock, Config.nHumanFreeDelayTime - 2000, 1000);
  EXPECT_EQ(UserEngine->ClosedPlayerList.Count(), 1);
  EXPECT_NE(find_actor(id), nullptr);
  loop.advance(clock, 3000, 10);
  EXPECT_EQ(UserEngine->ClosedPlayerList.Count(), 0);
  EXPECT_EQ(find_actor(id), nullptr);
  EXPECT_EQ(db.request_count(1010), 1u);  // saved once
}

TEST_F(PlayerLifeTest, TheCloseOfTheServerWaitsForTheSaveOfThePlayersItsGatesLogOut) {
  boot();
  TPlayObject* player = enter();
  ASSERT_NE(player, nullptr);
  db.fault_next(peers::ScriptedDBServer::Fault::Hold, 1, 1010);
  form->FormCloseQuery();
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  pump_for(300);
  EXPECT_EQ(closed, 0);
  EXPECT_NE(form->Status.Caption.find("人物 0/"_gbk), std::string::npos) << to_utf8(form->Status.Caption);
  EXPECT_NE(form->Status.Caption.find("数据 1"_gbk), std::string::npos) << to_utf8(form->Status.Caption);
  db.release_held();
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
  const auto record = db.record("Hero");
  ASSERT_TRUE(record);
  THumanRcd stored;
  ASSERT_TRUE(DecodeHumanRcd(*record, stored));
  EXPECT_EQ(stored.sMapName.str(), "0");
  EXPECT_EQ(stored.sHomeMap.str(), "0");
}

}  // namespace
