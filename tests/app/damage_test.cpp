// A damaged copy of the sample world that can still start: each damage is named in the log,
// with the file, what was found and what is used instead.
#include <csignal>
#include <filesystem>

#include "server_run.h"

namespace {

TEST_F(ServerRun, ADamagedCopyStartsAndNamesEachDamage) {
  // The built-in values (289, 618) stand in for the damaged ones, not the values the file held.
  TIniFile(".\\!Setup.txt").WriteString("Setup", "HomeX", "abc");
  TIniFile(".\\!Setup.txt").WriteString("Setup", "HomeY", "-4");
  world.write("Command.ini", noise_bytes(70 * 1024, 7));
  const std::string field = world.read("Map/1.map");
  const size_t cells = (field.size() - 52) / 12;
  world.write("Map/1.map", field.substr(0, 52 + (cells - 100) * 12));

  ServerProcess server(world.path());
  ASSERT_TRUE(server.wait_output(")已打开...")) << server.output();
  for (const std::string& line :
       {std::string("[Config] HomeX=abc in section Setup of .\\!Setup.txt is not a number; 289 is used"),
        std::string("[Config] HomeY=-4 in section Setup of .\\!Setup.txt is negative; 618 is used"),
        std::string("[Config] .\\Command.ini: "), std::string(" lines are not understood"),
        "map file .\\Map\\1.map: 100 of " + std::to_string(cells) + " cells missing (the file ends early)"})
    EXPECT_TRUE(server.wait_output(line, 5000)) << line << "\n" << server.output();
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(), 0) << server.output();
}

}  // namespace
