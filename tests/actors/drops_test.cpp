// What falls at a death: worn items (vanishing, kept, protected, by chance), the bag within the
// drop limits, gold as piles, and what stays where it was when the map can take no more.
#include <string>
#include <vector>

#include "death_fixture.h"
#include "platform/gbk.h"
#include "shared/envir_lists.h"

namespace {

// Adds a worn outfit and serial readers to the death fixture. A test makes an actor, dresses it
// with wear() or fills its bag, calls a drop method or Die(), and compares the serials on the
// ground with those still worn or carried. The drop limits and the take-off list are global, so
// the destructor empties them.
class DropsTest : public DeathTest {
protected:
  DropsTest() {
    charm = items.add_marked("Charm", 8, true);  // vanishes at death
    ring = items.add_marked("Ring", 2);           // stays worn
  }
  ~DropsTest() override {
    // The list holds plain pointers to TMonDrop records that the tests allocate, so they are
    // deleted here before Clear() forgets them.
    ScopedLock guard(MonDropLimitList.lock());
    for (int i = 0; i < MonDropLimitList.Count(); ++i) delete static_cast<TMonDrop*>(MonDropLimitList.Objects(i));
    MonDropLimitList.Clear();
    // The entries of this list carry integers, not records, so clearing it is enough.
    ScopedLock take_off(DisableTakeOffList.lock());
    DisableTakeOffList.Clear();
  }
  // Worn: a weapon, a helmet, a vanishing charm and a ring that stays.
  void wear(TBaseObject* a) {
    // The serials 1 to 4 are fixed, and the expectations below rely on them: 1 and 2 can fall, 3
    // vanishes, 4 stays.
    a->UseItems[kWeaponSlot] = item(sword, 1);
    a->UseItems[4] = item(helmet, 2);
    a->UseItems[5] = item(charm, 3);
    a->UseItems[6] = item(ring, 4);
  }
  static std::vector<int32_t> worn_serials(const TBaseObject* a) {
    std::vector<int32_t> out;
    // Serials come out in slot order, and a slot whose wStdIdx is 0 counts as empty.
    for (const TUserItem& u : a->UseItems)
      if (u.wStdIdx != 0) out.push_back(u.MakeIndex);
    return out;
  }
  static std::vector<int32_t> bag_serials(const TBaseObject* a) {
    std::vector<int32_t> out;
    for (int i = 0; i < a->ItemList.Count(); ++i) out.push_back(a->ItemList[i]->MakeIndex);
    return out;
  }
  // Returns the items of the first drop-list message. Without such a message the result is an
  // empty vector, so a comparison with a filled list fails instead of crashing.
  static std::vector<TDroppedItem> drop_list(TBaseObject* a) {
    for (auto& m : take_messages(a))
      if (m.wIdent == RM_DROPITEMLIST)
        if (auto* list = dynamic_cast<TDropItemList*>(m.Payload.get())) return list->Items;
    return {};
  }
  static std::vector<std::string> names_of(const std::vector<TDroppedItem>& list) {
    std::vector<std::string> out;
    // An entry reads like "Sword:1", so one comparison checks both name and serial.
    for (const auto& d : list) out.push_back(d.sName + ":" + std::to_string(d.nMakeIndex));
    return out;
  }
  int charm = 0, ring = 0;
};

TEST_F(DropsTest, AMonsterLosesEveryWornItemButTheVanishedAndTheKeptToItsKiller) {
  Mortal* deer = make(RC_MONSTER, "Deer", 30, 30);
  wear(deer);
  deer->DropUseItems(&killer);
  EXPECT_EQ(ground_serials(), (std::vector<int32_t>{1, 2}));
  for (const TMapItem* it : ground()) EXPECT_EQ(it->Owner, killer.Ident());
  // The charm is gone; the ring stays worn rather than lying on the ground as well.
  EXPECT_EQ(worn_serials(deer), std::vector<int32_t>{4});
  const auto log = TakeGameDataLog();
  // The charm, serial 3, never reaches the ground; the game log is where its loss can be seen.
  EXPECT_NE(std::find(log.begin(), log.end(), "16\tfield\t30\t30\tDeer\tCharm\t3\t0\t0"), log.end());
}

TEST_F(DropsTest, ProtectingItemsAndAMasterKeepEveryWornItem) {
  // Three independent reasons to keep everything: two flags of the worn effects, and having a
  // master. Each actor has just one of them.
  Mortal* guarded = make(RC_MONSTER, "Guarded", 30, 30);
  guarded->WornEffects.boDropUseItem = 1;
  Mortal* charmed = make(RC_MONSTER, "Charmed", 32, 30);
  charmed->WornEffects.boDeathItemsItem = 1;
  Mortal* slave = make(RC_MONSTER, "Slave", 34, 30);
  slave->Master = &killer;
  for (Mortal* m : {guarded, charmed, slave}) {
    wear(m);
    m->DropUseItems(&killer);
    EXPECT_EQ(worn_serials(m), (std::vector<int32_t>{1, 2, 3, 4})) << m->sCharName.str();
  }
  EXPECT_TRUE(ground().empty());
}

TEST_F(DropsTest, AHeroDropsByItsChanceSkipsWhatCannotBeTakenOffAndTellsItsMaster) {
  {
    ScopedLock guard(DisableTakeOffList.lock());
    // The entry carries the item's index counted from zero, while wStdIdx counts from one because
    // 0 marks an empty slot; hence helmet - 1.
    DisableTakeOffList.AddObjectInt("Helmet", helmet - 1);
  }
  Mortal* hero = make(RC_HEROOBJECT, "Hero", 30, 30);
  hero->Master = &killer;
  wear(hero);
  hero->UseItems[7] = item(potion, 5);
  random.asked.clear();
  random.values = {0, 0, 0, 4};  // the weapon, the helmet and the ring pass, the potion does not
  hero->DropUseItems(nullptr);
  // Five items are worn but four draws are made: the charm vanishes without one.
  EXPECT_EQ(random.asked, (std::vector<int32_t>{30, 30, 30, 30}));  // the ring is tried too, and stays
  EXPECT_EQ(ground_serials(), std::vector<int32_t>{1});
  // The helmet passed its draw but may not be taken off, so it stays with the ring and with the
  // potion that missed on 4.
  EXPECT_EQ(worn_serials(hero), (std::vector<int32_t>{2, 4, 5}));
  // The list names the vanished charm as well as the fallen sword.
  EXPECT_EQ(names_of(drop_list(hero)), (std::vector<std::string>{"Charm:3", "Sword:1"}));
  // A red hero uses the red rate; a player-like monster its own.
  hero->nPkPoint = 300;
  random.asked.clear();
  hero->DropUseItems(nullptr);
  // The first draw is enough to show the rate: its range is now 15 instead of 30.
  EXPECT_EQ(random.asked.front(), 15);
  Mortal* copy = make(RC_PLAYMOSTER, "Copy", 34, 30);
  copy->own_drop_rate = 7;
  wear(copy);
  random.asked.clear();
  copy->DropUseItems(nullptr);
  EXPECT_EQ(random.asked.front(), 7);
}

TEST_F(DropsTest, AWornItemTheMapCannotTakeStaysWornAndIsLogged) {
  Mortal* deer = make(RC_MONSTER, "Deer", 30, 30);
  crowd_around(30, 30, 4);  // with the deer's own entry the cell is full
  deer->UseItems[kWeaponSlot] = item(sword, 1);
  deer->DropUseItems(&killer);
  // A refused item must not be lost: it remains in its slot, and the main log names holder, item,
  // serial and place.
  EXPECT_EQ(worn_serials(deer), std::vector<int32_t>{1});
  EXPECT_TRUE(logged(TakeMainLog(), "Drop refused by the map: Deer keeps Sword 1 at field 30:30"));
}

TEST_F(DropsTest, TheBagFallsFromItsLastItemWithinTheDropLimits) {
  {
    ScopedLock guard(MonDropLimitList.lock());
    // The fixture's destructor deletes this record, so the test must not.
    auto* limit = new TMonDrop;
    limit->sItemName = "Potion";
    limit->nCountLimit = 1;
    MonDropLimitList.AddObject("Potion", limit);
  }
  Mortal* deer = make(RC_MONSTER, "Deer", 30, 30);
  give_bag(deer, {{potion, 1}, {sword, 2}, {potion, 3}});
  deer->ScatterBagItems(&killer);
  // Walked from the last: potion 3 uses up the limit, potion 1 stays.
  EXPECT_EQ(ground_serials(), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(bag_serials(deer), std::vector<int32_t>{1});
  const auto* limit = static_cast<const TMonDrop*>(MonDropLimitList.Objects(0));
  EXPECT_EQ(limit->nDropCount, 1);
  // Potion 1, held back by the limit, is counted separately. The sword has no entry in the list
  // and falls freely.
  EXPECT_EQ(limit->nNoDropCount, 1);
  for (const TMapItem* it : ground()) EXPECT_EQ(it->Owner, killer.Ident());
}

TEST_F(DropsTest, ABagItemTheMapCannotTakeStaysInTheBagAndCountsNoDrop) {
  {
    ScopedLock guard(MonDropLimitList.lock());
    auto* limit = new TMonDrop;
    limit->nCountLimit = 5;
    MonDropLimitList.AddObject("Potion", limit);
  }
  Mortal* deer = make(RC_MONSTER, "Deer", 30, 30);
  // Three pieces of junk and the deer leave one place. The sword is last in the bag and takes it,
  // so potion 1 finds none.
  crowd_around(30, 30, 3);
  give_bag(deer, {{potion, 1}, {sword, 2}});
  deer->ScatterBagItems(&killer);
  EXPECT_EQ(ground_serials(), (std::vector<int32_t>{0, 0, 0, 2}));  // the junk and the sword
  EXPECT_EQ(bag_serials(deer), std::vector<int32_t>{1});
  // The limit of 5 was not what held the potion back. The count stays 0 because an item counts as
  // dropped only once the map has taken it.
  EXPECT_EQ(static_cast<const TMonDrop*>(MonDropLimitList.Objects(0))->nDropCount, 0);
  EXPECT_TRUE(logged(TakeMainLog(), "Deer keeps Potion 1"));
}

TEST_F(DropsTest, AHeroScattersItsBagByItsChanceUnlessItsItemsProtectIt) {
  Mortal* hero = make(RC_HEROOBJECT, "Hero", 30, 30);
  give_bag(hero, {{potion, 1}, {sword, 2}, {helmet, 3}});
  random.asked.clear();
  random.values = {0, 1, 0};  // helmet, sword, potion in that order
  hero->ScatterBagItems(nullptr);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{3, 3, 3}));
  // The draw of 1 belongs to the sword, the middle item, which therefore stays.
  EXPECT_EQ(bag_serials(hero), std::vector<int32_t>{2});
  EXPECT_EQ(names_of(drop_list(hero)), (std::vector<std::string>{"Helmet:3", "Potion:1"}));
  // Red enough, it loses everything; a protecting item keeps it all.
  hero->nPkPoint = 200;
  random.asked.clear();
  hero->ScatterBagItems(nullptr);
  // No draw at all is made at 200 points, so the sword left over from the first call goes too.
  EXPECT_TRUE(random.asked.empty());
  EXPECT_TRUE(bag_serials(hero).empty());
  give_bag(hero, {{potion, 4}});
  // The hero is still at 200 points here, so this also shows that protection wins over redness.
  hero->WornEffects.boScatterBagItem = 1;
  hero->ScatterBagItems(nullptr);
  EXPECT_EQ(bag_serials(hero), std::vector<int32_t>{4});
}

TEST_F(DropsTest, GoldFallsAsAtMostSeventeenPilesOfTheConfiguredSize) {
  victim.nGold = 40000;
  // Empties the queue first, so that the count at the end covers this drop alone.
  drain(&victim);
  victim.DropGoldPiles(&killer);
  const auto piles = ground();
  ASSERT_EQ(piles.size(), 17u);
  for (const TMapItem* p : piles) {
    EXPECT_EQ(p->nCount, 2000);
    EXPECT_EQ(p->Owner, killer.Ident());
  }
  // 40000 would make 20 piles of 2000. The cap of 17 lets 34000 fall and leaves 6000 in the purse.
  EXPECT_EQ(victim.nGold, 40000 - 17 * 2000);
  // One message reports the new purse, not one for each pile.
  EXPECT_EQ(messages_of(drain(&victim), RM_GOLDCHANGED).size(), 1u);
}

TEST_F(DropsTest, OnACrowdedSpotThePileThatFindsNoRoomGoesBackAndTheDroppingStops) {
  Mortal* deer = make(RC_MONSTER, "Deer", 30, 30);
  crowd_around(30, 30, 3);  // room for one more object
  deer->nGold = 4500;
  deer->DropGoldPiles(&killer);
  ASSERT_EQ(ground().size(), 4u);  // three pieces of junk and one pile
  // The first 2000 lands and the second finds no room and is returned: 4500 - 2000 = 2500. The
  // last 500 is not tried.
  EXPECT_EQ(deer->nGold, 2500);
  EXPECT_TRUE(logged(TakeMainLog(), "Deer keeps gold 2000"));
}

TEST_F(DropsTest, AMonstersGoldThatTheKillersPurseCannotTakeFallsAsPiles) {
  killer.nGold = Config.nHumanMaxGold - 100;
  Mortal* deer = monster_hit_by(&killer);
  deer->nGold = 4100;
  deer->Die();
  // The purse has room for 100, but the 4100 is not split to fill it; the whole sum falls as 2000,
  // 2000 and 100.
  EXPECT_EQ(killer.nGold, Config.nHumanMaxGold - 100);
  std::vector<int32_t> piles;
  for (const TMapItem* it : ground()) piles.push_back(it->nCount);
  // Sorted so that the test does not depend on the order in which the map lists the piles.
  std::sort(piles.begin(), piles.end());
  EXPECT_EQ(piles, (std::vector<int32_t>{100, 2000, 2000}));
  EXPECT_EQ(deer->nGold, 0);
}

TEST_F(DropsTest, ASlaveThatServedItsMasterDropsNothing) {
  Mortal* skeleton = make(RC_MONSTER, "Skeleton", 30, 30);
  skeleton->Master = &killer;
  skeleton->WAbility.HP = 50;
  skeleton->Run();  // a slave's turn marks it to drop nothing
  wear(skeleton);
  give_bag(skeleton, {{potion, 9}});
  skeleton->nGold = 100;
  skeleton->SetLastHiter(&victim);
  skeleton->Die();
  EXPECT_TRUE(ground().empty());
  // The bag is left as it was, not emptied without a drop.
  EXPECT_EQ(bag_serials(skeleton), std::vector<int32_t>{9});
  EXPECT_TRUE(victim.gained.empty());
}

TEST_F(DropsTest, APlayerLosesItsWornItemsBagAndGoldByTheSwitchesAndSomeLuck) {
  Config.boDieDropGold = true;
  wear(&victim);
  give_bag(&victim, {{potion, 7}});
  victim.nGold = 900;
  victim.Die();
  // The charm, 3, vanished and the ring, 4, stayed worn, so neither serial appears.
  EXPECT_EQ(ground_serials(), (std::vector<int32_t>{0, 1, 2, 7}));  // 0: the gold pile
  EXPECT_EQ(victim.nGold, 0);
  EXPECT_EQ(victim.duBodyLuck, -50);  // 5 x level 10
  // Nothing falls from one marked to drop nothing, or inside a fight zone.
  Mortal* spared = make(RC_PLAYOBJECT, "Spared", 40, 40);
  spared->boNoItem = 1;
  Mortal* fighter = make(RC_PLAYOBJECT, "Fighter", 44, 40);
  for (Mortal* m : {spared, fighter}) {
    wear(m);
    give_bag(m, {{potion, 8}});
    // The flag stays on for the whole map once set, so the fighter has to come second; otherwise
    // the fight zone would spare the other one as well.
    if (m == fighter) map->boFIGHT = 1;
    m->Die();
    EXPECT_EQ(bag_serials(m), std::vector<int32_t>{8});
    EXPECT_EQ(m->duBodyLuck, 0);
  }
  // Still the four objects that the victim dropped.
  EXPECT_EQ(ground().size(), 4u);
}

TEST_F(DropsTest, AnAnimalIsButcheredRatherThanLooted) {
  Mortal* deer = monster_hit_by(&killer);
  deer->boAnimal = 1;
  give_bag(deer, {{potion, 1}});
  deer->nGold = 50;
  deer->Die();
  EXPECT_TRUE(ground().empty());
  EXPECT_EQ(bag_serials(deer), std::vector<int32_t>{1});
  // The deer's 50 gold is not paid to the killer either.
  EXPECT_EQ(killer.nGold, 0);
}

}  // namespace
