// The common thinking loop of the monsters: rests, crowding, following and jumping to a master,
// walking to a scripted destination, fleeing, the attack on an adjacent target, and the clone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "monster_world.h"

namespace {

using MonsterTurn = MonsterWorld;

TEST_F(MonsterTurn, AMonsterOfOneWalkStepRestsAfterEverySecondThink) {
  auto* hen = monster<TMonster>("Hen", 20, 20);
  ASSERT_NE(hen, nullptr);
  hen->nThinkCount = 1;
  hen->nWalkSpeed = 600;
  hen->dwRestTime = 1000;
  std::vector<int64_t> thinks, rests;
  for (int i = 0; i < 60; ++i) {
    const int64_t before = hen->dwThinkTick;
    const uint8_t was_resting = hen->boResting;
    turn(hen);
    if (hen->dwThinkTick != before) thinks.push_back(hen->dwThinkTick);
    if (hen->boResting && !was_resting) rests.push_back(hen->dwRestTick);
  }
  ASSERT_GE(thinks.size(), 6u);
  ASSERT_GE(rests.size(), 3u);
  for (size_t r = 0; r < 3; ++r) {
    const size_t second = 2 * r + 1;  // every second think starts a rest...
    EXPECT_EQ(rests[r], thinks[second]);
    // ...for more than the rest time, with no think in between
    EXPECT_GT(thinks[second + 1] - thinks[second], 1000);
    EXPECT_LE(thinks[second + 1] - thinks[second], 1000 + 251);
  }
}

TEST_F(MonsterTurn, TwoMonstersOnOneCellPartWithinAboutThreeSeconds) {
  ScopedSeededRandom seeded(7);
  auto* a = monster<TMonster>("Hen", 40, 40);
  auto* b = monster<TMonster>("Hen", 42, 40);
  ASSERT_TRUE(a && b);
  move(b, 40, 40);
  ASSERT_EQ(field->ActorCountAt(40, 40), 2);
  int64_t waited = 0;
  while (a->nCurrX == b->nCurrX && a->nCurrY == b->nCurrY && waited < 3500) {
    clock.advance(251);
    waited += 251;
    a->Run();
    b->Run();
  }
  EXPECT_FALSE(a->nCurrX == b->nCurrX && a->nCurrY == b->nCurrY);
  EXPECT_LE(waited, 3500);
}

// A slave of a player standing at (10, 50) and facing south, whose back cell is (10, 49).
class SlaveDistance : public MonsterTurn, public ::testing::WithParamInterface<int> {};

TEST_P(SlaveDistance, ASlaveJumpsBackBehindItsMasterOnlyBeyondTwentyCells) {
  TestPlayer* master = player(10, 50);
  master->btDirection = 4;
  const int distance = GetParam();
  auto* slave = monster<TMonster>("Hen", 10 + distance, 50);
  ASSERT_NE(slave, nullptr);
  slave->Master = master;
  master->SlaveList.emplace_back(slave);
  turn(slave);
  if (distance > 20) {
    EXPECT_LE(std::abs(slave->nCurrX - 10), 1);
    EXPECT_LE(std::abs(slave->nCurrY - 49), 1);
  } else {
    EXPECT_EQ(slave->nCurrX, 10 + distance - 1);  // one step toward the back cell
  }
  EXPECT_EQ(slave->nTargetX, 10);
  EXPECT_EQ(slave->nTargetY, 49);
}

INSTANTIATE_TEST_SUITE_P(Cells, SlaveDistance, ::testing::Values(20, 21));

TEST_F(MonsterTurn, ASlaveWhoseMasterOrderedRestStaysAndDoesNotJump) {
  TestPlayer* master = player(10, 50);
  master->boSlaveRelax = 1;
  auto* slave = monster<TMonster>("Hen", 40, 50);
  slave->Master = master;
  turn(slave);
  EXPECT_EQ(slave->nCurrX, 40);
  EXPECT_EQ(slave->nCurrY, 50);
}

TEST_F(MonsterTurn, AnIdleMonsterWalksToItsScriptedDestination) {
  auto* hen = monster<TMonster>("Hen", 20, 20);
  hen->boMission = 1;
  hen->nMissionX = 30;
  hen->nMissionY = 20;
  for (int i = 0; i < 40 && hen->nCurrX < 30; ++i) turn(hen, 700);
  EXPECT_EQ(hen->nCurrX, 30);
  EXPECT_EQ(hen->nCurrY, 20);
}

TEST_F(MonsterTurn, AnAggressiveMonsterWalksUpToAPlayerAndHitsIt) {
  TestPlayer* hero = player(54, 50);
  auto* wolf = monster<TATMonster>("Wolf", 50, 50);
  ASSERT_NE(wolf, nullptr);
  for (int i = 0; i < 40 && hero->WAbility.HP == 5000; ++i) turn(wolf);
  EXPECT_TRUE(wolf->TargetCret.is(hero));
  EXPECT_LE(std::abs(wolf->nCurrX - hero->nCurrX), 1);
  EXPECT_LT(hero->WAbility.HP, 5000);
  // The viewers see the hit and, a little later, the struck player.
  const auto msgs = drain(hero);
  EXPECT_FALSE(of(msgs, RM_HIT).empty());
}

TEST_F(MonsterTurn, AFleeWithADurationEndsAfterIt) {
  auto* hen = monster<TMonster>("Hen", 20, 20);
  hen->boRunAwayMode = 1;
  hen->dwRunAwayStart = GetTickCount();
  hen->nRunAwayTime = 1000;
  turn(hen, 700);
  EXPECT_EQ(hen->boRunAwayMode, 1);
  turn(hen, 700);
  EXPECT_EQ(hen->boRunAwayMode, 0);
}

TEST_F(MonsterTurn, AChickenDeerFleesTheNearestHunter) {
  // Race 52 makes a chicken deer one time in 30 (the scripted draw of 0).
  GameData->ReplaceMonsters({mon_row("Deer", 52)});
  TestPlayer* far = player(17, 23);
  TestPlayer* near = player(23, 20);
  auto* deer = monster<TChickenDeer>("Deer", 20, 20);
  ASSERT_NE(deer, nullptr);
  EXPECT_EQ(deer->boAnimal, 1);
  EXPECT_GE(deer->nMeatQuality, 10000);
  turn(deer);
  EXPECT_TRUE(deer->TargetCret.is(near));
  EXPECT_EQ(deer->boRunAwayMode, 1);
  // Its point is five cells beyond the hunter, the way from the deer to it.
  EXPECT_EQ(deer->nTargetX, 28);
  EXPECT_EQ(deer->nTargetY, 20);
  (void)far;
}

TEST_F(MonsterTurn, ACloneTakesOverItsSource) {
  TestPlayer* master = player(10, 10);
  TestPlayer* enemy = player(30, 30, "Enemy");
  auto* source = monster<TMonster>("Hen", 20, 20);
  source->Master = master;
  master->SlaveList.emplace_back(source);
  source->dwMasterRoyaltyTick = GetTickCount() + 9999;
  source->btSlaveMakeLevel = 2;
  source->btSlaveExpLevel = 3;
  source->WAbility.HP = 42;
  source->wStatusTimeArr[0] = 12;
  source->SetTargetCreat(enemy);
  source->SetLastHiter(enemy);
  source->btDirection = 6;
  TBaseObject* clone = source->MakeClone("Wolf", source);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(dynamic_cast<TATMonster*>(clone), nullptr);
  EXPECT_EQ(clone->PEnvir, field);
  EXPECT_LE(std::abs(clone->nCurrX - 20), 3);  // on a free cell near the source
  EXPECT_TRUE(clone->Master.is(master));
  EXPECT_EQ(clone->dwMasterRoyaltyTick, source->dwMasterRoyaltyTick);
  EXPECT_EQ(clone->btSlaveMakeLevel, 2);
  EXPECT_EQ(clone->btSlaveExpLevel, 3);
  EXPECT_EQ(clone->WAbility.HP, 42);
  EXPECT_EQ(clone->wStatusTimeArr[0], 12);
  EXPECT_TRUE(clone->TargetCret.is(enemy));
  EXPECT_TRUE(clone->LastHiter.is(enemy));
  EXPECT_EQ(clone->btDirection, 6);
  EXPECT_EQ(master->SlaveList.size(), 2u);
  EXPECT_EQ(source->MakeClone("Nobody", source), nullptr);
}

}  // namespace
