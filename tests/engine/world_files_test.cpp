// The engine's list files: generation points with their included files, guards, start points,
// administrators (and the address an entry may name), unbind items and make-item recipes.
#include "engine/world_files.h"

#include "actors/base_object.h"
#include "data/frm_db.h"
#include "data/start_points.h"
#include "monster_fixture.h"
#include "platform/path.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/world_lookups.h"
#include "support/work_dir.h"

namespace {

// Writes real list files into a scratch Envir folder, runs one loader on them and checks its
// return code together with the list it filled. Generation points, guards and administrators land
// in the engine object, while start points, unbind items and recipes land in global lists, so the
// destructor empties those before the next test. The loaders do not agree on their return codes: a
// missing file gives false, -1 or 0 depending on the list, and each test pins down its own. Most
// inputs mix good lines with malformed ones, so the expected counts show which lines are dropped.
class WorldFiles : public MonsterWorldTest {
protected:
  // The path is relative and in Windows form; the loaders have to resolve it to the same folder
  // that envir() fills through dir.
  WorldFiles() { Config.sEnvirDir = ".\\Envir\\"; }
  ~WorldFiles() override {
    FreeWorldLists();
    ClearStartPoints();
  }

  // Ends each line with CR LF. Calling it again with the same name must replace the file, which
  // the start point and unbind tests rely on.
  void envir(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    dir.write("Envir/" + name, text);
  }

  // Being a member, it is destroyed after the destructor body, so the folder still exists while
  // the lists are being freed.
  WorkDir dir;
};

// Nine data lines give three points. Zero minutes, the map "far", an unknown map, an empty monster
// name, a line cut short and an interval of 99999999 minutes (about 6e12 ms, more than 32 bits
// hold) give none.
TEST_F(WorldFiles, GenerationLinesBecomePoints) {
  add_map("mine", 30, 30);
  // The map exists, yet its line gives no point; the extra argument is what sets it apart from
  // "mine".
  add_map("far", 30, 30, 1);
  envir("MonGen.txt", {"; map x y monster range count minutes rate status",
                       "field 10 12 Orc 4 6 2 30 1",
                       "field 20 21 \"Big Orc\" 3 2 5",
                       "field 5 5 Hen 1 1 0",
                       "field 5 5 Hen 1 1",
                       "far 5 5 Hen 1 1 1",
                       "nowhere 5 5 Hen 1 1 1",
                       "field 5 5 \"\" 1 1 1",
                       "field 5 5",
                       "field 5 5 Hen 1 1 99999999"});
  ASSERT_TRUE(LoadMonGen(*engine));
  // Three accepted lines plus the catch-all point that the loader appends.
  ASSERT_EQ(engine->MonGenInfoList.size(), 4u);
  const TMonGenInfo& orc = *engine->MonGenInfoList[0];
  EXPECT_EQ(orc.sMapName.str(), "field");
  EXPECT_EQ(orc.Envir, field);
  EXPECT_EQ(orc.nX, 10);
  EXPECT_EQ(orc.nY, 12);
  EXPECT_EQ(orc.sMonName.str(), "Orc");
  EXPECT_EQ(orc.nRange, 4);
  EXPECT_EQ(orc.nCount, 6);
  // Minutes are stored as milliseconds: 2 * 60000.
  EXPECT_EQ(orc.dwZenTime, 120000);
  EXPECT_EQ(orc.nMissionGenRate, 30);
  EXPECT_EQ(orc.nStatusEffect, 1);
  EXPECT_EQ(orc.nFixColor, 1);
  // Loading sets up the point but spawns nothing yet.
  EXPECT_EQ(orc.MonList.Count(), 0);
  const TMonGenInfo& big = *engine->MonGenInfoList[1];
  EXPECT_EQ(big.sMonName.str(), "Big Orc");
  EXPECT_EQ(big.dwZenTime, 300000);
  // The two optional words have different defaults: a missing rate reads as 0, a missing status as
  // -1.
  EXPECT_EQ(big.nMissionGenRate, 0);
  EXPECT_EQ(big.nStatusEffect, -1);
  // Without the minutes word the interval is negative, and the point is taken.
  EXPECT_EQ(engine->MonGenInfoList[2]->dwZenTime, -60000);
  // The catch-all point comes last.
  const TMonGenInfo& last = *engine->MonGenInfoList[3];
  // The catch-all point has no map, so code that walks the list must cope with a null Envir.
  EXPECT_TRUE(last.sMapName.empty());
  EXPECT_TRUE(last.sMonName.empty());
  EXPECT_EQ(last.Envir, nullptr);
  // The map totals add up the counts.
  ASSERT_EQ(engine->MapMonsterTotals.size(), 1u);
  // 6 Orc + 2 Big Orc + 1 Hen, all on "field", hence a single entry.
  EXPECT_EQ(engine->MapMonsterTotals[0].nTotal, 9);
}

TEST_F(WorldFiles, LoadgenLinesTakeTheirFilesOnce) {
  add_map("mine", 30, 30);
  envir("MonGen.txt", {"loadgen a.txt", "LOADGEN b.txt", "field 1 1 Orc 1 1 1", "loadgen ..\\outside.txt"});
  envir("MonGen/a.txt", {"mine 2 2 Orc 1 1 1", "loadgen A.TXT", "loadgen b.txt"});
  envir("MonGen/b.txt", {"mine 3 3 Hen 1 1 1", "loadgen a.txt"});
  // This is where "..\outside.txt" leads from the MonGen folder. The file exists, so the absence
  // of field:9 shows the name was refused rather than not found.
  dir.write("Envir/outside.txt", "field 9 9 Orc 1 1 1\r\n");
  ASSERT_TRUE(LoadMonGen(*engine));
  std::vector<std::string> points;
  for (const auto& gen : engine->MonGenInfoList) points.push_back(gen->sMapName.str() + ":" + std::to_string(gen->nX));
  // The main file's own line comes first although its loadgen lines stand above it; the included
  // files follow in the order they were named. a.txt names itself in capitals and b.txt names
  // a.txt, yet each is taken once and the loading ends.
  EXPECT_EQ(points, (std::vector<std::string>{"field:1", "mine:2", "mine:3", ":0"}));
}

// A missing file leaves the list empty, without even the catch-all point that a successful load
// appends.
TEST_F(WorldFiles, WithoutMonGenTxtThereAreNoPoints) {
  EXPECT_FALSE(LoadMonGen(*engine));
  EXPECT_TRUE(engine->MonGenInfoList.empty());
  // The directory of the included files is made for the operator.
  EXPECT_TRUE(dir_exists(dir.file("Envir/MonGen")));
}

// Commas, colons and blanks all separate the fields. The line without a direction and the one with
// an unknown monster are skipped, so six lines give four guards.
TEST_F(WorldFiles, GuardsAreSpawnedFacingTheirDirection) {
  envir("GuardList.txt", {"; monster map x,y:direction", "Guard field 33,26:4", "\"Guard\" field 40,41:9",
                          "Guard field 12,13", "Nobody field 5,5:1", "Orc field 20 21 3", "Guard field 44,45:7"});
  // Every guard is made facing north (the scripted numbers are all 0), so a direction that
  // takes shows as itself.
  random.values.clear();
  EXPECT_EQ(LoadGuardList(*engine), 1);
  // Guards belong to no generation point of their own and hang on the catch-all one, which is
  // available here without LoadMonGen having run.
  const TMonGenInfo& catch_all = engine->CatchAllMonGen();
  ASSERT_EQ(catch_all.MonList.Count(), 4);
  const TBaseObject* first = catch_all.MonList[0];
  EXPECT_EQ(first->nCurrX, 33);
  EXPECT_EQ(first->nCurrY, 26);
  EXPECT_EQ(first->btDirection, 4);
  EXPECT_EQ(first->boNoVerifyMapTime, 1);
  // A direction outside 0 to 7 is refused with a log line; the guard keeps the one it was made with.
  EXPECT_EQ(catch_all.MonList[1]->nCurrX, 40);
  EXPECT_EQ(catch_all.MonList[1]->btDirection, 0);
  EXPECT_TRUE(logged("GuardList.txt: direction 9 refused"));
  EXPECT_EQ(catch_all.MonList[2]->nCurrX, 20);
  EXPECT_EQ(catch_all.MonList[2]->btDirection, 3);
  EXPECT_EQ(catch_all.MonList[3]->nCurrX, 44);
  EXPECT_EQ(catch_all.MonList[3]->btDirection, 7);
  std::remove(dir.file("Envir/GuardList.txt").c_str());
  EXPECT_EQ(LoadGuardList(*engine), -1);
}

// Surrounding blanks are ignored. "3 30" lacks its y and is dropped, while "1 x 5" stays with x
// read as 0, so three of the four lines remain.
TEST_F(WorldFiles, StartPointsReplaceTheListAndFeedTheRoutines) {
  envir("StartPoint.txt", {"; map x y r safe type v7 v8", "  0 20 24 1 6 1 7 8  ", "D001 15 26", "3 30",
                           "1 x 5 2 3 4"});
  TFrmDB db;
  EXPECT_EQ(db.LoadStartPoint(), 1);
  ASSERT_EQ(StartPointList.Count(), 3);
  const auto* p = static_cast<const TStartPoint*>(StartPointList.Objects(0));
  EXPECT_EQ(StartPointList[0], "0");
  EXPECT_EQ(p->nX, 20);
  EXPECT_EQ(p->nY, 24);
  EXPECT_EQ(p->nRange4, 1);
  EXPECT_EQ(p->nSafeRange, 6);
  EXPECT_EQ(p->nSafeEventType, 1);
  EXPECT_EQ(p->nValue7, 7);
  EXPECT_EQ(p->nValue8, 8);
  const auto* d = static_cast<const TStartPoint*>(StartPointList.Objects(1));
  EXPECT_EQ(d->nSafeRange, 0);
  EXPECT_EQ(static_cast<const TStartPoint*>(StartPointList.Objects(2))->nX, 0);  // not a number
  std::string map;
  int32_t x = 0, y = 0;
  ASSERT_TRUE(GetStartPoint(1, map, x, y));
  EXPECT_EQ(map, "D001");
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 26);
  // The safe-zone ring of a point, as the map set-up reads it.
  TStartPointPos ring;
  ASSERT_TRUE(engine_lookup()->StartPointAt(0, ring));
  EXPECT_EQ(ring.nSafeRange, 6);
  EXPECT_EQ(ring.nSafeEventType, 1);
  // Loading a file without entries still empties the list; the old points do not survive it.
  envir("StartPoint.txt", {"; none"});
  EXPECT_EQ(db.LoadStartPoint(), 0);
  EXPECT_EQ(StartPointList.Count(), 0);
  EXPECT_FALSE(GetStartPoint(0, map, x, y));
}

TEST_F(WorldFiles, AdministratorLevelsComeFromTheFirstCharacter) {
  envir("AdminList.txt", {"; level name address", "*\tBoss\t10.0.0.7", "1 Second", "10 Third", "9/Lowest",
                          "x Nobody", "*", "5\t\"Two Words\"\\192.168.1.2"});
  EXPECT_EQ(LoadAdminList(*engine), 1);
  ASSERT_EQ(engine->AdminList.Count(), 5);
  // A star gives level 10 and a digit d gives 10 - d. Just the first character counts, so "10
  // Third" reads as 1 and gets 9, the same as "1 Second". Entries with another first character or
  // without a name are skipped.
  const std::pair<int, std::string> want[] = {{10, "Boss"}, {9, "Second"}, {9, "Third"}, {1, "Lowest"}, {5, "Two Words"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(engine->AdminList[i]->nLv, want[i].first) << i;
    EXPECT_EQ(engine->AdminList[i]->sChrName.str(), want[i].second) << i;
  }
  EXPECT_EQ(engine->AdminList[0]->sIPaddr.str(), "10.0.0.7");
  EXPECT_EQ(engine->AdminList[1]->sIPaddr.str(), "");
  EXPECT_EQ(engine->AdminList[4]->sIPaddr.str(), "192.168.1.2");
  std::remove(dir.file("Envir/AdminList.txt").c_str());
  // A missing file reports 0 and leaves the administrators already loaded in place.
  EXPECT_EQ(LoadAdminList(*engine), 0);
  EXPECT_EQ(engine->AdminList.Count(), 5);  // kept
}

TEST_F(WorldFiles, AnEntryWithAnAddressGrantsOnlyASessionFromIt) {
  envir("AdminList.txt", {"*\tBoss\t10.0.0.7", "3\tHelper"});
  ASSERT_EQ(LoadAdminList(*engine), 1);
  Config.nStartPermission = 0;
  int32_t level = -1;
  std::string text;
  // The name matches regardless of case.
  EXPECT_TRUE(engine->LookupAdmin("boss", "10.0.0.7", level, text));
  EXPECT_EQ(level, 10);
  EXPECT_FALSE(engine->LookupAdmin("Boss", "10.0.0.8", level, text));
  // The level is written on a refusal too: it drops from the 10 of the call before to 0.
  EXPECT_EQ(level, 0);
  // A line without an address keeps the name-only rule.
  EXPECT_TRUE(engine->LookupAdmin("Helper", "1.2.3.4", level, text));
  // 10 - 3, from the line "3 Helper".
  EXPECT_EQ(level, 7);
  // The check can be switched off.
  Config.boAdminCheckAddr = false;
  EXPECT_TRUE(engine->LookupAdmin("Boss", "10.0.0.8", level, text));
  EXPECT_EQ(level, 10);
}

// On a bad number the code is minus the line's position, counting comments and blank lines: "x
// Other" is the third line, so -3. Entries read before it stay. A number without a name, like the
// "3" of the first case, is skipped and is no error.
TEST_F(WorldFiles, TheUnbindListStopsAtItsFirstBadNumber) {
  struct Case {
    std::vector<std::string> lines;
    int code;
    int entries;
  };
  const Case cases[] = {
      {{"1 Bundle", "2 \"Big Bundle\"", "3"}, 0, 2},
      {{"0 Bundle", "2 More"}, -1, 0},
      {{"; comment", "1 Bundle", "x Other", "2 More"}, -3, 1},
      {{"1 Bundle", "", "-5 Other"}, -3, 1},
  };
  for (const Case& c : cases) {
    envir("UnbindList.txt", c.lines);
    EXPECT_EQ(LoadUnbindList(), c.code) << c.lines[0];
    EXPECT_EQ(UnbindList.Count(), c.entries) << c.lines[0];
  }
  envir("UnbindList.txt", {"7 Bundle"});
  ASSERT_EQ(LoadUnbindList(), 0);
  EXPECT_EQ(UnbindList[0], "Bundle");
  EXPECT_EQ(UnbindList.ObjectInt(0), 7);
  std::remove(dir.file("Envir/UnbindList.txt").c_str());
  // Here a missing file counts as success, unlike the recipes, where it gives -1.
  EXPECT_EQ(LoadUnbindList(), 0);
}

// A bracketed line opens a recipe, its name trimmed of blanks, and the lines after it become
// materials. "Lost 1" comes before any recipe and is dropped, and "[]" opens none, which leaves
// Torch, Lamp and Last.
TEST_F(WorldFiles, RecipesGatherTheMaterialLinesAfterThem) {
  envir("MakeItem.txt", {"Lost 1", "[Torch]", "Candle 2", "\"Wood Stick\"", "  [ Lamp ]  ", "Oil 3", "[]", "Stray 1",
                         "[Last]"});
  EXPECT_EQ(LoadMakeItem(), 1);
  ASSERT_EQ(MakeItemList.Count(), 3);
  EXPECT_EQ(MakeItemList[0], "Torch");
  const TStringList* torch = GetMakeItemInfo("Torch");
  ASSERT_NE(torch, nullptr);
  ASSERT_EQ(torch->Count(), 2);
  EXPECT_EQ((*torch)[0], "Candle");
  EXPECT_EQ(torch->ObjectInt(0), 2);
  EXPECT_EQ((*torch)[1], "Wood Stick");
  // A material without a number counts as one.
  EXPECT_EQ(torch->ObjectInt(1), 1);
  EXPECT_EQ(MakeItemList[1], "Lamp");
  // A recipe without materials is still listed, with an empty list rather than a null one.
  EXPECT_EQ(static_cast<const TStringList*>(MakeItemList.Objects(2))->Count(), 0);
  std::remove(dir.file("Envir/MakeItem.txt").c_str());
  EXPECT_EQ(LoadMakeItem(), -1);
}

}  // namespace
