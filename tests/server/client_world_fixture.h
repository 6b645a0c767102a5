#pragma once
// The server started from the sample world with a scripted database server, login server and
// gate, for the stories of scripted clients; characters are put into the database as their
// stories need them.
#include <functional>
#include <string>

#include "engine/user_engine.h"
#include "frm_main_fixture.h"
#include "maps/envirnoment.h"
#include "platform/lock.h"
#include "player/play_object.h"
#include "shared/run_lock.h"
#include "peers/scripted_client.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "shared/human_rcd.h"

class ClientWorldTest : public FrmMainTest {
protected:
  void boot() {
    ASSERT_TRUE(db.start());
    ASSERT_TRUE(login_server.listen());
    ConfigIni.WriteInteger("Server", "DBPort", db.port());
    ConfigIni.WriteInteger("Server", "IDSPort", login_server.port());
    start();
    ASSERT_TRUE(ServerStarted);
    ASSERT_TRUE(login_server.wait_connected());
    login_server.watch_grants(world_holds_grant);
    loop.advance(clock, 3000, 100);
    ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); }));
    ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  }

  // The world booted with "Hero" an administrator of the scratch AdminList, and two clients
  // entered on new characters: the default one as Hero, the second (with the gold) as Second.
  void boot_with_admin(peers::ScriptedClient& hero, peers::ScriptedClient& second, int32_t gold = 0) {
    dir.write("Envir/AdminList.txt", "*\tHero\r\n");
    boot();
    hero.new_character();
    ASSERT_TRUE(hero.enter(1));
    second.new_character(gold);
    ASSERT_TRUE(second.enter(2));
  }

  // A character of the account in the database whose record the edit changes first.
  void put_character(const std::string& account, const std::string& name,
                     const std::function<void(THumanRcd&)>& edit) {
    THumanRcd record;
    ASSERT_TRUE(DecodeHumanRcd(peers::make_record(name, account), record));
    edit(record);
    db.put(name, EncodeHumanRcd(record));
  }

  // The entry places each where its map has room: the upper one is set on a free cell above the
  // lower one in the column, the first such pair from the row on, the two facing each other.
  static void face_to_face(const std::string& upper, const std::string& lower, int32_t x, int32_t from_y) {
    ScopedLock lock(RunLock);
    TPlayObject* u = UserEngine->GetPlayObject(upper);
    TPlayObject* l = UserEngine->GetPlayObject(lower);
    ASSERT_TRUE(u && l);
    for (int y = from_y; y < from_y + 30; ++y)
      if (l->PEnvir->CellIsWalkable(x, y, false) && l->PEnvir->CellIsWalkable(x, y + 1, false)) {
        move_to(u, x, y);
        move_to(l, x, y + 1);
        break;
      }
    ASSERT_EQ(u->nCurrX, l->nCurrX);
    ASSERT_EQ(u->nCurrY + 1, l->nCurrY);
    l->btDirection = peers::kDirUp;
    u->btDirection = peers::kDirDown;
  }
  static void move_to(TPlayObject* p, int32_t x, int32_t y) {
    if (p->PEnvir->MoveToMovingObject(p->nCurrX, p->nCurrY, p, x, y, true) != 1) return;
    p->nCurrX = x;
    p->nCurrY = y;
  }

  // The last record of the character the database server was asked to save (1010), or an
  // empty one.
  THumanRcd saved(const std::string& name) {
    THumanRcd found;
    for (const auto& request : db.requests_of(1010)) {
      THumanRcd r;
      if (DecodeHumanRcd(request.record, r) && r.sCharName.str() == name) found = r;
    }
    return found;
  }

  // A bag item of the standard item (1-based), with 4000 points of durability.
  static TUserItem bag_item(int32_t serial, uint16_t index) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = index;
    u.Dura = u.DuraMax = 4000;
    return u;
  }

  // The options of a client of the named character (account "acc-" + name).
  static peers::ScriptedClient::Options member_client(const std::string& name, int32_t session_no, int32_t socket,
                                                      uint16_t gate_session) {
    peers::ScriptedClient::Options o;
    o.account = "acc-" + name;
    o.character = name;
    o.session_no = session_no;
    o.socket = socket;
    o.gate_session = gate_session;
    return o;
  }

  // The options of a second client beside the default one.
  static peers::ScriptedClient::Options second_client() {
    peers::ScriptedClient::Options o;
    o.account = "acc2";
    o.character = "Second";
    o.session_no = 777;
    o.socket = 8;
    o.gate_session = 4;
    return o;
  }

  // The world's time runs on by the given milliseconds (fast, in steps of 10 ms), and the client
  // takes what came.
  void play(peers::ScriptedClient& client, int ms) {
    loop.advance(clock, ms, 10);
    client.collect();
  }

  peers::ScriptedDBServer db;
  peers::ScriptedLoginServer login_server{[this] { loop.advance(clock, 1); }};
  peers::ScriptedGate gate{[this] { loop.advance(clock, 1); }};
};
