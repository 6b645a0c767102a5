// Making a monster: the class of each race with its creation settings, the fill from the monster
// table, the drops, the placement search and the monsters made outside the generation file.
#include <algorithm>
#include <map>

#include "engine/placement_search.h"
#include "monster_fixture.h"
#include "shared/config.h"

namespace {

// Answers each Random(n) by n: the value given for it, else 0.
struct ByN : RandomSource {
  // Keyed by the bound n of the draw, not by call order, so a test can fix one roll without
  // knowing how many others come before it.
  std::map<int32_t, int32_t> answer;
  int32_t next(int32_t n) override {
    auto it = answer.find(n);
    // The remainder keeps an answer inside 0 to n - 1, as a real draw would be.
    return it == answer.end() ? 0 : it->second % n;
  }
};

using MonsterCreation = MonsterWorldTest;

// Gives null both for a null actor and for one that is not a MadeActor, so one ASSERT_NE on the
// result covers both before cls is read.
MadeActor* made(TBaseObject* m) { return dynamic_cast<MadeActor*>(m); }

TEST_F(MonsterCreation, EachRaceMakesItsClass) {
  using C = TActorClass;
  // Race 52 is left out because its class depends on a draw; it has its own test below.
  const std::pair<int, TActorClass> cases[] = {
      {11, C::SuperGuard},      {20, C::ArcherPolice},          {51, C::Monster},
      {53, C::ATMonster},       {55, C::Trainer},               {80, C::Monster},
      {81, C::ATMonster},       {82, C::SpitSpider},            {83, C::SlowATMonster},
      {84, C::Scorpion},        {85, C::StickMonster},          {86, C::ATMonster},
      {87, C::DualAxeMonster},  {88, C::ATMonster},             {89, C::ATMonster},
      {90, C::GasAttackMonster}, {91, C::MagCowMonster},        {92, C::CowKingMonster},
      {93, C::ThornDarkMonster}, {94, C::LightingZombi},        {95, C::DigOutZombi},
      {96, C::ZilKinZombi},     {97, C::CowMonster},            {100, C::WhiteSkeleton},
      {101, C::ScultureMonster}, {102, C::ScultureKingMonster}, {103, C::BeeQueen},
      {104, C::ArcherMonster},  {105, C::GasMothMonster},       {106, C::GasDungMonster},
      {107, C::CentipedeKingMonster}, {110, C::CastleDoor},     {111, C::WallStructure},
      {112, C::ArcherGuard},    {113, C::ElfMonster},           {114, C::ElfWarriorMonster},
      {115, C::BigHeartMonster}, {116, C::SpiderHouseMonster},  {117, C::ExplosionSpider},
      {118, C::HighRiskSpider}, {119, C::BigPoisionSpider},     {120, C::SoccerBall},
      {150, C::PlayMonster},    {200, C::ElectronicScolpionMon}};
  for (const auto& [race, cls] : cases) {
    std::unique_ptr<TBaseObject> m(engine->CreateMonsterOfRace("field", 10, "Orc", race, 10));
    ASSERT_NE(made(m.get()), nullptr) << race;
    EXPECT_EQ(made(m.get())->cls, cls) << race;
  }
  // Gaps between the known races and numbers beyond both ends make no actor. 52 + 4 is 56, just
  // after the trainer's 55.
  for (int race : {0, 10, 50, 52 + 4, 79, 98, 108, 121, 151, 199, 201})
    EXPECT_EQ(engine->CreateMonsterOfRace("field", 10, "Orc", race, 10), nullptr) << race;
}

TEST_F(MonsterCreation, Race52IsAChickenDeerOneTimeInThirty) {
  ByN r;
  ScopedRandom use(r);
  // A draw of 1 out of 30 misses the deer, leaving the plain class; its meat is then 8000 +
  // Random(8000) = 8000 + 9.
  r.answer = {{30, 1}, {8000, 9}};
  std::unique_ptr<TBaseObject> hen(engine->CreateMonsterOfRace("field", 10, "Deer", 52, 10));
  ASSERT_NE(made(hen.get()), nullptr);
  EXPECT_EQ(made(hen.get())->cls, TActorClass::Monster);
  EXPECT_EQ(hen->nMeatQuality, 8009);
  // A draw of 0 out of 30 makes the deer, and its meat comes from a larger range: 10000 +
  // Random(20000) = 10007. Replacing the map changes the draws of the source that is already in
  // use.
  r.answer = {{30, 0}, {20000, 7}};
  std::unique_ptr<TBaseObject> deer(engine->CreateMonsterOfRace("field", 12, "Deer", 52, 10));
  EXPECT_EQ(made(deer.get())->cls, TActorClass::ChickenDeer);
  EXPECT_EQ(deer->nMeatQuality, 10007);
  for (TBaseObject* m : {hen.get(), deer.get()}) {
    EXPECT_EQ(m->boAnimal, 1);
    EXPECT_EQ(m->nBodyLeathery, 150);
  }
}

TEST_F(MonsterCreation, AnimalsAndTheMonstersThatKeepOffBurningCells) {
  struct Case {
    int race;
    std::map<int32_t, int32_t> answer;
    bool animal;
    int meat, leathery;
    bool avoids;
  };
  // Race 51 gets meat of 3000 + 1234 and race 53 gets 8000 + 5. Races 95 and 97 avoid burning
  // cells on a 0 from Random(2), race 96 on a 0 from Random(4). Race 101 avoids them even when
  // both of those draws are not 0.
  const Case cases[] = {
      {51, {{3500, 1234}}, true, 4234, 50, false}, {53, {{8000, 5}}, true, 8005, 150, false},
      {80, {}, false, 0, 50, false},               {95, {{2, 0}}, false, 0, 50, true},
      {95, {{2, 1}}, false, 0, 50, false},         {96, {{4, 0}}, false, 0, 50, true},
      {96, {{4, 3}}, false, 0, 50, false},         {97, {{2, 0}}, false, 0, 50, true},
      {97, {{2, 1}}, false, 0, 50, false},         {101, {{2, 1}, {4, 3}}, false, 0, 50, true},
  };
  for (const Case& c : cases) {
    ByN r;
    r.answer = c.answer;
    ScopedRandom use(r);
    std::unique_ptr<TBaseObject> m(engine->CreateMonsterOfRace("field", 10, "Orc", c.race, 10));
    ASSERT_NE(m, nullptr) << c.race;
    EXPECT_EQ(m->boAnimal, c.animal ? 1 : 0) << c.race;
    EXPECT_EQ(m->nMeatQuality, c.meat) << c.race;
    EXPECT_EQ(m->nBodyLeathery, c.leathery) << c.race;
    EXPECT_EQ(m->boAvoidDamageCells, c.avoids ? 1 : 0) << c.race;
  }
}

TEST_F(MonsterCreation, TheMonsterIsFilledFromItsTableRow) {
  ByN r;
  // Random(8) picks the facing, so 5 shows up as btDirection; draws not listed give 0.
  r.answer = {{8, 5}};
  ScopedRandom use(r);
  monster("Orc").wCoolEye = 30;
  monster("Orc").btLifeAttrib = 1;
  std::unique_ptr<TBaseObject> m(engine->CreateMonsterOfRace("FIELD", 12, "orc", 80, 14));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->PEnvir, field);
  // The map was asked for as "FIELD", yet the actor carries the map's own spelling. Its character
  // name, in contrast, keeps the spelling of the request, "orc", not the table's "Orc".
  EXPECT_EQ(m->sMapName.str(), "field");
  EXPECT_EQ(m->sCharName.str(), "orc");
  EXPECT_EQ(m->nCurrX, 12);
  EXPECT_EQ(m->nCurrY, 14);
  EXPECT_EQ(m->btDirection, 5);
  EXPECT_EQ(m->btRaceServer, 80);
  EXPECT_EQ(m->btRaceImg, 19);
  EXPECT_EQ(m->wAppr, 160);
  EXPECT_EQ(+m->Ability.Level, 3);
  EXPECT_EQ(m->btLifeAttrib, 1);
  EXPECT_EQ(m->dwFightExp, 33u);
  // The unary plus hands the macro a temporary value, since it takes its arguments by reference
  // and would otherwise bind to the field itself.
  EXPECT_EQ(+m->Ability.HP, 20);
  EXPECT_EQ(+m->Ability.MaxHP, 20);
  // A monster of this race starts without MP although its maximum is 0x0105; race 150 in the last
  // test starts with the full amount.
  EXPECT_EQ(+m->Ability.MP, 0);
  EXPECT_EQ(+m->Ability.MaxMP, 0x0105);
  EXPECT_EQ(m->btMonsterWeapon, 5);
  EXPECT_EQ(+m->Ability.AC, AbilityPair(2, 2));
  EXPECT_EQ(+m->Ability.MAC, AbilityPair(1, 1));
  // DC is the pair here with different ends, 3 and 7, so swapped ends would show; the other pairs
  // repeat one value.
  EXPECT_EQ(+m->Ability.DC, AbilityPair(3, 7));
  EXPECT_EQ(+m->Ability.MC, AbilityPair(4, 4));
  EXPECT_EQ(+m->Ability.SC, AbilityPair(5, 5));
  EXPECT_EQ(m->btSpeedPoint, 12);
  EXPECT_EQ(m->btHitPoint, 9);
  EXPECT_EQ(m->nWalkSpeed, 1500);
  EXPECT_EQ(m->nThinkCount, 2);
  EXPECT_EQ(m->dwRestTime, 700);
  EXPECT_EQ(m->nNextHitTime, 1800);
  // The working abilities must be filled along with the base ones; HP and DC stand for the whole
  // copy here.
  EXPECT_EQ(+m->WAbility.HP, 20);
  EXPECT_EQ(+m->WAbility.DC, AbilityPair(3, 7));
  // Random(100) gave 0, below the chance of 30.
  EXPECT_EQ(m->boCoolEye, 1);
  EXPECT_TRUE(stands_on(m.get(), 12, 14));
  EXPECT_EQ(m->nViewRange, 5);
}

TEST_F(MonsterCreation, TheCoolEyeChanceIsOutOfAHundred) {
  monster("Orc").wCoolEye = 30;
  // The draw must be below the chance: with 30, a draw of 29 gives the cool eye and 30 does not,
  // so exactly 30 of the 100 values succeed.
  for (const auto& [draw, sees] : {std::pair{29, 1}, std::pair{30, 0}}) {
    ByN r;
    r.answer = {{100, draw}};
    ScopedRandom use(r);
    std::unique_ptr<TBaseObject> m(engine->CreateMonsterOfRace("field", 10, "Orc", 80, 10));
    EXPECT_EQ(m->boCoolEye, sees) << draw;
  }
}

TEST_F(MonsterCreation, AMissingMapMakesNothing) {
  EXPECT_EQ(engine->CreateMonsterOfRace("nowhere", 10, "Orc", 80, 10), nullptr);
}

TEST_F(MonsterCreation, AnOccupiedCellSendsTheMonsterOnWithAWiderView) {
  std::unique_ptr<TBaseObject> first(engine->CreateMonsterOfRace("field", 10, "Orc", 80, 10));
  // The first monster is still alive and holds (10, 10), which forces this one into the placement
  // search.
  std::unique_ptr<TBaseObject> second(engine->CreateMonsterOfRace("field", 10, "Orc", 80, 10));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->nViewRange, 5);
  // The field is 60 wide: three cells along x.
  EXPECT_EQ(second->nCurrX, 13);
  EXPECT_EQ(second->nCurrY, 10);
  EXPECT_EQ(second->boAddToMapFail, 0);
  EXPECT_TRUE(stands_on(second.get(), 13, 10));
  // Being moved to another cell widens the view by 2, from the 5 of a monster placed where it was
  // asked for.
  EXPECT_EQ(second->nViewRange, 7);
}

TEST_F(MonsterCreation, AMonsterWithNoFreeCellIsFreed) {
  close_all(field);
  // The count of registered identities shows whether the failed actor was really freed: a null
  // result alone would also come from one that was leaked.
  const size_t before = Identities().Count();
  EXPECT_EQ(engine->CreateMonsterOfRace("field", 10, "Orc", 80, 10), nullptr);
  EXPECT_EQ(Identities().Count(), before);
}

// The points the search tries on a map where no cell is free.
std::vector<std::pair<int32_t, int32_t>> tried_points(int width, int height, int32_t x, int32_t y) {
  std::vector<std::pair<int32_t, int32_t>> tried;
  // The probe records each point and refuses it, so the search runs until its tries are used up.
  // EXPECT is used because ASSERT cannot return from a function with a result.
  EXPECT_FALSE(SearchPlacementCell(
      width, height,
      [&](int32_t cx, int32_t cy) {
        tried.emplace_back(cx, cy);
        return false;
      },
      x, y));
  return tried;
}

TEST_F(MonsterCreation, OnA40By40MapTheSearchStepsXBy2ThenJumpsAndStepsY) {
  ByN r;
  r.answer = {{20, 7}};
  ScopedRandom use(r);
  const auto tried = tried_points(40, 40, 10, 5);
  ASSERT_EQ(tried.size(), static_cast<size_t>(kPlacementTries));
  // With a margin of 20, x steps by 2 while below 40 - 20 - 1 = 19. So 18 still goes to 20, and 20
  // jumps to 20 + 7 = 27 while y moves from 5 to 7. After that x stays at 27, because the draw is
  // the same, and y goes on by 2.
  const std::vector<std::pair<int32_t, int32_t>> start = {{10, 5}, {12, 5}, {14, 5}, {16, 5},
                                                          {18, 5}, {20, 5}, {27, 7}, {27, 9}};
  EXPECT_TRUE(std::equal(start.begin(), start.end(), tried.begin()));
  // y steps by 2 below 19, then jumps to 20 + Random(20) as well.
  EXPECT_EQ(tried[12], (std::pair<int32_t, int32_t>{27, 19}));
  EXPECT_EQ(tried[13], (std::pair<int32_t, int32_t>{27, 27}));
}

TEST_F(MonsterCreation, TheSearchNeverLeavesTheMap) {
  // A fixed seed gives varied draws that repeat on each run, so a failure can be reproduced.
  SeededRandom r(7);
  ScopedRandom use(r);
  struct Case {
    int width, height;
    int32_t x, y;
  };
  // A narrow tall map takes the margin of its height (50) on x as well; so does a 35-row map
  // (20) that is narrower than twice its margin.
  for (const Case& c : {Case{20, 300, 5, 10}, Case{35, 35, 30, 5}, Case{40, 40, 39, 39}, Case{30, 30, 29, 0},
                        Case{20, 300, 19, 299}}) {
    // Repeating a case continues the random sequence, so the jumps land on different points each
    // round.
    for (int round = 0; round < 50; ++round) {
      const auto tried = tried_points(c.width, c.height, c.x, c.y);
      for (const auto& [x, y] : tried) {
        ASSERT_TRUE(x >= 0 && x < c.width && y >= 0 && y < c.height)
            << c.width << "x" << c.height << ": (" << x << "," << y << ")";
      }
    }
  }
}

TEST_F(MonsterCreation, OnANarrowTallMapTheMonsterFindsTheCellAtTheRightEdge) {
  TEnvirnoment* shaft = add_map("shaft", 20, 300);
  close_all(shaft);
  // The one open cell is in the last column, 19 of 0 to 19, so the monster can be placed only if
  // the search tries the very edge of the map.
  shaft->SetCellOpen(19, 12, true);
  std::unique_ptr<TBaseObject> m(engine->CreateMonsterOfRace("shaft", 5, "Orc", 80, 10));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nCurrX, 19);
  EXPECT_EQ(m->nCurrY, 12);
}

TEST_F(MonsterCreation, ADropLineOfOneInOneAlwaysDrops) {
  SeededRandom r(11);
  ScopedRandom use(r);
  // The second number is the odds, one in that many, and the last is the amount. One in one must
  // drop on every roll, whatever the seed.
  monster("Hen").ItemList = {TMonItem{0, 1, "WoodSword", 1}};
  for (int i = 0; i < 500; ++i) {
    MadeActor hen;
    // The drop lines are looked up by the actor's name, so a bare actor with this name is enough
    // to roll them.
    hen.sCharName = "Hen";
    engine->MonGetRandomItems(&hen);
    ASSERT_EQ(hen.ItemList.Count(), 1);
    EXPECT_EQ(hen.ItemList[0]->wStdIdx, 1);
  }
}

TEST_F(MonsterCreation, ADropLineOfOneInAHundredDropsAboutOneTimeInAHundred) {
  SeededRandom r(12);
  ScopedRandom use(r);
  monster("Hen").ItemList = {TMonItem{0, 100, "Candle", 1}};
  int drops = 0;
  for (int i = 0; i < 20000; ++i) {
    // A fresh actor for each roll keeps the counts apart, so adding up the list sizes gives the
    // total number of drops.
    MadeActor hen;
    hen.sCharName = "Hen";
    engine->MonGetRandomItems(&hen);
    drops += hen.ItemList.Count();
  }
  // 20000 rolls at one in 100 should give about 200 drops with a standard deviation near 14, so
  // the limits lie more than four deviations away on both sides.
  EXPECT_GT(drops, 140);
  EXPECT_LT(drops, 260);
}

TEST_F(MonsterCreation, AGoldLineOfAHundredGivesFiftyToAHundredAndFortyNine) {
  SeededRandom r(13);
  ScopedRandom use(r);
  monster("Hen").ItemList = {TMonItem{0, 1, "金币"_gbk, 100}};
  // The starting value is far above any amount expected here, so the first roll replaces it.
  int lowest = 1 << 30, highest = 0;
  for (int i = 0; i < 5000; ++i) {
    MadeActor hen;
    hen.sCharName = "Hen";
    engine->MonGetRandomItems(&hen);
    // Gold is added to nGold and makes no item in the list.
    EXPECT_EQ(hen.ItemList.Count(), 0);
    lowest = std::min(lowest, hen.nGold);
    highest = std::max(highest, hen.nGold);
  }
  // The amount is half the line's 100 plus Random(100), so 50 + 0 up to 50 + 99. With 5000 rolls
  // over 100 values, missing either end is practically impossible.
  EXPECT_EQ(lowest, 50);
  EXPECT_EQ(highest, 149);
}

TEST_F(MonsterCreation, DroppedItemsAreWornUpgradedAndUnidentifiedByKind) {
  monster("Hen").ItemList = {TMonItem{0, 1, "WoodSword", 1}, TMonItem{0, 1, "Helmet", 1},
                             TMonItem{0, 1, "Necklace", 1}, TMonItem{0, 1, "NoSuchItem", 1}};
  ByN r;
  r.answer = {{80, 79}, {10, 1}};  // the most wear kept, no random upgrade
  ScopedRandom use(r);
  MadeActor hen;
  hen.sCharName = "Hen";
  engine->MonGetRandomItems(&hen);
  // Four lines drop but three items result: a name without an item row is skipped and does not
  // stop the lines around it.
  ASSERT_EQ(hen.ItemList.Count(), 3);
  const TUserItem& sword = *hen.ItemList[0];
  EXPECT_EQ(sword.DuraMax, 4000);
  EXPECT_EQ(sword.Dura, 3960);  // 99 % of 4000
  EXPECT_EQ(sword.btAddValue[0], 0);
  // A helmet of the unidentified shapes gets hidden values; a necklace of kind 19 does not.
  EXPECT_EQ(hen.ItemList[1]->btAddValue[8], 1);
  EXPECT_EQ(hen.ItemList[2]->btAddValue[8], 0);

  // The wear left is 20 + Random(80) percent of DuraMax: 79 gave 99 % above, while 0 gives 20 % of
  // 4000 = 800.
  r.answer = {{80, 0}, {10, 1}};  // the least wear kept
  MadeActor worn;
  worn.sCharName = "Hen";
  engine->MonGetRandomItems(&worn);
  EXPECT_EQ(worn.ItemList[0]->Dura, 800);

  // Random(10) now gives 0, which hits the upgrade; the new map has no entry for 80, so the wear
  // draw falls back to 0 as well.
  r.answer = {{10, 0}};  // the upgrade, one time in MonRandomAddValue
  MadeActor upgraded;
  upgraded.sCharName = "Hen";
  engine->MonGetRandomItems(&upgraded);
  EXPECT_GT(upgraded.ItemList[0]->btAddValue[0], 0);
}

TEST_F(MonsterCreation, ItemsAreMadeByNameWithoutRegardToCase) {
  // The counter is raised before it is used, so the first item made from 500 gets MakeIndex 501.
  Config.nItemNumber = 500;
  TUserItem item;
  ASSERT_TRUE(engine->CopyToUserItemFromName("woodsword", item));
  EXPECT_EQ(item.wStdIdx, 1);
  EXPECT_EQ(item.MakeIndex, 501);
  // An item made by name starts with full durability, unlike a dropped one, which has some wear.
  EXPECT_EQ(item.Dura, 4000);
  EXPECT_EQ(item.DuraMax, 4000);
  // An empty name and a name missing from the table both report failure, so a caller must check
  // the result before using the item.
  EXPECT_FALSE(engine->CopyToUserItemFromName("", item));
  EXPECT_FALSE(engine->CopyToUserItemFromName("Shield", item));
}

TEST_F(MonsterCreation, UnidentifiedValuesGoToHelmetsRingsAndBraceletsOnly) {
  // Items are numbered from 1 in this order, so a to e are 1 to 5. Their kinds 15, 22, 23, 24 and
  // 26 take hidden values; 19, 20 and 5 do not.
  GameData->ReplaceStdItems({std_item("a", 15, 1), std_item("b", 22, 1), std_item("c", 23, 1), std_item("d", 24, 1),
                             std_item("e", 26, 1), std_item("f", 19, 1), std_item("g", 20, 1), std_item("h", 5, 1)});
  for (int index = 1; index <= 8; ++index) {
    TUserItem item;
    item.wStdIdx = static_cast<uint16_t>(index);
    engine->RandomUpgradeUnknownItem(item);
    EXPECT_EQ(item.btAddValue[8], index <= 5 ? 1 : 0) << index;
  }
  TUserItem candle;
  // Number 99 is beyond the eight rows above, and an item without a row is left unchanged by the
  // upgrade.
  candle.wStdIdx = 99;
  engine->RandomUpgradeItem(candle);
  EXPECT_EQ(candle.btAddValue[0], 0);
}

TEST_F(MonsterCreation, RacesAndMapTotalsByNameWithoutRegardToCase) {
  EXPECT_EQ(engine->MonsterRaceOf("orc"), 80);
  EXPECT_EQ(engine->MonsterRaceOf("GUARD"), 11);
  // An unknown name gives -1, which cannot be mistaken for a race number from the table.
  EXPECT_EQ(engine->MonsterRaceOf("Nobody"), -1);
  EXPECT_EQ(engine->AddMapMonsterTotal("Field", 5), 5);
  // Returns the running total, not the amount added: "FIELD" finds the entry made as "Field", so 5
  // + 3 = 8, and that entry keeps its first spelling.
  EXPECT_EQ(engine->AddMapMonsterTotal("FIELD", 3), 8);
  EXPECT_EQ(engine->AddMapMonsterTotal("mine", 2), 2);
  ASSERT_EQ(engine->MapMonsterTotals.size(), 2u);
  EXPECT_EQ(engine->MapMonsterTotals[0].sMapName.str(), "Field");
  EXPECT_EQ(engine->MapMonsterTotals[0].boFlag, 1);
}

TEST_F(MonsterCreation, AMonsterSpawnedByNameJoinsTheCatchAllPoint) {
  TBaseObject* guard = engine->SpawnMonsterByName("field", 20, 21, "guard");
  ASSERT_NE(guard, nullptr);
  ASSERT_EQ(engine->MonGenInfoList.size(), 1u);
  EXPECT_TRUE(engine->MonGenInfoList.back()->sMonName.empty());
  // The point's list holds the actor, so the test keeps a plain pointer and does not free it.
  // Actors from CreateMonsterOfRace belong to the caller, hence the unique_ptr in the other tests.
  EXPECT_EQ(engine->MonGenInfoList.back()->MonList[0], guard);
  EXPECT_EQ(made(guard)->cls, TActorClass::SuperGuard);
  EXPECT_EQ(guard->boNoVerifyMapTime, 1);
  EXPECT_EQ(field->nMonCount, 0);  // a guard is no monster by race
  TBaseObject* orc = engine->SpawnMonsterByName("field", 22, 21, "Orc");
  ASSERT_NE(orc, nullptr);
  // The second spawn reuses the same point rather than adding one, so guard and orc share a list
  // of two while the map counts just the orc.
  EXPECT_EQ(engine->MonGenInfoList.size(), 1u);
  EXPECT_EQ(engine->MonGenInfoList.back()->MonList.Count(), 2);
  EXPECT_EQ(field->nMonCount, 1);
  EXPECT_EQ(engine->SpawnMonsterByName("field", 22, 21, "Nobody"), nullptr);
}

TEST_F(MonsterCreation, APlayerLikeMonsterOfTheTableStartsFull) {
  monster("Copy").wHP = 40;
  std::unique_ptr<TBaseObject> m(engine->CreateMonsterOfRace("field", 10, "Copy", 150, 10));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->nActorKind, 0);
  EXPECT_EQ(+m->Ability.HP, 40);
  // Race 150 gets its whole MP at once, in the base and the working abilities alike, where the
  // race 80 orc above began with 0.
  EXPECT_EQ(+m->Ability.MP, 0x0105);
  EXPECT_EQ(+m->WAbility.MP, 0x0105);
}

}  // namespace
