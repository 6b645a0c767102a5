// The castles: their files (defaults, HP rules, the treasury, attackers, the list), the war area,
// the siege on the clock (start, warning, end, a castle hosted elsewhere), the treasury's tax,
// withdrawals and deposits, the repairs and the takeover of the palace.
#include <filesystem>
#include <memory>
#include <string>

#include "actors/actor_hooks.h"
#include "actors/guild_port.h"
#include "creatures/guards.h"
#include "engine/entry_rules.h"
#include "guild_fixture.h"
#include "guilds/castle_manager.h"
#include "guilds/user_castle.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "player/player_services.h"
#include "shared/game_routines.h"

namespace {

// Builds the value in which castle dates and the clock are compared. Time parts left out are 0, so
// at(2026, 5, 4) is midnight, the form in which an attack date is kept.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  DateTimeParts p;
  p.year = y, p.month = mo, p.day = d, p.hour = h, p.minute = mi, p.second = s;
  return EncodeDateTime(p);
}

// Adds to the guild fixture a castle map, a palace and two guilds. The castle itself is made on
// the first call of castle(), and it has no owner until a test calls SetOwner.
class CastleTest : public GuildTest {
protected:
  CastleTest() {
    MapManager = new TMapManager;
    castle_map = add_map("3");
    palace = add_map("0150");
    owner = &add_guild("Wolves");
    attacker = &add_guild("Ravens");
    // Noon is eight hours before the siege hour of 20:00, so a registration for 4 May starts
    // nothing until a test moves the clock.
    clock.set_now(at(2026, 5, 4, 12));
    CastleManager = new TCastleManager;
  }
  // The castles go first because their unit slots point to the creatures. The creatures then leave
  // their cells while the maps still exist, since DeleteFromMap is called through PEnvir; only
  // after that may the map manager go.
  ~CastleTest() override {
    delete CastleManager;
    CastleManager = nullptr;
    for (auto& unit : units) unit->PEnvir->DeleteFromMap(unit->nCurrX, unit->nCurrY, unit.get());
    units.clear();
    delete MapManager;
    MapManager = nullptr;
  }

  // A server index other than 0 makes a map that is hosted elsewhere, which the tests of a foreign
  // castle rely on. The 700 by 700 cells hold the default door, walls and home, the largest x
  // among them being 672.
  TEnvirnoment* add_map(const std::string& name, int server = 0) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    envir->nServerIndex = server;
    EXPECT_TRUE(envir->AllocCells(700, 700));
    MapManager->Add(envir);
    return envir;
  }

  // The default castle "0", its files read and its maps found, as a start on this server gives
  // it (the creatures are the test's own).
  TUserCastle& castle() {
    // The files are read on the first call, so a test must write its ini or attacker file and add
    // its maps before that. Later calls return the same castle and read nothing again.
    if (CastleManager->CastleList.empty()) {
      auto& c = *CastleManager->CastleList.emplace_back(std::make_unique<TUserCastle>("0"));
      c.LoadConfig();
      c.LoadAttackerList();
      c.CastleEnvir = MapManager->FindMap(c.sCastleMapName);
      c.PalaceEnvir = MapManager->FindMap(c.sPalaceMapName);
    }
    return *CastleManager->CastleList.front();
  }

  // Stands a creature at the slot's coordinates and links the two both ways. The units list owns
  // it and the slot merely points to it, so the slot's position must be right before the call;
  // changing it later does not move the creature.
  template <typename T>
  T* unit(TObjUnit& slot, uint16_t hp = 2000) {
    auto* u = new T;
    units.emplace_back(u);
    place(u, castle_map, slot.nX, slot.nY);
    make_alive(u, hp);
    u->Castle = &castle();
    slot.Creature = u;
    return u;
  }

  bool exists(const std::string& relative) const { return std::filesystem::exists(dir.file(relative)); }
  std::string ini() const { return dir.read("CastleDir/0/SabukW.txt"); }
  void write_ini(const std::string& text) { dir.write("CastleDir/0/SabukW.txt", text); }

  TEnvirnoment* castle_map = nullptr;
  TEnvirnoment* palace = nullptr;
  TGUild* owner = nullptr;
  TGUild* attacker = nullptr;
  std::vector<std::unique_ptr<TBaseObject>> units;
};

// Loading creates the folder, but a missing ini file is no error. The change date can be compared
// with Now() exactly because the fake clock stands still between loading and checking.
TEST_F(CastleTest, AFolderWithoutAnIniFileTakesEveryDefault) {
  TUserCastle& c = castle();
  EXPECT_TRUE(exists("CastleDir/0"));
  EXPECT_EQ(c.sCastleName, "沙巴克"_gbk);
  EXPECT_EQ(c.sCastleMapName, "3");
  EXPECT_EQ(c.sPalaceMapName, "0150");
  EXPECT_EQ(c.sSecretMapName, "D701");
  EXPECT_EQ(c.sHomeMap, "3");
  EXPECT_EQ(std::make_pair(c.nHomeX, c.nHomeY), std::make_pair(644, 290));
  EXPECT_EQ(std::make_pair(c.nWarRangeX, c.nWarRangeY), std::make_pair(100, 100));
  EXPECT_EQ(std::make_pair(c.nPalaceDoorX, c.nPalaceDoorY), std::make_pair(631, 274));
  EXPECT_EQ(std::make_pair(c.MainDoor.nX, c.MainDoor.nY), std::make_pair(672, 330));
  EXPECT_EQ(c.MainDoor.sMonName, "MainDoor");
  EXPECT_TRUE(c.MainDoor.boStatus);
  EXPECT_EQ(c.MainDoor.nHP, 2000);
  const struct {
    const TObjUnit& wall;
    int x, y;
    const char* name;
  } walls[] = {{c.LeftWall, 624, 278, "LeftWall"}, {c.CenterWall, 627, 278, "CenterWall"}, {c.RightWall, 634, 271, "RightWall"}};
  for (const auto& w : walls) {
    EXPECT_EQ(std::make_pair(w.wall.nX, w.wall.nY), std::make_pair(w.x, w.y)) << w.name;
    EXPECT_EQ(w.wall.sMonName, w.name);
    EXPECT_EQ(w.wall.nHP, 2000);
  }
  for (const TObjUnit& a : c.Archers) {
    EXPECT_EQ(std::make_tuple(a.nX, a.nY, a.nHP), std::make_tuple(0, 0, 2000));
    EXPECT_EQ(a.sMonName, "弓箭手"_gbk);
  }
  for (const TObjUnit& g : c.Guards) {
    EXPECT_EQ(std::make_tuple(g.nX, g.nY, g.nHP), std::make_tuple(0, 0, 2000));
    EXPECT_EQ(g.sMonName, "守卫"_gbk);
  }
  EXPECT_EQ(c.OwnerGuild, nullptr);
  EXPECT_EQ(c.dtChangeDate, Now());
  EXPECT_EQ(c.nTotalGold, 0);
}

// A door value of 0 or less is replaced by the full 2000, while an archer may stay at 0, which is
// how a fallen one is stored. Both are cut at 65535, the most that 16 bits hold: 70000 becomes
// 65535.
TEST_F(CastleTest, HitPointsOfTheFileAreHeldToWhatACreatureCanHave) {
  const struct {
    const char* value;
    int door, archer;
  } cases[] = {{"0", 2000, 0}, {"-5", 2000, 0}, {"1500", 1500, 1500}, {"70000", 65535, 65535}, {"65536", 65535, 65535}};
  for (const auto& k : cases) {
    write_ini(std::string("[Defense]\r\nMainDoorHP=") + k.value + "\r\nArcher_1_HP=" + k.value + "\r\n");
    TUserCastle c("0");
    c.LoadConfig();
    EXPECT_EQ(c.MainDoor.nHP, k.door) << k.value;
    EXPECT_EQ(c.Archers[0].nHP, k.archer) << k.value;
  }
}

TEST_F(CastleTest, TheFilesKeepTheTreasuryTheOwnerAndTheDefenceOverARestart) {
  TUserCastle& c = castle();
  c.sCastleMapName = "3";
  c.nTotalGold = 500;
  c.SetOwner(owner);
  // A treasury of 0 has to be written like any other amount; if it were left out as empty, the
  // next start could bring back an older sum.
  c.nTotalGold = 0;  // emptied by the owner
  c.Archers[0] = {10, 11, "弓箭手"_gbk, false, 1500, nullptr};  // never filled: keeps its HP
  unit<TArcherGuard>(c.Archers[1], 700);                      // holds a creature: its HP
  TArcherGuard* fallen = unit<TArcherGuard>(c.Archers[2], 900);
  fallen->boGhost = 1;
  // Run must come before SaveAll here: it empties the slot of the ghost and leaves 0 hit points
  // there. That tells a fallen archer from the one in slot 0, which never had a creature and so
  // keeps its 1500.
  c.Run();  // the fallen archer is forgotten
  c.SaveAll();

  // A second castle on the same folder plays the restart. The owner is stored by name and must be
  // found again as the same guild object.
  TUserCastle again("0");
  again.LoadConfig();
  EXPECT_EQ(again.nTotalGold, 0);
  EXPECT_EQ(again.OwnerGuild, owner);
  EXPECT_EQ(again.sOwnerGuildName, "Wolves");
  EXPECT_EQ(std::make_pair(again.Archers[0].nX, again.Archers[0].nHP), std::make_pair(10, 1500));
  EXPECT_EQ(again.Archers[1].nHP, 700);
  EXPECT_EQ(again.Archers[2].nHP, 0);
  EXPECT_NE(ini().find("ChangeDate=2026-05-04 12:00:00"), std::string::npos);
  EXPECT_EQ(ini().find("MainDoorHP"), std::string::npos);  // no door creature: not written
}

// The ini file belongs to the server that hosts the castle map, and here that is server 1. The
// attacker list is written all the same.
TEST_F(CastleTest, AnotherServersCastleWritesNoIniFile) {
  add_map("far", 1);
  TUserCastle& c = castle();
  c.sCastleMapName = "far";
  c.SaveAll();
  EXPECT_FALSE(exists("CastleDir/0/SabukW.txt"));
  EXPECT_TRUE(exists("CastleDir/0/AttackSabukWall.txt"));
}

// Ghosts is no known guild, so its line is dropped. An unreadable date does not cost Wolves its
// entry: it gets the current day instead. Saving brings both dates into one form and pads the
// names to 13 characters, so the file need not come back as it was read.
TEST_F(CastleTest, TheAttackerListDropsAGuildThatIsGoneAndReadsDatesLeniently) {
  dir.write("CastleDir/0/AttackSabukWall.txt",
            "Ravens       \"2026/5/8\"\r\nGhosts       \"2026-05-08\"\r\nWolves \"not a date\"\r\n");
  TUserCastle& c = castle();
  ASSERT_EQ(c.AttackerList.size(), 2u);
  EXPECT_EQ(c.AttackerList[0].AttackGuild, attacker);
  EXPECT_EQ(c.AttackerList[0].dtAttackDate, at(2026, 5, 8));
  EXPECT_EQ(c.AttackerList[1].dtAttackDate, Now());
  EXPECT_TRUE(logged("not a date") || logged("is no date"));
  c.SaveAttackerList();
  EXPECT_EQ(dir.read("CastleDir/0/AttackSabukWall.txt"),
            "Ravens       \"2026-05-08\"\r\nWolves       \"2026-05-04\"\r\n");
}

// Parts may lack their leading zero, the seconds or the whole time may be missing, and blanks
// around the text are ignored. A day the calendar does not have, such as 30 February, is refused
// and not carried over into March; hour 24 is refused too.
TEST_F(CastleTest, DatesAreReadInEitherFormAndWrittenInOne) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2026-05-04 20:01:02", true, at(2026, 5, 4, 20, 1, 2)},
      {"2026/5/4 9:05", true, at(2026, 5, 4, 9, 5)},
      {" 2026-5-4 ", true, at(2026, 5, 4)},
      {"2026-02-30", false, 0},
      {"2026-13-01", false, 0},
      {"2026-05-04 24:00:00", false, 0},
      {"4.5.2026", false, 0},
      {"", false, 0},
  };
  for (const auto& k : cases) {
    double dt = -1;
    EXPECT_EQ(ParseCastleDate(k.text, dt), k.ok) << k.text;
    if (k.ok) {
      // Dates count in days, so the tolerance of 1e-9 is less than a tenth of a millisecond.
      EXPECT_NEAR(dt, k.value, 1e-9) << k.text;
    }
  }
  EXPECT_EQ(CastleDateTimeText(at(2026, 5, 4, 7, 8, 9)), "2026-05-04 07:08:09");
  EXPECT_EQ(CastleDateText(at(2026, 5, 4, 7, 8, 9)), "2026-05-04");
}

// Each name becomes a folder under CastleDir, so one with a path in it is refused and not counted.
// Blanks around a name are cut and empty lines skipped, which leaves 2 castles.
TEST_F(CastleTest, TheListIsWrittenBackWithEachCastlesFolder) {
  dir.write("CastleDir/List.txt", " North \r\n\r\nSouth\r\n../escape\r\n");
  EXPECT_EQ(CastleManager->LoadCastleList(), 2);
  EXPECT_TRUE(logged("已读取 2个城堡信息..."_gbk));
  CastleManager->Save();
  EXPECT_EQ(dir.read("CastleDir/List.txt"), "North\r\nSouth\r\n");
  EXPECT_TRUE(exists("CastleDir/North/AttackSabukWall.txt"));
}

TEST_F(CastleTest, AMissingListLogsAndGivesTheDefaultCastleWithItsExtraMaps) {
  EXPECT_EQ(CastleManager->LoadCastleList(), 0);
  EXPECT_TRUE(logged("城堡列表文件未找到！！！"_gbk));
  // The count of 0 does not mean a world without castles: CreateCastles puts in castle "0" and
  // writes both the list and its ini file, so the next start finds them.
  CastleManager->CreateCastles();
  ASSERT_EQ(CastleManager->CastleList.size(), 1u);
  const TUserCastle& c = *CastleManager->CastleList[0];
  ASSERT_EQ(c.ExtraMaps.size(), 6u);
  EXPECT_EQ(c.ExtraMaps.front().first, "0151");
  EXPECT_EQ(dir.read("CastleDir/List.txt"), "0\r\n");
  EXPECT_NE(ini().find("CastleMapList=0151,0152,0153,0154,0155,0156,"), std::string::npos);
  EXPECT_TRUE(logged("皇宫地图"_gbk) == false);  // the palace map of the test world exists
}

// The distance on each axis must be below 100: x = 743 is inside, 744 is not, and y = 190 is out
// on the other side. Any point of the palace counts, wherever it lies.
TEST_F(CastleTest, TheWarAreaEndsJustBeforeItsRange) {
  TUserCastle& c = castle();
  EXPECT_TRUE(c.InWarArea(castle_map, 644 + 99, 290));
  EXPECT_FALSE(c.InWarArea(castle_map, 644 + 100, 290));
  EXPECT_FALSE(c.InWarArea(castle_map, 644, 290 - 100));
  EXPECT_TRUE(c.InWarArea(palace, 0, 0));
  EXPECT_EQ(CastleManager->CastleAtMapPoint(castle_map, 644, 290), &c);
  EXPECT_EQ(CastleManager->CastleAtMapPoint(castle_map, 744, 290), nullptr);
}

TEST_F(CastleTest, TheSiegeStartsAtTheHourWarnsAndEndsOnTheClock) {
  TUserCastle& c = castle();
  c.SetOwner(owner);
  auto* door = unit<TCastleDoor>(c.MainDoor);
  // The door is opened first so that its closing at the start of the siege can be seen. The wall
  // shows the opposite change: it is dormant in peace and wakes for the siege.
  door->Open();
  TWallStructure* wall = unit<TWallStructure>(c.LeftWall);
  c.AttackerList.push_back({at(2026, 5, 4), "Ravens", attacker});
  clock.set_now(at(2026, 5, 4, 19, 59, 59));
  c.Run();
  EXPECT_FALSE(c.boWarOn);
  EXPECT_TRUE(wall->boDormant);
  clock.advance(1000);  // 20:00:00
  c.Run();
  ASSERT_TRUE(c.boWarOn);
  EXPECT_TRUE(logged("[沙巴克 攻城战已经开始]"_gbk));
  EXPECT_FALSE(door->boOpened);
  EXPECT_FALSE(wall->boDormant);
  // The two are the attacker and the owner. The start moves the registration out of AttackerList
  // into the guilds at war, which is why the list is empty afterwards.
  EXPECT_EQ(c.WarGuildCount(), 2);
  EXPECT_TRUE(c.IsAttackGuild(attacker));
  EXPECT_FALSE(c.IsAttackGuild(owner));
  EXPECT_TRUE(c.IsDefenseGuild(owner));
  EXPECT_TRUE(c.AttackerList.empty());

  // Registered for today at 20:59: no second siege today.
  c.StopWar();
  clock.set_now(at(2026, 5, 4, 20, 59));
  c.AttackerList.push_back({at(2026, 5, 4), "Ravens", attacker});
  c.Run();
  EXPECT_FALSE(c.boWarOn);
}

// Both limits must be passed, not just reached. At 10200000 ms there is no warning yet, one
// millisecond later it comes. Adding 599999 gives exactly 10800000 ms and the siege still runs;
// the next millisecond ends it and clears the guilds at war.
TEST_F(CastleTest, TheEndWarningComesAfter170MinutesAndTheEndAfter180) {
  TUserCastle& c = castle();
  c.AttackerList.push_back({at(2026, 5, 4), "Ravens", attacker});
  clock.set_now(at(2026, 5, 4, 20));
  c.Run();
  ASSERT_TRUE(c.boWarOn);
  EXPECT_EQ(c.WarGuildCount(), 2);  // the attacker and the empty owner entry
  // No owner was set, so the list of guilds at war holds a null entry; the ally question has to
  // get past it.
  EXPECT_FALSE(c.IsAttackAllyGuild(owner));
  clock.advance(170 * 60000);
  c.Run();
  EXPECT_FALSE(c.boEndWarningSent);
  clock.advance(1);
  c.Run();
  EXPECT_TRUE(c.boEndWarningSent);
  EXPECT_TRUE(logged("[沙巴克 攻城战离结束还有10分钟]"_gbk));
  clock.advance(10 * 60000 - 1);
  c.Run();
  EXPECT_TRUE(c.boWarOn);
  clock.advance(1);
  c.Run();
  EXPECT_FALSE(c.boWarOn);
  EXPECT_TRUE(logged("[沙巴克 攻城战已经结束]"_gbk));
  EXPECT_EQ(c.WarGuildCount(), 0);
}

// The date and hour would start a siege on a castle of this server. Here the entry must also stay
// in the list, as nothing has used it up.
TEST_F(CastleTest, ACastleHostedElsewhereNeverStartsASiege) {
  add_map("far", 1);
  TUserCastle& c = castle();
  c.sCastleMapName = "far";
  c.AttackerList.push_back({at(2026, 5, 4), "Ravens", attacker});
  clock.set_now(at(2026, 5, 4, 20));
  c.Run();
  EXPECT_FALSE(c.boWarOn);
  EXPECT_EQ(c.AttackerList.size(), 1u);
}

TEST_F(CastleTest, ARegistrationWhoseDayPassedIsDroppedAtTheNewDaySoTheGuildMayRegisterAgain) {
  TUserCastle& c = castle();
  c.AttackerList.push_back({at(2026, 5, 3), "Ravens", attacker});
  // Run sees a new day when this date differs from today, and that is when outdated registrations
  // are dropped. Until then the old entry still blocks the guild, so the first RegisterAttacker is
  // refused.
  c.dtIncomeDay = at(2026, 5, 3);
  EXPECT_FALSE(c.RegisterAttacker(attacker));
  c.Run();
  EXPECT_TRUE(c.AttackerList.empty());
  EXPECT_TRUE(logged("has passed"));
  EXPECT_TRUE(c.RegisterAttacker(attacker));
  ASSERT_EQ(c.AttackerList.size(), 1u);
  // AddDaysToDate counts the starting day as the first: four days from 4 May are the 4th, 5th, 6th
  // and 7th, so the siege falls on 7 May.
  EXPECT_EQ(c.AttackerList[0].dtAttackDate, AddDaysToDate(4, at(2026, 5, 4)));
  EXPECT_EQ(c.GetWarDateText(), "2026年5月7日"_gbk);
}

// The tax is 5% of the amount, cut to what is left of the daily 2000000. The treasury's cap of
// 10000000 comes after that and does not lower the tax: in the last row 50 are taken and counted
// as income, though the treasury grows by 10. For 30 the exact tax of 1.5 becomes 2.
TEST_F(CastleTest, TaxCountsTowardTheDailyLimitAndTheTreasuryCap) {
  const struct {
    const char* what;
    int32_t today, total, amount, tax, today_after, total_after;
  } cases[] = {
      {"5% of 1000", 0, 0, 1000, 50, 50, 50},
      {"a half goes to the even neighbour", 0, 0, 30, 2, 2, 2},
      {"the daily limit leaves 10", 1999990, 0, 1000, 10, 2000000, 10},
      {"the daily limit reached", 2000000, 0, 1000, 0, 2000000, 0},
      {"the treasury cap", 0, 9999990, 1000, 50, 50, 10000000},
  };
  TUserCastle& c = castle();
  for (const auto& k : cases) {
    c.nTodayIncome = k.today;
    c.nTotalGold = k.total;
    EXPECT_EQ(c.AddTaxGold(k.amount), k.tax) << k.what;
    EXPECT_EQ(c.nTodayIncome, k.today_after) << k.what;
    EXPECT_EQ(c.nTotalGold, k.total_after) << k.what;
  }
  c.nTodayIncome = c.nTotalGold = 0;
  CastleManager->IncRateGold(1000);
  EXPECT_EQ(c.nTotalGold, 50);
}

// The codes mean the same both ways: 1 is done, -1 not the chief, -2 the paying side has too
// little, -3 the receiving side would hold too much, -4 an amount below 1. For -3 the sums are
// 4950 + 100 = 5050 over the chief's 5000, and 9999990 + 20 over the treasury's 10000000. A
// refusal must leave both sides as they were.
TEST_F(CastleTest, WithdrawalsAndDepositsAnswerTheirCodes) {
  TUserCastle& c = castle();
  c.SetOwner(owner);
  TPlayObject* chief = online("Fenrir");
  chief->MyGuild = owner;
  chief->nGuildRankNo = 1;
  chief->nGoldMax = 5000;
  TPlayObject* member = online("Skoll", 11);
  member->MyGuild = owner;
  member->nGuildRankNo = 99;
  const struct {
    const char* what;
    bool deposit;
    TPlayObject* player;
    int32_t amount, player_gold, treasury, code, gold_after, treasury_after;
  } cases[] = {
      {"an amount of 0", false, chief, 0, 0, 100, -4, 0, 100},
      {"not the chief", false, member, 10, 0, 100, -1, 0, 100},
      {"more than the treasury", false, chief, 101, 0, 100, -2, 0, 100},
      {"more than the chief can carry", false, chief, 100, 4950, 100, -3, 4950, 100},
      {"a withdrawal", false, chief, 60, 10, 100, 1, 70, 40},
      {"a deposit of less than 1", true, chief, -1, 10, 100, -4, 10, 100},
      {"a member's deposit", true, member, 10, 10, 100, -1, 10, 100},
      {"more than the chief has", true, chief, 11, 10, 100, -2, 10, 100},
      {"beyond the treasury's most", true, chief, 20, 100, 9999990, -3, 100, 9999990},
      {"a deposit", true, chief, 30, 100, 40, 1, 70, 70},
  };
  for (const auto& k : cases) {
    // Both sides are set anew for each row, so no row depends on the one before it.
    k.player->nGold = k.player_gold;
    c.nTotalGold = k.treasury;
    const int32_t code = k.deposit ? c.DepositGold(k.player, k.amount) : c.WithdrawGold(k.player, k.amount);
    EXPECT_EQ(code, k.code) << k.what;
    EXPECT_EQ(k.player->nGold, k.gold_after) << k.what;
    EXPECT_EQ(c.nTotalGold, k.treasury_after) << k.what;
  }
}

TEST_F(CastleTest, ADoorIsRepairedOnlyAMinuteAfterItWasLastStruck) {
  TUserCastle& c = castle();
  auto* door = unit<TCastleDoor>(c.MainDoor);
  door->WAbility.HP = 0;
  door->boDeath = 1;
  door->boOpened = 1;
  // The wait runs from the last strike, not from the door's fall: 30 s after it the repair is
  // refused, 61 s after it is done. It restores the hit points, ends the death and closes the door
  // in one step.
  door->dwStruckTick = GetTickCount();
  clock.advance(30000);
  EXPECT_FALSE(c.RepairDoor());
  clock.advance(31000);
  EXPECT_TRUE(c.RepairDoor());
  EXPECT_EQ(door->WAbility.HP, 2000);
  EXPECT_FALSE(door->boDeath);
  EXPECT_FALSE(door->boOpened);
  EXPECT_FALSE(c.RepairDoor());  // whole again

  TWallStructure* wall = unit<TWallStructure>(c.CenterWall);
  wall->WAbility.HP = 10;
  // Walls are numbered from 1 on the left, so 2 is the centre wall. An empty slot answers false,
  // and so does a damaged wall while a siege is on.
  EXPECT_FALSE(c.RepairWall(1));  // no left wall
  c.boWarOn = true;
  EXPECT_FALSE(c.RepairWall(2));
  c.boWarOn = false;
  EXPECT_TRUE(c.RepairWall(2));
  EXPECT_EQ(wall->WAbility.HP, 2000);
}

TEST_F(CastleTest, ThePalaceCanBeTakenOnlyAfterTheFirstMinutesOfTheSiege) {
  TUserCastle& c = castle();
  c.SetOwner(owner);
  c.AttackerList.push_back({at(2026, 5, 4), "Ravens", attacker});
  clock.set_now(at(2026, 5, 4, 20));
  c.Run();
  ASSERT_TRUE(c.boWarOn);
  EXPECT_FALSE(c.CanTakeOver(attacker));  // even with nobody in the palace
  // One millisecond more than ten minutes. From here on what decides is who stands in the palace:
  // a living player of another guild stops the takeover, a dead one does not.
  clock.advance(600001);
  EXPECT_TRUE(c.CanTakeOver(attacker));  // the palace is empty
  TPlayObject* raven = online("Raven");
  raven->MyGuild = attacker;
  // online() has already put the player on a map. It must leave that cell before it is placed in
  // the palace, or the old map would keep pointing to it.
  raven->PEnvir->DeleteFromMap(raven->nCurrX, raven->nCurrY, raven);
  place(raven, palace, 5, 5);
  EXPECT_TRUE(c.CanTakeOver(attacker));
  TPlayObject* wolf = online("Fenrir");
  wolf->MyGuild = owner;
  wolf->PEnvir->DeleteFromMap(wolf->nCurrX, wolf->nCurrY, wolf);
  place(wolf, palace, 6, 6);
  EXPECT_FALSE(c.CanTakeOver(attacker));
  wolf->boDeath = 1;
  EXPECT_TRUE(c.CanTakeOver(attacker));

  // A change of owner in mid-siege turns the sides: the guild that took the palace no longer
  // counts as an attacker, while the clock of the siege runs on.
  c.SetOwner(attacker);
  EXPECT_TRUE(logged("[沙巴克 已被 Ravens 占领]"_gbk));
  EXPECT_TRUE(c.boWarOn);  // the siege goes on
  EXPECT_FALSE(c.IsAttackGuild(attacker));
}

// A backslash is the line break of the text. Each new day gets a heading, and the name of 41
// characters fills its line, so "B" moves to the next one. The guild pointers are null here
// because the text is built from the stored names.
TEST_F(CastleTest, TheAttackerListTextBreaksAtEachDayAndLongLines) {
  TUserCastle& c = castle();
  const std::string long_name(41, 'x');
  c.AttackerList = {{at(2026, 5, 7), long_name, nullptr}, {at(2026, 5, 7), "B", nullptr}, {at(2026, 5, 8), "C", nullptr}};
  EXPECT_EQ(c.GetAttackerListText(),
            "2026年5月7日\\"_gbk + "\"" + long_name + "\"\\\"B\"\\" + "2026年5月8日\\"_gbk + "\"C\"");
  EXPECT_EQ(c.GetWarDateText(), "2026年5月7日"_gbk);
}

TEST_F(CastleTest, TheLowerLibrariesGetTheirCastleAnswersWhileTheManagerLives) {
  TUserCastle& c = castle();
  c.SetOwner(owner);
  TPlayObject* wolf = online("Fenrir");
  wolf->MyGuild = owner;
  TPlayObject* raven = online("Raven", 11);
  raven->MyGuild = attacker;
  for (TPlayObject* p : {wolf, raven}) {
    p->PEnvir->DeleteFromMap(p->nCurrX, p->nCurrY, p);
    // Both cells lie within the war area around 644, 290, so the position answers hold for both
    // players. The guild answers must still tell them apart.
    place(p, castle_map, p == wolf ? 640 : 641, 290);
  }
  const TGuildPort& guilds = GuildPort();
  EXPECT_EQ(guilds.InCastleWarArea(*raven), &c);
  EXPECT_EQ(guilds.CastleOwner(c), owner);
  EXPECT_TRUE(guilds.IsMasterGuild(c, *owner));
  EXPECT_FALSE(guilds.IsUnderWar(c));

  TPlayerCastle* view = PlayerCastles().CastleOfGuildMember(wolf);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Name(), "沙巴克"_gbk);
  EXPECT_EQ(view->HomeMap(), "3");
  // The two draws are used in the order of the calls, so HomeX has to be asked first. A draw of 0
  // moves the home point by -4 and one of 8 by +4, which spreads arriving players around it.
  random.values = {0, 8};
  EXPECT_EQ(view->HomeX(), 644 - 4);
  EXPECT_EQ(view->HomeY(), 290 + 4);
  EXPECT_EQ(PlayerCastles().CastleOfGuildMember(raven), nullptr);
  EXPECT_EQ(PlayerCastles().CastleAtPosition(raven), view);
  EXPECT_EQ(PlayerCastles().CastleByMap(castle_map), view);

  // The palace lets the owner's member in, and another player only through a fallen wall.
  EXPECT_TRUE(MapEntryRules().CastleAdmits(wolf, palace, 5, 5));
  EXPECT_FALSE(MapEntryRules().CastleAdmits(raven, palace, 5, 5));
  EXPECT_TRUE(MapEntryRules().CastleAdmits(raven, castle_map, 5, 5));
  // The left wall's slot is moved to the cell where raven stands. With a dead wall in it the
  // palace opens to a player at that spot, at the same target point that was refused above.
  c.LeftWall.nX = 641;
  c.LeftWall.nY = 290;
  TWallStructure* wall = new TWallStructure;
  units.emplace_back(wall);
  place(wall, castle_map, 641, 290);
  c.LeftWall.Creature = wall;
  wall->boDeath = 1;
  EXPECT_TRUE(MapEntryRules().CastleAdmits(raven, palace, 5, 5));

  EXPECT_TRUE(EntryRules().InCastleWarArea(*raven));
  EXPECT_TRUE(EntryRules().GuildOwnsCastle(*wolf));
  TMapPoint home;
  // With the flag set, a home is given only while the castle is at war. Without it the owner's
  // member gets one in peace too, and raven gets none, as its guild owns no castle.
  EXPECT_FALSE(EntryRules().GuildCastleHome(*wolf, {}, true, home));  // no siege
  EXPECT_TRUE(EntryRules().GuildCastleHome(*wolf, "3", false, home));
  EXPECT_EQ(home.sMapName, "3");
  EXPECT_FALSE(EntryRules().GuildCastleHome(*raven, {}, false, home));
}

// Names are matched without regard to case. An index outside the list, negative ones included,
// gives null. The palace lookup must not accept the castle map, although both belong to the same
// castle.
TEST_F(CastleTest, TheRegistryFindsItsCastlesAndListsTheirNamesAndGold) {
  TUserCastle& c = castle();
  c.sCastleName = "Stone";
  c.nTotalGold = 1200;
  c.nTodayIncome = 30;
  c.SetOwner(owner);
  TPlayObject* wolf = online("Fenrir");
  wolf->MyGuild = owner;
  EXPECT_EQ(CastleManager->CastleByName("STONE"), &c);
  EXPECT_EQ(CastleManager->CastleByName("Sand"), nullptr);
  EXPECT_EQ(CastleManager->CastleByIndex(0), &c);
  EXPECT_EQ(CastleManager->CastleByIndex(1), nullptr);
  EXPECT_EQ(CastleManager->CastleByIndex(-1), nullptr);
  EXPECT_EQ(CastleManager->CastleByPalaceMap(palace), &c);
  EXPECT_EQ(CastleManager->CastleByPalaceMap(castle_map), nullptr);
  EXPECT_EQ(CastleManager->CastleByMap(castle_map), &c);
  EXPECT_EQ(CastleManager->CastleOfGuildMember(wolf), &c);
  std::vector<std::string> names, gold;
  CastleManager->GetCastleNameList(names);
  CastleManager->GetCastleGoldInfo(gold);
  EXPECT_EQ(names, std::vector<std::string>{"Stone"});
  EXPECT_EQ(gold, std::vector<std::string>{"Stone的金币数为: 1200 今天收入: 30"_gbk});
}

}  // namespace
