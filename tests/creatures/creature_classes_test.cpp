// The creature classes the engine makes by race, with their constructors' defaults, and the
// player-like monster and the hero made outside the generation file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "creature_world.h"
#include "creatures/guards.h"
#include "creatures/hero_object.h"
#include "creatures/monsters.h"
#include "creatures/play_monster.h"
#include "creatures/stationary.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/human_rcd.h"

namespace {

// Checks what the engine and the constructors hand out: a class for each race number, the starting
// values of a fresh object, and the copy of a player or the hero built from a saved record. The
// fixture first fills the item and magic tables, because the bodies and records below name their
// items and magics only by number. model() then supplies the player-shaped body that serves as the
// template of the play monster and as the owner of the hero. Spawned creatures are reached through
// raw pointers and are found again in the engine's catch-all generation, while the model stays
// owned by the test.
class CreatureClasses : public CreatureWorld {
protected:
  CreatureClasses() {
    TStdItem sword;
    sword.Name = "Sword";
    sword.StdMode = 5;
    sword.DuraMax = 9000;
    TStdItem helmet;
    helmet.Name = "Helmet";
    helmet.StdMode = 15;
    helmet.DuraMax = 4000;
    // The order counts: worn items name their standard item by a number that starts at 1, so the
    // sword is 1 and the helmet 2, and 0 marks an empty slot.
    GameData->ReplaceStdItems({sword, helmet});
    TMagic fire;
    fire.MagId = 11;
    fire.MagName = "Fire";
    TMagic hero_fire = fire;
    // Two magics share a name but differ in id and description. The hero test needs both: id 8 is
    // accepted for a hero, while id 11 exists but is left out.
    hero_fire.MagId = 8;
    hero_fire.Descr = "英雄"_gbk;
    GameData->ReplaceMagics({fire, hero_fire});
  }

  // A player-shaped model standing on the field.
  std::unique_ptr<TAnimalObject> model() {
    auto m = std::make_unique<TAnimalObject>();
    m->sCharName = "Bob";
    place(m.get(), field, 20, 20);
    m->btJob = 1;
    m->btGender = 1;
    m->btHair = 2;
    m->btRaceImg = 7;
    m->Ability.Level = 22;
    m->Ability.MaxHP = 300;
    // HP and MP are far below their maxima, so a copy that starts at 300 and 200 shows that it was
    // filled up and did not take over 10 and 5.
    m->Ability.HP = 10;
    m->Ability.MaxMP = 200;
    m->Ability.MP = 5;
    m->Ability.DC = AbilityPair(4, 9);
    // The working ability is copied only after the base values are set; copied earlier it would
    // miss them.
    m->WAbility = m->Ability;
    // Worn durability and an added value of 3 tell a remade item, with 9000 and 0, from a plain
    // copy of this one.
    m->UseItems[1] = TUserItem{777, 1, 100, 9000, {3}};
    m->UseItems[4] = TUserItem{778, 2, 5, 4000, {}};
    auto* magic = new TUserMagic;
    magic->MagicInfo = GameData->FindMagic(11);
    magic->wMagIdx = 11;
    magic->btLevel = 2;
    magic->btKey = 3;
    magic->nTranPoint = 40;
    m->MagicList.Add(magic);
    return m;
  }
};

// The unique_ptr deletes the creature after the check. The cast also accepts classes derived from
// T, and gives null when the engine makes nothing. Asking for TBaseObject therefore fails only if
// no creature was made at all, which is how the two races at the end of the next test are checked.
template <typename T>
bool made_as(TUserEngine& engine, int race) {
  std::unique_ptr<TBaseObject> m(engine.CreateMonsterOfRace("field", 10, "X", race, 10));
  return dynamic_cast<T*>(m.get()) != nullptr;
}

TEST_F(CreatureClasses, RacesMakeTheirClasses) {
  EXPECT_TRUE(made_as<TArcherPolice>(*engine, 20));
  EXPECT_TRUE(made_as<TMonster>(*engine, 80));
  EXPECT_TRUE(made_as<TATMonster>(*engine, 81));
  EXPECT_TRUE(made_as<TSpitSpider>(*engine, 82));
  EXPECT_TRUE(made_as<TScorpion>(*engine, 84));
  EXPECT_TRUE(made_as<TStickMonster>(*engine, 85));
  EXPECT_TRUE(made_as<TThornDarkMonster>(*engine, 93));
  EXPECT_TRUE(made_as<TZilKinZombi>(*engine, 96));
  EXPECT_TRUE(made_as<TCastleDoor>(*engine, 110));
  EXPECT_TRUE(made_as<TWallStructure>(*engine, 111));
  EXPECT_TRUE(made_as<TArcherGuard>(*engine, 112));
  EXPECT_TRUE(made_as<TElfWarriorMonster>(*engine, 114));
  EXPECT_TRUE(made_as<TBigPoisionSpider>(*engine, 119));
  EXPECT_TRUE(made_as<TSoccerBall>(*engine, 120));
  EXPECT_TRUE(made_as<TPlayMonster>(*engine, 150));
  EXPECT_TRUE(made_as<TElectronicScolpionMon>(*engine, 200));
  // The town guard and the training dummy are NPC classes, installed with the NPCs.
  EXPECT_FALSE(made_as<TBaseObject>(*engine, 11));
  EXPECT_FALSE(made_as<TBaseObject>(*engine, 55));
}

TEST_F(CreatureClasses, ConstructorsSetTheirDefaults) {
  struct Case {
    // Each row owns its creature, so a row can be moved but not copied, and the loop below takes
    // the rows by reference.
    std::unique_ptr<TBaseObject> actor;
    int view, race;
    // Both ends belong to the range. Equal ends, as in the 3000 to 3000 rows, ask for one fixed
    // interval.
    int search_low, search_high;  // the view refresh interval's range
  };
  Case cases[] = {
      {std::make_unique<TMonster>(), 6, 80, 3000, 4999},
      {std::make_unique<TChickenDeer>(), 5, 80, 3000, 4999},
      {std::make_unique<TATMonster>(), 6, 80, 1500, 2999},
      {std::make_unique<TGasMothMonster>(), 7, 80, 1500, 2999},
      {std::make_unique<TCowKingMonster>(), 6, 80, 500, 1999},
      {std::make_unique<TDigOutZombi>(), 7, 95, 2500, 3999},
      {std::make_unique<TZilKinZombi>(), 6, 96, 2500, 3999},
      {std::make_unique<TScultureKingMonster>(), 8, 80, 1500, 2999},
      {std::make_unique<TDualAxeMonster>(), 5, 87, 3000, 3000},
      {std::make_unique<TArcherMonster>(), 5, 104, 3000, 3000},
      {std::make_unique<TStickMonster>(), 7, 85, 2500, 3999},
      {std::make_unique<TCentipedeKingMonster>(), 6, 85, 2500, 3999},
      {std::make_unique<TBeeQueen>(), 9, 50, 2500, 3999},
      {std::make_unique<TBigHeartMonster>(), 16, 50, 2000, 3999},
      {std::make_unique<TExplosionSpider>(), 5, 80, 2500, 3999},
      {std::make_unique<TArcherGuard>(), 12, 112, 2000, 3999},
      {std::make_unique<TArcherPolice>(), 12, 20, 2000, 3999},
      {std::make_unique<TCastleDoor>(), 5, 110, 2000, 3999},
      {std::make_unique<TPlayMonster>(), 10, 150, 2000, 3999},
      {std::make_unique<THeroObject>(), 12, 66, 2000, 3999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actor->nViewRange, c.view) << c.race;
    EXPECT_EQ(c.actor->btRaceServer, c.race) << c.race;
    EXPECT_GE(c.actor->dwSearchTime, c.search_low) << c.race;
    EXPECT_LE(c.actor->dwSearchTime, c.search_high) << c.race;
    EXPECT_EQ(c.actor->nRunTime, 250) << c.race;
  }
  // Single defaults are read from temporaries that live only for their own statement and are never
  // put on a map.
  EXPECT_EQ(TDigOutZombi().boUnseen, 1);
  EXPECT_EQ(TElfMonster().boNoTarget, 1);
  EXPECT_EQ(TScultureMonster().nCharStatusEx, 1);
  EXPECT_EQ(TScultureKingMonster().btDirection, 5);
  EXPECT_EQ(TSpitSpider().boAnimal, 1);
  EXPECT_EQ(THighRiskSpider().boUsePoison, 0);
  EXPECT_EQ(TBigPoisionSpider().boUsePoison, 1);
  EXPECT_EQ(TBigPoisionSpider().boAnimal, 0);
  EXPECT_EQ(TThornDarkMonster().nThrowsPerBurst, 3);
  EXPECT_EQ(TArcherMonster().nThrowsPerBurst, 6);
  EXPECT_EQ(TCastleDoor().btAntiPoison, 200);
  EXPECT_EQ(TStickMonster().boStickMode, 1);
  EXPECT_EQ(TSoccerBall().boSuperMan, 1);
  EXPECT_EQ(TSpiderHouseMonster().dwSearchTick, 0);
  EXPECT_EQ(TArcherGuard().nHomeDirection, -1);
  EXPECT_EQ(THeroObject().nBagSize, 10);
  EXPECT_EQ(THeroObject().btNameColor, 6);
  EXPECT_EQ(TPlayMonster().nDieDropUseItemRate, 100);
}

TEST_F(CreatureClasses, APlayerLikeMonsterCopiesItsModel) {
  // Serials are handed out from 901 on, so this has to be set before the spawn. Slot 1 gets 901
  // and slot 4 gets 902: the empty slots between them use up no serial, or slot 4 would have had
  // 904.
  Config.nItemNumber = 900;
  auto bob = model();
  TBaseObject* copy = engine->SpawnPlayMonster(bob.get(), 20, 20, "Bob2");
  ASSERT_NE(copy, nullptr);
  auto* m = dynamic_cast<TPlayMonster*>(copy);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->sCharName.str(), "Bob2");
  EXPECT_EQ(m->PEnvir, field);
  // Its model stands on the cell: the copy is placed beside it.
  EXPECT_NE(m->nCurrX, 20);
  EXPECT_EQ(m->boAddToMapFail, 0);
  EXPECT_EQ(m->nViewRange, 10);
  // The unary plus passes a plain value, since EXPECT_EQ takes its arguments by reference.
  EXPECT_EQ(+m->Ability.Level, 22);
  EXPECT_EQ(+m->Ability.HP, 300);
  EXPECT_EQ(+m->Ability.MP, 200);
  EXPECT_EQ(m->btJob, 1);
  EXPECT_EQ(m->btGender, 1);
  EXPECT_EQ(m->btHair, 2);
  EXPECT_EQ(m->btRaceImg, 7);
  // Fresh items of the same standard items, with new serials and full durability.
  EXPECT_EQ(m->UseItems[1].wStdIdx, 1);
  EXPECT_EQ(m->UseItems[1].MakeIndex, 901);
  EXPECT_EQ(m->UseItems[1].Dura, 9000);
  EXPECT_EQ(m->UseItems[1].btAddValue[0], 0);
  EXPECT_EQ(m->UseItems[4].wStdIdx, 2);
  EXPECT_EQ(m->UseItems[4].MakeIndex, 902);
  // The model keeps its own item with its old serial; the copy takes nothing away from it.
  EXPECT_EQ(bob->UseItems[1].MakeIndex, 777);
  ASSERT_EQ(m->MagicList.Count(), 1);
  EXPECT_EQ(m->MagicList[0]->btLevel, 2);
  EXPECT_EQ(m->MagicList[0]->nTranPoint, 40);
  EXPECT_EQ(m->wMag11, 11);  // its set-up found the wizard's magic
  EXPECT_EQ(m->boMagicReady, 1);
  EXPECT_EQ(engine->CatchAllMonGen().MonList[0], copy);
  EXPECT_EQ(m->boNoVerifyMapTime, 1);
}

TEST_F(CreatureClasses, APlayerLikeMonsterDropsItsWornItemsByItsOwnRate) {
  auto bob = model();
  auto* m = dynamic_cast<TPlayMonster*>(engine->SpawnPlayMonster(bob.get(), 20, 20, "Bob2"));
  ASSERT_NE(m, nullptr);
  // Unlike the constructor's 100, a 7 in the recorded rolls can only come from this field.
  m->nDieDropUseItemRate = 7;
  // A copy of a player drops none of the items remade from the player's.
  random.asked.clear();
  m->DropUseItems(nullptr);
  EXPECT_TRUE(random.asked.empty());
  EXPECT_EQ(m->UseItems[1].wStdIdx, 1);
  // A player-like monster of the monster generation drops by its rate.
  m->nActorKind = kSlaveKindMonster;
  random.values = {0, 1};  // the sword falls, the helmet stays
  m->DropUseItems(nullptr);
  // One roll out of 7 for each worn item, in slot order, and none for empty slots. The queued 0
  // drops the sword in slot 1 and the 1 keeps the helmet in slot 4.
  EXPECT_EQ(random.asked, (std::vector<int32_t>{7, 7}));
  EXPECT_EQ(m->UseItems[1].wStdIdx, 0);
  EXPECT_EQ(m->UseItems[4].wStdIdx, 2);
}

TEST_F(CreatureClasses, AHeroIsFilledFromItsRecordOnItsOwnersMap) {
  auto owner = model();
  owner->sHomeMap = "field";
  owner->nHomeX = 3;
  owner->nHomeY = 4;
  THumanRcd r;
  r.sCharName = "Helper";
  r.btJob = 2;
  r.wLevel = 25;
  r.btHeroMode = 1;
  r.btCreditPoint = 4;
  // A home in the record marks a hero that has played before, but its value is not used: the hero
  // ends up with the owner's home.
  r.sHomeMap = "elsewhere";
  r.nGold = 5000;
  r.QuestFlag[3] = 0x81;
  r.UseItems[1] = TUserItem{55, 1, 10, 9000, {}};
  r.BagItems[0] = TUserItem{56, 2, 10, 4000, {}};
  r.Magics[0] = TSavedMagic{8, 3, 1, 70};
  r.Magics[1] = TSavedMagic{11, 3, 1, 70};  // a player's magic: no hero magic of that id
  // Stored items are not handed to the spawned hero; its bag holds just the one item from the bag
  // part of the record.
  r.StorageItems[0] = TUserItem{57, 2, 10, 4000, {}};
  TBaseObject* made = engine->SpawnHero(owner.get(), 21, 20, r);
  auto* hero = dynamic_cast<THeroObject*>(made);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->sCharName.str(), "Helper");
  EXPECT_EQ(hero->PEnvir, field);
  EXPECT_EQ(hero->nCurrX, 21);
  EXPECT_EQ(hero->nCurrY, 20);
  EXPECT_EQ(hero->btJob, 2);
  EXPECT_EQ(+hero->Ability.Level, 25);
  // The 5000 gold in the record is not carried over.
  EXPECT_EQ(hero->nGold, 0);
  EXPECT_EQ(hero->btHeroMode, 1);
  EXPECT_EQ(hero->btCreditPoint, 4);
  EXPECT_EQ(hero->QuestFlag[3], 0x81);
  EXPECT_EQ(hero->sHomeMap.str(), "field");
  EXPECT_EQ(hero->nHomeX, 3);
  EXPECT_EQ(hero->boNewHero, 0);
  EXPECT_EQ(hero->btRaceImg, 7);
  EXPECT_EQ(+hero->Ability.Exp, 1u);
  EXPECT_EQ(+hero->Ability.MaxExp, hero->ExpForLevel(25));
  EXPECT_EQ(hero->nBagSize, 30);  // level 25: from BagItemCount1 (20) on
  EXPECT_EQ(hero->UseItems[1].MakeIndex, 55);
  ASSERT_EQ(hero->ItemList.Count(), 1);
  EXPECT_EQ(hero->ItemList[0]->MakeIndex, 56);
  ASSERT_EQ(hero->MagicList.Count(), 1);
  EXPECT_EQ(hero->MagicList[0]->wMagIdx, 8);
  EXPECT_EQ(engine->CatchAllMonGen().MonList[0], made);
}

TEST_F(CreatureClasses, AHeroWithoutAHomeOfItsOwnIsNew) {
  Config.nStartLevel = 3;
  auto owner = model();
  THumanRcd r;
  r.sCharName = "Newbie";
  // The record names no home, which makes the hero new, so the saved level 40 gives way to the
  // configured start level 3.
  r.wLevel = 40;
  TBaseObject* made = engine->SpawnHero(owner.get(), 25, 25, r);
  auto* hero = dynamic_cast<THeroObject*>(made);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(+hero->Ability.Level, 3);
  EXPECT_EQ(hero->boNewHero, 1);
  // The constructor leaves 10 places; the spawn has already sized the bag for level 3.
  EXPECT_EQ(hero->nBagSize, 20);
}

TEST_F(CreatureClasses, WithoutAMapOrACellNothingIsMade) {
  // This body was never placed, so it has no map on which anything could be put beside it.
  TAnimalObject nowhere;
  EXPECT_EQ(engine->SpawnPlayMonster(&nowhere, 1, 1, "X"), nullptr);
  EXPECT_EQ(engine->SpawnHero(&nowhere, 1, 1, THumanRcd{}), nullptr);
  auto bob = model();
  // The model is placed while the field is still open. With all cells closed afterwards, the
  // search for a place finds none and both spawns give null.
  for (int x = 0; x < field->nWidth; ++x)
    for (int y = 0; y < field->nHeight; ++y) field->SetCellOpen(x, y, false);
  EXPECT_EQ(engine->SpawnPlayMonster(bob.get(), 20, 20, "X"), nullptr);
  EXPECT_EQ(engine->SpawnHero(bob.get(), 20, 20, THumanRcd{}), nullptr);
  // A refused spawn leaves no generation entry behind.
  EXPECT_TRUE(engine->MonGenInfoList.empty());
}

}  // namespace
