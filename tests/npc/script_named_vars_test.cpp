// VAR, CALCVAR, LOADVAR, SAVEVAR and CHECKVAR on the player's and the server's named variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gbk.h"
#include "platform/path.h"
#include "script_fixture.h"
#include "shared/dynamic_var.h"
#include "shared/logs.h"

namespace {

// Runs script lines on named variables kept in two lists, HUMAN for the player and GLOBAL for the
// server, and checks the values, the main-log lines and the ini files that result. The fixture
// empties both lists before and after each test, so a test starts with no variable declared. Tests
// declare with VAR through act(), read or alter the variable through var(), then run the command
// under test. A refused command is recognised by exactly one log line, an accepted one by none.
class NamedVars : public ScriptTest {
protected:
  NamedVars() { clear(); }
  ~NamedVars() override { clear(); }
  // The lists hold bare pointers, so each variable is deleted before the list drops it. A pointer
  // taken from var() earlier is dead after this call.
  void clear() {
    for (const char* scope : {"HUMAN", "GLOBAL"}) {
      TListOf<TDynamicVar>* list = npc.GetNamedVarList(&player, scope, nullptr);
      for (int i = 0; i < list->Count(); ++i) delete (*list)[i];
      list->Clear();
    }
  }
  TDynamicVar* var(const char* scope, const char* name) {
    TListOf<TDynamicVar>* list = npc.GetNamedVarList(&player, scope, nullptr);
    // The comparison ignores case, so "score" finds a variable declared as Score. The result
    // points at the variable itself, which lets tests change nValue without a script.
    for (int i = 0; i < list->Count(); ++i)
      if (same_text((*list)[i]->sName, name)) return (*list)[i];
    return nullptr;
  }
  // The actions run; the main-log lines they wrote.
  std::vector<std::string> act(const std::string& lines) {
    // Drops lines left by earlier runs; otherwise the tests that count log lines would count those
    // too.
    TakeMainLog();
    run("#ACT\r\n" + lines);
    return TakeMainLog();
  }
};

TEST_F(NamedVars, VarDeclaresOnceInTheScopeItsWordBeginsWith) {
  // HUMANS begins with HUMAN, so Count lands in the player's list beside Score.
  EXPECT_TRUE(act("VAR Integer HUMAN Score 5\r\nVAR string GLOBAL Title abc\r\nVAR INTEGER HUMANS Count 2x").empty());
  ASSERT_NE(var("HUMAN", "score"), nullptr);
  EXPECT_EQ(var("HUMAN", "Score")->btKind, 1);
  EXPECT_EQ(var("HUMAN", "Score")->nValue, 5);
  EXPECT_EQ(var("GLOBAL", "Title")->btKind, 2);
  EXPECT_EQ(var("GLOBAL", "Title")->sValue, "abc");
  EXPECT_EQ(var("HUMAN", "Count")->nValue, 0);  // "2x" is no number
  EXPECT_EQ(var("HUMAN", "Count")->sValue, "2x");

  // The second declaration keeps the first variable with the value it has now.
  var("HUMAN", "Score")->nValue = 9;
  std::vector<std::string> log = act("VAR Integer HUMAN Score 5");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("[脚本错误] 变量Score已存在，变量类型:HUMAN 脚本命令:VAR"_gbk), std::string::npos) << log[0];
  EXPECT_EQ(var("HUMAN", "Score")->nValue, 9);
  // Two are Score and Count: Title is in the GLOBAL list, and the refused second Score added
  // nothing.
  EXPECT_EQ(npc.GetNamedVarList(&player, "HUMAN", nullptr)->Count(), 2);

  // HUM is shorter than the word HUMAN and so does not begin with it; the line is refused and
  // Other is not declared.
  log = act("VAR Integer HUM Other 1");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("变量类型错误，错误类型:HUM 当前支持类型(HUMAN、GUILD、GLOBAL)"_gbk), std::string::npos);
  EXPECT_EQ(act("VAR Integer GUILD Other 1").size(), 1u);  // no guild
  EXPECT_EQ(act("VAR Number HUMAN Other 1").size(), 1u);
  EXPECT_EQ(act("VAR Integer HUMAN").size(), 1u);
  EXPECT_EQ(var("HUMAN", "Other"), nullptr);
}

TEST_F(NamedVars, CalcVarAppliesItsOperatorAndRefusesWhatAnIntegerCannotHold) {
  struct Case {
    const char* line;
    int32_t start;
    int32_t want;
    bool error;
  };
  // Each row gives the line, the value A starts with, the value wanted and whether one log line is
  // due. A refused line leaves A as it was: 10 * 1000000000 is above 2147483647, and -2 -
  // 2147483647 is one below the smallest 32-bit value. The unknown operator % also leaves A alone,
  // but without a log line.
  const std::vector<Case> cases = {
      {"CALCVAR HUMAN A + 5", 10, 15, false},
      {"CALCVAR HUMAN A - 15", 10, -5, false},
      {"CALCVAR HUMAN A * 3", 10, 30, false},
      {"CALCVAR HUMAN A / 4", 10, 2, false},
      {"CALCVAR HUMAN A / 4", -10, -2, false},  // toward zero
      {"CALCVAR HUMAN A = 77", 10, 77, false},
      {"CALCVAR HUMAN A % 3", 10, 10, false},
      {"CALCVAR HUMAN A + GLOBAL B", 10, 10, false},   // B is a text: the operand is 0
      {"CALCVAR HUMAN A + GLOBAL N", 10, 17, false},   // N holds 7
      {"CALCVAR HUMAN A + 12 GLOBAL", 10, 22, false},  // 12 is digits: P5 is not looked at
      {"CALCVAR HUMAN A + GLOBAL", 10, 10, false},     // P5 empty: P4 as a number, 0
      {"CALCVAR HUMAN A + GLOBAL Missing", 10, 10, true},
      {"CALCVAR HUMAN A + HUM N", 10, 10, true},
      {"CALCVAR HUMAN Missing + 1", 10, 10, true},
      {"CALCVAR HUMAN A / 0", 10, 10, true},
      {"CALCVAR HUMAN A * 1000000000", 10, 10, true},
      {"CALCVAR HUMAN A - 2147483647", -2, -2, true},
      {"CALCVAR HUMAN A", 10, 10, true},
      {"CALCVAR HUMAN T + 1", 10, 10, false},  // a text target stays
  };
  for (const Case& c : cases) {
    // VAR keeps a variable that exists, so without this the second case would start from the first
    // one's leftovers.
    clear();
    act("VAR Integer HUMAN A 0\r\nVAR String HUMAN T x\r\nVAR String GLOBAL B 5\r\nVAR Integer GLOBAL N 7");
    var("HUMAN", "A")->nValue = c.start;
    const std::vector<std::string> log = act(c.line);
    EXPECT_EQ(var("HUMAN", "A")->nValue, c.want) << c.line;
    EXPECT_EQ(log.size(), c.error ? 1u : 0u) << c.line;
    EXPECT_EQ(var("HUMAN", "T")->sValue, "x") << c.line;
  }
}

TEST_F(NamedVars, SaveVarWritesOnlyIntoAFileThatExistsAndLoadVarReadsItBack) {
  act("VAR Integer HUMAN Score 5\r\nVAR String HUMAN Title "_gbk + "勇士"_gbk + "\r\nVAR Integer GLOBAL Count 3");
  // No such file: refused, and nothing created.
  EXPECT_EQ(act("SAVEVAR HUMAN Score vars.ini").size(), 1u);
  EXPECT_FALSE(file_exists(dir.path() + "/Envir/Npc_def/vars.ini"));

  // An empty file is enough: the save adds the section, named after the player or GLOBAL, and the
  // key.
  dir.write("Envir/Npc_def/vars.ini", "");
  EXPECT_TRUE(act("SAVEVAR HUMAN Score vars.ini\r\nSAVEVAR HUMAN Title vars.ini\r\nSAVEVAR GLOBAL Count vars.ini").empty());
  const std::string file = dir.read("Envir/Npc_def/vars.ini");
  EXPECT_NE(file.find("[Hero]"), std::string::npos) << file;
  EXPECT_NE(file.find("Score=5"), std::string::npos) << file;
  EXPECT_NE(file.find("Title=" + "勇士"_gbk), std::string::npos) << file;
  EXPECT_NE(file.find("[GLOBAL]"), std::string::npos) << file;
  EXPECT_NE(file.find("Count=3"), std::string::npos) << file;

  // Wiped in memory, so the values checked after the load can only come from the file.
  var("HUMAN", "Score")->nValue = 0;
  var("HUMAN", "Title")->sValue.clear();
  EXPECT_TRUE(act("LOADVAR HUMAN Score vars.ini\r\nLOADVAR HUMAN Title vars.ini").empty());
  EXPECT_EQ(var("HUMAN", "Score")->nValue, 5);
  EXPECT_EQ(var("HUMAN", "Title")->sValue, "勇士"_gbk);

  // A load overwrites even when the file has no usable value: "abc" gives 0 and the absent Title
  // gives an empty text, both without a log line.
  dir.write("Envir/Npc_def/vars.ini", "[Hero]\r\nScore=abc\r\n");
  EXPECT_TRUE(act("LOADVAR HUMAN Score vars.ini\r\nLOADVAR HUMAN Title vars.ini").empty());
  EXPECT_EQ(var("HUMAN", "Score")->nValue, 0);
  EXPECT_EQ(var("HUMAN", "Title")->sValue, "");  // missing key: empty
}

TEST_F(NamedVars, SaveAndLoadRefuseWhatCouldChangeAnotherFileOrKey) {
  act("VAR Integer HUMAN Score 5\r\nVAR String HUMAN Title a");
  dir.write("Envir/Npc_def/vars.ini", "");
  // This file exists, so the refusals below come from the path and not from a missing file.
  dir.write("Envir/other.ini", "");
  // A text with a line break would add a key of its own.
  var("HUMAN", "Title")->sValue = "x\r\nScore=999";
  EXPECT_EQ(act("SAVEVAR HUMAN Title vars.ini").size(), 1u);
  EXPECT_EQ(dir.read("Envir/Npc_def/vars.ini"), "");
  // Out of the NPC's directory.
  EXPECT_EQ(act("SAVEVAR HUMAN Score ../other.ini").size(), 1u);
  EXPECT_EQ(act("LOADVAR HUMAN Score ..\\other.ini").size(), 1u);
  EXPECT_EQ(dir.read("Envir/other.ini"), "");
  // Bad scope, missing variable, empty parameters.
  EXPECT_EQ(act("SAVEVAR HUM Score vars.ini").size(), 1u);
  EXPECT_EQ(act("LOADVAR HUMAN Nope vars.ini").size(), 1u);
  EXPECT_EQ(act("LOADVAR HUMAN").size(), 1u);
  // Still 5: a refused load leaves the variable, unlike a load whose key is missing.
  EXPECT_EQ(var("HUMAN", "Score")->nValue, 5);
}

TEST_F(NamedVars, CheckVarComparesAnIntegerVariableOnly) {
  act("VAR Integer HUMAN Score 5\r\nVAR String HUMAN Title 5");
  struct Case {
    const char* line;
    bool holds;
    bool error;
  };
  // The two flags keep a false answer apart from an error. Title holds the text "5" and still does
  // not equal 5, which is a plain false; an unknown scope, an unknown name or a missing operator
  // is false with one log line.
  const std::vector<Case> cases = {
      {"CHECKVAR HUMAN Score = 5", true, false},  {"CHECKVAR HUMAN Score > 4", true, false},
      {"CHECKVAR HUMAN Score < 5", false, false}, {"CHECKVAR HUMAN score = 5", true, false},
      {"CHECKVAR HUMANS Score = 5", true, false}, {"CHECKVAR HUMAN Title = 5", false, false},
      {"CHECKVAR HUM Score = 5", false, true},    {"CHECKVAR HUMAN Nope = 5", false, true},
      {"CHECKVAR HUMAN Score", false, true},
  };
  for (const Case& c : cases) {
    TakeMainLog();
    EXPECT_EQ(holds(c.line), c.holds) << c.line;
    EXPECT_EQ(TakeMainLog().size(), c.error ? 1u : 0u) << c.line;
  }
}

}  // namespace
