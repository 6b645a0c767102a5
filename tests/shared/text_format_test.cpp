// Filling configured texts: the typed formatter and the one-pass template filler.
#include "shared/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/gbk.h"

namespace {

struct FormatCase {
  const char* text;
  std::vector<TextArg> args;
  std::string expected;
};

class Formatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, FillsWhatFitsAndWritesTheRestAsItStands) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatConfigText(c.text, c.args), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Formatting,
    ::testing::Values(
        // Each kind of argument in its specifier.
        FormatCase{"%d seconds", {30}, "30 seconds"}, FormatCase{"%d", {-7}, "-7"},
        FormatCase{"%d", {int64_t{4294967295}}, "4294967295"}, FormatCase{"by %s!", {"Bob"}, "by Bob!"},
        FormatCase{"x%g", {1.5}, "x1.5"}, FormatCase{"%g", {2.0}, "2"}, FormatCase{"%g", {1e20}, "1E20"},
        FormatCase{"%g", {0.1}, "0.1"}, FormatCase{"%g", {3}, "3"}, FormatCase{"%f", {2.5}, "2.50"},
        FormatCase{"%.1f", {2.25}, "2.2"}, FormatCase{"%.3g", {3.14159}, "3.14"}, FormatCase{"%u", {-1}, "4294967295"},
        FormatCase{"%x", {255}, "FF"}, FormatCase{"%D and %S", {1, "a"}, "1 and a"},
        // Width, alignment and precision.
        FormatCase{"[%5d]", {42}, "[   42]"}, FormatCase{"[%-5d]", {42}, "[42   ]"}, FormatCase{"[%.4d]", {42}, "[0042]"},
        FormatCase{"[%.4d]", {-42}, "[-0042]"}, FormatCase{"[%6s]", {"ab"}, "[    ab]"},
        FormatCase{"[%.2s]", {"abcdef"}, "[ab]"},
        // "%%" is one "%".
        FormatCase{"100%%", {}, "100%"}, FormatCase{"%%d", {5}, "%d"}, FormatCase{"%d%%", {5}, "5%"},
        // A wrong specifier takes its argument but shows itself.
        FormatCase{"%d", {"text"}, "%d"}, FormatCase{"%s", {5}, "%s"}, FormatCase{"%d", {1.5}, "%d"},
        FormatCase{"%s then %d", {5, "x"}, "%s then %d"},
        // A missing argument: the specifier stands; extra arguments are ignored.
        FormatCase{"%d and %d", {1}, "1 and %d"}, FormatCase{"%s", {}, "%s"}, FormatCase{"plain", {1, "x", 2.0}, "plain"},
        // What is no specifier stands as written and takes nothing.
        FormatCase{"%n", {1}, "%n"}, FormatCase{"%p%d", {7}, "%p7"}, FormatCase{"%", {1}, "%"}, FormatCase{"50%", {}, "50%"},
        FormatCase{"%1:s", {"a"}, "%1:s"}, FormatCase{"%*d", {3, 4}, "%*d"}, FormatCase{"%5", {1}, "%5"},
        FormatCase{"%.d", {1}, "%.d"}, FormatCase{"%-", {1}, "%-"},
        // Widths are bounded: a huge one is no specifier.
        FormatCase{"%999999999d", {1}, "%999999999d"}, FormatCase{"%256d", {1}, "%256d"},
        // The malicious text reads nothing it was not given.
        FormatCase{"%s%s%s%n", {}, "%s%s%s%n"}, FormatCase{"%s%s%s%n", {"a"}, "a%s%s%n"},
        FormatCase{"%x%x%x%x", {}, "%x%x%x%x"}));

TEST(Formatting, RealsThatAreNoNumbersShowAsWords) {
  const std::vector<TextArg> args = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
  EXPECT_EQ(FormatConfigText("%g %f %g", args), "NAN INF -INF");
}

TEST(Formatting, TheWidestSpecifiersFitTheirOutput) {
  const std::vector<TextArg> args = {1.7976931348623157e308, int64_t{INT64_MIN}, "x"};
  const std::string out = FormatConfigText("%255.255f|%255d|%-255s|", args);
  EXPECT_EQ(out.substr(309, 256), "." + std::string(255, '0'));
  EXPECT_NE(out.find(std::string(235, ' ') + "-9223372036854775808|"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 257), "|x" + std::string(254, ' ') + "|");
}

TEST(Formatting, ATextIsCutWithoutSplittingACharacterAndNotScannedAgain) {
  const std::string name = "老婆"_gbk;  // two two-byte characters
  const std::vector<TextArg> args = {name, "%d"};
  EXPECT_EQ(FormatConfigText("%.3s|%s", args), "老"_gbk + "|%d");
}

TEST(Formatting, GbkTextAroundASpecifierPassesUnchanged) {
  const std::string text = "防御力增加%d秒"_gbk;
  const std::vector<TextArg> args = {5};
  EXPECT_EQ(FormatConfigText(text, args), "防御力增加5秒"_gbk);
}

struct TemplateCase {
  const char* text;
  std::vector<TemplateToken> tokens;
  std::string expected;
};

class Templates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(Templates, ReplaceEachTokenOnceInOnePass) {
  const TemplateCase& c = GetParam();
  EXPECT_EQ(FillTemplate(c.text, c.tokens), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Templates,
    ::testing::Values(
        TemplateCase{"[%n]: %s and %d", {{"%n", "Priest"}, {"%s", "Adam"}, {"%d", "Eve"}}, "[Priest]: Adam and Eve"},
        // Every occurrence, wherever it stands.
        TemplateCase{"%s-%s%s", {{"%s", "x"}}, "x-xx"},
        // A name that holds a token is not expanded again.
        TemplateCase{"%s weds %d", {{"%s", "%d%d"}, {"%d", "Eve"}}, "%d%d weds Eve"},
        TemplateCase{"%ChrName\\%GuildName", {{"%ChrName", "%GuildName"}, {"%GuildName", "G"}}, "%GuildName\\G"},
        // The longest token that matches: %map is not %m followed by "ap".
        TemplateCase{"%map(%x:%y) %m", {{"%m", "M"}, {"%map", "Map"}, {"%x", "1"}, {"%y", "2"}}, "Map(1:2) M"},
        TemplateCase{"%minhp/%maxhp", {{"%minhp", "1"}, {"%maxhp", "9"}}, "1/9"},
        // Tokens compare exactly: the two spellings of the guild token are two tokens.
        TemplateCase{"%GuildName %Guildname", {{"%GuildName", "A"}}, "A %Guildname"},
        // Unknown tokens, a lone "%" and empty tokens stay as they are.
        TemplateCase{"%q %", {{"", "never"}, {"%s", "x"}}, "%q %"}, TemplateCase{"", {{"%s", "x"}}, ""},
        TemplateCase{"%c online", {{"%c", "42"}}, "42 online"}));

TEST(Templates, AnyCaseTokensMatchEveryLetterCaseStillInOnePass) {
  const std::vector<TemplateToken> tokens = {{"%chrname", "%GUILDNAME"}, {"%guildname", "G"}, {"%g", "short"}};
  EXPECT_EQ(FillTemplateAnyCase("%ChrName\\%GuildName\\%Guildname\\%GUILDNAME\\%g", tokens),
            "%GUILDNAME\\G\\G\\G\\short");
  // Only ASCII letters fold: a two-byte character is never taken for letters of a token.
  const std::string text = "%c"_gbk + "老"_gbk + "%C";
  EXPECT_EQ(FillTemplateAnyCase(text, {{"%c", "1"}}), "1"_gbk + "老"_gbk + "1");
  EXPECT_EQ(FillTemplate("%ChrName", tokens), "%ChrName");
}

TEST(Templates, GbkTextAroundTokensPassesUnchanged) {
  const std::string text = "你的老婆%d当前位于%m(%x:%y)。"_gbk;
  const std::vector<TemplateToken> tokens = {{"%d", "Eve"}, {"%m", "3"}, {"%x", "10"}, {"%y", "20"}};
  EXPECT_EQ(FillTemplate(text, tokens), "你的老婆Eve当前位于3(10:20)。"_gbk);
}

}  // namespace
