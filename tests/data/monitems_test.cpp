// A monster's drop lines from the file of the MonItems directory named after it.
#include <gtest/gtest.h>

#include "data/frm_db.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/config.h"
#include "support/work_dir.h"

namespace {

class MonItems : public ::testing::Test {
protected:
  // The initializer copies the global Config before the body changes it, and the destructor puts
  // that copy back, so the directory set here does not reach other tests.
  MonItems() : saved_(Config) { Config.sEnvirDir = ".\\Envir\\"; }
  ~MonItems() override { Config = saved_; }

  void drops(const std::string& file_name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    dir_.write("Envir/MonItems/" + file_name + ".txt", text);
  }

  WorkDir dir_;
  TFrmDB db_;

private:
  TConfig saved_;
};

TEST_F(MonItems, EachLineIsAChanceAnItemAndACount) {
  // Four of these nine lines count. The comment, the zero chance, the two chances that are not
  // numbers and the line without an item are passed over.
  drops("Hen", {"; chance item count", "1/1 " + "木剑"_gbk, "0/1 Ignored", "1/10 " + "金币"_gbk + " 500",
                "3 / 20\t\"Two Words\"\t2", "1/x Broken", "x/2 Broken", "1/5", "2/7 Candle nine"});
  std::vector<TMonItem> list;
  EXPECT_EQ(db_.LoadMonitems("Hen", list), 4);
  ASSERT_EQ(list.size(), 4u);
  struct Want {
    int point, max;
    std::string name;
    int count;
  };
  // The stored point is the first number less one, so 3 / 20 becomes 2 of 20. A count that is
  // absent or not a number, such as "nine", becomes 1.
  const Want want[] = {{0, 1, "木剑"_gbk, 1}, {0, 10, "金币"_gbk, 500}, {2, 20, "Two Words", 2}, {1, 7, "Candle", 1}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].nRatePoint, want[i].point) << i;
    EXPECT_EQ(list[i].nRateMax, want[i].max) << i;
    EXPECT_EQ(list[i].sItemName, want[i].name) << i;
    EXPECT_EQ(list[i].nCount, want[i].count) << i;
  }
}

TEST_F(MonItems, AnExistingListIsEmptiedFirstAndKeptWithoutAFile) {
  std::vector<TMonItem> list = {TMonItem{0, 1, "Old", 1}};
  EXPECT_EQ(db_.LoadMonitems("Deer", list), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(dir_exists(dir_.file("Envir/MonItems")));
  drops("Deer", {"; nothing yet"});
  // A file without drops also returns 0, but it empties the list, whereas a missing file left
  // "Old" in it. The return value alone does not tell the two apart.
  EXPECT_EQ(db_.LoadMonitems("Deer", list), 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(MonItems, TheFileIsFoundWithoutRegardToCaseUnderEitherSpelling) {
  drops("HEN", {"1/2 A"});
  drops("鹿", {"1/3 B"});  // the checkout keeps the name in UTF-8
  drops("猫"_gbk, {"1/4 C"});
  std::vector<TMonItem> list;
  EXPECT_EQ(db_.LoadMonitems("hen", list), 1);
  // The name asked for is GBK while the file was written under its UTF-8 name, so both spellings
  // have to be tried.
  EXPECT_EQ(db_.LoadMonitems("鹿"_gbk, list), 1);
  EXPECT_EQ(list[0].sItemName, "B");
  EXPECT_EQ(db_.LoadMonitems("猫"_gbk, list), 1);
  EXPECT_EQ(list[0].sItemName, "C");
}

TEST_F(MonItems, ANameThatIsNoFileNameIsRefused) {
  // This file holds one valid drop line, so a load that followed either parent path would return 1
  // instead of 0.
  dir_.write("Envir/secret.txt", "1/1 Leak\r\n");
  std::vector<TMonItem> list;
  for (const char* name : {"..\\secret", "../secret", "", "a/b"}) EXPECT_EQ(db_.LoadMonitems(name, list), 0) << name;
  EXPECT_TRUE(list.empty());
}

}  // namespace
