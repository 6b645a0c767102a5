// A mute released on the master reaches the other world servers of the cluster.
#include "engine/user_engine.h"
#include "frm_main_fixture.h"
#include "links/msg_frames.h"
#include "links/msg_server.h"
#include "links/server_links.h"
#include "peers/scripted_world_server.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "shared/server_lists.h"

namespace {

class ChatClusterTest : public FrmMainTest {
protected:
  peers::ScriptedWorldServer other{[this] { loop.advance(clock, 1); }};
};

TEST_F(ChatClusterTest, ReleaseShutupIsRelayedToTheOtherServersOnlyForANameMutedHere) {
  start();
  auto* master = dynamic_cast<MsgServerLink*>(FrmSrvMsg);
  ASSERT_NE(master, nullptr);
  other.connect(master->LocalPort());
  ASSERT_TRUE(pump_until([&] { return master->PeerCount() == 1; }));

  TPlayObject admin;
  admin.sCharName = "Admin";
  admin.btPermission = 10;
  {
    ScopedLock guard(ShutUpList.lock());
    ShutUpList.InsertSortedInt("Bob", static_cast<intptr_t>(GetTickCount() + 600000));
  }
  ProcessUserLineMsg(admin, "@ReleaseShutup Elsewhere");  // muted only elsewhere: not relayed
  ProcessUserLineMsg(admin, "@ReleaseShutup Bob");
  const auto notice = other.wait_notice(ISM_RELEASESHUTUP);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text, "Bob");
  EXPECT_EQ(notice->server_index, ServerIndex);
  other.run_for(50);
  EXPECT_FALSE(other.wait_notice(ISM_RELEASESHUTUP, 0));
  ScopedLock guard(ShutUpList.lock());
  EXPECT_TRUE(ShutUpList.Empty());
}

}  // namespace
