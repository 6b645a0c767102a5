// The physical attack: a hit and a miss, the armed strikes, the thrust, half-moon and sweep, the
// poisoning weapon and the life drain, the skill training; the armour reductions with the undead
// bonus and the shield's wear; the worn items' wear on a hit; the strike on one cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/directions.h"
#include "combat_fixture.h"
#include "shared/logs.h"
#include "test_items.h"

namespace {

class AttackTest : public CombatTest {
protected:
  AttackTest() {
    me = spawn<Fighter>(map, 50, 50, "Me");
    me->btDirection = 2;  // east
    me->WAbility.DC = AbilityPair(10, 10);
    me->WAbility.HP = 50;
    me->WAbility.MaxHP = 100;
    foe = beast_at(51, 50, "Foe");
  }

  Beast* beast_at(int x, int y, const std::string& name) {
    auto* b = spawn<Beast>(map, x, y, name);
    b->WAbility.HP = b->WAbility.MaxHP = 100;
    return b;
  }

  TUserMagic* skill(int slot, uint16_t id) { return learn_skill(me, slot, id); }

  // The struck notice a target got from an attacker, waiting to be shown after its delay.
  void expect_struck_later(TBaseObject* target, int power, int64_t delay) {
    const auto later = waiting(target, RM_DELAYMAGIC);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].Sender, ObjectId{RM_STRUCK});
    EXPECT_EQ(later[0].wParam, power);
    EXPECT_EQ(later[0].nParam1, target->WAbility.HP);
    EXPECT_EQ(later[0].nParam2, target->WAbility.MaxHP);
    EXPECT_EQ(later[0].nParam3, ActorParam(me));
    EXPECT_EQ(later[0].dwDueTick, GetTickCount() + delay);
  }

  // The struck notice a non-player target sent itself at once.
  void expect_struck_now(TBaseObject* target, int power) {
    const auto now = taken_of(target, RM_STRUCK);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].Sender, target->Ident());
    EXPECT_EQ(now[0].wParam, power);
    EXPECT_EQ(now[0].nParam1, target->WAbility.HP);
    EXPECT_EQ(now[0].nParam3, ActorParam(me));
  }

  Fighter* me = nullptr;
  Beast* foe = nullptr;
};

TEST_F(AttackTest, ALandedHitIsTakenShownLaterAndTheMonsterHearsAtOnce) {
  TestItems items;
  me->UseItems[kWeaponSlot].wStdIdx = static_cast<uint16_t>(items.add("Sword", 5));
  me->UseItems[kWeaponSlot].Dura = me->UseItems[kWeaponSlot].DuraMax = 5000;
  me->AddAbil.WeaponStrong = 1;
  random.values = {0, 4, 0, 3};  // the power roll, the hit roll (4 < 5), the armour, the wear (3 - 1 + 2)
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(foe->WAbility.HP, 90);
  expect_struck_later(foe, 10, 200);
  expect_struck_now(foe, 10);
  EXPECT_EQ(me->UseItems[kWeaponSlot].Dura, 4996);
}

TEST_F(AttackTest, AMissStillTellsAMonsterTargetWithPowerZero) {
  random.values = {0, 5};  // the hit roll reaches the accuracy: a miss
  EXPECT_FALSE(me->_Attack(0, foe));
  EXPECT_EQ(foe->WAbility.HP, 100);
  EXPECT_TRUE(waiting(foe, RM_DELAYMAGIC).empty());
  expect_struck_now(foe, 0);
}

TEST_F(AttackTest, APlayerTargetHearsOnlyThroughTheDelayedNotice) {
  auto* other = spawn<Fighter>(map, 50, 51, "Other");
  other->WAbility.HP = other->WAbility.MaxHP = 100;
  EXPECT_TRUE(me->_Attack(0, other));
  expect_struck_later(other, 10, 200);
  EXPECT_TRUE(taken_of(other, RM_STRUCK).empty());
  // A target that is no proper target takes nothing.
  me->btAttatckMode = 1;
  EXPECT_FALSE(me->_Attack(0, other));
  EXPECT_EQ(other->WAbility.HP, 90);
}

TEST_F(AttackTest, ThePowerHitAndTheFlamingSwordAddTheirPowerOnceArmed) {
  TUserMagic* power_hit = skill(1, 7);
  me->nHitPlus = 6;
  me->nHitDouble = 8;
  EXPECT_TRUE(me->_Attack(3, foe));  // not armed: the plain power
  EXPECT_EQ(foe->WAbility.HP, 90);
  EXPECT_EQ(power_hit->nTranPoint, 0);

  me->boStrikeFlag3 = 1;
  random.values = {0, 0, 0, 0, 0, 1};  // ... then the training roll: 2 points
  EXPECT_TRUE(me->_Attack(3, foe));
  EXPECT_EQ(foe->WAbility.HP, 74);  // 10 + 6
  EXPECT_FALSE(me->boStrikeFlag3);
  EXPECT_EQ(power_hit->nTranPoint, 2);

  me->boStrikeFlag7 = 1;
  clock.advance(50);
  EXPECT_TRUE(me->_Attack(7, foe));
  EXPECT_EQ(foe->WAbility.HP, 56);  // 10 + round(10 / 100 x 8 x 10)
  EXPECT_FALSE(me->boStrikeFlag7);
  EXPECT_EQ(me->dwFireSwordTick, GetTickCount());
  EXPECT_EQ(power_hit->nTranPoint, 3);
}

TEST_F(AttackTest, TheThrustStrikesTheSecondCellAndAnEmptyOneMayStopItsTraining) {
  struct Case {
    const char* what;
    bool someone_there;
    bool limit;
    int trained;
  };
  const Case cases[] = {
      {"somebody on the second cell", true, true, 1},
      {"nobody there, no limit", false, false, 1},
      {"nobody there with the limit", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TUserMagic* thrust = skill(2, 12);
    Config.boLimitSwordLong = c.limit;
    Beast* second = c.someone_there ? beast_at(52, 50, "Second") : nullptr;
    EXPECT_TRUE(me->_Attack(4, foe));
    EXPECT_EQ(thrust->nTranPoint, c.trained);
    if (second) {
      // round(10 / (3 + 2) x (0 + 2)) x SwordLongPowerRate 100 / 100
      EXPECT_EQ(second->WAbility.HP, 96);
      expect_struck_later(second, 4, 500);
      expect_struck_now(second, 4);
      me->PEnvir->DeleteFromMap(52, 50, second);
    }
    EXPECT_EQ(me->TargetCret.get(), c.someone_there ? second : nullptr);
    me->DelTargetCreat();
    take_messages(foe);
    foe->MsgList.clear();
  }
}

TEST_F(AttackTest, TheHalfMoonAndTheSweepStrikeTheCellsAroundTheFront) {
  // Facing east (2): the half-moon reaches north-east, south-east and south; the sweep every
  // neighbour but the one in front.
  struct Case {
    uint16_t mode;
    int slot;
    uint16_t magic;
    std::vector<int> struck;  // directions from the attacker
  };
  const Case cases[] = {
      {5, 3, 25, {1, 3, 4}},
      {8, 5, 40, {1, 3, 4, 5, 6, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto* around = add_map("around-" + std::to_string(c.mode), 20, 20);
    me = spawn<Fighter>(around, 10, 10, "Hero");
    me->btDirection = 2;
    me->WAbility.DC = AbilityPair(10, 10);
    skill(c.slot, c.magic);
    std::vector<Beast*> ring;
    for (int d = 0; d < 8; ++d) {
      auto* b = spawn<Beast>(around, 10 + kDirStepX[d], 10 + kDirStepY[d], "R" + std::to_string(d));
      b->WAbility.HP = b->WAbility.MaxHP = 100;
      ring.push_back(b);
    }
    EXPECT_TRUE(me->_Attack(c.mode, ring[2]));
    for (int d = 0; d < 8; ++d) {
      SCOPED_TRACE(d);
      const bool struck = std::find(c.struck.begin(), c.struck.end(), d) != c.struck.end();
      if (d == 2)
        EXPECT_EQ(ring[d]->WAbility.HP, 90);  // the main target, at full power
      else
        EXPECT_EQ(ring[d]->WAbility.HP, struck ? 98 : 100);  // round(10 / (3 + 10) x (0 + 2))
    }
  }
}

TEST_F(AttackTest, APoisoningWeaponPoisonsUnlessTheTargetIsGuarded) {
  me->WornEffects.boAttackEffectItem = 1;
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(foe->wStatusTimeArr[5], Config.nAttackPosionTime);
  EXPECT_EQ(random.asked.back(), 0 + Config.nAttackPosionRate);

  auto* guarded = beast_at(50, 51, "Guarded");
  guarded->WornEffects.boParalysisItem = 1;
  EXPECT_TRUE(me->_Attack(0, guarded));
  EXPECT_EQ(guarded->wStatusTimeArr[5], 0);

  auto* resistant = beast_at(49, 50, "Resistant");
  resistant->btAntiPoison = 3;
  random.values = {0, 0, 0, 0, 0, 1};  // the poison roll below 3 + 5 is not 0
  EXPECT_TRUE(me->_Attack(0, resistant));
  EXPECT_EQ(resistant->wStatusTimeArr[5], 0);
  EXPECT_EQ(random.asked.back(), 8);
}

TEST_F(AttackTest, TheLifeDrainHealsByItsWholePartFromTwoOn) {
  me->WornEffects.nAttackBonus = 25;  // 10 x 25 / 100 = 2
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(me->WAbility.HP, 52);
  me->WornEffects.nAttackBonus = 19;  // 1.9: nothing
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(me->WAbility.HP, 52);
}

TEST_F(AttackTest, TheBasicSwordTrainsOnEveryLandedHitOnceTheLevelReachesItsNeed) {
  TUserMagic* sword = skill(0, 3);
  me->WAbility.Level = 5;
  const_cast<TMagic*>(sword->MagicInfo)->NeedL[0] = 6;
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(sword->nTranPoint, 0);
  me->WAbility.Level = 6;
  random.values = {0, 0, 0, 0, 0, 2};  // 3 points
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(sword->nTranPoint, 3);
  const auto told = waiting(me, RM_MAGIC_LVEXP);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].nParam1, 3);
  EXPECT_EQ(told[0].nParam3, 3);
  sword->btLevel = 3;
  EXPECT_TRUE(me->_Attack(0, foe));
  EXPECT_EQ(sword->nTranPoint, 3);  // at its top level it trains no more
}

TEST_F(AttackTest, ArmourTakesARollWithinItsPairAndTheUndeadTakeTheBonus) {
  foe->WAbility.AC = AbilityPair(2, 6);
  foe->WAbility.MAC = AbilityPair(1, 1);
  random.asked.clear();
  random.values = {3};
  EXPECT_EQ(foe->ArmorReduce(me, 30), 25);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{5}));
  EXPECT_EQ(foe->ArmorReduce(me, 1), 0);
  foe->btLifeAttrib = 1;
  me->AddAbil.UndeadPower = 4;
  EXPECT_EQ(foe->ArmorReduce(me, 1), 4);  // the bonus comes on top of what the armour left
  EXPECT_EQ(foe->MagicArmorReduce(me, 10), 13);
}

TEST_F(AttackTest, EachHitTheShieldScalesWearsItToOneSecondAtLeast) {
  foe->boMagicShield = 1;
  foe->btMagicShieldLevel = 1;
  foe->wStatusTimeArr[11] = 5;
  EXPECT_EQ(foe->ArmorReduce(me, 50), 12);  // 50 / 100 x 3 x 8
  EXPECT_EQ(foe->wStatusTimeArr[11], 2);
  EXPECT_EQ(foe->MagicArmorReduce(me, 50), 12);
  EXPECT_EQ(foe->wStatusTimeArr[11], 1);
  EXPECT_EQ(foe->ArmorReduce(me, 50), 12);
  EXPECT_EQ(foe->wStatusTimeArr[11], 1);
  foe->WAbility.AC = AbilityPair(60, 60);
  foe->wStatusTimeArr[11] = 5;
  EXPECT_EQ(foe->ArmorReduce(me, 50), 0);  // nothing got through: the shield is not worn
  EXPECT_EQ(foe->wStatusTimeArr[11], 5);
}

TEST_F(AttackTest, ArmourEatingPoisonMakesTheDamageAndTheWearLarger) {
  TestItems items;
  foe->UseItems[0].wStdIdx = static_cast<uint16_t>(items.add("Robe", 10));
  foe->UseItems[0].Dura = foe->UseItems[0].DuraMax = 3000;
  foe->wStatusTimeArr[1] = 3;
  random.values = {0, 1};  // the wear 5, then the dress is spared the second time
  foe->TakeDamage(10);
  EXPECT_EQ(foe->WAbility.HP, 88);  // 10 x 1.2
  EXPECT_EQ(foe->UseItems[0].Dura, 2994);  // 5 x 1.2
  foe->wStatusTimeArr[1] = 0;
  random.values = {0, 1};
  foe->TakeDamage(10);
  EXPECT_EQ(foe->WAbility.HP, 78);
  EXPECT_EQ(foe->UseItems[0].Dura, 2989);
  foe->TakeDamage(0);
  foe->TakeDamage(-5);
  EXPECT_EQ(foe->WAbility.HP, 78);
}

TEST_F(AttackTest, AWornItemsDurabilityInThousandsIsToldWithSlotDurabilityAndMaximum) {
  TestItems items;
  TUserItem& ring = me->UseItems[7];
  ring.wStdIdx = static_cast<uint16_t>(items.add("Ring", 22));
  ring.Dura = 1500;
  ring.DuraMax = 7000;
  random.values = {0, 0};  // the wear 5; slot 7, the only one worn, loses it
  me->TakeDamage(5);
  EXPECT_EQ(ring.Dura, 1495);
  const auto told = taken_of(me, RM_DURACHANGE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].wParam, 7);
  EXPECT_EQ(told[0].nParam1, 1495);
  EXPECT_EQ(told[0].nParam2, 7000);
  // No change in thousands, no notice.
  random.values = {0, 0};
  me->TakeDamage(5);
  EXPECT_EQ(ring.Dura, 1490);
  EXPECT_TRUE(taken_of(me, RM_DURACHANGE).empty());
}

TEST_F(AttackTest, ABrokenDressIsGoneAndLoggedOnlyWhenItsItemIsMarked) {
  for (const bool logged : {true, false}) {
    SCOPED_TRACE(logged);
    TestItems items;
    const int robe = items.add("Robe", 10, 0, logged);
    TUserItem& dress = me->UseItems[0];
    dress.wStdIdx = static_cast<uint16_t>(robe);
    dress.MakeIndex = 777;
    dress.Dura = 3;
    dress.DuraMax = 3000;
    me->deleted.clear();
    me->recalcs = 0;
    TakeGameDataLog();
    take_messages(me);
    me->TakeDamage(1);
    EXPECT_EQ(dress.wStdIdx, 0);
    ASSERT_EQ(me->deleted.size(), 1u);
    EXPECT_EQ(me->deleted[0].MakeIndex, 777);
    EXPECT_EQ(me->recalcs, 1);
    const auto lines = TakeGameDataLog();
    if (logged) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], GameDataLogLine(3, "field", 50, 50, "Me", "Robe", 777, true, "0"));
    } else {
      EXPECT_TRUE(lines.empty());
    }
    // The looks shown are those without the broken dress.
    const auto looks = taken_of(me, RM_FEATURECHANGED);
    ASSERT_EQ(looks.size(), 1u);
    EXPECT_EQ(looks[0].nParam1, me->GetFeatureToLong());
  }
}

TEST_F(AttackTest, AMonstersBrokenItemIsOnlyEmptied) {
  TestItems items;
  foe->UseItems[1].wStdIdx = static_cast<uint16_t>(items.add("Claw", 5, 0, true));
  foe->UseItems[1].Dura = 1;
  random.values = {0, 0};  // the weapon slot loses its wear
  foe->TakeDamage(1);
  EXPECT_EQ(foe->UseItems[1].wStdIdx, 0);
  EXPECT_EQ(foe->recalcs, 1);
  EXPECT_TRUE(TakeGameDataLog().empty());
}

TEST_F(AttackTest, AStrikeOnACellHitsItsProperTargetsThroughBothArmours) {
  auto* far = beast_at(53, 53, "Far");
  far->WAbility.AC = AbilityPair(3, 3);
  far->WAbility.MAC = AbilityPair(2, 2);
  auto* watcher = spawn<Fighter>(map, 45, 45, "Watcher");
  me->HitTargetCell(far, 10, 6);
  EXPECT_EQ(me->btDirection, 3);  // toward the south-east
  EXPECT_EQ(far->WAbility.HP, 89);  // (10 - 3) + (6 - 2)
  expect_struck_later(far, 11, 200);
  const auto shown = taken_of(watcher, RM_HIT);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].wParam, 3);
  EXPECT_EQ(shown[0].nParam1, 50);
  EXPECT_EQ(shown[0].nParam2, 50);

  // Nothing through the armours: nothing is taken or told, the hit is still shown.
  far->WAbility.AC = AbilityPair(50, 50);
  far->WAbility.MAC = AbilityPair(50, 50);
  far->MsgList.clear();
  me->HitTargetCell(far, 10, 6);
  EXPECT_EQ(far->WAbility.HP, 89);
  EXPECT_TRUE(waiting(far, RM_DELAYMAGIC).empty());
  EXPECT_EQ(taken_of(watcher, RM_HIT).size(), 1u);
}

TEST_F(AttackTest, TheAttackShownIsABroadcastWithDirectionAndCell) {
  auto* watcher = spawn<Fighter>(map, 45, 45, "Watcher");
  me->SendAttackMsg(RM_WIDEHIT, 5, 50, 50);
  const auto shown = taken_of(watcher, RM_WIDEHIT);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Sender, me->Ident());
  EXPECT_EQ(shown[0].wParam, 5);
  EXPECT_EQ(shown[0].nParam1, 50);
  EXPECT_EQ(shown[0].nParam2, 50);
  EXPECT_EQ(shown[0].nParam3, 0);
}

}  // namespace
