// What actors see: the view refresh, its lists and their states, items on the ground, and the
// two area queries.
#include <cstdint>
#include <algorithm>

#include "maps/event.h"
#include "maps/map_item.h"
#include "support/main_log.h"
#include "world_fixture.h"

namespace {

// Fixture shared by the tests below. Each test gets a fresh map named "field" and calls the
// queries by hand, so a view list changes when the test asks for a refresh.
class ViewTest : public WorldTest {
protected:
  ViewTest() { map = add_map("field"); }

  // Ids come back in list order, so comparing the result with a vector checks the order of the
  // entries as well as who is in them.
  static std::vector<ObjectId> seen_ids(const TBaseObject* viewer) {
    std::vector<ObjectId> ids;
    for (const TVisibleBaseObject& e : viewer->VisbleActors) ids.push_back(e.BaseObject.id());
    return ids;
  }
  // Returns -1 when the viewer has no entry for the actor, which keeps "not listed" apart from the
  // VS_ states.
  static int32_t state_of(const TBaseObject* viewer, const TBaseObject* seen) {
    const TVisibleBaseObject* e = viewer->VisbleActors.find(seen->Ident());
    return e ? e->nVisibleFlag : -1;
  }
  // Puts a new item on the map and returns the pointer for later checks. The check on AddToMap
  // makes sure that the cell holds this very item. It is EXPECT rather than ASSERT because a gtest
  // ASSERT cannot be used in a function that returns a value.
  TMapItem* drop(int x, int y, const std::string& name = "Sword", uint16_t looks = 31) {
    auto* item = new TMapItem;
    item->sName = name;
    item->wLooks = looks;
    item->nCount = 1;
    EXPECT_EQ(map->AddToMap(x, y, OS_ITEMOBJECT, item), item);
    return item;
  }

  TEnvirnoment* map;
};

TEST_F(ViewTest, AMonsterWithNoPlayerOrSlaveAroundSeesNobody) {
  TestMonster* m = spawn(map, 20, 20);
  spawn(map, 21, 21);
  // Set beforehand so that the 0 checked below must come from the refresh and not from the
  // starting value.
  m->boSeesPlayer = 1;
  m->SearchViewRange();
  EXPECT_TRUE(m->VisbleActors.empty());
  EXPECT_EQ(m->boSeesPlayer, 0);
}

TEST_F(ViewTest, AMonsterSeesASlaveWithinThreeCellsAndAPlayerAnywhereInRange) {
  TestMonster* m = spawn(map, 20, 20);
  // A range of 8 takes in the slave's cell four columns away, so its absence from the first list
  // comes from the three-cell limit and not from the view range.
  m->nViewRange = 8;
  TestPlayer* owner = spawn<TestPlayer>(map, 45, 45);  // out of range
  TestMonster* slave = spawn(map, 24, 20);
  slave->Master = owner;
  m->SearchViewRange();
  EXPECT_TRUE(m->VisbleActors.empty());
  EXPECT_EQ(m->boSeesPlayer, 0);
  // Now 3 cells off in x and 3 in y. Distance is the larger of the two, so the diagonal corner
  // still counts as within three cells, and a slave alone is enough to set boSeesPlayer.
  move(slave, 23, 17);
  m->SearchViewRange();
  EXPECT_EQ(seen_ids(m), std::vector<ObjectId>{slave->Ident()});
  EXPECT_EQ(m->boSeesPlayer, 1);
  // 8 cells off in both x and y, the very corner of the view square: a player is not held to the
  // three-cell limit.
  TestPlayer* hunter = spawn<TestPlayer>(map, 28, 12);
  move(slave, 16, 20);  // four cells west
  m->SearchViewRange();
  EXPECT_EQ(seen_ids(m), std::vector<ObjectId>{hunter->Ident()});
  EXPECT_EQ(m->boSeesPlayer, 1);
}

TEST_F(ViewTest, ThoseWhoSeeEveryActor) {
  // One row per viewer: its race, the three things that can widen its sight, and whether it should
  // then list a plain monster.
  struct Case {
    const char* who;
    uint8_t race;
    bool slave, crazy, listening;
    bool sees_monster;
  };
  const Case cases[] = {
      {"a player", RC_PLAYOBJECT, false, false, false, true},
      {"a guard", RC_GUARD, false, false, false, true},
      {"an archer police", RC_ARCHERPOLICE, false, false, false, true},
      {"a monster", RC_MONSTER, false, false, false, false},
      {"a slave", RC_MONSTER, true, false, false, true},
      {"a crazed monster", RC_MONSTER, false, true, false, true},
      {"a listening archer guard", RC_ARCHERGUARD, false, false, true, true},
      {"an archer guard that does not listen", RC_ARCHERGUARD, false, false, false, false},
  };
  // The owner stands 30 cells from the viewers, so a row cannot pass because a player is in view.
  TestPlayer* owner = spawn<TestPlayer>(map, 0, 0);
  for (const Case& c : cases) {
    TestMonster* viewer = spawn(map, 30, 30);
    viewer->btRaceServer = c.race;
    if (c.slave) viewer->Master = owner;
    viewer->boCrazyMode = c.crazy;
    viewer->boHearBroadcast = c.listening;
    // 3 cells off in x and 4 in y: inside the view square but outside the three-cell limit, and
    // without a master, so a viewer lists it only if it sees every actor.
    TestMonster* other = spawn(map, 33, 34);
    viewer->SearchViewRange();
    EXPECT_EQ(viewer->VisbleActors.find(other->Ident()) != nullptr, c.sees_monster) << c.who;
    // Both actors leave the map before the next row, so each viewer meets just its own
    // counterpart.
    map->DeleteFromMap(30, 30, viewer);
    map->DeleteFromMap(33, 34, other);
  }
}

TEST_F(ViewTest, UnseenObserversGhostsAndActorsBeyondTheRangeAreNeverListed) {
  TestPlayer* viewer = spawn<TestPlayer>(map, 20, 20);
  TestPlayer* unseen = spawn<TestPlayer>(map, 21, 20);
  unseen->boUnseen = 1;
  TestPlayer* observer = spawn<TestPlayer>(map, 22, 20);
  observer->boObserverMode = 1;
  TestPlayer* ghost = spawn<TestPlayer>(map, 23, 20);
  ghost->boGhost = 1;
  spawn<TestPlayer>(map, 26, 20);  // six cells: beyond the default range of 5
  TestPlayer* edge = spawn<TestPlayer>(map, 25, 15);
  // The second pass repeats the check on a list that is already filled, where entries are updated
  // rather than created.
  for (int pass = 0; pass < 2; ++pass) {
    viewer->SearchViewRange();
    // The viewer lists itself. The edge player is 5 cells off in x and in y, so the corner of the
    // square belongs to the range.
    EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{viewer->Ident(), edge->Ident()}));
  }
}

TEST_F(ViewTest, EntriesKeepTheOrderTheyCameInAndTheirStatesSayWhatIsNew) {
  TestPlayer* viewer = spawn<TestPlayer>(map, 20, 20);
  TestMonster* a = spawn(map, 18, 22);
  TestMonster* b = spawn(map, 19, 18);
  TestMonster* c = spawn(map, 22, 19);
  viewer->SearchViewRange();
  // The square is walked x outer, y inner.
  EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{a->Ident(), b->Ident(), viewer->Ident(), c->Ident()}));
  for (TBaseObject* x : {static_cast<TBaseObject*>(a), static_cast<TBaseObject*>(b), static_cast<TBaseObject*>(c)})
    EXPECT_EQ(state_of(viewer, x), VS_NEW);
  map->DeleteFromMap(b->nCurrX, b->nCurrY, b);
  // The corner cell (15, 15) is the first one the walk visits, yet the entry must land at the end:
  // newcomers are appended, not sorted into walk order.
  TestMonster* d = spawn(map, 15, 15);
  viewer->SearchViewRange();
  EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{a->Ident(), viewer->Ident(), c->Ident(), d->Ident()}));
  EXPECT_EQ(state_of(viewer, a), VS_SEEN);
  EXPECT_EQ(state_of(viewer, c), VS_SEEN);
  EXPECT_EQ(state_of(viewer, d), VS_NEW);
  // An actor that is gone loses its entry altogether; it does not stay behind with another state.
  EXPECT_EQ(state_of(viewer, b), -1);
  // An actor that left its cell since the last refresh is not met again.
  const ObjectId gone = a->Ident();
  map->DeleteFromMap(a->nCurrX, a->nCurrY, a);
  viewer->SearchViewRange();
  EXPECT_EQ(viewer->VisbleActors.find(gone), nullptr);
  // The viewer, c and d remain.
  EXPECT_EQ(viewer->VisbleActors.size(), 3u);
}

// The list order is the order of first sight. A later refresh updates entries in place, even when
// the walk meets the actors in another order.
TEST_F(ViewTest, ActorsThatChangePlacesKeepTheirPlaceInTheList) {
  TestPlayer* viewer = spawn<TestPlayer>(map, 20, 20);
  TestMonster* a = spawn(map, 18, 18);
  TestMonster* b = spawn(map, 19, 19);
  TestMonster* c = spawn(map, 22, 22);
  viewer->SearchViewRange();
  const std::vector<ObjectId> listed = {a->Ident(), b->Ident(), viewer->Ident(), c->Ident()};
  ASSERT_EQ(seen_ids(viewer), listed);
  // The walk now meets c first and a last.
  move(c, 16, 16);
  // The walk order is now c (x 16), b (19), viewer (20), a (24), while the list must still read a,
  // b, viewer, c.
  move(a, 24, 24);
  viewer->SearchViewRange();
  EXPECT_EQ(seen_ids(viewer), listed);
  for (TBaseObject* x : {static_cast<TBaseObject*>(a), static_cast<TBaseObject*>(b), static_cast<TBaseObject*>(c)})
    EXPECT_EQ(state_of(viewer, x), VS_SEEN);
  map->DeleteFromMap(b->nCurrX, b->nCurrY, b);
  // Column 15 is walked first, so d is met before the others and must still be listed last, after
  // b's entry has closed up.
  TestMonster* d = spawn(map, 15, 25);
  viewer->SearchViewRange();
  EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{a->Ident(), viewer->Ident(), c->Ident(), d->Ident()}));
  EXPECT_EQ(state_of(viewer, d), VS_NEW);
  EXPECT_EQ(state_of(viewer, c), VS_SEEN);
}

// Entries are matched by id: the second cell finds the entry made at the first one and updates it
// instead of adding another.
TEST_F(ViewTest, AnActorRegisteredOnTwoCellsIsListedOnce) {
  TestPlayer* viewer = spawn<TestPlayer>(map, 20, 20);
  TestMonster* m = spawn(map, 21, 21);
  ASSERT_EQ(map->AddToMap(23, 23, m), m);  // a second entry, as a move that failed half-way leaves
  viewer->SearchViewRange();
  EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{viewer->Ident(), m->Ident()}));
  EXPECT_EQ(state_of(viewer, m), VS_SEEN);  // new, then met again in the same refresh
  viewer->SearchViewRange();
  EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{viewer->Ident(), m->Ident()}));
  EXPECT_EQ(state_of(viewer, m), VS_SEEN);
}

// Something standing on a cell that is not one of the world's actors (a stand-in of the maps).
struct CellStandIn : MapActor {
  // Registered under the Actor kind like a real actor, so a lookup by id and kind does find it;
  // what it lacks is being a TBaseObject. The cast hands over the MapActor part of the object.
  CellStandIn() : id(Identities().Register(ObjectKind::Actor, static_cast<MapActor*>(this))) {}
  ~CellStandIn() override { Identities().Unregister(id); }
  uint32_t MapActorId() const override { return id; }
  // This and the answers below describe a live, visible player. None of them gives the refresh a
  // reason to skip the entry, so its absence from the list must come from what the object is.
  uint8_t MapRace() const override { return RC_PLAYOBJECT; }
  bool MapIsGhost() const override { return false; }
  bool MapIsDead() const override { return false; }
  bool MapStands() const override { return true; }
  bool MapIsHidden() const override { return false; }
  bool MapObserverMode() const override { return false; }
  const uint32_t id;
};

TEST_F(ViewTest, WhatStandsOnACellWithoutBeingAnActorIsNeverListed) {
  TestPlayer* viewer = spawn<TestPlayer>(map, 20, 20);
  CellStandIn stand_in;
  ASSERT_EQ(map->AddToMap(21, 20, &stand_in), &stand_in);
  TestMonster* m = spawn(map, 22, 20);
  for (int pass = 0; pass < 2; ++pass) {
    viewer->SearchViewRange();
    EXPECT_EQ(seen_ids(viewer), (std::vector<ObjectId>{viewer->Ident(), m->Ident()}));
  }
  map->DeleteFromMap(21, 20, &stand_in);
}

TEST_F(ViewTest, AnOrdinaryMonsterIgnoresItemsAHeroListsThem) {
  TMapItem* sword = drop(21, 21, "Sword", 31);
  // Dropped second but listed first: the walk reaches column 18 before column 21.
  TMapItem* gold = drop(18, 20, "Gold", 112);
  TestMonster* monster = spawn(map, 20, 20);
  monster->SearchViewRange();
  EXPECT_TRUE(monster->VisbleItems.empty());
  TestMonster* hero = spawn(map, 20, 21);
  hero->btRaceServer = RC_HEROOBJECT;
  // Items are collected for this race, and an entry copies the position, name and looks next to
  // the item's id.
  hero->SearchViewRange();
  ASSERT_EQ(hero->VisbleItems.size(), 2u);
  const TVisibleMapItem& first = hero->VisbleItems[0];
  EXPECT_EQ(first.MapItem, gold->nIdent);
  EXPECT_EQ(first.nVisibleState, VS_NEW);
  EXPECT_EQ(std::make_pair(first.nX, first.nY), std::make_pair(18, 20));
  EXPECT_EQ(first.sName, "Gold");
  EXPECT_EQ(first.wLooks, 112);
  EXPECT_EQ(hero->VisbleItems[1].MapItem, sword->nIdent);
  // The entry keeps what the item was when it came into view.
  sword->sName = "Renamed";
  // The refresh finds the entry by id and moves its state from new to seen, without copying the
  // name again.
  hero->SearchViewRange();
  EXPECT_EQ(hero->VisbleItems[1].sName, "Sword");
  EXPECT_EQ(hero->VisbleItems[1].nVisibleState, VS_SEEN);
}

TEST_F(ViewTest, APlayerLikeMonsterLooksAtItemsOnlyAsSomebodysFollower) {
  drop(21, 21);
  TestPlayer* owner = spawn<TestPlayer>(map, 40, 40);
  // Whether the copy has a master, its nActorKind, and whether it should then list the item.
  struct Case {
    bool master;
    int kind;
    bool looks;
  };
  // Both conditions are needed: kind 1 without a master and kind 0 with one see nothing, while
  // kinds 1 and 2 with a master do.
  for (const Case& c : {Case{false, 1, false}, Case{true, 0, false}, Case{true, 1, true}, Case{true, 2, true}}) {
    TestMonster* copy = spawn(map, 20, 20);
    copy->btRaceServer = RC_PLAYMOSTER;
    if (c.master) copy->Master = owner;
    copy->nActorKind = c.kind;
    copy->SearchViewRange();
    EXPECT_EQ(copy->VisbleItems.size(), c.looks ? 1u : 0u) << c.master << " " << c.kind;
    map->DeleteFromMap(20, 20, copy);
  }
}

TEST_F(ViewTest, AnOldItemDisappearsWhenAHeroComesAcrossItAndOtherListsFindNothing) {
  TMapItem* old_item = drop(21, 21);
  // The id is saved now because the item is freed further down and its pointer must not be read
  // after that.
  const ObjectId old_id = old_item->nIdent;
  TestMonster* first_hero = spawn(map, 20, 20);
  first_hero->btRaceServer = RC_HEROOBJECT;
  first_hero->SearchViewRange();
  ASSERT_EQ(first_hero->VisbleItems.size(), 1u);
  clock.advance(Config.nClearDropOnFloorItemTime);
  // Dropped on the same cell after the clock moved, so the sweep has to take one item of the pair
  // and leave the other.
  TMapItem* fresh = drop(21, 21, "Fresh");
  TestMonster* second_hero = spawn(map, 22, 22);
  second_hero->btRaceServer = RC_HEROOBJECT;
  second_hero->SearchViewRange();  // exactly the lifetime: not yet
  EXPECT_EQ(Identities().Find(old_id, ObjectKind::MapItem), old_item);
  // One tick past the lifetime. The comparison is strict: an age equal to
  // nClearDropOnFloorItemTime keeps the item, one more removes it.
  clock.advance(1);
  second_hero->SearchViewRange();
  // The item is gone from the identities as well as from the cell, so an id held elsewhere stops
  // resolving.
  EXPECT_EQ(Identities().Find(old_id, ObjectKind::MapItem), nullptr);
  int count = 0;
  EXPECT_EQ(map->ItemAt(21, 21, count), fresh);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(second_hero->VisbleItems.size(), 1u);
  EXPECT_EQ(second_hero->VisbleItems[0].MapItem, fresh->nIdent);
  // The first hero still names the freed item: it resolves to nothing.
  ASSERT_EQ(first_hero->VisbleItems.size(), 1u);
  // An entry holds an id and looks the item up on each call, so a list that was not refreshed
  // yields null instead of a dangling pointer.
  EXPECT_EQ(first_hero->VisbleItems[0].Item(), nullptr);
  EXPECT_EQ(second_hero->VisbleItems[0].Item(), fresh);
}

TEST_F(ViewTest, PickUpProtectionEndsWithItsTimeOrWithItsActors) {
  TestMonster* hero = spawn(map, 20, 20);
  hero->btRaceServer = RC_HEROOBJECT;
  TestPlayer* owner = spawn<TestPlayer>(map, 40, 40);
  TestPlayer* dropper = spawn<TestPlayer>(map, 41, 40);
  // Never put on a map; it exists to supply an id that resolves to nothing once the object is
  // destroyed.
  auto freed = std::make_unique<TestPlayer>();
  TMapItem* item = drop(21, 21);
  // The protection time is counted from this tick.
  item->dwDropTick = GetTickCount();
  item->Owner = owner->Ident();
  item->DropBy = freed->Ident();
  freed.reset();
  hero->SearchViewRange();
  EXPECT_EQ(item->Owner, owner->Ident());  // alive: kept
  EXPECT_EQ(item->DropBy, 0u);             // gone: cleared
  item->DropBy = dropper->Ident();
  // A ghost counts as gone even though the object still exists. Owner and DropBy are judged
  // separately, so clearing one leaves the other.
  dropper->boGhost = 1;
  hero->SearchViewRange();
  EXPECT_EQ(item->Owner, owner->Ident());
  EXPECT_EQ(item->DropBy, 0u);
  // Both fields now name a live player, so from here on only the passing of time can clear them.
  item->DropBy = owner->Ident();
  clock.advance(Config.nFloorItemCanPickUpTime);
  hero->SearchViewRange();
  EXPECT_EQ(item->Owner, owner->Ident());
  // Exactly nFloorItemCanPickUpTime still protects; one tick more clears both fields, though their
  // player is alive.
  clock.advance(1);
  hero->SearchViewRange();
  EXPECT_EQ(item->Owner, 0u);
  EXPECT_EQ(item->DropBy, 0u);
}

TEST_F(ViewTest, StaleAndUnreadableCellEntriesAreSweptByTheRefresh) {
  TestMonster* hero = spawn(map, 20, 20);
  hero->btRaceServer = RC_HEROOBJECT;
  TestPlayer* idle = spawn<TestPlayer>(map, 22, 22);
  TMapCell cell;
  ASSERT_TRUE(map->CellAt(18, 18, cell));
  drop(18, 18);
  // CellAt fills a local copy, so the cell is read again after each change to see its present
  // list.
  ASSERT_TRUE(map->CellAt(18, 18, cell));
  TCellObject broken;
  broken.btKind = OS_ITEMOBJECT;
  // An entry of item kind that names no item. It goes in front of the real one, so the sweep must
  // carry on past the entry it removes.
  cell.ObjectList->insert(cell.ObjectList->begin(), broken);
  hero->SearchViewRange();
  ASSERT_TRUE(map->CellAt(18, 18, cell));
  ASSERT_NE(cell.ObjectList, nullptr);
  EXPECT_EQ(cell.ObjectList->size(), 1u);  // the item that could be read stays
  EXPECT_EQ(hero->VisbleItems.size(), 1u);
  clock.advance(30000);
  map->VerifyMapTime(20, 20, hero);  // the hero keeps its own entry fresh
  // The idle player's entry is now 60000 ticks old, the hero's 30000 because it was renewed
  // halfway. The first is swept as stale, the second stays.
  clock.advance(30000);
  hero->SearchViewRange();
  EXPECT_EQ(hero->VisbleActors.find(idle->Ident()), nullptr);
  ASSERT_TRUE(map->CellAt(22, 22, cell));
  // When the last entry goes, the cell gives up its list and the pointer is null, so callers must
  // check it before use.
  EXPECT_EQ(cell.ObjectList, nullptr);
  EXPECT_EQ(map->ActorAt(20, 20, false), hero);
}

TEST_F(ViewTest, AViewerWithoutAMapOnlySaysSo) {
  // The player exists but stands on no map, so the refresh has nothing to walk: it must log the
  // message and return.
  TestPlayer* lost = spawn<TestPlayer>(nullptr, 0, 0);
  lost->SearchViewRange();
  EXPECT_TRUE(main_log_has("SearchViewRange nil PEnvir"));
}

TEST_F(ViewTest, EventEntriesFollowTheSameStates) {
  TestPlayer* viewer = spawn<TestPlayer>(map, 20, 20);
  TEvent fire(map, 21, 21, 5, 60000, true);
  // Called directly, without a refresh: the first call adds the entry as new, the second finds it
  // and marks it seen.
  viewer->UpdateVisibleEvent(21, 21, &fire);
  ASSERT_EQ(viewer->VisbleEvents.size(), 1u);
  EXPECT_EQ(viewer->VisbleEvents[0].Event(), &fire);
  EXPECT_EQ(viewer->VisbleEvents[0].nVisibleFlag, VS_NEW);
  EXPECT_EQ(std::make_pair(viewer->VisbleEvents[0].nX, viewer->VisbleEvents[0].nY), std::make_pair(21, 21));
  viewer->UpdateVisibleEvent(21, 21, &fire);
  EXPECT_EQ(viewer->VisbleEvents.size(), 1u);
  EXPECT_EQ(viewer->VisbleEvents[0].nVisibleFlag, VS_SEEN);
  // The event is a local, so it is closed while both it and the map still exist.
  fire.Close();
}

TEST_F(ViewTest, ClearingTheViewListsForgetsEverythingInViewAndTheBroadcastReceivers) {
  drop(21, 21);
  TestMonster* hero = spawn(map, 20, 20);
  hero->btRaceServer = RC_HEROOBJECT;
  TestPlayer* near = spawn<TestPlayer>(map, 21, 20);
  TEvent fire(map, 19, 19, 5, 60000, true);
  hero->SearchViewRange();
  hero->UpdateVisibleEvent(19, 19, &fire);
  // The broadcast is what fills MsgTargetList with receivers, here the player on the next cell.
  // The lists are then checked to be filled, so that finding them empty later proves something.
  hero->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  ASSERT_FALSE(hero->VisbleActors.empty());
  ASSERT_FALSE(hero->VisbleItems.empty());
  ASSERT_FALSE(hero->VisbleEvents.empty());
  ASSERT_FALSE(hero->MsgTargetList.empty());
  // Empties the player's queue of the broadcast, so that a message found after the clearing could
  // come only from the clearing.
  drain(near);
  hero->ClearViewLists();
  EXPECT_TRUE(hero->VisbleActors.empty());
  EXPECT_TRUE(hero->VisbleItems.empty());
  EXPECT_TRUE(hero->VisbleEvents.empty());
  EXPECT_TRUE(hero->MsgTargetList.empty());
  // Nothing else changes: the actor stays where it is, and those around it are not told.
  EXPECT_TRUE(stands_on(hero, map, 20, 20));
  EXPECT_EQ(hero->boGhost, 0);
  EXPECT_TRUE(drain(near).empty());
  fire.Close();
}

// ---- Area queries ----

TEST_F(ViewTest, TheLineQueryStartsOnTheOwnCellAndRunsItsOwnWayUpAndDown) {
  TestMonster* caster = spawn(map, 20, 20);
  TestMonster* beside = spawn(map, 20, 20);
  TestMonster* corpse = spawn(map, 20, 20);
  corpse->boDeath = 1;
  TestMonster* south = spawn(map, 20, 22);
  TestMonster* east = spawn(map, 22, 20);
  spawn(map, 20, 18);  // north: direction 0 of this query goes the other way
  std::vector<TBaseObject*> found;
  // Direction 2 over distance 0 covers the own cell alone. The caster itself is reported, the
  // corpse on the same cell is not.
  EXPECT_TRUE(caster->GetMapBaseObjects(2, 0, &found));
  EXPECT_EQ(found, (std::vector<TBaseObject*>{caster, beside}));
  found.clear();
  // Direction 0 raises y: it reaches the actor at y 22 and misses the one at y 18.
  EXPECT_TRUE(caster->GetMapBaseObjects(0, 2, &found));
  EXPECT_EQ(found, (std::vector<TBaseObject*>{caster, beside, south}));
  found.clear();
  EXPECT_TRUE(caster->GetMapBaseObjects(2, 2, &found));
  EXPECT_EQ(found, (std::vector<TBaseObject*>{caster, beside, east}));
  found.clear();
  // Directions run from 0 to 7. Any other yields nothing, not even the own cell, but the call
  // still returns true; false is the answer to a missing list.
  EXPECT_TRUE(caster->GetMapBaseObjects(8, 2, &found));
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(caster->GetMapBaseObjects(2, 2, nullptr));
}

TEST_F(ViewTest, TheSquareQueryWalksXOuterAndYInner) {
  // Stands far from the square: the query works around the coordinates it is given, not around the
  // caller.
  TestMonster* caster = spawn(map, 0, 0);
  TestMonster* a = spawn(map, 9, 11);
  TestMonster* b = spawn(map, 10, 9);
  TestMonster* dead = spawn(map, 10, 10);
  dead->boDeath = 1;
  TestMonster* ghost = spawn(map, 11, 10);
  ghost->boGhost = 1;
  TestMonster* c = spawn(map, 11, 11);
  spawn(map, 12, 10);
  std::vector<TBaseObject*> found;
  // Covers x 9 to 11 and y 9 to 11. Column by column that gives a (9, 11), b (10, 9), c (11, 11);
  // row by row b would come first. The dead actor and the ghost are skipped, and x 12 lies
  // outside.
  EXPECT_TRUE(caster->GetMapBaseObjectsRange(map, 10, 10, 1, &found));
  EXPECT_EQ(found, (std::vector<TBaseObject*>{a, b, c}));
  EXPECT_FALSE(caster->GetMapBaseObjectsRange(map, 10, 10, 1, nullptr));
}

TEST_F(ViewTest, TheSquareQueryLooksOnlyAtTheMapsCellsHoweverLargeItsRange) {
  TestMonster* corner = spawn(map, 0, 0);
  TestMonster* far = spawn(map, map->nWidth - 1, map->nHeight - 1);
  std::vector<TBaseObject*> found;
  // 5 + INT32_MAX does not fit in 32 bits, so the bounds must be worked out without wrapping and
  // cut to the map. Both opposite corners are then found, each once.
  EXPECT_TRUE(corner->GetMapBaseObjectsRange(map, 5, 5, INT32_MAX, &found));
  EXPECT_EQ(found, (std::vector<TBaseObject*>{corner, far}));
  found.clear();
  // A centre far off the map gives a square that touches no cell: an empty result, but not a
  // failure.
  EXPECT_TRUE(corner->GetMapBaseObjectsRange(map, INT32_MIN, INT32_MAX, 3, &found));
  EXPECT_TRUE(found.empty());
  // A negative range is an empty square, so even the actor on the centre cell is not reported.
  EXPECT_TRUE(corner->GetMapBaseObjectsRange(map, 0, 0, -1, &found));
  EXPECT_TRUE(found.empty());
}

}  // namespace
