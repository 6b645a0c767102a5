/*
 * Pins down the text, number and packing helpers by their results at the edges: empty input,
 * limits, letter case, negative numbers and values too large for the result. The cutting routines
 * return the rest of the text and set the token through a reference, so callers can feed the rest
 * back in until the token comes out empty. Most checks are tables of input and expected result,
 * and the tests share no state.
 */
#include "shared/text_routines.h"

#include <gtest/gtest.h>

#include "platform/gbk.h"
#include "shared/lists.h"

TEST(CutToken, DividersRunTogether) {
  std::string token;
  std::string rest = CutToken(",,a,,b", token, ",");
  EXPECT_EQ(token, "a");
  // Dividers before a token are skipped, but only one after it is removed. Of the two commas
  // behind "a" one is left, and the next call skips it.
  EXPECT_EQ(rest, ",b");
  rest = CutToken(rest, token, ",");
  EXPECT_EQ(token, "b");
  EXPECT_EQ(rest, "");
  // An exhausted text gives an empty token, which is how a loop over tokens can tell that it is
  // done.
  rest = CutToken(rest, token, ",");
  EXPECT_EQ(token, "");
  EXPECT_EQ(rest, "");
}

TEST(CutToken, Cases) {
  // Each character of the dividers counts by itself: "a,  b" with ", " is cut at the comma alone
  // and keeps both blanks. A text of 20,478 characters is still cut, while one of 20,479 gives an
  // empty token and an empty rest.
  const struct {
    std::string text, dividers, token, rest;
  } cases[] = {
      {"a b", " ", "a", "b"},
      {"  a", " ", "a", ""},
      {"a", " ", "a", ""},
      {",,,", ",", "", ""},
      {"a\tb c", " \t", "a", "b c"},
      {"a,  b", ", ", "a", "  b"},
      {std::string(20476, 'x') + " y", " ", std::string(20476, 'x'), "y"},  // 20,478 characters
      {std::string(20477, 'x') + " y", " ", "", ""},                        // 20,479 characters
  };
  for (const auto& c : cases) {
    // Filled beforehand, so a call that finds nothing must still overwrite the token.
    std::string token = "stale";
    EXPECT_TRUE(CutToken(c.text, token, c.dividers) == c.rest) << c.text.substr(0, 20);
    EXPECT_TRUE(token == c.token) << c.text.substr(0, 20);
  }
}

TEST(CutTokenQuoted, QuotedTokenRunsToClosingQuote) {
  std::string token;
  // The rest starts right behind the closing quote, so the blank stays; an unquoted token takes
  // its divider with it, as "plain word" shows.
  EXPECT_EQ(CutTokenQuoted("\"x y\" z", token, " "), " z");
  EXPECT_EQ(token, "x y");
  EXPECT_EQ(CutTokenQuoted("  \"open ended", token, " "), "");
  EXPECT_EQ(token, "open ended");
  EXPECT_EQ(CutTokenQuoted("  plain word", token, " "), "word");
  EXPECT_EQ(token, "plain");
  EXPECT_EQ(CutTokenQuoted("   ", token, " "), "");
  EXPECT_EQ(token, "");
  // A lone quote opens nothing and is itself the token.
  EXPECT_EQ(CutTokenQuoted("\"", token, " "), "");
  EXPECT_EQ(token, "\"");
}

TEST(TakeBracketed, Cases) {
  // Text before the opening bracket is dropped. Without a closing bracket the rest starts at the
  // opening one, and without an opening bracket the rest is empty.
  const struct {
    std::string text, inside, rest;
  } cases[] = {
      {"(abc)def", "abc", "def"}, {"(abc", "", "(abc"}, {"xyz", "", ""},      {"", "", ""},
      {"(", "", "("},             {"x(a)b", "a", "b"},  {"()rest", "", "rest"}, {"ab(c", "", "(c"},
  };
  for (const auto& c : cases) {
    std::string inside = "stale";
    EXPECT_EQ(TakeBracketed(c.text, inside, '(', ')'), c.rest) << c.text;
    EXPECT_EQ(inside, c.inside) << c.text;
  }
}

TEST(StrToIntDefault, Cases) {
  // The number is read wider than 32 bits and only its low 32 bits are kept: 4294967297 is 2^32 +
  // 1 and gives 1. A value too large even for 64 bits gives the default, as do blanks, a bare sign
  // and hexadecimal forms.
  const struct {
    const char* text;
    int32_t want;
  } cases[] = {{"7", 7},      {"+7", 7},          {"-12", -12},  {" 7", -1},         {"7 ", -1},
               {"abc", -1},   {"", -1},           {"+", -1},     {"0x10", -1},       {"$10", -1},
               {"4294967297", 1}, {"2147483648", INT32_MIN}, {"007", 7}, {"99999999999999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(StrToIntDefault(c.text, -1), c.want) << c.text;
}

TEST(StrToInt64Default, KeepsTheWholeValue) {
  EXPECT_EQ(StrToInt64Default("4294967297", -1), 4294967297LL);
  EXPECT_EQ(StrToInt64Default("-9223372036854775808", 0), INT64_MIN);
  // One above the largest 64-bit value gives the default and does not wrap round.
  EXPECT_EQ(StrToInt64Default("9223372036854775808", 5), 5);
  EXPECT_EQ(StrToInt64Default("12a", 5), 5);
}

TEST(TextTests, DigitsAndAddresses) {
  // An empty text passes, so a caller that needs a number must test for emptiness itself.
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_TRUE(IsIPv4Text("192.168.0.1"));
  EXPECT_TRUE(IsIPv4Text("0.0.0.0"));
  EXPECT_FALSE(IsIPv4Text("1.2.3"));
  EXPECT_FALSE(IsIPv4Text("1.2.3.256"));
  EXPECT_FALSE(IsIPv4Text("1.2.3.4.5"));
  EXPECT_FALSE(IsIPv4Text("1..3.4"));
  EXPECT_FALSE(IsIPv4Text("a.b.c.d"));
}

TEST(TextTests, PlainNames) {
  // The limit of 14 is inclusive: 14 characters pass and 15 do not. Blanks, control characters and
  // the slash are refused.
  const struct {
    std::string name;
    bool plain;
  } cases[] = {{"Hero", true}, {"", false}, {"12345678901234", true}, {"123456789012345", false},
               {"a/b", false}, {"a b", false}, {"a\tb", false}, {"a\x7f", false}, {to_gbk("英雄"), true}};
  for (const auto& c : cases) EXPECT_EQ(IsPlainName(c.name, 14), c.plain) << c.name;
}

TEST(TextConversions, Cases) {
  EXPECT_EQ(TwoDigitText(7), "07");
  EXPECT_EQ(TwoDigitText(12), "12");
  // A zero is put before the one-digit number, sign and all.
  EXPECT_EQ(TwoDigitText(-5), "0-5");
  // Only the low byte counts: 258 is 256 + 2, and -1 has all eight bits set.
  EXPECT_EQ(ByteToText(258), "2");
  EXPECT_EQ(ByteToText(-1), "255");
  EXPECT_EQ(BoolText(true), "TRUE");
  EXPECT_EQ(BoolText(false), "FALSE");
  EXPECT_EQ(YesNoText(true), "是"_gbk);
  EXPECT_EQ(YesNoText(false), "否"_gbk);
  EXPECT_EQ(EmptyFlagText(true), "");
  EXPECT_EQ(SexName(0), "男"_gbk);
  EXPECT_EQ(SexName(1), "女"_gbk);
  EXPECT_EQ(SexName(2), "未知"_gbk);
  EXPECT_EQ(JobName(0), "战士"_gbk);
  EXPECT_EQ(JobName(1), "法师"_gbk);
  EXPECT_EQ(JobName(2), "道士"_gbk);
  EXPECT_EQ(JobName(-1), "未知"_gbk);
}

TEST(NumberRoutines, Cases) {
  // The fractions are dropped before subtracting, 5 - 1 = 4, and a negative result becomes 0.
  // Dropping goes towards zero, so -0.5 and 0.5 are both 0.
  EXPECT_EQ(WholeDifference(1.9, 5.1), 4);
  EXPECT_EQ(WholeDifference(5.1, 1.9), 0);
  EXPECT_EQ(WholeDifference(-0.5, 0.5), 0);
  EXPECT_EQ(CeilToInt(1.2), 2);
  EXPECT_EQ(CeilToInt(-1.2), -1);
  EXPECT_EQ(CeilToInt(3.0), 3);
  // An exact multiple keeps one full hundred million in the rest, so 200,000,000 splits into two
  // equal halves. In each case whole and rest add up to the number.
  const struct {
    int64_t n, whole, rest;
  } split[] = {{250'000'000, 200'000'000, 50'000'000}, {100'000'000, 0, 100'000'000},
               {200'000'000, 100'000'000, 100'000'000}, {100'000'001, 100'000'000, 1}, {5, 0, 5}, {-3, 0, -3}};
  for (const auto& c : split) {
    int64_t rest = 0;
    EXPECT_EQ(SplitHundredMillions(c.n, rest), c.whole) << c.n;
    EXPECT_EQ(rest, c.rest) << c.n;
  }
  EXPECT_EQ(MinInt2(3, -4), -4);
  EXPECT_EQ(MaxInt2(3, -4), 3);
}

TEST(CompareRoutines, Cases) {
  EXPECT_TRUE(SameTextPrefix("humanA", "HUMAN", 5));
  // The sixth character lies beyond the end of "HUMAN", so there is nothing to match; a length of
  // 0 is no match either.
  EXPECT_FALSE(SameTextPrefix("humanA", "HUMAN", 6));
  EXPECT_FALSE(SameTextPrefix("a", "a", 0));
  EXPECT_TRUE(SameTextSuffix("file.TXT", ".txt", 4));
  EXPECT_FALSE(SameTextSuffix("txt", ".txt", 4));
  // Only the start of the word is compared, in any letter case, so longer words pass and the
  // cut-off "GLOBA" does not.
  EXPECT_TRUE(IsVarScopeWord("HumanVar"));
  EXPECT_TRUE(IsVarScopeWord("guild1"));
  EXPECT_TRUE(IsVarScopeWord("GLOBALX"));
  EXPECT_FALSE(IsVarScopeWord("GLOBA"));
  EXPECT_EQ(CountChar("a,b,,c", ','), 3);
  EXPECT_EQ(ReplaceChar("a_b_", '_', ' '), "a b ");
  EXPECT_EQ(SplitAtNumber("Pa12"), "Pa");
  // A minus sign before the digits goes with the number, not with the name.
  EXPECT_EQ(SplitAtNumber("Map-1"), "Map");
  EXPECT_EQ(SplitAtNumber("none"), "none");
}

TEST(Packing, ByteOrder) {
  // Distinct bytes show where each argument goes: from the lowest byte up, the first, third,
  // fourth and second.
  EXPECT_EQ(PackHumanFeature(0x11, 0x22, 0x33, 0x44), 0x22443311u);
  EXPECT_EQ(PackMonsterFeature(0x11, 0x22, 0x3344), 0x33442211u);
}

TEST(Trim, BlanksAndControlCharacters) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \x01"), "  a");
  TStringList list;
  // A line of blanks or a tab counts as empty. Three such lines in a row also show that removing
  // one does not skip the next.
  for (const char* s : {"a", "  ", "", "\t", "b"}) list.Add(s);
  DelEmptyLines(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "a");
  EXPECT_EQ(list[1], "b");
}

TEST(FreeAndClear, FreesAndNils) {
  int* p = new int(3);
  // The pointer is passed by reference, so the caller's own variable becomes null.
  FreeAndClear(p);
  EXPECT_EQ(p, nullptr);
}
