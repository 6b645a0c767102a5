/*
 * Fixes how TIniFile looks up, converts and edits values, down to the exact bytes left on disk.
 * Lookups ignore ASCII case and fall back on the caller's default. A write changes single lines
 * and leaves comments and order alone; outside a batch it replaces the file at once. An IniBatch
 * gathers writes in memory, where reads already see them, and saves when the outermost batch
 * commits or is destroyed. The tests use relative file names, which resolve inside the directory
 * of their WorkDir.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "support/work_dir.h"

namespace {

// The marker tells an absent file from an empty one.
std::string disk(const std::string& path) { return read_file(path).value_or("<missing>"); }

}  // namespace

TEST(Ini, ReadsLikeThePrivateProfileRoutines) {
  WorkDir dir;
  dir.write("a.ini",
            "Loose=before any section\r\n"
            "[Server]\r\n"
            "; Name=commented out\r\n"
            "Name = Orvel \r\n"
            "Path=.\\Envir\\\r\n"
            "Url=a=b=c\r\n"
            "Quoted=\"  two blanks kept  \"\r\n"
            "Single='x'\r\n"
            "Half=\"open\r\n"
            "Empty=\r\n"
            "Name=second one loses\r\n"
            "[server]\r\n"
            "Name=later section of the same name loses\r\n"
            "[Names]\n"
            "Gold=" + "金币"_gbk + "\n");
  // The name has a backslash and capitals, yet it has to find a.ini on a case-sensitive file
  // system.
  TIniFile ini(".\\A.INI");
  // The first matching section and the first matching key win. The value is all text after the
  // first "=", with outer blanks trimmed and then one matching pair of quotes removed, so blanks
  // inside quotes survive and a lone quote stays. A key above the first section header belongs to
  // no section.
  const struct {
    const char* section;
    const char* key;
    std::string want;
  } cases[] = {
      {"SERVER", "name", "Orvel"},
      {"Server", "Path", ".\\Envir\\"},
      {"Server", "Url", "a=b=c"},
      {"Server", "Quoted", "  two blanks kept  "},
      {"Server", "Single", "x"},
      {"Server", "Half", "\"open"},
      {"Server", "Empty", ""},
      {"Server", "Loose", "<def>"},
      {"Names", "Gold", "金币"_gbk},
      {"Names", "Missing", "<def>"},
      {"Nowhere", "Name", "<def>"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.want) << c.section << "/" << c.key;
  EXPECT_TRUE(ini.ValueExists("server", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("Server", "Loose"));
  // Lists the first [Server] section alone, in file order and with the repeated Name, although a
  // lookup would reach just the first of the two.
  EXPECT_EQ(ini.ReadSection("Server"),
            (std::vector<std::string>{"Name", "Path", "Url", "Quoted", "Single", "Half", "Empty", "Name"}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Server", "server", "Names"}));
}

TEST(Ini, TextReadsCountAtMost2047Bytes) {
  WorkDir dir;
  const std::string gbk_char = "金"_gbk;
  // 2046 ASCII bytes and then a two-byte character: the character would end at byte 2048.
  dir.write("a.ini", "[S]\r\nLong=" + std::string(2046, 'x') + gbk_char + "tail\r\nShort=" + std::string(3000, 'y') + "\r\n");
  TIniFile ini("a.ini");
  // A cut at 2047 would keep half of the two-byte character, so it goes as a whole and 2046 bytes
  // remain. The single-byte text below fills the limit exactly.
  EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2046, 'x'));
  EXPECT_EQ(ini.ReadString("S", "Short", ""), std::string(2047, 'y'));
}

TEST(Ini, IntegerFloatAndBoolForms) {
  // Hexadecimal may start with 0x or $, after an optional sign. It may fill all 32 bits, so
  // $FFFFFFFF becomes -1, while decimal 2147483648 is out of range. $100000000 needs a 33rd bit
  // and is refused. The whole text has to be a number: "12abc" does not yield 12.
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } ints[] = {{"0", true, 0},          {"17", true, 17},          {"-5", true, -5},
              {"+7", true, 7},         {"0x1F", true, 31},        {"0X1f", true, 31},
              {"$10", true, 16},       {"$FFFFFFFF", true, -1},   {"-$10", true, -16},
              {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
              {"2147483648", false, 0}, {"$100000000", false, 0}, {"", false, 0},
              {"abc", false, 0},       {"12abc", false, 0},       {"1 2", false, 0},
              {"$", false, 0},         {"0x", false, 0},          {"1.5", false, 0}};
  for (const auto& c : ints) {
    int32_t v = 12345;
    EXPECT_EQ(ini_parse_integer(c.text, v), c.ok) << c.text;
    // The output is compared on success alone, so the test sets no rule for what a failed parse
    // leaves in it.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // Only plain decimal forms with a point count. Words such as "inf", hexadecimal, an exponent
  // without digits and a value too large for a double are all refused.
  const struct {
    const char* text;
    bool ok;
    double value;
  } floats[] = {{"2", true, 2},       {"2.0", true, 2},   {"-1.25", true, -1.25}, {"+3", true, 3},
                {".5", true, 0.5},    {"1e3", true, 1000}, {"1E-2", true, 0.01},  {"abc", false, 0},
                {"inf", false, 0},    {"nan", false, 0},  {"0x10", false, 0},     {"1e", false, 0},
                {"1,5", false, 0},    {"", false, 0},     {"1e999", false, 0}};
  for (const auto& c : floats) {
    double v = 7;
    EXPECT_EQ(ini_parse_float(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  // Whole numbers lose their ".0", and an exponent has a capital E with neither plus sign nor
  // leading zeros.
  const struct {
    double value;
    const char* text;
  } float_texts[] = {{2.0, "2"}, {1.5, "1.5"}, {-4.0, "-4"}, {0.1, "0.1"}, {1e20, "1E20"}, {1e-5, "1E-5"}};
  for (const auto& c : float_texts) EXPECT_EQ(ini_float_text(c.value), c.text);

  WorkDir dir;
  dir.write("a.ini", "[S]\r\nHex=0x1F\r\nBad=1a\r\nNo=0\r\nYes=2\r\nF=2.5\r\n");
  TIniFile ini("a.ini");
  EXPECT_EQ(ini.ReadInteger("S", "Hex", -1), 31);
  // "1a" is present but no number, so the caller's default comes back just as for a missing key.
  // ReadBool and ReadFloat treat it the same way below.
  EXPECT_EQ(ini.ReadInteger("S", "Bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("S", "Missing", 9), 9);
  EXPECT_FALSE(ini.ReadBool("S", "No", true));
  // Any number other than zero reads as true, not just 1.
  EXPECT_TRUE(ini.ReadBool("S", "Yes", false));
  EXPECT_TRUE(ini.ReadBool("S", "Bad", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Bad", 4), 4);
}

TEST(Ini, WritesInPlaceAtSectionEndAndAtFileEnd) {
  WorkDir dir;
  dir.write("a.ini",
            "; kept comment\r\n"
            "[Server]\r\n"
            "Name=old\r\n"
            "; note inside\r\n"
            "Port=1\r\n"
            "\r\n"
            "[Share]\r\n"
            "Dir=.\\x\\\r\n");
  TIniFile ini("a.ini");
  // The key is matched without regard to case, and the line keeps the file's own spelling "Name";
  // only the value changes.
  ini.WriteString("server", "NAME", "new");
  // A new key goes below the last filled line of its section, here Port=1, so the blank line
  // before [Share] still separates the two.
  ini.WriteInteger("Server", "Added", 42);
  ini.WriteBool("Share", "Flag", true);
  // An unknown section is added at the end of the file after a blank line.
  ini.WriteFloat("Fresh", "Rate", 2.0);
  EXPECT_EQ(disk("a.ini"),
            "; kept comment\r\n"
            "[Server]\r\n"
            "Name=new\r\n"
            "; note inside\r\n"
            "Port=1\r\n"
            "Added=42\r\n"
            "\r\n"
            "[Share]\r\n"
            "Dir=.\\x\\\r\n"
            "Flag=1\r\n"
            "\r\n"
            "[Fresh]\r\n"
            "Rate=2\r\n");
}

TEST(Ini, WriteCreatesAMissingFile) {
  WorkDir dir;
  TIniFile ini(".\\New.ini");
  ini.WriteString("S", "K", "v");
  ini.WriteString("S", "K2", "w");
  // The blank line is put between sections: [T] gets one, while [S], the first in a new file, does
  // not.
  ini.WriteString("T", "K", "x");
  EXPECT_EQ(disk("New.ini"), "[S]\r\nK=v\r\nK2=w\r\n\r\n[T]\r\nK=x\r\n");
}

TEST(Ini, ValuesSurviveTheRoundTrip) {
  WorkDir dir;
  TIniFile ini("a.ini");
  // Reading trims blanks and removes one pair of quotes, so values that would lose something are
  // stored inside an extra pair. "  lead" is saved with quotes around it, and a value with its own
  // double quotes gets a second pair, as the K4 check shows.
  const std::string values[] = {"plain", "  lead", "trail  ", "\tboth\t", "\"quoted\"", "'single'", "\"",
                                "", "a\\b", "x=y", "金币"_gbk + " ", ";not a comment"};
  int i = 0;
  for (const auto& v : values) {
    const std::string key = "K" + std::to_string(i++);
    ini.WriteString("S", key, v);
    EXPECT_EQ(ini.ReadString("S", key, "<def>"), v) << "[" << v << "]";
  }
  EXPECT_NE(disk("a.ini").find("K1=\"  lead\"\r\n"), std::string::npos);
  EXPECT_NE(disk("a.ini").find("K4=\"\"quoted\"\"\r\n"), std::string::npos);
}

TEST(Ini, AWrittenValueCannotAddLinesToTheFile) {
  WorkDir dir;
  TIniFile ini("a.ini");
  // Every CR and every LF becomes one blank, so a CR LF pair leaves two. Kept as they are, the
  // line breaks would make a real [Server] section at the next read.
  ini.WriteString("Setup", "GlobalStrVal1", "hello\r\n[Server]\r\nServerIndex=5\nx\ry");
  EXPECT_EQ(disk("a.ini"), "[Setup]\r\nGlobalStrVal1=hello  [Server]  ServerIndex=5 x y\r\n");
  EXPECT_FALSE(ini.SectionExists("Server"));
  EXPECT_EQ(ini.ReadInteger("Server", "ServerIndex", -1), -1);
}

TEST(Ini, OutsideABatchEveryWriteReachesTheDiskAtOnce) {
  WorkDir dir;
  TIniFile ini("a.ini");
  ini.WriteInteger("S", "A", 1);
  EXPECT_EQ(disk("a.ini"), "[S]\r\nA=1\r\n");
  // A change made by someone else is seen by the next read.
  dir.write("a.ini", "[S]\r\nA=2\r\n");
  // Both contents are 10 bytes long, so the file size alone could not reveal this change to a
  // cache.
  EXPECT_EQ(ini.ReadInteger("S", "A", -1), 2);
}

TEST(Ini, RewritesReplaceTheFileInsteadOfOverwritingIt) {
  WorkDir dir;
  dir.write("a.ini", "[S]\r\nItemNumber=100\r\n");
  // A reader that opened the old file keeps reading a whole old file while the new one is
  // written: the new content goes to another file that is renamed over it.
  std::ifstream old_reader("a.ini", std::ios::binary);
  TIniFile ini("a.ini");
  ini.WriteInteger("S", "ItemNumber", 200);
  // The open stream still refers to the old file after the rename, so it reads 100 while the path
  // already leads to 200.
  const std::string old_content((std::istreambuf_iterator<char>(old_reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(old_content, "[S]\r\nItemNumber=100\r\n");
  EXPECT_EQ(disk("a.ini"), "[S]\r\nItemNumber=200\r\n");
  IniBatch batch(ini);
  ini.WriteInteger("S", "ItemNumber", 300);
  // Opened after the batched write but before the commit, so the path still leads to the file
  // holding 200.
  std::ifstream reader2("a.ini", std::ios::binary);
  batch.commit();
  const std::string second((std::istreambuf_iterator<char>(reader2)), std::istreambuf_iterator<char>());
  EXPECT_EQ(second, "[S]\r\nItemNumber=200\r\n");
  EXPECT_EQ(disk("a.ini"), "[S]\r\nItemNumber=300\r\n");
}

TEST(Ini, ARefusedWriteRaisesTheErrorWithTheFileName) {
  WorkDir dir;
  TIniFile missing_dir(".\\NoSuchDir\\a.ini");
  try {
    missing_dir.WriteString("S", "K", "v");
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    // The message repeats the name as it was given to the constructor, backslashes included.
    EXPECT_STREQ(e.what(), "Unable to write to .\\NoSuchDir\\a.ini");
  }
  // A file that exists but cannot be read is never replaced by one that holds a single key.
  ASSERT_EQ(::mkdir("Dir.ini", 0755), 0);
  // A directory stands in for a file that exists but cannot be read: reads give the default, and a
  // write throws.
  TIniFile not_a_file("Dir.ini");
  EXPECT_THROW(not_a_file.WriteString("S", "K", "v"), EIniFileException);
  EXPECT_EQ(not_a_file.ReadString("S", "K", "def"), "def");

  // Inside a batch the refusal comes at the first write, as it would key by key.
  IniBatch batch(missing_dir);
  EXPECT_EQ(missing_dir.ReadString("S", "K", "def"), "def");
  EXPECT_THROW(missing_dir.WriteString("S", "K", "v"), EIniFileException);
}

namespace {

// A sequence of operations on one INI file, run once key by key and once inside a batch.
using IniOps = std::function<void(TIniFile&)>;

std::string run_ops(const std::string& name, const std::string& start, const IniOps& ops, bool batched) {
  if (start != "<none>") {
    // The stream closes at the end of this block, so the start text is on disk before the INI
    // object reads it.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << start;
  }
  TIniFile ini(name);
  if (batched) {
    // The batch ends with this block, before the file is read back for the result.
    IniBatch batch(ini);
    ops(ini);
    batch.commit();
  } else {
    ops(ini);
  }
  return disk(name);
}

}  // namespace

TEST(Ini, ABatchLeavesExactlyTheFileOfKeyByKeyWriting) {
  WorkDir dir;
  const struct {
    const char* name;
    std::string start;
    IniOps ops;
  } cases[] = {
      {"fresh file", "<none>",
       [](TIniFile& ini) {
         // Every third key goes to Server and the others to Setup, so keys are also inserted into
         // a section that has another one behind it. Each value is read back at once, which inside
         // a batch has to come from memory.
         for (int i = 0; i < 50; ++i) {
           const std::string k = "Key" + std::to_string(i);
           if (ini.ReadString(i % 3 ? "Setup" : "Server", k, "").empty()) ini.WriteInteger(i % 3 ? "Setup" : "Server", k, i);
           EXPECT_EQ(ini.ReadInteger(i % 3 ? "Setup" : "Server", k, -1), i);
         }
       }},
      {"existing file with comments, blanks and case", "; head\r\n\r\n[server]\r\nA=1\r\n\r\n\r\n[Setup]\r\nb = 2\r\n; tail\r\n",
       [](TIniFile& ini) {
         ini.WriteString("SERVER", "a", "one");
         ini.WriteString("Server", "New", " padded ");
         ini.WriteString("setup", "B", "two");
         ini.WriteString("Setup", "C", "3");
         ini.WriteString("Names", "N", "金币"_gbk);
         EXPECT_EQ(ini.ReadString("server", "new", ""), " padded ");
       }},
      {"deletes and erased sections", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n",
       [](TIniFile& ini) {
         ini.DeleteKey("A", "x");
         // A deleted key loses its place: written again, it goes to the end of the section, so the
         // order becomes y, x.
         ini.WriteString("A", "x", "again");
         ini.EraseSection("B");
         // B was erased together with its header, so this write has to create the section anew.
         ini.WriteString("B", "z", "new");
         EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"y", "x"}));
       }},
      {"writes that change nothing", "[A]\r\nx=1\r\n",
       [](TIniFile& ini) {
         ini.WriteString("A", "x", "1");
         ini.WriteInteger("A", "x", 1);
       }},
  };
  for (const auto& c : cases) {
    const std::string by_key = run_ops("by_key.ini", c.start, c.ops, false);
    const std::string batched = run_ops("batched.ini", c.start, c.ops, true);
    // The file written key by key is the reference, so a difference in order, blank lines or
    // spelling fails as well as a wrong value.
    EXPECT_EQ(batched, by_key) << c.name;
  }
}

TEST(Ini, ABatchWritesOnceAtItsEndAndNestedBatchesAtTheOutermost) {
  WorkDir dir;
  TIniFile ini("a.ini");
  {
    IniBatch outer(ini);
    ini.WriteString("S", "A", "1");
    {
      IniBatch inner(ini);
      ini.WriteString("S", "B", "2");
      // The inner commit leaves the disk alone because the outer batch is still open; the checks
      // below find no file, yet B can be read.
      inner.commit();
    }
    EXPECT_EQ(disk("a.ini"), "<missing>");
    EXPECT_EQ(ini.ReadString("S", "B", ""), "2");
    outer.commit();
  }
  EXPECT_EQ(disk("a.ini"), "[S]\r\nA=1\r\nB=2\r\n");
}

TEST(Ini, ABatchLeftByAnExceptionStillWritesWhatItCollected) {
  WorkDir dir;
  TIniFile ini("a.ini");
  try {
    IniBatch batch(ini);
    ini.WriteString("S", "A", "1");
    // Skips any commit, so the batch's destructor has to save during unwinding, before the handler
    // is entered.
    throw std::runtime_error("a later step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(disk("a.ini"), "[S]\r\nA=1\r\n");
}

TEST(IniFile, LinesThatAreNoPartOfAnIniFileAreCounted) {
  WorkDir dir;
  dir.write("a.ini",
            "stray line\r\n"
            "; comment before any section\r\n"
            "\r\n"
            "[Server]\r\n"
            "Port=1\r\n"
            "  ; indented comment\r\n"
            "garbage without equals\r\n"
            "=no key\r\n"
            "\r\n"
            "[Other]\r\n"
            "Key=\r\n");
  TIniFile ini(".\\a.ini");
  // The three are "stray line", "garbage without equals" and "=no key". Blank lines, comments,
  // even indented ones, and a key with an empty value are not counted.
  EXPECT_EQ(ini.UnreadLineCount(), 3u);
  EXPECT_EQ(ini.ReadInteger("Server", "Port", 0), 1);
  TIniFile missing(".\\missing.ini");
  // A missing file counts as one without unread lines, not as an error.
  EXPECT_EQ(missing.UnreadLineCount(), 0u);
}

TEST(Ini, ASectionNameKeepsATwoByteCharacterWhoseSecondByteIsTheClosingBracket) {
  // 閉 is 0xE9 0x5D in GBK: its second byte is "]". A player or guild named with it owns a
  // section a later reader must find again, and a second write must land in it.
  WorkDir dir;
  const std::string name = "x"_gbk + "閉"_gbk;
  // Guards the premise of the test: the name's last byte equals the bracket that closes a header.
  ASSERT_EQ(name.back(), ']');
  // A new object for every write makes each one find the section from the bytes on disk, not from
  // what an earlier object remembered.
  TIniFile("a.ini").WriteInteger(name, "Medals", 3);
  TIniFile("a.ini").WriteInteger(name, "Medals", 4);
  TIniFile ini("a.ini");
  EXPECT_EQ(ini.ReadInteger(name, "Medals", -1), 4);
  // A header cut inside the two-byte character could leave a section named "x".
  EXPECT_FALSE(ini.SectionExists("x"));
  EXPECT_EQ(disk("a.ini"), "[" + name + "]\r\nMedals=4\r\n");
}

TEST(Ini, ASectionNameMayHoldAClosingBracketOfItsOwn) {
  // A guild may be named "a]b": its section is its own, apart from that of a guild named "a".
  WorkDir dir;
  TIniFile("a.ini").WriteInteger("a]b", "Medals", 3);
  TIniFile("a.ini").WriteInteger("a", "Medals", 1);
  // Has to return to the first section although [a] now exists. Ending the name at the first "]"
  // would read both headers as "a" and mix the two counts.
  TIniFile("a.ini").WriteInteger("a]b", "Medals", 4);
  TIniFile ini("a.ini");
  EXPECT_EQ(ini.ReadInteger("a]b", "Medals", -1), 4);
  EXPECT_EQ(ini.ReadInteger("a", "Medals", -1), 1);
  EXPECT_EQ(disk("a.ini"), "[a]b]\r\nMedals=4\r\n\r\n[a]\r\nMedals=1\r\n");
}
