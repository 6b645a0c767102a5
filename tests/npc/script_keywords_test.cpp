// The keyword tables and one line's parse: a keyword listed twice keeps its first number, every
// other row has a number of its own, the numbers only hooks reach have no case while the two
// numbers no keyword reaches have one, and the parameters' texts and numbers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>

#include "npc/npc_script.h"
#include "npc/script_commands.h"
#include "npc/script_keywords.h"
#include "npc/script_parse.h"

namespace {

// The first row with a keyword wins in the map, so a failed emplace marks a repeat. Three things
// must agree: exactly the repeats are marked NeverReached, the lookup returns the first row's
// number, and a number may occur twice only on a repeat. The insert stands before the || so that a
// repeat's number is recorded too, and a later new keyword using it is caught.
void expect_first_rows_with_own_numbers(std::span<const TScriptKeyword> rows,
                                        const TScriptKeyword* (*find)(std::string_view)) {
  std::map<std::string_view, int32_t> first;
  std::set<int32_t> numbers;
  for (const TScriptKeyword& row : rows) {
    const bool repeated = !first.emplace(row.sKeyword, row.nCommand).second;
    EXPECT_EQ(repeated, row.Case == TScriptCase::NeverReached) << row.sKeyword;
    EXPECT_EQ(find(row.sKeyword)->nCommand, first[row.sKeyword]) << row.sKeyword;
    EXPECT_TRUE(numbers.insert(row.nCommand).second || repeated) << row.nCommand;
  }
}

// The lookups match case exactly, so a caller that has not upper-cased the keyword gets null, as
// "kick" does.
TEST(ScriptKeywords, AKeywordListedTwiceKeepsItsFirstNumberAndEveryOtherRowHasItsOwn) {
  expect_first_rows_with_own_numbers(kConditionKeywords, FindConditionKeyword);
  expect_first_rows_with_own_numbers(kActionKeywords, FindActionKeyword);
  EXPECT_EQ(FindConditionKeyword("CHECKCREDITPOINT")->nCommand, 166);
  EXPECT_EQ(FindActionKeyword("KICK")->nCommand, 35);
  EXPECT_EQ(FindActionKeyword("kick"), nullptr) << "the loader upper-cases before it looks";
}

// A number without a case is still a valid number: the interpreter passes it to the plug-ins'
// hook. A number outside the table, such as 999, gives a null handler, so the result must be
// tested before it is called.
TEST(ScriptKeywords, NumbersOnlyHooksReachHaveNoCase) {
  for (int32_t n : {5, 6, 213}) EXPECT_FALSE(HasConditionCase(n)) << n;
  for (int32_t n : {7, 8, 9}) EXPECT_FALSE(HasActionCase(n)) << n;
  EXPECT_TRUE(HasConditionCase(137));
  EXPECT_TRUE(HasActionCase(235));
  EXPECT_TRUE(HasConditionCase(1));
  EXPECT_TRUE(HasActionCase(398));
  EXPECT_FALSE(HasConditionCase(0));
  EXPECT_EQ(ConditionHandler(999), nullptr);
}

// Text and number are kept side by side. "007" keeps its zeros and gives 7, "-5" and "+3" give 0
// because of their signs, and 2147483648, one above the largest int32_t, gives 0 as well. Quotes
// keep the blanks inside them, a quote never closed runs to the end of the line, and several tabs
// separate like one.
TEST(ScriptParse, ParametersKeepTheirTextAndSpellANumberOnlyWhenAllDigits) {
  struct Case {
    const char* line;
    int32_t command;
    std::string texts[kScriptParamCount];
    int32_t numbers[kScriptParamCount];
  };
  const Case cases[] = {
      {"GIVE 007 -5 +3 2147483647 2147483648 x", 3, {"007", "-5", "+3", "2147483647", "2147483648", "x"},
       {7, 0, 0, 2147483647, 0, 0}},
      {"SENDMSG \"a  b\" \"unclosed rest", 30, {"a  b", "unclosed rest"}, {}},
      {"give\tsword\t\t2", 3, {"sword", "2"}, {0, 2}},
      {"CHECK [0012] 0", 1, {"0012", "0"}, {12, 0}},
  };
  for (const Case& c : cases) {
    TQuestActionInfo action;
    TQuestConditionInfo condition;
    TScriptParseNote note;
    const bool is_check = std::string(c.line).starts_with("CHECK");
    // Both records share the base that holds the command and its parameters, so one set of checks
    // serves conditions and actions.
    TScriptCommandInfo& info = is_check ? static_cast<TScriptCommandInfo&>(condition) : action;
    ASSERT_TRUE(is_check ? ParseScriptCondition(c.line, condition, &note) : ParseScriptAction(c.line, action, &note))
        << c.line;
    EXPECT_EQ(info.nCommand, c.command) << c.line;
    for (int i = 0; i < kScriptParamCount; ++i) {
      EXPECT_EQ(info.ParamText(i), c.texts[i]) << c.line << " " << i;
      EXPECT_EQ(info.ParamNumber(i), c.numbers[i]) << c.line << " " << i;
    }
  }
  TQuestActionInfo action;
  TScriptParseNote note;
  // A number that does not fit does not refuse the line: the parse succeeds, and the note keeps
  // the text for the caller to report.
  ASSERT_TRUE(ParseScriptAction("GIVE 99999999999 1", action, &note));
  EXPECT_EQ(note.TooLarge, (std::vector<std::string>{"99999999999"}));
}

// Each line breaks the rule in its own way: no brackets, no value, empty brackets, a signed value,
// a letter inside the brackets. A refusal leaves its reason in the note. On success the brackets
// are gone from the first parameter, so "[3]" is stored as "3".
TEST(ScriptParse, TheBracketRuleWantsDigitsInBothPlaces) {
  for (const char* line : {"CHECK 7 1", "CHECK [7]", "CHECK [] 1", "CHECK [7] -1", "CHECKUNIT [a] 1"}) {
    TQuestConditionInfo info;
    TScriptParseNote note;
    EXPECT_FALSE(ParseScriptCondition(line, info, &note)) << line;
    EXPECT_FALSE(note.sRefusal.empty()) << line;
  }
  TQuestActionInfo info;
  EXPECT_TRUE(ParseScriptAction("SETUNIT [3] 4", info));
  EXPECT_EQ(info.nCommand, 8);
  EXPECT_EQ(info.sParam1, "3");
}

}  // namespace
