// Regeneration: one generation point a step of more than RegenMonstersTime, the count it keeps by
// GenMonRate, its interval (shortened on a crowded server), the spawning budget and the group
// chance.
#include "monster_fixture.h"
#include "shared/config.h"

namespace {

class MonsterRegen : public MonsterWorldTest {
protected:
  // One regeneration step: past RegenMonstersTime, then the monster phase.
  void step() {
    clock.advance(Config.nRegenMonstersTime + 1);
    engine->ProcessMonsters();
  }
  void kill(TMonGenInfo* gen, int n) {
    for (int i = 0; i < gen->MonList.Count() && n > 0; ++i) {
      if (gen->MonList[i]->boDeath) continue;
      gen->MonList[i]->boDeath = 1;
      --n;
    }
  }
  // Players counted by the engine (the second list does not own its entries).
  void add_players(int n) {
    for (int i = 0; i < n; ++i) engine->ExtraPlayerList.Add("p" + std::to_string(i));
  }
};

TEST_F(MonsterRegen, ThePointKeepsItsCountDividedByTheRateOverTen) {
  struct Case {
    int rate, count, kept;
  };
  for (const Case& c : {Case{20, 10, 5}, Case{5, 10, 20}, Case{10, 10, 10}, Case{30, 1, 1}, Case{0, 7, 7}}) {
    engine = std::make_unique<TUserEngine>();
    Config.nGenMonRate = c.rate;
    TMonGenInfo* gen = add_point("Orc", 80, c.count, 60000);
    step();
    EXPECT_EQ(alive(*gen), c.kept) << c.rate;
    step();
    EXPECT_EQ(alive(*gen), c.kept) << c.rate;
  }
  EXPECT_EQ(Config.nGenMonRate, 10);  // a rate of 0 or less becomes 10
}

TEST_F(MonsterRegen, APointRefillsOnlyAfterItsInterval) {
  TMonGenInfo* gen = add_point("Orc", 80, 4, 60000);
  step();
  ASSERT_EQ(alive(*gen), 4);
  const int64_t filled = gen->dwStartTick;
  EXPECT_EQ(filled, clock.tick_ms());
  kill(gen, 3);
  clock.advance(60000 - (Config.nRegenMonstersTime + 1));
  step();  // exactly the interval since the refill: not yet
  EXPECT_EQ(alive(*gen), 1);
  clock.advance(1);
  step();
  EXPECT_EQ(alive(*gen), 4);
  // Dead monsters stay in the list (until their ghosts are freed) but are not counted.
  EXPECT_EQ(gen->MonList.Count(), 7);
}

TEST_F(MonsterRegen, APointWithoutMinutesRefillsAtEveryVisit) {
  TMonGenInfo* gen = add_point("Orc", 80, 3, -60000);
  step();
  ASSERT_EQ(alive(*gen), 3);
  for (int round = 0; round < 3; ++round) {
    kill(gen, 2);
    step();
    EXPECT_EQ(alive(*gen), 3) << round;
  }
}

TEST_F(MonsterRegen, OnePointIsLookedAtEachStepInTurn) {
  TMonGenInfo* a = add_point("Orc", 80, 2, 60000);
  TMonGenInfo* catch_all = add_point("", 0, 0, 0);
  TMonGenInfo* b = add_point("Hen", 51, 3, 60000);
  step();
  EXPECT_EQ(alive(*a), 2);
  EXPECT_EQ(alive(*b), 0);
  EXPECT_EQ(engine->sRegenProgress, "Orc,1/3");
  // Not before RegenMonstersTime has passed.
  clock.advance(Config.nRegenMonstersTime);
  engine->ProcessMonsters();
  EXPECT_EQ(engine->RegenCursor, 1);
  clock.advance(1);
  engine->ProcessMonsters();  // the catch-all point: nothing to make
  EXPECT_EQ(catch_all->MonList.Count(), 0);
  EXPECT_EQ(engine->RegenCursor, 2);
  step();
  EXPECT_EQ(alive(*b), 3);
  EXPECT_EQ(engine->RegenCursor, 0);
  EXPECT_EQ(engine->sRegenProgress, "Hen,0/3");
}

TEST_F(MonsterRegen, AVentureServerRegeneratesNothing) {
  Config.boVentureServer = true;
  TMonGenInfo* gen = add_point("Orc", 80, 5, 60000);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(gen->MonList.Count(), 0);
  EXPECT_EQ(gen->dwStartTick, 0);
}

TEST_F(MonsterRegen, ACrowdedServerShortensTheInterval) {
  struct Case {
    int players;
    int64_t interval;  // after shortening
  };
  // UserFull 1000 and ZenFastStep 300: 1600 players take 2 tenths off, 4000 the most, 6 tenths;
  // 1450 take one and a half (the division is real).
  for (const Case& c : {Case{1600, 480000}, Case{4000, 240000}, Case{1000, 600000}, Case{1450, 510000}}) {
    engine = std::make_unique<TUserEngine>();
    add_players(c.players);
    TMonGenInfo* gen = add_point("Orc", 80, 2, 600000);
    step();
    ASSERT_EQ(alive(*gen), 2);
    kill(gen, 2);
    clock.advance(c.interval - (Config.nRegenMonstersTime + 1));
    step();
    EXPECT_EQ(alive(*gen), 0) << c.players;
    clock.advance(1);
    step();
    EXPECT_EQ(alive(*gen), 2) << c.players;
  }
}

TEST_F(MonsterRegen, LongIntervalsAndAZeroStepAreNotShortened) {
  Config.nZenFastStep = 0;
  add_players(4000);
  TMonGenInfo* gen = add_point("Orc", 80, 1, 600000);
  step();
  kill(gen, 1);
  clock.advance(600000 - (Config.nRegenMonstersTime + 1));
  step();
  EXPECT_EQ(alive(*gen), 0);
  Config.nZenFastStep = 300;
  gen->dwZenTime = 1800000;
  gen->dwStartTick = clock.tick_ms();
  clock.advance(1800000 - (Config.nRegenMonstersTime + 1));
  step();
  EXPECT_EQ(alive(*gen), 0);
  clock.advance(1);
  step();
  EXPECT_EQ(alive(*gen), 1);
}

// Each monster made takes 3 ms of the clock.
FakeClock* slow_clock = nullptr;
TBaseObject* make_slowly() {
  slow_clock->advance(3);
  return new MadeActor;
}

TEST_F(MonsterRegen, SpawningStopsAtTheBudgetAndTheNextVisitsComplete) {
  struct Budget {
    int32_t saved = ZenLimit;
    ~Budget() {
      ZenLimit = saved;
      slow_clock = nullptr;
    }
  } budget;
  ZenLimit = 5;
  slow_clock = &clock;
  SetActorMaker(TActorClass::Monster, make_slowly);
  TMonGenInfo* gen = add_point("Orc", 80, 6, 60000);
  EXPECT_FALSE(engine->RegenMonsters(gen, 6));
  EXPECT_EQ(gen->MonList.Count(), 2);  // 6 ms had passed after the second
  for (int i = 0; i < gen->MonList.Count(); ++i) delete gen->MonList[i];
  gen->MonList.Clear();
  for (int wanted_left : {4, 2, 0}) {
    step();
    EXPECT_EQ(alive(*gen), 6 - wanted_left);
    EXPECT_EQ(gen->dwStartTick, 0);  // not finished within the budget: the old tick stays
  }
  step();  // nothing wanted: the point counts as regenerated
  EXPECT_EQ(alive(*gen), 6);
  EXPECT_EQ(gen->dwStartTick, clock.tick_ms());
}

TEST_F(MonsterRegen, APointWithoutRaceMakesNothing) {
  TMonGenInfo* gen = add_point("Nobody", 0, 5, 60000);
  EXPECT_TRUE(engine->RegenMonsters(gen, 5));
  EXPECT_EQ(gen->MonList.Count(), 0);
}

TEST_F(MonsterRegen, TheGroupChanceGathersTheBatchAroundOnePoint) {
  struct Fixed : RandomSource {
    int32_t next(int32_t n) override { return n == 11 ? 4 : (n == 20 ? 15 : 0); }
  } r;
  ScopedRandom use(r);
  TMonGenInfo* group = add_point("Orc", 80, 1, 60000, 30, 30, 5);
  group->nMissionGenRate = 100;
  group->nFixColor = 3;
  ASSERT_TRUE(engine->RegenMonsters(group, 1));
  // x0 - r + dx - 10 + Random(20) = 30 - 5 + 4 - 10 + 15.
  EXPECT_EQ(group->MonList[0]->nCurrX, 34);
  EXPECT_EQ(group->MonList[0]->nCurrY, 34);
  EXPECT_EQ(group->MonList[0]->nFixColor, 3);
  TMonGenInfo* spread = add_point("Orc", 80, 1, 60000, 30, 30, 5);
  ASSERT_TRUE(engine->RegenMonsters(spread, 1));
  // x0 - r + Random(2r + 1) = 30 - 5 + 4.
  EXPECT_EQ(spread->MonList[0]->nCurrX, 29);
  EXPECT_EQ(spread->MonList[0]->nFixColor, -1);
}

}  // namespace
