#include "platform/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, ConvertsBothWays) {
  EXPECT_EQ("金币"_gbk, std::string("\xBD\xF0\xB1\xD2"));
  EXPECT_EQ(to_utf8("\xBD\xF0\xB1\xD2"), "金币");
  EXPECT_EQ(to_gbk("abc"), "abc");
  EXPECT_EQ(to_utf8(""), "");
  // The same literal is converted once and the same object is returned.
  EXPECT_EQ(&"战士"_gbk, &"战士"_gbk);
}

TEST(Gbk, InvalidBytesDoNotStopConversion) {
  const std::string s = to_utf8(std::string("a\xFF" "b", 3));
  EXPECT_EQ(s.front(), 'a');
  EXPECT_EQ(s.back(), 'b');
}

TEST(Gbk, FoldingLeavesTrailBytesAlone) {
  // Two different characters whose bytes differ only in a trail byte that looks like a letter.
  const std::string lower_trail = "\xB0\x61";
  const std::string upper_trail = "\xB0\x41";
  EXPECT_FALSE(same_text(lower_trail, upper_trail));
  EXPECT_NE(compare_text(lower_trail, upper_trail), 0);
  EXPECT_EQ(ascii_upper("a\xB0\x61z"), "A\xB0\x61Z");
  EXPECT_EQ(ascii_lower("A\xB0\x41Z"), "a\xB0\x41z");
  EXPECT_TRUE(same_text("Hero\xB0\x61", "hERO\xB0\x61"));
}

TEST(Gbk, CompareTextOrdersLikeUpperCase) {
  EXPECT_LT(compare_text("abc", "ABD"), 0);
  EXPECT_GT(compare_text("b", "A"), 0);
  EXPECT_LT(compare_text("ab", "ABC"), 0);
  EXPECT_EQ(compare_text("", ""), 0);
  // '_' sorts after upper-case letters, as when folding to upper case.
  EXPECT_GT(compare_text("_", "a"), 0);
}

TEST(Gbk, CutNeverSplitsACharacter) {
  const std::string s = "ab" + "金币"_gbk;  // 2 + 4 bytes
  EXPECT_EQ(gbk_cut(s, 6), s);
  EXPECT_EQ(gbk_cut(s, 5), "ab" + std::string("\xBD\xF0"));
  EXPECT_EQ(gbk_cut(s, 3), "ab");
  EXPECT_EQ(gbk_cut(s, 0), "");
  EXPECT_EQ(gbk_cut("abc", 2), "ab");
}

TEST(Gbk, FindTextIgnoresCaseOfAsciiOnly) {
  EXPECT_EQ(find_text("Hello World", "WORLD"), 6u);
  EXPECT_EQ(find_text("abc", "x"), std::string_view::npos);
  // A needle that would start on a trail byte is not a match.
  EXPECT_EQ(find_text("\xB0\x41" "B", "AB"), std::string_view::npos);
  // A second byte that is a letter folds with nothing; a needle of two-byte characters matches
  // only whole characters.
  EXPECT_EQ(find_text("\x81" "a" "A", "A"), 2u);
  EXPECT_EQ(find_text("x\x81\x61", "\x81\x41"), std::string_view::npos);
  EXPECT_EQ(find_text("x\x81\x61", "\x81\x61"), 1u);
  EXPECT_EQ(find_text("\x81" "a", "\x81"), std::string_view::npos) << "the match would end inside a pair";
  // A first byte below every second byte is found directly: the first whole match counts.
  EXPECT_EQ(find_text("$a $GOLD $gold", "$GOLD"), 3u);
  EXPECT_EQ(find_text("金币$x"_gbk, "$X"), 4u);
  EXPECT_EQ(find_text("$GOL", "$GOLD"), std::string_view::npos);
}
