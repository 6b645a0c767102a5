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

TEST_F(ServerRun, ASettingThatLocksOutIsNamedAndAReplacedValueLeavesACopyOfTheFileAsItWas) {
  TIniFile setup(".\\!Setup.txt");
  // A port would be taken by the value used: the same rule on a key that binds nothing.
  setup.WriteString("Server", "UserFull", "abc");
  setup.WriteString("Server", "GateAllowAddr", "gate.example, 127.0.0.1");
  const std::string before = world.read("!Setup.txt");

  ServerProcess server(world.path());
  ASSERT_TRUE(server.wait_output("[Config] UserFull=abc in section Server of .\\!Setup.txt is not a number; 1000 is used "
                                 "(the file as it was is kept in .\\!Setup.txt.damaged-",
                                 60000))
      << server.output();
  EXPECT_TRUE(server.wait_output("[Config] GateAllowAddr in section Server of .\\!Setup.txt: \"gate.example\" is not "
                                 "an address; it admits no gate",
                                 5000))
      << server.output();
  // The copy holds the operator's text; the file holds the value used.
  std::string copy;
  for (const auto& e : std::filesystem::directory_iterator(world.path()))
    if (e.path().filename().string().rfind("!Setup.txt.damaged-", 0) == 0) copy = e.path().filename().string();
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(world.read(copy), before);
  EXPECT_EQ(TIniFile(".\\!Setup.txt").ReadString("Server", "UserFull", ""), "1000");
  server.signal(SIGTERM);
  EXPECT_EQ(server.wait_exit(), 0) << server.output();
}

}  // namespace
