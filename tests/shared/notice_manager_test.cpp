// Notice texts: read once per name, reloaded on command, a slot per name, names kept inside
// NoticeDir.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/config.h"
#include "shared/logs.h"
#include "shared/notice_manager.h"
#include "support/main_log.h"
#include "support/work_dir.h"

namespace {

class NoticeTest : public ::testing::Test {
protected:
  NoticeTest() {
    ResetConfigToDefaults();
    ClearLogQueues();
  }
  ~NoticeTest() override {
    ResetConfigToDefaults();
    ClearLogQueues();
  }

  std::vector<std::string> lines(const std::string& name, bool* result = nullptr) {
    TStringList list;
    const bool r = manager.GetNoticeText(name, list);
    if (result) *result = r;
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
    return out;
  }
  int named_slots() const {
    int n = 0;
    for (const TNoticeMsg& m : manager.NoticeList) n += m.sMsg.empty() ? 0 : 1;
    return n;
  }

  WorkDir dir;
  TNoticeManager manager;
};

TEST_F(NoticeTest, AFileIsReadOnceAndOnlyAReloadShowsItsNewText) {
  dir.write("Notice/Notice.txt", "first\r\nsecond\r\n");
  bool result = false;
  EXPECT_EQ(lines("Notice", &result), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(result);
  dir.write("Notice/Notice.txt", "changed\r\n");
  EXPECT_EQ(lines("notice"), (std::vector<std::string>{"first", "second"}));  // any case, no second read
  EXPECT_EQ(named_slots(), 1);
  manager.ReloadNotices();
  EXPECT_EQ(lines("NOTICE"), (std::vector<std::string>{"changed"}));
}

TEST_F(NoticeTest, AMissingFileAnswersFalseAndTakesNoSlot) {
  bool result = true;
  EXPECT_TRUE(lines("Absent", &result).empty());
  EXPECT_FALSE(result);
  EXPECT_EQ(named_slots(), 0);
}

TEST_F(NoticeTest, EverySlotOfTheNameAppends) {
  for (int i : {3, 7}) {
    manager.NoticeList[i].sMsg = "Twice";
    manager.NoticeList[i].List = std::make_unique<TStringList>();
    manager.NoticeList[i].List->Add("slot " + std::to_string(i));
  }
  manager.NoticeList[9].sMsg = "twice";  // named, never loaded: adds nothing
  bool result = false;
  EXPECT_EQ(lines("TWICE", &result), (std::vector<std::string>{"slot 3", "slot 7"}));
  EXPECT_TRUE(result);
}

TEST_F(NoticeTest, ANamedSlotWithoutLinesAnswersFalse) {
  dir.write("Notice/Empty.txt", "");
  EXPECT_TRUE(lines("Empty").empty());  // the slot is taken: true
  EXPECT_EQ(named_slots(), 1);
  bool result = true;
  EXPECT_TRUE(lines("Empty", &result).empty());
  EXPECT_FALSE(result);
}

TEST_F(NoticeTest, TheHundredAndFirstNameIsNeverLoaded) {
  for (int i = 0; i < TNoticeManager::kSlotCount; ++i) {
    dir.write("Notice/N" + std::to_string(i) + ".txt", "text " + std::to_string(i) + "\r\n");
    ASSERT_EQ(lines("N" + std::to_string(i)).size(), 1u);
  }
  dir.write("Notice/Last.txt", "last\r\n");
  bool result = true;
  EXPECT_TRUE(lines("Last", &result).empty());
  EXPECT_FALSE(result);
  EXPECT_EQ(lines("N99"), (std::vector<std::string>{"text 99"}));
}

TEST_F(NoticeTest, NamesThatWouldLeaveTheNoticeDirectoryAreRefused) {
  dir.write("Secret.txt", "secret\r\n");
  dir.write("Notice/sub/Inner.txt", "inner\r\n");
  for (const char* name : {"../Secret", "..\\Secret", "sub/Inner", "sub\\Inner", "..", "/etc/passwd", ""}) {
    SCOPED_TRACE(name);
    bool result = true;
    EXPECT_TRUE(lines(name, &result).empty());
    EXPECT_FALSE(result);
  }
  EXPECT_EQ(named_slots(), 0);
  EXPECT_TRUE(main_log_has("notice name refused"));
}

}  // namespace
