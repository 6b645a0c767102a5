// A player's experience: a kill shared with the group around the killer, the rates each share
// passes through, and levels gained one at a time.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "maps/envirnoment.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

constexpr uint32_t kMax32 = std::numeric_limits<uint32_t>::max();

// A case's name as a test name.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

// A player that keeps what reaches AddExp instead of adding it.
struct SharingPlayer : TPlayObject {
  std::vector<uint32_t> added;
  void AddExp(uint32_t nExp) override { added.push_back(nExp); }
  uint32_t total() const {
    uint64_t sum = 0;
    for (uint32_t v : added) sum += v;
    return static_cast<uint32_t>(sum);
  }
};

class ExperienceTest : public PlayerTest {
protected:
  ExperienceTest() { map = make_map("field", 60, 60); }

  // The player on the map at the level, with the level's experience to reach, nothing queued.
  void at_level(uint16_t level) {
    place(&player, map, 5, 5);
    player.Ability.Level = level;
    player.ApplyLevel();
    drain(&player);
    ClearLogQueues();
  }

  TEnvirnoment* map = nullptr;
};

// --- Sharing in a group ---

struct Member {
  uint16_t level;
  int dx, dy;  // from the killer (the first member)
  bool dead = false;
};

struct ShareCase {
  const char* name;
  std::vector<Member> members;
  uint32_t amount;
  bool fix_group, fix_kill;  // HighLevelGroupFixExp, HighLevelKillMonFixExp
  std::vector<uint32_t> shares;  // what each member gets, in order
};

class GroupShareTest : public ExperienceTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(GroupShareTest, EachMemberGetsItsShare) {
  const ShareCase& c = GetParam();
  Config.boHighLevelGroupFixExp = c.fix_group;
  Config.boHighLevelKillMonFixExp = c.fix_kill;
  std::vector<std::unique_ptr<SharingPlayer>> group;
  for (size_t i = 0; i < c.members.size(); ++i) {
    auto p = std::make_unique<SharingPlayer>();
    p->sCharName = "M" + std::to_string(i);
    p->Ability.Level = c.members[i].level;
    p->boDeath = c.members[i].dead ? 1 : 0;
    place(p.get(), map, 20 + c.members[i].dx, 20 + c.members[i].dy);
    group.push_back(std::move(p));
  }
  for (auto& p : group) {
    p->GroupOwner = group[0].get();
    group[0]->GroupMembersList.AddObjectInt(p->sCharName.str(), p->Ident());
  }

  group[0]->GainExp(c.amount);

  std::vector<uint32_t> got;
  for (auto& p : group) got.push_back(p->total());
  EXPECT_EQ(got, c.shares) << c.name;
}

std::vector<Member> same_level(int n, uint16_t level) {
  std::vector<Member> out;
  for (int i = 0; i < n; ++i) out.push_back({level, i % 5, i / 5});
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Shares, GroupShareTest,
    ::testing::Values(
        // 1000 x 1.4 = 1400 by the levels 10, 20 and 30 (466.67 and 233.33 rounded).
        ShareCase{"three near", {{10, 0, 0}, {20, 1, 0}, {30, 0, 1}}, 1000, true, false, {233, 467, 700}},
        // 12 cells on both axes still shares; 13 on either axis does not: two share, x 1.3.
        ShareCase{"12 and 13 cells", {{10, 0, 0}, {10, 12, 12}, {10, 13, 0}, {10, 0, 13}}, 1000, true, false,
                  {650, 650, 0, 0}},
        ShareCase{"12 cells behind", {{10, 0, 0}, {10, -12, -12}, {10, -13, 0}}, 1000, true, false, {650, 650, 0}},
        // A dead member neither counts nor gets a share; alone, the killer gets it all.
        ShareCase{"dead member", {{10, 0, 0}, {10, 1, 0, true}}, 1000, true, false, {1000, 0}},
        ShareCase{"two of three alive", {{10, 0, 0}, {20, 1, 0, true}, {30, 2, 0}}, 1000, true, false, {325, 0, 975}},
        // Without the group rule: the killer more than 10 levels above the lowest shares by
        // levels; a member more than 10 above the lowest gets amount / its level; else by levels.
        ShareCase{"killer far above", {{30, 0, 0}, {10, 1, 0}, {15, 2, 0}}, 1000, false, false, {764, 255, 382}},
        ShareCase{"member far above", {{10, 0, 0}, {10, 1, 0}, {25, 2, 0}}, 1000, false, false, {311, 311, 56}},
        ShareCase{"member far above, at least 1", {{10, 0, 0}, {60000, 1, 0}}, 100, false, false, {0, 1}},
        ShareCase{"close levels", {{10, 0, 0}, {15, 1, 0}}, 1000, false, false, {520, 780}},
        // Both fixed rules: equal shares.
        ShareCase{"fixed", {{10, 0, 0}, {20, 1, 0}, {30, 2, 0}}, 1000, true, true, {467, 467, 467}},
        // 11 members: x 2.2; 12: no multiplier.
        ShareCase{"eleven", same_level(11, 5), 1100, true, false, std::vector<uint32_t>(11, 220)},
        ShareCase{"twelve", same_level(12, 5), 1200, true, false, std::vector<uint32_t>(12, 100)}),
    case_name<ShareCase>);

TEST_F(ExperienceTest, AKillerWithoutAGroupGetsTheWholeKill) {
  SharingPlayer alone;
  place(&alone, map, 5, 5);
  alone.Ability.Level = 3;
  alone.GainExp(1000);
  alone.GainExp(0);
  EXPECT_EQ(alone.added, std::vector<uint32_t>{1000});
}

// --- The rates of one share ---

struct RateCase {
  const char* name;
  uint32_t amount;
  int32_t config_multiple, own_multiple, own_rate;
  int32_t map_rate;      // 0: the map has none
  double worn_factor;    // 0: no worn item gives one
  uint32_t expected;
};

class KillExpTest : public ExperienceTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(KillExpTest, TheShareIsRaisedAndRounded) {
  const RateCase& c = GetParam();
  SharingPlayer p;
  place(&p, map, 5, 5);
  p.Ability.Level = 10;
  Config.nKillMonExpMultiple = c.config_multiple;
  p.nKillMonExpMultiple = c.own_multiple;
  p.nKillMonExpRate = c.own_rate;
  map->boEXPRATE = c.map_rate != 0;
  map->nEXPRATE = c.map_rate;
  p.WornEffects.boExpItem = c.worn_factor != 0;
  p.WornEffects.dExpRate = c.worn_factor;
  p.KillExp(c.amount);
  EXPECT_EQ(p.added, std::vector<uint32_t>{c.expected}) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, KillExpTest,
    ::testing::Values(RateCase{"plain", 1000, 1, 1, 100, 0, 0, 1000},
                      RateCase{"multiples", 1000, 2, 3, 100, 0, 0, 6000},
                      // Halves go to the even neighbour at each rounding.
                      RateCase{"own rate half", 5, 1, 1, 50, 0, 0, 2},
                      RateCase{"map rate half", 3, 1, 1, 100, 150, 0, 4},
                      RateCase{"map rounds after own rate", 5, 1, 1, 50, 150, 0, 3},
                      RateCase{"worn factor half", 3, 1, 1, 100, 0, 1.5, 4},
                      RateCase{"all three", 10, 1, 1, 150, 50, 1.5, 12},
                      // Four billion times 2 times 3 passes 32 bits: held at the largest amount.
                      RateCase{"beyond 32 bits", 4000000000u, 2, 3, 100, 0, 0, kMax32},
                      RateCase{"beyond after the map", 3000000000u, 1, 1, 100, 200, 0, kMax32}),
    case_name<RateCase>);

TEST_F(ExperienceTest, APlayerAboveTheLimitLevelGetsTheLimitValuePerKill) {
  Config.nLimitExpLevel = 1000;
  Config.nLimitExpValue = 7;
  SharingPlayer p;
  place(&p, map, 5, 5);
  p.Ability.Level = 1001;
  p.KillExp(5000);
  p.KillExp(0);
  p.Ability.Level = 1000;
  p.KillExp(5000);
  EXPECT_EQ(p.added, (std::vector<uint32_t>{7, 7, 5000}));
}

// --- Levels ---

TEST_F(ExperienceTest, TwoLevelsWorthRaiseOneLevelAndTheNextGainRaisesTheNext) {
  at_level(1);
  const uint32_t first = player.Ability.MaxExp;
  const uint32_t second = player.ExpForLevel(2);
  ASSERT_GT(first, 0u);
  const double luck = player.duBodyLuck;

  player.AddExp(first + second + 1);
  EXPECT_EQ(int(player.Ability.Level), 2);
  EXPECT_EQ(uint32_t(player.Ability.Exp), second + 1);
  EXPECT_EQ(uint32_t(player.Ability.MaxExp), second);
  EXPECT_DOUBLE_EQ(player.duBodyLuck, luck + (first + second + 1) * 0.002 + 100);
  ASSERT_GT(int{player.WAbility.MaxHP}, 0);
  EXPECT_EQ(int{player.WAbility.HP}, int{player.WAbility.MaxHP});  // +2000, held at the maximum
  const auto msgs = drain(&player);
  ASSERT_EQ(of(msgs, RM_WINEXP).size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(of(msgs, RM_WINEXP)[0]->nParam1), first + second + 1);
  EXPECT_EQ(of(msgs, RM_LEVELUP).size(), 1u);
  EXPECT_EQ(TakeGameDataLog(),
            std::vector<std::string>{"12\tfield\t2\t" + std::to_string(second + 1) + "\tHero\t0\t0\t1\t0"});

  player.AddExp(0);
  EXPECT_EQ(int(player.Ability.Level), 3);
  EXPECT_EQ(uint32_t(player.Ability.Exp), 1u);
}

TEST_F(ExperienceTest, ExperienceBelowTheLevelsRaisesNoLevel) {
  at_level(1);
  player.AddExp(player.Ability.MaxExp - 1);
  EXPECT_EQ(int(player.Ability.Level), 1);
  EXPECT_TRUE(of(drain(&player), RM_LEVELUP).empty());
  EXPECT_TRUE(TakeGameDataLog().empty());
}

TEST_F(ExperienceTest, ALevel65535PlayerKeepsItsLevelButSpendsTheExperience) {
  at_level(65535);
  const uint32_t need = player.Ability.MaxExp;
  ASSERT_LT(need, kMax32 - 5);
  player.AddExp(need + 5);
  EXPECT_EQ(int(player.Ability.Level), 65535);
  EXPECT_EQ(uint32_t(player.Ability.Exp), 5u);
}

TEST_F(ExperienceTest, AnOfflinePlayerIsNotToldOfItsExperience) {
  at_level(1);
  player.boOffLineMode = 1;
  player.AddExp(1);
  EXPECT_TRUE(of(drain(&player), RM_WINEXP).empty());
  EXPECT_EQ(uint32_t(player.Ability.Exp), 1u);
}

}  // namespace
