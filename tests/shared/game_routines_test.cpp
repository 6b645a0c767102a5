/*
 * Checks the small shared game routines one by one, mostly by running a table of inputs through a
 * routine and comparing with handwritten results. Routines that look up items or engine lists get
 * their data from FakeItems or FakeEngine, and a few tests run with none installed to check the
 * fallback. Config, the palette and the controller sender are global, so tests that change them
 * put them back: SettingsGuard does it for Config, and the others reset by hand.
 */
#include "shared/game_routines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "fake_lookups.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/controller_msg.h"
#include "shared/lists.h"
#include "shared/palette.h"
#include "shared/config.h"

namespace {

// Copies the whole Config on construction and assigns it back on destruction, also when an ASSERT
// leaves the test early. It must be declared before the first change to Config.
class SettingsGuard {
public:
  SettingsGuard() : saved_(Config) {}
  ~SettingsGuard() { Config = saved_; }

private:
  TConfig saved_;
};

TStdItem item_of_kind(uint8_t kind) {
  TStdItem item;
  item.StdMode = kind;
  return item;
}

}  // namespace

// The letter, in either case, picks a base and the digits are added to it. P and D use only the
// first digit, so P12 is 1 and D34 is 203, while G, N and A take both: G12 is 100 + 12. A name
// longer than three characters, an unknown letter or a missing digit gives -1.
TEST(GameRoutines, GetValNameNo) {
  const struct {
    const char* name;
    int slot;
  } cases[] = {{"P5", 5},     {"p5", 5},     {"P12", 1},    {"G12", 112},  {"g0", 100},  {"D34", 203},
               {"D3", 203},   {"M0", 300},   {"I7", 407},   {"N99", 599},  {"s5", 605},  {"A99", 799},
               {"M", -1},     {"M123", -1},  {"X1", -1},    {"Pa", -1},    {"G1a", -1},  {"", -1},
               {"P", -1},     {"A-1", -1}};
  for (const auto& c : cases) EXPECT_EQ(GetValNameNo(c.name), c.slot) << c.name;
}

// Directions run clockwise from 0, up, through 2, right, 4, down, and 6, left. The tolerance is
// uneven: a column difference of one either way counts as straight when the target row is far off,
// but a row difference is ignored only when the target is one row above.
TEST(GameRoutines, GetNextDirection) {
  const struct {
    int sx, sy, dx, dy, dir;
  } cases[] = {
      {10, 10, 11, 20, 4},  // x within one, y far: straight down
      {10, 10, 20, 9, 2},   // start row is target row + 1: counts as level
      {10, 10, 20, 11, 3},  // start row is target row - 1: does not
      {10, 10, 10, 10, 4},  // no step at all
      {10, 10, 10, 9, 0},  {10, 10, 11, 9, 1},  {10, 10, 11, 10, 2}, {10, 10, 11, 11, 3},
      {10, 10, 10, 11, 4}, {10, 10, 9, 11, 5},  {10, 10, 9, 10, 6},  {10, 10, 9, 9, 7},
      {10, 10, 9, 0, 0},   // far above, x within one
      {10, 10, 0, 10, 6},  {10, 10, 0, 9, 6},   {10, 10, 0, 11, 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetNextDirection(c.sx, c.sy, c.dx, c.dy), c.dir) << c.sx << "," << c.sy << " -> " << c.dx << "," << c.dy;
}

// The result wraps in both directions, also for offsets beyond a full turn: 1 - 17 is -16, which
// is direction 0, and 2 - 3 is -1, which is 7.
TEST(GameRoutines, AddDirStaysWithinTheEightDirections) {
  const struct {
    int dir, offset, result;
  } cases[] = {{0, 1, 1}, {7, 1, 0}, {3, 8, 3}, {0, -1, 7}, {2, -3, 7}, {1, -17, 0}, {5, 0, 5}};
  for (const auto& c : cases) EXPECT_EQ(AddDir(c.dir, c.offset), c.result) << c.dir << " + " << c.offset;
}

TEST(GameRoutines, RandomAddDrawsBelowTheSpan) {
  // A fixed seed makes the 200 draws repeatable, so the check that 10, 11 and 12 all occur cannot
  // fail by chance from run to run.
  RandSeed(7);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int v = RandomAdd(10, 3);
    ASSERT_GE(v, 10);
    ASSERT_LE(v, 12);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(RandomAdd(4, 0), 4);
}

TEST(GameRoutines, CheckUseItemTypeFollowsTheSlotTable) {
  const struct {
    int slot;
    std::vector<int> fits;
  } table[] = {{0, {10, 11}},     {1, {5, 6}},      {2, {28, 29, 30}}, {3, {19, 20, 21}}, {4, {15}},
               {5, {24, 25, 26}}, {6, {24, 26}},    {7, {22, 23}},     {8, {22, 23}},     {9, {25, 51}},
               {10, {54, 64}},    {11, {52, 62}},   {12, {7, 53, 63}}};
  for (const auto& row : table) {
    // Tries every value a uint8_t kind can have, so a kind wrongly accepted fails as surely as one
    // wrongly refused.
    for (int kind = 0; kind < 256; ++kind) {
      const bool fits = std::find(row.fits.begin(), row.fits.end(), kind) != row.fits.end();
      EXPECT_EQ(CheckUseItemType(row.slot, item_of_kind(static_cast<uint8_t>(kind))), fits)
          << "slot " << row.slot << " kind " << kind;
    }
  }
  EXPECT_FALSE(CheckUseItemType(13, item_of_kind(10)));
  EXPECT_FALSE(CheckUseItemType(-1, item_of_kind(10)));
}

TEST(GameRoutines, SlotNamesBothWays) {
  EXPECT_EQ(GetUseItemName(0), "衣服"_gbk);
  EXPECT_EQ(GetUseItemName(12), "宝石"_gbk);
  EXPECT_EQ(GetUseItemName(13), "");
  // The round trip also requires the slot names to differ: two slots with one name would map back
  // to the same index.
  for (int slot = 0; slot < kUseItemSlots; ++slot) EXPECT_EQ(GetUseItemIdx(GetUseItemName(slot)), slot);
  EXPECT_EQ(GetUseItemIdx("Weapon"), kNoUseItemSlot);
  EXPECT_EQ(GetUseItemIdx(""), kNoUseItemSlot);
}

TEST(GameRoutines, IsAccessoryItem) {
  FakeItems items;
  std::vector<std::pair<int, bool>> kinds = {{18, false}, {19, true}, {22, true}, {24, true},
                                             {25, false}, {26, true}, {27, false}, {0, false}};
  for (auto [kind, accessory] : kinds) {
    const int index = items.add("x", static_cast<uint8_t>(kind));
    EXPECT_EQ(IsAccessoryItem(index), accessory) << kind;
  }
  EXPECT_FALSE(IsAccessoryItem(0));
  EXPECT_FALSE(IsAccessoryItem(999));
}

// Needs no lookup to be installed, which holds because FakeItems clears the pointer when it is
// destroyed.
TEST(GameRoutines, IsAccessoryItemWithoutAnItemTable) { EXPECT_FALSE(IsAccessoryItem(1)); }

TEST(GameRoutines, CheckGuildName) {
  SettingsGuard settings;
  // The limit is in bytes and inclusive. The four-character GBK name takes 8, so twice that just
  // fits and one more letter does not.
  Config.nGuildNameLen = 16;
  const std::string gbk_name = "天下第一"_gbk;  // 8 bytes
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"Knights", true},
      {gbk_name, true},
      {gbk_name + gbk_name, true},           // 16 bytes
      {gbk_name + gbk_name + "a", false},    // 17 bytes
      {"Red Dragons", false},
      {"Red.Dragons", false},
      {"Red|Dragons", false},
      {"a:b", false}, {"a<b", false}, {"a>b", false}, {"a?b", false}, {"a\\b", false},
      {"a/b", false}, {"a\tb", false}, {"0zero", true}, {"@home", true},
      {"", false},  // a guild file needs a name
  };
  for (const auto& c : cases) EXPECT_EQ(CheckGuildName(c.name), c.ok) << c.name;
  Config.nGuildNameLen = 4;
  EXPECT_TRUE(CheckGuildName("abcd"));
  EXPECT_FALSE(CheckGuildName("abcde"));
}

// The counter is raised first and then returned. After 1073741822 it starts again at 1, so 0 is
// not handed out.
TEST(GameRoutines, GetItemNumberWrapsWithinItsRange) {
  SettingsGuard settings;
  Config.nItemNumber = 5;
  EXPECT_EQ(GetItemNumber(), 6);
  EXPECT_EQ(Config.nItemNumber, 6);
  Config.nItemNumber = 1073741821;
  EXPECT_EQ(GetItemNumber(), 1073741822);
  EXPECT_EQ(GetItemNumber(), 1);
  Config.nItemNumber = 1073741822;
  EXPECT_EQ(GetItemNumber(), 1);
}

// This range begins at 1073741823, right after the last number of GetItemNumber, so the two cannot
// collide. It ends at 2147483646, and a counter outside the range restarts at its beginning.
// Adding one to 2147483647 would overflow an int32_t, so that value has to be caught before the
// increment.
TEST(GameRoutines, GetItemNumberExStaysInTheUpperRange) {
  SettingsGuard settings;
  const struct {
    int32_t counter, next;
  } cases[] = {{1073741823, 1073741824}, {0, 1073741823}, {2147483645, 2147483646},
               {2147483646, 1073741823}, {2147483647, 1073741823},  // the top: no overflow
               {-5, 1073741823}};
  for (const auto& c : cases) {
    Config.nItemNumberEx = c.counter;
    EXPECT_EQ(GetItemNumberEx(), c.next) << c.counter;
  }
}

TEST(GameRoutines, ItemNumbersAreUniqueAcrossThreads) {
  SettingsGuard settings;
  Config.nItemNumber = 0;
  Config.nItemNumberEx = 1073741823;
  constexpr int kThreads = 8, kEach = 5000;
  // Sized before the threads start, so the outer vector never moves and each thread appends to its
  // own element without a lock.
  std::vector<std::vector<int32_t>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&got, t] {
      for (int i = 0; i < kEach; ++i) {
        got[static_cast<size_t>(t)].push_back(GetItemNumber());
        got[static_cast<size_t>(t)].push_back(GetItemNumberEx());
      }
    });
  for (auto& th : threads) th.join();
  std::set<int32_t> all;
  for (const auto& v : got) all.insert(v.begin(), v.end());
  // Expects 2 * 8 * 5000 = 80000 different numbers. The counters below must have moved by exactly
  // 40000 each, which shows that no increment was lost.
  EXPECT_EQ(all.size(), static_cast<size_t>(2 * kThreads * kEach));
  EXPECT_EQ(Config.nItemNumber, kThreads * kEach);
  EXPECT_EQ(Config.nItemNumberEx, 1073741823 + kThreads * kEach);
}

// Each band includes its lower bound. The value 2^40 has 32 zero low bits, so a routine that cut
// it to 32 bits would give 112 instead of 116.
TEST(GameRoutines, GetGoldShapeBands) {
  const struct {
    int64_t gold;
    int shape;
  } cases[] = {{0, 112},   {29, 112},  {30, 113},   {69, 113},   {70, 114},       {299, 114},
               {300, 115}, {999, 115}, {1000, 116}, {50000, 116}, {-1, 112}, {int64_t{1} << 40, 116}};
  for (const auto& c : cases) EXPECT_EQ(GetGoldShape(c.gold), c.shape) << c.gold;
}

// A count of n moves the date by n - 1 days, and counts below 2 leave it unchanged. Eight days
// from 28 February 2008 end on 6 March, with the leap day included, and the time of day in the
// fraction is kept.
TEST(GameRoutines, AddDaysToDateCountsTheStartDay) {
  const double feb28 = EncodeDate(2008, 2, 28);
  EXPECT_EQ(AddDaysToDate(2, feb28), EncodeDate(2008, 2, 29));
  EXPECT_EQ(AddDaysToDate(3, feb28), EncodeDate(2008, 3, 1));
  EXPECT_EQ(AddDaysToDate(2, EncodeDate(2007, 2, 28)), EncodeDate(2007, 3, 1));
  EXPECT_EQ(AddDaysToDate(1, feb28), feb28);
  EXPECT_EQ(AddDaysToDate(0, feb28), feb28);
  EXPECT_EQ(AddDaysToDate(-4, feb28), feb28);
  const double with_time = feb28 + 0.75;
  EXPECT_EQ(AddDaysToDate(8, with_time), EncodeDate(2008, 3, 6) + 0.75);
}

// Pages hold seven entries and count from 0, so this is the last page's index: (14 - 1) / 7 is 1
// and (15 - 1) / 7 is 2. An empty list gives 0, not -1.
TEST(GameRoutines, GetRankPageMax) {
  const struct {
    int length, page;
  } cases[] = {{0, 0}, {1, 0}, {7, 0}, {8, 1}, {13, 1}, {14, 1}, {15, 2}, {21, 2}, {22, 3}, {70, 9}};
  for (const auto& c : cases) EXPECT_EQ(GetRankPageMax(c.length), c.page) << c.length;
}

TEST(GameRoutines, GetRankListReadsUnderTheRankingLock) {
  FakeEngine engine;
  TSStringList lists[5];
  for (int k = 0; k < 5; ++k) engine.rankings[k] = &lists[k];
  for (int k = 0; k < 5; ++k) {
    // Cleared for each kind so that a result from the previous round cannot pass for this one.
    engine.ranking_lock_held = false;
    EXPECT_EQ(GetRankList(k), &lists[k]);
    EXPECT_TRUE(engine.ranking_lock_held) << k;
  }
  EXPECT_EQ(GetRankList(5), nullptr);
  EXPECT_EQ(GetRankList(-1), nullptr);
}

TEST(GameRoutines, GetRankListWithoutAnEngine) { EXPECT_EQ(GetRankList(0), nullptr); }

TEST(GameRoutines, CopyStdItemToClientItem) {
  TStdItem s;
  s.Name = "Sword";
  s.StdMode = 5;
  s.Shape = 3;
  s.Weight = 20;
  s.AniCount = 4;
  s.Source = -2;
  s.Reserved = 6;
  s.boGameLog = 1;
  s.Looks = 1234;
  s.DuraMax = 40000;
  // The low word ends up in the low byte and the high word in the high byte, each limited to 255
  // on its own. So 3 and 300 become 3 | (255 << 8), and a large value does not spill into its
  // neighbour.
  s.AC = MakeLong(3, 300);     // high part capped at 255
  s.MAC = MakeLong(255, 256);
  s.DC = MakeLong(1000, 7);
  s.MC = MakeLong(0, 0);
  s.SC = MakeLong(65535, 65535);
  // Need and NeedLevel are cut to their low byte, not capped: 0x0102 becomes 0x02 and 0x0327
  // becomes 0x27.
  s.Need = 0x0102;
  s.NeedLevel = 0x0327;
  s.Price = 123456;
  const TOldStdItem o = CopyStdItemToClientItem(s);
  EXPECT_EQ(o.Name.str(), "Sword");
  EXPECT_EQ(o.StdMode, 5);
  EXPECT_EQ(o.Shape, 3);
  EXPECT_EQ(o.Weight, 20);
  EXPECT_EQ(o.AniCount, 4);
  EXPECT_EQ(o.Source, -2);
  EXPECT_EQ(o.Reserved, 6);
  EXPECT_EQ(o.boGameLog, 1);
  EXPECT_EQ(o.Looks, 1234);
  EXPECT_EQ(o.DuraMax, 40000);
  EXPECT_EQ(o.AC, 3 | (255 << 8));
  EXPECT_EQ(o.MAC, 255 | (255 << 8));
  EXPECT_EQ(o.DC, 255 | (7 << 8));
  EXPECT_EQ(o.MC, 0);
  EXPECT_EQ(o.SC, 0xFFFF);
  EXPECT_EQ(o.Need, 0x02);
  EXPECT_EQ(o.NeedLevel, 0x27);
  EXPECT_EQ(o.Price, 123456);
}

// The result is the object stored beside the name, not a copy. With no recipe list, or with a name
// that differs in case or by a trailing blank, it is null.
TEST(GameRoutines, GetMakeItemInfoMatchesTheExactName) {
  FakeEngine engine;
  EXPECT_EQ(GetMakeItemInfo("Potion"), nullptr);
  TStringList recipes, potion, elixir;
  recipes.AddObject("Potion", &potion);
  recipes.AddObject("Elixir", &elixir);
  engine.make_items = &recipes;
  EXPECT_EQ(GetMakeItemInfo("Potion"), &potion);
  EXPECT_EQ(GetMakeItemInfo("Elixir"), &elixir);
  EXPECT_EQ(GetMakeItemInfo("potion"), nullptr);
  EXPECT_EQ(GetMakeItemInfo("Potion "), nullptr);
}

TEST(GameRoutines, GetStartPoint) {
  FakeEngine engine;
  engine.start_points = {{"0", 330, 266}, {"3", 845, 674}};
  std::string map = "x";
  int32_t x = -1, y = -1;
  EXPECT_TRUE(GetStartPoint(1, map, x, y));
  EXPECT_EQ(map, "3");
  EXPECT_EQ(x, 845);
  EXPECT_EQ(y, 674);
  // The outputs are set to other values first, so the checks show that a failed call clears them.
  // Index 2 equals the list's size and is the first one outside.
  for (int outside : {2, -1, 100}) {
    map = "x";
    x = y = -1;
    EXPECT_FALSE(GetStartPoint(outside, map, x, y));
    EXPECT_EQ(map, "");
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

// Only the low byte of the index counts: 257 reads entry 1 and -1 reads entry 255.
TEST(Palette, FixedEntriesAndIndexWrap) {
  ResetColorTable();
  const struct {
    int index;
    uint32_t rgb;  // red in the low byte
  } cases[] = {{0, 0x000000},   {1, 0x000080},   {2, 0x008000},   {3, 0x008080},   {4, 0x800000},
               {5, 0x800080},   {6, 0x808000},   {7, 0xC0C0C0},   {8, 0x978055},   {248, 0x808080},
               {249, 0x0000FF}, {250, 0x00FF00}, {251, 0x00FFFF}, {252, 0xFF0000}, {253, 0xFF00FF},
               {254, 0xFFFF00}, {255, 0xFFFFFF}, {256, 0x000000}, {257, 0x000080}, {-1, 0xFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(GetRGB(c.index), c.rgb) << c.index;
  for (const auto& e : ColorTable) EXPECT_EQ(e.rgbReserved, 0);
}

TEST(Palette, ResetRestoresTheBuiltInTable) {
  ColorTable[249].rgbRed = 1;
  EXPECT_EQ(GetRGB(249), 0x000001u);
  ResetColorTable();
  EXPECT_EQ(GetRGB(249), 0x0000FFu);
}

TEST(ControllerMsg, NothingIsSentWithoutAController) {
  set_controller_sender({});
  SendControllerMsg(1001, "x");  // must simply do nothing
  std::vector<std::pair<uint16_t, std::string>> sent;
  // The text arrives as a view, so it is copied into a string to outlive the call.
  set_controller_sender([&](uint16_t ident, std::string_view text) { sent.emplace_back(ident, std::string(text)); });
  SendControllerMsg(1002, "游戏主程序启动完成..."_gbk);
  SendControllerMsg(1000, "");
  // The sender refers to the local vector and must be removed before that vector goes out of
  // scope. The call after this must not be recorded, which leaves two messages, one of them with
  // empty text.
  set_controller_sender({});
  SendControllerMsg(1001, "after");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, 1002);
  EXPECT_EQ(sent[0].second, "游戏主程序启动完成..."_gbk);
  EXPECT_EQ(sent[1].first, 1000);
  EXPECT_EQ(sent[1].second, "");
}
