// Player robots from end to end: a world whose "Robot.txt" names a schedule for every player, of
// kind SEC and count 1, speaks the robot NPC's label to a logged-in client about once a second,
// and stops once the client has left; a robot of the same file runs its own schedule meanwhile.
#include <functional>
#include <string>

#include "client_world_fixture.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "npc/robot_manage.h"
#include "peers/scripted_client.h"
#include "platform/gbk.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

class RobotStoryTest : public ClientWorldTest {};

TEST_F(RobotStoryTest, APlayerScheduleSpeaksToTheClientEverySecondUntilItLeaves) {
  dir.write("Envir/Robot.txt", "; every player\r\nEveryone tick 1\r\nKeeper keep\r\n");
  dir.write("Envir/Robot_def/tick.txt", "#AUTORUN NPC SEC 1 @tick\r\n");
  dir.write("Envir/Robot_def/keep.txt", "#AUTORUN NPC SEC 1 @keep\r\n");
  dir.write("Envir/Robot_def/RobotManage.txt", to_gbk("[@tick]\r\n#SAY\r\n钟声响了\r\n[@keep]\r\n#ACT\r\nINC D0 1\r\n"));
  boot();
  ASSERT_NE(RobotNpc, nullptr);
  auto* robots = dynamic_cast<TRobotManager*>(RobotManage);
  ASSERT_NE(robots, nullptr);
  ASSERT_EQ(robots->RobotTable.size(), 1u) << "the robot of the unflagged line";
  ScriptedClient hero(gate, login_server, db, {});
  hero.new_character();
  ASSERT_TRUE(hero.enter());
  const auto chime = [](const ClientMessage& m) {
    return m.ident() == peers::kSmMerchantSay && m.body.find("钟声响了"_gbk) != std::string::npos;
  };
  ASSERT_TRUE(hero.wait_for(chime, 10000)) << "the first chime";
  hero.forget();
  play(hero, 5000);
  int chimes = 0;
  for (const ClientMessage& m : hero.received()) chimes += chime(m);
  EXPECT_GE(chimes, 4) << "about one a second";
  EXPECT_LE(chimes, 5);

  hero.log_out();
  ASSERT_TRUE(gate.wait_until([&] { return UserEngine->GetPlayObject("Hero") == nullptr; }, 10000));
  hero.run_for(200);  // what was on its way before the player left
  hero.forget();
  play(hero, 3000);
  for (const ClientMessage& m : hero.received()) EXPECT_FALSE(chime(m)) << "after leaving";
  EXPECT_GE(robots->RobotTable[0].Robot->nDVal[0], 8) << "the robot ran its own schedule all along";
}

}  // namespace
