#pragma once
// The server started on a copy of the sample world with a scripted database server and login
// server, and a scripted gate connected to it, ready for scripted clients to enter.
#include "frm_main_fixture.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"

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
    loop.advance(clock, 3000, 100);
    ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); }));
    ASSERT_TRUE(gate.connect(form->GateSocket().LocalPort()));
  }

  peers::ScriptedDBServer db;
  peers::ScriptedLoginServer login_server{[this] { loop.advance(clock, 1); }};
  peers::ScriptedGate gate{[this] { loop.advance(clock, 1); }};
};
