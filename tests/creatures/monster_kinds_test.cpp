// The aggressive monsters' search, the spitters, the gas breathers, the magic cow, the cow king,
// the draining scorpion and the throwers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "monster_world.h"

namespace {

using MonsterKinds = MonsterWorld;

// True when some recorded draw had the bound n. The record also holds draws made while spawning,
// so a test that must tie a draw to one turn clears random.asked first.
bool asked_for(const ScriptedRandom& r, int32_t n) { return std::count(r.asked.begin(), r.asked.end(), n) > 0; }

// The run_for steps are 251 ms long. 7500 ms becomes 30 steps, or 7530 ms, still short of the
// eight seconds. The next 1000 ms adds 4 steps, and at 8534 ms the nearer player is taken.
TEST_F(MonsterKinds, AnAggressiveMonsterLooksForANearerTargetOnlyEveryEightSeconds) {
  TestPlayer* far = player(55, 50, "Far");
  auto* wolf = monster<TATMonster>("Wolf", 50, 50);
  wolf->nWalkSpeed = 1000000;  // it stands still and only searches
  turn(wolf);
  ASSERT_TRUE(wolf->TargetCret.is(far));
  TestPlayer* near = player(52, 50, "Near");
  run_for({wolf}, 7500);
  EXPECT_TRUE(wolf->TargetCret.is(far));
  run_for({wolf}, 1000);
  EXPECT_TRUE(wolf->TargetCret.is(near));
  // Without a target it looks again after a second.
  wolf->DelTargetCreat();
  // Starts the search wait at this moment. The turns below then fall 500 ms and 1100 ms after it,
  // on either side of the one-second limit.
  wolf->dwSearchEnemyTick = GetTickCount();
  turn(wolf, 500);
  EXPECT_TRUE(wolf->TargetCret.empty());
  turn(wolf, 600);
  EXPECT_TRUE(wolf->TargetCret.is(near));
}

TEST_F(MonsterKinds, ASpitHitsTheFirstActorOfEachOfTwoCellsWithWhatTheArmourLeft) {
  TestPlayer* first = player(51, 50, "First");
  TestPlayer* second = player(52, 50, "Second");
  // A fixed armour of 2 leaves 3 of the row's power of 5. The second player wears none and still
  // loses 3, because the reduced power travels on to the next cell.
  first->WAbility.MAC = AbilityPair(2, 2);
  auto* spider = monster<TSpitSpider>("Spider", 50, 50);
  ASSERT_NE(spider, nullptr);
  spider->SetTargetCreat(first);
  // Gives the poison draw a recognisable bound: 7 + 20 = 27.
  spider->btAntiPoison = 7;
  turn(spider);
  EXPECT_EQ(spider->btDirection, 2);
  EXPECT_EQ(first->WAbility.HP, 5000 - 3);
  EXPECT_EQ(second->WAbility.HP, 5000 - 3);  // measured against the reduced power
  // Poisoned one time in the spider's own resistance + 20 (the scripted draw hits).
  EXPECT_TRUE(asked_for(random, 27));
  EXPECT_EQ(first->wStatusTimeArr[0], 30);
  EXPECT_EQ(first->btGreenPoisoningPoint, 1);
  // The viewers see the spit at once and the struck victim 300 ms later.
  EXPECT_FALSE(of(drain(second), RM_HIT).empty());
  EXPECT_TRUE(of(drain(first), RM_DELAYMAGIC).empty());
  clock.advance(300);
  // Kept in a named variable because the filtered list points into it and is read on the lines
  // below.
  const auto later = drain(first);
  const auto struck = of(later, RM_DELAYMAGIC);
  ASSERT_EQ(struck.size(), 1u);
  // In this delayed notice the sender field carries the ident RM_STRUCK instead of an actor. The
  // damage is in wParam and the attacker in nParam3.
  EXPECT_EQ(struck[0]->Sender, ObjectId{RM_STRUCK});
  EXPECT_EQ(struck[0]->wParam, 3);
  EXPECT_EQ(struck[0]->nParam3, ActorParam(spider));
}

TEST_F(MonsterKinds, AHighRiskSpiderSpitsWithoutPoison) {
  // The shared table has no row of race 118. This call replaces the whole table, so "Risk" is the
  // one name that can be spawned afterwards.
  GameData->ReplaceMonsters({mon_row("Risk", 118)});
  TestPlayer* victim = player(51, 50);
  auto* spider = monster<THighRiskSpider>("Risk", 50, 50);
  spider->SetTargetCreat(victim);
  turn(spider);
  EXPECT_LT(victim->WAbility.HP, 5000);
  EXPECT_EQ(victim->wStatusTimeArr[0], 0);
}

TEST_F(MonsterKinds, AGasMonsterParalysesTheActorInFrontByItsResistance) {
  TestPlayer* victim = player(50, 51);
  victim->btAntiPoison = 4;
  auto* gas = monster<TGasAttackMonster>("Gas", 50, 50);
  gas->SetTargetCreat(victim);
  // Forgets the draws made while spawning, so that the bounds checked below come from this turn.
  random.asked.clear();
  turn(gas);
  EXPECT_EQ(gas->btDirection, 4);
  EXPECT_EQ(victim->WAbility.HP, 5000 - 5);
  EXPECT_TRUE(asked_for(random, victim->btSpeedPoint));  // it can miss
  // 24 is the victim's resistance of 4 plus 20. The scripted draw succeeds, and status slot 5
  // receives 5.
  EXPECT_TRUE(asked_for(random, 24));
  EXPECT_EQ(victim->wStatusTimeArr[5], 5);
}

TEST_F(MonsterKinds, AMothEndsTheTransparencyOfAHidingVictimOneTimeInThree) {
  TestPlayer* victim = player(50, 51);
  victim->boHideMode = 1;
  victim->boTransparent = 1;
  victim->wStatusTimeArr[8] = 60;
  auto* moth = monster<TGasMothMonster>("Moth", 50, 50);
  moth->SetTargetCreat(victim);
  turn(moth);
  EXPECT_TRUE(asked_for(random, 3));
  // The moth shortens the status from 60 to 1 and does not clear it itself, so the transparency is
  // left to run out.
  EXPECT_EQ(victim->wStatusTimeArr[8], 1);
}

TEST_F(MonsterKinds, AMothFindsTransparentTargets) {
  TestPlayer* hidden = player(53, 50);
  hidden->boTransparent = 1;
  auto* wolf = monster<TATMonster>("Wolf", 40, 40);
  auto* moth = monster<TGasMothMonster>("Moth", 50, 50);
  // Each monster gets a transparent player three cells to its east. The pairs stand far apart, so
  // the moth's nearest candidate is its own.
  player(43, 40)->boTransparent = 1;
  turn(wolf);
  turn(moth);
  EXPECT_TRUE(wolf->TargetCret.empty());
  EXPECT_TRUE(moth->TargetCret.is(hidden));
}

TEST_F(MonsterKinds, AMagicCowStrikesWithoutAHitRollOrStatus) {
  TestPlayer* victim = player(50, 51);
  victim->WAbility.MAC = AbilityPair(1, 1);
  auto* cow = monster<TMagCowMonster>("MagCow", 50, 50);
  cow->SetTargetCreat(victim);
  // The check that no hit roll was made needs an empty record, since an earlier draw with the same
  // bound would make it fail.
  random.asked.clear();
  turn(cow);
  EXPECT_EQ(victim->WAbility.HP, 5000 - 4);
  EXPECT_FALSE(asked_for(random, victim->btSpeedPoint));
  EXPECT_EQ(victim->wStatusTimeArr[5], 0);
}

// The rage moves on at checks 30 seconds apart: the first starts the gathering, the second turns
// it into rage and the third restores the saved timings. The turns of 29000 and 1100 ms bracket
// the first check, at 30100 ms in total.
TEST_F(MonsterKinds, ACowKingAtThreeSeventhsGathersAtTheNextCheckAndRagesAtTheOneAfter) {
  auto* king = monster<TCowKingMonster>("CowKing", 50, 50);
  ASSERT_NE(king, nullptr);
  EXPECT_EQ(king->nSavedAttackTime, 1000);
  EXPECT_EQ(king->nSavedWalkTime, 600);
  king->WAbility.HP = 300;  // 3/7 of 700
  // A seventh of 700 is 100, so 300 HP leaves three sevenths and four are lost: stage 4.
  EXPECT_EQ(king->RageStageNow(), 4);
  turn(king, 29000);
  EXPECT_EQ(king->boGathering, 0);
  turn(king, 1100);
  EXPECT_EQ(king->nRageStage, 4);
  EXPECT_EQ(king->boGathering, 1);
  // Gathering stretches the hit interval to ten seconds. Raging then shortens it to 500 ms, and
  // the end of the rage puts back the 1000 saved from the monster's row.
  EXPECT_EQ(king->nNextHitTime, 10000);
  turn(king, 30001);
  EXPECT_EQ(king->boGathering, 0);
  EXPECT_EQ(king->boRaging, 1);
  EXPECT_EQ(king->nNextHitTime, 500);
  EXPECT_EQ(king->nWalkSpeed, 400);
  turn(king, 30001);
  EXPECT_EQ(king->boRaging, 0);
  EXPECT_EQ(king->nNextHitTime, 1000);
  EXPECT_EQ(king->nWalkSpeed, 600);
  // The same stage again starts nothing.
  turn(king, 30001);
  EXPECT_EQ(king->boGathering, 0);
}

TEST_F(MonsterKinds, ACowKingWithFewerThanSevenHPHasNoRageStage) {
  auto* king = monster<TCowKingMonster>("CowKing", 50, 50);
  // A seventh of 6 is 0 in whole numbers, so there is no stage to measure by. The stage stays 0
  // even with 1 HP left.
  king->WAbility.MaxHP = 6;
  king->WAbility.HP = 1;
  EXPECT_EQ(king->RageStageNow(), 0);
  turn(king, 30001);
  EXPECT_EQ(king->boGathering, 0);
}

TEST_F(MonsterKinds, ACowKingJumpsBehindATargetRingedByBlockedCells) {
  TestPlayer* hero = player(60, 60);
  hero->btDirection = 4;  // its back cell is (60, 59)
  // Closes five of the eight cells around the target. The back cell (60, 59) stays open, and so do
  // (60, 61) and (61, 61); the king must land on the back cell exactly.
  for (auto [x, y] : {std::pair{59, 59}, {61, 59}, {59, 60}, {61, 60}, {59, 61}}) field->SetCellOpen(x, y, false);
  auto* king = monster<TCowKingMonster>("CowKing", 50, 50);
  king->SetTargetCreat(hero);
  turn(king, 30001);
  EXPECT_EQ(king->nCurrX, 60);
  EXPECT_EQ(king->nCurrY, 59);
}

TEST_F(MonsterKinds, TheScorpionDrainsWhenHurtOrAtTwoCellsAndHealsByItsShare) {
  TestPlayer* hero = player(52, 50);
  auto* scorpion = monster<TElectronicScolpionMon>("Scorpion", 50, 50);
  ASSERT_NE(scorpion, nullptr);
  scorpion->WAbility.MaxMP = 0x0102;  // heals by a half of what it drains
  scorpion->WAbility.HP = 60;
  scorpion->nWalkSpeed = 1000000;     // it neither walks nor strikes in its think
  turn(scorpion);
  EXPECT_TRUE(scorpion->TargetCret.is(hero));
  // The drain takes 6, the magic power of the row, where a plain strike would take 5. Half of it,
  // 3, raises the scorpion from 60 to 63.
  EXPECT_EQ(hero->WAbility.HP, 5000 - 6);
  EXPECT_EQ(scorpion->WAbility.HP, 63);
  EXPECT_FALSE(of(drain(hero), RM_LIGHTING).empty());
  // Beside it and not hurt: no drain.
  move(hero, 51, 50);
  scorpion->WAbility.HP = 100;
  // 1100 ms is longer than the attack interval of 1000, so the missing drain comes from the full
  // HP and the short distance, not from waiting.
  turn(scorpion, 1100);
  EXPECT_EQ(hero->WAbility.HP, 5000 - 6);
  scorpion->WAbility.HP = 40;
  turn(scorpion, 1100);
  EXPECT_EQ(hero->WAbility.HP, 5000 - 12);
}

TEST_F(MonsterKinds, AThrowerFollowsATargetEightCellsAwayInsteadOfThrowing) {
  // The target is 3 cells off in x and 8 in y, and the longer axis counts as the distance.
  TestPlayer* hero = player(53, 58);
  auto* axe = monster<TDualAxeMonster>("Axe", 50, 50);
  ASSERT_NE(axe, nullptr);
  axe->SetTargetCreat(hero);
  turn(axe);
  EXPECT_EQ(hero->WAbility.HP, 5000);
  EXPECT_TRUE(of(drain(hero), RM_FLYAXE).empty());
  EXPECT_EQ(axe->nCurrY, 51);  // a step after it
}

TEST_F(MonsterKinds, AThrowHurtsLaterTheFartherTheTargetAndNeedsAClearPath) {
  TestPlayer* hero = player(53, 55);
  auto* axe = monster<TDualAxeMonster>("Axe", 50, 50);
  axe->SetTargetCreat(hero);
  turn(axe);
  // The HP is already gone when the throw is made. What arrives later is the struck notice.
  EXPECT_EQ(hero->WAbility.HP, 5000 - 5);
  const auto msgs = drain(hero);
  const auto shown = of(msgs, RM_FLYAXE);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->nParam3, ActorParam(hero));
  // The longer axis is 5 cells, so the notice takes 600 + 50 * 5 = 850 ms. The clock stops at 849
  // ms first and then adds the last one.
  clock.advance(600 + 50 * 5 - 1);
  EXPECT_TRUE(of(drain(hero), RM_DELAYMAGIC).empty());
  clock.advance(1);
  EXPECT_EQ(of(drain(hero), RM_DELAYMAGIC).size(), 1u);
  // A wall on the way: no throw and nothing shown.
  field->SetCellOpen(51, 52, false);
  field->SetCellOpen(52, 53, false);
  // Resets the burst count, so that the wall alone can be what stops the throw.
  axe->nThrowsMade = 0;
  turn(axe, 1100);
  EXPECT_EQ(hero->WAbility.HP, 5000 - 5);
  EXPECT_TRUE(of(drain(hero), RM_FLYAXE).empty());
}

TEST_F(MonsterKinds, AnArcherThrowsFiveInABurstAndRestartsOneTimeInFive) {
  // The restart is a one-in-five chance and needs varied draws. The fixed seed keeps the run
  // repeatable.
  ScopedSeededRandom seeded(3);
  TestPlayer* hero = player(50, 56);
  auto* archer = monster<TArcherMonster>("Archer", 50, 50);
  archer->SetTargetCreat(hero);
  int throws = 0;
  for (int i = 0; i < 5; ++i) {
    turn(archer, 1001);
    throws += static_cast<int>(of(drain(hero), RM_FLYAXE).size());
  }
  EXPECT_EQ(throws, 5);
  EXPECT_EQ(archer->nThrowsMade, 5);
  int pauses = 0;
  // Each pass is a turn with the burst used up. The limit of 100 ends the loop if the count is not
  // reset. The turn that resets it does not throw, so the count reads 0 afterwards.
  while (archer->nThrowsMade == 5 && pauses < 100) {
    turn(archer, 1001);
    ++pauses;
  }
  EXPECT_EQ(archer->nThrowsMade, 0);
  EXPECT_GT(pauses, 0);
}

}  // namespace
