// A hero made for its master as the engine makes it for a loaded record, and the master's orders
// reaching the hero itself: its guard point, its locked target and its mode.
#include <string>

#include "hero_world.h"

namespace {

class HeroOrders : public HeroWorld {
protected:
  void order(uint16_t ident, int32_t n1 = 0, int32_t n2 = 0, int32_t n3 = 0) {
    TProcessMessage m = queued_message(ident, 0, n1, n2, n3, master->Ident(), true);
    EXPECT_TRUE(master->Operate(m));
  }
};

TEST_F(HeroOrders, AHeroIsMadeInFrontOfItsMasterAndBoundToIt) {
  master->Ability.Level = 0x123;
  master->Ability.MaxExp = 0x4567;
  THumanRcd r = record();
  r.wHP = 20;
  TBaseObject* made = HeroRules().MakeHero(*master, r);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->nCurrX, 50);
  EXPECT_EQ(made->nCurrY, 51);
  EXPECT_EQ(made->PEnvir, field);
  EXPECT_TRUE(made->Master.is(master.get()));
  EXPECT_EQ(made->dwMasterRoyaltyTick, clock.tick_ms() + 1000000);
  EXPECT_EQ(made->btSlaveMakeLevel, 0x23);
  EXPECT_EQ(made->btSlaveExpLevel, 0x67);
  ASSERT_GT(made->WAbility.MaxHP, 20);
  EXPECT_EQ(made->WAbility.HP, 20 + (made->WAbility.MaxHP - 20) / 2);
  // The master's slave list is not where a hero is kept.
  EXPECT_TRUE(master->SlaveList.empty());
}

TEST_F(HeroOrders, TheMastersGuardTargetAndModeOrdersSetTheHerosOwnFields) {
  THeroObject* hero = make_hero();
  ASSERT_NE(hero, nullptr);
  order(5008, 0, 44, 45);
  EXPECT_EQ(hero->boGuardMode, 1);
  EXPECT_EQ(hero->nGuardX, 44);
  EXPECT_EQ(hero->nGuardY, 45);
  order(5008, 0, 1, 1);
  EXPECT_EQ(hero->boGuardMode, 0);
  EXPECT_EQ(hero->nGuardX, -1);
  EXPECT_EQ(hero->nGuardY, -1);

  Foe* target = foe(53, 53);
  order(5007, ActorParam(target), 53, 52);
  EXPECT_TRUE(hero->TargetCret.is(target));
  EXPECT_EQ(hero->boTargetLocked, 1);
  EXPECT_EQ(hero->nTargetX, 53);
  EXPECT_EQ(hero->nTargetY, 53);
  order(5007, ActorParam(target), 10, 10);
  EXPECT_TRUE(hero->TargetCret.empty());
  EXPECT_EQ(hero->boTargetLocked, 0);
  EXPECT_EQ(hero->nTargetX, -1);

  order(5006);
  order(5006);
  EXPECT_EQ(hero->btHeroMode, 2);
  EXPECT_EQ(master->boHeroRest, 1);
}

}  // namespace
