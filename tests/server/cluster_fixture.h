#pragma once
// A world server started as the master of its cluster, with a scripted second world server
// beside it that joins the master's link on demand.
#include <gtest/gtest.h>

#include "frm_main_fixture.h"
#include "links/msg_server.h"
#include "links/server_links.h"
#include "peers/scripted_world_server.h"
#include "player/play_object.h"

class ClusterWorldTest : public FrmMainTest {
protected:
  peers::ScriptedWorldServer other{[this] { loop.advance(clock, 1); }};

  // Starts the server and joins the scripted server to its master link.
  void start_and_join() {
    start();
    auto* master = dynamic_cast<MsgServerLink*>(FrmSrvMsg);
    ASSERT_NE(master, nullptr);
    other.connect(master->LocalPort());
    ASSERT_TRUE(pump_until([&] { return master->PeerCount() == 1; }));
  }

  // An administrator of the highest permission who is in no world: his command lines run as typed.
  static void make_admin(TPlayObject& admin) {
    admin.sCharName = "Admin";
    admin.btPermission = 10;
  }
};
