// What a new actor, animal and player hold before their creator fills them in.
#include <functional>

#include "actor_fixture.h"
#include "actors/animal_object.h"

namespace {

using ActorDefaultsTest = ActorTest;

// One row of the table of defaults: the name printed on a mismatch, how to read the field, and the
// number it must hold. Adding a default to the test takes one more row and no new check.
struct FieldCase {
  const char* field;
  // The argument is const, so the generic lambdas in the table deduce a const actor and can only
  // read it. The MsgCount row casts that away to make its call.
  std::function<int64_t(const TAnimalObject&)> value;
  // Being 64 bits wide and signed, it holds 255 and -1 as different values, as well as tick sums
  // such as now - 2000. Fields that pack two numbers are written in parts: 1 | (4 << 16) is
  // 262145, with 1 in the low 16 bits and 4 in the high 16.
  int64_t expected;
};

// Fixes the three inputs that the constructors draw on (configuration, random numbers, clock),
// builds one animal, then compares its fields with the table.
TEST_F(ActorDefaultsTest, AnAnimalStartsWithTheDefaultsOfEveryField) {
  // Set before the animal is built, because the nGoldMax row expects this figure right after
  // construction. The fixture resets the configuration when the test ends, so the change does not
  // reach other tests.
  Config.nHumanMaxGold = 12345;
  // Each number is below the bound it is drawn with, so the remainder taken by the script leaves
  // it unchanged: 700 % 2000 is 700, and dwRunTick comes out as now + 900. An extra or reordered
  // draw in a constructor would shift every later value, and once the script runs out each draw
  // gives 0.
  random.values = {700, 900, 3, 1000, 2000};  // view refresh, first turn, walk interval, enemy search, hit
  // The tick rows compare exactly with this reading, so the clock must not move between here and
  // the construction.
  const int64_t now = clock.tick_ms();
  TAnimalObject a;
  const FieldCase cases[] = {
      {"btDirection", [](auto& a) { return a.btDirection; }, 4},
      {"btGender", [](auto& a) { return a.btGender; }, 0},
      {"btJob", [](auto& a) { return a.btJob; }, 0},
      {"nGold", [](auto& a) { return a.nGold; }, 0},
      {"Ability.Level", [](auto& a) { return a.Ability.Level; }, 1},
      {"Ability.AC", [](auto& a) { return a.Ability.AC; }, 0},
      {"Ability.MAC", [](auto& a) { return a.Ability.MAC; }, 0},
      {"Ability.DC", [](auto& a) { return a.Ability.DC; }, 1 | (4 << 16)},
      {"Ability.MC", [](auto& a) { return a.Ability.MC; }, 1 | (2 << 16)},
      {"Ability.SC", [](auto& a) { return a.Ability.SC; }, 1 | (2 << 16)},
      {"Ability.HP", [](auto& a) { return a.Ability.HP; }, 15},
      {"Ability.MP", [](auto& a) { return a.Ability.MP; }, 15},
      {"Ability.MaxHP", [](auto& a) { return a.Ability.MaxHP; }, 15},
      {"Ability.MaxMP", [](auto& a) { return a.Ability.MaxMP; }, 15},
      {"Ability.Exp", [](auto& a) { return a.Ability.Exp; }, 0},
      {"Ability.MaxExp", [](auto& a) { return a.Ability.MaxExp; }, 50},
      {"Ability.Weight", [](auto& a) { return a.Ability.Weight; }, 0},
      {"Ability.MaxWeight", [](auto& a) { return a.Ability.MaxWeight; }, 100},
      {"WAbility.Level", [](auto& a) { return a.WAbility.Level; }, 0},
      {"WAbility.MaxHP", [](auto& a) { return a.WAbility.MaxHP; }, 0},
      {"nCharStatus", [](auto& a) { return a.nCharStatus; }, 0},
      {"nViewRange", [](auto& a) { return a.nViewRange; }, 5},
      {"btRaceServer", [](auto& a) { return a.btRaceServer; }, RC_ANIMAL},
      {"btRaceImg", [](auto& a) { return a.btRaceImg; }, 0},
      {"btHitPoint", [](auto& a) { return a.btHitPoint; }, 5},
      {"nHitPlus", [](auto& a) { return a.nHitPlus; }, 0},
      {"nPerHealth", [](auto& a) { return a.nPerHealth; }, 5},
      {"nPerHealing", [](auto& a) { return a.nPerHealing; }, 5},
      {"nPerSpell", [](auto& a) { return a.nPerSpell; }, 5},
      {"dwIncHealthSpellTick", [](auto& a) { return a.dwIncHealthSpellTick; }, now},
      {"nGoldMax", [](auto& a) { return a.nGoldMax; }, 12345},
      {"btSpeedPoint", [](auto& a) { return a.btSpeedPoint; }, 15},
      {"btPermission", [](auto& a) { return a.btPermission; }, 0},
      {"nHitSpeed", [](auto& a) { return a.nHitSpeed; }, 0},
      {"btLifeAttrib", [](auto& a) { return a.btLifeAttrib; }, 0},
      {"dwMasterTick", [](auto& a) { return a.dwMasterTick; }, 0},
      {"btAttatckMode", [](auto& a) { return a.btAttatckMode; }, 0},
      {"btNameColor", [](auto& a) { return a.btNameColor; }, 255},
      {"nLight", [](auto& a) { return a.nLight; }, 0},
      {"boSuperMan", [](auto& a) { return a.boSuperMan; }, 0},
      {"boObstacle", [](auto& a) { return a.boObstacle; }, 1},
      {"nBodyLeathery", [](auto& a) { return a.nBodyLeathery; }, 50},
      {"boGhost", [](auto& a) { return a.boGhost; }, 0},
      {"boDeath", [](auto& a) { return a.boDeath; }, 0},
      {"dwSearchTime", [](auto& a) { return a.dwSearchTime; }, 2700},
      {"dwSearchTick", [](auto& a) { return a.dwSearchTick; }, now},
      {"dwRunTick", [](auto& a) { return a.dwRunTick; }, now + 900},
      {"nRunTime", [](auto& a) { return a.nRunTime; }, 250},
      {"dwPoisoningTick", [](auto& a) { return a.dwPoisoningTick; }, now},
      {"dwDecPkPointTick", [](auto& a) { return a.dwDecPkPointTick; }, now},
      {"dwDecLightItemTick", [](auto& a) { return a.dwDecLightItemTick; }, now},
      {"dwVerifyTick", [](auto& a) { return a.dwVerifyTick; }, now},
      {"dwCheckRoyaltyTick", [](auto& a) { return a.dwCheckRoyaltyTick; }, now},
      {"dwHPMPTick", [](auto& a) { return a.dwHPMPTick; }, now},
      {"dwCreateTick", [](auto& a) { return a.dwCreateTick; }, now},
      {"dwWalkIntervalTime", [](auto& a) { return a.dwWalkIntervalTime; }, 2500},
      {"dwWalkTick", [](auto& a) { return a.dwWalkTick; }, now},
      {"dwSearchEnemyTick", [](auto& a) { return a.dwSearchEnemyTick; }, now - 1000},
      {"dwHitTick", [](auto& a) { return a.dwHitTick; }, now - 2000},
      {"dwThinkTick", [](auto& a) { return a.dwThinkTick; }, now},
      {"nNextHitTime", [](auto& a) { return a.nNextHitTime; }, 1400},
      {"nThinkCounter", [](auto& a) { return a.nThinkCounter; }, 0},
      {"boResting", [](auto& a) { return a.boResting; }, 0},
      {"nWalkSpeed", [](auto& a) { return a.nWalkSpeed; }, 2000},
      {"nFixColor", [](auto& a) { return a.nFixColor; }, -1},
      {"nLastStatus", [](auto& a) { return a.nLastStatus; }, -1},
      {"nActorKind", [](auto& a) { return a.nActorKind; }, 0},
      {"nTargetX", [](auto& a) { return a.nTargetX; }, -1},
      {"boRunAwayMode", [](auto& a) { return a.boRunAwayMode; }, 0},
      {"dwRunAwayStart", [](auto& a) { return a.dwRunAwayStart; }, now},
      {"nRunAwayTime", [](auto& a) { return a.nRunAwayTime; }, 0},
      {"MsgCount", [](auto& a) { return const_cast<TAnimalObject&>(a).MsgCount(); }, 0},
      {"ItemList", [](auto& a) { return a.ItemList.Count(); }, 0},
      {"MagicList", [](auto& a) { return a.MagicList.Count(); }, 0},
      {"VisbleActors", [](auto& a) { return static_cast<int64_t>(a.VisbleActors.size()); }, 0},
      {"UseItems[12].wStdIdx", [](auto& a) { return a.UseItems[12].wStdIdx; }, 0},
      {"wStatusTimeArr[11]", [](auto& a) { return a.wStatusTimeArr[11]; }, 0},
  };
  // EXPECT_EQ does not stop the test, so one run reports every wrong field. The name is streamed
  // in because the failure text would otherwise show the same expression for each row.
  for (const FieldCase& c : cases) EXPECT_EQ(c.value(a), c.expected) << c.field;
  // Text, references and pointers do not fit the numeric table, so they are checked from here on.
  // The home map is the text "0", not an empty name.
  EXPECT_EQ(a.sHomeMap.str(), "0");
  EXPECT_TRUE(a.sCharName.empty());
  EXPECT_TRUE(a.Master.empty());
  EXPECT_TRUE(a.TargetCret.empty());
  // A new actor stands on no map; in these tests the fixture's place() sets this pointer.
  EXPECT_EQ(a.PEnvir, nullptr);
  // The draws come in the order the constructors make them, each of the size it needs.
  EXPECT_EQ(random.asked, (std::vector<int32_t>{2000, 1500, 4, 3000, 3000}));
}

// Follows two actors of different types from construction to destruction, looking them up by
// identity and through a reference.
TEST_F(ActorDefaultsTest, EachActorHasItsOwnIdentityThatDiesWithIt) {
  // Held by unique_ptr so that the test can end each lifetime at a chosen point while the
  // identities are still in use.
  auto a = std::make_unique<TAnimalObject>();
  auto b = std::make_unique<TBaseObject>();
  // Copied out while both actors live, since the lookup after the reset can no longer ask the
  // actor for its number.
  const ObjectId ia = a->Ident(), ib = b->Ident();
  EXPECT_NE(ia, 0u);
  EXPECT_NE(ia, ib);
  EXPECT_EQ(find_actor(ia), a.get());
  EXPECT_EQ(find_actor(ib), b.get());
  // The cast converts to the base type before comparing, as a base pointer need not hold the same
  // address as the whole object.
  EXPECT_EQ(find_map_actor(ia), static_cast<MapActor*>(a.get()));
  // The reference does not keep the actor alive: b remains the sole owner, and its reset below
  // destroys the actor although ref still exists.
  ActorRef ref = b.get();
  EXPECT_EQ(ref.get(), b.get());
  a.reset();
  b.reset();
  // The lookup must give null for an identity whose actor is gone, not a pointer to freed memory.
  EXPECT_EQ(find_actor(ia), nullptr);
  // The same rule seen through a reference made before the actor died. Whether the actor still
  // exists shows in get(), not in empty().
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(ref.empty());  // it still names the freed actor, which resolves to nothing
}

}  // namespace
