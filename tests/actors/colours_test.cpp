// Name colours by viewer, the guild relation of two actors, the safe zone of guild relations,
// the actor's echo of its own speech and the administrator's report of a cell.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "combat_fixture.h"
#include "platform/gbk.h"

namespace {

using ColourTest = CombatTest;

TEST_F(ColourTest, AnActorsOwnColourIsItsPKLevels) {
  auto* a = spawn<Fighter>(map, 10, 10, "A");
  a->btNameColor = 200;
  // The points lie on both sides of each step: below 100 the actor keeps its own colour, from 100
  // it is 251, and from 200 on it stays 249 however high the points go.
  const std::pair<int, uint8_t> cases[] = {{0, 200}, {99, 200}, {100, 251}, {199, 251}, {200, 249}, {1000, 249}};
  for (const auto& [points, color] : cases) {
    a->nPkPoint = points;
    EXPECT_EQ(a->GetNameColor(), color) << points;
  }
}

// What the viewer's and the actor's states are in one row of the colour table.
struct Look {
  const char* what;
  // The PK points and the grey flag are given to the actor being looked at; the viewer has
  // neither.
  int pk_points = 0;
  bool pk_flag = false;
  // None leaves both players without a guild, while Other puts them in two guilds that have no
  // relation.
  enum { None, Same, Allied, War, Other } guilds = None;
  bool fight3 = false;
  bool safe = false;
  uint8_t expected = 0;
};

// The rows fix the order of the rules. Red at 200 points wins over everything, then comes the
// guild or fight map relation, then the grey name or PK level. A safe zone takes away the guild
// colour. On a fight map two players without a guild count as one side, and different guilds as
// enemies.
TEST_F(ColourTest, APlayerSeenByAnotherPlayer) {
  const Look cases[] = {
      {"plain", 0, false, Look::None, false, false, 255},
      {"grey name at PK level 1, no guild, no war map", 100, true, Look::None, false, false, 47},
      {"PK level 1 alone", 100, false, Look::None, false, false, 251},
      {"red keeps its colour even with a grey name", 200, true, Look::Same, false, false, 249},
      {"the same guild", 0, false, Look::Same, false, false, 180},
      {"the same guild in a safe zone", 0, false, Look::Same, false, true, 255},
      {"an allied guild", 0, false, Look::Allied, false, false, 180},
      {"a guild at war", 0, false, Look::War, false, false, 69},
      {"a guild neither allied nor at war", 0, false, Look::Other, false, false, 255},
      {"a guild over a grey name", 0, true, Look::Same, false, false, 180},
      {"fight map, the same guild", 0, false, Look::Same, true, false, 180},
      {"fight map, both without a guild", 0, false, Look::None, true, false, 180},
      {"fight map, another guild", 0, false, Look::Other, true, false, 69},
      {"fight map, red", 200, false, Look::Other, true, false, 249},
  };
  int n = 0;
  for (const Look& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a map of its own, so its fight flag and start point cannot affect the players
    // of earlier rows.
    auto* where = add_map("colour-" + std::to_string(++n));
    where->boFIGHT3 = c.fight3;
    if (c.safe) engine.start_points = {{where->sMapName, 10, 10, 0, 0}};
    else engine.start_points.clear();
    auto* viewer = spawn<Fighter>(where, 10, 10, "Viewer" + std::to_string(n));
    auto* actor = spawn<Fighter>(where, 12, 10, "Actor" + std::to_string(n));
    actor->nPkPoint = c.pk_points;
    actor->boPKFlag = c.pk_flag;
    TGUild mine, other;
    if (c.guilds != Look::None) join(viewer, mine);
    if (c.guilds == Look::Same) join(actor, mine);
    if (c.guilds == Look::Allied || c.guilds == Look::War || c.guilds == Look::Other) join(actor, other);
    if (c.guilds == Look::Allied) ally(mine, other);
    if (c.guilds == Look::War) at_war(mine, other);
    // The viewer is the object and the actor the argument; swapping them would test the PK state
    // of the wrong player.
    EXPECT_EQ(viewer->GetCharColor(actor), c.expected);
  }
}

TEST_F(ColourTest, MonstersSlavesAndHeroes) {
  auto* viewer = spawn<Fighter>(map, 10, 10, "Viewer");
  auto* slave = spawn<Beast>(map, 11, 10, "Slave");
  slave->btNameColor = 100;
  slave->btSlaveExpLevel = 3;
  EXPECT_EQ(viewer->GetCharColor(slave), 154);
  slave->boCrazyMode = 1;
  EXPECT_EQ(viewer->GetCharColor(slave), 249);
  slave->boWalkLock = 1;
  EXPECT_EQ(viewer->GetCharColor(slave), 125);  // the walk lock shows over the crazy mode
  slave->boWalkLock = slave->boCrazyMode = 0;
  slave->btSlaveExpLevel = 9;  // past the table: its own colour
  EXPECT_EQ(viewer->GetCharColor(slave), 100);
  // PK points count for a monster too: at 200 the red 249 replaces its own colour 100.
  slave->nPkPoint = 200;
  EXPECT_EQ(viewer->GetCharColor(slave), 249);

  auto* hero = spawn<Beast>(map, 12, 10, "Hero");
  // The race is changed after spawning. From here the actor is coloured like a player: 255 when
  // plain, 47 when grey at 150 points, and 249 at 200 even though the grey flag is still set.
  hero->btRaceServer = RC_HEROOBJECT;
  hero->btSlaveExpLevel = 3;  // no slave colour for a hero
  EXPECT_EQ(viewer->GetCharColor(hero), 255);
  hero->boPKFlag = 1;
  hero->nPkPoint = 150;
  EXPECT_EQ(viewer->GetCharColor(hero), 47);
  hero->nPkPoint = 200;
  EXPECT_EQ(viewer->GetCharColor(hero), 249);
  EXPECT_EQ(viewer->GetCharColor(nullptr), 0);
}

TEST_F(ColourTest, ACastleSiegeColoursThePlayersInItsWarArea) {
  TGUild owner, owner_ally, attacker, bystander;
  ally(owner, owner_ally);
  TUserCastle castle;
  castle.owner = &owner;
  castle.attackers = {&attacker};
  // The fake port names this castle for every actor wherever it stands, so in this test the area
  // mode and the war flag alone turn the siege rules on or off.
  guilds.castle = &castle;
  struct Case {
    const char* what;
    TGUild* viewer_guild;
    TGUild* actor_guild;
    uint8_t expected;
  };
  // During a siege the owner and its allies form one side and the attackers the other: 180 is the
  // own side, 69 the enemy. As soon as either player belongs to neither side the colour is 221.
  const Case cases[] = {
      {"the owner sees its own", &owner, &owner, 180},
      {"the owner sees its ally", &owner, &owner_ally, 180},
      {"the owner sees an attacker", &owner, &attacker, 69},
      {"the owner sees a bystander", &owner, &bystander, 221},
      {"the owner sees the guildless", &owner, nullptr, 221},
      {"an attacker sees the owner", &attacker, &owner, 69},
      {"an attacker sees its own", &attacker, &attacker, 180},
      {"an attacker sees a bystander", &attacker, &bystander, 221},
      {"a bystander sees the owner", &bystander, &owner, 221},
      {"the guildless see an attacker", nullptr, &attacker, 221},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* viewer = spawn<Fighter>(map, 10, 10, "V" + std::to_string(++n));
    auto* actor = spawn<Fighter>(map, 11, 10, "A" + std::to_string(n));
    if (c.viewer_guild) join(viewer, *c.viewer_guild);
    if (c.actor_guild) join(actor, *c.actor_guild);
    viewer->btAreaMode = actor->btAreaMode = 4;
    EXPECT_EQ(viewer->GetCharColor(actor), c.expected);
    // Asking for a colour also writes to the viewer: it leaves this flag set when the siege rules
    // applied.
    EXPECT_TRUE(viewer->boGuildWarArea);
    // Outside the area rules, or with no siege running, the guilds alone decide.
    actor->btAreaMode = 0;
    viewer->GetCharColor(actor);
    castle.under_war = false;
    actor->btAreaMode = 4;
    const uint8_t quiet = viewer->GetCharColor(actor);
    // The colour 221 comes only from the siege rules, so it must not appear once the war is over.
    EXPECT_NE(quiet, 221);
    // All rows share the castle, so the war has to be running again before the next one.
    castle.under_war = true;
  }
}

// The answers are 0 for no relation, 1 for the same guild, 2 for war and 3 for an alliance.
TEST_F(ColourTest, TheGuildRelationOfTwoActors) {
  auto* viewer = spawn<Fighter>(map, 10, 10, "Viewer");
  auto* a = spawn<Fighter>(map, 11, 10, "A");
  auto* b = spawn<Fighter>(map, 12, 10, "B");
  TGUild ga, gb;
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 0);
  join(a, ga);
  join(b, gb);
  // Set by hand so that the test can see which calls leave the flag alone and which clear it.
  viewer->boGuildWarArea = 1;
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 0);
  EXPECT_TRUE(viewer->boGuildWarArea);  // both have guilds: the question was asked in earnest
  at_war(ga, gb);
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 2);
  // The war was entered in both guilds. With one half removed ga still lists gb as an enemy, yet
  // the answer drops to 0.
  gb.wars.clear();  // a war needs both sides
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 0);
  ally(ga, gb);
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 3);
  join(b, ga);
  b->MyGuild = &ga;
  // Without allies the answer 1 can come only from both actors being in ga.
  ga.allies.clear();
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 1);
  // A guild without members listed, or a safe zone, answers none and clears the flag.
  engine.start_points = {{"field", 70, 10, 0, 0}};
  // The start point is 60 cells from the viewer, 59 from a and 58 from b, so all three are within
  // its reach.
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 0);
  EXPECT_FALSE(viewer->boGuildWarArea);
  engine.start_points.clear();
  ga.members.clear();
  EXPECT_EQ(viewer->GetGuildRelation(a, b), 0);
  EXPECT_FALSE(viewer->boGuildWarArea);
  EXPECT_EQ(viewer->GetGuildRelation(nullptr, b), 0);
}

TEST_F(ColourTest, TheSafeZoneReachesSixtyCellsFromAStartPointOfTheSameMap) {
  auto* big = add_map("big", 300, 300);
  engine.start_points = {{"big", 100, 100, 0, 0}, {"elsewhere", 200, 200, 0, 0}};
  struct Case {
    int x, y;
    bool safe;
  };
  // The limit applies to each axis by itself and includes 60: (160, 160) is safe although its
  // straight distance is about 85, while (161, 100) is not. (200, 200) lies on a start point, but
  // on one of another map.
  const Case cases[] = {{160, 100, true}, {161, 100, false}, {40, 160, true},  {39, 100, false},
                        {100, 161, false}, {160, 160, true}, {200, 200, false}};
  auto* actor = spawn<Beast>(big, 100, 100, "A");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    move(actor, c.x, c.y);
    EXPECT_EQ(actor->InSafeZone(), c.safe);
  }
  // The narrower safe area of combat is another test.
  move(actor, 150, 100);
  // At 50 cells from the start point the two tests part: the zone still holds, the combat area
  // does not.
  EXPECT_TRUE(actor->InSafeZone());
  EXPECT_FALSE(actor->IsInSafeArea());
  // The map's own flag makes all of it safe, even the far corner 199 cells away from the start
  // point.
  big->boSAFE = 1;
  move(actor, 299, 299);
  EXPECT_TRUE(actor->InSafeZone());
  // Never placed on a map, so there is nothing to measure from and the answer is no.
  Beast lost;
  EXPECT_FALSE(lost.InSafeZone());
}

TEST_F(ColourTest, AnActorHearsItsOwnLineInTheColoursOfHeardLines) {
  auto* a = spawn<Fighter>(map, 10, 10, "A");
  Config.btHearMsgFColor = 12;
  Config.btHearMsgBColor = 34;
  a->SelfSayMsg("hello");
  const auto heard = taken_of(a, RM_HEAR);
  ASSERT_EQ(heard.size(), 1u);
  // The echo carries 0 as its sender, not the actor's own identifier.
  EXPECT_EQ(heard[0].Sender, 0u);
  EXPECT_EQ(heard[0].wParam, 0);
  EXPECT_EQ(heard[0].nParam1, 12);  // foreground
  EXPECT_EQ(heard[0].nParam2, 34);  // background
  EXPECT_EQ(heard[0].nParam3, 0);
  EXPECT_EQ(heard[0].sText, "hello");
  a->SelfSayMsg("");
  // The whole queue is looked at, so an empty line must not produce a message of any kind.
  EXPECT_TRUE(take_messages(a).empty());
}

TEST_F(ColourTest, TheCellReportOfAnAdministrator) {
  auto* admin = spawn<Fighter>(map, 10, 10, "Admin");
  Config.boShowPreFixMsg = false;
  // Takes the queued system lines with their foreground colour; as this empties the queue, each
  // check sees only the reply to the last command.
  const auto said = [&] {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& m : taken_of(admin, RM_SYSMESSAGE)) out.emplace_back(m.sText, m.nParam1);
    return out;
  };
  const int32_t green = Config.btGreenMsgFColor, red = Config.btRedMsgFColor;
  admin->MapInfoCmd("field", 10, 10);  // the admin stands there
  EXPECT_EQ(said(), (std::vector<std::pair<std::string, int32_t>>{{"标志: "_gbk + "0", green}, {"对象数: "_gbk + "1", green}}));
  admin->MapInfoCmd("FIELD", 30, 30);  // an empty cell, the name without regard to case
  // The count line is left out for a cell without objects, instead of reporting 0.
  EXPECT_EQ(said(), (std::vector<std::pair<std::string, int32_t>>{{"标志: "_gbk + "0", green}}));
  admin->MapInfoCmd("field", 500, 10);
  // The map exists but is only 200 cells wide, so column 500 gives the red failure line.
  EXPECT_EQ(said(), (std::vector<std::pair<std::string, int32_t>>{{"取地图单元信息失败: "_gbk + "field", red}}));
  admin->MapInfoCmd("nowhere", 1, 1);
  // An unknown map name gets no answer at all, unlike a bad cell of a known map.
  EXPECT_TRUE(said().empty());
  const std::string usage = "请按正确格式输入: "_gbk + "MapInfo" + " 地图号 X Y"_gbk;
  // An empty name or a negative coordinate is a wrong command and brings the usage line in green,
  // whereas a coordinate that is too large counts as a failed lookup.
  for (const auto& [name, x, y] : {std::tuple<std::string, int, int>{"", 1, 1}, {"field", -1, 1}, {"field", 1, -1}}) {
    admin->MapInfoCmd(name, x, y);
    EXPECT_EQ(said(), (std::vector<std::pair<std::string, int32_t>>{{usage, green}}));
  }
}

}  // namespace
