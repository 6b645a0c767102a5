// One table of cases per kind of key: what the setting holds and what the file holds after the
// key is read, starting from a given current value and a given line in the file.
#include <gtest/gtest.h>

#include <optional>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_keys.h"
#include "shared/config_rules.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

// A null pointer rather than an empty string, because a key with nothing after the equals sign is
// a case of its own: an integer key warns about the empty value but not about the missing key.
constexpr const char* kMissing = nullptr;

struct RuleCase {
  const char* in_file;      // the value after "=", or kMissing for no such key
  std::string loaded;       // the setting afterwards, as text
  const char* file_after;   // the value in the file afterwards, or kMissing
  int warnings = 0;         // main-log lines naming the key
};

std::string file_name(ConfigFile f) { return f == ConfigFile::String ? "String.ini" : "!Setup.txt"; }

// Numbers go through ini_float_text, so a setting of 4.0 compares as "4". Flags take the default
// branch and come out as 0 or 1.
std::string value_text(const TConfigKey& row) {
  switch (row.kind) {
    case KeyKind::Number: return ini_float_text(row.field.get_number(Config));
    case KeyKind::Text:
    case KeyKind::ShortText: return row.field.get_text(Config);
    default: return std::to_string(row.field.get_int(Config));
  }
}

// Writes straight into Config without touching a file. std::stod and std::stoll throw on text that
// holds no number, so the current value given for a number, integer or flag key has to be numeric.
void set_current(const TConfigKey& row, const std::string& text) {
  switch (row.kind) {
    case KeyKind::Number: row.field.set_number(Config, std::stod(text)); break;
    case KeyKind::Text:
    case KeyKind::ShortText: row.field.set_text(Config, text); break;
    default: row.field.set_int(Config, std::stoll(text)); break;
  }
}

// The raw value of the first line "key=" in the file, or nullopt.
std::optional<std::string> file_value(const std::string& path, const std::string& key) {
  auto lines = read_lines(path);
  if (!lines) return std::nullopt;
  // The equals sign belongs to the prefix, so a search for ItemNumber passes over an ItemNumberEx
  // line. Section headings are not looked at, which is enough while a case writes a single
  // section.
  for (const std::string& line : *lines)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return std::nullopt;
}

// Each case starts from defaults plus the given current value, loads one key, and then compares
// the setting, the text left in the file and the number of warnings. Nothing carries over from one
// case to the next, so the cases can stand in any order.
void run_cases(const char* section, const char* key, const std::string& current, const std::vector<RuleCase>& cases,
               ConfigFile file = ConfigFile::Setup) {
  const TConfigKey* row = FindConfigKey(file, section, key);
  ASSERT_NE(row, nullptr) << key;
  for (const RuleCase& c : cases) {
    // Made inside the loop, so a file written by one case is gone before the next one starts.
    WorkDir dir;
    ResetConfigToDefaults();
    set_current(*row, current);
    const std::string path = file_name(file);
    // For kMissing nothing is written, so the load begins with no file at all and has to create it
    // wherever file_after names a value.
    if (c.in_file) dir.write(path, std::string("[") + section + "]\r\n" + key + "=" + c.in_file + "\r\n");
    // Emptied just before the load, so the count below covers this load alone.
    ClearLogQueues();
    LoadConfigKey(*row, Config);
    const std::string label = std::string(key) + " with " + (c.in_file ? "\"" + std::string(c.in_file) + "\"" : "no key");
    EXPECT_EQ(value_text(*row), c.loaded) << label;
    const auto after = file_value(path, key);
    // A null file_after demands that the key is absent. The dereference of after in the message is
    // evaluated only when the check fails, and then after does hold a value.
    if (c.file_after)
      EXPECT_EQ(after.value_or("<missing>"), c.file_after) << label;
    else
      EXPECT_FALSE(after) << label << " wrote " << *after;
    int warnings = 0;
    // The comparison adds 0 or 1, so a line counts once however often it names the key.
    for (const std::string& line : TakeMainLog()) warnings += line.find(key) != std::string::npos;
    EXPECT_EQ(warnings, c.warnings) << label;
  }
  ResetConfigToDefaults();
}

}  // namespace

// A value that cannot be used is replaced by the current 777 in both the setting and the file,
// with one warning. A usable value leaves the file's own spelling alone: 0x1F loads as 31 and
// stays 0x1F. 2147483648 is one more than a signed 32-bit integer can hold, so it counts as
// unusable.
TEST(ConfigRules, Integer) {
  run_cases("Setup", "HitIntervalTime", "777",
            {{kMissing, "777", "777"},
             {"", "777", "777", 1},
             {"-5", "777", "777", 1},
             {"abc", "777", "777", 1},
             {"12abc", "777", "777", 1},
             {"2147483648", "777", "777", 1},
             {"0x1F", "31", "0x1F"},
             {"$10", "16", "$10"},
             {"0", "0", "0"},
             {"1200", "1200", "1200"},
             {" 42 ", "42", " 42 "}});
}

TEST(ConfigRules, AReplacedValueIsNamedWithItsFileKeyAndBothValues) {
  const struct {
    const char* section;
    const char* key;
    const char* in_file;
    const char* line;  // after the time stamp
  } cases[] = {
      {"Setup", "HitIntervalTime", "abc",
       "[Config] HitIntervalTime=abc in section Setup of .\\!Setup.txt is not a number; 900 is used"},
      {"Setup", "HitIntervalTime", "-5",
       "[Config] HitIntervalTime=-5 in section Setup of .\\!Setup.txt is negative; 900 is used"},
      {"Setup", "HitIntervalTime", "", "[Config] HitIntervalTime= in section Setup of .\\!Setup.txt is empty; 900 is used"},
      {"Setup", "GMRunAll", "yes", "[Config] GMRunAll=yes in section Setup of .\\!Setup.txt is not a number; 0 is used"},
      {"Setup", "LevelValueOfWarrHPRate", "0",
       "[Config] LevelValueOfWarrHPRate=0 in section Setup of .\\!Setup.txt is zero; 4.5 is used"},
      {"Setup", "LevelValueOfWarrHPRate", "x",
       "[Config] LevelValueOfWarrHPRate=x in section Setup of .\\!Setup.txt is not a number; 4.5 is used"},
  };
  for (const auto& c : cases) {
    const TConfigKey* row = FindConfigKey(ConfigFile::Setup, c.section, c.key);
    ASSERT_NE(row, nullptr) << c.key;
    WorkDir dir;
    ResetConfigToDefaults();
    // These current values are the ones the expected lines quote after the semicolon: 4.5 for a
    // number, 900 for an integer and 0 for the flag.
    set_current(*row, row->kind == KeyKind::Number ? "4.5" : row->kind == KeyKind::Integer ? "900" : "0");
    dir.write("!Setup.txt", std::string("[") + c.section + "]\r\n" + c.key + "=" + c.in_file + "\r\n");
    ClearLogQueues();
    LoadConfigKey(*row, Config);
    const auto lines = TakeMainLog();
    ASSERT_EQ(lines.size(), 1u) << c.key << "=" << c.in_file;
    // The line goes on to name the copy of the file as it was, which holds the damaged text.
    const std::string kept = std::string(c.line) + " (the file as it was is kept in .\\!Setup.txt.damaged-";
    // The first 20 characters are the time stamp, which changes from run to run and is skipped.
    ASSERT_EQ(lines[0].substr(20, kept.size()), kept);
    // The text in kept ends with the fixed part of the copy's name. Stepping back over those 19
    // characters finds where the name starts, and the pattern's length of 34 takes in the date and
    // time as well.
    const std::string copy = lines[0].substr(20 + kept.size() - std::string("!Setup.txt.damaged-").size(),
                                             std::string("!Setup.txt.damaged-yyyymmdd-hhmmss").size());
    // By now the load has replaced the value in !Setup.txt, so the damaged text can only be read
    // from the copy.
    EXPECT_EQ(dir.read(copy), std::string("[") + c.section + "]\r\n" + c.key + "=" + c.in_file + "\r\n");
  }
  ResetConfigToDefaults();
}

// Too large and unusable are treated differently. 70000 keeps its low 16 bits, 70000 - 65536 =
// 4464, and the file keeps 70000; -1 and letters fall back to 17 and the file is rewritten. Both
// kinds give one warning.
TEST(ConfigRules, WordKeepsTheLow16BitsAndSaysSo) {
  run_cases("Setup", "BonusAbilofWarrDC", "17",
            {{kMissing, "17", "17"},
             {"-1", "17", "17", 1},
             {"letters", "17", "17", 1},
             {"65535", "65535", "65535"},
             {"70000", "4464", "70000", 1},
             {"0x10000", "0", "0x10000", 1}});
}

// The same split as for words, at 256: 300 loads as 300 - 256 = 44 and 256 loads as 0, each with a
// warning and the file unchanged.
TEST(ConfigRules, ByteKeepsTheLow8BitsAndSaysSo) {
  run_cases("Setup", "SlaveColor3", "154",
            {{kMissing, "154", "154"},
             {"", "154", "154", 1},
             {"-3", "154", "154", 1},
             {"x", "154", "154", 1},
             {"255", "255", "255"},
             {"300", "44", "300", 1},
             {"256", "0", "256", 1},
             {"$1F", "31", "$1F"}});
}

// A negative value is refused before the zero test, so -1 gives the current value and not true. 2
// loads as true and stays 2 in the file.
TEST(ConfigRules, FlagIsTrueForAnyValueButZero) {
  run_cases("Setup", "GMRunAll", "0",
            {{kMissing, "0", "0"}, {"-1", "0", "0", 1}, {"abc", "0", "0", 1}, {"0", "0", "0"}, {"1", "1", "1"}, {"2", "1", "2"}});
  run_cases("Setup", "DecLampDura", "1", {{kMissing, "1", "1"}, {"", "1", "1", 1}, {"0", "0", "0"}});
}

// The value is read as a number first, so 0x1 is true as well. 2 is a readable number and gives
// false without a warning, while the word yes is unreadable and falls back to the current value.
TEST(ConfigRules, FlagOneIsTrueOnlyForExactlyOne) {
  run_cases("Setup", "ControlWalkHit", "1",
            {{kMissing, "1", "1"}, {"yes", "1", "1", 1}, {"1", "1", "1"}, {"2", "0", "2"}, {"0", "0", "0"}, {"0x1", "1", "0x1"}});
}

// Only the word counts here, so a 1 in the file means false. A missing or empty value takes the
// current setting and writes it out as TRUE or FALSE, without a warning.
TEST(ConfigRules, FlagWordReadsTrueInAnyCaseAndKeepsOtherWords) {
  run_cases("Server", "TestServer", "1",
            {{kMissing, "1", "TRUE"},
             {"", "1", "TRUE"},
             {"TRUE", "1", "TRUE"},
             {"true", "1", "true"},
             {"True", "1", "True"},
             {"FALSE", "0", "FALSE"},
             {"yes", "0", "yes"},
             {"1", "0", "1"}});
  run_cases("Server", "NonPKServer", "0", {{kMissing, "0", "FALSE"}, {"tRuE", "1", "tRuE"}});
}

// Zero is judged by value, so 0.0 is refused just like 0, and the current 4 is written back.
// Negative numbers and exponents pass: 1e1 loads as 10.
TEST(ConfigRules, NumberCannotBeZero) {
  run_cases("Setup", "LevelValueOfWarrHPRate", "4",
            {{kMissing, "4", "4"},
             {"0", "4", "4", 1},
             {"0.0", "4", "4", 1},
             {"abc", "4", "4", 1},
             {"2.5", "2.5", "2.5"},
             {"-1.5", "-1.5", "-1.5"},
             {"1e1", "10", "1e1"}});
  run_cases("Setup", "LevelValueOfTaosHPRate", "0.75", {{kMissing, "0.75", "0.75"}});
}

// A pair of quotes with nothing between them counts as empty. Spaces at the ends are dropped
// unless quotes hold them, and the file keeps its own spelling in either case.
TEST(ConfigRules, TextCannotBeEmpty) {
  run_cases("Server", "ServerName", "Current",
            {{kMissing, "Current", "Current"},
             {"", "Current", "Current"},
             {"\"\"", "Current", "Current"},
             {" Spaced ", "Spaced", " Spaced "},
             {"\"  kept  \"", "  kept  ", "\"  kept  \""},
             {"Orvel", "Orvel", "Orvel"}});
  // A current value that needs quotes to survive the file is written in them.
  run_cases("Share", "EnvirDir", " .\\E\\ ", {{kMissing, " .\\E\\ ", "\" .\\E\\ \""}});
  run_cases("Server", "ServerIP", "10.0.0.1", {{kMissing, "10.0.0.1", "10.0.0.1"}}, ConfigFile::String);
}

// Each of the eight Chinese characters takes two bytes, so a cut at 15 bytes would fall inside the
// last one. Seven characters, 14 bytes, are kept instead. The file is not shortened.
TEST(ConfigRules, ShortTextKeepsFifteenBytesAndTheFileItsText) {
  const std::string sixteen = "ABCDEFGHIJKLMNOP";
  const std::string eight_chinese = "祖玛卫士祖玛卫士"_gbk;  // 16 bytes; the cut may not split a character
  run_cases("Names", "Zuma1", "Zuma",
            {{kMissing, "Zuma", "Zuma"},
             {"", "Zuma", "Zuma"},
             {sixteen.c_str(), sixteen.substr(0, 15), sixteen.c_str()},
             {eight_chinese.c_str(), "祖玛卫士祖玛卫"_gbk, eight_chinese.c_str()}});
}

// Here the value in memory does not stand in for a missing key: the setting is emptied and an
// empty key is written.
TEST(ConfigRules, ScriptTextMayBeEmptyAndAlwaysTakesTheFile) {
  run_cases("Setup", "GlobalStrVal5", "in memory",
            {{kMissing, "", ""}, {"", "", ""}, {"from file", "from file", "from file"}});
}

// A missing key leaves both the setting and the file as they were, while an empty value in the
// file does empty the setting.
TEST(ConfigRules, CopyHumNameIsNeverWritten) {
  run_cases("Setup", "CopyHumName", "Current", {{kMissing, "Current", kMissing}, {"", "", ""}, {"Other", "Other", "Other"}});
}

// The larger of the two numbers wins. With 5000 in memory, 4000 in the file is passed over without
// a warning and stays in the file, while 6000 is taken.
TEST(ConfigRules, SerialCountersNeverGoBackwards) {
  run_cases("Setup", "ItemNumber", "5000",
            {{kMissing, "5000", "5000"}, {"-3", "5000", "5000", 1}, {"4000", "5000", "4000"}, {"6000", "6000", "6000"}});
  run_cases("Setup", "ItemNumberEx", "1073741900", {{"1073741823", "1073741900", "1073741823"}});
}
