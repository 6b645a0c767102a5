// Bonus points: the client's adjustment (1043) by the sum rule and the bounds of an entry, what
// the distributed points buy on a rebuild, the quest flags and the hunger level.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/binary.h"
#include "platform/gbk.h"
#include "player/player_fixture.h"
#include "shared/codec.h"
#include "shared/items.h"

namespace {

// Ten int16 as the client codes them; fewer values code a shorter body.
std::string coded_values(std::initializer_list<int16_t> values) {
  // Two bytes for each value, so ten values make 20 bytes and a single value makes 2.
  std::string raw;
  ByteWriter w(raw);
  for (const int16_t v : values) w.i16(v);
  return EncodeBuffer(raw.data(), static_cast<int>(raw.size()));
}

class BonusTest : public PlayerTest {
protected:
  BonusTest() {
    Config.boShowPreFixMsg = false;
    // Job 0 reads the ofWarr tables, which the step test below fills.
    player.btJob = 0;
  }

  // The request as the client's queue hands it over.
  void adjust(int32_t remaining, const std::string& body) {
    // The points the client says are left travel in N1, and the coded changes in the text.
    TProcessMessage m = queued_message(1043, 0, remaining, 0, 0, player.Ident(), true, body);
    EXPECT_TRUE(player.Operate(m));
  }

  // A copy as a vector, so the entries can be kept from before a request and compared as a whole.
  std::vector<uint16_t> bonus() const { return {std::begin(player.BonusAbil), std::end(player.BonusAbil)}; }
};

TEST_F(BonusTest, AnAdjustmentIsTakenOnlyWhenTheSumRuleHoldsAndNoEntryLeavesItsBounds) {
  const std::string hint = "非法数据调整！！！"_gbk;
  struct Case {
    const char* what;
    int32_t points;                    // nBonusPoint before
    std::vector<uint16_t> before;      // BonusAbil before (the rest 0)
    int32_t remaining;
    std::string body;
    bool taken;
    std::vector<uint16_t> after;       // BonusAbil after, when taken
  };
  // The changes plus the points left must equal the points before: 3 + 7 = 10 is taken, 4 + 7 = 11
  // is not. The last four cases meet the sum and fail on bounds: -2 or 12 points left out of 10,
  // an entry at -29990, and 32760 + 10 = 32770, past 32767.
  const Case cases[] = {
      {"three points, seven left", 10, {}, 7, coded_values({1, 1, 1, 0, 0, 0, 0, 0, 0, 0}), true, {1, 1, 1}},
      {"a sum of four with seven left", 10, {}, 7, coded_values({2, 2}), false, {}},
      {"points moved from MC to DC", 10, {0, 5}, 5, coded_values({10, -5}), true, {10, 0}},
      {"a short body is zero-filled", 10, {}, 7, coded_values({3}), true, {3}},
      {"nothing to distribute", 0, {}, 0, coded_values({0}), false, {}},
      {"negative points left", 10, {}, -2, coded_values({12}), false, {}},
      {"more left than there are", 10, {2}, 12, coded_values({-2}), false, {}},
      {"an entry driven below nothing", 10, {}, 0, coded_values({30000, -29990}), false, {}},
      {"an entry driven past 32767", 10, {32760}, 0, coded_values({10}), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.nBonusPoint = c.points;
    std::fill(std::begin(player.BonusAbil), std::end(player.BonusAbil), 0);
    // Copies just the listed entries, so the array has to be zeroed first or values from the case
    // before would remain.
    std::copy(c.before.begin(), c.before.end(), player.BonusAbil);
    const std::vector<uint16_t> was = bonus();
    // Clears what earlier cases queued, since the messages are counted below.
    drain(&player);
    adjust(c.remaining, c.body);
    // What the client is told of (the rebuild's own status notice aside).
    std::vector<TProcessMessage> told;
    for (auto& m : drain(&player))
      if (m.wIdent != RM_CHARSTATUSCHANGED) told.push_back(std::move(m));
    if (c.taken) {
      std::vector<uint16_t> want = c.after;
      // Pads the expected list with zeros to the full array, which also checks that the unlisted
      // entries stayed 0.
      want.resize(kBonusAbilCount);
      EXPECT_EQ(bonus(), want);
      EXPECT_EQ(player.nBonusPoint, c.remaining);
      ASSERT_EQ(told.size(), 2u);
      EXPECT_EQ(told[0].wIdent, RM_ABILITY);
      EXPECT_EQ(told[1].wIdent, RM_SUBABILITY);
    } else {
      // A refusal is complete: neither the entries nor the points change, even if some of the
      // values were acceptable, and one hint is queued.
      EXPECT_EQ(bonus(), was);
      EXPECT_EQ(player.nBonusPoint, c.points);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].wIdent, RM_SYSMESSAGE);
      EXPECT_EQ(told[0].sText, hint);
    }
  }
}

TEST_F(BonusTest, AnAdjustmentThatAddsNothingChangesNothingAndSaysNothing) {
  player.nBonusPoint = 10;
  player.BonusAbil[1] = 4;
  drain(&player);
  // The sum holds, 3 - 3 + 10 = 10, and both entries would stay in bounds, but no point is spent.
  // This is a third outcome: the move is not made and no hint is sent.
  adjust(10, coded_values({3, -3}));
  EXPECT_EQ(player.nBonusPoint, 10);
  EXPECT_EQ(player.BonusAbil[0], 0);
  EXPECT_EQ(player.BonusAbil[1], 4);
  EXPECT_TRUE(drain(&player).empty());
}

TEST_F(BonusTest, TheDistributedPointsBuySplitStepsAndMaximaOnARebuild) {
  struct Case {
    const char* what;
    uint16_t points;  // BonusAbil.DC
    uint16_t ratio;   // ratio table's DC
    uint16_t step;    // step table's DC
    uint16_t lo, hi;  // DC minimum and maximum gained
  };
  // Steps are whole divisions of points by ratio: 34 / 17 = 2, 8 / 1 = 8, 16 / 17 = 0. Of the
  // eight steps, five raise the maximum and the other three go to minimum, maximum, minimum, which
  // gives 2 and 6.
  const Case cases[] = {
      {"two steps, low byte 0: both to the maximum", 34, 17, 512, 0, 2},
      // b = 3: the maximum takes steps while b + 1 is not behind its counter (0 to 4), then the
      // two take turns.
      {"eight steps, low byte 3", 8, 1, 0x0103, 2, 6},
      {"a zero ratio buys nothing", 100, 0, 0, 0, 0},
      {"too few points for a step", 16, 17, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Config.BonusAbilofWarr.DC = c.ratio;
    Config.NakedAbilofWarr.DC = c.step;
    std::fill(std::begin(player.BonusAbil), std::end(player.BonusAbil), 0);
    // A rebuild without points gives the baseline, so the differences below show what the points
    // alone bring.
    player.RecalcAbility();
    const int32_t plain = player.WAbility.DC;
    player.BonusAbil[0] = c.points;
    player.RecalcAbility();
    // DC packs the minimum in its low word and the maximum in its high word.
    EXPECT_EQ(LoWord(player.WAbility.DC) - LoWord(plain), c.lo);
    EXPECT_EQ(HiWord(player.WAbility.DC) - HiWord(plain), c.hi);
  }
}

TEST_F(BonusTest, HpAndMpMaximaGrowByTheirRatiosWithinAWordAndZeroRatiosGiveNothing) {
  Config.BonusAbilofTaos.HP = 2;
  Config.BonusAbilofTaos.MP = 0;
  player.btJob = 2;
  player.Ability.MaxHP = 65000;
  player.Ability.MaxMP = 100;
  // Entry 5 feeds HP and entry 6 feeds MP. With ratio 2 the ten points give 5 HP; the 50 points
  // for MP meet ratio 0 and give nothing.
  player.BonusAbil[5] = 10;
  player.BonusAbil[6] = 50;
  player.RecalcAbility();
  EXPECT_EQ(player.WAbility.MaxHP, 65005);
  EXPECT_EQ(player.WAbility.MaxMP, 100);
  player.BonusAbil[5] = 30000;
  player.RecalcAbility();
  // 65000 + 30000 / 2 = 80000, which is held at the largest value of a word.
  EXPECT_EQ(player.WAbility.MaxHP, 65535);
  // A job without tables buys nothing.
  player.btJob = 3;
  player.RecalcAbility();
  // Back at the base value although entry 5 still holds 30000: a rebuild starts from Ability and
  // does not add to the last result.
  EXPECT_EQ(player.WAbility.MaxHP, 65000);
}

TEST_F(BonusTest, QuestFlagsAreBitsOfTheirBytesHighestFirstAndOnlyOneTo1024Count) {
  struct Case {
    int flag;
    int byte;
    uint8_t bit;
  };
  // Flag n sits in byte (n - 1) / 8 under the mask 0x80 >> ((n - 1) % 8). For 9 that is byte 1 and
  // 0x80; for 1024 it is byte 127 and 0x01.
  for (const Case& c : {Case{1, 0, 0x80}, Case{8, 0, 0x01}, Case{9, 1, 0x80}, Case{1024, 127, 0x01}}) {
    SCOPED_TRACE(c.flag);
    std::fill(std::begin(player.QuestFlag), std::end(player.QuestFlag), 0);
    player.SetQuestFlagStatus(c.flag, true);
    EXPECT_EQ(player.QuestFlag[c.byte], c.bit);
    EXPECT_EQ(player.GetQuestFlagStatus(c.flag), 1);
    // With the other bits set, clearing the flag shows that its neighbours are left alone.
    player.QuestFlag[c.byte] = 0xFF;
    player.SetQuestFlagStatus(c.flag, false);
    EXPECT_EQ(player.QuestFlag[c.byte], 0xFF & ~c.bit);
    EXPECT_EQ(player.GetQuestFlagStatus(c.flag), 0);
  }
  std::fill(std::begin(player.QuestFlag), std::end(player.QuestFlag), 0);
  for (int outside : {0, 1025, -1}) {
    player.SetQuestFlagStatus(outside, true);
    EXPECT_EQ(player.GetQuestFlagStatus(outside), 0);
  }
  // The setter has to ignore numbers out of range; one that wrapped into the array would leave a
  // bit here.
  for (const uint8_t b : player.QuestFlag) EXPECT_EQ(b, 0);
}

TEST_F(BonusTest, TheHungerLevelIsThousandsOfPointsUpToFour) {
  // 4999 / 1000 = 4, and from 5000 on the level is held at 4. A negative status gives 0, not -5.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {999, 0}, {1000, 1}, {4999, 4}, {5000, 4}, {90000, 4}, {-5000, 0}};
  for (const auto& [status, level] : cases) {
    player.nHungerStatus = status;
    EXPECT_EQ(player.GetHungerLevel(), level) << status;
  }
}

}  // namespace
