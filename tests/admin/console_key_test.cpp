// The access key's file: made owner-only on the first start, read again afterwards, tightened
// when others could read it, replaced when it holds no usable key.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "admin/console_key.h"
#include "support/work_dir.h"

namespace {

// Returns the permission bits alone: the mask drops the file type, so a regular file whose full
// mode is 0100600 compares equal to 0600.
int mode_of(const std::string& path) {
  // Zeroed because the result of stat is not examined: a path that does not exist yields mode 0,
  // which fails the comparisons with 0600.
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(ConsoleKey, TheFirstStartWritesAnOwnerOnlyKeyAndLaterStartsReadIt) {
  WorkDir dir;
  const std::string path = dir.file("WebConsole.key");
  ConsoleKeyFile first;
  std::string problem;
  ASSERT_TRUE(LoadOrCreateConsoleKey(path, first, problem)) << problem;
  EXPECT_TRUE(first.created);
  EXPECT_EQ(first.key.size(), 64u);
  EXPECT_EQ(first.key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(mode_of(path), 0600);
  // The file holds the key plus one newline, so a later start has to strip that newline for the
  // key it reads to equal this one.
  EXPECT_EQ(dir.read("WebConsole.key"), first.key + "\n");

  ConsoleKeyFile again;
  ASSERT_TRUE(LoadOrCreateConsoleKey(path, again, problem));
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.key, first.key);

  // A directory without a key file must produce a different key, which rules out one that is fixed
  // or derived from the file name.
  WorkDir other;
  ConsoleKeyFile elsewhere;
  ASSERT_TRUE(LoadOrCreateConsoleKey(other.file("WebConsole.key"), elsewhere, problem));
  EXPECT_NE(elsewhere.key, first.key);
}

TEST(ConsoleKey, AFileOthersCanReadIsMadeOwnerOnly) {
  WorkDir dir;
  // Forty letters that are not hexadecimal: a key already on disk need not look like a generated
  // one, and its CR LF ending must not become part of it.
  const std::string key(40, 'k');
  dir.write("WebConsole.key", key + "\r\n");
  ::chmod(dir.file("WebConsole.key").c_str(), 0644);
  ConsoleKeyFile got;
  std::string problem;
  ASSERT_TRUE(LoadOrCreateConsoleKey(dir.file("WebConsole.key"), got, problem));
  EXPECT_TRUE(got.tightened);
  EXPECT_FALSE(got.created);
  EXPECT_EQ(got.key, key);
  EXPECT_EQ(mode_of(dir.file("WebConsole.key")), 0600);
}

TEST(ConsoleKey, AFileWithoutAUsableKeyGetsANewOne) {
  // Nothing, five characters, forty blanks, and forty-one characters with a blank inside. The last
  // is longer than the key accepted above, so it is the blank that makes it unusable.
  for (const std::string& content : {std::string(), std::string("short"), std::string(40, ' '),
                                     std::string(20, 'a') + " " + std::string(20, 'b')}) {
    WorkDir dir;
    dir.write("WebConsole.key", content);
    ::chmod(dir.file("WebConsole.key").c_str(), 0600);
    ConsoleKeyFile got;
    std::string problem;
    ASSERT_TRUE(LoadOrCreateConsoleKey(dir.file("WebConsole.key"), got, problem));
    EXPECT_TRUE(got.created) << content;
    EXPECT_EQ(got.key.size(), 64u);
    EXPECT_EQ(mode_of(dir.file("WebConsole.key")), 0600);
  }
}

TEST(ConsoleKey, ADirectoryInItsPlaceIsAProblem) {
  WorkDir dir;
  dir.write("WebConsole.key/inside", "x");
  ConsoleKeyFile got;
  std::string problem;
  EXPECT_FALSE(LoadOrCreateConsoleKey(dir.file("WebConsole.key"), got, problem));
  EXPECT_FALSE(problem.empty());
  // A failed load must leave no key behind in the result.
  EXPECT_TRUE(got.key.empty());
}

TEST(ConsoleKey, SecretsCompareWhole) {
  EXPECT_TRUE(SameSecret("abc", "abc"));
  EXPECT_FALSE(SameSecret("abc", "abd"));
  // One secret is a prefix of the other here, so comparing just the shared length would wrongly
  // accept it.
  EXPECT_FALSE(SameSecret("abc", "abcd"));
  EXPECT_FALSE(SameSecret("", "a"));
}

}  // namespace
