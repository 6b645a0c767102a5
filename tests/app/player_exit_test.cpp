// A player leaving the world as the login server and the connection log see it: the session is
// reported closed once however the player left, and the play-time line is written when the
// player is freed.
#include <filesystem>
#include <string>

#include "client_run.h"

namespace {

class PlayerExitTest : public ClientRun {
protected:
  // The sessions the login server heard were closed (code 1020), as "account/number".
  std::vector<std::string> closed_sessions() const {
    std::vector<std::string> out;
    for (const peers::LoginFrameSeen& f : login.frames())
      if (f.code == 1020 && f.fields.size() >= 2) out.push_back(f.fields[0] + "/" + f.fields[1]);
    return out;
  }

  // Everything the connection log holds, every file of every day.
  std::string connection_log() const {
    std::string all;
    const std::filesystem::path root = world.file("ConLogDir");
    if (!std::filesystem::exists(root)) return all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
      if (e.is_regular_file()) all += world.read(std::filesystem::relative(e.path(), world.path()).string());
    return all;
  }
};

TEST_F(PlayerExitTest, AGateThatDropsItsLinkTellsTheLoginServerOnceOfEachSession) {
  start_server();
  peers::ScriptedClient hero(gate, login, db, {});
  enter(hero);
  gate.close();
  ASSERT_TRUE(login.wait_until([&] { return closed_sessions().size() >= 1; }, kWaitMs)) << server->output();
  // The player's own leaving, on its next turns, says nothing more.
  login.run_for(3000);
  EXPECT_EQ(closed_sessions(), std::vector<std::string>{"acc/12345"});
  stop_server();
}

TEST_F(PlayerExitTest, APlayerFreedAfterItLeftGetsItsPlayTimeLineInTheConnectionLog) {
  TIniFile(".\\!Setup.txt").WriteInteger("Setup", "HumanFreeDelayTime", 1000);
  start_server();
  peers::ScriptedClient hero(gate, login, db, {});
  enter(hero);
  hero.log_out();
  // Address, account, character, seconds played (a test server counts them), logon and end time,
  // pay type.
  ASSERT_TRUE(gate.wait_until([&] { return connection_log().find("\t192.168.1.20\tacc\tHero\t") != std::string::npos; },
                              kWaitMs))
      << server->output();
  const std::string log = connection_log();
  const size_t at = log.find("1\t192.168.1.20\tacc\tHero\t");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string line = log.substr(at, log.find('\n', at) - at);
  int fields = 1;
  for (char c : line) fields += c == '\t';
  EXPECT_EQ(fields, 8) << line;
  EXPECT_EQ(line.substr(line.rfind('\t')), "\t0\r") << line;
  stop_server();
}

}  // namespace
