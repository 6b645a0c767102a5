// The rebuild of the working abilities, the level formulas, experience, the damage roll, the
// skills items grant and the levels of slaves.
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "data/game_data.h"
#include "platform/gbk.h"
#include "test_items.h"

namespace {

// An actor of the player race, recording what the player class would be asked to do.
struct PlayerActor : TAnimalObject {
  // The race alone sends the base class down its player branches, such as the player experience
  // table, so the tests need no real player class.
  PlayerActor() {
    btRaceServer = RC_PLAYOBJECT;
    boHearBroadcast = 1;
  }
  bool InOfflinePlay() const override { return offline; }
  void NotifyMagicAdded(const TUserMagic* m) override { added.push_back(m->wMagIdx); }
  void NotifyMagicRemoved(const TUserMagic* m) override { deleted.push_back(m->wMagIdx); }
  int32_t TriggerPlayLevelUp() override {
    ++level_ups;
    return 1;
  }
  int32_t PowerRatePercent() const override { return power_percent; }
  bool offline = false;
  std::vector<int> added, deleted;
  int level_ups = 0;
  int32_t power_percent = 100;
};

struct HeroActor : TAnimalObject {
  HeroActor() { btRaceServer = RC_HEROOBJECT; }
  void RefreshMasterView() override { ++refreshes; }
  int refreshes = 0;
};

int count_of(std::vector<TProcessMessage> msgs, uint16_t ident) {
  return static_cast<int>(messages_of(std::move(msgs), ident).size());
}

// The bonuses that are not 0, as "name=value" words.
std::string describe(const TAddAbility& a) {
  // Words come out in this fixed order and each is followed by a space, so the expected texts in
  // the tests end with a space as well.
  std::ostringstream out;
  auto word = [&](const char* name, int64_t v) {
    if (v != 0) out << name << "=" << v << " ";
  };
  // v packs the minimum in the low word and the maximum in the high word. A pair is left out only
  // when both are 0, so 0-1 is still printed.
  auto pair = [&](const char* name, int32_t v) {
    if (v != 0) out << name << "=" << LoWord(v) << "-" << HiWord(v) << " ";
  };
  word("HP", a.HP);
  word("MP", a.MP);
  word("HitPoint", a.HitPoint);
  word("SpeedPoint", a.SpeedPoint);
  pair("AC", a.AC);
  pair("MAC", a.MAC);
  pair("DC", a.DC);
  pair("MC", a.MC);
  pair("SC", a.SC);
  word("UndeadPower", a.UndeadPower);
  word("AntiPoison", a.AntiPoison);
  word("PoisonRecover", a.PoisonRecover);
  word("HealthRecover", a.HealthRecover);
  word("SpellRecover", a.SpellRecover);
  word("AntiMagic", a.AntiMagic);
  word("Luck", a.Luck);
  word("UnLuck", a.UnLuck);
  word("HitSpeed", a.HitSpeed);
  word("WeaponStrong", a.WeaponStrong);
  return out.str();
}

class AbilityTest : public ActorTest {
protected:
  AbilityTest() {
    map = make_map("field", 40, 40);
    place(&player, map, 10, 10);
    player.sCharName = "Hero";
  }
  ~AbilityTest() override {
    // data is destroyed after this body, so the global has to be cleared here or it would point at
    // freed lists when the next test starts.
    GameData = nullptr;
  }

  // A standard item of the given kind, shape, animation count and weight.
  int std_item(uint8_t kind, uint8_t shape, uint8_t ani = 0, uint8_t weight = 0) {
    TStdItem s;
    s.Name = "Item" + std::to_string(items.items.size() + 1);
    s.StdMode = kind;
    s.Shape = shape;
    s.AniCount = ani;
    s.Weight = weight;
    return items.add(s);
  }
  static void wear(TBaseObject& a, int slot, int index, uint16_t dura = 5000, uint16_t dura_max = 6000) {
    TUserItem& u = a.UseItems[slot];
    // The slot is wiped first, so added values of an earlier item do not linger; a test that needs
    // btAddValue sets it after this call.
    u = TUserItem{};
    u.MakeIndex = 100 + slot;
    u.wStdIdx = static_cast<uint16_t>(index);
    u.Dura = dura;
    u.DuraMax = dura_max;
  }
  // Rebuilds and drops what the rebuild queued.
  static void recalc(TBaseObject& a) {
    // Tests that check queued messages call RecalcAbility directly, because this helper throws
    // them away.
    a.RecalcAbility();
    take_messages(&a);
  }
  // Must run before the rebuild that grants a skill. The global points into data, so the lists
  // live until the fixture ends or another call replaces them.
  void magics(std::initializer_list<std::pair<uint16_t, const char*>> rows) {
    data = std::make_unique<GameDataLists>();
    for (const auto& [id, name] : rows) {
      TMagic m;
      m.MagId = id;
      m.MagName = to_gbk(name);
      data->AddMagic(m);
    }
    GameData = data.get();
  }
  static void learn(TBaseObject& a, uint16_t id, uint8_t level) {
    // The list holds raw pointers, and the tests that call this delete the entries and clear the
    // list themselves.
    auto* m = new TUserMagic;
    m->wMagIdx = id;
    m->btLevel = level;
    a.MagicList.Add(m);
  }

  TestItems items;
  std::unique_ptr<GameDataLists> data;
  TEnvirnoment* map;
  PlayerActor player;
};

// --- Level formulas ---

struct LevelCase {
  uint8_t job;
  uint16_t level;
  uint16_t max_hp, max_mp, max_weight, max_wear, max_hand;
  uint16_t dc_lo, dc_hi, mc_lo, mc_hi, sc_lo, sc_hi, ac_lo, ac_hi, mac_lo, mac_hi;
};

// The warrior MP rows fit 11 + 3.5 x level and separate the rounding rules: level 1 gives 3.5,
// rounded to 4 for 15, while level 3 gives 10.5, rounded to 10 for 21. Rounding halves up would
// break the second, cutting the fraction off would break the first.
TEST_F(AbilityTest, TheLevelFormulasOfEachJobRoundHalvesToEven) {
  const LevelCase cases[] = {
      {0, 1, 18, 15, 50, 15, 12, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 3, 29, 21, 53, 15, 13, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 10.5 MP rounds to 10
      {0, 22, 247, 88, 211, 39, 49, 3, 4, 0, 0, 0, 0, 0, 3, 0, 0},
      {1, 10, 31, 101, 70, 16, 13, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
      {1, 35, 131, 706, 295, 27, 26, 4, 5, 4, 5, 0, 0, 0, 0, 0, 0},
      {2, 1, 16, 13, 50, 15, 12, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
      {2, 30, 224, 261, 275, 33, 33, 3, 4, 0, 0, 3, 4, 0, 0, 2, 6},
  };
  for (const LevelCase& c : cases) {
    TAnimalObject a;
    a.btJob = c.job;
    a.Ability.Level = c.level;
    a.CalcLevelStats();
    const TAbility& ab = a.Ability;
    const std::string where = "job " + std::to_string(c.job) + " level " + std::to_string(c.level);
    // The unary plus hands the macro a plain value; without it EXPECT_EQ would bind a reference to
    // the field itself.
    EXPECT_EQ(+ab.MaxHP, c.max_hp) << where;
    EXPECT_EQ(+ab.MaxMP, c.max_mp) << where;
    EXPECT_EQ(+ab.MaxWeight, c.max_weight) << where;
    EXPECT_EQ(+ab.MaxWearWeight, c.max_wear) << where;
    EXPECT_EQ(+ab.MaxHandWeight, c.max_hand) << where;
    EXPECT_EQ(+ab.DC, AbilityPair(c.dc_lo, c.dc_hi)) << where;
    EXPECT_EQ(+ab.MC, AbilityPair(c.mc_lo, c.mc_hi)) << where;
    EXPECT_EQ(+ab.SC, AbilityPair(c.sc_lo, c.sc_hi)) << where;
    EXPECT_EQ(+ab.AC, AbilityPair(c.ac_lo, c.ac_hi)) << where;
    EXPECT_EQ(+ab.MAC, AbilityPair(c.mac_lo, c.mac_hi)) << where;
  }
}

TEST_F(AbilityTest, LevelStatsKeepTheBaseHPAndMPWithinTheNewMaxima) {
  TAnimalObject a;
  a.Ability.HP = 500;
  a.Ability.MP = 3;
  a.CalcLevelStats();  // level 1 warrior: 18 / 15
  EXPECT_EQ(+a.Ability.HP, 18);
  EXPECT_EQ(+a.Ability.MP, 3);
}

TEST_F(AbilityTest, LevelStatsOfAVeryHighLevelStopAtTheLargestWord) {
  TAnimalObject a;
  a.Ability.Level = 1000;
  a.CalcLevelStats();
  EXPECT_EQ(+a.Ability.MaxHP, 65535);      // 304000 + 14
  EXPECT_EQ(+a.Ability.MaxWeight, 65535);  // 333383 would wrap to 5703
  EXPECT_EQ(+a.Ability.MaxHandWeight, 65535);
  // 1000 x 1000 / 20 + 15 = 50015 still fits in a word, so this line shows that the cap is applied
  // to each maximum by itself.
  EXPECT_EQ(+a.Ability.MaxWearWeight, 50015);
  // A level divided by a real 0 is infinite, and the cap has to turn that into 65535 too.
  Config.nLevelValueOfWarrHP = 0;  // an integer setting may be 0: the division is a real one
  a.CalcLevelStats();
  EXPECT_EQ(+a.Ability.MaxHP, 65535);
}

// --- Experience ---

TEST_F(AbilityTest, ExperienceOfALevelFromTheTablesThenTheFormulas) {
  TAnimalObject monster;
  EXPECT_EQ(player.ExpForLevel(3), 300u);
  EXPECT_EQ(monster.ExpForLevel(3), 150u);  // the hero table
  EXPECT_EQ(player.ExpForLevel(1000), 2000000000u);
  EXPECT_EQ(monster.ExpForLevel(1000), 1000000000u);
  Config.boUseFixExp = true;
  // The fixed rule adds 1500 per level, counted from 0, to the amount of level 1000: 1001 x 1500 +
  // 2000000000 = 2001501500.
  EXPECT_EQ(player.ExpForLevel(1001), 1001u * 1500 + 2000000000u);
  EXPECT_EQ(player.ExpForLevel(65535), 65535u * 1500 + 2000000000u);
  // Even level 65535 stays within 32 bits at 2098302500; a level beyond it gives the largest
  // 32-bit value.
  EXPECT_EQ(player.ExpForLevel(65536), 4294967295u);
  Config.boUseFixExp = false;
  Config.nAddExp = 1000000;
  Config.nBaseExp = 100000000;
  // The other rule counts nAddExp for each level above 1000 on top of nBaseExp: 1 x 1000000 +
  // 100000000 here, and 4194 x 1000000 + 100000000 = 4294000000 for level 5194, the last one below
  // the 32-bit limit.
  EXPECT_EQ(player.ExpForLevel(1001), 101000000u);
  EXPECT_EQ(player.ExpForLevel(5194), 4294000000u);
  // From here on the sum passes 32 bits (64535 x 1000000 + 100000000 at the last level).
  EXPECT_EQ(player.ExpForLevel(5195), 4294967295u);
  EXPECT_EQ(player.ExpForLevel(65535), 4294967295u);
  EXPECT_EQ(player.ExpForLevel(65536), 4294967295u);
}

TEST_F(AbilityTest, ApplyLevelTellsAPlayerAndRunsItsLevelUpScript) {
  player.Ability.Level = 3;
  player.Ability.Exp = 250;
  player.ApplyLevel();
  EXPECT_EQ(+player.Ability.MaxExp, 300u);
  EXPECT_EQ(+player.Ability.MaxHP, 29);
  // The working maximum has followed the base one, so ApplyLevel has to run the level formulas
  // before it rebuilds the working abilities.
  EXPECT_EQ(+player.WAbility.MaxHP, 29);
  const auto level_ups = messages_of(drain(&player), RM_LEVELUP);
  ASSERT_EQ(level_ups.size(), 1u);
  EXPECT_EQ(level_ups[0].nParam1, 250);
  EXPECT_EQ(player.level_ups, 1);

  player.offline = true;
  player.ApplyLevel();
  EXPECT_EQ(count_of(drain(&player), RM_LEVELUP), 0);
  EXPECT_EQ(player.level_ups, 1);
}

TEST_F(AbilityTest, ApplyLevelOfAHeroTellsItsMasterAndOfAMonsterItself) {
  HeroActor hero;
  hero.Master = &player;
  hero.Ability.Level = 2;
  hero.Ability.Exp = 70;
  hero.ApplyLevel();
  EXPECT_EQ(+hero.Ability.MaxExp, 100u);
  EXPECT_EQ(hero.refreshes, 1);
  // The hero's own queue stays empty; its master gets the message instead, with the hero as sender
  // and the hero's experience as the parameter.
  EXPECT_EQ(count_of(drain(&hero), RM_LEVELUP), 0);
  const auto to_master = messages_of(drain(&player), RM_FIGHTEXP_HERO);
  ASSERT_EQ(to_master.size(), 1u);
  EXPECT_EQ(to_master[0].Sender, hero.Ident());
  EXPECT_EQ(to_master[0].nParam1, 70);

  // An offline master gets neither the message nor a view refresh, so the counter stays at 1.
  player.offline = true;
  hero.ApplyLevel();
  EXPECT_EQ(count_of(drain(&player), RM_FIGHTEXP_HERO), 0);
  EXPECT_EQ(hero.refreshes, 1);

  TAnimalObject monster;
  monster.Ability.Exp = 9;
  monster.ApplyLevel();
  const auto own = messages_of(drain(&monster), RM_LEVELUP);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].nParam1, 9);
}

TEST_F(AbilityTest, KillExperienceShrinksWithTheLevelGap) {
  player.Ability.Level = 30;
  EXPECT_EQ(player.KillExpForLevelGap(15, 150), 100u);  // 5 levels past the gap: 150 / 15 x 5
  EXPECT_EQ(player.KillExpForLevelGap(20, 150), 150u);  // exactly 10 levels: nothing lost
  EXPECT_EQ(player.KillExpForLevelGap(25, 150), 150u);
  // A gap of 30 levels is 20 past the free 10: 10 / 15 x 20 would take about 13 of the 10 points,
  // so the floor of 1 applies.
  EXPECT_EQ(player.KillExpForLevelGap(0, 10), 1u);      // never below 1
  EXPECT_EQ(player.KillExpForLevelGap(15, 0), 1u);
  Config.boHighLevelKillMonFixExp = true;
  EXPECT_EQ(player.KillExpForLevelGap(15, 150), 150u);
}

// --- Damage roll ---

TEST_F(AbilityTest, PositiveLuckSometimesGivesTheWholeRange) {
  player.nLuck = 3;  // chance 1 in 7
  // asked records the bound of each draw and values feeds the results in order, so these tests fix
  // the number and order of the draws too. Reordering the draws inside GetAttackPower breaks them
  // even when the damage stays the same.
  random.asked.clear();
  random.values = {0};
  EXPECT_EQ(player.GetAttackPower(10, 5), 15);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{7}));
  random.asked.clear();
  // The first draw, 10 - 3 = 7 wide, misses with 1; the second then picks from the range plus one,
  // 6 wide, and adds 2 to the base of 10.
  random.values = {1, 2};
  EXPECT_EQ(player.GetAttackPower(10, 5), 12);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{7, 6}));
  player.nLuck = 20;  // the chance never passes 1 in 1
  random.asked.clear();
  EXPECT_EQ(player.GetAttackPower(10, 5), 15);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{1}));
}

TEST_F(AbilityTest, NegativeLuckSometimesGivesTheBaseAlone) {
  player.nLuck = -2;  // chance 1 in 8
  random.asked.clear();
  // With bad luck the roll comes first and the luck draw second: 4 is rolled out of 6, then a 0
  // out of 10 - 2 = 8 throws it away. The 3 in the next case keeps 10 + 4.
  random.values = {4, 0};
  EXPECT_EQ(player.GetAttackPower(10, 5), 10);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{6, 8}));
  random.values = {4, 3};
  EXPECT_EQ(player.GetAttackPower(10, 5), 14);
  // Luck this low gives the base alone even though a 5, not a 0, is queued for the luck draw.
  player.nLuck = -10;
  random.values = {4, 5};
  EXPECT_EQ(player.GetAttackPower(10, 5), 10);
  player.nLuck = 0;  // no second draw
  random.asked.clear();
  random.values = {4};
  EXPECT_EQ(player.GetAttackPower(10, -3), 10);  // a negative range counts as 0
  EXPECT_EQ(random.asked, (std::vector<int32_t>{1}));
}

TEST_F(AbilityTest, APlayerRollIsScaledByItsRatesAndAColouredMonsterByItsColour) {
  player.power_percent = 150;
  random.values = {5};
  EXPECT_EQ(player.GetAttackPower(0, 5), 8);  // 7.5 rounds to 8
  player.WornEffects.boPowerItem = 1;
  player.WornEffects.dPowerRate = 1.5;
  random.values = {5};
  // The percentage is rounded before the item rate is applied: 7.5 becomes 8 and 8 x 1.5 = 12,
  // whereas 7.5 x 1.5 = 11.25 would give 11.
  EXPECT_EQ(player.GetAttackPower(0, 5), 12);  // 8 x 1.5

  HeroActor hero;
  hero.WornEffects.boPowerItem = 1;
  hero.WornEffects.dPowerRate = 2.5;
  random.values = {5};
  EXPECT_EQ(hero.GetAttackPower(0, 5), 12);  // 12.5 rounds to 12

  // A coloured monster strikes with its colour index plus one times the roll: the first colour
  // of the cycle, and the first fixed colour, deal the plain roll, not 1.
  TAnimalObject monster;
  monster.boColorCycling = 1;
  // A 4 rolled on a base of 6 is a plain 10, which the colour then multiplies: index 3 gives 4 x
  // 10 = 40.
  for (const auto& [index, power] : {std::pair{0, 10}, std::pair{3, 40}, std::pair{6, 70}}) {
    monster.nColorIndex = index;
    random.values = {4};
    EXPECT_EQ(monster.GetAttackPower(6, 4), power) << "cycling at " << index;
  }
  monster.boColorCycling = 0;
  monster.boFixColor = 1;
  for (const auto& [index, power] : {std::pair{0, 10}, std::pair{2, 30}}) {
    monster.nFixColorIndex = index;
    random.values = {4};
    EXPECT_EQ(monster.GetAttackPower(6, 4), power) << "fixed at " << index;
  }
}

// --- Item values ---

struct ItemValueCase {
  const char* name;
  uint8_t kind;
  bool new_values;
  std::string expected;
};

// One set of figures runs through each kind, so the rows show which bonus the AC and MAC of an
// item turn into. A weapon gives its AC maximum 3 as HitPoint, its AC minimum 1 as Luck, its MAC
// minimum 2 as UnLuck and its MAC maximum 12, less 10, as HitSpeed. A recovery item gets HitSpeed
// 1 - 2 = -1 from the two minima.
TEST_F(AbilityTest, ItemValuesCountByTheKindOfTheItem) {
  // AC 1-3, MAC 2-12, DC 1-2, MC 0-1 on every item.
  const ItemValueCase cases[] = {
      {"weapon", 5, false, "HitPoint=3 DC=1-2 MC=0-1 Luck=1 UnLuck=2 HitSpeed=2 "},
      {"charm", 19, false, "DC=1-2 MC=0-1 AntiMagic=3 Luck=12 UnLuck=2 "},
      {"necklace", 20, false, "HitPoint=3 SpeedPoint=12 DC=1-2 MC=0-1 "},
      {"necklace 24", 24, false, "HitPoint=3 SpeedPoint=12 DC=1-2 MC=0-1 "},
      {"recovery", 21, false, "DC=1-2 MC=0-1 HealthRecover=3 SpellRecover=12 HitSpeed=-1 "},
      {"poison guard", 23, false, "DC=1-2 MC=0-1 AntiPoison=3 PoisonRecover=12 HitSpeed=-1 "},
      {"52 old", 52, false, "HitPoint=3 SpeedPoint=12 DC=1-2 MC=0-1 "},
      {"52 new", 52, true, "AC=1-3 MAC=2-12 DC=1-2 MC=0-1 "},
      {"53 old", 53, false, "DC=1-2 MC=0-1 AntiMagic=3 Luck=12 UnLuck=2 "},
      {"53 new", 53, true, "AC=1-3 MAC=2-12 DC=1-2 MC=0-1 "},
      {"54 old", 54, false, "DC=1-2 MC=0-1 HealthRecover=3 SpellRecover=12 HitSpeed=-1 "},
      {"54 new", 54, true, "AC=1-3 MAC=2-12 DC=1-2 MC=0-1 "},
      {"dress", 10, false, "AC=1-3 MAC=2-12 DC=1-2 MC=0-1 "},
      {"dress new", 10, true, "AC=1-3 MAC=2-12 DC=1-2 MC=0-1 "},
  };
  for (const ItemValueCase& c : cases) {
    // The setting turns kinds 52, 53 and 54 from the readings of kinds 20, 19 and 21 into plain AC
    // and MAC; the two dress rows show that kind 10 ignores it.
    Config.boAddUserItemNewValue = c.new_values;
    TStdItem s;
    s.StdMode = c.kind;
    s.AC = AbilityPair(1, 3);
    s.MAC = AbilityPair(2, 12);
    s.DC = AbilityPair(1, 2);
    s.MC = AbilityPair(0, 1);
    TAnimalObject a;
    a.AddItemValues(TUserItem{}, s);
    EXPECT_EQ(describe(a.AddAbil), c.expected) << c.name;
  }
}

TEST_F(AbilityTest, AWeaponOfLowSpeedSlowsAndItsAddedValuesCount) {
  TStdItem s;
  s.StdMode = 6;
  // A MAC maximum of 4 slows by 4, where the 12 of the table above speeds up by 12 - 10 = 2. The
  // added value raises the DC maximum alone: 5 + 3 = 8.
  s.MAC = AbilityPair(0, 4);
  s.DC = AbilityPair(2, 5);
  TUserItem u;
  u.btAddValue[0] = 3;  // DC maximum
  player.AddItemValues(u, s);
  EXPECT_EQ(describe(player.AddAbil), "DC=2-8 HitSpeed=-4 ");
}

TEST_F(AbilityTest, BonusesOfManyItemsStopAtTheLargestWord) {
  const int ring = std_item(22, 0);
  // Two rings give 80000 in each half, which would wrap to 14464, and in a packed pair the low
  // half could also carry into the high one. The base of 30000 comes on top and must stop at the
  // same limit.
  items.items.back().AC = AbilityPair(40000, 40000);
  player.Ability.AC = AbilityPair(30000, 30000);
  wear(player, 6, ring);
  wear(player, 7, ring);
  recalc(player);
  EXPECT_EQ(player.AddAbil.AC, AbilityPair(65535, 65535));
  EXPECT_EQ(+player.WAbility.AC, AbilityPair(65535, 65535));
}

// --- The rebuild ---

TEST_F(AbilityTest, TheRebuildStartsFromTheBaseValuesAndKeepsTheWorkingHPAndMP) {
  player.Ability.MaxHP = 120;
  player.Ability.DC = AbilityPair(2, 9);
  player.WAbility.HP = 77;
  player.WAbility.MP = 5;
  // Leftovers of an earlier rebuild: anti-magic has to fall back to its start value 1 and luck to
  // 0, or bonuses would pile up from one rebuild to the next.
  player.nAntiMagic = 9;
  player.nLuck = 4;
  recalc(player);
  EXPECT_EQ(+player.WAbility.MaxHP, 120);
  EXPECT_EQ(+player.WAbility.DC, AbilityPair(2, 9));
  EXPECT_EQ(+player.WAbility.HP, 77);
  EXPECT_EQ(+player.WAbility.MP, 5);
  EXPECT_EQ(player.nAntiMagic, 1);
  EXPECT_EQ(player.nLuck, 0);
}

TEST_F(AbilityTest, WornItemsWeighOnTheirSlotsAndTheBagOnItsOwn) {
  // Slots 1 and 2 count for the hands, 7 + 3 = 10; slots 0 and 5 count for wearing, 10 + 2 = 12.
  // The 40 in slot 6 would make that 52 if worn-out items counted.
  wear(player, 0, std_item(10, 1, 0, 10));
  wear(player, 1, std_item(5, 1, 0, 7));
  wear(player, 2, std_item(30, 1, 0, 3));
  wear(player, 5, std_item(22, 1, 0, 2));
  wear(player, 6, std_item(22, 1, 0, 40), 0);  // worn out: counts for nothing
  const int bag_item = std_item(40, 0, 0, 6);
  auto* in_bag = new TUserItem;
  in_bag->wStdIdx = static_cast<uint16_t>(bag_item);
  player.ItemList.Add(in_bag);
  recalc(player);
  EXPECT_EQ(+player.WAbility.WearWeight, 12);
  EXPECT_EQ(+player.WAbility.HandWeight, 10);
  EXPECT_EQ(+player.WAbility.Weight, 6);
  delete in_bag;
  player.ItemList.Clear();
}

TEST_F(AbilityTest, EffectCodesComeFromTheAnimationCountInTheFirstThreeSlotsAndTheShapeElsewhere) {
  const int both = std_item(22, 150, 119);  // shape: shield and attack effect; animation: muscle
  wear(player, 5, both);
  recalc(player);
  EXPECT_TRUE(player.WornEffects.boAttackEffectItem);
  EXPECT_TRUE(player.WornEffects.boMagicShieldItem);
  EXPECT_FALSE(player.WornEffects.boMuscleItem);

  player.UseItems[5] = TUserItem{};
  wear(player, 1, both);
  recalc(player);
  EXPECT_FALSE(player.WornEffects.boMagicShieldItem);
  EXPECT_TRUE(player.WornEffects.boMuscleItem);
  EXPECT_EQ(+player.WAbility.MaxWeight, 200);
  EXPECT_EQ(+player.WAbility.MaxWearWeight, 0);
}

struct CodeCase {
  uint8_t code;
  uint8_t TWornEffects::*flag;
  uint8_t TWornEffects::*other;  // the second effect of a combined code, or none
};

TEST_F(AbilityTest, EachCodeSetsItsFlagAndTheCombinedCodesSetTwo) {
  using W = TWornEffects;
  const CodeCase cases[] = {
      {112, &W::boTimedCommandItem, nullptr}, {113, &W::boAttackEffectItem, nullptr},
      {114, &W::boRevivalItem, nullptr},      {117, &W::boDeathItemsItem, nullptr},
      {170, &W::boDeathItemsItem, nullptr},   {118, &W::boMagicShieldItem, nullptr},
      {120, &W::boFastTrainItem, nullptr},    {121, &W::boLocateItem, nullptr},
      {139, &W::boParalysisItem, nullptr},    {140, &W::boDieItem, nullptr},
      {143, &W::boPierceShieldItem, nullptr}, {144, &W::boNoRevivalItem, nullptr},
      {145, &W::boGuildRecallItem, nullptr},  {171, &W::boScatterBagItem, nullptr},
      {172, &W::boDropUseItem, nullptr},      {150, &W::boAttackEffectItem, &W::boMagicShieldItem},
      {151, &W::boAttackEffectItem, &W::boFireBallItem},
      {152, &W::boAttackEffectItem, &W::boHealingItem},
      {153, &W::boAttackEffectItem, &W::boMuscleItem},
      {154, &W::boMagicShieldItem, &W::boFireBallItem},
      {155, &W::boMagicShieldItem, &W::boHealingItem},
      {156, &W::boMagicShieldItem, &W::boMuscleItem},
      {157, &W::boTimedCommandItem, &W::boAttackEffectItem},
      {158, &W::boTimedCommandItem, &W::boMagicShieldItem},
      {159, &W::boTimedCommandItem, &W::boLocateItem},
      {160, &W::boTimedCommandItem, &W::boRevivalItem},
      {161, &W::boAttackEffectItem, &W::boRevivalItem},
      {162, &W::boMagicShieldItem, &W::boRevivalItem},
  };
  for (const CodeCase& c : cases) {
    PlayerActor a;
    wear(a, 4, std_item(22, c.code));
    a.RecalcAbility();
    EXPECT_TRUE(a.WornEffects.*c.flag) << int(c.code);
    if (c.other) {
      EXPECT_TRUE(a.WornEffects.*c.other) << int(c.code);
    }
    // Adding up the flags catches a code that sets one too many, which the two checks above would
    // miss. A flag that is not in this list goes unnoticed, so a new one has to be added here.
    int set = 0;
    for (uint8_t W::*f : {&W::boHideItem, &W::boTimedCommandItem, &W::boAttackEffectItem, &W::boRevivalItem,
                          &W::boFireBallItem, &W::boHealingItem, &W::boDeathItemsItem, &W::boMagicShieldItem,
                          &W::boMuscleItem, &W::boFastTrainItem, &W::boLocateItem, &W::boParalysisItem,
                          &W::boDieItem, &W::boExpItem, &W::boPowerItem, &W::boPierceShieldItem,
                          &W::boNoRevivalItem, &W::boGuildRecallItem, &W::boScatterBagItem, &W::boDropUseItem})
      set += a.WornEffects.*f;
    EXPECT_EQ(set, c.other ? 2 : 1) << int(c.code);
  }
}

TEST_F(AbilityTest, TheCommandFlagAlsoComesFromAKind25ItemOfShape6InSlot9) {
  wear(player, 9, std_item(25, 6));
  recalc(player);
  EXPECT_TRUE(player.WornEffects.boTimedCommandItem);
  wear(player, 8, std_item(25, 6));
  player.UseItems[9] = TUserItem{};
  recalc(player);
  EXPECT_FALSE(player.WornEffects.boTimedCommandItem);
}

TEST_F(AbilityTest, RatesAndDeathLossesComeFromTheDurabilities) {
  Config.nPKDieLostExpRate = 1000;
  Config.nPKDieLostLevelRate = 2000;
  wear(player, 3, std_item(22, 141), 5000, 8000);
  wear(player, 4, std_item(22, 182), 5000, 8000);
  wear(player, 5, std_item(22, 142), 2500, 8000);
  wear(player, 6, std_item(22, 180), 5000, 7000);
  wear(player, 7, std_item(22, 181), 5000, 7000);
  recalc(player);
  EXPECT_TRUE(player.WornEffects.boExpItem);
  // Two items add up: one counts 5000 / 10000 = 0.5 from its durability, the other 8000 / 10000 =
  // 0.8 from its maximum durability.
  EXPECT_DOUBLE_EQ(player.WornEffects.dExpRate, 0.5 + 0.8);
  EXPECT_TRUE(player.WornEffects.boPowerItem);
  EXPECT_DOUBLE_EQ(player.WornEffects.dPowerRate, 0.25);
  // Both losses use the maximum durability of 7000: 7000 x 1000 points of experience, and 7000 /
  // 2000 = 3.5 levels cut to 3.
  EXPECT_EQ(player.WornEffects.nPKDieLostExp, 7000000u);
  EXPECT_EQ(player.WornEffects.nPKDieLostLevel, 3);
  recalc(player);  // the rates start again from 0 on each rebuild
  EXPECT_DOUBLE_EQ(player.WornEffects.dExpRate, 1.3);
}

TEST_F(AbilityTest, TheRecallSetNeedsAllFourPiecesInTheAccessorySlots) {
  for (int i = 0; i < 4; ++i) wear(player, 3 + i, std_item(22, static_cast<uint8_t>(122 + i)));
  recalc(player);
  EXPECT_TRUE(player.boRecallSuite);
  EXPECT_FALSE(player.boPrayerSuite);
  const TUserItem removed = player.UseItems[6];
  player.UseItems[6] = TUserItem{};
  recalc(player);
  EXPECT_FALSE(player.boRecallSuite);
  // The fourth piece as a dress counts by its animation count, and not for a set there.
  wear(player, 0, std_item(10, 0, 125));
  recalc(player);
  EXPECT_FALSE(player.boRecallSuite);
  player.UseItems[6] = removed;
  recalc(player);
  EXPECT_TRUE(player.boRecallSuite);
}

TEST_F(AbilityTest, ThePrayerSetIsTheFourCodesAfterTheRecallSet) {
  for (int i = 0; i < 4; ++i) wear(player, 8 + i, std_item(22, static_cast<uint8_t>(126 + i)));
  recalc(player);
  EXPECT_TRUE(player.boPrayerSuite);
  EXPECT_FALSE(player.boRecallSuite);
}

struct MpToHpCase {
  uint16_t max_mp;
  uint16_t want_hp, want_mp;
};

TEST_F(AbilityTest, MPTurnsIntoHPButLeavesOneMPAndNeverGoesNegative) {
  // 10 + 10 + 10, and 50 for the set of three.
  wear(player, 3, std_item(22, 133, 10));
  wear(player, 4, std_item(22, 134, 10));
  wear(player, 5, std_item(22, 135, 10));
  // 80 points are on offer in each row, yet at most MaxMP - 1 may move: 200 gives up 80, 20 gives
  // up 19, and 1 or 0 gives up nothing. Taking 1 from a MaxMP of 0 would otherwise go negative.
  const MpToHpCase cases[] = {{200, 180, 120}, {20, 119, 1}, {1, 100, 1}, {0, 100, 0}};
  for (const MpToHpCase& c : cases) {
    player.Ability.MaxHP = 100;
    player.Ability.MaxMP = c.max_mp;
    recalc(player);
    EXPECT_EQ(player.WornEffects.nMpToHp, 80) << c.max_mp;
    EXPECT_EQ(+player.WAbility.MaxHP, c.want_hp) << c.max_mp;
    EXPECT_EQ(+player.WAbility.MaxMP, c.want_mp) << c.max_mp;
  }
}

TEST_F(AbilityTest, MPToHPAndAttackBonusCountTheirFirstThreeSlotsByWeight) {
  wear(player, 0, std_item(10, 0, 135, 25));  // adds 25 / 10, counts for the set
  wear(player, 1, std_item(5, 0, 138, 7));    // adds the weight, not for the set
  wear(player, 2, std_item(30, 0, 133, 9));   // nothing in these slots
  wear(player, 3, std_item(22, 133, 4));
  wear(player, 4, std_item(22, 134, 4));
  wear(player, 5, std_item(22, 136, 3));
  wear(player, 6, std_item(22, 137, 3));
  recalc(player);
  // The dress supplies the third code of the set, so the 50 is paid although the accessories hold
  // just two of the three.
  EXPECT_EQ(player.WornEffects.nMpToHp, 2 + 4 + 4 + 50);
  // The weapon's 138 adds its weight but does not count as a piece, so the attack set stays
  // incomplete and HitPoint gets nothing until a 138 is worn in slot 7 below.
  EXPECT_EQ(player.WornEffects.nAttackBonus, 7 + 3 + 3);
  EXPECT_EQ(player.AddAbil.HitPoint, 0);
  wear(player, 7, std_item(22, 138, 1));
  recalc(player);
  EXPECT_EQ(player.WornEffects.nAttackBonus, 7 + 3 + 3 + 1);
  EXPECT_EQ(player.AddAbil.HitPoint, 2);
}

TEST_F(AbilityTest, TheWeaponSourceGivesStrengthAndUndeadPower) {
  struct Case {
    int8_t source;
    int8_t strong;
    uint8_t undead;
  };
  // A negative amount on nothing stays nothing rather than wrapping to a large bonus.
  const Case cases[] = {{5, 5, 0}, {11, 0, 0}, {-20, -20, 20}, {-50, -50, 50}, {-60, -60, 0}, {-101, -101, 0}};
  // The sources sample both sides of the limits: 5 counts as strength and 11 does not, -50 still
  // gives undead power and -60 no longer does.
  for (const Case& c : cases) {
    TAnimalObject a;
    const int w = std_item(5, 0);
    items.items.back().Source = c.source;
    wear(a, 1, w);
    a.RecalcAbility();
    EXPECT_EQ(a.AddAbil.WeaponStrong, c.strong) << int(c.source);
    EXPECT_EQ(a.AddAbil.UndeadPower, c.undead) << int(c.source);
  }
}

TEST_F(AbilityTest, RightHandAndDressSetTheEffectsAndTheHorse) {
  // The shape in slot 2 can give a horse, as 55 gives type 5 without an effect, or an effect, as
  // 12 does further down.
  wear(player, 2, std_item(30, 55));
  recalc(player);
  EXPECT_EQ(player.btHorseType, 5);
  EXPECT_EQ(player.btDressEffType, 0);
  player.UseItems[2] = TUserItem{};
  wear(player, 0, std_item(10, 0, 0));
  player.UseItems[0].btAddValue[5] = 3;
  recalc(player);
  EXPECT_EQ(player.btHorseType, 0);
  EXPECT_EQ(player.btDressEffType, 3);
  wear(player, 0, std_item(10, 0, 9));
  player.UseItems[0].btAddValue[5] = 3;
  recalc(player);
  EXPECT_EQ(player.btDressEffType, 9);  // the animation count before the added value
  wear(player, 2, std_item(30, 12));
  recalc(player);
  EXPECT_EQ(player.btDressEffType, 12);  // the right hand after the dress
}

TEST_F(AbilityTest, ADurableRightHandItemGivesLightAndItsChangeIsShown) {
  wear(player, 2, std_item(30, 1));
  // Called directly because recalc would drop the message counted below. Draining after each
  // rebuild makes the counts per rebuild, so an unchanged light has to show as 0.
  player.RecalcAbility();
  EXPECT_EQ(player.nLight, 3);
  EXPECT_EQ(count_of(drain(&player), RM_CHANGELIGHT), 1);
  player.RecalcAbility();
  EXPECT_EQ(count_of(drain(&player), RM_CHANGELIGHT), 0);
  player.UseItems[2].Dura = 0;
  player.RecalcAbility();
  EXPECT_EQ(player.nLight, 0);
  EXPECT_EQ(count_of(drain(&player), RM_CHANGELIGHT), 1);
}

TEST_F(AbilityTest, BuffsRaiseTheMaximaAndALoweringThatPassesTheMinimumIsLeftOut) {
  player.Ability.Level = 14;
  player.Ability.DC = AbilityPair(5, 8);
  player.Ability.MC = AbilityPair(5, 8);
  player.Ability.SC = AbilityPair(1, 2);
  player.Ability.MaxHP = 65000;
  player.wStatusTimeArr[9] = 5;
  player.wStatusArrValue[0] = 3;  // DC up
  player.wStatusArrValue[7] = 2;  // MC down within the spread
  player.wStatusArrValue[8] = 4;  // SC down past the minimum
  player.wStatusArrValue[3] = 6;  // attack speed
  player.wStatusArrValue[4] = 900;
  recalc(player);
  EXPECT_EQ(+player.WAbility.AC, AbilityPair(0, 4));
  // The buff of 3 raises the maximum by 5: 8 + 3 + 2 = 13.
  EXPECT_EQ(+player.WAbility.DC, AbilityPair(5, 13));
  EXPECT_EQ(+player.WAbility.MC, AbilityPair(5, 6));
  // 2 - 4 would fall below the minimum of 1, so the lowering is skipped whole instead of being
  // held at 1.
  EXPECT_EQ(+player.WAbility.SC, AbilityPair(1, 2));
  EXPECT_EQ(player.nHitSpeed, 6);
  EXPECT_EQ(+player.WAbility.MaxHP, 65535);
}

TEST_F(AbilityTest, TheWearerOfAMuscleItemCarriesTwiceAsMuchUpToTheLargestWord) {
  player.Ability.MaxWeight = 40000;
  player.Ability.MaxWearWeight = 30;
  player.Ability.MaxHandWeight = 20;
  wear(player, 4, std_item(22, 119));
  recalc(player);
  EXPECT_EQ(+player.WAbility.MaxWeight, 65535);
  EXPECT_EQ(+player.WAbility.MaxWearWeight, 60);
  EXPECT_EQ(+player.WAbility.MaxHandWeight, 40);
}

TEST_F(AbilityTest, APlayerIsToldItsStatusOnceAndNotWhileOffline) {
  player.nCharStatus = 0x40000000;
  // Two rebuilds without a drain between them must leave a single message, since the status did
  // not change for the second.
  player.RecalcAbility();
  player.RecalcAbility();
  const auto status = messages_of(drain(&player), RM_CHARSTATUSCHANGED);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].nParam1, 0x40000000);
  player.offline = true;
  player.RecalcAbility();
  EXPECT_EQ(count_of(drain(&player), RM_CHARSTATUSCHANGED), 0);
}

TEST_F(AbilityTest, AnInvisibilityItemHidesItsWearerAndTakingItOffShowsItAgain) {
  PlayerActor watcher;
  place(&watcher, map, 12, 10);
  wear(player, 5, std_item(22, 111));
  player.RecalcAbility();
  EXPECT_TRUE(player.boTransparent);
  EXPECT_EQ(player.wStatusTimeArr[8], 60000);
  // The bit of status 8 is the top bit moved right by 8, 0x00800000. The cast keeps the comparison
  // between unsigned values.
  EXPECT_EQ(static_cast<uint32_t>(player.nCharStatus), 0x80000000u >> 8);
  EXPECT_EQ(count_of(drain(&watcher), RM_CHARSTATUSCHANGED), 1);
  player.RecalcAbility();
  EXPECT_EQ(count_of(drain(&watcher), RM_CHARSTATUSCHANGED), 0);
  player.UseItems[5] = TUserItem{};
  player.RecalcAbility();
  EXPECT_FALSE(player.boTransparent);
  EXPECT_EQ(player.wStatusTimeArr[8], 0);
  EXPECT_EQ(player.nCharStatus, 0);
  EXPECT_EQ(count_of(drain(&watcher), RM_CHARSTATUSCHANGED), 1);
  // A spell's invisibility outlasts the rebuild while its status runs.
  player.boHideMode = 1;
  player.boTransparent = 1;
  player.wStatusTimeArr[8] = 20;
  // No item hides the player now, so the hide mode is what must keep the rebuild from clearing the
  // status as it did above.
  player.RecalcAbility();
  EXPECT_TRUE(player.boTransparent);
  EXPECT_EQ(player.wStatusTimeArr[8], 20);
}

// --- Passive skills ---

TEST_F(AbilityTest, PointsAndSkillsOfTheHumanRacesSetHitAndSpeed) {
  player.BonusAbil[7] = 45;  // warrior hit ratio 20
  player.BonusAbil[8] = 70;  // speed ratio 35
  learn(player, 3, 2);
  learn(player, 7, 3);
  learn(player, 26, 2);
  learn(player, 41, 1);
  learn(player, 99, 3);
  random.asked.clear();
  recalc(player);
  // 45 / 20 gives 2 hit points and 70 / 35 gives 2 speed points, on top of 5 and 15. The skills
  // then add 6 and 3 to the hit value.
  EXPECT_EQ(player.btHitPoint, 7 + 6 + 3);
  EXPECT_EQ(player.btSpeedPoint, 17);
  EXPECT_EQ(player.nHitPlus, 8);
  EXPECT_EQ(player.nHitDouble, 12);
  EXPECT_EQ(player.nPowerHitInterval, 4);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{4}));
  EXPECT_EQ(player.SkillMagics[0], player.MagicList[0]);
  EXPECT_EQ(player.SkillMagics[1], player.MagicList[1]);
  EXPECT_EQ(player.SkillMagics[4], player.MagicList[2]);
  EXPECT_EQ(player.SkillMagics[6], player.MagicList[3]);
  EXPECT_EQ(player.SkillMagics[2], nullptr);
  for (int i = 0; i < player.MagicList.Count(); ++i) delete player.MagicList[i];
  player.MagicList.Clear();
  // The skill slots point at entries of MagicList, so the rebuild has to clear them once the
  // entries are gone, or they would point at freed memory.
  recalc(player);
  EXPECT_EQ(player.SkillMagics[0], nullptr);
  EXPECT_EQ(player.btHitPoint, 7);
}

TEST_F(AbilityTest, ATaoistStartsFasterAndTheSecondSwordSkillTrainsHitByThirds) {
  player.btJob = 2;
  player.BonusAbil[8] = 60;  // taoist speed ratio 30
  learn(player, 4, 1);
  recalc(player);
  // 18 for this job plus 60 / 30 = 2; the same points under a ratio of 0 leave the 18 alone
  // further down.
  EXPECT_EQ(player.btSpeedPoint, 20);
  EXPECT_EQ(player.btHitPoint, 5 + 3);  // 8 / 3 rounds to 3
  Config.BonusAbilofTaos.Speed = 0;  // a ratio of 0 gives no points instead of a division by 0
  recalc(player);
  EXPECT_EQ(player.btSpeedPoint, 18);
  delete player.MagicList[0];
  player.MagicList.Clear();
}

TEST_F(AbilityTest, MonstersKeepTheirOwnHitAndSpeed) {
  TAnimalObject monster;
  monster.btHitPoint = 30;
  monster.btSpeedPoint = 25;
  monster.RecalcAbility();
  EXPECT_EQ(monster.btHitPoint, 30);
  EXPECT_EQ(monster.btSpeedPoint, 25);
}

// --- Skills granted by items ---

TEST_F(AbilityTest, AFireBallItemTeachesTheSkillWhileWornAndAWarriorLosesItAfter) {
  // Installed first: the rebuild looks the granted skill up in these lists, and the MagicInfo
  // checked below points into them.
  magics({{1, "火球术"}, {2, "治愈术"}});
  wear(player, 4, std_item(22, 115));
  recalc(player);
  ASSERT_EQ(player.MagicList.Count(), 1);
  EXPECT_EQ(player.MagicList[0]->wMagIdx, 1);
  EXPECT_EQ(player.MagicList[0]->btLevel, 1);
  EXPECT_EQ(player.MagicList[0]->MagicInfo, data->FindMagic(1));
  // A second rebuild with the item still on must not teach the skill again.
  recalc(player);
  EXPECT_EQ(player.MagicList.Count(), 1);
  EXPECT_EQ(player.added, (std::vector<int>{1}));
  // The player has kept the warrior job, to which this skill does not belong, so taking the item
  // off removes it.
  player.UseItems[4] = TUserItem{};
  recalc(player);
  EXPECT_EQ(player.MagicList.Count(), 0);
  EXPECT_EQ(player.deleted, (std::vector<int>{1}));
}

TEST_F(AbilityTest, TheJobOfASkillKeepsItAndNonPlayersKeepWhatTheyWereGiven) {
  magics({{1, "火球术"}, {2, "治愈术"}});
  player.btJob = 2;
  wear(player, 4, std_item(22, 116));
  recalc(player);
  // The healing skill belongs to job 2, so it has to stay after the item that granted it is gone.
  player.UseItems[4] = TUserItem{};
  recalc(player);
  ASSERT_EQ(player.MagicList.Count(), 1);
  EXPECT_EQ(player.MagicList[0]->wMagIdx, 2);
  EXPECT_TRUE(player.deleted.empty());
  delete player.MagicList[0];
  player.MagicList.Clear();

  TAnimalObject monster;
  wear(monster, 4, std_item(22, 152));  // healing and the attack effect
  monster.RecalcAbility();
  monster.UseItems[4] = TUserItem{};
  monster.RecalcAbility();
  ASSERT_EQ(monster.MagicList.Count(), 1);
  EXPECT_EQ(monster.MagicList[0]->wMagIdx, 2);
}

// --- Slaves ---

TEST_F(AbilityTest, SlaveLevelsRaiseDamageAndHPWithinTheLargestWord) {
  struct Case {
    uint8_t race;
    uint8_t level;
    uint16_t base_hp;
    uint16_t want_hp;
    uint16_t want_dc_hi;
  };
  // Races 100 and 113 grow by a factor of 0.3 + 0.1 x level: 0.5 at level 2, and 1.1 at level 8,
  // where 10000 + 8 x 11000 = 98000. Race 80 gains per level 2 on the DC maximum and the smaller
  // of 60 and 15 percent of its base HP; 15 percent of 200 is the 30 in its second row.
  const Case cases[] = {
      {100, 0, 1000, 1000, 10},
      {100, 2, 10000, 20000, 13},   // 2 x round(0.5 x 10000); DC + round(0.5 x 3 x 2)
      {100, 8, 10000, 65535, 36},   // 98000 would wrap to 32464
      {113, 3, 300, 840, 15},       // 3 x round(0.6 x 300); DC + round(0.6 x 9) = 5
      {80, 3, 1000, 1180, 16},      // the smaller of + 60 x 3 and + 150 x 3
      {80, 3, 200, 290, 16},        // + 30 x 3
      {80, 8, 65300, 65535, 26},    // + 480 passes the word
  };
  for (const Case& c : cases) {
    TAnimalObject slave;
    slave.btRaceServer = c.race;
    slave.btSlaveExpLevel = c.level;
    slave.Ability.MaxHP = c.base_hp;
    slave.Ability.DC = AbilityPair(3, 10);
    slave.wStatusArrValue[0] = 5;  // a DC buff does not survive the slave rule
    slave.RecalcAbility();
    const std::string where = "race " + std::to_string(c.race) + " level " + std::to_string(c.level);
    EXPECT_EQ(+slave.WAbility.MaxHP, c.want_hp) << where;
    EXPECT_EQ(+slave.WAbility.DC, AbilityPair(3, c.want_dc_hi)) << where;
  }
}

TEST_F(AbilityTest, HeroesAndPlayerLikeMonstersHaveNoSlaveLevels) {
  for (uint8_t race : {RC_HEROOBJECT, RC_PLAYMOSTER}) {
    TAnimalObject a;
    a.btRaceServer = race;
    a.btSlaveExpLevel = 3;
    // With slave levels counted, 3 levels would raise 1000 HP as in the table above; these two
    // races must stay at 1000.
    a.Ability.MaxHP = 1000;
    a.RecalcAbility();
    EXPECT_EQ(+a.WAbility.MaxHP, 1000) << int(race);
  }
}

TEST_F(AbilityTest, ASlaveRisesALevelWhenItsKillsPassTheNeedUpToTwiceItsMakeLevelPlusOne) {
  TAnimalObject slave;
  slave.btRaceServer = RC_MONSTER;
  place(&slave, map, 11, 10);
  slave.Ability.Level = 10;
  slave.btSlaveExpLevel = 2;
  slave.btSlaveMakeLevel = 1;
  // A fixed 100, 15 for each of the 10 levels and 50 for slave level 2 make 300.
  EXPECT_EQ(slave.SlaveExpNeeded(), 100 + 10 * 15 + 50);
  // Meeting the need exactly is not enough, the kills have to pass it.
  slave.GainSlaveExp(300);
  EXPECT_EQ(slave.btSlaveExpLevel, 2);
  EXPECT_EQ(slave.nKillMonCount, 300);
  take_messages(&player);
  // 301 passes 300, so the slave rises and the need is taken off, leaving 1.
  slave.GainSlaveExp(1);
  EXPECT_EQ(slave.btSlaveExpLevel, 3);
  EXPECT_EQ(slave.nKillMonCount, 1);
  // The DC maximum is 4 plus 2 for each of the 3 slave levels, so a rise has to rebuild the
  // working abilities at once.
  EXPECT_EQ(+slave.WAbility.DC, AbilityPair(1, 4 + 6));
  EXPECT_EQ(count_of(drain(&player), RM_CHANGENAMECOLOR), 1);
  slave.nKillMonCount = 400;  // need 350 at slave level 3
  slave.GainSlaveExp(1);
  EXPECT_EQ(slave.btSlaveExpLevel, 3);  // 2 x 1 + 1 reached
  // At the top level the need is still taken off, 401 - 350 = 51, though no level is gained.
  EXPECT_EQ(slave.nKillMonCount, 51);
  slave.btSlaveExpLevel = 7;
  EXPECT_EQ(slave.SlaveExpNeeded(), 100 + 150);  // no count above level 6
}

}  // namespace
