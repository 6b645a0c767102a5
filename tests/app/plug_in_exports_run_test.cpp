// The built server with the exports probe listed: the probe, a module bound to the exports by
// name when it loads, takes a player's "@probe" through the user-command hook and reads the
// player's name and position through the exports, then, after the player's walk, the position
// again through the address it kept.
#include <filesystem>
#include <string>

#include "client_run.h"

namespace {

class PlugInExportsRun : public ClientRun {};

TEST_F(PlugInExportsRun, TheProbeReadsAClientsNameAndAfterItsWalkItsPositionInPlace) {
  std::filesystem::copy_file(KORVANE_PROBE_EXPORTS, world.file("probe_exports.so"),
                             std::filesystem::copy_options::overwrite_existing);
  world.write("PlugList.txt", "probe_exports.so\r\n");
  start_server();
  ASSERT_TRUE(server->wait_output("Probe exports: 65631790 2007325", kWaitMs)) << server->output();
  peers::ScriptedClient hero(gate, login, db, {});
  enter(hero);
  const int32_t x = hero.x(), y = hero.y();
  hero.say("@probe");
  const std::string first = "Probe exports: Hero at " + std::to_string(x) + ":" + std::to_string(y);
  ASSERT_TRUE(server->wait_output(first, kWaitMs)) << server->output();

  // A step that the world accepts, in whichever direction is open.
  bool walked = false;
  for (uint8_t dir : {peers::kDirRight, peers::kDirLeft}) {
    hero.run_for(1200);  // the walk pause after the logon
    const int64_t good = hero.steps_good(), failed = hero.steps_failed();
    hero.walk(dir);
    ASSERT_TRUE(gate.wait_until([&] {
      hero.collect();
      return hero.steps_good() > good || hero.steps_failed() > failed;
    }, kWaitMs));
    if (hero.steps_good() > good) {
      walked = true;
      break;
    }
  }
  ASSERT_TRUE(walked) << server->output();
  ASSERT_NE(hero.x(), x);
  hero.say("@probe");
  EXPECT_TRUE(server->wait_output("Probe exports: in place " + std::to_string(hero.x()), kWaitMs)) << server->output();
  stop_server();
}

}  // namespace
