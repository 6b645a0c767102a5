// The world engine's housekeeping tells the login server the player count every 10 s.
#include <memory>

#include "actors/actor_fixture.h"
#include "engine/user_engine.h"
#include "links/login_frames.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "peers/scripted_login_server.h"
#include "platform/event_loop.h"
#include "platform/ini.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "support/work_dir.h"

namespace {

// Members are built in order and destroyed in reverse, so the work directory is there before the
// engine and outlives it.
class LoginWorldTest : public ActorTest {
protected:
  WorkDir dir;
  TUserEngine engine;
};

TEST_F(LoginWorldTest, TheLoginServerHearsThePlayerCountEveryTenSeconds) {
  EventLoop loop;
  // The server runs this while it waits, so link and server progress on one thread; FrmIDSoc is
  // tested because no link may be set yet.
  peers::ScriptedLoginServer server([&] {
    loop.run_due();
    if (FrmIDSoc) FrmIDSoc->DecodeSocStr();
  });
  ASSERT_TRUE(server.listen());
  ConfigIni.WriteInteger("Server", "IDSPort", server.port());
  auto link = std::make_unique<LoginLink>(loop);
  FrmIDSoc = link.get();
  Config.sServerName = "North";
  engine.PlayObjectList.AddObject("Bob", new TPlayObject);
  engine.PlayObjectList.AddObject("Ann", new TPlayObject);
  link->Open();
  ASSERT_TRUE(server.wait_until([&] { return link->Connected(); }));
  clock.advance(10000);
  engine.Run();
  server.run_for(20);
  EXPECT_TRUE(server.take_frames().empty());
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Exactly 10000 ms sent nothing above, so 1 ms more makes the first report due; each later
    // round needs a full 10001 ms.
    clock.advance(round == 0 ? 1 : 10001);
    engine.Run();
    const auto count = server.wait_code(LS_USERCOUNT);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text, "(1030/North/0/2)");
  }
  // The global is a bare pointer into the link, so it is cleared before the unique_ptr frees the
  // link.
  FrmIDSoc = nullptr;
}

}  // namespace
