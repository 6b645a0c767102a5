// An attack request in a direction: the pending weapon upgrade, the half-moon's MP, the actor in
// front as the target, and what the viewers are shown by hit mode and race.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "platform/gbk.h"
#include "shared/logs.h"
#include "test_items.h"

namespace {

// The attacker stands at (50, 50) with the foe on the next cell to the east, which is direction 2.
// The watcher stands five cells off on both axes and receives what the attacker broadcasts.
class AttackDirTest : public CombatTest {
protected:
  AttackDirTest() {
    me = spawn<Fighter>(map, 50, 50, "Me");
    // Equal lower and upper damage make a plain hit worth exactly 10, so HP can be compared
    // without scripting the damage.
    me->WAbility.DC = AbilityPair(10, 10);
    foe = spawn<Beast>(map, 51, 50, "Foe");
    foe->WAbility.HP = foe->WAbility.MaxHP = 100;
    watcher = spawn<Fighter>(map, 45, 45, "Watcher");
  }

  TUserMagic* learn(int slot, uint16_t id, uint16_t spell = 0, uint8_t def_spell = 0, uint8_t level = 0) {
    return learn_skill(me, slot, id, spell, def_spell, level);
  }

  // The idents the watcher was shown, in order.
  std::vector<uint16_t> shown() {
    std::vector<uint16_t> out;
    // The queue is emptied by this call, and messages from other senders are dropped. A second
    // call returns only what was shown since the first.
    for (const auto& m : take_messages(watcher))
      if (m.Sender == me->Ident()) out.push_back(m.wIdent);
    return out;
  }

  // The texts of the system lines queued to the attacker.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const auto& m : messages_of(take_messages(me), RM_SYSMESSAGE)) out.push_back(m.sText);
    return out;
  }

  Fighter* me = nullptr;
  Beast* foe = nullptr;
  Fighter* watcher = nullptr;
};

// A pending upgrade is settled by the next attack and its code is cleared whatever the outcome.
// Bonuses of 7 + 7 + 6 = 20 break the weapon under code 12, while 5 + 5 + 5 = 15 lets code 22
// raise the second bonus by 3, from 5 to 8.
TEST_F(AttackDirTest, UpgradesAndTheShownAttack) {
  struct Case {
    const char* what;
    uint8_t dc, mc, sc, code;
    uint16_t hit_mode;
    bool kept;
    uint8_t dc_after, mc_after, sc_after;
    uint16_t shown;
  };
  const Case cases[] = {
      {"bonuses at the limit break on the next hit", 7, 7, 6, 12, 0, false, 7, 7, 6, RM_HIT},
      {"an MC upgrade below the limit", 5, 5, 5, 22, 0, true, 5, 8, 5, RM_HIT},
      {"code 1 always breaks", 0, 0, 0, 1, 0, false, 0, 0, 0, RM_HIT},
      {"hit mode 9 without the skill of magic 42", 0, 0, 0, 0, 9, true, 0, 0, 0, RM_HIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestItems items;
    TUserItem& weapon = me->UseItems[kWeaponSlot];
    // The slot belongs to the fixture's actor and outlives the loop body, so it is reset before
    // each case.
    weapon = TUserItem{};
    weapon.wStdIdx = static_cast<uint16_t>(items.add("Sword", 5));
    // Ample durability keeps a weapon from wearing out on the hit itself, so an empty slot
    // afterwards means that the upgrade broke it.
    weapon.Dura = weapon.DuraMax = 20000;
    weapon.btAddValue[0] = c.dc;
    weapon.btAddValue[1] = c.mc;
    weapon.btAddValue[2] = c.sc;
    weapon.btAddValue[10] = c.code;
    me->AttackDir(foe, c.hit_mode, 2);
    EXPECT_EQ(weapon.wStdIdx != 0, c.kept);
    EXPECT_EQ(weapon.btAddValue[0], c.dc_after);
    EXPECT_EQ(weapon.btAddValue[1], c.mc_after);
    EXPECT_EQ(weapon.btAddValue[2], c.sc_after);
    EXPECT_EQ(weapon.btAddValue[10], 0);
    const auto idents = shown();
    // The ident is searched for instead of comparing the whole list, because a breaking weapon
    // broadcasts further messages besides the attack.
    EXPECT_NE(std::find(idents.begin(), idents.end(), c.shown), idents.end());
    // Leftover notices to the attacker are thrown away so they do not pile up into the next case.
    take_messages(me);
  }
}

// The tens digit of the code picks the bonus and the units digit plus one is the gain: 13 adds 4
// to byte 0, 20 adds 1 to byte 1. Units run from 0 to 3, so 14 adds nothing, and neither does 2.
// Both still leave the weapon whole and the code cleared.
TEST_F(AttackDirTest, TheUpgradeCodesByKind) {
  struct Case {
    uint8_t code;
    int byte;  // the bonus that grows, -1 none
    int by;
  };
  const Case cases[] = {{10, 0, 1}, {13, 0, 4}, {20, 1, 1}, {23, 1, 4}, {30, 2, 1}, {33, 2, 4}, {14, -1, 0}, {2, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.code));
    TestItems items;
    TUserItem& weapon = me->UseItems[kWeaponSlot];
    weapon = TUserItem{};
    weapon.wStdIdx = static_cast<uint16_t>(items.add("Sword", 5));
    weapon.btAddValue[10] = c.code;
    // The upgrade is applied directly, without an attack, so the weapon takes no wear and its
    // durability can stay at 0 here.
    me->ApplyWeaponUpgrade();
    EXPECT_NE(weapon.wStdIdx, 0);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(weapon.btAddValue[b], b == c.byte ? c.by : 0);
    EXPECT_EQ(weapon.btAddValue[10], 0);
  }
}

TEST_F(AttackDirTest, AKeptUpgradeIsToldLoggedAndRecalculated) {
  for (const bool logged : {true, false}) {
    SCOPED_TRACE(logged);
    TestItems items;
    TUserItem& weapon = me->UseItems[kWeaponSlot];
    weapon = TUserItem{};
    weapon.wStdIdx = static_cast<uint16_t>(items.add("Sword", 5, 0, logged));
    weapon.MakeIndex = 55;
    // Code 31 picks byte 2 and adds 1 + 1 = 2, the value expected in the update sent to the
    // client.
    weapon.btAddValue[10] = 31;
    me->updated.clear();
    me->recalcs = 0;
    // Lines left by earlier steps are discarded, so the later call returns what the upgrade wrote
    // and nothing else.
    TakeGameDataLog();
    me->ApplyWeaponUpgrade();
    ASSERT_EQ(me->updated.size(), 1u);
    EXPECT_EQ(me->updated[0].btAddValue[2], 2);
    EXPECT_EQ(me->recalcs, 1);
    auto queued = take_messages(me);
    // The lambda reads the queue by reference, so both counts have to be made before the queue is
    // moved from below.
    const auto count = [&](uint16_t ident) {
      return std::count_if(queued.begin(), queued.end(), [&](const TProcessMessage& m) { return m.wIdent == ident; });
    };
    EXPECT_EQ(count(RM_ABILITY), 1);
    EXPECT_EQ(count(RM_SUBABILITY), 1);
    const auto said = messages_of(std::move(queued), RM_SYSMESSAGE);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].sText.ends_with("升级成功！！！"_gbk));
    const auto logs = TakeGameDataLog();
    if (logged)
      EXPECT_EQ(logs, (std::vector<std::string>{GameDataLogLine(20, "field", 50, 50, "Me", "Sword", 55, true, "0")}));
    else
      EXPECT_TRUE(logs.empty());
  }
}

// A break empties the slot, yet the client has to be told which item went. The deletion notice and
// the log line therefore carry the index and serial the weapon had before the slot was cleared.
// The abilities are recalculated once, and no item update is sent.
TEST_F(AttackDirTest, ABrokenWeaponIsTakenFromTheClientShownBrokenAndLogged) {
  TestItems items;
  const int sword = items.add("Sword", 5, 0, true);
  TUserItem& weapon = me->UseItems[kWeaponSlot];
  weapon.wStdIdx = static_cast<uint16_t>(sword);
  weapon.MakeIndex = 56;
  weapon.btAddValue[10] = 1;
  TakeGameDataLog();
  me->ApplyWeaponUpgrade();
  EXPECT_EQ(weapon.wStdIdx, 0);
  ASSERT_EQ(me->deleted.size(), 1u);
  EXPECT_EQ(me->deleted[0].wStdIdx, sword);  // the client is told of the weapon as it was
  EXPECT_EQ(me->deleted[0].MakeIndex, 56);
  EXPECT_TRUE(me->updated.empty());
  EXPECT_EQ(me->recalcs, 1);
  // The break and the changed looks are checked in the watcher's queue, so they are known to reach
  // bystanders and not just the owner.
  const auto idents = shown();
  EXPECT_NE(std::find(idents.begin(), idents.end(), RM_BREAKWEAPON), idents.end());
  EXPECT_NE(std::find(idents.begin(), idents.end(), RM_FEATURECHANGED), idents.end());
  const auto said = lines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].ends_with("武器破碎！！！"_gbk));
  EXPECT_EQ(TakeGameDataLog(), (std::vector<std::string>{GameDataLogLine(21, "field", 50, 50, "Me", "Sword", 56, true, "0")}));
}

// Without a target the pending code stays for a later attack. An actor found in front counts as a
// target as well, so the upgrade has to be tried after that lookup.
TEST_F(AttackDirTest, OnlyAPlayerWithATargetUpgradesItsWeapon) {
  TestItems items;
  TUserItem& weapon = me->UseItems[kWeaponSlot];
  weapon.wStdIdx = static_cast<uint16_t>(items.add("Sword", 5));
  weapon.Dura = weapon.DuraMax = 20000;
  weapon.btAddValue[10] = 11;
  me->AttackDir(nullptr, 0, 0);  // nobody in front to the north
  EXPECT_EQ(weapon.btAddValue[10], 11);
  me->AttackDir(nullptr, 0, 2);  // the foe stands in front to the east
  // Code 11 adds 1 + 1 = 2 to byte 0.
  EXPECT_EQ(weapon.btAddValue[0], 2);
  EXPECT_EQ(weapon.btAddValue[10], 0);
}

// A null target makes the attack look at the cell in the given direction. A hit that lands also
// makes the victim the attacker's target.
TEST_F(AttackDirTest, WithoutATargetTheActorInFrontIsHitAndBecomesTheTarget) {
  me->AttackDir(nullptr, 0, 2);
  EXPECT_EQ(me->btDirection, 2);
  EXPECT_EQ(foe->WAbility.HP, 90);
  EXPECT_EQ(me->TargetCret.get(), foe);
  me->DelTargetCreat();
  random.values = {0, 5};  // a miss: no new target
  me->AttackDir(foe, 0, 2);
  // The foe was passed in explicitly, but a miss still does not make it the target.
  EXPECT_EQ(me->TargetCret.get(), nullptr);
}

// The cost is 30 / 4 x 2 + 5 = 20, so MP goes from 100 to 80. With 7 left the next attack takes
// what there is and stops at 0. From 0 the attack still happens, but it is shown and dealt as a
// plain hit.
TEST_F(AttackDirTest, TheHalfMoonCostsItsSpellCostAloneAndWithoutMPIsAPlainHit) {
  // round(30 / (3 + 1) x (1 + 1)) + the base cost 5 = 20: the base cost is counted once.
  TUserMagic* half_moon = learn(3, 25, 30, 5, 1);
  EXPECT_EQ(TBaseObject::SpellCost(*half_moon), 20);
  me->WAbility.MP = 100;
  me->WAbility.MaxMP = 100;
  me->AttackDir(foe, 5, 2);
  EXPECT_EQ(me->WAbility.MP, 80);
  EXPECT_EQ(shown(), (std::vector<uint16_t>{RM_WIDEHIT}));
  EXPECT_EQ(messages_of(take_messages(me), RM_HEALTHSPELLCHANGED).size(), 1u);
  me->WAbility.MP = 7;
  me->AttackDir(foe, 5, 2);
  EXPECT_EQ(me->WAbility.MP, 0);  // not below 0

  // This second victim stands diagonally in front, within the half-moon's sweep. It is spawned
  // only now, so the two earlier sweeps cannot have touched it and full HP proves that the last
  // attack was plain.
  auto* beside = spawn<Beast>(map, 51, 49, "Beside");
  beside->WAbility.HP = beside->WAbility.MaxHP = 100;
  take_messages(watcher);
  me->AttackDir(foe, 5, 2);
  EXPECT_EQ(me->WAbility.MP, 0);
  EXPECT_EQ(shown(), (std::vector<uint16_t>{RM_HIT}));
  EXPECT_EQ(beside->WAbility.HP, 100);  // no half-moon
}

// Players, heroes and player-like monsters show an ident chosen by hit mode, while a plain monster
// shows RM_HIT for each mode. Modes 3, 7, 10 and 11 need their strike flag armed as well and
// otherwise look like a plain hit.
TEST_F(AttackDirTest, TheShownAttackByHitModeSkillsAndArmedStrikes) {
  learn(2, 12);
  learn(3, 25);
  learn(5, 40);
  learn(7, 42);
  // Hit mode 5 falls back to a plain hit at 0 MP, so the attacker gets plenty.
  me->WAbility.MP = me->WAbility.MaxMP = 1000;
  struct Case {
    uint16_t hit_mode;
    uint8_t* armed;
    uint16_t player_shown;
  };
  const Case cases[] = {
      {0, nullptr, RM_HIT},        {1, nullptr, RM_HEAVYHIT},          {2, nullptr, RM_BIGHIT},
      {3, nullptr, RM_HIT},        {3, &me->boStrikeFlag3, RM_POWERHIT}, {4, nullptr, RM_LONGHIT},
      {5, nullptr, RM_WIDEHIT},    {6, nullptr, RM_HIT},               {7, nullptr, RM_HIT},
      {7, &me->boStrikeFlag7, RM_FIREHIT}, {8, nullptr, RM_CRSHIT},   {9, nullptr, RM_STRIKE9},
      {10, nullptr, RM_HIT},       {10, &me->boStrikeFlag10, RM_STRIKE10}, {11, nullptr, RM_HIT},
      {11, &me->boStrikeFlag11, RM_STRIKE11}, {12, nullptr, RM_HIT},
  };
  for (const uint8_t race : {RC_PLAYOBJECT, RC_HEROOBJECT, RC_PLAYMOSTER, RC_MONSTER}) {
    me->btRaceServer = race;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "race " << int(race) << " hit mode " << c.hit_mode << " armed " << !!c.armed);
      // The flag is set again for each case because the attack clears it. That holds for the plain
      // monster too, although it does not show the special strike.
      if (c.armed) *c.armed = 1;
      take_messages(watcher);
      me->AttackDir(foe, c.hit_mode, 2);
      const uint16_t expected = race == RC_MONSTER ? uint16_t{RM_HIT} : c.player_shown;
      // Comparing the whole list also proves that a single message is broadcast per attack.
      EXPECT_EQ(shown(), (std::vector<uint16_t>{expected}));
      if (c.armed) {
        EXPECT_EQ(*c.armed, 0);  // the hit disarmed it
      }
      // The foe is refilled after each attack, since 100 HP would not last through 17 cases for
      // four races at 10 for a plain hit.
      foe->WAbility.HP = 100;
    }
  }
}

// Nobody stands to the west, so this is a swing at an empty cell, and it is still shown. The cell
// in the message is the attacker's own, not the one attacked.
TEST_F(AttackDirTest, TheShownAttackCarriesTheDirectionAndTheCell) {
  me->AttackDir(nullptr, 0, 6);
  const auto m = messages_of(take_messages(watcher), RM_HIT);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].wParam, 6);
  EXPECT_EQ(m[0].nParam1, 50);
  EXPECT_EQ(m[0].nParam2, 50);
}

// Directions run from 0 to 7. The check for 8 has to come before any effect: the attacker does not
// turn, the foe keeps its HP, the watcher sees nothing, and one line goes to the main log.
TEST_F(AttackDirTest, AnAttackInNoDirectionIsRefusedAndLogged) {
  ClearLogQueues();
  me->AttackDir(foe, 0, 8);
  EXPECT_EQ(me->btDirection, 4);
  EXPECT_EQ(foe->WAbility.HP, 100);
  EXPECT_TRUE(take_messages(watcher).empty());
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("attack of Me in direction 8 refused"), std::string::npos);
}

}  // namespace
