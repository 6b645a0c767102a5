// Leaving the world as the login server and the connection log see it, the server started from
// the sample world: a character billed by its play time logs in and out, and once it is freed
// the login server hears its minutes and the connection log holds its play-time line.
#include <filesystem>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "player/play_object.h"
#include "shared/config.h"

namespace {

using peers::ScriptedClient;

class PlayTimeStoryTest : public ClientWorldTest {
protected:
  // Everything the connection log holds, every file of every day.
  std::string connection_log() const {
    std::string all;
    const std::filesystem::path root = dir.file("ConLogDir");
    if (!std::filesystem::exists(root)) return all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file()) all += dir.read(std::filesystem::relative(e.path(), dir.path()).string());
    return all;
  }
};

TEST_F(PlayTimeStoryTest, ACharacterBilledByPlayIsReportedItsMinutesAndLoggedWhenFreed) {
  // On a test server every player plays free: this one pays by its play time.
  ConfigIni.WriteString("Server", "TestServer", "FALSE");
  boot();
  Config.nHumanFreeDelayTime = 1000;
  ScriptedClient::Options o;
  o.pay_mode = 1;  // the login server's mode for billing by play time
  o.pay_value = 2;
  ScriptedClient hero(gate, login_server, db, o);
  hero.new_character();
  ASSERT_TRUE(hero.enter());
  TPlayObject* player = UserEngine->GetPlayObject("Hero");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->nPayMode, 2);
  ASSERT_EQ(player->nPayType, 2);

  // Three minutes and a half in the world, then out; freed a second later.
  loop.advance(clock, 210000, 100);
  hero.log_out();
  const auto play_time = [&] {
    for (const auto& f : login_server.frames())
      if (f.code == 103) return true;
    return false;
  };
  ASSERT_TRUE(login_server.wait_until(play_time, 10000));
  for (const auto& f : login_server.frames())
    if (f.code == 103) {
      EXPECT_EQ(f.fields, (std::vector<std::string>{"acc", "3"})) << f.text;
    }

  // The connection log's line: address, account, character, seconds, logon and end times, pay type.
  loop.advance(clock, 3000, 100);
  const std::string log = connection_log();
  const std::string who = "192.168.1.20\tacc\tHero\t";
  const size_t at = log.find(who);
  ASSERT_NE(at, std::string::npos) << log;
  const std::string line = log.substr(at, log.find('\r', at) - at);
  EXPECT_EQ(line.substr(line.rfind('\t')), "\t2") << line;
  const std::string seconds = line.substr(who.size(), line.find('\t', who.size()) - who.size());
  EXPECT_GE(std::stoi(seconds), 210) << line;
  EXPECT_LT(std::stoi(seconds), 240) << line;
}

}  // namespace
