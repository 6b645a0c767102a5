/*
 * Checks the main, game event and connection log queues: what is let in, how it is stamped, and
 * what is said about lines left out. Messages are added, then a Take call returns the queue and
 * empties it. Filtering, the limit per cause and the queue bound are tried separately, with a fake
 * clock moving the seconds.
 */
#include "shared/logs.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

class Logs : public ::testing::Test {
protected:
  // The queues and the flag outlive a single test, so both are reset before and after.
  void SetUp() override { ClearLogQueues(); LogShowExceptionMsg = false; }
  void TearDown() override { ClearLogQueues(); LogShowExceptionMsg = false; }
  // The time of day is a fraction of a day: 32707 of 86400 seconds is 09:05:07.
  FakeClock clock{1000, EncodeDate(2026, 12, 31) + (9 * 3600 + 5 * 60 + 7) / 86400.0};
  ScopedClock use{clock};
};

// The misspelt tags in the table are deliberate inputs and must be dropped like the correct one.
// "AE" and "aE bc" guard against a filter that is too broad, and the empty text must pass through
// it as well.
TEST_F(Logs, ExceptionLinesAreDroppedUnlessShown) {
  const struct {
    const char* text;
    bool kept;
  } cases[] = {{"[Exception] TUserEngine::ProcessData", false},
               {"[Exceptioin] TUserEngine.ProcessNpcs", false},
               {"[Exceptiion] TGuild.SendGuildMsg CheckCode: ", false},
               {"Access violation at address 0", false},
               {"[Error] not an exception line", true},
               {"Admin logged in", true},
               {"SEND queue full", true},
               {"AE", true},
               {"aE bc", true},
               {"", true}};
  for (const auto& c : cases) MainOutMessage(c.text);
  std::vector<std::string> want;
  for (const auto& c : cases)
    if (c.kept) want.push_back(std::string("2026-12-31 09:05:07 ") + c.text);
  EXPECT_EQ(TakeMainLog(), want);
  EXPECT_TRUE(TakeMainLog().empty());

  LogShowExceptionMsg = true;
  MainOutMessage("[Exception] x");
  MainOutMessage("[Exceptioin] x");
  MainOutMessage("Access violation");
  EXPECT_EQ(TakeMainLog().size(), 3u);
}

TEST_F(Logs, EmptyTextIsDateTimeAndOneBlank) {
  MainOutMessage("");
  EXPECT_EQ(TakeMainLog(), std::vector<std::string>{"2026-12-31 09:05:07 "});
}

TEST_F(Logs, GameEventAndConnectionQueues) {
  AddGameDataLog("a");
  AddGameDataLog("b");
  AddConLog("c");
  EXPECT_EQ(TakeGameDataLog(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(TakeConLog(), std::vector<std::string>{"c"});
  EXPECT_TRUE(TakeGameDataLog().empty());
}

TEST_F(Logs, GameEventLineHasNineFieldsWhateverTheNames) {
  // Tab, CR and LF inside the name each become a blank, since a tab would split the field and a
  // line end the record. The empty last argument is written as 0.
  const std::string line = GameDataLogLine(GAMELOG_PICKUP, "0", 330, 268, "Bad\tName\r\n", "Sword", 12345, true, "");
  EXPECT_EQ(line, "4\t0\t330\t268\tBad Name  \tSword\t12345\t1\t0");
  int tabs = 0;
  for (char c : line) tabs += c == '\t';
  EXPECT_EQ(tabs, 8);
}

namespace {

// Cuts the 20 characters of date, time and blanks. A line shorter than that would make substr
// throw.
std::vector<std::string> without_stamps(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(l.substr(std::string("2026-12-31 09:05:07 ").size()));
  return out;
}

}  // namespace

// The limit is counted per cause, so "other" is written although "gate refused" has used up its
// share. The held-back count comes out on the first take after the second has passed, without a
// new message of that cause.
TEST_F(Logs, ALimitedCauseWritesAFewLinesASecondThenHowManyWereHeldBack) {
  for (int i = 0; i < 100; ++i) MainOutLimited("gate refused", "refused " + std::to_string(i));
  MainOutLimited("other cause", "other");
  std::vector<std::string> want;
  for (int i = 0; i < kLimitedLinesPerSecond; ++i) want.push_back("refused " + std::to_string(i));
  want.push_back("other");
  // Within the second nothing more is said.
  EXPECT_EQ(without_stamps(TakeMainLog()), want);

  clock.advance(1000);
  EXPECT_EQ(without_stamps(TakeMainLog()),
            std::vector<std::string>{"gate refused: " + std::to_string(100 - kLimitedLinesPerSecond) +
                                     " more such lines held back"});
  // Said once; a quiet cause says nothing more.
  clock.advance(5000);
  EXPECT_TRUE(TakeMainLog().empty());
  MainOutLimited("gate refused", "again");
  EXPECT_EQ(without_stamps(TakeMainLog()), std::vector<std::string>{"again"});
}

TEST_F(Logs, TheNextSecondOfAFloodStartsWithTheCountOfTheLast) {
  for (int i = 0; i < kLimitedLinesPerSecond + 3; ++i) MainOutLimited("flood", "a");
  clock.advance(1000);
  MainOutLimited("flood", "b");
  const auto lines = without_stamps(TakeMainLog());
  // The allowed lines, the count of three and "b" make the limit plus two; the count must come
  // before the new line.
  ASSERT_EQ(lines.size(), static_cast<size_t>(kLimitedLinesPerSecond + 2));
  EXPECT_EQ(lines[lines.size() - 2], "flood: 3 more such lines held back");
  EXPECT_EQ(lines.back(), "b");
}

TEST_F(Logs, LimitedExceptionLinesAreFilteredBeforeTheyCount) {
  for (int i = 0; i < 50; ++i) MainOutLimited("frames", "[Exception] TRunSocket::ExecGateMsg 5");
  clock.advance(1000);
  // Had the dropped lines been counted, a "frames" line about held-back messages would stand here.
  EXPECT_TRUE(TakeMainLog().empty());
}

TEST_F(Logs, AFullQueueCountsAndDropsWhatComesLater) {
  for (size_t i = 0; i < kMaxQueuedLogLines + 7; ++i) MainOutMessage("line");
  for (size_t i = 0; i < kMaxQueuedLogLines + 3; ++i) AddGameDataLog("event");
  for (size_t i = 0; i < kMaxQueuedLogLines + 2; ++i) AddConLog("con");

  // The main queue's own loss is added as one line beyond the bound, hence the plus one. The
  // losses of the other two queues show up in the main log once those queues have been taken.
  auto main_lines = TakeMainLog();
  ASSERT_EQ(main_lines.size(), kMaxQueuedLogLines + 1);
  EXPECT_EQ(without_stamps({main_lines.back()}), std::vector<std::string>{"7 main log lines dropped: the log writer fell behind"});
  EXPECT_EQ(TakeGameDataLog().size(), kMaxQueuedLogLines);
  EXPECT_EQ(TakeConLog().size(), kMaxQueuedLogLines);
  // The other queues' losses are told in the main log; each count once.
  EXPECT_EQ(without_stamps(TakeMainLog()),
            (std::vector<std::string>{"3 game event lines dropped: the log writer fell behind",
                                      "2 connection log lines dropped: the log writer fell behind"}));
  EXPECT_TRUE(TakeGameDataLog().empty());
  EXPECT_TRUE(TakeMainLog().empty());
  // Room again once taken.
  MainOutMessage("after");
  EXPECT_EQ(TakeMainLog().size(), 1u);
}
