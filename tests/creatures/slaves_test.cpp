// Slaves made through the world engine: monsters of the table and player-like copies on the cell
// in front of their master, with their limits, the placement of a blocked cell and the slave
// levels a monster's abilities take.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "creature_world.h"
#include "creatures/monsters.h"
#include "creatures/play_monster.h"
#include "engine/monster_fixture.h"

namespace {

class EngineSlaves : public CreatureWorld {
protected:
  EngineSlaves() {
    GameData->ReplaceMonsters({monster_row("Orc", 80, 60), monster_row("Skeleton", 100, 100)});
    master = std::make_unique<TAnimalObject>();
    master->btRaceServer = RC_PLAYOBJECT;
    master->sCharName = "Boss";
    master->Ability.Level = 30;
    master->Ability.MaxHP = master->Ability.HP = 200;
    master->WAbility = master->Ability;
    place(master.get(), field, 30, 30);
    master->btDirection = 4;  // facing south: the cell in front is (30, 31)
  }
  ~EngineSlaves() override { master.reset(); }

  // The first live actor of a cell of the actor's map is the actor.
  static bool on_cell(const TBaseObject* actor, int x, int y) {
    return actor->PEnvir->ActorAt(x, y, true) == static_cast<const MapActor*>(actor);
  }

  std::unique_ptr<TAnimalObject> master;
};

TEST_F(EngineSlaves, AFullCountOfMonstersLeavesRoomForACopy) {
  TBaseObject* orc = master->MakeSlave("Orc", 1, 0, 1, 864000);
  ASSERT_NE(orc, nullptr);
  EXPECT_NE(dynamic_cast<TMonster*>(orc), nullptr);
  EXPECT_TRUE(on_cell(orc, 30, 31));
  EXPECT_TRUE(orc->Master.is(master.get()));
  EXPECT_EQ(orc->dwMasterRoyaltyTick, clock.tick_ms() + 864'000'000);
  EXPECT_EQ(master->MakeSlave("Orc", 1, 0, 1, 864000), nullptr);

  TBaseObject* copy = master->MakePlayMonsterSlave(master.get(), "Boss2", 1, 864000);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(dynamic_cast<TPlayMonster*>(copy), nullptr);
  EXPECT_EQ(copy->nActorKind, kSlaveKindCopy);
  EXPECT_EQ(copy->PEnvir, field);
  EXPECT_TRUE(copy->Master.is(master.get()));
  EXPECT_EQ(copy->btSlaveMakeLevel, 30);
  EXPECT_EQ(master->MakePlayMonsterSlave(master.get(), "Boss3", 1, 864000), nullptr);
  EXPECT_EQ(master->SlaveList.size(), 2u);
}

TEST_F(EngineSlaves, AnUnknownMonsterMakesNothing) {
  EXPECT_EQ(master->MakeSlave("Nobody", 1, 0, 5, 600), nullptr);
  EXPECT_TRUE(master->SlaveList.empty());
  EXPECT_TRUE(engine->MonGenInfoList.empty());
  std::vector<MapActor*> here;
  field->ActorsAt(30, 31, here, false);
  EXPECT_TRUE(here.empty());
}

TEST_F(EngineSlaves, ABlockedFrontCellPlacesTheSlaveNearby) {
  field->SetCellOpen(30, 31, false);
  TBaseObject* orc = master->MakeSlave("Orc", 1, 0, 5, 600);
  ASSERT_NE(orc, nullptr);
  // The placement search's next try along the row.
  EXPECT_EQ(orc->nCurrX, 33);
  EXPECT_EQ(orc->nCurrY, 31);
  EXPECT_TRUE(on_cell(orc, 33, 31));
  EXPECT_TRUE(orc->Master.is(master.get()));
}

TEST_F(EngineSlaves, ASlaveLevelRaisesTheMaximumAndTheSlaveHealsHalfWay) {
  // A skeleton of 100 HP at slave level 2 may have 200: it starts with 150.
  TBaseObject* skeleton = master->MakeSlave("Skeleton", 1, 2, 5, 600);
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(+skeleton->WAbility.MaxHP, 200);
  EXPECT_EQ(+skeleton->WAbility.HP, 150);
}

TEST_F(EngineSlaves, ACopyOfAModelElsewhereIsMadeBesideItsMaster) {
  TEnvirnoment* other = add_map("other", 20, 20);
  TAnimalObject model;
  model.sCharName = "Far";
  model.Ability.MaxHP = 90;
  model.WAbility = model.Ability;
  place(&model, other, 5, 5);
  TBaseObject* copy = master->MakePlayMonsterSlave(&model, "Far2", 1, 600);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->PEnvir, field);
  EXPECT_EQ(copy->sMapName.str(), "field");
  EXPECT_TRUE(on_cell(copy, 30, 31));
  EXPECT_EQ(+copy->WAbility.MaxHP, 90);
  other->DeleteFromMap(5, 5, &model);
}

}  // namespace
