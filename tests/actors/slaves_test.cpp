// Making a slave in front of its master, each kind within its own limit, and the binding: the
// service time, the slave levels, the half-way heal and the name colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/world_port.h"
#include "world_fixture.h"

namespace {

// A world whose spawns stand a creature on the asked cell, as the test sets it up, and remember
// what was asked.
struct SpawningWorld : WorldPort {
  // One recorded request. model stays null for a monster asked for by name and holds the model for
  // a copy, so a test can tell which call was made.
  struct Ask {
    TEnvirnoment* envir;
    int32_t x, y;
    std::string name;
    TBaseObject* model;
  };
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  TBaseObject* SpawnMonsterByName(TEnvirnoment* Envir, int32_t nX, int32_t nY, std::string_view sMonName) override {
    // Recorded before make gets the chance to refuse, so a refused spawn still counts in asks.
    asks.push_back({Envir, nX, nY, std::string(sMonName), nullptr});
    return make(Envir, nX, nY, kSlaveKindMonster);
  }
  TBaseObject* SpawnPlayMonster(TBaseObject* Model, TEnvirnoment* Envir, int32_t nX, int32_t nY,
                                std::string_view sName) override {
    asks.push_back({Envir, nX, nY, std::string(sName), Model});
    return make(Envir, nX, nY, kSlaveKindCopy);
  }
  // Returns null when refusing or without a map. Otherwise the creature is placed on the cell and
  // kept in made, and the returned pointer lasts until its entry there is erased.
  TBaseObject* make(TEnvirnoment* envir, int32_t x, int32_t y, int32_t kind) {
    if (refuse || !envir) return nullptr;
    auto m = std::make_unique<TestMonster>();
    m->nActorKind = kind;
    m->Ability.MaxHP = max_hp;
    m->WAbility = m->Ability;
    // HP has to be set after the copy from Ability, which would overwrite it.
    m->WAbility.HP = hp;
    m->PEnvir = envir;
    m->sMapName = envir->sMapName;
    m->nCurrX = x;
    m->nCurrY = y;
    EXPECT_TRUE(envir->AddToMap(x, y, m.get()));
    made.push_back(std::move(m));
    return made.back().get();
  }

  bool refuse = false;
  uint16_t hp = 50, max_hp = 50;
  std::vector<Ask> asks;
  // Owns the creatures. Erasing an entry destroys the creature, which is how the limit test makes
  // a slave disappear.
  std::vector<std::unique_ptr<TBaseObject>> made;
};

class SlaveMaking : public WorldTest {
protected:
  SlaveMaking() {
    map = add_map("field", 40, 40);
    master = spawn<TestPlayer>(map, 10, 10, "Boss");
    master->btDirection = 2;  // facing east: the cell in front is (11, 10)
    set_world_port(&world);
  }
  // The installed port points at the member world, so it is taken out here while world still
  // exists.
  ~SlaveMaking() override { set_world_port(nullptr); }

  SpawningWorld world;
  TEnvirnoment* map = nullptr;
  TestPlayer* master = nullptr;
};

TEST_F(SlaveMaking, AMonsterIsMadeInFrontAndBoundToItsMaster) {
  // Spawned before the slave is made, so that it is there to receive the slave's name colour
  // message.
  auto* watcher = spawn<TestPlayer>(map, 12, 12, "Watcher");
  TBaseObject* slave = master->MakeSlave("Skeleton", 3, 1, 5, 600);
  ASSERT_NE(slave, nullptr);
  ASSERT_EQ(world.asks.size(), 1u);
  EXPECT_EQ(world.asks[0].envir, map);
  EXPECT_EQ(world.asks[0].x, 11);
  EXPECT_EQ(world.asks[0].y, 10);
  EXPECT_EQ(world.asks[0].name, "Skeleton");
  EXPECT_TRUE(slave->Master.is(master));
  EXPECT_EQ(slave->dwMasterRoyaltyTick, clock.tick_ms() + 600'000);
  EXPECT_EQ(slave->btSlaveMakeLevel, 3);
  EXPECT_EQ(slave->btSlaveExpLevel, 1);
  ASSERT_EQ(master->SlaveList.size(), 1u);
  EXPECT_TRUE(master->SlaveList[0].is(slave));
  EXPECT_EQ(of(drain(watcher), RM_CHANGENAMECOLOR).size(), 1u);
}

// The heal is (MaxHP - HP) / 2 in whole numbers: 100 of 300 lacks 200 and ends at 200, and 0 of 5
// gains 2.
TEST_F(SlaveMaking, ABoundSlaveHealsHalfOfWhatItLacksAndServesItsTimeInSixtyFourBits) {
  struct Case {
    uint16_t hp, max_hp;
    int32_t seconds;
    int64_t now;
    uint16_t bound_hp;
  };
  const Case cases[] = {
      {100, 300, 600, 1'000'000'000, 200},
      {100, 301, 600, 1'000'000'000, 200},  // half of 201, rounded down
      {0, 5, 600, 1'000'000'000, 2},
      {300, 300, 600, 1'000'000'000, 300},
      {10, 20, 864000, 4'294'000'000, 15},  // the summons' ten days, past the 32-bit tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hp << " of " << c.max_hp);
    clock.set_tick(c.now);
    auto* slave = spawn<TestMonster>(map, 20, 20, "Pet");
    slave->Ability.MaxHP = c.max_hp;
    slave->WAbility = slave->Ability;
    slave->WAbility.HP = c.hp;
    slave->BindToMaster(master, c.seconds, 0, 0);
    EXPECT_EQ(+slave->WAbility.HP, c.bound_hp);
    // In the last row 4'294'000'000 + 864'000'000 gives 5'158'000'000, more than 32 bits can hold.
    EXPECT_EQ(slave->dwMasterRoyaltyTick, c.now + int64_t{c.seconds} * 1000);
    EXPECT_TRUE(master->SlaveList.empty());  // the binding leaves the list to its caller
    // Frees the cell, since the next row spawns its pet on the same one.
    map->DeleteFromMap(20, 20, slave);
  }
}

TEST_F(SlaveMaking, EachKindIsCountedAgainstItsOwnLimit) {
  ASSERT_NE(master->MakeSlave("Skeleton", 0, 0, 1, 600), nullptr);
  EXPECT_EQ(master->MakeSlave("Skeleton", 0, 0, 1, 600), nullptr);
  EXPECT_EQ(world.asks.size(), 1u);  // a full count asks the world for nothing
  // The single place for monsters is already taken here, so a success shows that copies have a
  // count of their own.
  TBaseObject* copy = master->MakePlayMonsterSlave(master, "Boss2", 1, 600);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(world.asks.back().model, master);
  EXPECT_EQ(master->MakePlayMonsterSlave(master, "Boss3", 1, 600), nullptr);
  EXPECT_EQ(master->SlaveList.size(), 2u);
  EXPECT_EQ(master->CountSlavesOfKind(kSlaveKindMonster), 1);
  EXPECT_EQ(master->CountSlavesOfKind(kSlaveKindCopy), 1);
  // A slave that is gone no longer counts.
  world.made.erase(world.made.begin());
  // The first entry of made was the skeleton; with it destroyed, the monster count is below its
  // limit of 1 again although the copy still lives.
  EXPECT_NE(master->MakeSlave("Skeleton", 0, 0, 1, 600), nullptr);
}

// 300 is 0x12C, whose low byte is 0x2C or 44; 0x12345 leaves 0x45.
TEST_F(SlaveMaking, ACopyTakesTheLowBytesOfItsMastersLevelAndExperienceForTheNextLevel) {
  master->Ability.Level = 300;
  master->Ability.MaxExp = 0x12345;
  TBaseObject* copy = master->MakePlayMonsterSlave(master, "Boss2", 1, 864000);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->btSlaveMakeLevel, 300 & 0xFF);
  EXPECT_EQ(copy->btSlaveExpLevel, 0x45);
  EXPECT_TRUE(copy->Master.is(master));
}

TEST_F(SlaveMaking, NothingMadeOrNoWorldMakesNoSlave) {
  world.refuse = true;
  EXPECT_EQ(master->MakeSlave("Nobody", 0, 0, 5, 600), nullptr);
  EXPECT_EQ(master->MakePlayMonsterSlave(master, "Boss2", 5, 600), nullptr);
  EXPECT_TRUE(master->SlaveList.empty());
  world.refuse = false;
  // From here no request can reach world, so the final count of 2 comes from the two refused
  // spawns above.
  set_world_port(nullptr);
  EXPECT_EQ(master->MakeSlave("Skeleton", 0, 0, 5, 600), nullptr);
  EXPECT_EQ(master->MakePlayMonsterSlave(master, "Boss2", 5, 600), nullptr);
  EXPECT_TRUE(master->SlaveList.empty());
  EXPECT_EQ(world.asks.size(), 2u);
}

}  // namespace
