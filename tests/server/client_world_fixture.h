#pragma once
// The server started from the sample world with a scripted database server, login server and
// gate, for the stories of scripted clients; characters are put into the database as their
// stories need them.
#include <functional>
#include <string>

#include "frm_main_fixture.h"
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

  // A character of the account in the database whose record the edit changes first.
  void put_character(const std::string& account, const std::string& name,
                     const std::function<void(THumanRcd&)>& edit) {
    THumanRcd record;
    ASSERT_TRUE(DecodeHumanRcd(peers::make_record(name, account), record));
    edit(record);
    db.put(name, EncodeHumanRcd(record));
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
