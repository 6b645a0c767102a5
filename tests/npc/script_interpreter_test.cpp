// The interpreter: which script a label runs in, blocks and their branches, BREAK, the say-now
// text, the jump limit and the nesting guard, the say text's tags and links, P0-P9 across NPCs,
// a script reload under a player, the variables' operand forms (EQUAL, MOV) and INC, DEC, SUM.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "actors/actor_messages.h"
#include "guilds/guild.h"
#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "npc/script_loader.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/dynamic_var.h"
#include "support/work_dir.h"

namespace {

// An NPC that counts the tags it is offered and knows one: "$NAME".
struct TagNpc : TNormNpc {
  // The count goes up before the tag is looked at, so tags nobody answers are counted too. Passing
  // the rest on to TNormNpc keeps the built-in tags such as <$LEVEL> and <$USERNAME> working in
  // the MOV tests.
  TTagResult TagValue(TPlayObject* PlayObject, std::string_view sTag) override {
    ++offered;
    if (sTag == "$NAME") return TTagResult::Value(PlayObject->sCharName.str());
    return TNormNpc::TagValue(PlayObject, sTag);
  }
  int offered = 0;
};

// Each test gets a fresh directory, NPC and player. A test writes a script with load, starts it
// with Click or GotoLable, then reads the player's variables or says(). The script directory is
// relative, so what load writes under Envir/ is what LoadScriptFile opens. The members are
// destroyed in reverse order: the player goes before the NPC, and the directory last.
class Interpreter : public ActorTest {
protected:
  Interpreter() {
    Config.sEnvirDir = ".\\Envir\\";
    player.sCharName = "Hero";
  }

  // Loads the script text into the NPC as its file.
  void load(TNormNpc& npc, const std::string& name, const std::string& text) {
    // The name serves twice: it is the file's name, and it is the part before the slash in the
    // sent text ("V/second"), so the expected strings depend on it. ClearScript runs before the
    // load, so that tests that load case after case into one NPC start from no scripts.
    npc.sCharName = name;
    npc.ClearScript();
    dir.write("Envir/Npc_def/" + name + ".txt", text);
    LoadScriptFile(&npc, "Npc_def\\", name, false);
  }

  // The dialog texts queued to the player, each with whether it went to the head of the queue.
  std::vector<std::string> says() {
    // Reading takes the messages off the player's queue, so a second call returns only what was
    // said since. Messages other than RM_MERCHANTSAY are taken and dropped as well; a test that
    // cares about the order among different messages has to use take_messages itself.
    std::vector<std::string> out;
    for (const TProcessMessage& m : take_messages(&player))
      if (m.wIdent == RM_MERCHANTSAY) out.push_back(m.sText);
    return out;
  }

  WorkDir dir;
  TagNpc npc;
  TPlayObject player;
};

// Both scripts hold @main and @next. The click runs the second script's @main and the player stays
// tied to that script, so the later @next gives "two"; a search from the first script would give
// "one".
TEST_F(Interpreter, TwoMainScriptsRunTheSecondAndItsLabelsAreLookedUpThere) {
  load(npc, "V",
       "[@main]\r\nfirst <go/@next>\r\n[@next]\r\none\r\n"
       "{Quest 2\r\n[@main]\r\nsecond <go/@next>\r\n[@next]\r\ntwo\r\n");
  npc.Click(&player);
  EXPECT_EQ(says(), std::vector<std::string>{"V/second <go/@next>"});
  npc.GotoLable(&player, "@next", false);
  EXPECT_EQ(says(), std::vector<std::string>{"V/two"});
}

// In the first script @main is the third section, which is enough when no later script begins with
// @main. The second case shows the limit: there @main stands behind [@x] in the later script, so
// "first" is said.
TEST_F(Interpreter, MainIsChosenInTheFirstScriptHoldingItUnlessALaterOneBeginsWithIt) {
  struct Case {
    const char* second;
    const char* want;
  };
  const Case cases[] = {
      {"[@main]\r\nsecond\r\n", "V/second"},
      {"[@x]\r\nx\r\n[@main]\r\nsecond\r\n", "V/first"},
  };
  for (const Case& c : cases) {
    load(npc, "V", std::string("[@a]\r\na\r\n[@b]\r\nb\r\n[@main]\r\nfirst\r\n{Quest 2\r\n") + c.second);
    npc.Click(&player);
    EXPECT_EQ(says(), std::vector<std::string>{c.want}) << c.second;
  }
}

// BREAK does not cut its own action list short: INC D1 after it still runs, and the block's own
// #SAY text is still sent. What it prevents is the next block, whose action would have set D2 and
// whose text would have been added to the dialog.
TEST_F(Interpreter, BreakLetsTheListRunOnButStopsTheLaterBlocks) {
  load(npc, "V",
       "[@main]\r\n#IF\r\n#ACT\r\nBREAK\r\nINC D1 1\r\n#SAY\r\nfirst\r\n"
       "#IF\r\n#ACT\r\nINC D2 1\r\n#SAY\r\nsecond\r\n");
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[1], 1) << "the action after BREAK ran";
  EXPECT_EQ(player.nDVal[2], 0) << "the next block did not";
  EXPECT_EQ(says(), std::vector<std::string>{"V/first"});
}

// The two clicks sit on either side of the bound: level 9 fails CHECKLEVEL 10 and level 10 passes
// it. D1 and D2 both end at 1, which shows that each click ran the actions of one branch and not
// of the other.
TEST_F(Interpreter, TheElseBranchRunsWhenAConditionFails) {
  load(npc, "V",
       "[@main]\r\n#IF\r\nCHECKLEVEL 10\r\n#ACT\r\nINC D1 1\r\n#SAY\r\nhigh\r\n#ELSEACT\r\nINC D2 1\r\n#ELSESAY\r\n"
       "low\r\n");
  player.Ability.Level = 9;
  npc.Click(&player);
  EXPECT_EQ(says(), std::vector<std::string>{"V/low"});
  player.Ability.Level = 10;
  npc.Click(&player);
  EXPECT_EQ(says(), std::vector<std::string>{"V/high"});
  EXPECT_EQ(player.nDVal[1], 1);
  EXPECT_EQ(player.nDVal[2], 1);
}

// PLAYDICE makes its block's text go out at once. "rolled" is put before the message that was
// already waiting, then comes message 10500, and the closing dialog at the tail repeats the first
// text joined with the second block's. The label given to PLAYDICE is kept on the player in
// sPendingLabel.
TEST_F(Interpreter, ASayNowBlockIsSentAtTheHeadAtOnceAndAgainAtTheEnd) {
  load(npc, "V", "[@main]\r\n#IF\r\n#ACT\r\nPLAYDICE 2 @done\r\n#SAY\r\nrolled\r\n#IF\r\n#SAY\r\n more\r\n");
  player.SendMsg(nullptr, RM_GOLDCHANGED, 0, 0, 0, 0, "");  // already waiting
  npc.Click(&player);
  const std::vector<TProcessMessage> queue = take_messages(&player);
  ASSERT_EQ(queue.size(), 4u);
  EXPECT_EQ(queue[0].wIdent, RM_MERCHANTSAY);
  EXPECT_EQ(queue[0].sText, "V/rolled");
  EXPECT_EQ(queue[1].wIdent, RM_GOLDCHANGED);
  EXPECT_EQ(queue[2].wIdent, 10500);
  EXPECT_EQ(queue[3].sText, "V/rolledmore");
  EXPECT_EQ(player.sPendingLabel, "@done");
}

// The jump from @main is the first of the 30, so @loop runs 30 times and D0 is 30. The 30th run
// asks for a 31st jump, is refused and never reaches INC D1. The other 29 runs each resume after
// their GOTO once the inner run returns, which gives D1 = 29.
TEST_F(Interpreter, TheJumpAfterTheLimitIsRefusedAndEndsItsList) {
  load(npc, "V", "[@main]\r\n#ACT\r\nGOTO @loop\r\n[@loop]\r\n#ACT\r\nINC D0 1\r\nGOTO @loop\r\nINC D1 1\r\n");
  Config.nScriptGotoCountLimit = 30;
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[0], 30) << "30 jumps ran";
  EXPECT_EQ(player.nDVal[1], 29) << "the run whose jump was refused ended its list";
  EXPECT_TRUE(logged("[脚本死循环] NPC:V 位置:(0:0) 命令:GOTO @loop"_gbk));
  // A click counts afresh.
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[0], 60);
}

// The jump limit is set so high that the nesting guard has to act first. D0 goes up once for each
// run of @main, the click's own run included, so it equals the guard's depth. GOQUEST is held by
// the same guard as GOTO, and its log line names the label it jumps to.
TEST_F(Interpreter, NestedLabelsStopAtTheGuardWhateverTheLimit) {
  struct Case {
    const char* script;
    const char* line;
  };
  const Case cases[] = {
      {"[@main]\r\n#ACT\r\nINC D0 1\r\nGOTO @main\r\n", "命令:GOTO @main"},
      {"{Quest 1\r\n[@main]\r\n#ACT\r\nINC D0 1\r\nGOQUEST 1\r\n", "命令:GOQUEST @main"},
  };
  Config.nScriptGotoCountLimit = 100000;
  for (const Case& c : cases) {
    load(npc, "V", c.script);
    // The player is shared by the cases and D variables survive a click, so the count has to start
    // from zero each time.
    player.nDVal[0] = 0;
    npc.Click(&player);
    EXPECT_EQ(player.nDVal[0], kScriptNestingLimit) << c.script;
    EXPECT_TRUE(logged(to_gbk(c.line))) << c.script;
  }
}

// The depth guard alone does not bound this script, because each level starts three more runs when
// the one before returns. The budget is counted over the whole tree below the click. INC D0 is the
// first action of each run, so D0 is the number of runs made.
TEST_F(Interpreter, ALabelStartingSeveralNestedRunsStopsAtTheBudgetOfTheOutermostRun) {
  // Three nested runs a level would make 3^50 runs within the depth allowed.
  load(npc, "V", "{Quest 1\r\n[@main]\r\n#ACT\r\nINC D0 1\r\nGOQUEST 1\r\nGOQUEST 1\r\nGOQUEST 1\r\n");
  player.nDVal[0] = 0;
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[0], kScriptNestedRunBudget);
  EXPECT_TRUE(logged(to_gbk("命令:GOQUEST @main")));
  player.nDVal[0] = 0;
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[0], kScriptNestedRunBudget) << "the next click has a budget of its own";
}

// With a limit of 1, the single jump from @t to @u uses up the whole allowance. The second
// GotoLable comes after the first run has ended, so its jump is allowed again; a count carried
// over would leave D0 at 1.
TEST_F(Interpreter, ARunStartedOutsideAnyRunCountsItsJumpsAfresh) {
  load(npc, "V", "[@t]\r\n#ACT\r\nGOTO @u\r\n[@u]\r\n#ACT\r\nINC D0 1\r\n");
  Config.nScriptGotoCountLimit = 1;
  npc.GotoLable(&player, "@t", false);
  npc.GotoLable(&player, "@t", false);
  EXPECT_EQ(player.nDVal[0], 2) << "a second trigger's jump still runs";
}

// The text holds 102 tags, <$NAME> and 101 times <x>, so one tag goes past the limit and is not
// offered. <$NAME> stands first and is therefore among those replaced.
TEST_F(Interpreter, OnlyTheFirst101TagsAreOfferedAndValueTagsAreReplaced) {
  std::string text = "<$NAME>";
  for (int i = 1; i < 102; ++i) text += "<x>";
  load(npc, "V", "[@main]\r\n" + text + "\r\n");
  npc.Click(&player);
  EXPECT_EQ(npc.offered, 101);
  const auto sent = says();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 6), "V/Hero");
}

// With true as the last argument, GotoLable treats the label as the player's choice and checks it:
// @a is allowed because the dialog held a link to it, @c because TRUE after its label frees it,
// and @b has neither. With false that check is skipped, but a label no section has still says
// nothing.
TEST_F(Interpreter, TheOfferedLabelsAndFreeJumpsDecideWhatAChoiceRuns) {
  load(npc, "V", "[@main]\r\n<a/@a>\r\n[@a]\r\nA\r\n[@b]\r\nB\r\n[@c] TRUE\r\nC\r\n[@main2]\r\n");
  npc.Click(&player);
  // Takes away the click's own dialog, so that the checks below see only what the jumps said.
  says();
  EXPECT_TRUE(player.CanGotoLabel("@a"));
  EXPECT_FALSE(player.CanGotoLabel("@b"));
  npc.GotoLable(&player, "@b", true);
  EXPECT_TRUE(says().empty()) << "an unoffered label without a free jump";
  npc.GotoLable(&player, "@c", true);
  EXPECT_EQ(says(), std::vector<std::string>{"V/C"});
  npc.GotoLable(&player, "@nowhere", false);
  EXPECT_TRUE(says().empty());
}

// P variables live in the player's nVal and D variables in nDVal. Two clicks on one NPC build P0
// up to 2. The click on the other NPC clears P0 before its script runs, so P1 is 1 from that
// script's own INC.
TEST_F(Interpreter, PVariablesStayWithOneNpcAndAreClearedForAnother) {
  TagNpc other;
  load(npc, "V", "[@main]\r\n#ACT\r\nINC P0 1\r\n");
  load(other, "W", "[@main]\r\n#ACT\r\nINC P1 1\r\n");
  npc.Click(&player);
  npc.Click(&player);
  EXPECT_EQ(player.nVal[0], 2);
  player.nDVal[3] = 7;
  other.Click(&player);
  EXPECT_EQ(player.nVal[0], 0);
  EXPECT_EQ(player.nVal[1], 1);
  EXPECT_EQ(player.nDVal[3], 7) << "D keeps its value";
}

// The player does not keep a script alive: CurScript expires when the NPC drops its scripts in
// load. The next @x is then looked up from the first script again, which gives "new first",
// although the player had been in Quest 2.
TEST_F(Interpreter, AfterAReloadTheOldScriptIsNotUsed) {
  load(npc, "V", "[@x]\r\nfirst\r\n{Quest 2\r\n[@main]\r\nsecond\r\n[@x]\r\nsecond x\r\n");
  npc.Click(&player);
  npc.GotoLable(&player, "@x", false);
  EXPECT_EQ(says(), (std::vector<std::string>{"V/second", "V/second x"}));
  load(npc, "V", "[@x]\r\nnew first\r\n{Quest 2\r\n[@main]\r\nnew second\r\n[@x]\r\nnew second x\r\n");
  EXPECT_TRUE(player.CurScript.expired());
  npc.GotoLable(&player, "@x", false);
  EXPECT_EQ(says(), std::vector<std::string>{"V/new first"});
}

// An operand that cannot be read makes the condition fail; it is not taken as 0. "HUMAN Missing 0"
// and "HUMAN Title 0" would both hold otherwise, as Title is a text variable whose number is 0. S1
// holds "5" and still does not equal 5. HUMANS is accepted for HUMAN, while the shorter HUM is
// not.
TEST_F(Interpreter, TheComparisonsReadTheirOperandForms) {
  player.DynamicVarList.Add(new TDynamicVar{"Score", 1, 5, ""});
  player.DynamicVarList.Add(new TDynamicVar{"Title", 2, 0, "x"});
  player.nMVal[1] = 5;
  player.nMVal[2] = 6;
  player.sSVal[1] = "5";
  struct Case {
    const char* line;
    bool holds;
  };
  const Case cases[] = {
      {"EQUAL HUMAN Score M1", true},   {"EQUAL HUMAN Score 5", true},    {"EQUAL M1 M2", false},
      {"SMALL M1 M2", true},            {"LARGE M2 M1", true},            {"EQUAL M1 HUMAN Score", true},
      {"EQUAL M1 5", true},             {"EQUAL HUMAN Title 0", false},   {"EQUAL HUMAN Missing 0", false},
      {"EQUAL S1 5", false},            {"EQUAL M1 S1", false},           {"EQUAL GUILD Score 5", false},
      {"EQUAL M1 HUMAN", false},        {"EQUAL M1 abc", false},          {"EQUAL HUMANS Score 5", true},
      {"EQUAL HUM Score 5", false},
  };
  for (const Case& c : cases) {
    load(npc, "V", std::string("[@main]\r\n#IF\r\n") + c.line + "\r\n#SAY\r\nyes\r\n#ELSESAY\r\nno\r\n");
    npc.Click(&player);
    EXPECT_EQ(says(), std::vector<std::string>{c.holds ? "V/yes" : "V/no"}) << c.line;
  }
}

// The value has to suit the target. A name that exists with the other kind counts as missing: "MOV
// HUMAN Text 3" reports Text as not existing, since a number looks for a number variable. S1 takes
// 17 as text, but M1 refuses S2. Without a guild the guild point tags give -1, and a GUILD
// variable is reported missing.
TEST_F(Interpreter, MovStoresByItsEightFormsAndNamesWhatIsMissing) {
  const std::string missing = "[脚本错误] 变量Nope不存在，变量类型:HUMAN 脚本命令:MOV"_gbk;
  struct Case {
    const char* line;
    const char* var;  // the variable looked at afterwards
    const char* want;
    std::string error;  // a part of the error line, or empty
  };
  const std::vector<Case> cases = {
      {"MOV HUMAN Num <$LEVEL>", "Num", "12", ""},
      {"MOV HUMAN Text <$USERNAME>", "Text", "Hero", ""},
      {"MOV HUMAN Num M5", "Num", "9", ""},
      {"MOV HUMAN Num 44", "Num", "44", ""},
      {"MOV HUMAN Text words", "Text", "words", ""},
      {"MOV HUMAN Nope 1", "", "", missing},
      {"MOV HUMAN Text 3", "", "", "[脚本错误] 变量Text不存在，变量类型:HUMAN"_gbk},
      {"MOV M1 <$LEVEL>", "M1", "12", ""},
      {"MOV S1 <$USERNAME>", "S1", "Hero", ""},
      {"MOV M1 M5", "M1", "9", ""},
      {"MOV M1 HUMAN Num", "M1", "0", ""},
      {"MOV M1 HUMAN Nope", "", "", missing},
      {"MOV M1 17", "M1", "17", ""},
      {"MOV S1 17", "S1", "17", ""},
      {"MOV M1 <$NOTATAG>", "", "", "[脚本错误]  脚本命令:MOV"_gbk},
      {"MOV M1 S2", "", "", "[脚本错误]  脚本命令:MOV"_gbk},
      {"MOV X1 1", "", "", "[脚本错误]  脚本命令:MOV"_gbk},
      {"MOV M1 <$CREDITPOINT>", "M1", "7", ""},
      {"MOV S1 <$IPLOCAL>", "S1", "Town", ""},
      {"MOV S1 <$LOGINTIME>", "S1", "2026-12-31 23:00:00", ""},
      {"MOV S1 <$DATETIME>", "S1", "2027年1月1日,星期五,04:30:00"_gbk.c_str(), ""},
      {"MOV HUMAN Text <$DATETIME>", "Text", "2027年1月1日,星期五,04:30:00"_gbk.c_str(), ""},
      {"MOV M1 <$GUILDBUILDPOINT>", "M1", "-1", ""},
      {"MOV M1 <$GUILDFLOURISHPOINT>", "M1", "-1", ""},
      {"MOV GUILD Score 5", "", "", "[脚本错误] 变量Score不存在，变量类型:GUILD 脚本命令:MOV"_gbk},
  };
  clock.set_now(EncodeDateTime({2027, 1, 1, 4, 30, 0}));
  player.btRenownPoints = 7;
  player.sIPLocation = "Town";
  player.dLogonTime = EncodeDateTime({2026, 12, 31, 23, 0, 0});
  for (const Case& c : cases) {
    // The list holds raw pointers, so the variables are deleted before Clear drops the pointers.
    // Num and Text are then added in this order in every case, because the checks below read them
    // as entries 0 and 1.
    for (int i = 0; i < player.DynamicVarList.Count(); ++i) delete player.DynamicVarList[i];
    player.DynamicVarList.Clear();
    player.DynamicVarList.Add(new TDynamicVar{"Num", 1, 0, ""});
    player.DynamicVarList.Add(new TDynamicVar{"Text", 2, 0, ""});
    player.Ability.Level = 12;
    player.nMVal[1] = 0;
    player.nMVal[5] = 9;
    player.sSVal[1].clear();
    player.sSVal[2] = "text";
    load(npc, "V", std::string("[@main]\r\n#ACT\r\n") + c.line + "\r\n");
    // Drops what was logged up to and including the load, so that the lines taken after the click
    // come from running the MOV.
    TakeMainLog();
    npc.Click(&player);
    const std::vector<std::string> lines = TakeMainLog();
    if (c.error.empty()) {
      EXPECT_TRUE(lines.empty()) << c.line << ": " << (lines.empty() ? "" : lines[0]);
    } else {
      // A failing MOV must log exactly one line. Nothing is compared after that, since these cases
      // name no variable to look at.
      ASSERT_EQ(lines.size(), 1u) << c.line;
      EXPECT_NE(lines[0].find(c.error), std::string::npos) << c.line << ": " << lines[0];
      continue;
    }
    const std::string var = c.var;
    std::string got;
    if (var == "M1") got = std::to_string(player.nMVal[1]);
    if (var == "S1") got = player.sSVal[1];
    if (var == "Num") got = std::to_string(player.DynamicVarList[0]->nValue);
    if (var == "Text") got = player.DynamicVarList[1]->sValue;
    EXPECT_EQ(got, c.want) << c.line;
  }
}

// GUILD and GUILDS both reach the guild's own NamedVars. The actions run in order, so the last MOV
// reads back the 5 that the first one stored. GetNamedVarList takes the scope in either case and
// hands back the guild's name as the section.
TEST_F(Interpreter, TheGuildScopeAndTheGuildPointsAreThoseOfThePlayersGuild) {
  TGUild guild("Blades");
  guild.NamedVars.Add(new TDynamicVar{"Score", 1, 0, ""});
  guild.NamedVars.Add(new TDynamicVar{"Motto", 2, 0, ""});
  guild.nBuildPoint = 11;
  guild.nAurae = 12;
  guild.nStability = 13;
  guild.nFlourishing = 14;
  player.MyGuild = &guild;
  load(npc, "V",
       "[@main]\r\n#ACT\r\nMOV GUILD Score 5\r\nMOV GUILDS Motto hold\r\nMOV M1 <$GUILDBUILDPOINT>\r\n"
       "MOV M2 <$GUILDAURAEPOINT>\r\nMOV M3 <$GUILDSTABILITYPOINT>\r\nMOV M4 <$GUILDFLOURISHPOINT>\r\n"
       "MOV M5 GUILD Score\r\n");
  TakeMainLog();
  npc.Click(&player);
  EXPECT_TRUE(TakeMainLog().empty());
  load(npc, "V", "[@main]\r\n#IF\r\nEQUAL GUILD Score 5\r\n#SAY\r\nyes\r\n#ELSESAY\r\nno\r\n");
  npc.Click(&player);
  EXPECT_EQ(says(), std::vector<std::string>{"V/yes"});
  EXPECT_EQ(guild.NamedVars[0]->nValue, 5);
  EXPECT_EQ(guild.NamedVars[1]->sValue, "hold");
  EXPECT_EQ((std::vector<int32_t>{player.nMVal[1], player.nMVal[2], player.nMVal[3], player.nMVal[4], player.nMVal[5]}),
            (std::vector<int32_t>{11, 12, 13, 14, 5}));
  std::string section;
  EXPECT_EQ(npc.GetNamedVarList(&player, "guild", &section), &guild.NamedVars);
  EXPECT_EQ(section, "Blades");
  EXPECT_TRUE(player.DynamicVarList.Count() == 0) << "the player's own list is not the guild's";
  // Besides setting up the check that a player without a guild has no guild list, this drops the
  // pointer to a local object that is destroyed before the fixture's player.
  player.MyGuild = nullptr;
  EXPECT_EQ(npc.GetNamedVarList(&player, "GUILD", &section), nullptr);
}

// An amount below 2 counts as 1, and "-5" is not all digits and so reads as 0: P1 gets 1 + 1 + 1 +
// 5 = 8. SUM leaves its operands alone and adds both to the last variable of the first one's
// group: M99 becomes 1 + 10 - 3 = 8, and N9 becomes 0 + 10.
TEST_F(Interpreter, IncAndDecStepByOneBelowTwoAndSumAddsIntoTheLastVariable) {
  load(npc, "V",
       "[@main]\r\n#ACT\r\nINC P1 0\r\nINC P1 -5\r\nINC P1 1\r\nINC P1 5\r\nDEC P2 3\r\nSUM M3 P2\r\n"
       "SUM N1 M3\r\nINC HUMAN Num 7\r\nDEC D1 HUMAN Num\r\n");
  player.DynamicVarList.Add(new TDynamicVar{"Num", 1, 0, ""});
  player.nMVal[3] = 10;
  player.nMVal[99] = 1;
  player.nNVal[9] = 0;
  npc.Click(&player);
  EXPECT_EQ(player.nVal[1], 8);
  EXPECT_EQ(player.nVal[2], -3);
  EXPECT_EQ(player.nMVal[99], 1 + 10 - 3);
  EXPECT_EQ(player.nNVal[9], 10) << "N adds into N9";
  EXPECT_EQ(player.DynamicVarList[0]->nValue, 7);
  EXPECT_EQ(player.nDVal[1], -7);
}

// INT32_MAX + 2 must come out as INT32_MIN + 1, and INT32_MIN - 2 as INT32_MAX - 1. Overflow of
// plain signed arithmetic is undefined in C++, so INC and DEC must not be reduced to a bare += or
// -= on int32_t.
TEST_F(Interpreter, VariableArithmeticWraps) {
  load(npc, "V", "[@main]\r\n#ACT\r\nINC M1 M2\r\nDEC M3 M2\r\n");
  player.nMVal[1] = INT32_MAX;
  player.nMVal[2] = 2;
  player.nMVal[3] = INT32_MIN;
  npc.Click(&player);
  EXPECT_EQ(player.nMVal[1], INT32_MIN + 1);
  EXPECT_EQ(player.nMVal[3], INT32_MAX - 1);
}

// The two lines differ in form: the action's puts the place in brackets after the map and lists
// six parameters, the condition's gives the place a field of its own and lists five. Empty
// parameters are still named.
TEST_F(Interpreter, TheErrorLinesNameTheCommandTheNpcAndItsParameters) {
  npc.sMapName = "3";
  npc.nCurrX = 7;
  npc.nCurrY = 8;
  load(npc, "V", "[@main]\r\n#ACT\r\nMOV X1 a b c d e\r\n");
  npc.Click(&player);
  EXPECT_TRUE(logged("[脚本错误]  脚本命令:MOV NPC名称:V 地图:3(7:8) 参数1:X1 参数2:a 参数3:b 参数4:c 参数5:d 参数6:e"_gbk));
  // No script is needed for the condition's line: the record is filled by hand and passed straight
  // to the function that logs it.
  TQuestConditionInfo info;
  info.sParam1 = "p1";
  npc.ScriptConditionError(&player, info, "CHECKX");
  EXPECT_TRUE(logged("[脚本参数不正确] Cmd:CHECKX NPC名称:V 地图:3 座标:7:8 参数1:p1 参数2: 参数3: 参数4: 参数5:"_gbk));
}

}  // namespace

namespace {

// A hook is a plain function without any pointer to the test, so its count has to live outside the
// fixture.
int g_hook_calls = 0;
// Despite its name it lets the condition hold when the first parameter is 1 and fails it
// otherwise, so one hook serves both "[1]" and "[2]" below.
uint8_t refuse_condition(TNormNpc*, TPlayObject*, TQuestConditionInfo* Info, const char*) {
  ++g_hook_calls;
  return Info->nParam1 == 1 ? 1 : 0;
}
uint8_t throwing_condition(TNormNpc*, TPlayObject*, TQuestConditionInfo*, const char*) {
  throw std::runtime_error("plug-in failure");
}
// Adds the command number itself and not 1, so that D5 shows which command reached the hook.
void count_action(TNormNpc*, TPlayObject* PlayObject, TQuestActionInfo* Info, const char*) {
  PlayObject->nDVal[5] += Info->nCommand;
}

// D1 counts the clicks on which CHECKOPEN held. It reaches 1 without a hook and 2 when the hook
// accepts [1], then stays at 2 when the hook refuses [2] and when it throws. The exception must
// not leave Click, or the test would end there.
TEST_F(Interpreter, NumbersWithoutACaseGoToThePlugInsHooks) {
  // CHECKOPEN (5) and an action only a hook answers: the hooks decide, a failing hook's condition fails.
  const std::string script = "[@main]\r\n#IF\r\nCHECKOPEN [1] 1\r\n#ACT\r\nINC D1 1\r\n";
  load(npc, "V", script);
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[1], 1) << "without a hook the condition holds";
  NpcHooks.ScriptCondition = refuse_condition;
  load(npc, "V", script);
  npc.Click(&player);
  EXPECT_EQ(g_hook_calls, 1);
  EXPECT_EQ(player.nDVal[1], 2);
  load(npc, "V", "[@main]\r\n#IF\r\nCHECKOPEN [2] 1\r\n#ACT\r\nINC D1 1\r\n");
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[1], 2);
  NpcHooks.ScriptCondition = throwing_condition;
  npc.Click(&player);
  EXPECT_EQ(player.nDVal[1], 2);
  // NpcHooks is global and outlives the test, so each hook is taken out by hand; left in place, it
  // would answer in the tests that follow.
  NpcHooks.ScriptCondition = nullptr;
  TQuestActionInfo info;
  info.nCommand = 999;
  std::vector<TQuestActionInfo> actions{info};
  NpcHooks.ScriptAction = count_action;
  // The list is run directly, because command 999 comes from a record made here and not from a
  // script line. True means that the list ran to its end.
  TScriptRun run(npc, player);
  EXPECT_TRUE(npc.RunActionList(run, actions));
  NpcHooks.ScriptAction = nullptr;
  EXPECT_EQ(player.nDVal[5], 999);
}

}  // namespace
