// Command lines from end to end, on a scratch copy of the sample world with the scripted peers:
// a player's "@Date", a switch typed twice and an unknown word each answered with a system line,
// and an administrator of the world's AdminList whose "@!" line reaches another client as the
// game master's red line.
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/game_commands.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

class CommandStoryTest : public ClientWorldTest {
protected:
  // The system line holding the text, among what came to the client since it last looked.
  static std::optional<ClientMessage> told(ScriptedClient& c, const std::string& text) {
    return c.wait_for(
        [&](const ClientMessage& m) { return m.ident() == peers::kSmSysMessage && m.body.find(text) != std::string::npos; },
        10000);
  }
};

TEST_F(CommandStoryTest, ClientsTypeCommandsAndTheAdministratorsRedLineReachesTheOther) {
  ScriptedClient hero(gate, login_server, db, {});
  ScriptedClient second(gate, login_server, db, second_client());
  ASSERT_NO_FATAL_FAILURE(boot_with_admin(hero, second));
  TPlayObject* admin = UserEngine->GetPlayObject("Hero");
  TPlayObject* other = UserEngine->GetPlayObject("Second");
  ASSERT_TRUE(admin && other);
  EXPECT_EQ(admin->btPermission, 10);
  EXPECT_LT(other->btPermission, GMRedMsgPermission);

  second.say("@Date");
  EXPECT_TRUE(told(second, "当前日期时间: "_gbk));
  second.say("@AllowMsg");
  EXPECT_TRUE(told(second, "[禁止私聊]"_gbk));
  EXPECT_EQ(other->boHearWhisper, 0);
  second.say("@allowmsg");
  EXPECT_TRUE(told(second, "[允许私聊]"_gbk));
  EXPECT_EQ(other->boHearWhisper, 1);
  second.say("@NoSuchWord 1 2");
  EXPECT_TRUE(told(second, "@NoSuchWord 此命令不正确，或没有足够的权限！！！"_gbk));
  // Below the broadcaster's level the red line is an unknown word too.
  second.say("@!not mine");
  EXPECT_TRUE(told(second, "@!not 此命令不正确，或没有足够的权限！！！"_gbk));

  hero.say("@!hello everyone");
  const std::string red = (Config.boShowPreFixMsg ? Config.sGMRedMsgpreFix : std::string()) + "hello everyone";
  const auto line = told(second, red);
  ASSERT_TRUE(line) << ::testing::PrintToString(second.idents());
  EXPECT_EQ(line->body.find(red), 0u);
  EXPECT_TRUE(told(hero, red));
}

}  // namespace
