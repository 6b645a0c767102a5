// The special items of kind 3 and the weapon's rules: the scrolls and the moves they make, the
// guild's return scroll, the blessing oil and the curse, the repair waters, the lottery ticket,
// and the materials the weapon upgrade takes out of the bag.
#include <memory>
#include <string>
#include <vector>

#include "actors/world_fixture.h"
#include "maps/map_item.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/fake_lookups.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "support/memory_guilds.h"

namespace {

// Runs a player on small maps through the special items, the weapon's blessing, curse and repairs,
// the lottery ticket and the taking of upgrade materials. The base fixture gives the player a town
// to stand in and a home point on another map; derived fixtures add guilds, a weapon, prize
// counters or bag items. Random draws are scripted through random.values, and random.asked records
// the ranges requested. Results are read from the player's fields and from his message queue.
// Reading the queue empties it, so a test that checks several kinds of message drains once and
// keeps the result.
class SpecialItemTest : public WorldTest {
protected:
  SpecialItemTest() {
    // The system lines are compared as whole texts, so the prefix setting is turned off.
    Config.boShowPreFixMsg = false;
    town = add_map("town", 60, 60);
    home = add_map("home", 60, 60);
    p = spawn<TPlayObject>(town, 20, 20, "Hero");
    make_alive(p);
    p->sHomeMap = "home";
    p->nHomeX = 30;
    p->nHomeY = 31;
    // Drops what the setup queued, so that a test sees only the messages it causes.
    drain(p);
  }
  ~SpecialItemTest() override {
    // Members of a derived fixture, such as its guilds, are destroyed before this destructor runs.
    // The player would otherwise keep a pointer to a guild that no longer exists.
    if (p) p->MyGuild = nullptr;
  }

  struct Line {
    std::string text;
    bool red = false;
  };
  // The system lines the player was told, in order; the queue is emptied.
  std::vector<Line> lines() {
    // Messages of other kinds are dropped along with the queue, so a test that also needs those
    // must drain by itself.
    std::vector<Line> out;
    for (const auto& m : drain(p))
      if (m.wIdent == RM_SYSMESSAGE) out.push_back({m.sText, m.nParam1 == Config.btRedMsgFColor});
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (Line& l : lines()) out.push_back(std::move(l.text));
    return out;
  }

  bool at(const TEnvirnoment* envir, int x, int y) const {
    return p->PEnvir == envir && p->nCurrX == x && p->nCurrY == y;
  }

  TEnvirnoment* town = nullptr;
  TEnvirnoment* home = nullptr;
  TPlayObject* p = nullptr;
};

TEST_F(SpecialItemTest, TheTownAndHomeScrollsLeadHomeAndARedNameToTheRedHome) {
  TEnvirnoment* red = add_map("red", 60, 60);
  Config.sRedHomeMap = "red";
  Config.nRedHomeX = 5;
  Config.nRedHomeY = 6;
  EXPECT_TRUE(p->UseSpecialItem(1));
  // Shape 1 lands on a drawn point, so only the map is compared; shape 3 below must hit the exact
  // home point.
  EXPECT_EQ(p->PEnvir, home) << "a random point of the home map";
  // Back to town first, otherwise the next scroll would start on the home map already.
  p->SpaceMove("town", 20, 20, 0);
  EXPECT_TRUE(p->UseSpecialItem(3));
  EXPECT_TRUE(at(home, 30, 31));
  // 200 is the first value that leads to the red home; 199 below still leads to the ordinary one.
  p->nPkPoint = 200;
  EXPECT_TRUE(p->UseSpecialItem(3));
  EXPECT_TRUE(at(red, 5, 6));
  p->nPkPoint = 199;
  EXPECT_TRUE(p->UseSpecialItem(3));
  EXPECT_TRUE(at(home, 30, 31));
}

TEST_F(SpecialItemTest, ARandomScrollIsKeptOnAMapThatForbidsRandomMoves) {
  town->boNORANDOMMOVE = 1;
  // UseSpecialItem answers false when the item is to be kept and true when it is used up. The same
  // scroll works as soon as the map's flag is cleared.
  EXPECT_FALSE(p->UseSpecialItem(2));
  EXPECT_TRUE(at(town, 20, 20));
  town->boNORANDOMMOVE = 0;
  random.values = {40, 41};
  EXPECT_TRUE(p->UseSpecialItem(2));
  EXPECT_EQ(p->PEnvir, town);
  EXPECT_NE(p->nCurrX, 20);
}

TEST_F(SpecialItemTest, AShapeWithoutAnEffectIsKept) {
  // Shapes 1, 2, 3, 5, 9 and 10 do have effects and are exercised in the other tests. These must
  // leave the player where he is and queue nothing.
  for (const int32_t shape : {0, 6, 7, 8, 12, 13}) {
    SCOPED_TRACE(shape);
    EXPECT_FALSE(p->UseSpecialItem(shape));
  }
  EXPECT_TRUE(at(town, 20, 20));
  EXPECT_TRUE(drain(p).empty());
}

TEST_F(SpecialItemTest, AMoveReadsItsPointAsNumbersAndEndsAPendingRecallOnlyOnAnotherMap) {
  p->boTimeRecall = 1;
  p->MoveToMap("", "12", "13");
  EXPECT_TRUE(at(town, 12, 13)) << "an empty name is the player's own map";
  // The move stayed on the same map, so the pending recall survives it.
  EXPECT_EQ(p->boTimeRecall, 1);
  p->MoveToMap("home", "x7", "9");
  EXPECT_TRUE(at(home, 0, 9)) << "a point that is not a number is 0";
  EXPECT_EQ(p->boTimeRecall, 0);
  p->boTimeRecall = 1;
  p->MoveToMap("nowhere", "1", "1");
  // An unknown map name moves nobody, and the recall stays pending as well.
  EXPECT_TRUE(at(home, 0, 9));
  EXPECT_EQ(p->boTimeRecall, 1);
  p->MoveToMap("town");
  EXPECT_EQ(p->PEnvir, town);
  EXPECT_EQ(p->boTimeRecall, 0);
}

TEST_F(SpecialItemTest, GoingHomeIsSeenByThoseAroundAndEndsOnTheHomePoint) {
  TPlayObject* watcher = spawn<TPlayObject>(town, 22, 20, "Watcher");
  // Both sides look around first so that they know of each other before the player leaves; the
  // drain then removes what that produced for the watcher.
  watcher->SearchViewRange();
  p->SearchViewRange();
  drain(watcher);
  p->GoHome();
  EXPECT_TRUE(at(home, 30, 31));
  EXPECT_EQ(messages_of(drain(watcher), RM_SPACEMOVE_FIRE).size(), 1u);
}

class GuildReturnTest : public SpecialItemTest {
protected:
  GuildReturnTest() {
    castle_map = add_map("castle", 60, 60);
    // The castle refers to its home map by name, so this must match the name given to add_map.
    castle.home_map = "castle";
    castle.home_x = 30;
    castle.home_y = 40;
  }
  // Must stay above the three references, which are initialised from it in declaration order.
  MemoryGuilds guilds;
  MemoryGuild& blades = guilds.add_guild("Blades");
  MemoryGuild& wolves = guilds.add_guild("Wolves");
  MemoryCastle& castle = guilds.add_castle("Sabuk");
  TEnvirnoment* castle_map = nullptr;
};

TEST_F(GuildReturnTest, AMemberOfTheCastlesGuildReturnsNearItsHome) {
  castle.owner = &blades;
  guilds.join(*p, blades, 3, "Member");
  random.values = {0, 8};
  EXPECT_TRUE(p->UseSpecialItem(5));
  // From the home point 30, 40 the draws 0 and 8 lead to 26, 44, which is the point less 4 plus
  // the draw: 30 - 4 + 0 and 40 - 4 + 8.
  EXPECT_TRUE(at(castle_map, 26, 44));
  EXPECT_TRUE(lines().empty());
}

TEST_F(GuildReturnTest, TheScrollIsKeptOutsideAGuildAndInAWarAreaAndUselessWithoutACastle) {
  castle.owner = &blades;
  EXPECT_FALSE(p->UseSpecialItem(5)) << "no guild";
  EXPECT_TRUE(lines().empty());
  guilds.join(*p, blades, 3, "Member");
  p->btAreaMode = 1;
  // Area mode 1 keeps the scroll even for a member of the owning guild, and unlike the case
  // without a guild the player is told why.
  EXPECT_FALSE(p->UseSpecialItem(5));
  std::vector<Line> told = lines();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "此处无法使用"_gbk);
  EXPECT_TRUE(told[0].red);
  p->btAreaMode = 0;
  guilds.leave(*p);
  guilds.join(*p, wolves, 1, "Chief");
  // A guild without a castle differs from no guild at all: the scroll is spent and the player gets
  // a red line, but he does not move.
  EXPECT_TRUE(p->UseSpecialItem(5)) << "used up, with no effect";
  told = lines();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "无效"_gbk);
  EXPECT_TRUE(told[0].red);
  EXPECT_TRUE(at(town, 20, 20));
}

class WeaponTest : public SpecialItemTest {
protected:
  // A weapon whose standard DC pair is (lo, hi), worn with the given luck and curse.
  void wear_weapon(uint16_t lo, uint16_t hi, uint8_t luck, uint8_t curse, uint16_t dura = 5000,
                   uint16_t dura_max = 5000) {
    TStdItem s;
    s.Name = "Sword";
    s.StdMode = 5;
    s.DC = MakeLong(lo, hi);
    TUserItem& w = p->UseItems[kWeaponSlot];
    // Clears the slot so that no added values remain from the weapon of an earlier case.
    w = TUserItem{};
    w.MakeIndex = 77;
    w.wStdIdx = static_cast<uint16_t>(items.add(s));
    w.Dura = dura;
    w.DuraMax = dura_max;
    w.btAddValue[3] = luck;
    w.btAddValue[4] = curse;
  }
  uint8_t luck() const { return p->UseItems[kWeaponSlot].btAddValue[3]; }
  uint8_t curse() const { return p->UseItems[kWeaponSlot].btAddValue[4]; }
  // Whether both ability notices were queued (the queue is left as it is).
  static bool abilities_told(const std::vector<TProcessMessage>& msgs) {
    return of(msgs, RM_ABILITY).size() == 1 && of(msgs, RM_SUBABILITY).size() == 1;
  }

  FakeItems items;
};

TEST_F(WeaponTest, BlessingOilTakesACurseFirstThenTriesTheLuckChancesInOrder) {
  const std::string lucky = "武器被加幸运了..."_gbk, no_luck = "无效！！！"_gbk,
                    cursed = "你的武器被诅咒了！！！"_gbk;
  struct Case {
    const char* what;
    uint16_t dc_lo, dc_hi;
    uint8_t luck, curse;
    std::vector<int32_t> draws;
    uint8_t luck_after, curse_after;
    std::vector<int32_t> asked;  // the ranges of the draws made (a range of 0 draws nothing)
    std::string told;
  };
  // The ranges fit a spread of the DC difference, regardless of sign, divided by 5: 10 and 20 give
  // 2. The second chance then draws from 6 plus the spread (6 or 8), the third from 40 times the
  // spread (0 or 80). In these rows a first draw of 1 brings the curse, which takes luck from 2 to
  // 1, while later chances hit on 1. An existing curse point is removed before luck is raised.
  const Case cases[] = {
      {"a curse point off, no luck", 10, 10, 0, 2, {0}, 0, 1, {20}, lucky},
      {"the curse chance", 10, 10, 2, 0, {1}, 1, 0, {20}, cursed},
      {"below the first point: always", 10, 10, 0, 0, {0}, 1, 0, {20}, lucky},
      {"the second chance, spread 0", 10, 10, 1, 0, {0, 1}, 2, 0, {20, 6}, lucky},
      {"the second chance missed", 10, 10, 2, 0, {0, 5}, 2, 0, {20, 6}, no_luck},
      {"spread 0: no third chance", 10, 10, 3, 0, {0, 1}, 3, 0, {20}, no_luck},
      {"the third chance, spread 2", 10, 20, 3, 0, {0, 1}, 4, 0, {20, 80}, lucky},
      {"the second chance, spread 2", 20, 10, 1, 0, {0, 1}, 2, 0, {20, 8}, lucky},
      {"at the last point: nothing", 10, 20, 7, 0, {0}, 7, 0, {20}, no_luck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wear_weapon(c.dc_lo, c.dc_hi, c.luck, c.curse);
    random.values.assign(c.draws.begin(), c.draws.end());
    // Cleared per case, because the comparison below covers the number and the order of the draws
    // as well as their ranges.
    random.asked.clear();
    EXPECT_TRUE(p->BlessWeapon());
    EXPECT_EQ(luck(), c.luck_after);
    EXPECT_EQ(curse(), c.curse_after);
    EXPECT_EQ(random.asked, c.asked);
    const std::vector<TProcessMessage> msgs = drain(p);
    EXPECT_TRUE(abilities_told(msgs));
    // of() gives pointers into msgs, so the drained list needs a name that outlives them;
    // messages_of() gives values and can take a drain directly.
    const auto told = of(msgs, RM_SYSMESSAGE);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->sText, c.told);
  }
}

TEST_F(WeaponTest, BlessingOilIsKeptWithoutAWeapon) {
  random.asked.clear();
  EXPECT_FALSE(p->BlessWeapon());
  // The missing weapon is noticed before the first draw, so a kept oil uses up no random number.
  EXPECT_TRUE(random.asked.empty());
  EXPECT_TRUE(drain(p).empty());
}

TEST_F(WeaponTest, TheCurseTakesLuckFirstAndStopsAtTenButTheAbilitiesAreRebuiltAnyway) {
  struct Case {
    uint8_t luck, curse, luck_after, curse_after;
    bool told;
  };
  // Luck 2 falls to 1 and leaves the curse at 0; without luck the curse rises, 9 to 10. At 10
  // nothing changes and no line is told, yet both ability notices are still expected.
  const Case cases[] = {{2, 0, 1, 0, true}, {0, 3, 0, 4, true}, {0, 9, 0, 10, true}, {0, 10, 0, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.luck} * 100 + c.curse);
    wear_weapon(1, 2, c.luck, c.curse);
    p->CurseWeapon();
    EXPECT_EQ(luck(), c.luck_after);
    EXPECT_EQ(curse(), c.curse_after);
    const std::vector<TProcessMessage> msgs = drain(p);
    EXPECT_TRUE(abilities_told(msgs));
    const auto told = of(msgs, RM_SYSMESSAGE);
    ASSERT_EQ(told.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(told[0]->sText, "你的武器被诅咒了！！！"_gbk);
      EXPECT_EQ(told[0]->nParam1, Config.btRedMsgFColor);
    }
  }
  p->UseItems[kWeaponSlot] = TUserItem{};
  // With an empty slot even the ability notices are left out.
  p->CurseWeapon();
  EXPECT_TRUE(drain(p).empty());
}

TEST_F(WeaponTest, APartialRepairWearsTheMaximumDownAndRestoresAtMost5000) {
  wear_weapon(1, 2, 0, 0, 0, 30000);
  EXPECT_TRUE(p->UseSpecialItem(9));
  // The worn-off maximum fits the missing durability divided by 30: 30000 / 30 is 1000, leaving
  // 29000. Only 5000 of the remaining gap is then restored.
  EXPECT_EQ(p->UseItems[kWeaponSlot].DuraMax, 29000);
  EXPECT_EQ(p->UseItems[kWeaponSlot].Dura, 5000);
  const std::vector<TProcessMessage> msgs = drain(p);
  const auto dura = of(msgs, RM_DURACHANGE);
  ASSERT_EQ(dura.size(), 1u);
  EXPECT_EQ(dura[0]->wParam, 1);
  EXPECT_EQ(dura[0]->nParam1, 5000);
  EXPECT_EQ(dura[0]->nParam2, 29000);
  ASSERT_EQ(of(msgs, RM_SYSMESSAGE).size(), 1u);
  EXPECT_EQ(of(msgs, RM_SYSMESSAGE)[0]->sText, "武器修复成功..."_gbk);
  // Close to the top, the gap is what is restored.
  wear_weapon(1, 2, 0, 0, 9000, 10000);
  EXPECT_TRUE(p->RepairWeaponPartly());
  // The gap is 1000, and 1000 / 30 in whole numbers is 33, so the maximum drops to 9967. The 967
  // still missing is below the 5000 limit, so the weapon ends up full.
  EXPECT_EQ(p->UseItems[kWeaponSlot].DuraMax, 9967);
  EXPECT_EQ(p->UseItems[kWeaponSlot].Dura, 9967);
}

TEST_F(WeaponTest, APartialRepairThatWouldRestoreNothingChangesNothing) {
  struct Case {
    const char* what;
    int32_t divisor;
    uint16_t dura, dura_max;
  };
  // With a divisor of 1 the whole gap of 4900 would come off the maximum, bringing it to 100, the
  // present durability. Nothing would be left to restore, so the maximum must not be lowered
  // either.
  const Case cases[] = {
      {"not worn down", 30, 5000, 5000},
      {"a divisor of 1 leaves no gap", 1, 100, 5000},
      {"a divisor of 0", 0, 100, 5000},
      {"a negative divisor", -3, 100, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config.nRepairItemDecDura = c.divisor;
    wear_weapon(1, 2, 0, 0, c.dura, c.dura_max);
    EXPECT_FALSE(p->RepairWeaponPartly());
    EXPECT_EQ(p->UseItems[kWeaponSlot].Dura, c.dura);
    EXPECT_EQ(p->UseItems[kWeaponSlot].DuraMax, c.dura_max);
    EXPECT_TRUE(drain(p).empty());
  }
  EXPECT_TRUE(logged("RepairItemDecDura is 0"));
  p->UseItems[kWeaponSlot] = TUserItem{};
  Config.nRepairItemDecDura = 30;
  EXPECT_FALSE(p->RepairWeaponPartly());
}

TEST_F(WeaponTest, AFullRepairRestoresTheWholeMaximum) {
  EXPECT_FALSE(p->UseSpecialItem(10)) << "no weapon";
  wear_weapon(1, 2, 0, 0, 100, 3000);
  EXPECT_TRUE(p->UseSpecialItem(10));
  EXPECT_EQ(p->UseItems[kWeaponSlot].Dura, 3000);
  // Unlike the partial repair, this one leaves the maximum as it was.
  EXPECT_EQ(p->UseItems[kWeaponSlot].DuraMax, 3000);
  const auto dura = messages_of(drain(p), RM_DURACHANGE);
  ASSERT_EQ(dura.size(), 1u);
  EXPECT_EQ(dura[0].nParam1, 3000);
}

class LotteryTest : public SpecialItemTest {
protected:
  LotteryTest() {
    // With both counts at 0 the tests start from a state in which no ticket has been played.
    Config.nWinLotteryCount = 0;
    Config.nNoWinLotteryCount = 0;
  }
  int32_t* tier_counters[6] = {&Config.nWinLotteryLevel1, &Config.nWinLotteryLevel2, &Config.nWinLotteryLevel3,
                               &Config.nWinLotteryLevel4, &Config.nWinLotteryLevel5, &Config.nWinLotteryLevel6};
  int paid_tier() const {
    // Gives the lowest tier number whose counter is not 0, so clear_tiers must run between tickets
    // or an earlier win would be reported again.
    for (int i = 0; i < 6; ++i)
      if (*tier_counters[i] != 0) return i + 1;
    return 0;
  }
  void clear_tiers() {
    for (int32_t* c : tier_counters) *c = 0;
  }
};

TEST_F(LotteryTest, TheFirstTicketAfterAStartPaysNothingEvenOnAHit) {
  // This draw wins the first prize in the next test. Here the losing count is still 0, so the
  // ticket is treated as a loss and raises that count by 500.
  random.values = {16180};
  random.asked.clear();
  EXPECT_TRUE(p->UseLotteryTicket());
  EXPECT_EQ(random.asked, std::vector<int32_t>{30000});
  EXPECT_EQ(Config.nNoWinLotteryCount, 500);
  EXPECT_EQ(paid_tier(), 0);
  EXPECT_EQ(p->nGold, 0);
  const std::vector<Line> told = lines();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "等下次机会吧！！！"_gbk);
  EXPECT_TRUE(told[0].red);
}

TEST_F(LotteryTest, AHitPaysItsTierOnceALosingTicketRaisedTheCount) {
  Config.nNoWinLotteryCount = 500;
  struct Case {
    int32_t drawn;
    int tier;  // 0: no tier
    int32_t gold;
    const char* told;
  };
  // The rows sit on the edges of the winning ranges: 1 and 4999 pay tier 6 while 0 and 5000 pay
  // nothing, 16149 and 16150 part tiers 4 and 3, and 16180 to 16185 pay the first prize, with
  // 16186 just outside.
  const Case cases[] = {
      {0, 0, 0, "等下次机会吧！！！"},     {1, 6, 500, "祝贺您，中了六等奖。"},
      {4999, 6, 500, "祝贺您，中了六等奖。"}, {5000, 0, 0, "等下次机会吧！！！"},
      {14000, 5, 1000, "祝贺您，中了五等奖。"}, {16149, 4, 10000, "祝贺您，中了四等奖。"},
      {16150, 3, 100000, "祝贺您，中了三等奖。"}, {16179, 2, 200000, "祝贺您，中了二等奖。"},
      {16180, 1, 1000000, "祝贺您，中了一等奖。"}, {16185, 1, 1000000, "祝贺您，中了一等奖。"},
      {16186, 0, 0, "等下次机会吧！！！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    clear_tiers();
    p->nGold = 0;
    // The losing count carries over from row to row, so each ticket is compared with the value
    // just before it.
    const int32_t losing = Config.nNoWinLotteryCount;
    random.values = {c.drawn};
    EXPECT_TRUE(p->UseLotteryTicket());
    EXPECT_EQ(paid_tier(), c.tier);
    EXPECT_EQ(p->nGold, c.gold);
    EXPECT_EQ(Config.nNoWinLotteryCount, losing + (c.tier == 0 ? 500 : 0));
    const std::vector<TProcessMessage> msgs = drain(p);
    const auto told = of(msgs, RM_SYSMESSAGE);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->sText, to_gbk(c.told));
    EXPECT_EQ(of(msgs, RM_GOLDCHANGED).size(), c.tier == 0 ? 0u : 1u);
  }
}

TEST_F(LotteryTest, APrizeThePurseCannotTakeIsDroppedBesideThePlayer) {
  Config.nNoWinLotteryCount = 500;
  Config.nHumanMaxGold = 1000;
  p->nGold = 800;
  random.values = {1};
  EXPECT_TRUE(p->UseLotteryTicket());
  // 800 plus the prize of 500 would pass the limit of 1000. The purse is not filled up part of the
  // way: the whole 500 goes to the ground, and the win is still counted.
  EXPECT_EQ(p->nGold, 800);
  EXPECT_EQ(Config.nWinLotteryLevel6, 1);
  int count = 0;
  const TMapItem* pile = nullptr;
  // The exact cell is left open; the search stops at the first pile within three cells of the
  // player.
  for (int dx = -3; dx <= 3 && !pile; ++dx)
    for (int dy = -3; dy <= 3 && !pile; ++dy) pile = town->ItemAt(20 + dx, 20 + dy, count);
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->nCount, 500);
}

class MaterialsTest : public SpecialItemTest {
protected:
  MaterialsTest() { merchant = spawn<TestMonster>(town, 22, 22, "Smith"); }
  // A bag item of a new standard item; its serial.
  int32_t carry(const std::string& name, uint8_t kind, uint16_t dura, int32_t dc = 0, int32_t mc = 0, int32_t sc = 0,
                bool logged = false, uint8_t dc_added = 0) {
    TStdItem s;
    s.Name = name;
    s.StdMode = kind;
    s.DC = dc;
    s.MC = mc;
    s.SC = sc;
    s.boGameLog = logged ? 1 : 0;
    auto* u = new TUserItem;
    u->MakeIndex = next_serial++;
    u->wStdIdx = static_cast<uint16_t>(items.add(s));
    u->Dura = dura;
    u->btAddValue[2] = dc_added;
    p->ItemList.Add(u);
    return u->MakeIndex;
  }
  // Kind and name together make an ore: a later test changes only the name and the item stays in
  // the bag.
  int32_t ore(uint16_t dura) { return carry(Config.sBlackStone, 43, dura); }
  // The names of what stayed in the bag, in order.
  std::vector<int32_t> bag() const {
    // Items are told apart by MakeIndex, since several ores share one name.
    std::vector<int32_t> out;
    for (int i = 0; i < p->ItemList.Count(); ++i) out.push_back(p->ItemList[i]->MakeIndex);
    return out;
  }
  // The removal list queued to the player, with its sender.
  std::vector<int32_t> removed(ObjectId& sender) {
    std::vector<int32_t> out;
    for (auto& m : messages_of(drain(p), RM_DROPITEMLIST)) {
      // Written only when a list was queued, so callers start from 0 and can tell that none came.
      sender = m.Sender;
      // The cast to a reference throws if the payload is of another type, so a wrong payload fails
      // the test.
      for (const TDroppedItem& d : dynamic_cast<const TDropItemList&>(*m.Payload).Items) out.push_back(d.nMakeIndex);
    }
    return out;
  }

  FakeItems items;
  TBaseObject* merchant = nullptr;
  int32_t next_serial = 1;
};

TEST_F(MaterialsTest, ThreeOresGiveTheirCountAndAFifthOfTheirPurity) {
  const int32_t potion = carry("Potion", 0, 1);
  const int32_t a = ore(15000), b = ore(12500), c = ore(8600);  // purities 15, 12 (half to even) and 9
  const TPlayObject::TUpgradePoints points = p->TakeUpgradeMaterials(merchant);
  EXPECT_EQ(points.btDura, 10) << "3 + 36 / 5, rounded";
  EXPECT_EQ(points.btDc, 0);
  EXPECT_EQ(points.btSc, 0);
  EXPECT_EQ(points.btMc, 0);
  EXPECT_EQ(bag(), std::vector<int32_t>{potion});
  ObjectId sender = 0;
  // The list runs opposite to the order in which the items were added, and its sender is the
  // object passed to the call.
  EXPECT_EQ(removed(sender), (std::vector<int32_t>{c, b, a}));
  EXPECT_EQ(sender, merchant->Ident());
}

TEST_F(MaterialsTest, OnlyTheFivePurestOresCountAndANameInOtherLettersIsNoOre) {
  for (const uint16_t dura : {1000, 20000, 20000, 20000, 20000, 20000}) ore(dura);
  const int32_t other = carry("x" + Config.sBlackStone, 43, 20000);
  // Five ores of purity 20 give 5 + 100 / 5 = 25. The sixth, of purity 1, adds nothing but is
  // taken from the bag all the same.
  EXPECT_EQ(p->TakeUpgradeMaterials(p).btDura, 25);
  EXPECT_EQ(bag(), std::vector<int32_t>{other});
}

TEST_F(MaterialsTest, JewelleryWithoutOreGivesItsTwoBestValuesAndNoDurability) {
  const int32_t ring = carry("Ring", 22, 1, MakeLong(2, 8));                          // DC 10
  const int32_t ring2 = carry("Ring2", 22, 1, MakeLong(1, 1), 0, 0, true, 4);         // DC 2 + 4 added
  const int32_t necklace = carry("Necklace", 24, 1, MakeLong(0, 2), MakeLong(3, 3));  // +1 each: DC 3, MC 7, SC 1
  const int32_t dress = carry("Dress", 10, 1, MakeLong(50, 50));
  const TPlayObject::TUpgradePoints points = p->TakeUpgradeMaterials(p);
  // The DC sums are 10, 6 and 3. The best is divided by 5 and the second by 3, giving 2 + 2 = 4;
  // the necklace's 3 is ignored.
  EXPECT_EQ(points.btDc, 10 / 5 + 6 / 3);
  EXPECT_EQ(points.btMc, 7 / 5);
  // The necklace's single SC point is too little to give anything after the division by 5.
  EXPECT_EQ(points.btSc, 0);
  EXPECT_EQ(points.btDura, 0);
  // The dress has the highest DC of the four, but its kind 10 is not among the materials, so it
  // stays.
  EXPECT_EQ(bag(), std::vector<int32_t>{dress});
  ObjectId sender = 0;
  EXPECT_EQ(removed(sender), (std::vector<int32_t>{necklace, ring2, ring}));
  EXPECT_EQ(sender, p->Ident());
  // Only the logged jewel is written to the game log, with code 26.
  const std::vector<std::string> log = TakeGameDataLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "26\ttown\t20\t20\tHero\tRing2\t" + std::to_string(ring2) + "\t1\t0");
}

TEST_F(MaterialsTest, RichJewelleryIsHeldAt255Points) {
  carry("Ring", 22, 1, MakeLong(65535, 65535), MakeLong(0, 1000), MakeLong(0, 3000));
  carry("Ring", 22, 1, MakeLong(65535, 65535));
  const TPlayObject::TUpgradePoints points = p->TakeUpgradeMaterials(p);
  // The DC sum of one ring is 131070, and a fifth of that is far above 255. SC behaves alike with
  // 3000 / 5 = 600, while MC stays below the limit at 1000 / 5 = 200.
  EXPECT_EQ(points.btDc, 255);
  EXPECT_EQ(points.btMc, 200);
  EXPECT_EQ(points.btSc, 255);
}

TEST_F(MaterialsTest, ABagWithoutMaterialsListsNothing) {
  carry("Potion", 0, 1);
  const TPlayObject::TUpgradePoints points = p->TakeUpgradeMaterials(p);
  EXPECT_EQ(points.btDura + points.btDc + points.btMc + points.btSc, 0);
  EXPECT_EQ(p->ItemList.Count(), 1);
  // When nothing is taken, no removal list is queued at all, not even an empty one.
  EXPECT_TRUE(messages_of(drain(p), RM_DROPITEMLIST).empty());
}

}  // namespace
