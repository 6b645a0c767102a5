/*
 * Checks how Windows-style paths are normalized, matched to names on disk and refused when they
 * leave their directory, and how files are read and written. Tests that touch the disk create a
 * WorkDir first, because the relative names after it are looked up inside that directory. Some
 * write through the WorkDir and read through the tested functions, or the reverse, so that the
 * bytes on disk are checked independently.
 */
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "support/work_dir.h"

TEST(Path, NormalizesWindowsForm) {
  // A leading dot component and a trailing separator survive; only runs of separators shrink to
  // one.
  EXPECT_EQ(normalize_path(".\\Envir\\"), "./Envir/");
  EXPECT_EQ(normalize_path("\\Market_Storage\\\\x.db"), "/Market_Storage/x.db");
  EXPECT_EQ(normalize_path("a//b\\/c"), "a/b/c");
}

// Names made on Windows are GBK: the second byte of a two-byte character can be 0x5C, and it
// belongs to the character, not to the path.
TEST(Path, KeepsTheSecondByteOfATwoByteCharacter) {
  const std::string shou = to_gbk("擻");
  // Asserted first, because the expectations below prove nothing unless the second byte really is
  // 0x5C.
  ASSERT_EQ(shou, "\x94\x5c");
  EXPECT_EQ(normalize_path(".\\Envir\\" + shou + "\\a.txt"), "./Envir/" + shou + "/a.txt");
  EXPECT_EQ(normalize_path(shou + "\\\\x"), shou + "/x");
  EXPECT_EQ(join_path("Envir\\" + shou, "a.txt"), "Envir/" + shou + "/a.txt");
  EXPECT_EQ(join_path("Envir\\", "a.txt"), "Envir/a.txt");
  EXPECT_TRUE(is_confined_name(shou + ".txt"));
  // The backslash after the character is a real separator, so this is two components and no single
  // name.
  EXPECT_FALSE(is_confined_name(shou + "\\a"));
  // One component down and two up ends a level above the start.
  EXPECT_FALSE(is_confined_path(shou + "\\..\\..\\x"));
  EXPECT_TRUE(is_confined_path("Npc_def\\" + shou + ".txt"));
  // A lead byte before a separator that no character can end with stays a byte of its own.
  EXPECT_EQ(normalize_path("a\x94/b"), "a\x94/b");
}

TEST(Path, ResolvesLetterCaseOfExistingComponents) {
  WorkDir dir;
  dir.write("Envir/MapInfo.txt", "x");
  EXPECT_EQ(resolve_path(".\\envir\\mapinfo.TXT"), "./Envir/MapInfo.txt");
  // The directory takes its case from the disk, while the missing file keeps the case it was
  // given.
  EXPECT_EQ(resolve_path("ENVIR\\New.txt"), "Envir/New.txt");
  EXPECT_EQ(resolve_path(".\\Missing\\a.txt"), "./Missing/a.txt");
  EXPECT_EQ(resolve_path(".\\ENVIR\\"), "./Envir/");
}

TEST(Path, FindsAFileByItsGbkNameUnderEitherSpelling) {
  WorkDir dir;
  const std::string gbk = to_gbk("鸡");
  dir.write("Envir/MonItems/" + std::string("鸡") + ".txt", "utf8");
  dir.write("Envir/MonItems/" + to_gbk("鹿") + ".txt", "gbk");
  // The path asks in GBK for a name stored in UTF-8; the content tells which of the two files was
  // found.
  EXPECT_EQ(read_file(resolve_path(".\\Envir\\MonItems\\" + gbk + ".txt")).value_or(""), "utf8");
  EXPECT_EQ(read_file(resolve_path(".\\envir\\monitems\\" + to_gbk("鹿") + ".TXT")).value_or(""), "gbk");
  // A name that is on disk under neither spelling is kept as given, to be created so.
  EXPECT_EQ(resolve_path("Envir\\MonItems\\" + to_gbk("猫") + ".txt"), "Envir/MonItems/" + to_gbk("猫") + ".txt");
}

TEST(Path, MakesPathsAbsoluteAgainstTheWorkingDirectory) {
  WorkDir dir;
  EXPECT_EQ(absolute_path("./Envir/a.txt"), dir.path() + "/Envir/a.txt");
  // No directory x exists here, so the parent step is resolved without needing it on disk.
  EXPECT_EQ(absolute_path("Envir/x/../a.txt"), dir.path() + "/Envir/a.txt");
  EXPECT_EQ(absolute_path("/etc/./hosts"), "/etc/hosts");
}

TEST(Path, ConfinesNamesFromOutside) {
  // Two dots are refused only as the whole name: inside a..b they are ordinary characters.
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"Player1", true}, {"", false}, {"..", false}, {".", false}, {"a/b", false},
               {"a\\b", false}, {"C:x", false}, {"/etc", false}, {"a..b", true}};
  for (const auto& c : cases) EXPECT_EQ(is_confined_name(c.name), c.ok) << c.name;
  EXPECT_TRUE(is_confined_path("Envir\\Npc_def\\a.txt"));
  EXPECT_FALSE(is_confined_path("..\\x"));
  EXPECT_FALSE(is_confined_path("a\\..\\..\\x"));
  EXPECT_FALSE(is_confined_path("\\etc\\passwd"));
  EXPECT_FALSE(is_confined_path(""));
}

TEST(FileIo, LinesReadBothEndingsAndWriteCrLf) {
  WorkDir dir;
  dir.write("a.txt", "one\r\ntwo\nthree");
  auto lines = read_lines("a.txt");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two", "three"}));
  ASSERT_TRUE(write_lines("b.txt", {"x", "", "\xB0\xA1"}));
  // Every line gets an ending, the last one too; the empty entry becomes a bare CR LF, and the
  // high bytes pass unconverted.
  EXPECT_EQ(dir.read("b.txt"), "x\r\n\r\n\xB0\xA1\r\n");
  EXPECT_EQ(split_lines(""), std::vector<std::string>{});
  // A final ending closes its line and does not open another, empty one.
  EXPECT_EQ(split_lines("a\r\n"), std::vector<std::string>{"a"});
}

TEST(FileIo, AtomicWriteReplacesWholeOrNothing) {
  WorkDir dir;
  ASSERT_TRUE(write_file_atomic("f.bin", "first"));
  // Shorter than the first content on purpose: overwriting in place would leave "2ndst".
  ASSERT_TRUE(write_file_atomic("f.bin", "2nd"));
  EXPECT_EQ(dir.read("f.bin"), "2nd");
  std::string err;
  EXPECT_FALSE(write_file_atomic("no/such/dir/f.bin", "x", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_FALSE(read_file("no/such/file"));
  ASSERT_TRUE(append_file("log.txt", "a"));
  ASSERT_TRUE(append_file("log.txt", "b"));
  EXPECT_EQ(dir.read("log.txt"), "ab");
}

TEST(FileIo, MakeDirsCreatesParents) {
  WorkDir dir;
  EXPECT_TRUE(make_dirs("x/y/z/"));
  EXPECT_TRUE(dir_exists("x/y/z"));
  // A directory that is already there counts as success.
  EXPECT_TRUE(make_dirs("x/y"));
}
