// The experience tables: what a fresh start writes into sections Exp and HeroExp, the rule for a
// level key, and the five experience settings beside the tables. The expected values are written
// out by hand from the experience lists, independently of the built-in tables.
#include "shared/exp_tables.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "ini_sections.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_load.h"

namespace {

const std::vector<int64_t> kPlayerListed = {
    100,      200,      300,       400,       600,       900,       1200,       1700,       2500,       6000,
    8000,     10000,    15000,     30000,     40000,     50000,     70000,      10000,      120000,     140000,
    250000,   300000,   350000,    400000,    500000,    700000,    1000000,    1400000,    1800000,    2000000,
    2400000,  2800000,  3200000,   3600000,   4000000,   4800000,   5600000,    8200000,    9000000,    12000000,
    16000000, 30000000, 50000000,  80000000,  120000000, 480000000, 1000000000, 1500000000, 1800000000};
const std::vector<int64_t> kHeroListed = {
    50,      100,     150,      200,      300,      450,       600,       800,       1200,     3000,
    4000,    5000,    7500,     15000,    20000,    25000,     35000,     50000,     60000,    70000,
    100000,  150000,  160000,   200000,   250000,   350000,    500000,    700000,    800000,   1000000,
    1200000, 1400000, 1600000,  1800000,  2000000,  2400000,   2800000,   4000000,   4500000,  6000000,
    8000000, 15000000, 25000000, 40000000, 60000000, 240000000, 500000000, 800000000, 900000000};

// Level N's expected value: listed up to 49, the table's constant from 50 on.
int64_t expected_level(bool hero, int level) {
  const std::vector<int64_t>& listed = hero ? kHeroListed : kPlayerListed;
  if (level <= 49) return listed.at(static_cast<size_t>(level - 1));
  return hero ? 1000000000 : 2000000000;
}

Entries level_entries(bool hero) {
  Entries e;
  for (int level = 1; level <= 1000; ++level)
    e.push_back("Level" + std::to_string(level) + "=" + std::to_string(expected_level(hero, level)));
  return e;
}

class ExpTables : public ConfigFixture {
protected:
  static std::optional<std::string> in_file(const std::string& section, const std::string& key) {
    return ConfigFixture::in_file("!Setup.txt", section, key);
  }
  // A file that holds one level key of section Exp as given, everything else written fresh.
  void load_with_level5(const std::string& value) {
    dir_.write("!Setup.txt", "[Exp]\r\nLevel5=" + value + "\r\n");
    LoadConfig();
  }
};

}  // namespace

TEST_F(ExpTables, AFreshStartWritesBothSectionsWithTheBuiltInValues) {
  LoadConfig();
  const std::vector<Section> sections = read_sections("!Setup.txt");
  // Both sections come first: the experience loader writes before the record's own keys.
  ASSERT_GE(sections.size(), 2u);
  EXPECT_EQ(sections[0].name, "Exp");
  EXPECT_EQ(sections[1].name, "HeroExp");

  Entries exp = {"KillMonExpMultiple=1", "HighLevelKillMonFixExp=0"};
  for (const std::string& e : level_entries(false)) exp.push_back(e);
  for (const char* e : {"UseFixExp=1", "BaseExp=100000000", "AddExp=1000000",
                        // The three keys of section Exp that the record's own keys add later.
                        "HighLevelGroupFixExp=1", "LimitExpLevel=1000", "LimitExpValue=1"})
    exp.push_back(e);
  EXPECT_EQ(sections[0].entries, exp);
  EXPECT_EQ(sections[1].entries, level_entries(true));

  for (int level = 1; level <= 1000; ++level) {
    const size_t i = static_cast<size_t>(level - 1);
    ASSERT_EQ(Config.NeedExps[i], expected_level(false, level)) << level;
    ASSERT_EQ(Config.HeroNeedExps[i], expected_level(true, level)) << level;
    ASSERT_EQ(BuiltInNeedExps()[i], Config.NeedExps[i]) << level;
    ASSERT_EQ(BuiltInHeroNeedExps()[i], Config.HeroNeedExps[i]) << level;
  }
  EXPECT_EQ(in_file("Exp", "Level18"), "10000");
  EXPECT_EQ(Config.nKillMonExpMultiple, 1);
  EXPECT_FALSE(Config.boHighLevelKillMonFixExp);
  EXPECT_TRUE(Config.boUseFixExp);
  EXPECT_EQ(Config.nBaseExp, 100000000);
  EXPECT_EQ(Config.nAddExp, 1000000);
}

TEST_F(ExpTables, ANewRecordStartsWithTheBuiltInTables) {
  TConfig fresh;
  EXPECT_EQ(fresh.NeedExps[17], 10000);
  EXPECT_EQ(fresh.HeroNeedExps[17], 50000);
  EXPECT_EQ(fresh.NeedExps[999], 2000000000);
  EXPECT_EQ(fresh.HeroNeedExps[49], 1000000000);
}

struct LevelCase {
  const char* in_file;                 // the value of Level5 in section Exp
  int32_t live;                        // the live entry after the load
  std::optional<std::string> written;  // what the file then holds
};

class ExpLevelRule : public ExpTables, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ExpLevelRule, ALevelKeyIsReadAsADecimalNumber) {
  const LevelCase& c = GetParam();
  load_with_level5(c.in_file);
  EXPECT_EQ(Config.NeedExps[4], c.live);
  EXPECT_EQ(in_file("Exp", "Level5"), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpLevelRule,
    ::testing::Values(LevelCase{"900", 900, "900"},
                      LevelCase{"+900", 900, "+900"},
                      // Zero, empty and text that is no decimal number write the built-in entry.
                      LevelCase{"0", 600, "600"}, LevelCase{"", 600, "600"}, LevelCase{"abc", 600, "600"},
                      LevelCase{"0x10", 600, "600"}, LevelCase{"$10", 600, "600"},
                      // Below zero: the built-in entry is used and the file is left as it is.
                      LevelCase{"-7", 600, "-7"},
                      // Beyond 32 bits the low 32 bits count: 4294967296 is 0, 3000000000 negative.
                      LevelCase{"4294967296", 600, "600"}, LevelCase{"3000000000", 600, "3000000000"}));

TEST_F(ExpTables, ANegativeLevelEntryIsLogged) {
  load_with_level5("-7");
  const std::vector<std::string> log = TakeMainLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Level5=-7"), std::string::npos) << log[0];
}

TEST_F(ExpTables, ALevelEntryThatIsNoNumberIsLoggedWithTheValueUsed) {
  for (const char* text : {"abc", "0x10", "4294967296"}) {
    load_with_level5(text);
    const std::vector<std::string> log = TakeMainLog();
    ASSERT_EQ(log.size(), 1u) << text;
    const std::string line = std::string("[Config] Level5=") + text +
                             " in section Exp of .\\!Setup.txt is not a 32-bit number; the built-in 600 is used"
                             " (the file as it was is kept in .\\!Setup.txt.damaged-";
    EXPECT_EQ(log[0].substr(20, line.size()), line);
  }
  for (const char* quiet : {"0", ""}) {
    load_with_level5(quiet);
    EXPECT_TRUE(TakeMainLog().empty()) << quiet;
  }
}

TEST_F(ExpTables, AMissingLevelIsWrittenWithTheBuiltInValueNotTheLiveOne) {
  LoadConfig();
  // A dialog changed the live entry; its key was then deleted from the file.
  Config.NeedExps[4] = 12345;
  Config.HeroNeedExps[4] = 54321;
  ConfigIni.DeleteKey("Exp", "Level5");
  ConfigIni.DeleteKey("HeroExp", "Level5");
  LoadConfig();
  EXPECT_EQ(in_file("Exp", "Level5"), "600");
  EXPECT_EQ(in_file("HeroExp", "Level5"), "300");
  EXPECT_EQ(Config.NeedExps[4], 600);
  EXPECT_EQ(Config.HeroNeedExps[4], 300);
}

TEST_F(ExpTables, AReloadChangesOnlyTheEntryEditedInTheFile) {
  LoadConfig();
  Config.NeedExps[9] = 777;  // a dialog's value whose key stays in the file as it was
  ConfigIni.WriteString("HeroExp", "Level3", "4242");
  LoadConfig();
  EXPECT_EQ(Config.HeroNeedExps[2], 4242);
  EXPECT_EQ(Config.NeedExps[9], 6000);  // the file's value wins where the key exists
  EXPECT_EQ(Config.NeedExps[2], 300);
  EXPECT_EQ(Config.HeroNeedExps[3], 200);
}

TEST_F(ExpTables, TheSettingsBesideTheTablesFollowTheirRules) {
  dir_.write("!Setup.txt",
             "[Exp]\r\nKillMonExpMultiple=-1\r\nHighLevelKillMonFixExp=2\r\nUseFixExp=0\r\nAddExp=2000000\r\n"
             "BaseExp=abc\r\n");
  Config.nBaseExp = 5;  // the current value is what a bad key gets
  LoadConfig();
  EXPECT_EQ(in_file("Exp", "KillMonExpMultiple"), "1");
  EXPECT_EQ(Config.nKillMonExpMultiple, 1);
  EXPECT_TRUE(Config.boHighLevelKillMonFixExp);  // any value but 0
  EXPECT_FALSE(Config.boUseFixExp);
  EXPECT_EQ(Config.nAddExp, 2000000);
  EXPECT_EQ(in_file("Exp", "BaseExp"), "5");
  EXPECT_EQ(Config.nBaseExp, 5);
  // And they survive a restart.
  ResetConfigToDefaults();
  LoadConfig();
  EXPECT_FALSE(Config.boUseFixExp);
  EXPECT_EQ(Config.nAddExp, 2000000);
  EXPECT_EQ(Config.nBaseExp, 5);
}

TEST_F(ExpTables, AReloadWritesBackTheCurrentValueOfAScalarSetting) {
  LoadConfig();
  Config.nKillMonExpMultiple = 3;
  Config.boUseFixExp = false;
  ConfigIni.DeleteKey("Exp", "KillMonExpMultiple");
  ConfigIni.DeleteKey("Exp", "UseFixExp");
  LoadConfig();
  EXPECT_EQ(in_file("Exp", "KillMonExpMultiple"), "3");
  EXPECT_EQ(in_file("Exp", "UseFixExp"), "0");
}
