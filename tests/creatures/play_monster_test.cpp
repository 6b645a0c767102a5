// The player-like monster: its setup file, its bag as a follower or copy, what it drinks and
// picks up for its master, and how it fights by its job.
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "creatures/play_monster.h"
#include "creatures/play_monster_setup.h"
#include "item_world.h"
#include "platform/ini.h"
#include "support/work_dir.h"

namespace {

// A notice as the test reads it (the queue's own records move, they do not copy).
struct Seen {
  uint16_t wIdent = 0;
  int32_t nParam3 = 0;
};
// Keeps the order of arrival, so an index into the result follows the order in which the viewer
// received the notices.
std::vector<Seen> messages_of(const std::vector<Seen>& msgs, uint16_t ident) {
  std::vector<Seen> out;
  for (const Seen& m : msgs)
    if (m.wIdent == ident) out.push_back(m);
  return out;
}

// A player magic of the id, named "M" and the id, of the job and cost.
TMagic player_magic(uint16_t id, uint8_t job, uint16_t cost = 0) {
  TMagic m;
  m.MagId = id;
  m.MagName = "M" + std::to_string(id);
  m.Job = job;
  m.Spell = cost;
  m.Effect = static_cast<uint8_t>(id);
  m.Power = m.MaxPower = 10;
  // The training points differ for each id, which lets a test see that a learned magic read its
  // own row: M11 gives 911.
  m.LTrain[3] = 900 + id;
  return m;
}

class PlayMonsters : public ItemWorld {
protected:
  PlayMonsters() {
    // The setup files are looked up under this directory. setup_file writes to the matching place,
    // Envir/MonUseItems, in the test's work directory.
    Config.sEnvirDir = ".\\Envir\\";
    std::vector<TMagic> magics;
    // The job numbers used here are 2 for the taoist, 1 for the wizard and 0 for the warrior.
    for (uint16_t id : {6, 13, 15, 29, 38}) magics.push_back(player_magic(id, 2));
    for (uint16_t id : {11, 24, 31, 33, 47}) magics.push_back(player_magic(id, 1));
    for (uint16_t id : {12, 25, 26}) magics.push_back(player_magic(id, 0));
    // Job 99 marks a magic that every job may learn; the taoist's setup file uses it below.
    magics.push_back(player_magic(2, 99));
    // With this, id 11 is in the table twice, as a player magic and as a hero magic, so a lookup
    // by id alone would be ambiguous.
    for (uint16_t id : {1, 11}) magics.push_back(hero_magic(id));
    GameData->ReplaceMagics(magics);
    GameData->ReplaceMonsters({mon_row("Warrior", 150, 500), mon_row("Wizard", 150, 500), mon_row("Taoist", 150, 500),
                               mon_row("Blank", 150, 500), mon_row("Wolf", 81)});
  }
  // Config is global and outlives the test, so the directory has to be put back for the tests that
  // follow.
  ~PlayMonsters() override { Config.sEnvirDir = saved_envir_; }

  void setup_file(const std::string& monster, const std::string& text) {
    // Must be called before the monster is spawned, because the file is read while it is being
    // made.
    dir_.write("Envir/MonUseItems/" + monster + ".txt", text);
  }
  // A player-like monster of the monster generation (slave kind 0) on a cell of the field.
  TPlayMonster* spawn(const std::string& name, int x, int y) {
    auto* m = monster<TPlayMonster>(name, x, y);
    if (m) {
    // Puts the timers long in the past, so that the first step or turn may act at once.
    m->dwHitTick = m->dwThinkTick = m->dwSearchEnemyTick = m->dwSkillCheckTick = m->dwMagicReadyTick = 0;
    // The rows of the monster table have no MP. Without this, a magic with a cost could not be
    // cast.
    m->WAbility.MP = m->WAbility.MaxMP = 50;
  }
    return m;
  }
  // A copy of the master made as the clone magic makes one.
  TPlayMonster* copy_of_master(int dx = 1, int dy = 0) {
    TBaseObject* made = UserEngine->SpawnPlayMonster(master.get(), master->nCurrX + dx, master->nCurrY + dy, "Copy");
    auto* m = dynamic_cast<TPlayMonster*>(made);
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    // The bond has two sides, the copy's Master and the master's SlaveList, and both are set here.
    m->Master = master.get();
    master->SlaveList.emplace_back(m);
    m->dwHitTick = m->dwThinkTick = m->dwSearchEnemyTick = m->dwPickUpTick = 0;
    return m;
  }
  // A monster that has taken the player-like monster as its target, which makes it a proper one.
  Foe* fighting(TPlayMonster* m, int x, int y, uint16_t hp = 1000) {
    Foe* f = foe(x, y, hp);
    f->TargetCret = m;
    return f;
  }
  // A character standing by a monster of the table: its proper target.
  TBaseObject* character(int x, int y) { return player(x, y, "Char" + std::to_string(++characters_)); }
  // Empties the viewer's queue. A test that looks for several idents must keep the result, since a
  // second call returns just what has arrived since.
  std::vector<Seen> around(TBaseObject* viewer) {
    std::vector<Seen> out;
    for (const TProcessMessage& m : take_messages(viewer)) out.push_back({m.wIdent, m.nParam3});
    return out;
  }

  WorkDir dir_;
  int characters_ = 0;
  // Member initialisers run before the constructor's body, so this holds the directory from before
  // the fixture changes it.
  std::string saved_envir_ = Config.sEnvirDir;
};

// --- The setup file ---

TEST_F(PlayMonsters, TheSetupReaderSplitsTheMagicListAtEverySeparatorAndCutsLongItemNames) {
  // Comma, slash, backslash and bar all separate names. Blanks around a name are trimmed, and the
  // empty piece between two bars gives no entry.
  EXPECT_EQ(SplitSetupNames(" M11 , M33/M47\\M24|| M31 "),
            (std::vector<std::string>{"M11", "M33", "M47", "M24", "M31"}));
  // A GBK character whose second byte is "\" or "|" stays whole.
  const std::string gbk_with_backslash = "\x95\x5C\x81\x7C";
  EXPECT_EQ(SplitSetupNames(gbk_with_backslash + ",M1"), (std::vector<std::string>{gbk_with_backslash, "M1"}));
  dir_.write("setup.txt", "[BaseInfo]\nJob=1\nGender=1\nHair=3\nMagic=M11\n[UseItems]\nWEAPONNAME=" +
                              std::string(20, 'x') + "\nDieDropUseItemRate=7\n");
  TIniFile ini(dir_.file("setup.txt"));
  const TPlayMonsterSetupFile f = ReadPlayMonsterSetup(ini);
  EXPECT_EQ(f.nJob, 1);
  EXPECT_EQ(f.nGender, 1);
  EXPECT_EQ(f.nHair, 3);
  EXPECT_EQ(f.Magics, std::vector<std::string>{"M11"});
  // The file holds 20 letters and the reader keeps 16. Index 1 is the weapon, the same slot number
  // as in UseItems.
  EXPECT_EQ(f.UseItemNames[1], std::string(16, 'x'));
  EXPECT_EQ(f.UseItemNames[0], "");
  EXPECT_EQ(f.nDieDropUseItemRate, 7);
}

TEST_F(PlayMonsters, EachJobsSetupFileGivesItsLooksMagicsAndWornItems) {
  setup_file("Warrior", "[BaseInfo]\nJob=0\nGender=1\nHair=2\nMagic=M12,M25/M26\n[UseItems]\nWEAPONNAME=Sword\n"
                        "HELMETNAME=Helmet\nRINGLNAME=NoSuchItem\n");
  setup_file("Wizard", "[BaseInfo]\nJob=1\nMagic=M11|M33|m11|M6|M404\n[UseItems]\nDRESSNAME=ClothsM\n"
                       "DieDropUseItemRate=3\n");
  setup_file("Taoist", "[BaseInfo]\nJob=2\nMagic=M6\\M13\\M2\n[UseItems]\nBUJUKNAME=Talisman\n");
  // All the files are written by now, and each spawn reads the one with its monster's name.
  // "Blank" has none and shows the defaults.
  TPlayMonster* warrior = spawn("Warrior", 10, 10);
  TPlayMonster* wizard = spawn("Wizard", 12, 10);
  TPlayMonster* taoist = spawn("Taoist", 14, 10);
  TPlayMonster* blank = spawn("Blank", 16, 10);
  ASSERT_TRUE(warrior && wizard && taoist && blank);
  EXPECT_EQ(warrior->btGender, 1);
  EXPECT_EQ(warrior->btHair, 2);
  EXPECT_EQ(warrior->MagicList.Count(), 3);
  // Learning M25 also records it in its own field, besides the entry in the magic list.
  EXPECT_EQ(warrior->wMag25, 25);
  EXPECT_EQ(warrior->UseItems[1].wStdIdx, kSword);
  EXPECT_EQ(warrior->UseItems[4].wStdIdx, kHelmet);
  // An item name that the table does not know leaves the slot empty, and the rest of the file
  // still applies.
  EXPECT_EQ(warrior->UseItems[7].wStdIdx, 0);
  // The wizard's second M11 and the taoist magic are left out, so is a name of no magic.
  EXPECT_EQ(wizard->btJob, 1);
  ASSERT_EQ(wizard->MagicList.Count(), 2);
  const TUserMagic* first = wizard->MagicList[0];
  EXPECT_EQ(first->wMagIdx, 11);
  EXPECT_EQ(first->btLevel, 3);
  EXPECT_EQ(first->btKey, 0);
  // The magic starts at level 3 with the points of that level from its row: 900 + 11.
  EXPECT_EQ(first->nTranPoint, 911);
  EXPECT_EQ(wizard->nDieDropUseItemRate, 3);
  EXPECT_EQ(wizard->UseItems[0].wStdIdx, kClothsMan);
  // No turn has run yet, so the flag was set while the monster was being made.
  EXPECT_TRUE(wizard->boMagicReady);
  // A magic of every job is learned by any.
  EXPECT_EQ(taoist->MagicList.Count(), 3);
  EXPECT_EQ(taoist->UseItems[9].wStdIdx, kTalisman);
  // Without a setup file: the table's values, nothing worn, no magics; a monster keeps no bag.
  EXPECT_EQ(blank->MagicList.Count(), 0);
  EXPECT_EQ(blank->ItemList.Count(), 0);
  EXPECT_EQ(blank->nDieDropUseItemRate, 100);
}

TEST_F(PlayMonsters, ANameThatCannotBeAFileNameReadsNoFile) {
  // A name with a path separator gets an empty path, so it cannot lead out of the setup directory.
  EXPECT_EQ(TPlayMonster::SetupFilePath("..\\Wizard"), "");
  EXPECT_EQ(TPlayMonster::SetupFilePath("a/b"), "");
  EXPECT_NE(TPlayMonster::SetupFilePath("Wizard"), "");
}

TEST_F(PlayMonsters, ACopyGetsItsJobsBagAndItsMastersItemsRemadeWithNewSerials) {
  // This list serves job 0, so the master's job must be set before the copy is made. Two of the
  // three names are known items, and they enter the bag in the order of the list.
  Config.sCopyHumBagItems1 = " HPPot, MPPot/NoSuchItem ";
  master->btJob = 0;
  master->UseItems[1] = item(kSword, 4242, 1000, 4000);
  TPlayMonster* copy = copy_of_master();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->ItemList.Count(), 2);
  EXPECT_EQ(copy->ItemList[0]->wStdIdx, kHPPot);
  EXPECT_EQ(copy->ItemList[1]->wStdIdx, kMPPot);
  EXPECT_EQ(copy->UseItems[1].wStdIdx, kSword);
  // The copied sword needs its own serial, or two items in the world would share 4242. The
  // master's sword keeps its serial and its durability.
  EXPECT_NE(copy->UseItems[1].MakeIndex, 4242);
  EXPECT_EQ(master->UseItems[1].MakeIndex, 4242);
  EXPECT_EQ(master->UseItems[1].Dura, 1000);
  Config.sCopyHumBagItems1 = "";
  master->UseItems[1] = {};
}

TEST_F(PlayMonsters, AWizardCopyWithoutItsMagicsFightsWithPlainHits) {
  master->btJob = 1;
  TPlayMonster* copy = copy_of_master();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->boMagicReady);
  EXPECT_FALSE(copy->CanUseMagic());
  Foe* wolf = fighting(copy, copy->nCurrX + 1, copy->nCurrY);
  copy->SearchViewRange();
  copy->TargetCret = wolf;
  // Throws away the notices from before the attack, so that a spell found afterwards could come
  // from this step alone.
  take_messages(wolf);
  EXPECT_TRUE(copy->PlayMonAttackStep());
  EXPECT_EQ(messages_of(around(wolf), RM_SPELL).size(), 0u);
  EXPECT_EQ(copy->wHitMode, 0);
}

// --- Potions and picking up ---

TEST_F(PlayMonsters, ACopyDrinksUpToFourPotionsWhenLowAndAMonsterOfTheTableNone) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master();
  ASSERT_NE(copy, nullptr);
  empty_bag(copy);
  for (int i = 0; i < 6; ++i) give(copy, kSunPot, 700 + i);
  // With a maximum of 1000 the copy is still low after four potions: 100 + 4 * 30 = 220. So it is
  // the limit of four that leaves two in the bag, not recovered health.
  copy->WAbility.MaxHP = 1000;
  copy->WAbility.HP = 100;
  copy->AutoEatPotion();
  EXPECT_EQ(copy->ItemList.Count(), 2);
  EXPECT_EQ(copy->WAbility.HP, 100 + 4 * 30);
  // HP is still low and two potions remain. The kind is the one thing changed, so it is what stops
  // the drinking.
  copy->nActorKind = kSlaveKindMonster;
  copy->AutoEatPotion();
  EXPECT_EQ(copy->ItemList.Count(), 2);
}

TEST_F(PlayMonsters, ABundleOpensIntoSixPotionsWithoutAnyBagLimit) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master();
  ASSERT_NE(copy, nullptr);
  empty_bag(copy);
  for (int i = 0; i < 45; ++i) give(copy, kDrug, 800 + i);
  give(copy, kHPBundle, 700);
  EXPECT_TRUE(copy->EatPotion(0));
  // 45 drugs plus the bundle make 46; opening it removes one and adds six, which gives 51. The
  // bundle's shape 7 matches the HPPot entry in UnbindList.
  EXPECT_EQ(copy->ItemList.Count(), 51);
  EXPECT_EQ(copy->ItemList[45]->wStdIdx, kHPPot);
}

TEST_F(PlayMonsters, WithFortyItemsItStillPicksUpForItsMasterAndGoldGoesToTheMaster) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master();
  ASSERT_NE(copy, nullptr);
  allow_pick_up({"HPPot", "Helmet", "金币"_gbk});
  empty_bag(copy);
  // Forty items fill the copy's own bag, which sends the potion on to the master.
  for (int i = 0; i < 40; ++i) give(copy, kDrug, 800 + i);
  lay(copy->nCurrX + 2, copy->nCurrY, kHPPot, 700);
  copy->SearchViewRange();
  ASSERT_TRUE(copy->WantPickUp());
  // One millisecond more than the interval of 500 passed to PickUpItems.
  clock.advance(501);
  ASSERT_TRUE(copy->PickUpItems(500));
  // Its own bag is full: the potion goes to the master's bag and client.
  EXPECT_EQ(copy->ItemList.Count(), 40);
  ASSERT_NE(master->FindBagItemByName("HPPot"), nullptr);
  EXPECT_EQ(master->FindBagItemByName("HPPot")->MakeIndex, 700);

  const int64_t before = master->nGold;
  lay_gold(copy->nCurrX, copy->nCurrY + 2, 250);
  copy->SearchViewRange();
  clock.advance(501);
  ASSERT_TRUE(copy->PickUpItems(500));
  // Gold takes no place in a bag: it is added to the master's purse, and the pile disappears from
  // the map.
  EXPECT_EQ(master->nGold, before + 250);
  EXPECT_EQ(items_at(copy->nCurrX, copy->nCurrY + 2), 0);
}

TEST_F(PlayMonsters, ItKeepsItsOwnPotionsWhileItsBagHasRoom) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master();
  ASSERT_NE(copy, nullptr);
  allow_pick_up({"HPPot"});
  empty_bag(copy);
  lay(copy->nCurrX + 1, copy->nCurrY + 1, kHPPot, 700);
  copy->SearchViewRange();
  clock.advance(501);
  ASSERT_TRUE(copy->PickUpItems(500));
  // The counterpart of the full bag above: with room to spare the potion stays with the copy, and
  // the master gets nothing.
  EXPECT_TRUE(in_bag(copy, 700));
  EXPECT_EQ(master->FindBagItemByName("HPPot"), nullptr);
}

// --- Fighting ---

TEST_F(PlayMonsters, AWarriorTurnsHalfMoonOnFacingTwoAndThrustingOnFacingOne) {
  setup_file("Warrior", "[BaseInfo]\nJob=0\nMagic=M12,M25\n");
  TPlayMonster* w = spawn("Warrior", 30, 30);
  ASSERT_NE(w, nullptr);
  // Facing 4, the cell in front is (30, 31), where one character stands. The other, at (31, 31),
  // is beside it and within the half moon's sweep.
  w->btDirection = 4;  // facing larger y
  TBaseObject* a = character(30, 31);
  TBaseObject* b = character(31, 31);
  w->SearchViewRange();
  w->TargetCret = a;
  EXPECT_TRUE(w->PlayMonAttackStep());
  EXPECT_TRUE(w->boHalfMoon);
  EXPECT_FALSE(w->boThrust);
  EXPECT_EQ(w->wHitMode, 5);
  // Leaves one target in reach. The view must be refreshed afterwards, so that the next step no
  // longer counts the ghost.
  b->MakeGhost();
  w->SearchViewRange();
  // Lets the hit interval pass. The last call in this test has no such wait and is refused.
  clock.advance(1201);
  EXPECT_TRUE(w->PlayMonAttackStep());
  EXPECT_FALSE(w->boHalfMoon);
  EXPECT_TRUE(w->boThrust);
  EXPECT_EQ(w->wHitMode, 4);
  // Not before its interval.
  EXPECT_FALSE(w->PlayMonAttackStep());
}

TEST_F(PlayMonsters, AWizardWithoutMPHitsAndWithMPCastsPayingItsCost) {
  setup_file("Wizard", "[BaseInfo]\nJob=1\nMagic=M11\n");
  TPlayMonster* wiz = spawn("Wizard", 30, 30);
  ASSERT_NE(wiz, nullptr);
  // Changes the cost in the table's own row, which the magic entry points to. The fixture fills
  // the table anew for each test, so the change does not spread.
  const_cast<TMagic*>(wiz->MagicList[0]->MagicInfo)->Spell = 8;  // 8 a cast at level 3
  TBaseObject* wolf = character(31, 30);
  wiz->SearchViewRange();
  wiz->TargetCret = wolf;
  wiz->WAbility.MP = 0;
  EXPECT_FALSE(wiz->CanUseMagic());
  // The step is called directly, without a turn to refresh the flag, so the test sets it to match
  // the MP.
  wiz->boMagicReady = 0;
  take_messages(wolf);
  EXPECT_TRUE(wiz->PlayMonAttackStep());
  EXPECT_TRUE(messages_of(around(wolf), RM_SPELL).empty());

  wiz->WAbility.MP = 20;
  wiz->boMagicReady = wiz->CanUseMagic() ? 1 : 0;
  ASSERT_TRUE(wiz->boMagicReady);
  clock.advance(1201);
  EXPECT_TRUE(wiz->PlayMonAttackStep());
  // Kept because reading empties the queue, and both the spell and its fire notice are looked for.
  const std::vector<Seen> seen = around(wolf);
  ASSERT_EQ(messages_of(seen, RM_SPELL).size(), 1u);
  EXPECT_EQ(messages_of(seen, RM_SPELL)[0].nParam3, 11);
  EXPECT_EQ(messages_of(seen, RM_MAGICFIRE).size(), 1u);
  // 20 MP less the cost of 8.
  EXPECT_EQ(wiz->WAbility.MP, 12);
  // The bolt reaches its target after 600 ms.
  const std::vector<Seen> own = around(wiz);
  EXPECT_TRUE(messages_of(own, RM_AREASTRIKE).empty());
  clock.advance(601);
  // The strike is queued to the caster itself with a delay. It is missing right after the cast and
  // present 601 ms later.
  EXPECT_EQ(messages_of(around(wiz), RM_AREASTRIKE).size(), 1u);
}

TEST_F(PlayMonsters, ACastAtAPointNineCellsAwayIsRefused) {
  setup_file("Wizard", "[BaseInfo]\nJob=1\nMagic=M33\n");
  TPlayMonster* wiz = spawn("Wizard", 30, 30);
  ASSERT_NE(wiz, nullptr);
  TUserMagic* magic = wiz->FindMagic(33);
  ASSERT_NE(magic, nullptr);
  // From x 30 to 39 is nine cells. The magic costs nothing and MP is 50, so the distance is what
  // refuses it, before any viewer is shown a spell.
  EXPECT_FALSE(wiz->PlayMonCast(magic, 39, 30, nullptr));
  EXPECT_TRUE(messages_of(around(master.get()), RM_SPELL).empty());
}

TEST_F(PlayMonsters, ATaoistPoisonsAFreshTargetAndThrowsTalismansOnceItIsPoisoned) {
  setup_file("Taoist", "[BaseInfo]\nJob=2\nMagic=M6,M13\n");
  TPlayMonster* tao = spawn("Taoist", 30, 30);
  ASSERT_NE(tao, nullptr);
  // Both items start in the bag. The attack step itself must put the one its magic needs into slot
  // 9.
  give(tao, kPoison, 700, 5000, 5000);
  give(tao, kTalisman, 701, 5000, 5000);
  TBaseObject* wolf = character(33, 30);
  tao->SearchViewRange();
  tao->TargetCret = wolf;
  tao->boMagicReady = tao->CanUseMagic() ? 1 : 0;
  ASSERT_TRUE(tao->boMagicReady);
  EXPECT_TRUE(tao->PlayMonAttackStep());
  EXPECT_EQ(tao->UseItems[9].wStdIdx, kPoison);
  std::vector<Seen> seen = around(wolf);
  ASSERT_EQ(messages_of(seen, RM_SPELL).size(), 1u);
  EXPECT_EQ(messages_of(seen, RM_SPELL)[0].nParam3, 6);
  // Marks the target as poisoned by hand, so that the next choice does not depend on whether the
  // first cast took effect.
  wolf->wStatusTimeArr[0] = 10;
  clock.advance(1201);
  EXPECT_TRUE(tao->PlayMonAttackStep());
  EXPECT_EQ(tao->UseItems[9].wStdIdx, kTalisman);
  seen = around(wolf);
  ASSERT_EQ(messages_of(seen, RM_SPELL).size(), 1u);
  EXPECT_EQ(messages_of(seen, RM_SPELL)[0].nParam3, 13);
}

TEST_F(PlayMonsters, ATalismanThatFallsBelowAHundredAfterACastLeavesTheSlot) {
  setup_file("Taoist", "[BaseInfo]\nJob=2\nMagic=M13\n");
  TPlayMonster* tao = spawn("Taoist", 30, 30);
  ASSERT_NE(tao, nullptr);
  // 150 is enough for this cast but leaves less than a hundred, so the slot is cleared.
  tao->UseItems[9] = item(kTalisman, 700, 150, 5000);
  TBaseObject* wolf = character(32, 30);
  tao->SearchViewRange();
  tao->TargetCret = wolf;
  tao->PlayMonCast(tao->FindMagic(13), wolf->nCurrX, wolf->nCurrY, wolf);
  EXPECT_EQ(tao->UseItems[9].wStdIdx, 0);
}

TEST_F(PlayMonsters, TheCountsStopAtThree) {
  setup_file("Wizard", "[BaseInfo]\nJob=1\nMagic=M11\n");
  TPlayMonster* wiz = spawn("Wizard", 30, 30);
  ASSERT_NE(wiz, nullptr);
  // Places five characters at (31, 30), (32, 30), (31, 31), (32, 31) and (31, 32), all within two
  // cells, so a count of 3 shows the cap.
  for (int i = 0; i < 5; ++i) character(31 + i % 2, 30 + i / 2);
  wiz->SearchViewRange();
  EXPECT_EQ(wiz->CountNear(30, 30, 5), 3);
  // The last argument is the direction. Two characters stand on the row itself, so reaching 3 also
  // takes those beside it. Direction 6 looks the other way and finds nobody.
  EXPECT_EQ(wiz->CountTargetsInLine(30, 30, 3, 2), 3);
  EXPECT_EQ(wiz->CountTargetsInLine(30, 30, 3, 6), 0);
}

TEST_F(PlayMonsters, AWizardNearItsTargetStepsAwayFromIt) {
  setup_file("Wizard", "[BaseInfo]\nJob=1\nMagic=M11\n");
  TPlayMonster* wiz = spawn("Wizard", 50, 60);
  ASSERT_NE(wiz, nullptr);
  TBaseObject* wolf = character(52, 60);
  wiz->SearchViewRange();
  wiz->TargetCret = wolf;
  // Makes a step due at once, since KeepDistance is called without a turn before it.
  wiz->dwWalkTick = 0;
  wiz->KeepDistance();
  EXPECT_LT(wiz->nCurrX, 50);
}

// --- The turn ---

TEST_F(PlayMonsters, ACopyFarFromItsMasterIsBroughtToTheCellBehindIt) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master(25, 0);
  ASSERT_NE(copy, nullptr);
  // Makes sure the copy really starts beyond twenty cells, or the test would not reach the jump.
  ASSERT_GT(copy->nCurrX - master->nCurrX, 20);
  turn(copy, 301);
  int32_t x = 0, y = 0;
  master->GetBackPosition(x, y);
  // The copy may land on the back cell or on a neighbour of it, hence the tolerance of one.
  EXPECT_LE(std::abs(copy->nCurrX - x), 1);
  EXPECT_LE(std::abs(copy->nCurrY - y), 1);
}

TEST_F(PlayMonsters, WhileItsMastersRestSwitchIsOnACopyStaysWhereItIs) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master(5, 0);
  ASSERT_NE(copy, nullptr);
  master->boSlaveRelax = 1;
  const int32_t x = copy->nCurrX, y = copy->nCurrY;
  // Eight turns give it about 2.4 seconds, time enough to walk if the switch did not hold it.
  for (int i = 0; i < 8; ++i) turn(copy, 301);
  EXPECT_EQ(copy->nCurrX, x);
  EXPECT_EQ(copy->nCurrY, y);
  master->boSlaveRelax = 0;
  // Stops at the first step it takes. The master stands at a smaller x, so the step must lower it.
  for (int i = 0; i < 8 && copy->nCurrX == x; ++i) turn(copy, 1001);
  EXPECT_LT(copy->nCurrX, x);  // on its way to its master
}

TEST_F(PlayMonsters, AfterTenStepsItRests) {
  master->btJob = 0;
  TPlayMonster* copy = copy_of_master(3, 0);
  ASSERT_NE(copy, nullptr);
  for (int i = 0; i < 10; ++i) turn(copy, 301);
  EXPECT_FALSE(copy->boResting);
  turn(copy, 301);
  // The eleventh turn finds ten thinks counted, starts the rest and sets the counter back to 0.
  // The turn after that ends the rest.
  EXPECT_TRUE(copy->boResting);
  EXPECT_EQ(copy->nThinkCounter, 0);
  turn(copy, 301);
  EXPECT_FALSE(copy->boResting);
}

TEST_F(PlayMonsters, AMonsterOfTheTableTakesTheNearestCharacterAndStrikesIt) {
  setup_file("Warrior", "[BaseInfo]\nJob=0\n");
  TPlayMonster* w = spawn("Warrior", 30, 30);
  ASSERT_NE(w, nullptr);
  // Created before the nearer one, so being first cannot be the reason for the choice.
  TBaseObject* far = character(30, 34);
  TBaseObject* near = character(31, 31);
  turn(w, 1001);
  EXPECT_TRUE(w->TargetCret.is(near));
  EXPECT_FALSE(w->TargetCret.is(far));
  const int hp = near->WAbility.HP;
  for (int i = 0; i < 20 && near->WAbility.HP == hp; ++i) {
    turn(w, 301);
    // The struck character needs a turn of its own to handle what the strike queued to it. Turns
    // repeat because one strike may miss, up to 20 times.
    turn(near, 1);
  }
  EXPECT_LT(near->WAbility.HP, hp);
}

}  // namespace
