#include "shared/logs.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

class Logs : public ::testing::Test {
protected:
  void SetUp() override { ClearLogQueues(); LogShowExceptionMsg = false; }
  void TearDown() override { ClearLogQueues(); LogShowExceptionMsg = false; }
  FakeClock clock{1000, EncodeDate(2026, 12, 31) + (9 * 3600 + 5 * 60 + 7) / 86400.0};
  ScopedClock use{clock};
};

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
  const std::string line = GameDataLogLine(GAMELOG_PICKUP, "0", 330, 268, "Bad\tName\r\n", "Sword", 12345, true, "");
  EXPECT_EQ(line, "4\t0\t330\t268\tBad Name  \tSword\t12345\t1\t0");
  int tabs = 0;
  for (char c : line) tabs += c == '\t';
  EXPECT_EQ(tabs, 8);
}
