#include "shared/quest_diary.h"

#include <gtest/gtest.h>

#include "platform/gbk.h"
#include "shared/logs.h"
#include "support/main_log.h"
#include "support/work_dir.h"

namespace {

class QuestDiaryTest : public ::testing::Test {
protected:
  ~QuestDiaryTest() override {
    FreeQuestDiaryList();
    ClearLogQueues();
  }
  void diary(const std::string& file, const std::string& text) { dir_.write("QuestDiary/" + file, text); }

  WorkDir dir_;
};

struct NameCase {
  int n;
  const char* file;
};

TEST(QuestDiaryFileName, FollowsTheDigitsRule) {
  for (NameCase c : {NameCase{1, "100.txt"}, NameCase{12, "1200.txt"}, NameCase{99, "9900.txt"},
                     NameCase{101, "1010.txt"}, NameCase{104, "1040.txt"}, NameCase{10, "1000.txt"},
                     NameCase{100, "1000.txt"}})
    EXPECT_EQ(QuestDiaryFileName(c.n), c.file) << c.n;
}

TEST_F(QuestDiaryTest, EntriesBeginAtBracketLines) {
  diary("1200.txt",
        "text before any entry\r\n"
        "[第一章]\r\n"
        "; a comment\r\n"
        "Find the old soldier.\r\n"
        "\r\n"
        "[]\r\n"
        "[7] The second page \r\n"
        "He waits by the gate.\r\n"
        "[x]rest\r\n"_gbk);
  ASSERT_EQ(LoadQuestDiary(), 1);
  ASSERT_EQ(QuestDiaryList.size(), 104u);
  const TQuestDiary* d = FindQuestDiary(12);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->size(), 3u);
  EXPECT_EQ((*d)[0].nIndex, 12);
  EXPECT_EQ((*d)[0].sTitle, "第一章"_gbk);
  // "[]" is too short to begin an entry: it is text, as the empty line is.
  ASSERT_EQ((*d)[0].Lines.Count(), 3);
  EXPECT_EQ((*d)[0].Lines[0], "Find the old soldier.");
  EXPECT_EQ((*d)[0].Lines[1], "");
  EXPECT_EQ((*d)[0].Lines[2], "[]");
  EXPECT_EQ((*d)[1].nIndex, 7);
  EXPECT_EQ((*d)[1].sTitle, "The second page");
  ASSERT_EQ((*d)[1].Lines.Count(), 1);
  EXPECT_EQ((*d)[2].nIndex, 0);
  EXPECT_EQ((*d)[2].sTitle, "rest");
  EXPECT_EQ(FindQuestDiary(1), nullptr);
  EXPECT_EQ(FindQuestDiary(0), nullptr);
  EXPECT_EQ(FindQuestDiary(105), nullptr);
}

TEST_F(QuestDiaryTest, AFileOfTextOnlyIsAnEmptyDiary) {
  diary("100.txt", "just text\r\nand more\r\n");
  ASSERT_EQ(LoadQuestDiary(), 1);
  ASSERT_NE(FindQuestDiary(1), nullptr);
  EXPECT_TRUE(FindQuestDiary(1)->empty());
}

TEST_F(QuestDiaryTest, TenAndAHundredShareAFileAndTheSecondReadIsLogged) {
  diary("1000.txt", "[Shared]\r\n");
  ASSERT_EQ(LoadQuestDiary(), 1);
  ASSERT_NE(FindQuestDiary(10), nullptr);
  ASSERT_NE(FindQuestDiary(100), nullptr);
  EXPECT_EQ((*FindQuestDiary(10))[0].nIndex, 10);
  EXPECT_EQ((*FindQuestDiary(100))[0].nIndex, 100);
  EXPECT_TRUE(main_log_has("1000.txt read again for diary 100"));
}

TEST_F(QuestDiaryTest, AReloadForgetsWhatIsGone) {
  diary("100.txt", "[One]\r\n");
  ASSERT_EQ(LoadQuestDiary(), 1);
  ASSERT_NE(FindQuestDiary(1), nullptr);
  ASSERT_EQ(::unlink(dir_.file("QuestDiary/100.txt").c_str()), 0);
  ASSERT_EQ(LoadQuestDiary(), 1);
  EXPECT_EQ(FindQuestDiary(1), nullptr);
  EXPECT_TRUE(TakeMainLog().empty());
}

TEST(SampleWorldDiaries, TwoDiariesAndNeitherOfTheSharedNumbers) {
  WorkDir dir(WorkDir::Contents::SampleWorld);
  ClearLogQueues();
  ASSERT_EQ(LoadQuestDiary(), 1);
  EXPECT_TRUE(TakeMainLog().empty());
  int present = 0;
  for (int n = 1; n <= kQuestDiaryCount; ++n) present += FindQuestDiary(n) != nullptr;
  EXPECT_EQ(present, 2);
  ASSERT_NE(FindQuestDiary(1), nullptr);
  ASSERT_EQ(FindQuestDiary(1)->size(), 2u);
  EXPECT_EQ((*FindQuestDiary(1))[1].nIndex, 2);
  EXPECT_EQ((*FindQuestDiary(1))[1].sTitle, "猎鹿"_gbk);
  ASSERT_NE(FindQuestDiary(2), nullptr);
  EXPECT_EQ(FindQuestDiary(10), nullptr);
  EXPECT_EQ(FindQuestDiary(100), nullptr);
  FreeQuestDiaryList();
}

}  // namespace
