// The default scripts of the three built-in script NPCs: written when missing, never over a
// script the data set has.
#include "shared/system_scripts.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "support/main_log.h"
#include "support/work_dir.h"

namespace {

// Points the global configuration at a relative Envir directory for one test and puts it back
// afterwards. The scripts then land inside the work directory, where tests read them through dir_.
class SystemScriptsTest : public ::testing::Test {
protected:
  SystemScriptsTest() : saved_(Config) { Config.sEnvirDir = ".\\Envir\\"; }
  ~SystemScriptsTest() override {
    Config = saved_;
    ClearLogQueues();
  }
  std::vector<std::string> lines_of(const std::string& relative) { return split_lines(dir_.read(relative)); }

  WorkDir dir_;

private:
  TConfig saved_;
};

TEST(SystemNpcScripts, NamesDirectoriesAndFilesInTheirOrder) {
  const auto& s = SystemNpcScripts();
  EXPECT_STREQ(s[0].sName, "QManage");
  EXPECT_STREQ(s[0].sPath, "MapQuest_def\\");
  EXPECT_STREQ(s[0].sFileName, "QManage.txt");
  EXPECT_STREQ(s[1].sName, "QFunction");
  EXPECT_STREQ(s[1].sScriptName, "QFunction");
  EXPECT_STREQ(s[1].sPath, "Market_Def\\");
  // The file name carries a "-0" that the script name above does not have, so one cannot be used
  // for the other.
  EXPECT_STREQ(s[1].sFileName, "QFunction-0.txt");
  EXPECT_STREQ(s[2].sName, "RobotManage");
  EXPECT_STREQ(s[2].sPath, "Robot_def\\");
  EXPECT_STREQ(s[2].sFileName, "RobotManage.txt");
}

TEST_F(SystemScriptsTest, MissingDirectoriesAndScriptsAreMadeWithTheirDefaultLines) {
  // The login script shows the player its own full path, so the expected text depends on where the
  // work directory lies.
  const std::string manage_path = dir_.path() + "/Envir/MapQuest_def/QManage.txt";
  struct Case {
    const TSystemNpcScript& npc;
    const char* file;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {ManageNpcScript(),
       "Envir/MapQuest_def/QManage.txt",
       {";此脚为登录脚本，人物每次登录时都会执行此脚本，所有人物初始设置都可以放在此脚本中。"_gbk,
        ";修改脚本内容，可用@ReloadManage命令重新加载该脚本，不须重启程序。"_gbk, "[@Login]", "#if", "#act",
        "#say", "Lumora登录脚本运行成功，欢迎进入本游戏！！！\\ \\"_gbk, "<关闭/@exit> \\ \\"_gbk,
        "登录脚本文件位于: \\"_gbk, manage_path + "\\", "脚本内容请自行按自己的要求修改。"_gbk}},
      {FunctionNpcScript(), "Envir/Market_Def/QFunction-0.txt", {";此脚为功能脚本，用于实现各种与脚本有关的功能"_gbk}},
      {RobotNpcScript(), "Envir/Robot_def/RobotManage.txt", {";此脚为机器人专用脚本，用于机器人处理功能用的脚本。"_gbk}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(PrepareSystemScript(c.npc));
    // Splitting takes the line ends off, so this compares the texts alone and the ends need the
    // check below.
    EXPECT_EQ(lines_of(c.file), c.lines);
    // Each line ends with CR LF, the last one too.
    EXPECT_TRUE(dir_.read(c.file).ends_with("\r\n"));
  }
}

TEST_F(SystemScriptsTest, ThePathShownUsesSlashesOnly) {
  const auto lines = DefaultSystemScript(ManageNpcScript(), "D:\\Server\\Envir\\MapQuest_def\\QManage.txt");
  // Stops the test on a wrong size, since the next check reads index 9.
  ASSERT_EQ(lines.size(), 11u);
  // The backslashes inside the path become slashes; the one at the end belongs to the script line,
  // not to the path.
  EXPECT_EQ(lines[9], "D:/Server/Envir/MapQuest_def/QManage.txt\\");
}

TEST_F(SystemScriptsTest, AScriptOfTheDataSetIsLeftAsItIs) {
  // The directory found whatever its letter case, as data sets come from Windows.
  dir_.write("Envir/market_def/QFunction-0.txt", "[@WalkToField]\r\n#act\r\n");
  ASSERT_TRUE(PrepareSystemScript(FunctionNpcScript()));
  EXPECT_EQ(dir_.read("Envir/market_def/QFunction-0.txt"), "[@WalkToField]\r\n#act\r\n");
  // The script was found under market_def, so no second directory differing only in letter case
  // may appear beside it.
  EXPECT_FALSE(file_exists(dir_.file("Envir/Market_Def/QFunction-0.txt")));
}

TEST_F(SystemScriptsTest, AScriptThatCannotBeWrittenIsReportedAndLogged) {
  // A file where the directory should be.
  dir_.write("Envir/Robot_def", "not a directory");
  EXPECT_FALSE(PrepareSystemScript(RobotNpcScript()));
  // This check takes the queued lines off the log, so a second one for the same failure would find
  // nothing.
  EXPECT_TRUE(main_log_has("Robot_def"));
  // The others are not held back by it.
  EXPECT_TRUE(PrepareSystemScript(ManageNpcScript()));
}

}  // namespace
