// The undead (lightning, digging, returning and summoned skeletons) and the statues with their
// king.
#include <gtest/gtest.h>

#include "monster_world.h"

namespace {

using Undead = MonsterWorld;
using Statues = MonsterWorld;

// The hero stands three cells east, so the zombi turns to direction 2 and casts on the turn that
// finds it. The cast is shown at once, but the strike comes later: the first drain sees only the
// lightning, and the damage is read after the clock has moved 600 ms.
TEST_F(Undead, ALightningZombiCastsAlongNineCellsAtOneAndAHalfTimesItsPower) {
  TestPlayer* hero = player(53, 50);
  auto* zap = monster<TLightingZombi>("Zap", 50, 50);
  ASSERT_NE(zap, nullptr);
  turn(zap);
  EXPECT_TRUE(zap->TargetCret.is(hero));
  EXPECT_EQ(zap->btDirection, 2);
  const auto shown = messages_of(drain(hero), RM_LIGHTING);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].wParam, 1);
  EXPECT_EQ(shown[0].nParam3, ActorParam(hero));
  clock.advance(600);
  const auto struck = messages_of(drain(hero), RM_MAGSTRUCK);
  ASSERT_EQ(struck.size(), 1u);
  EXPECT_EQ(struck[0].nParam1, 8);  // 5 x 1.5, rounded half to even
  EXPECT_EQ(struck[0].Sender, zap->Ident());
}

TEST_F(Undead, ADiggerComesOutOfItsHoleForSomeoneWithinThreeCells) {
  TestPlayer* hero = player(54, 50);
  auto* digger = monster<TDigOutZombi>("Digger", 50, 50);
  ASSERT_NE(digger, nullptr);
  EXPECT_EQ(digger->boUnseen, 1);
  // At four cells the digger stays hidden. The turn after the hero moves to three cells away
  // brings it out.
  turn(digger, 700);
  EXPECT_EQ(digger->boUnseen, 1);
  move(hero, 53, 50);
  turn(digger, 700);
  EXPECT_EQ(digger->boUnseen, 0);
  TEvent* hole = EventManager->FindEvent(field, 50, 50, ET_DIGOUT);
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->dwContinueTime, 300000);
  const auto out = messages_of(drain(hero), RM_DIGUP);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].nParam3, IdentityParam(hole->Ident()));
  EXPECT_EQ(digger->dwThinkTick, GetTickCount() + 1000);
}

// Each revival halves the maximum HP and the experience. The maximum goes 400, 200, 100 and the
// experience ends at a quarter, so these two values prove that both revivals took place.
TEST_F(Undead, AZombiWithTwoRevivalsDiesThreeTimesAndEndsAtAQuarterOfItsFirstMaximum) {
  TestPlayer* hero = player(52, 50);
  auto* zombi = monster<TZilKinZombi>("Zombi", 50, 50);
  ASSERT_NE(zombi, nullptr);
  zombi->nRevivalsLeft = 2;
  zombi->nWalkSpeed = 1000000;
  const uint32_t first_exp = zombi->dwFightExp;
  int deaths = 0;
  for (int life = 0; life < 3; ++life) {
    zombi->WAbility.HP = 0;
    zombi->Die();
    ASSERT_EQ(zombi->boDeath, 1);
    ++deaths;
    // The turns of the first two passes use up the two revivals. The turn of the third finds none
    // left, so the zombi is still dead after the loop.
    turn(zombi, 4001);  // Random(20) gave 0: 4000 ms
  }
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(zombi->boDeath, 1);
  turn(zombi, 30000);
  EXPECT_EQ(zombi->boDeath, 1);
  EXPECT_EQ(zombi->Ability.MaxHP, 100);
  EXPECT_EQ(zombi->dwFightExp, first_exp / 4);
  (void)hero;
}

TEST_F(Undead, AZombiComesBackOnlyWhileItSeesSomeone) {
  TestPlayer* hero = player(52, 50);
  auto* zombi = monster<TZilKinZombi>("Zombi", 50, 50);
  zombi->nRevivalsLeft = 1;
  zombi->WAbility.HP = 0;
  zombi->Die();
  // The 5000 ms turn outlasts the longest wait seen here, 4000 ms, so only the missing onlooker
  // keeps the zombi dead. Once the hero is back, the next turn revives it with 400 / 2 = 200 HP.
  move(hero, 80, 80);
  turn(zombi, 5000);
  EXPECT_EQ(zombi->boDeath, 1);
  move(hero, 52, 50);
  turn(zombi);
  EXPECT_EQ(zombi->boDeath, 0);
  EXPECT_EQ(zombi->WAbility.HP, 200);
  EXPECT_EQ(zombi->dwThinkTick, GetTickCount() + 1000);
}

TEST_F(Undead, AZombiOfOneHPComesBackWithOne) {
  player(52, 50);
  auto* zombi = monster<TZilKinZombi>("Zombi", 50, 50);
  zombi->nRevivalsLeft = 1;
  // Half of 1 is 0 in whole numbers, which would bring the zombi back without HP; the halved
  // maximum is held at 1 instead.
  zombi->Ability.MaxHP = 1;
  zombi->WAbility.HP = 0;
  zombi->Die();
  turn(zombi, 4001);
  EXPECT_EQ(zombi->boDeath, 0);
  EXPECT_EQ(zombi->Ability.MaxHP, 1);
  EXPECT_EQ(zombi->WAbility.HP, 1);
}

TEST_F(Undead, ASummonedSkeletonIsQuickerByItsSlaveLevelAndEmergesFacingSouthWest) {
  TestPlayer* hero = player(52, 50);
  auto* skeleton = monster<TWhiteSkeleton>("Skeleton", 50, 50);
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->boUnseen, 1);
  // The slave level takes effect through RecalcAbility, so it has to be set before that call.
  skeleton->btSlaveMakeLevel = 2;
  skeleton->RecalcAbility();
  EXPECT_EQ(skeleton->nNextHitTime, 1800);
  EXPECT_EQ(skeleton->nWalkSpeed, 700);
  EXPECT_EQ(skeleton->dwThinkTick, GetTickCount() + 2000);
  turn(skeleton);
  EXPECT_EQ(skeleton->boUnseen, 0);
  EXPECT_EQ(skeleton->btDirection, 5);
  const auto out = messages_of(drain(hero), RM_DIGUP);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].wParam, 5);
}

TEST_F(Statues, AStatueWakesForSomeoneWithinTwoCellsWithTheStatuesWithinSeven) {
  // The hero is two cells off on both axes, which still counts as within two. Only the first
  // statue gets a turn: the second, seven cells from it, is woken by it, and the third, at eight,
  // stays stone.
  TestPlayer* hero = player(52, 48);
  auto* a = monster<TScultureMonster>("Statue", 50, 50);
  auto* b = monster<TScultureMonster>("Statue", 57, 50);
  auto* c = monster<TScultureMonster>("Statue", 58, 50);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->nCharStatusEx, 1);
  turn(a);
  EXPECT_EQ(a->boStoneMode, 0);
  EXPECT_EQ(a->nCharStatusEx, 0);
  EXPECT_EQ(b->boStoneMode, 0);
  EXPECT_EQ(c->boStoneMode, 1);
  EXPECT_FALSE(of(drain(hero), RM_DIGUP).empty());
  // A statue in stone cannot be struck, an awake one can.
  EXPECT_FALSE(hero->IsAttackTarget(c));
}

TEST_F(Statues, TheKingWakesAloneLeavesRubbleAndSummonsWavesWhileHurt) {
  player(51, 52);
  auto* king = monster<TScultureKingMonster>("ZumaKing", 50, 50);
  auto* statue = monster<TScultureMonster>("Statue", 53, 50);
  ASSERT_TRUE(king && statue);
  turn(king);
  EXPECT_EQ(king->boStoneMode, 0);
  // Unlike a common statue, the king leaves a statue three cells away asleep.
  EXPECT_EQ(statue->boStoneMode, 1);
  TEvent* rubble = EventManager->FindEvent(field, 50, 50, ET_DIGOUT2);
  ASSERT_NE(rubble, nullptr);
  EXPECT_EQ(rubble->dwContinueTime, 300000);
  // At a half of its HP it summons while its stock is above 2.5: three waves of 6.
  king->WAbility.HP = 50;
  // The stock starts at 5 and the limit is 5 x 50 / 100 = 2.5. Stocks 5, 4 and 3 each pay for a
  // wave, and the last two turns find 2 and summon nothing.
  for (int i = 0; i < 5; ++i) turn(king, 8001);
  EXPECT_EQ(king->nSummonStock, 2);
  EXPECT_EQ(king->MinionList.size(), 18u);
  EXPECT_EQ(live_monsters("Guardian"), 18);
  // Dead minions leave the list; at full HP the stock is whole again.
  king->MinionList.front().get()->boDeath = 1;
  king->WAbility.HP = king->WAbility.MaxHP;
  // At full HP the limit is 5, which a stock of 5 does not exceed, so this turn refills the stock
  // and drops the dead minion without a new wave.
  turn(king, 8001);
  EXPECT_EQ(king->MinionList.size(), 17u);
  EXPECT_EQ(king->nSummonStock, 5);
}

TEST_F(Statues, TheKingKeepsAtMostThirtyMinions) {
  player(51, 52);
  auto* king = monster<TScultureKingMonster>("ZumaKing", 50, 50);
  // Clearing stone mode by hand skips the waking, so the turns below can summon from the first one
  // on.
  king->boStoneMode = 0;
  king->WAbility.HP = 1;
  for (int wave = 0; wave < 4; ++wave) {
    random.values = {5};  // Random(6) + 6 = 11
    turn(king, 8001);
  }
  // The list grows 11, 22, 30 and stays at 30. The fourth wave adds nobody but still costs one of
  // the stock, which is why 1 is left.
  EXPECT_EQ(king->MinionList.size(), 30u);
  EXPECT_EQ(king->nSummonStock, 1);
}

TEST_F(Statues, AKingWithoutMaximumHPSummonsNothing) {
  player(51, 52);
  auto* king = monster<TScultureKingMonster>("ZumaKing", 50, 50);
  king->boStoneMode = 0;
  // With a maximum of 0 there is no share of HP to compare the stock with; the king must get
  // through the turn with its stock untouched.
  king->WAbility.MaxHP = 0;
  king->WAbility.HP = 0;
  turn(king);
  EXPECT_EQ(king->nSummonStock, 5);
  EXPECT_TRUE(king->MinionList.empty());
}

}  // namespace
