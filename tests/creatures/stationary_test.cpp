// The monsters that keep to their cell: the stick monsters and the centipede king, the hives, the
// big heart, the exploding spider and the ball.
#include <gtest/gtest.h>

#include "monster_world.h"

namespace {

using Stationary = MonsterWorld;

TEST_F(Stationary, AStickMonsterComesOutForSomeoneThreeCellsAwayNotFour) {
  TestPlayer* hero = player(54, 50);
  auto* stick = monster<TStickMonster>("Stick", 50, 50);
  ASSERT_NE(stick, nullptr);
  turn(stick, 700);
  EXPECT_EQ(stick->boUnseen, 1);
  // Inside the ground it blocks no cell; out of it, its cell is taken.
  EXPECT_TRUE(stick->PEnvir->CellIsWalkable(50, 50, false));
  move(hero, 53, 50);
  turn(stick, 700);
  EXPECT_EQ(stick->boUnseen, 0);
  EXPECT_FALSE(stick->PEnvir->CellIsWalkable(50, 50, false));
  EXPECT_FALSE(of(drain(hero), RM_DIGUP).empty());
  // Out, it fights what stands within its attack range...
  move(hero, 51, 50);
  turn(stick, 700);
  turn(stick, 1100);
  EXPECT_TRUE(stick->TargetCret.is(hero));
  EXPECT_LT(hero->WAbility.HP, 5000);
  // ...and goes back down when that is gone.
  move(hero, 58, 50);
  drain(hero);
  turn(stick, 1100);
  EXPECT_EQ(stick->boUnseen, 1);
  EXPECT_TRUE(stick->VisbleActors.empty());
  EXPECT_FALSE(of(drain(hero), RM_GOUNDER).empty());
}

TEST_F(Stationary, TheCentipedeKingStaysInOrOutTenSecondsAndPoisonsWhatItStrikes) {
  TestPlayer* hero = player(52, 50);
  auto* king = monster<TCentipedeKingMonster>("Centipede", 50, 50);
  ASSERT_NE(king, nullptr);
  EXPECT_EQ(king->nAttackRange, 6);
  king->WAbility.HP = 10;
  turn(king, 700);
  EXPECT_EQ(king->boUnseen, 1);  // changed (made) less than ten seconds ago
  turn(king, 9400);
  EXPECT_EQ(king->boUnseen, 0);
  EXPECT_EQ(king->WAbility.HP, king->WAbility.MaxHP);
  turn(king, 2000);
  clock.advance(600);
  EXPECT_TRUE(of(drain(king), RM_AREASTRIKE).empty());  // less than 3000 ms out: it waits
  turn(king, 1100);
  // Every target closer than its view range is struck around its cell 600 ms later.
  clock.advance(599);
  EXPECT_TRUE(of(drain(king), RM_AREASTRIKE).empty());
  clock.advance(1);
  const auto msgs = drain(king);
  const auto strikes = of(msgs, RM_AREASTRIKE);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0]->wParam, 5);
  EXPECT_EQ(strikes[0]->nParam1, MakeLong(52, 50));
  EXPECT_EQ(strikes[0]->nParam2, 2);
  EXPECT_EQ(strikes[0]->nParam3, ActorParam(hero));
  // One time in four poisoned: the scripted draws give paralysis (one in three) for 5 seconds.
  EXPECT_EQ(hero->wStatusTimeArr[5], 5);
  EXPECT_TRUE(king->TargetCret.is(hero));
  // With nobody left, down again once ten seconds have passed since it came out.
  move(hero, 80, 80);
  turn(king, 2000);
  EXPECT_EQ(king->boUnseen, 0);
  turn(king, 5000);
  EXPECT_EQ(king->boUnseen, 1);
}

class Hives : public MonsterWorld {
protected:
  // The hive's turns, each a think and an attack interval after the last, until nothing changes.
  void breed_fully(TBaseObject* hive, int turns = 20) {
    for (int i = 0; i < turns; ++i) turn(hive, 1001);
  }
};

TEST_F(Hives, AHiveWithFifteenLiveBroodBreedsNoMoreAndRefillsWhenOneDies) {
  TestPlayer* hero = player(53, 50);
  auto* queen = monster<TBeeQueen>("BeeQueen", 50, 50);
  ASSERT_NE(queen, nullptr);
  breed_fully(queen);
  EXPECT_EQ(queen->BroodList.size(), 15u);
  EXPECT_EQ(live_monsters("Bee"), 15);
  TBaseObject* bee = queen->BroodList.front().get();
  EXPECT_TRUE(bee->TargetCret.is(hero));
  EXPECT_FALSE(of(drain(hero), RM_HIT).empty());
  bee->boDeath = 1;
  turn(queen, 1001);  // sees the loss and breeds
  turn(queen, 1001);  // the brood comes
  EXPECT_EQ(queen->BroodList.size(), 15u);
  EXPECT_EQ(live_monsters("Bee"), 15);
}

TEST_F(Hives, BreedsQueuedFasterThanTheyComeNeverPassFifteen) {
  player(53, 50);
  auto* queen = monster<TBeeQueen>("BeeQueen", 50, 50);
  queen->nNextHitTime = 100;
  queen->nWalkSpeed = 100;
  for (int i = 0; i < 60; ++i) turn(queen, 100);
  EXPECT_EQ(queen->BroodList.size(), 15u);
  EXPECT_EQ(live_monsters("Bee"), 15);
}

TEST_F(Hives, AHiveThatDiedBeforeItsBroodCameBreedsNothing) {
  player(53, 50);
  auto* queen = monster<TBeeQueen>("BeeQueen", 50, 50);
  turn(queen, 1001);
  queen->WAbility.HP = 0;
  queen->Die();
  turn(queen, 600);
  EXPECT_TRUE(queen->BroodList.empty());
  EXPECT_EQ(live_monsters("Bee"), 0);
}

TEST_F(Hives, ASpiderHouseBreedsOnTheCellBelowOnlyWhenItCanBeWalkedOn) {
  player(53, 50);
  auto* house = monster<TSpiderHouseMonster>("SpiderHouse", 50, 50);
  ASSERT_NE(house, nullptr);
  breed_fully(house, 2);
  ASSERT_EQ(house->BroodList.size(), 1u);
  const TBaseObject* spider = house->BroodList[0].get();
  EXPECT_EQ(spider->sCharName.str(), "Spiderling");
  EXPECT_EQ(spider->nCurrX, 50);
  EXPECT_EQ(spider->nCurrY, 51);
  field->SetCellOpen(50, 51, false);
  breed_fully(house, 4);
  EXPECT_EQ(house->BroodList.size(), 1u);
}

TEST_F(Stationary, TheBigHeartStrikesEveryoneInViewOnTheirCells) {
  TestPlayer* near = player(55, 50, "Near");
  TestPlayer* far = player(50, 60, "Far");
  auto* heart = monster<TBigHeartMonster>("Heart", 50, 50);
  ASSERT_NE(heart, nullptr);
  turn(heart);
  const auto effects = messages_of(drain(near), RM_CELLEFFECT);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].nParam3, 1);
  clock.advance(200);
  const auto strikes = messages_of(drain(heart), RM_AREASTRIKE);
  ASSERT_EQ(strikes.size(), 2u);
  for (const TProcessMessage& s : strikes) {
    EXPECT_EQ(s.nParam2, 1);
    const TBaseObject* struck = ParamActor(s.nParam3);
    ASSERT_TRUE(struck == near || struck == far);
    EXPECT_EQ(s.nParam1, MakeLong(static_cast<uint16_t>(struck->nCurrX), static_cast<uint16_t>(struck->nCurrY)));
  }
  // Nothing more before its attack interval.
  turn(heart, 500);
  EXPECT_TRUE(of(drain(near), RM_CELLEFFECT).empty());
}

TEST_F(Stationary, ASpiderExplodesBesideItsTargetHurtingTheEightCellsAroundIt) {
  TestPlayer* beside = player(51, 50, "Beside");
  TestPlayer* corner = player(49, 49, "Corner");
  TestPlayer* away = player(52, 52, "Away");
  auto* boom = monster<TExplosionSpider>("Boom", 50, 50);
  ASSERT_NE(boom, nullptr);
  boom->SetTargetCreat(beside);
  turn(boom);
  EXPECT_EQ(boom->boDeath, 1);
  EXPECT_EQ(beside->WAbility.HP, 5000 - 4);  // a half through each armour
  EXPECT_EQ(corner->WAbility.HP, 5000 - 4);
  EXPECT_EQ(away->WAbility.HP, 5000);
  clock.advance(700);
  EXPECT_EQ(of(drain(corner), RM_DELAYMAGIC).size(), 1u);
}

TEST_F(Stationary, ASpiderBurstsOnceEvenWhenItsMinuteEndsBesideItsTarget) {
  TestPlayer* beside = player(51, 50, "Beside");
  auto* boom = monster<TExplosionSpider>("Boom", 50, 50);
  boom->SetTargetCreat(beside);
  boom->dwThinkTick = GetTickCount() + 59000;  // its next think comes as its minute ends
  turn(boom, 60001);
  EXPECT_EQ(boom->boDeath, 1);
  EXPECT_EQ(beside->WAbility.HP, 5000 - 4);  // one burst, though the think found the target too
}

TEST_F(Stationary, ASpiderAloneExplodesAMinuteAfterItsBirth) {
  auto* boom = monster<TExplosionSpider>("Boom", 50, 50);
  turn(boom, 59000);
  EXPECT_EQ(boom->boDeath, 0);
  turn(boom, 1001);
  EXPECT_EQ(boom->boDeath, 1);
}

class Ball : public MonsterWorld {
protected:
  TSoccerBall* kicked(int kicks) {
    kicker = player(49, 52);  // out of the ball's way
    kicker->btDirection = 2;
    auto* ball = monster<TSoccerBall>("Ball", 50, 50);
    for (int i = 0; i < kicks; ++i) {
      random.values = {3};  // the farthest kick
      ball->Kick(kicker);
    }
    return ball;
  }
  void roll(TSoccerBall* ball) {
    for (int i = 0; i < 40 && ball->nKickDistance > 0; ++i) turn(ball);
  }
  TestPlayer* kicker = nullptr;
};

TEST_F(Ball, KicksAddUpToTwentyCellsAtMost) {
  TSoccerBall* ball = kicked(2);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->nKickDistance, 14);
  random.values = {3};
  ball->Kick(kicker);
  EXPECT_EQ(ball->nKickDistance, 20);
  roll(ball);
  EXPECT_EQ(ball->nKickDistance, 0);
  EXPECT_EQ(ball->nCurrX, 70);
  EXPECT_EQ(ball->nCurrY, 50);
  turn(ball);
  EXPECT_EQ(ball->nTargetX, -1);  // at rest it has no point
}

TEST_F(Ball, ABallReboundsFromACellItCannotRollOnto) {
  field->SetCellOpen(56, 50, false);
  TSoccerBall* ball = kicked(3);
  roll(ball);
  EXPECT_EQ(ball->btDirection, 6);
  EXPECT_EQ(ball->nCurrX, 55 - 20);
  EXPECT_EQ(ball->nCurrY, 50);
}

TEST_F(Ball, TheRollStopsAtTheEdgeOfTheMap) {
  TestPlayer* p = player(95, 50);
  p->btDirection = 2;
  auto* ball = monster<TSoccerBall>("Ball", 96, 50);
  random.values = {3};
  ball->Kick(p);
  EXPECT_EQ(ball->nTargetX, 99);
  roll(ball);
  EXPECT_EQ(ball->nCurrX, 99);
}

}  // namespace
