// The world engine's answers about its players, standard items, magics and monsters, and the
// broadcasts that reach many players at once.
#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

// Each test puts players or monsters straight into the engine's lists, without login or spawning,
// or loads item and magic rows, then asks the engine and checks the count, the records or the
// queued messages. Two flags decide who takes part: boGhost keeps an actor out of each player and
// monster query here, while boDeath matters to some and not to others. The item and magic tables
// sit behind the global GameData, which the fixture creates before a test and deletes after it, so
// rows loaded by one test do not reach the next.
class EngineQueriesTest : public ActorTest {
protected:
  EngineQueriesTest() {
    GameData = new GameDataLists;
    map = make_map("town");
    other = make_map("cave");
  }
  // The members are destroyed after this body, so engine goes when GameData is already nil.
  ~EngineQueriesTest() override {
    delete GameData;
    GameData = nullptr;
  }
  // A player standing at a point of a map (the queries read its map and position).
  TPlayObject* add(const std::string& name, TEnvirnoment* envir, int x, int y) {
    auto* p = new TPlayObject;
    p->sCharName = name;
    // This sets the player's map without entering it in a map cell, so the queries have to find it
    // through PlayObjectList.
    p->PEnvir = envir;
    p->nCurrX = x;
    p->nCurrY = y;
    engine.PlayObjectList.AddObject(name, p);
    return p;
  }
  // The empty default description is what makes a record a player's magic; a hero's magic needs
  // its own marker text there.
  static TMagic magic(uint16_t id, const std::string& name, const std::string& descr = {}) {
    TMagic m;
    m.MagId = id;
    m.MagName = name;
    m.Descr = descr;
    return m;
  }

  // Built before the constructor's body assigns GameData, so the engine has to read that global
  // when a query is made, not when it is constructed.
  TUserEngine engine;
  TEnvirnoment* map = nullptr;
  TEnvirnoment* other = nullptr;
};

// Distance is taken on each axis by itself: "nine" is 9 off on both and counts as 9, though in a
// straight line it would be more than 12 away.
TEST_F(EngineQueriesTest, RangeQueriesCountLessThanOrAtMostTheRange) {
  add("centre", map, 50, 50);
  add("nine", map, 59, 41);       // 9 cells off on both axes
  add("ten", map, 60, 50);        // 10 off on one axis
  add("elsewhere", other, 50, 50);
  TPlayObject* dead = add("dead", map, 51, 51);
  dead->boDeath = 1;
  TPlayObject* ghost = add("ghost", map, 52, 52);
  ghost->boGhost = 1;

  // Less than the range; the dead count, ghosts do not.
  EXPECT_EQ(engine.CountPlayersInRange(map, 50, 50, 10), 3);
  // "ten" joins centre, nine and dead, since 10 < 11.
  EXPECT_EQ(engine.CountPlayersInRange(map, 50, 50, 11), 4);
  // Even the player on the very point is left out, because 0 < 0 is false.
  EXPECT_EQ(engine.CountPlayersInRange(map, 50, 50, 0), 0);
  // At most the range; only the living.
  TList list;
  EXPECT_EQ(engine.PlayersInRange(map, 50, 50, 9, list), 2);
  EXPECT_EQ(engine.PlayersInRange(map, 50, 50, 10, list), 3);
  EXPECT_EQ(list.Count(), 5);  // added to what the list held
  TList at_point;
  // Here the limit is inclusive, so range 0 still finds whoever stands exactly on the point; dead,
  // one cell off, would fail on both counts.
  EXPECT_EQ(engine.PlayersInRange(map, 50, 50, 0, at_point), 1);
  EXPECT_EQ(static_cast<TPlayObject*>(at_point[0])->sCharName.str(), "centre");
}

TEST_F(EngineQueriesTest, PlayersOnAMapAreTheLivingOnesOfAMapThatExists) {
  MapManager = new TMapManager;
  auto town = std::make_unique<TEnvirnoment>();
  town->sMapName = "Town";
  // Taken before release() empties the unique_ptr, because the players below need the map's
  // address.
  TEnvirnoment* listed = town.get();
  MapManager->Add(town.release());
  add("a", listed, 1, 1);
  add("b", listed, 90, 90);
  // This map was also made as "town" but is not in the manager, so c shows that players are
  // matched by the map found, not by a like-sounding name.
  add("c", map, 1, 1);
  add("dead", listed, 2, 2)->boDeath = 1;
  add("ghost", listed, 3, 3)->boGhost = 1;
  // Map names are looked up without regard to case: "TOWN" finds "Town", where a and b are left
  // once dead and ghost are dropped.
  EXPECT_EQ(engine.CountPlayersOnMap("TOWN"), 2);
  EXPECT_EQ(engine.CountPlayersOnMap("nowhere"), 0);
  delete MapManager;
  // The pointer must be nil before the next query, which would otherwise go through a deleted
  // manager.
  MapManager = nullptr;
  EXPECT_EQ(engine.CountPlayersOnMap("Town"), 0);  // no maps at all
}

TEST_F(EngineQueriesTest, AManageLabelRunsForEveryLivePlayer) {
  add("first", map, 1, 1);
  add("dead", map, 2, 2)->boDeath = 1;
  add("ghost", map, 3, 3)->boGhost = 1;
  add("elsewhere", other, 4, 4);
  engine.RunManageLabelForAll("@Start");  // no manage NPC: nothing runs
  std::vector<std::string> ran;
  // The callback holds a reference to the local ran, so no label may be run through this engine
  // once the test body has ended.
  engine.Links.RunManageLabel = [&](TPlayObject* p, std::string_view label) {
    ran.push_back(p->sCharName.str() + " " + std::string(label));
  };
  engine.RunManageLabelForAll("@Start");
  // Players are visited in the order they were added, on whatever map they stand, and the label
  // arrives unchanged.
  EXPECT_EQ(ran, (std::vector<std::string>{"first @Start", "elsewhere @Start"}));
}

TEST_F(EngineQueriesTest, NobodyIsKnownOnOtherServers) {
  add("Walker", map, 1, 1);
  int32_t server = 7;
  EXPECT_FALSE(engine.FindPlayerOnOtherServer("Walker", server));
  EXPECT_FALSE(engine.FindPlayerOnOtherServer("Stranger", server));
}

TEST_F(EngineQueriesTest, StandardItemsByIndexAndName) {
  std::vector<TStdItem> items(3);
  items[0].Name = "first";
  items[0].Weight = 4;
  items[1].Name = "";  // a row without a name
  items[2].Name = "last";
  items[2].Weight = 9;
  GameData->ReplaceStdItems(items);
  // Indexes are one-based: 1 is items[0] and 3 is items[2]. Index 2 falls on the nameless row and
  // is answered like the out-of-range 0, 4 and -1: nil, an empty name and weight 0.
  struct Case {
    int index;
    const char* found;  // nullptr: nil
    const char* name;
    int weight;
  };
  const Case cases[] = {{0, nullptr, "", 0},     {1, "first", "first", 4}, {2, nullptr, "", 0},
                        {3, "last", "last", 9}, {4, nullptr, "", 0},      {-1, nullptr, "", 0}};
  for (const Case& c : cases) {
    const TStdItem* item = engine.GetStdItemByIndex(c.index);
    // A nil record is turned into the text "nil" so that both outcomes fit one comparison; no test
    // item may bear that name.
    EXPECT_EQ(item ? item->Name.str() : std::string("nil"), c.found ? c.found : "nil") << c.index;
    EXPECT_EQ(engine.StdItemNameOf(c.index), c.name) << c.index;
    EXPECT_EQ(engine.StdItemWeightOf(c.index), c.weight) << c.index;
  }
  EXPECT_EQ(engine.StdItemIndexOf("first"), 1);
  EXPECT_EQ(engine.StdItemIndexOf("last"), 3);
  // An empty name is refused, although the second row would match it.
  EXPECT_EQ(engine.StdItemIndexOf(""), -1);
  EXPECT_EQ(engine.StdItemIndexOf("FIRST"), -1);  // item names compare exactly
  EXPECT_EQ(engine.GetStdItemByName("last"), engine.GetStdItemByIndex(3));
  EXPECT_EQ(engine.GetStdItemByName(""), nullptr);
  EXPECT_EQ(engine.GetStdItemByName("none"), nullptr);
}

TEST_F(EngineQueriesTest, PlayerAndHeroMagicsAreToldApartByTheirDescription) {
  GameData->ReplaceMagics({magic(1, "Fire"), magic(1, "HeroFire", "英雄"_gbk), magic(2, "Odd", "other")});
  ASSERT_TRUE(engine.FindMagic(1));
  EXPECT_EQ(engine.FindMagic(1)->MagName.str(), "Fire");
  EXPECT_EQ(engine.FindHeroMagic(1)->MagName.str(), "HeroFire");
  EXPECT_EQ(engine.FindMagic(2), nullptr);  // described, but not as a hero magic: neither
  EXPECT_EQ(engine.FindHeroMagic(2), nullptr);
  // Unlike item names, magic names match in any case. Comparing pointers also shows that both
  // lookups give the same record, not a copy.
  EXPECT_EQ(engine.FindMagicByName("fire"), engine.FindMagic(1));
  EXPECT_EQ(engine.FindHeroMagicByName("HEROFIRE"), engine.FindHeroMagic(1));
  // The name exists, but on a hero's record, so the player lookup passes it over.
  EXPECT_EQ(engine.FindMagicByName("HeroFire"), nullptr);
  EXPECT_EQ(engine.FindHeroMagicByName(""), nullptr);
}

TEST_F(EngineQueriesTest, DelMagicRemovesTheLastRecordWithTheId) {
  GameData->ReplaceMagics({magic(1, "Fire")});
  EXPECT_TRUE(engine.AddMagic(magic(120, "PlugA")));
  // A second record with the same id is accepted, leaving Fire, PlugA and PlugB at positions 0, 1
  // and 2.
  EXPECT_TRUE(engine.AddMagic(magic(120, "PlugB")));
  EXPECT_EQ(GameData->MagicCount(), 3);
  // A learned magic points at the record: it stays readable after the record is taken out.
  const TMagic* learned = GameData->MagicAt(2);
  EXPECT_TRUE(engine.DelMagic(120));
  ASSERT_EQ(GameData->MagicCount(), 2);
  EXPECT_EQ(GameData->MagicAt(1)->MagName.str(), "PlugA");
  EXPECT_EQ(learned->MagName.str(), "PlugB");
  // One record goes per call: PlugB went first, PlugA goes now, and the third call finds nothing
  // and returns false.
  EXPECT_TRUE(engine.DelMagic(120));
  EXPECT_FALSE(engine.DelMagic(120));
  EXPECT_EQ(engine.FindMagic(120), nullptr);
  EXPECT_EQ(engine.FindMagic(1)->MagName.str(), "Fire");
}

TEST_F(EngineQueriesTest, TheRetiredListAnswersOnlyWhileAReloadRuns) {
  GameData->ReplaceMagics({magic(1, "Old")});
  EXPECT_FALSE(GameData->MagicReloaded);  // the first load is a finished reload too
  const TMagic* learned = engine.FindMagic(1);

  // A reload under way: the retired list answers, fresh rows are not looked at yet.
  engine.RetireMagicList();
  EXPECT_EQ(engine.FindMagic(1), learned);
  engine.AddMagic(magic(1, "New"));
  EXPECT_EQ(engine.FindMagic(1), learned);
  // Ending the reload switches lookups from the retired list to the current one, which already
  // holds "New".
  GameData->EndMagicReload();
  ASSERT_TRUE(engine.FindMagic(1));
  EXPECT_EQ(engine.FindMagic(1)->MagName.str(), "New");

  // A whole reload, and again: the current list answers after each; every retired list stays.
  GameData->ReplaceMagics({magic(1, "Newer")});
  EXPECT_EQ(engine.FindMagic(1)->MagName.str(), "Newer");
  GameData->ReplaceMagics({magic(1, "Newest")});
  EXPECT_EQ(engine.FindMagic(1)->MagName.str(), "Newest");
  EXPECT_FALSE(GameData->MagicReloaded);
  // The three are the lists of Old, New and Newer, in that order; the empty list before the first
  // load was not kept.
  ASSERT_EQ(GameData->RetiredMagicLists.size(), 3u);
  // The same address as before the reloads: a retired record is neither moved nor copied, so
  // pointers held by learned magics stay good.
  EXPECT_EQ(GameData->RetiredMagicLists[0][0].get(), learned);
  EXPECT_EQ(learned->MagName.str(), "Old");
}

TEST_F(EngineQueriesTest, MonstersOnAMapAreTheLivingOnesOfEveryGenerationPoint) {
  auto* gen1 = new TMonGenInfo;
  auto* gen2 = new TMonGenInfo;
  engine.MonGenInfoList.emplace_back(gen1);
  engine.MonGenInfoList.emplace_back(gen2);
  auto monster = [](TMonGenInfo* gen, TEnvirnoment* envir) {
    auto* m = new TAnimalObject;
    m->PEnvir = envir;
    gen->MonList.Add(m);
    return m;
  };
  TAnimalObject* a = monster(gen1, map);
  monster(gen1, other);
  monster(gen1, map)->boDeath = 1;
  TAnimalObject* b = monster(gen2, map);
  monster(gen2, map)->boGhost = 1;
  // Without a list the monsters are just counted; a and b are the two of five that are on this
  // map, alive and not ghosts.
  EXPECT_EQ(engine.CountMapMonsters(map, nullptr), 2);
  TList list;
  EXPECT_EQ(engine.CountMapMonsters(map, &list), 2);
  ASSERT_EQ(list.Count(), 2);
  // Monsters are listed generation point by generation point, so gen1's comes before gen2's.
  EXPECT_EQ(list[0], a);
  EXPECT_EQ(list[1], b);
  EXPECT_EQ(engine.CountMapMonsters(nullptr, nullptr), 0);
}

TEST_F(EngineQueriesTest, ShoutsReachListeningLivePlayersNearerThanTheRange) {
  // 9 off on both axes is inside range 10, while "ten" at x = 40 is exactly 10 off and misses the
  // shout.
  TPlayObject* nine = add("nine", map, 41, 59);
  TPlayObject* ten = add("ten", map, 40, 50);
  TPlayObject* deaf = add("deaf", map, 50, 50);
  deaf->boBanShout = 0;  // 1 means the player hears shouts
  TPlayObject* ghost = add("ghost", map, 50, 50);
  ghost->boGhost = 1;
  TPlayObject* dead = add("dead", map, 51, 50);
  dead->boDeath = 1;
  TPlayObject* away = add("away", other, 50, 50);
  // Both colour-sized values exceed a byte on purpose: 0x1FE keeps 0xFE and 0x103 keeps 0x03.
  engine.SendToPlayersNear(10032, map, 50, 50, 10, 0x1FE, 0x103, "(!)Bob: hi");
  const auto got = drain(nine);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wIdent, 10032);
  EXPECT_EQ(got[0].wParam, 0);
  EXPECT_EQ(got[0].nParam1, 0xFE);  // the values go as bytes
  EXPECT_EQ(got[0].nParam2, 0x03);
  EXPECT_EQ(got[0].nParam3, 0);
  EXPECT_EQ(got[0].sText, "(!)Bob: hi");
  EXPECT_EQ(drain(dead).size(), 1u);  // not a ghost: it hears
  for (TPlayObject* p : {ten, deaf, ghost, away}) EXPECT_TRUE(drain(p).empty()) << p->sCharName.str();
}

}  // namespace

namespace {

TEST_F(EngineQueriesTest, AMessageToAMapReachesEveryPlayerOnItButGhosts) {
  // A far corner of the map, to show that no distance limit applies here.
  TPlayObject* far = add("far", map, 1, 99);
  TPlayObject* deaf = add("deaf", map, 50, 50);
  deaf->boBanShout = 0;  // a fight score is no shout: it is heard all the same
  TPlayObject* ghost = add("ghost", map, 50, 50);
  ghost->boGhost = 1;
  TPlayObject* away = add("away", other, 50, 50);
  engine.SendToMapPlayers(map, 10032, 151, 0, "- Red:100  Blue:0");
  for (TPlayObject* p : {far, deaf}) {
    const auto got = drain(p);
    ASSERT_EQ(got.size(), 1u) << p->sCharName.str();
    EXPECT_EQ(got[0].wIdent, 10032);
    EXPECT_EQ(got[0].nParam1, 151);
    EXPECT_EQ(got[0].nParam2, 0);
    // The message names no actor as its sender.
    EXPECT_EQ(got[0].Sender, 0u);
    EXPECT_EQ(got[0].sText, "- Red:100  Blue:0");
  }
  for (TPlayObject* p : {ghost, away}) EXPECT_TRUE(drain(p).empty()) << p->sCharName.str();
}

}  // namespace
