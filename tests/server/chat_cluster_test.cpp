// A mute released on the master reaches the other world servers of the cluster.
#include "engine/user_engine.h"
#include "cluster_fixture.h"
#include "links/msg_frames.h"
#include "links/msg_server.h"
#include "links/server_links.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "shared/server_lists.h"

namespace {

using ChatClusterTest = ClusterWorldTest;

TEST_F(ChatClusterTest, ReleaseShutupIsRelayedToTheOtherServersOnlyForANameMutedHere) {
  ASSERT_NO_FATAL_FAILURE(start_and_join());

  TPlayObject admin;
  make_admin(admin);
  {
    ScopedLock guard(ShutUpList.lock());
    // The stored value is a tick ten minutes ahead, so the entry cannot have run out before the
    // release.
    ShutUpList.InsertSortedInt("Bob", static_cast<intptr_t>(GetTickCount() + 600000));
  }
  // A notice relayed for this name would show up below, either in place of Bob's or as the surplus
  // one that the last wait must not find.
  ProcessUserLineMsg(admin, "@ReleaseShutup Elsewhere");  // muted only elsewhere: not relayed
  ProcessUserLineMsg(admin, "@ReleaseShutup Bob");
  const auto notice = other.wait_notice(ISM_RELEASESHUTUP);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text, "Bob");
  EXPECT_EQ(notice->server_index, ServerIndex);
  // Leaves time for a surplus notice to arrive, because the wait of 0 below does not linger for
  // one.
  other.run_for(50);
  EXPECT_FALSE(other.wait_notice(ISM_RELEASESHUTUP, 0));
  ScopedLock guard(ShutUpList.lock());
  EXPECT_TRUE(ShutUpList.Empty());
}

}  // namespace
