// Whole loads: reloads, the keys with rules of their own, and the edge cases of the settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "config_fixture.h"
#include "platform/edition.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_load.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "support/work_dir.h"

namespace {

class ConfigLoad : public ConfigFixture {
protected:
  void SetUp() override {
    set_edition(1);
    ConfigFixture::SetUp();
  }
  void TearDown() override {
    set_edition(1);
    ConfigFixture::TearDown();
    LogShowExceptionMsg = false;
  }
};

}  // namespace

TEST_F(ConfigLoad, AReloadWritesBackWhatADialogSetWhenItsKeyWasDeleted) {
  LoadConfig();
  // A dialog changes settings; someone deletes their keys from the files.
  Config.nHitIntervalTime = 1234;
  Config.sServerName = "Changed";
  Config.boNonPKServer = true;
  Config.dLevelValueOfTaosHPRate = 3.5;
  Config.sGuildChief = "Boss";
  ConfigIni.DeleteKey("Setup", "HitIntervalTime");
  ConfigIni.DeleteKey("Server", "ServerName");
  ConfigIni.DeleteKey("Server", "NonPKServer");
  ConfigIni.DeleteKey("Setup", "LevelValueOfTaosHPRate");
  StringIni.DeleteKey("Guild", "GuildChief");
  // And changes another key by hand.
  ConfigIni.WriteString("Setup", "RunIntervalTime", "555");
  LoadConfig();
  EXPECT_EQ(in_file("!Setup.txt", "Setup", "HitIntervalTime"), "1234");
  EXPECT_EQ(in_file("!Setup.txt", "Server", "ServerName"), "Changed");
  EXPECT_EQ(in_file("!Setup.txt", "Server", "NonPKServer"), "TRUE");
  EXPECT_EQ(in_file("!Setup.txt", "Setup", "LevelValueOfTaosHPRate"), "3.5");
  EXPECT_EQ(in_file("String.ini", "Guild", "GuildChief"), "Boss");
  EXPECT_EQ(Config.nHitIntervalTime, 1234);
  EXPECT_EQ(Config.sServerName, "Changed");
  EXPECT_TRUE(Config.boNonPKServer);
  EXPECT_EQ(Config.nRunIntervalTime, 555);
}

TEST_F(ConfigLoad, AReloadDoesNotHandOutItemSerialsAgain) {
  LoadConfig();
  ConfigIni.WriteInteger("Setup", "ItemNumber", 4000);
  LoadConfig();
  EXPECT_EQ(Config.nItemNumber, 4000);
  // Items made since the last save of the counters.
  Config.nItemNumber = 4100;
  Config.nItemNumberEx = 1073741900;
  LoadConfig();
  EXPECT_EQ(Config.nItemNumber, 4100);
  EXPECT_EQ(Config.nItemNumberEx, 1073741900);
  // The global script variables, in contrast, take the file's values.
  Config.GlobalVal[3] = 77;
  Config.GlobalStrVal[3] = "memory";
  LoadConfig();
  EXPECT_EQ(Config.GlobalVal[3], 0);
  EXPECT_EQ(Config.GlobalStrVal[3], "");
}

TEST_F(ConfigLoad, CastleFileFollowsTheCastleDirJustLoaded) {
  dir_.write("!Setup.txt", "[Share]\r\nCastleDir=D:\\Castle\\\r\n");
  LoadConfig();
  EXPECT_EQ(Config.sCastleFile, "D:\\Castle\\List.txt");
  EXPECT_EQ(in_file("!Setup.txt", "Share", "CastleFile"), "D:\\Castle\\List.txt");
  // A CastleFile that is there stays as it is.
  ConfigIni.WriteString("Share", "CastleDir", ".\\Other\\");
  ConfigIni.WriteString("Share", "CastleFile", ".\\Mine.txt");
  LoadConfig();
  EXPECT_EQ(Config.sCastleFile, ".\\Mine.txt");
  // Once it is gone again it is derived from the directory, not from the value in memory.
  ConfigIni.DeleteKey("Share", "CastleFile");
  LoadConfig();
  EXPECT_EQ(Config.sCastleFile, ".\\Other\\List.txt");
}

TEST_F(ConfigLoad, MinimizeIsTestedWrittenAndReadInSectionServer) {
  dir_.write("!Setup.txt", "[Server]\r\nMinimize=0\r\n");
  LoadConfig();
  EXPECT_FALSE(MinimizeOnStart);
  EXPECT_EQ(in_file("!Setup.txt", "Server", "Minimize"), "0");
  LoadConfig();
  EXPECT_EQ(in_file("!Setup.txt", "Server", "Minimize"), "0");

  dir_.write("!Setup.txt", "[Setup]\r\nMinimize=0\r\n");
  MinimizeOnStart = true;
  LoadConfig();
  EXPECT_TRUE(MinimizeOnStart);
  EXPECT_EQ(in_file("!Setup.txt", "Server", "Minimize"), "1");
  EXPECT_EQ(in_file("!Setup.txt", "Setup", "Minimize"), "0");
}

TEST_F(ConfigLoad, AServerNameThatWouldBreakTheLoginFramesIsRefused) {
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {{"North(1)", false}, {"North(1", true}, {"North/South", false}, {"Plain", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Config.sServerName;
    ConfigIni.WriteString("Server", "ServerName", c.name);
    ClearLogQueues();
    LoadConfig();
    if (c.taken) {
      EXPECT_EQ(Config.sServerName, c.name);
      EXPECT_TRUE(TakeMainLog().empty());
    } else {
      // The name held before stays: the built-in one at the first load, the last good one later.
      EXPECT_EQ(Config.sServerName, before);
      const auto log = TakeMainLog();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_NE(log[0].find(std::string("ServerName \"") + c.name + "\" refused"), std::string::npos);
    }
  }
}

TEST_F(ConfigLoad, TheMutinySpeedHasItsOwnKeyAndAFileWithoutItGivesThePower) {
  EXPECT_EQ(Config.nMasterDieMutinySpeed, 5);
  // A file written before the speed had its own key: the speed is the power, as it was read.
  ConfigIni.WriteInteger("Setup", "MasterDieMutinyPower", 7);
  LoadConfig();
  EXPECT_EQ(Config.nMasterDieMutinyPower, 7);
  EXPECT_EQ(Config.nMasterDieMutinySpeed, 7);
  EXPECT_EQ(in_file("!Setup.txt", "Setup", "MasterDieMutinySpeed"), "7");
  // From then on each keeps its own value.
  ConfigIni.WriteInteger("Setup", "MasterDieMutinySpeed", 3);
  LoadConfig();
  EXPECT_EQ(Config.nMasterDieMutinyPower, 7);
  EXPECT_EQ(Config.nMasterDieMutinySpeed, 3);
}

TEST_F(ConfigLoad, HeroNamesFallBackOnThePlayersNames) {
  dir_.write("!Setup.txt", "[Names]\r\nClothsWoman=Silk\r\nBasicDrug=Herb\r\nClothsMan=Wool\r\nWoodenSword=Stick\r\n");
  LoadConfig();
  EXPECT_EQ(Config.sHeroClothsWoman, "Silk");
  EXPECT_EQ(Config.sHeroBasicDrug, "Herb");
  EXPECT_EQ(in_file("!Setup.txt", "HeroNames", "ClothsWoman"), "Silk");
  EXPECT_EQ(in_file("!Setup.txt", "HeroNames", "BasicDrug"), "Herb");
  // The other two keep the hero's own value.
  EXPECT_EQ(Config.sHeroClothsMan, "布衣(男)"_gbk);
  EXPECT_EQ(Config.sHeroWoodenSword, "木剑"_gbk);
  EXPECT_EQ(in_file("!Setup.txt", "HeroNames", "ClothsMan"), "布衣(男)"_gbk);
}

TEST_F(ConfigLoad, TheHerosSwitchesAreHeldApartFromThePlayers) {
  dir_.write("!Setup.txt", "[Setup]\r\nDieScatterBag=1\r\nWarrorAttackTime=900\r\n[HeroSetup]\r\nDieScatterBag=0\r\n");
  LoadConfig();
  EXPECT_TRUE(Config.boDieScatterBag);
  EXPECT_FALSE(Config.boHeroDieScatterBag);
  EXPECT_EQ(Config.nWarrorAttackTime, 900);
  EXPECT_EQ(Config.nHeroWarrorAttackTime, 1200);
}

TEST_F(ConfigLoad, EdgeCasesOfTheSettingLists) {
  const struct {
    const char* name;
    std::string setup_file;
    std::function<void()> check;
  } cases[] = {
      {"negative port", "[Server]\r\nGatePort=-1\r\nDBPort=abc\r\n",
       [] {
         EXPECT_EQ(Config.nGatePort, 5000);
         EXPECT_EQ(Config.nDBPort, 6000);
       }},
      {"negative budget", "[Server]\r\nHumLimit=-30\r\n", [] { EXPECT_EQ(HumLimit, 30); }},
      {"long Zuma1", "[Names]\r\nZuma1=" + "祖玛卫士祖玛卫士"_gbk + "\r\n",
       [] { EXPECT_EQ(Config.sZuma1.str(), "祖玛卫士祖玛卫"_gbk); }},
      {"BonusAbilofWarrDC of 70000", "[Setup]\r\nBonusAbilofWarrDC=70000\r\n",
       [] { EXPECT_EQ(Config.BonusAbilofWarr.DC, 4464); }},
      {"zero rate", "[Setup]\r\nLevelValueOfWarrHPRate=0\r\n",
       [] { EXPECT_DOUBLE_EQ(Config.dLevelValueOfWarrHPRate, 4.0); }},
      {"family keys", "[Setup]\r\nDressDCAddRate=-1\r\nDressMCAddRate=0\r\n",
       [] {
         EXPECT_EQ(Config.nDressDCAddRate, 40);
         EXPECT_EQ(Config.nDressMCAddRate, 0);
       }},
      {"flag words of 2",
       "[Setup]\r\nAddUserItemNewValue=2\r\nLimitSwordLong=2\r\nBBMonAutoChangeColor=2\r\nControlWalkHit=2\r\n"
       "GMRunAll=2\r\nSendCustemMsg=2\r\n",
       [] {
         EXPECT_FALSE(Config.boAddUserItemNewValue);
         EXPECT_TRUE(Config.boLimitSwordLong);
         EXPECT_FALSE(Config.boBBMonAutoChangeColor);
         EXPECT_FALSE(Config.boControlWalkHit);
         EXPECT_TRUE(Config.boGMRunAll);
         EXPECT_FALSE(Config.boSendCustemMsg);
       }},
      {"copy bag lists", "[Setup]\r\nCopyHumBagItems2=A,B\r\n",
       [] {
         EXPECT_EQ(Config.sCopyHumBagItems2, "A,B");
         EXPECT_EQ(Config.sCopyHumBagItems1, "超级金创药,超级魔法药"_gbk);
       }},
      {"free delay", "[Setup]\r\nHumanFreeDelayTime=60000\r\n", [] { EXPECT_EQ(Config.nHumanFreeDelayTime, 60000); }},
      {"colour of 256", "[Setup]\r\nHearMsgFColor=256\r\n", [] { EXPECT_EQ(Config.btHearMsgFColor, 0); }},
      {"war hour without range test", "[Setup]\r\nStartCastlewarTime=25\r\nCastleTaxRate=-2\r\n",
       [] {
         EXPECT_EQ(Config.nStartCastlewarTime, 25);
         EXPECT_EQ(Config.nCastleTaxRate, 5);
       }},
      {"script variables", "[Setup]\r\nGlobalStrVal5=\r\nGlobalVal7=-3\r\nGlobalVal8=12\r\n",
       [] {
         EXPECT_EQ(Config.GlobalStrVal[5], "");
         EXPECT_EQ(Config.GlobalVal[7], 0);
         EXPECT_EQ(Config.GlobalVal[8], 12);
       }},
      {"exception lines", "[Setup]\r\nShowExceptionMsg=1\r\n", [] { EXPECT_TRUE(LogShowExceptionMsg.load()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    ResetConfigToDefaults();
    dir.write("!Setup.txt", c.setup_file);
    LoadConfig();
    c.check();
  }
  // What stays in the file where the setting keeps only part of it, or where the value is not
  // configurable.
  WorkDir dir;
  ResetConfigToDefaults();
  dir.write("!Setup.txt", "[Names]\r\nZuma1=" + "祖玛卫士祖玛卫士"_gbk + "\r\n[Setup]\r\nGlobalStrVal5=\r\nGlobalVal7=-3\r\n");
  Config.GlobalVal[7] = 9;
  LoadConfig();
  EXPECT_EQ(in_file("!Setup.txt", "Names", "Zuma1"), "祖玛卫士祖玛卫士"_gbk);
  EXPECT_EQ(in_file("!Setup.txt", "Setup", "GlobalStrVal5"), "");
  EXPECT_EQ(in_file("!Setup.txt", "Setup", "GlobalVal7"), "9");
  EXPECT_EQ(Config.GlobalVal[7], 9);
}

TEST_F(ConfigLoad, AValueCutToItsWidthIsReportedOnceNamingTheKey) {
  dir_.write("!Setup.txt", "[Setup]\r\nSlaveColor2=300\r\n");
  ClearLogQueues();
  LoadConfig();
  EXPECT_EQ(Config.SlaveColor[2], 44);
  int lines = 0;
  for (const std::string& line : TakeMainLog()) lines += line.find("SlaveColor2") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(ConfigLoad, AFileThatIsNoIniFileIsReportedWithTheLinesNotUnderstood) {
  // 70 KB of random bytes where the configuration should be.
  dir_.write("!Setup.txt", noise_bytes(70 * 1024, 12345));
  dir_.write("String.ini", "\xEF\xBB\xBF[String]\r\nStartNoticeMsg=Welcome\r\n; a comment\r\n\r\nno equals sign\r\n");
  size_t expected = 0;
  {
    TIniFile probe(".\\!Setup.txt");
    expected = probe.UnreadLineCount();
  }
  ASSERT_GT(expected, 100u);
  ClearLogQueues();
  LoadConfig();
  std::vector<std::string> reports;
  for (const std::string& line : TakeMainLog())
    if (line.find("not understood") != std::string::npos) reports.push_back(line.substr(20));
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "[Config] .\\!Setup.txt: " + std::to_string(expected) +
                             " lines are not understood (neither [section], key=value nor ;comment) and ignored",
                         // A byte-order mark hides the section header, which leaves its key outside any section.
                         "[Config] .\\String.ini: 3 lines are not understood (neither [section], key=value nor "
                         ";comment) and ignored"}));
  // The defaults are what the server runs on, as before.
  EXPECT_EQ(Config.nGatePort, 5000);
}

TEST_F(ConfigLoad, ARefusedWriteStopsTheLoadWithTheFilesError) {
  // A directory where !Setup.txt should be: it can be neither read nor replaced.
  ASSERT_EQ(::mkdir("!Setup.txt", 0755), 0);
  dir_.write("String.ini", "[String]\r\nStartNoticeMsg=Welcome\r\n[Guild]\r\nGuildNotice=Notice\r\n");
  Config.sServerName = "Before";
  try {
    LoadConfig();
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_STREQ(e.what(), "Unable to write to .\\!Setup.txt");
  }
  // The first write to !Setup.txt is the experience loader's. What was read before it (the
  // message texts, the command table) keeps its new values and reached its file; the rest
  // (section Guild and everything after) keeps its old values.
  EXPECT_EQ(StringIniTexts.sStartNoticeMsg.text(), "Welcome");
  EXPECT_EQ(in_file("String.ini", "String", "YouMurderedMsg"), "你犯了谋杀罪！！！"_gbk);
  EXPECT_EQ(in_file("Command.ini", "Permission", "GMRedMsgCmd"), "6");
  EXPECT_EQ(Config.sGuildNotice, "公告"_gbk);
  EXPECT_EQ(in_file("String.ini", "Guild", "GuildChief"), std::nullopt);
  EXPECT_EQ(Config.sServerName, "Before");
}

TEST_F(ConfigLoad, TheFirstLoadBringsTheDefaultsInLineWithTheEdition) {
  // The record exists before the program sets its edition.
  set_edition(1);
  ResetConfigToDefaults();
  set_edition(2);
  LoadConfig();
  EXPECT_EQ(Config.sServerName, "ktest");
  EXPECT_EQ(in_file("!Setup.txt", "Names", "WoodenSword"), "WoodenSword");
}
