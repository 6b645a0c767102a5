// Script files into an NPC's scripts: small files and the records they give (written out as a
// short text per script, section and block), the lines reported as errors with the file and the
// line they stand on, the merchant's header and goods lines, and the bounds of a load (includes
// read once, names kept inside their directories, the "#CALL" copies capped).
#include "npc/script_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "actors/actor_fixture.h"
#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "npc/npc_script.h"
#include "npc/script_expand.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

// Gives the kind, the command number and the parameters, each followed by "=" and its number when
// that is not 0: "SET [100] 1" becomes "act 1 100=100 1=1". Empty parameters at the end are left
// out, while an empty one before a filled one is written as '' so that the positions stay
// readable.
std::string command_text(const char* kind, const TScriptCommandInfo& c) {
  std::string out = std::string(kind) + " " + std::to_string(c.nCommand);
  int last = -1;
  for (int i = 0; i < kScriptParamCount; ++i)
    if (!c.ParamText(i).empty() || c.ParamNumber(i) != 0) last = i;
  for (int i = 0; i <= last; ++i) {
    out += " " + (c.ParamText(i).empty() ? std::string("''") : c.ParamText(i));
    if (c.ParamNumber(i) != 0) out += "=" + std::to_string(c.ParamNumber(i));
  }
  return out;
}

// The scripts as lines: "Q<n>", "[label]" (" free" for a free jump), "|" opening each block, then
// "if", "act", "say", "else", "elsesay" lines.
std::vector<std::string> dump(const TNormNpc& npc) {
  std::vector<std::string> out;
  for (const auto& script : npc.ScriptList) {
    out.push_back("Q" + std::to_string(script->nQuestNo));
    for (const TSayingRecord& section : script->SayingList) {
      out.push_back("[" + section.sLabel + "]" + (section.boFreeJump ? " free" : ""));
      for (const TSayingProcedure& block : section.ProcedureList) {
        // The bar is written even for a block with nothing in it, so a label without lines still
        // shows as its name and one "|". Empty texts, by contrast, give no line.
        out.push_back("|");
        for (const auto& c : block.ConditionList) out.push_back(command_text("if", c));
        for (const auto& a : block.ActionList) out.push_back(command_text("act", a));
        if (!block.sSayText.empty()) out.push_back("say " + block.sSayText);
        for (const auto& a : block.ElseActionList) out.push_back(command_text("else", a));
        if (!block.sElseSayText.empty()) out.push_back("elsesay " + block.sElseSayText);
      }
    }
  }
  return out;
}

// Counts log lines that hold the text, not occurrences: a line holding it twice counts once.
int count_of(const std::vector<std::string>& log, const std::string& needle) {
  return static_cast<int>(
      std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

std::string text_of(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

// Each test writes its files under Envir, loads them, and compares the records as text and the log
// by counting lines. The destructor puts the global hooks back, so a test may set them and end
// early without affecting the next one.
class ScriptLoader : public ActorTest {
protected:
  ScriptLoader() { Config.sEnvirDir = ".\\Envir\\"; }
  ~ScriptLoader() override { NpcHooks = TNpcHooks{}; }

  void file(const std::string& relative, const std::vector<std::string>& lines) {
    dir.write("Envir/" + relative, text_of(lines));
  }
  // The NPC script "x" loaded; the main log of the load in log.
  std::vector<std::string> load(const std::vector<std::string>& lines) {
    file("Npc_def/x.txt", lines);
    // The result is 1 even when the file is missing or its name is refused, so this check alone
    // does not show that anything was loaded; the records and the log do. The NPC's scripts are
    // not cleared here, so a test that wants a clean second load calls ClearScript first.
    EXPECT_EQ(LoadScriptFile(&npc, "Npc_def\\", "x", false), 1);
    log = TakeMainLog();
    return dump(npc);
  }
  std::vector<std::string> load_merchant(const std::vector<std::string>& lines) {
    file("Market_Def/m.txt", lines);
    // The last argument makes the loader read the merchant's header and goods lines, which it
    // drops for an ordinary NPC.
    EXPECT_EQ(LoadScriptFile(&merchant, "Market_Def\\", "m", true), 1);
    log = TakeMainLog();
    return dump(merchant);
  }

  WorkDir dir;
  TNormNpc npc;
  TMerchant merchant;
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// One load and what must come of it. An empty logged list is a claim too: the load must then
// report no script error in either wording.
struct FileCase {
  const char* name;
  std::map<std::string, Lines> others;  // files beside the script, by their Envir path
  Lines script;
  Lines expected;
  std::vector<std::string> logged = {};  // texts some log line holds
};

// Some results need counting. A define replaces at most ten occurrences in a line, so twelve $G
// leave two behind. Without #SETHOME, @home means @main. A #CALL normally turns into action 102
// with the label; when its section is never closed, no jump is written, the call stays and is
// copied again in each of ten passes, hence ten [@q] sections.
TEST_F(ScriptLoader, SmallFilesGiveTheirRecords) {
  const std::vector<FileCase> cases = {
      {"the bracketed flag of CHECK and its value",
       {},
       {"[@main]", "#IF", "CHECK [7] 1", "#ACT", "SET [100] 1", "RESET [12] 3"},
       {"Q0", "[@main]", "|", "if 1 7=7 1=1", "act 1 100=100 1=1", "act 6 12=12 3=3"}},
      {"CHECK with a value that is no number is refused and the block keeps the rest",
       {},
       {"[@main]", "#IF", "CHECK [7] x", "CHECKLEVEL 5", "#SAY", "hello"},
       {"Q0", "[@main]", "|", "if 7 5=5", "say hello"},
       {"CHECK [7] x", "x.txt"}},
      {"a repeated keyword keeps its first number",
       {},
       {"[@a]", "#IF", "CHECKCREDITPOINT > 3", "#ACT", "CHANGEMODE 1 1", "KICK", "MAPTING", "LINEMSG 1 hi",
        "OFFLINEPLAY"},
       {"Q0", "[@a]", "|", "if 166 > 3=3", "act 31 1=1 1=1", "act 35", "act 118", "act 122 1=1 hi", "act 368"}},
      {"keywords in lower case, quotes keeping blanks, a negative number and a seventh parameter",
       {},
       {"[@a]", "#if", "checklevel 5", "#act", "sendmsg 1 \"two words\" -5 a b c d"},
       {"Q0", "[@a]", "|", "if 7 5=5", "act 30 1=1 two words -5 a b c"}},
      {"a keyword no table lists is refused",
       {},
       {"[@a]", "#IF", "NOSUCHCHECK 1", "#ACT", "NOSUCHACTION", "BREAK"},
       {"Q0", "[@a]", "|", "act 10"},
       {"NOSUCHCHECK 1", "NOSUCHACTION"}},
      {"a define of four words, the home label and twelve occurrences",
       {},
       {"#DEFINE $GOLD 500 600", "#define $g x", "[@main]", "#ACT", "goto @home", "GIVE gold $gold",
        "SENDMSG $G$G$G$G$G$G$G$G$G$G$G$G"},
       {"Q0", "[@main]", "|", "act 102 @main", "act 3 gold 500=500", "act 30 xxxxxxxxxx$G$G"}},
      {"the last #SETHOME wins and defines are searched only after a block keyword",
       {},
       {"#SETHOME @first", "#SETHOME @second", "#DEFINE NAME Mira", "[@main]", "NAME says hello", "#IF",
        "#SAY", "NAME and @HOME"},
       {"Q0", "[@main]", "|", "say NAME says hello", "|", "say Mira and @second"}},
      {"an include gives its own directives, not its lines",
       {{"Defines/common.txt", {"#DEFINE $MAP 3", "#SETHOME @home2", "[@ignored]", "#INCLUDE inner.txt"}},
        {"Defines/inner.txt", {"#DEFINE $X 42"}}},
       {"#INCLUDE common.txt", "[@main]", "#ACT", "MAP $MAP", "goto @HOME", "MOV P1 $X"},
       {"Q0", "[@main]", "|", "act 20 3=3", "act 102 @home2", "act 25 P1 42=42"}},
      {"a #CALL becomes a jump into the section it copies",
       {{"QuestDiary/q.txt", {"[@other]", "}", "[@Quest1]", "{ skipped", "#ACT", "GIVE sword 1", "}"}}},
       {"[@main]", "#CALL [\\q.txt] @Quest1", "#SAY", "hi"},
       {"Q0", "[@main]", "|", "act 102 @Quest1", "say hi", "[@Quest1]", "|", "act 3 sword 1=1"}},
      {"a #CALL whose section lacks its close is copied and logged in every pass",
       {{"QuestDiary/open.txt", {"[@q]", "#SAY", "x"}}},
       {"[@main]", "#CALL [open.txt] @q"},
       {"Q0", "[@main]", "|", "[@q]", "|", "say x", "[@q]", "|", "say x", "[@q]", "|", "say x", "[@q]", "|",
        "say x", "[@q]", "|", "say x", "[@q]", "|", "say x", "[@q]", "|", "say x", "[@q]", "|", "say x", "[@q]",
        "|", "say x", "[@q]", "|", "say x"},
       {"script error, load fail: open.txt@q"}},
      {"a #CALL in the first of several scripts lands in the last",
       {{"QuestDiary/q.txt", {"[@sub]", "#SAY", "sub", "}"}}},
       {"[@main]", "#CALL [q.txt] @sub", "{Quest 2}", "[@two]", "{~Quest 2}", "{Quest3", "[@three]"},
       {"Q0", "[@main]", "|", "act 102 @sub", "Q2", "[@two]", "|", "Q3", "[@three]", "|", "[@sub]", "|",
        "say sub"}},
      {"lines after a {Quest line stay in the block before it",
       {},
       {"[@main]", "one", "{Quest x}", "two", "[@next]", "three"},
       {"Q0", "[@main]", "|", "say onetwo", "Q0", "[@next]", "|", "say three"}},
      {"the cipher marker without a plug-in is a comment",
       {},
       {";+++++++----------abc", "[@main]", "plain"},
       {"Q0", "[@main]", "|", "say plain"}},
      {"two #IF in a row continue one block; a block with conditions starts another",
       {},
       {"[@main]", "#IF", "#IF", "CHECKLEVEL 1", "#IF", "CHECKLEVEL 2", "#ELSEACT", "BREAK", "#ELSESAY", "no"},
       {"Q0", "[@main]", "|", "if 7 1=1", "|", "if 7 2=2", "else 10", "elsesay no"}},
      {"TRUE in any case frees the section, a longer word does not",
       {},
       {"[@a] true", "[@b] TRUEX", "[@c]   TRUE", "/ comment", "; comment"},
       {"Q0", "[@a] free", "|", "[@b]", "|", "[@c] free", "|"}},
      {"goods lines of a script that is not a merchant's are dropped, text before a section too",
       {},
       {"%60", "before", "[goods]", "sword 5 10", "[@main]", "hi"},
       {"Q0", "[@main]", "|", "say hi"}},
      {"a digit-only text beyond a number keeps its text with no number",
       {},
       {"{Quest 99999999999}", "[@main]", "#ACT", "GIVE gold 99999999999"},
       {"Q0", "[@main]", "|", "act 3 gold 99999999999"},
       {"number too large, taken as 0: 99999999999"}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Files of earlier cases stay in the directory. A case that uses the same path, as two do with
    // q.txt, writes its own text over it before loading.
    for (const auto& [path, lines] : c.others) file(path, lines);
    npc.ClearScript();
    EXPECT_EQ(load(c.script), c.expected);
    for (const std::string& text : c.logged) EXPECT_GT(count_of(log, text), 0) << text;
    if (c.logged.empty()) {
      EXPECT_EQ(count_of(log, "脚本错误"_gbk) + count_of(log, "script error"), 0);
    }
  }
}

// The #CALL that fails is not used up, so each pass meets it again and logs it again. A change to
// the number of passes changes this count with it.
TEST_F(ScriptLoader, AnOpenSectionIsLoggedOncePerPass) {
  file("QuestDiary/open.txt", {"[@q]", "x"});
  load({"[@main]", "#CALL [open.txt] @q"});
  EXPECT_EQ(count_of(log, "script error, load fail: open.txt@q"), kCallPasses);
}

TEST_F(ScriptLoader, ABadLineOfACalledSectionIsReportedWhereItIsWritten) {
  file("QuestDiary/q.txt", {"; a called file", "[@q]", "#ACT", "GIVE a 1", "NOSUCH 1", "GIVE b 2", "}"});
  EXPECT_EQ(load({"[@main]", "#ACT", "#CALL [q.txt] @q", "NOSUCHEITHER"}),
            (Lines{"Q0", "[@main]", "|", "act 102 @q", "[@q]", "|", "act 3 a 1=1", "act 3 b 2=2"}));
  const std::string called = envir_file("QuestDiary\\q.txt");
  const std::string own = envir_file("Npc_def\\x.txt");
  EXPECT_EQ(count_of(log, "脚本错误: "_gbk + "NOSUCH 1" + " 第:"_gbk + "5" + " 行: "_gbk + called + " (unknown keyword)"), 1);
  EXPECT_EQ(count_of(log, "脚本错误: "_gbk + "NOSUCHEITHER" + " 第:"_gbk + "4" + " 行: "_gbk + own), 1);
}

// The hooks see the keyword in upper case, so "mycheck" matches MYCHECK. SET with a letter in its
// brackets gets 900 from the hook and keeps "[x]" as plain text, brackets included; RESET gets 0,
// which is no command, and is reported. CHECK is never offered, though this hook would have
// answered 701.
TEST_F(ScriptLoader, AnActionWhoseBracketRuleFailsGoesToThePluginKeywordHook) {
  NpcHooks.ScriptActionCmd = [](const char* keyword) -> int32_t { return std::string(keyword) == "SET" ? 900 : 0; };
  NpcHooks.ScriptConditionCmd = [](const char* keyword) -> int32_t {
    const std::string k(keyword);
    return k == "MYCHECK" ? 700 : k == "CHECK" ? 701 : -3;
  };
  EXPECT_EQ(load({"[@a]", "#IF", "mycheck 1", "CHECK [x] 1", "OTHER", "#ACT", "SET [x] 1", "RESET [y] 1"}),
            (Lines{"Q0", "[@a]", "|", "if 700 1=1", "act 900 [x] 1=1"}));
  EXPECT_EQ(count_of(log, "CHECK [x] 1"), 1);   // a condition's bracket rule refuses at once
  EXPECT_EQ(count_of(log, "OTHER"), 1);         // the hook's -3 is no number
  EXPECT_EQ(count_of(log, "RESET [y] 1"), 1);
}

// Without a hook these conditions are true whatever their parameters, so the loader warns. One
// line covers the whole load and names a keyword once, although CHECKOPEN is used twice.
// CHECKLEVEL has a case of its own and is not named. With the hook installed before the load, the
// warning is gone.
TEST_F(ScriptLoader, ConditionsOnlyAPluginAnswersAreNamedOnce) {
  load({"[@a]", "#IF", "CHECKOPEN [1] 1", "CHECKTEXTLENGTH 1", "CHECKOPEN [2] 1", "CHECKLEVEL 1"});
  EXPECT_EQ(count_of(log, "CHECKOPEN, CHECKTEXTLENGTH always hold"), 1);
  NpcHooks.ScriptCondition = [](TNormNpc*, TPlayObject*, TQuestConditionInfo*, const char*) -> uint8_t { return 0; };
  npc.ClearScript();
  load({"[@a]", "#IF", "CHECKOPEN [1] 1"});
  EXPECT_EQ(count_of(log, "always hold"), 0);
}

TEST_F(ScriptLoader, TheReplacementCutsWhatFollowsOnACharacterBoundary) {
  // 300 bytes after the name: two-byte characters, the 256-byte cut falling inside one.
  std::string tail = "a";
  for (int i = 0; i < 150; ++i) tail += "字"_gbk;
  std::string line = "SENDMSG $N" + tail;
  ReplaceDefine(line, {"$N", "xy"});
  // The 255 bytes kept are the "a" and 127 whole characters. A 256th byte would be the first half
  // of the next character, so it is dropped with the rest.
  EXPECT_EQ(line, "SENDMSG xy" + tail.substr(0, 255));
  // A second byte that is an ASCII letter is no letter of a name.
  line = "\x81\x4E \x81nN";
  // The search ignores case, so without regard to character pairs both the 4E byte, which is "N",
  // and the "n" after the second 81 would match. Only the N standing by itself is replaced.
  ReplaceDefine(line, {"N", "x"});
  EXPECT_EQ(line, "\x81\x4E \x81nx");
}

// A file that includes itself and two files that include each other both come to an end: the
// repeated include is logged like a file that could not be read, and is skipped. The defines read
// before that point stay in force, so $A, $B and $C all have their values in the MOV line.
TEST_F(ScriptLoader, IncludesAreReadOncePerLoad) {
  file("Defines/self.txt", {"#DEFINE $A 1", "#INCLUDE self.txt"});
  file("Defines/one.txt", {"#DEFINE $B 2", "#INCLUDE two.txt"});
  file("Defines/two.txt", {"#DEFINE $C 3", "#INCLUDE one.txt"});
  EXPECT_EQ(load({"#INCLUDE self.txt", "#INCLUDE one.txt", "#INCLUDE missing.txt", "[@m]", "#ACT", "MOV $A $B $C"}),
            (Lines{"Q0", "[@m]", "|", "act 25 1=1 2=2 3=3"}));
  EXPECT_EQ(count_of(log, "script error, load fail: " + envir_file("Defines\\self.txt")), 1);
  EXPECT_EQ(count_of(log, "script error, load fail: " + envir_file("Defines\\one.txt")), 1);
  EXPECT_EQ(count_of(log, "script error, load fail: " + envir_file("Defines\\missing.txt")), 1);
}

// The file holds a closed section and a define, so a read by either route would show: as a [@q]
// section, or as "leaked" in the MOV line. $S stays as written. The refused #CALL is logged once
// per pass, the refused #INCLUDE once.
TEST_F(ScriptLoader, NamesThatWouldLeaveTheirDirectoryAreRefused) {
  dir.write("Envir/secret.txt", "[@q]\r\n#SAY\r\nsecret\r\n}\r\n#DEFINE $S leaked\r\n");
  EXPECT_EQ(load({"#INCLUDE ..\\secret.txt", "[@main]", "#CALL [..\\..\\secret.txt] @q", "#ACT", "MOV $S 1"}),
            (Lines{"Q0", "[@main]", "|", "act 25 $S 1=1"}));
  EXPECT_EQ(count_of(log, "script error, load fail: Defines\\..\\secret.txt"), 1);
  EXPECT_EQ(count_of(log, "script error, load fail: ..\\..\\secret.txt@q"), kCallPasses);
  // The script's own name is held to the same rule. The refusal comes back as 1 and leaves the
  // scripts of the earlier load in place, as the dump below shows.
  EXPECT_EQ(LoadScriptFile(&npc, "Npc_def\\", "..\\..\\Envir\\secret", false), 1);
  EXPECT_EQ(count_of(TakeMainLog(), "script error, load fail: "), 1);
  EXPECT_EQ(dump(npc), (Lines{"Q0", "[@main]", "|", "act 25 $S 1=1"}));
}

// Reaching the cap is reported once, in a message of its own, and not as a failed call. What was
// copied before that is kept: the NPC ends with more than 1000 sections, yet fewer than the line
// cap, because a section takes more than one line.
TEST_F(ScriptLoader, ManyCallsInASectionStopAtTheCap) {
  // Each copy of the section holds four calls of itself: without the cap ten passes would make
  // about a million copies.
  file("QuestDiary/q.txt", {"[@q]", "#ACT", "#CALL [q.txt] @q", "#CALL [q.txt] @q", "#CALL [q.txt] @q",
                            "#CALL [q.txt] @q", "}"});
  load({"[@main]", "#CALL [q.txt] @q"});
  EXPECT_EQ(count_of(log, "the #CALL copies stop at"), 1);
  EXPECT_EQ(count_of(log, "script error"), 0);
  size_t sections = 0;
  for (const auto& script : npc.ScriptList) sections += script->SayingList.size();
  EXPECT_GT(sections, 1000u);
  EXPECT_LT(sections, kMaxExpandedLines);
}

// A missing file is no error to the caller, who gets 1 as usual; the log line with the full path,
// ".txt" added, is the only sign of it.
TEST_F(ScriptLoader, AMissingFileIsLoggedAndLoadsNothing) {
  EXPECT_EQ(LoadScriptFile(&npc, "Npc_def\\", "absent", false), 1);
  EXPECT_EQ(count_of(TakeMainLog(), "脚本文件未找到: "_gbk + envir_file("Npc_def\\absent.txt")), 1);
  EXPECT_TRUE(npc.ScriptList.empty());
}

// The header counts only before the first section, so "%70" under [@main] is spoken text. "+x" and
// the number that is too large add no item type, and the unknown @odd is passed over. The
// functions may be separated by commas, blanks or tabs, in any case.
TEST_F(ScriptLoader, AMerchantsHeaderAndGoods) {
  const Lines got = load_merchant({"%50", "+5", "+x", "+99999999999", "(@buy,@SELL @s_repair\t@@sendmsg @odd)",
                                   "[goods]", "\"long sword of the north\" 5 10", "lamp 3", "candle x y",
                                   "[@main]", "%70", "hello"});
  EXPECT_EQ(got, (Lines{"Q0", "[@main]", "|", "say %70hello"}));
  EXPECT_EQ(merchant.nPriceRate, 100);
  EXPECT_EQ(merchant.ItemTypeList, (std::vector<int32_t>{5}));
  EXPECT_EQ(merchant.boBuy, 1);
  EXPECT_EQ(merchant.boSell, 1);
  EXPECT_EQ(merchant.boSRepair, 1);
  EXPECT_EQ(merchant.boSendMsg, 1);
  EXPECT_EQ(merchant.boRepair, 0);
  EXPECT_EQ(merchant.boHeroName, 1);
  ASSERT_EQ(merchant.RefillGoodsList.size(), 2u);
  // The name is cut to 14 bytes, which leaves the blank after "of" at its end. "lamp 3" lacks its
  // third field and gives no entry, while "candle x y" has all three and is kept with a count of
  // 0.
  EXPECT_EQ(merchant.RefillGoodsList[0].sItemName.str(), "long sword of ");
  EXPECT_EQ(merchant.RefillGoodsList[0].nCount, 5);
  EXPECT_EQ(merchant.RefillGoodsList[0].nRefillMinutes, 10);
  EXPECT_EQ(merchant.RefillGoodsList[1].sItemName.str(), "candle");
  EXPECT_EQ(merchant.RefillGoodsList[1].nCount, 0);
  EXPECT_EQ(count_of(log, "number too large, taken as 0: 99999999999"), 1);

  // ClearScript takes back the functions as well as the scripts. The file loaded next holds
  // nothing but a price line, so boHeroName stays 0 there: a header alone does not set it.
  merchant.ClearScript();
  EXPECT_EQ(merchant.boBuy, 0);
  EXPECT_EQ(merchant.boHeroName, 0);
  EXPECT_TRUE(merchant.ScriptList.empty());
  load_merchant({"%55"});
  EXPECT_EQ(merchant.nPriceRate, 55);
  EXPECT_EQ(merchant.boHeroName, 0);
}

// Comments and blank lines do not count as script lines, but a label with nothing under it does.
TEST_F(ScriptLoader, AMerchantWithAnyScriptLineHasTheHeroFunction) {
  load_merchant({"; only a comment", ""});
  EXPECT_EQ(merchant.boHeroName, 0);
  load_merchant({"[@main]"});
  EXPECT_EQ(merchant.boHeroName, 1);
}

}  // namespace
