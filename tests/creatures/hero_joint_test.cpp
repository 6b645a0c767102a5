// The joint magic of a hero and its master: which one by their jobs, the energy from the item in
// slot 9, the conditions of the order, the pending cast and the charging request.
#include <string>
#include <vector>

#include "hero_world.h"

namespace {

// Arms a hero and its master for a joint magic, drives the hero turn by turn, and checks the
// hero's fields together with what the master's queue and client receive. An order passes through
// CanArmJointMagic to ArmJointMagic, which leaves the magic pending; the hero's following turns
// spend the energy and then cast the magic or drop it. The magic's id comes from both jobs, so a
// test sets the master's job before it calls armed_hero, which learns whatever id holds at that
// moment. Reading the notices or client messages also empties them, so each count starts from the
// last read.
class HeroJoint : public HeroWorld {
protected:
  // A hero of the job with full energy, its joint magic learned, its target locked on a monster
  // that fights it; the master shares the hero's target.
  THeroObject* armed_hero(uint8_t hero_job, Foe*& target, int x = 50, int y = 54) {
    THeroObject* hero = make_hero(hero_job, 30);
    learn(hero, static_cast<uint16_t>(hero->JointMagicId()));
    target = foe(x, y);
    target->TargetCret = hero;
    hero->SetTargetCreat(target);
    hero->boTargetLocked = 1;
    master->TargetCret = target;
    hero->nJointPoint = Config.nMaxFirDragonPoint;
    return hero;
  }
  std::vector<TProcessMessage> master_notices(uint16_t ident) { return messages_of(take_messages(master.get()), ident); }
};

TEST_F(HeroJoint, TheTwoJobsChooseTheJointMagicWhicheverTheyAre) {
  // Rows are the master's job, columns the hero's. The table is symmetric: master 0 with hero 1
  // and master 1 with hero 0 both give 62.
  const int32_t table[3][3] = {{60, 62, 61}, {62, 65, 64}, {61, 64, 63}};
  for (uint8_t master_job = 0; master_job < 3; ++master_job) {
    for (uint8_t hero_job = 0; hero_job < 3; ++hero_job) {
      master->btJob = master_job;
      THeroObject* hero = make_hero(record("J" + std::to_string(master_job * 3 + hero_job), hero_job));
      EXPECT_EQ(hero->JointMagicId(), table[master_job][hero_job]) << +master_job << " " << +hero_job;
      // The id follows from the jobs alone, while GetJointMagic also needs the hero to have
      // learned that magic.
      EXPECT_EQ(hero->GetJointMagic(), nullptr);
      learn(hero, static_cast<uint16_t>(table[master_job][hero_job]));
      EXPECT_NE(hero->GetJointMagic(), nullptr);
      master->MyHero.clear();
    }
  }
  // A wizard master with a taoist hero, and a taoist master with a wizard hero: 64 both ways.
  master->btJob = 1;
  EXPECT_EQ(make_hero(record("T", 2))->JointMagicId(), 64);
  master->btJob = 2;
  THeroObject* wizard = make_hero(record("W", 1));
  EXPECT_EQ(wizard->JointMagicId(), 64);
  // With no master there is no pair of jobs to choose from, so the id is 0.
  wizard->Master.clear();
  EXPECT_EQ(wizard->JointMagicId(), 0);
}

TEST_F(HeroJoint, EnergyGrowsOnlyFromAnEnergyItemThatStillHasDurability) {
  THeroObject* hero = make_hero(0, 10);
  for (int i = 0; i < 4; ++i) turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 0);  // nothing in slot 9
  // The talisman is of kind 25 just like the energy item; its shape is 5 and not 9, so kind alone
  // does not make an item a source of energy.
  hero->UseItems[9] = item(kTalisman, 90, 5000, 5000);
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 0);  // no energy item
  hero->UseItems[9] = item(kEnergyItem, 91, 0, 5000);
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 0);  // an empty one
  hero->UseItems[9].Dura = 5;
  // Emptied here so that the single notices counted below come from the one turn that gains
  // energy.
  take_messages(master.get());
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 1);
  // One point costs 3 durability, 5 to 2. The last gain below finds only 2 left, still gives its
  // point and stops at 0.
  EXPECT_EQ(hero->UseItems[9].Dura, 2);
  const auto queued = take_messages(master.get());
  ASSERT_EQ(of(queued, RM_HERODURACHANGE).size(), 1u);
  EXPECT_EQ(of(queued, RM_HERODURACHANGE)[0]->wParam, 9);
  EXPECT_EQ(of(queued, RM_HERODURACHANGE)[0]->nParam1, 2);
  EXPECT_EQ(of(queued, RM_HERODURACHANGE)[0]->nParam2, 5000);
  ASSERT_EQ(of(queued, RM_HERO_JOINTPOINT).size(), 1u);
  EXPECT_EQ(of(queued, RM_HERO_JOINTPOINT)[0]->wParam, 30);
  EXPECT_EQ(of(queued, RM_HERO_JOINTPOINT)[0]->nParam1, 1);
  turn(hero, 2999);
  EXPECT_EQ(hero->nJointPoint, 1);  // not before its interval
  // 2999 and 2 make 3001 ms since the last gain, so the turn that came too early did not restart
  // the interval.
  turn(hero, 2);
  EXPECT_EQ(hero->nJointPoint, 2);
  EXPECT_EQ(hero->UseItems[9].Dura, 0);  // down to nothing, not below
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 2);
}

// The mark is compared before the step is added and the sum is not cut back: 28 is below 30, so
// the whole 4 goes in and gives 32; at 32 nothing more is added.
TEST_F(HeroJoint, EnergyPassesTheFullMarkByOneStepAtMost) {
  Config.nAddFirDragonPoint = 4;
  THeroObject* hero = make_hero(0, 10);
  hero->UseItems[9] = item(kEnergyItem, 91, 60000, 60000);
  hero->nJointPoint = 28;
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 32);
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 32);
}

TEST_F(HeroJoint, TheOrderArmsTheJointMagicOnlyWhenEveryConditionHolds) {
  Foe* target = nullptr;
  THeroObject* hero = armed_hero(1, target);
  EXPECT_TRUE(hero->CanArmJointMagic());
  // One condition of the order: spoil breaks it alone and mend puts it back, so that a refusal can
  // be laid to that condition and the next case starts from a state that allows the order.
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
  };
  // The master stands at (50, 50), so a coordinate of 63 puts the hero or the target 13 cells
  // away, which is too far; the target's usual 4 cells are accepted.
  const std::vector<Case> cases = {
      {"29 of 30 points", [&] { hero->nJointPoint = 29; }, [&] { hero->nJointPoint = 30; }},
      {"resting", [&] { hero->btHeroMode = 2; }, [&] { hero->btHeroMode = 0; }},
      {"guarding", [&] { hero->boGuardMode = 1; }, [&] { hero->boGuardMode = 0; }},
      {"not locked", [&] { hero->boTargetLocked = 0; }, [&] { hero->boTargetLocked = 1; }},
      {"no target", [&] { hero->TargetCret.clear(); }, [&] { hero->TargetCret = target; }},
      {"master dead", [&] { master->boDeath = 1; }, [&] { master->boDeath = 0; }},
      {"hero dead", [&] { hero->boDeath = 1; }, [&] { hero->boDeath = 0; }},
      {"hero far from master", [&] { hero->nCurrX = 63; }, [&] { hero->nCurrX = 50; }},
      {"target far from master", [&] { target->nCurrY = 63; }, [&] { target->nCurrY = 54; }},
      {"master short of MP", [&] { master->WAbility.MP = 0; }, [&] { master->WAbility.MP = 500; }},
      {"magic unknown", [&] { forget_magics(hero); }, [&] { learn(hero, 62); }},
  };
  // The fixture's magics cost nothing, which would leave the MP conditions untested; this row
  // costs 10.
  GameData->ReplaceMagics({[] {
    TMagic m = hero_magic(62);
    m.DefSpell = 10;
    return m;
  }()});
  // The learned magic points at its row in the table just replaced, so it is forgotten and learned
  // again from the new one.
  forget_magics(hero);
  learn(hero, 62);
  hero->WAbility.MP = 10;
  master->WAbility.MP = 500;
  EXPECT_TRUE(hero->CanArmJointMagic());
  for (const Case& c : cases) {
    c.spoil();
    // The order itself is given here, not just the question, to show that a refused order leaves
    // nothing pending.
    EXPECT_FALSE(hero->ArmJointMagic()) << c.what;
    EXPECT_EQ(hero->boJointPending, 0) << c.what;
    c.mend();
    EXPECT_TRUE(hero->CanArmJointMagic()) << c.what;
  }
  // The cost is an inclusive bound: 10 MP pays for the magic, 9 does not.
  hero->WAbility.MP = 9;
  EXPECT_FALSE(hero->CanArmJointMagic());
  hero->WAbility.MP = 10;
  // Tries left over from an earlier order must not count against the new one; arming sets them
  // back to 0 and starts the waiting time at the present tick.
  hero->nJointTries = 2;
  ASSERT_TRUE(hero->ArmJointMagic());
  EXPECT_EQ(hero->boJointPending, 1);
  EXPECT_EQ(hero->nJointTries, 0);
  EXPECT_EQ(hero->dwJointOrderTick, clock.tick_ms());
}

// Two jobs of 0 give magic 60, which asks more than the others: the master's own TargetCret must
// be set. Having the target as the master's last hitter is not enough for it.
TEST_F(HeroJoint, TheLineJointMagicWantsATargetOfTheMastersOwn) {
  master->btJob = 0;
  Foe* target = nullptr;
  THeroObject* hero = armed_hero(0, target);
  ASSERT_EQ(hero->JointMagicId(), 60);
  EXPECT_TRUE(hero->CanArmJointMagic());
  master->TargetCret.clear();
  master->LastHiter = target;  // the target stays the hero's proper one
  EXPECT_FALSE(hero->CanArmJointMagic());
}

TEST_F(HeroJoint, APendingJointMagicNotCastIsDroppedAfterItsTimeWithTheEnergySpent) {
  master->btJob = 1;
  Foe* target = nullptr;
  THeroObject* hero = armed_hero(0, target, 50, 52);  // a warrior beside its target
  // make_hero leaves this tick at 0, which makes an attack due at once; setting it to now keeps
  // the first turn from casting.
  hero->dwHitTick = clock.tick_ms();                  // its attack is not due
  ASSERT_TRUE(hero->ArmJointMagic());
  take_messages(master.get());
  turn(hero, 20);
  // The energy goes on the first turn after the order, cast or not, and is not given back when the
  // magic is dropped.
  EXPECT_EQ(hero->nJointPoint, 0);
  EXPECT_EQ(hero->nSelectMagic, 62);
  EXPECT_EQ(hero->nJointTries, 1);
  const auto queued = take_messages(master.get());
  ASSERT_EQ(of(queued, RM_HEROJOINTATTACK).size(), 1u);
  // The notice names the target as its sender and carries the magic's id and the target's cell,
  // (50, 52).
  EXPECT_EQ(of(queued, RM_HEROJOINTATTACK)[0]->Sender, target->Ident());
  EXPECT_EQ(of(queued, RM_HEROJOINTATTACK)[0]->wParam, 62);
  EXPECT_EQ(of(queued, RM_HEROJOINTATTACK)[0]->nParam1, 50);
  EXPECT_EQ(of(queued, RM_HEROJOINTATTACK)[0]->nParam2, 52);
  EXPECT_EQ(of(queued, RM_HERO_JOINTPOINT).size(), 1u);
  // In stone the hero takes no further tries: only the time drops the magic.
  hero->boStoneMode = 1;
  // 20 and 2980 ms make exactly 3000, which still waits; the next millisecond drops the magic.
  turn(hero, 2980);  // 3000 ms after the order
  EXPECT_EQ(hero->boJointPending, 1);
  turn(hero, 1);
  EXPECT_EQ(hero->boJointPending, 0);
  turn(hero, 3001);
  EXPECT_EQ(hero->nJointPoint, 0);  // no energy item to draw from
}

TEST_F(HeroJoint, APendingJointMagicIsDroppedAfterThreeStepsWhoseAttackDidNotSucceed) {
  master->btJob = 1;
  Foe* target = nullptr;
  THeroObject* hero = armed_hero(0, target, 50, 52);
  hero->dwHitTick = clock.tick_ms();
  ASSERT_TRUE(hero->ArmJointMagic());
  // Each turn without a successful attack counts one try. The third still leaves the magic pending
  // and the fourth turn drops it, at 44 ms in all, so the time limit plays no part.
  for (int i = 0; i < 3; ++i) turn(hero, 11);
  EXPECT_EQ(hero->nJointTries, 3);
  EXPECT_EQ(hero->boJointPending, 1);
  turn(hero, 11);
  EXPECT_EQ(hero->boJointPending, 0);
  EXPECT_EQ(hero->nJointPoint, 0);
}

TEST_F(HeroJoint, TheJointMagicIsCastOnTheNextAttackAndNoLongerWaits) {
  master->btJob = 1;
  Foe* target = nullptr;
  THeroObject* hero = armed_hero(0, target, 50, 52);
  ASSERT_TRUE(hero->ArmJointMagic());
  turn(hero, 20);
  // The attack was due, as the hit tick was still 0; its new value shows that the attack was made
  // on this turn.
  EXPECT_EQ(hero->dwHitTick, clock.tick_ms());
  EXPECT_EQ(hero->boJointPending, 0);
  EXPECT_EQ(hero->nJointTries, 0);
}

TEST_F(HeroJoint, ChargingTakesTheStoneFromTheBagItNamesAndAnswersTheMastersClient) {
  THeroObject* hero = make_hero(0, 10);
  hero->UseItems[9] = item(kEnergyItem, 91, 100, 5000);
  // Both bags hold a stone of the same serial, so only the place can tell which one is taken: 4 is
  // the hero's bag, 2 the master's.
  master->ItemList.Add(new TUserItem(item(kEnergyStone, 500, 2000, 2000)));
  hero->ItemList.Add(new TUserItem(item(kEnergyStone, 500, 2000, 2000)));
  hero->ChargeUseItem(4, 500, "stone");  // the name ignores letter case
  // The stone's whole durability is added, 100 + 2000, and the stone leaves the bag.
  EXPECT_EQ(hero->UseItems[9].Dura, 2100);
  EXPECT_EQ(hero->ItemList.Count(), 0);
  EXPECT_EQ(master->ItemList.Count(), 1);
  const auto sent = client();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].def.wIdent, SM_HEROCHARGEOK);
  // The answer carries the place of the request back to the client.
  EXPECT_EQ(sent[0].def.nId, 4);
  EXPECT_EQ(master_notices(RM_HERODURACHANGE).size(), 1u);

  hero->ChargeUseItem(2, 500, "Stone");
  EXPECT_EQ(hero->UseItems[9].Dura, 4100);
  EXPECT_EQ(master->ItemList.Count(), 0);
  EXPECT_EQ(client()[0].def.nId, 2);
}

TEST_F(HeroJoint, ChargingThatFindsNothingToDoAnswersThatItIsNotDone) {
  THeroObject* hero = make_hero(0, 10);
  hero->ItemList.Add(new TUserItem(item(kEnergyStone, 500, 2000, 2000)));
  hero->ItemList.Add(new TUserItem(item(kDrug, 501)));
  struct Case {
    const char* what;
    int32_t place, serial;
    std::string name;
    TUserItem energy;
  };
  // Room for a charge, 100 of 5000, so that the cases using it fail for their own reason and not
  // because the item is full.
  const TUserItem low = item(kEnergyItem, 91, 100, 5000);
  // In the "no stone" case serial and name both match the drug in the bag; it is refused for not
  // being of the stone's kind.
  for (const Case& c : {Case{"another place", 3, 500, "Stone", low}, Case{"another serial", 4, 502, "Stone", low},
                        Case{"another name", 4, 500, "Drug", low}, Case{"no stone", 4, 501, "Drug", low},
                        Case{"full", 4, 500, "Stone", item(kEnergyItem, 91, 5000, 5000)},
                        Case{"no energy item", 4, 500, "Stone", item(kTalisman, 91, 100, 5000)}}) {
    hero->UseItems[9] = c.energy;
    hero->ChargeUseItem(c.place, c.serial, c.name);
    const auto sent = client();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].def.wIdent, SM_HEROCHARGEFAIL) << c.what;
    EXPECT_EQ(sent[0].def.nId, c.place) << c.what;
    // A refused charge uses up nothing: the stone and the drug both stay.
    EXPECT_EQ(hero->ItemList.Count(), 2) << c.what;
  }
  EXPECT_TRUE(master_notices(RM_HERODURACHANGE).empty());
}

TEST_F(HeroJoint, AChargeMayPassTheItemsMaximumButNotWhatItsDurabilityHolds) {
  THeroObject* hero = make_hero(0, 10);
  hero->UseItems[9] = item(kEnergyItem, 91, 64000, 65000);
  hero->ItemList.Add(new TUserItem(item(kEnergyStone, 500, 2000, 2000)));
  hero->ChargeUseItem(4, 500, "Stone");
  // 64000 + 2000 is 66000, over the item's maximum of 65000 and over what 16 bits hold. The sum
  // stops at 65535; wrapped round it would have left 464.
  EXPECT_EQ(hero->UseItems[9].Dura, 65535);
  EXPECT_EQ(client()[0].def.wIdent, SM_HEROCHARGEOK);
}

}  // namespace
