// The sample world's castle from end to end: a guild registered to attack it today, a member of
// that guild and the chief of the owner guild stand in the war area as the clock passes the
// siege hour; both hear the siege start, the main door closes, the attacker's shown name takes its
// guild while the siege runs, and both hear the end three hours later.
#include <cmath>
#include <string>

#include "client_world_fixture.h"
#include "creatures/guards.h"
#include "engine/user_engine.h"
#include "guilds/castle_manager.h"
#include "player/play_object.h"

namespace {

using peers::ClientMessage;
using peers::ScriptedClient;

class CastleStoryTest : public ClientWorldTest {
protected:
  static auto system_line(const std::string& text) {
    return [text](const ClientMessage& m) {
      return m.ident() == peers::kSmSysMessage && m.body.find(text) != std::string::npos;
    };
  }

  // Into the castle town's war area, as a move of the world puts a player there.
  static TPlayObject* into_war_area(const std::string& name, int x, int y) {
    TPlayObject* p = UserEngine->GetPlayObject(name);
    if (p) p->SpaceMove("3", x, y, 0);
    return p;
  }
};

TEST_F(CastleStoryTest, TheSiegeOfTheDayStartsAtItsHourClosesTheDoorAndEndsThreeHoursLater) {
  const double today = std::floor(clock.now());
  clock.set_now(today + (19 * 3600 + 59 * 60 + 30) / 86400.0);
  dir.write("CastleDir/0/AttackSabukWall.txt", "Ravens       \"" + date_text(today) + "\"\r\n");
  boot();
  ASSERT_NE(CastleManager, nullptr);
  TUserCastle* castle = CastleManager->CastleByName("沙巴克"_gbk);
  ASSERT_NE(castle, nullptr);
  ASSERT_EQ(castle->AttackerList.size(), 1u);
  auto* door = dynamic_cast<TCastleDoor*>(castle->MainDoor.Creature);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->boOpened);

  put_character("acc-Raven", "Raven", [](THumanRcd&) {});
  put_character("acc-Fenrir", "Fenrir", [](THumanRcd&) {});
  ScriptedClient raven(gate, login_server, db, member_client("Raven", 701, 11, 5));
  ASSERT_TRUE(raven.enter(1));
  ScriptedClient fenrir(gate, login_server, db, member_client("Fenrir", 702, 12, 6));
  ASSERT_TRUE(fenrir.enter(2));
  TPlayObject* attacker = into_war_area("Raven", 20, 18);
  TPlayObject* defender = into_war_area("Fenrir", 22, 18);
  ASSERT_TRUE(attacker && defender);
  ASSERT_EQ(attacker->sMapName.str(), "3");
  ASSERT_EQ(defender->sMapName.str(), "3");
  EXPECT_FALSE(castle->boWarOn);
  raven.forget();
  fenrir.forget();

  // The first castle run after 20:00 starts the siege.
  const std::string started = "[沙巴克 攻城战已经开始]"_gbk;
  loop.advance(clock, 45000, 100);
  EXPECT_TRUE(castle->boWarOn);
  EXPECT_TRUE(raven.wait_for(system_line(started)));
  EXPECT_TRUE(fenrir.wait_for(system_line(started)));
  EXPECT_FALSE(door->boOpened);
  EXPECT_TRUE(castle->AttackerList.empty());
  EXPECT_TRUE(castle->IsAttackGuild(attacker->MyGuild));
  // Standing in the war area of a running siege, the attacker's shown name carries its guild.
  EXPECT_TRUE(raven.wait_for([&](const ClientMessage& m) {
    return m.ident() == peers::kSmUserName && m.msg.nId == raven.id() &&
           m.body.find("Ravens") != std::string::npos;
  }));
  EXPECT_EQ(dir.read("CastleDir/0/AttackSabukWall.txt"), "");

  // The warning ten minutes before the end, and the end after three hours.
  raven.forget();
  fenrir.forget();
  loop.advance(clock, 171 * 60000, 10000);
  EXPECT_TRUE(castle->boWarOn);
  EXPECT_TRUE(fenrir.wait_for(system_line("[沙巴克 攻城战离结束还有10分钟]"_gbk)));
  loop.advance(clock, 10 * 60000, 10000);
  EXPECT_FALSE(castle->boWarOn);
  EXPECT_TRUE(raven.wait_for(system_line("[沙巴克 攻城战已经结束]"_gbk)));
  EXPECT_TRUE(fenrir.wait_for(system_line("[沙巴克 攻城战已经结束]"_gbk)));
}

}  // namespace
