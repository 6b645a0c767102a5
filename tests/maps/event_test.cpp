// Map events run by the event manager: lifetimes and the closed list, burning ground, stone
// piles, safe-zone rings, lookups, and the fire's owner rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"

namespace {

// An actor that can own a fire: it stands on a map of its own choosing, harms whom the test says
// and records every burn it sends.
struct FireOwner : FakeActor {
  explicit FireOwner(uint8_t race = 0) : FakeActor(race) {}
  TEnvirnoment* MapEnvir() const override { return envir; }
  std::string_view MapEnvirName() const override { return map_name; }
  bool MapIsInvincible() const override { return invincible; }
  bool MapMayHarm(MapActor* target) override {
    for (MapActor* a : harms)
      if (a == target) return true;
    return false;
  }
  void MapSendBurn(MapActor* target, int32_t nDamage) override { burns.push_back({target, nDamage}); }

  TEnvirnoment* envir = nullptr;
  std::string map_name;
  bool invincible = false;
  std::vector<MapActor*> harms;
  std::vector<std::pair<MapActor*, int32_t>> burns;
};

class EventTest : public ::testing::Test {
protected:
  EventTest() : guard_(clock) {
    ResetConfigToDefaults();
    envir.sMapName = "fire";
    other.sMapName = "other";
    EXPECT_TRUE(envir.AllocCells(30, 30));
    EXPECT_TRUE(other.AllocCells(30, 30));
    owner.envir = &envir;
    owner.map_name = "fire";
  }
  ~EventTest() override {
    manager.reset();  // the events leave their cells before the maps go
    ResetConfigToDefaults();
  }

  TEvent* add(TEvent* event) {
    manager->AddEvent(event);
    return event;
  }
  // Advances the clock and runs the manager once.
  void run_after(int64_t ms) {
    clock.advance(ms);
    manager->Run();
  }

  FakeClock clock;
  TEnvirnoment envir;
  TEnvirnoment other;
  FireOwner owner;
  std::unique_ptr<TEventManager> manager = std::make_unique<TEventManager>();

private:
  ScopedClock guard_;
};

TEST_F(EventTest, AnEventClosesAfterItsLifetimeAndIsFreedLater) {
  TEvent* event = add(new TEvent(&envir, 4, 4, ET_DIGOUT, 1000, true));
  const ObjectId id = event->Ident();
  ASSERT_EQ(envir.EventAt(4, 4), event);
  run_after(600);  // run, but still alive
  EXPECT_EQ(manager->EventList.Count(), 1);
  run_after(501);  // the next run, 1101 ms after its start: closed
  EXPECT_EQ(manager->EventList.Count(), 0);
  ASSERT_EQ(manager->ClosedEventList.Count(), 1);
  EXPECT_EQ(envir.EventAt(4, 4), nullptr);
  EXPECT_TRUE(event->boClosed);
  EXPECT_EQ(event->PEnvir, nullptr);
  // Whoever remembers it finds it closed until 300,000 ms have passed, then nothing.
  run_after(TEventManager::kClosedKeepTime);
  EXPECT_EQ(Identities().FindAs<TEvent>(id, ObjectKind::Event), event);
  run_after(1);
  EXPECT_EQ(manager->ClosedEventList.Count(), 0);
  EXPECT_EQ(Identities().FindAs<TEvent>(id, ObjectKind::Event), nullptr);
}

TEST_F(EventTest, EventsRunOnlyEvery500Ms) {
  TEvent* event = add(new TEvent(&envir, 4, 4, ET_DIGOUT, 700, true));
  run_after(500);  // not more than 500 ms since it was made: not run
  EXPECT_FALSE(event->boClosed);
  run_after(250);  // 750 ms: runs and is over
  EXPECT_TRUE(event->boClosed);
}

TEST_F(EventTest, ABurningGroundBurnsAtOnceThenEvery3000MsOnlyWhomItsOwnerMayHarm) {
  FakeActor enemy(0), friend_(0), dead(0);
  dead.dead = true;
  for (FakeActor* a : {&enemy, &friend_, &dead}) ASSERT_TRUE(envir.AddToMap(6, 6, a));
  owner.harms = {&enemy, &dead};
  auto* fire = static_cast<TFireBurnEvent*>(add(new TFireBurnEvent(&owner, 6, 6, ET_FIRE, 60000, 25)));
  EXPECT_EQ(fire->PEnvir, &envir);
  EXPECT_EQ(fire->OwnBaseObject, owner.id);
  EXPECT_EQ(envir.EventAt(6, 6), fire);

  run_after(501);  // the first run burns
  ASSERT_EQ(owner.burns.size(), 1u);
  EXPECT_EQ(owner.burns[0].first, &enemy);
  EXPECT_EQ(owner.burns[0].second, 25);
  for (int i = 0; i < 5; ++i) run_after(501);  // 2505 ms after the burn: nothing more
  EXPECT_EQ(owner.burns.size(), 1u);
  run_after(501);  // 3006 ms
  EXPECT_EQ(owner.burns.size(), 2u);
}

TEST_F(EventTest, APlayersFireGoesOutWhenThePlayerChangesMap) {
  auto* fire = add(new TFireBurnEvent(&owner, 6, 6, ET_FIRE, 60000, 10));
  run_after(501);
  EXPECT_FALSE(fire->boClosed);
  owner.envir = &other;
  owner.map_name = "other";
  run_after(501);
  EXPECT_TRUE(fire->boClosed);
  EXPECT_EQ(fire->OwnBaseObject, 0u);
  EXPECT_EQ(envir.EventAt(6, 6), nullptr);
}

TEST_F(EventTest, AFireKeepsBurningForAnInvincibleOwnerAMonsterOrWithTheSettingOff) {
  struct Case {
    uint8_t race;
    bool invincible;
    bool extinguish;
  };
  for (const Case c : {Case{0, true, true}, Case{80, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE(int(c.race));
    FireOwner o(c.race);
    o.envir = &envir;
    o.map_name = "fire";
    o.invincible = c.invincible;
    Config.boChangeMapFireExtinguish = c.extinguish;
    TFireBurnEvent fire(&o, 6, 6, ET_FIRE, 60000, 10);
    o.envir = &other;
    o.map_name = "other";
    fire.Run();
    EXPECT_FALSE(fire.boClosed);
    EXPECT_EQ(fire.OwnBaseObject, o.id);
    fire.Close();
  }
}

TEST_F(EventTest, ADeadOwnerIsForgottenAndTheFireBurnsOnWithoutOne) {
  FakeActor enemy(0);
  ASSERT_TRUE(envir.AddToMap(6, 6, &enemy));
  owner.harms = {&enemy};
  owner.dead = true;
  auto* fire = add(new TFireBurnEvent(&owner, 6, 6, ET_FIRE, 60000, 10));
  run_after(501);  // burns while the owner is still known, then forgets it
  EXPECT_EQ(fire->OwnBaseObject, 0u);
  EXPECT_FALSE(fire->boClosed);
  EXPECT_EQ(owner.burns.size(), 1u);
  run_after(3001);
  EXPECT_EQ(owner.burns.size(), 1u);  // nobody to burn for
}

TEST_F(EventTest, AStonePileStopsAtLevelFive) {
  TPileStones pile(&envir, 8, 8, ET_PILESTONES, 300000);
  EXPECT_EQ(pile.nEventParam, 1);
  EXPECT_EQ(pile.boVisible, 1);
  for (int i = 0; i < 10; ++i) pile.AddStone();
  EXPECT_EQ(pile.nEventParam, TPileStones::kMaxLevel);
  pile.Close();
}

TEST_F(EventTest, ASafeZoneEventNeverCloses) {
  TEvent* safe = add(new TSafeEvent(&envir, 9, 9, 1));
  for (int i = 0; i < 100; ++i) run_after(3600000);  // a hundred hours
  EXPECT_FALSE(safe->boClosed);
  EXPECT_EQ(manager->EventList.Count(), 1);
  EXPECT_EQ(envir.EventAt(9, 9), safe);
}

TEST_F(EventTest, TheStartPointsRingTheirSafeZoneWithEventsOfTheManager) {
  TMapManager maps;
  auto* ring = new TEnvirnoment;
  ring->sMapName = "ring";
  ASSERT_TRUE(ring->AllocCells(20, 20));
  maps.Add(ring);
  maps.MakeSafeZoneEvents({{"RING", 10, 10, 1, 7}}, [&](TEvent* e) { manager->AddEvent(e); });
  ASSERT_EQ(manager->EventList.Count(), 8);  // the border of the 3 x 3 square
  EXPECT_EQ(ring->EventAt(10, 10), nullptr);
  EXPECT_NE(dynamic_cast<TSafeEvent*>(ring->EventAt(9, 9)), nullptr);
  manager.reset();
}

TEST_F(EventTest, FindEventAndCountEventsNear) {
  FireOwner second;
  second.envir = &envir;
  add(new TFireBurnEvent(&owner, 5, 5, ET_FIRE, 60000, 1));
  add(new TFireBurnEvent(&owner, 7, 5, ET_FIRE, 60000, 1));
  add(new TFireBurnEvent(&second, 5, 6, ET_FIRE, 60000, 1));
  TEvent* pile = add(new TPileStones(&envir, 5, 5, ET_PILESTONES, 60000));
  EXPECT_EQ(manager->FindEvent(&envir, 5, 5, ET_PILESTONES), pile);
  EXPECT_EQ(manager->FindEvent(&other, 5, 5, ET_PILESTONES), nullptr);
  EXPECT_EQ(manager->FindEvent(&envir, 6, 5, ET_PILESTONES), nullptr);
  EXPECT_EQ(manager->CountEventsNear(&owner, 5, 5, 1, ET_FIRE), 1);
  EXPECT_EQ(manager->CountEventsNear(&owner, 6, 5, 1, ET_FIRE), 2);
  EXPECT_EQ(manager->CountEventsNear(&second, 6, 5, 1, ET_FIRE), 1);
  EXPECT_EQ(manager->CountEventsNear(&owner, 6, 5, 1, ET_PILESTONES), 0);
}

TEST_F(EventTest, FreeingTheManagerTakesItsOpenEventsOffTheirCells) {
  add(new TEvent(&envir, 3, 3, ET_DIGOUT, 60000, true));
  manager.reset();
  EXPECT_EQ(envir.EventAt(3, 3), nullptr);
}

}  // namespace
