// The player's rules for its items: putting an item on (gender, weight, requirement), keeping a
// worn item on, bound items, potions, food and timed buffs, books, and the magic notices.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/game_data.h"
#include "maps/map_manager.h"
#include "platform/binary.h"
#include "platform/gbk.h"
#include "player/client_item.h"
#include "player/player_fixture.h"
#include "shared/codec.h"
#include "shared/envir_lists.h"
#include "shared/fake_lookups.h"
#include "shared/message_texts.h"
#include "support/memory_guilds.h"

namespace {

// A system line as the player sees it, with its colour reduced to one question: whether the
// message's first parameter is the configured red.
struct Line {
  std::string text;
  bool red = false;
};

// These tests call the player's rule methods directly, without a client request. They pass
// standard items made on the spot by item() and read what the player heard through lines(). Guilds
// and the castle are kept in memory. The derived fixtures add bind records and a table of magics.
class ItemUseTest : public PlayerTest {
protected:
  ItemUseTest() {
    // Without a prefix the lines can be compared with the bare message texts.
    Config.boShowPreFixMsg = false;
    MapManager = new TMapManager;
    town = new TEnvirnoment;
    town->sMapName = "town";
    EXPECT_TRUE(town->AllocCells(60, 60));
    MapManager->Add(town);
    place(&player, town, 20, 20);
    make_alive(&player);
    player.sAccount = "acc";
    player.sIPAddr = "10.0.0.1";
    baseline();
    // Makes Blades the castle's guild, so joining Blades or Wolves decides the requirements 7 and
    // 70.
    castle.owner = &blades;
  }
  ~ItemUseTest() override {
    // MyGuild points into guilds, a member destroyed right after this body, while the player
    // belongs to the base class and lives longer. The pointer is cleared so that it never outlives
    // its guild.
    player.MyGuild = nullptr;
    // Null unless a derived fixture made the table, and deleting null does nothing.
    delete GameData;
    GameData = nullptr;
    delete MapManager;
    MapManager = nullptr;
  }

  // A player that meets no requirement but can carry anything.
  void baseline() {
    // Leaves the guild joined by an earlier case; otherwise the guild requirements would pass by
    // accident.
    if (player.MyGuild) guilds.leave(player);
    player.btGender = 0;
    player.btJob = 0;
    player.btReLevel = 0;
    player.btRenownPoints = 0;
    player.nMemberType = 0;
    player.nMemberLevel = 0;
    player.Ability.Level = player.WAbility.Level = 1;
    player.WAbility.DC = player.WAbility.MC = player.WAbility.SC = 0;
    // High enough that weight does not refuse an item before its requirement is looked at.
    player.WAbility.MaxWearWeight = player.WAbility.MaxHandWeight = 200;
    // Drops what the reset and the previous case have queued, so the next lines() belongs to one
    // check.
    drain(&player);
  }

  // The system lines the player was told, in order; the queue is emptied.
  std::vector<Line> lines() {
    std::vector<Line> out;
    // Messages of other kinds are dropped as well, since drain() empties the whole queue. A test
    // that needs both must drain once and sort the result itself.
    for (const auto& m : drain(&player))
      if (m.wIdent == RM_SYSMESSAGE) out.push_back({m.sText, m.nParam1 == Config.btRedMsgFColor});
    return out;
  }

  // The defaults ask for level 0 and weigh nothing, so a test names just the value it is about.
  static TStdItem item(uint8_t kind, int32_t need = 0, int32_t need_level = 0, uint8_t weight = 0) {
    TStdItem s;
    s.Name = "Thing";
    s.StdMode = kind;
    s.Need = need;
    s.NeedLevel = need_level;
    s.Weight = weight;
    return s;
  }

  TEnvirnoment* town = nullptr;
  MemoryGuilds guilds;
  MemoryGuild& blades = guilds.add_guild("Blades");
  MemoryGuild& wolves = guilds.add_guild("Wolves");
  MemoryCastle& castle = guilds.add_castle("Sabuk");
};

// Most rows come in pairs, one exactly at the bound and one a step below it, which shows that the
// bounds are inclusive. The packed requirements also get a row for each half, to show which one is
// told.
TEST_F(ItemUseTest, EachRequirementPassesAtItsBoundAndTellsThePlayerTheFirstPartItMisses) {
  using P = TPlayObject&;
  const auto level = [](uint16_t v) { return [v](P p) { p.WAbility.Level = v; }; };
  // The bound is held against the high word, so the low word stays 0. MakeLong(0, 20) is 20 *
  // 65536 = 1310720, and comparing the whole number with 20 would pass far too easily.
  const auto dc = [](uint16_t v) { return [v](P p) { p.WAbility.DC = MakeLong(0, v); }; };
  const auto mc = [](uint16_t v) { return [v](P p) { p.WAbility.MC = MakeLong(0, v); }; };
  const auto sc = [](uint16_t v) { return [v](P p) { p.WAbility.SC = MakeLong(0, v); }; };
  const auto job_level = [](uint8_t job, uint16_t v) {
    return [=](P p) {
      p.btJob = job;
      p.WAbility.Level = v;
    };
  };
  const auto renewed = [](uint8_t renewals, std::function<void(P)> then) {
    // Captures by value, because the arguments are gone by the time the returned setup runs.
    return [=](P p) {
      p.btReLevel = renewals;
      then(p);
    };
  };
  const auto in = [this](MemoryGuild& g, int32_t rank, uint16_t lvl = 1) {
    // The guild is captured by reference and belongs to the fixture, so it outlives the table of
    // cases.
    return [this, &g, rank, lvl](P p) {
      guilds.join(p, g, rank, "Rank");
      p.WAbility.Level = lvl;
    };
  };
  const auto member = [](int32_t type, int32_t lvl) {
    return [=](P p) {
      p.nMemberType = type;
      p.nMemberLevel = lvl;
    };
  };
  const auto nothing = [](P) {};
  const TStringIniTexts& t = StringIniTexts;
  struct Case {
    const char* what;
    int32_t need;
    // Either a plain number or two packed words. For 10 to 13 the low word is the job, for 40 to
    // 44 the number of renewals, and for 81 and 82 the membership type; the high word is the
    // second bound. MakeLong(1, 20) asks for job 1 and 20 of the other value.
    int32_t need_level;
    std::function<void(P)> setup;
    const PlainText* refusal;  // nullptr: the item may be worn
  };
  const Case cases[] = {
      {"level at the bound", 0, 10, level(10), nullptr},
      {"level below", 0, 10, level(9), &t.sLevelNot},
      {"DC at the bound", 1, 20, dc(20), nullptr},
      {"DC below", 1, 20, dc(19), &t.sDCNot},
      {"MC at the bound", 2, 20, mc(20), nullptr},
      {"MC below", 2, 20, mc(19), &t.sMCNot},
      {"SC at the bound", 3, 20, sc(20), nullptr},
      {"SC below", 3, 20, sc(19), &t.sSCNot},
      {"renewals at the bound", 4, 2, renewed(2, nothing), nullptr},
      {"renewals below", 4, 2, renewed(1, nothing), &t.sReNewLevelNot},
      {"renown at the bound", 5, 30, [](P p) { p.btRenownPoints = 30; }, nullptr},
      {"renown below", 5, 30, [](P p) { p.btRenownPoints = 29; }, &t.sCreditPointNot},
      {"in a guild", 6, 0, in(wolves, 5), nullptr},
      {"in no guild", 6, 0, nothing, &t.sGuildNot},
      {"in the castle's guild", 7, 0, in(blades, 5), nullptr},
      {"in a guild without a castle", 7, 0, in(wolves, 5), &t.sSabukHumanNot},
      {"a member", 8, 0, member(1, 0), nullptr},
      {"not a member", 8, 0, member(0, 0), &t.sMemberNot},
      {"the job at the level", 10, MakeLong(1, 20), job_level(1, 20), nullptr},
      {"the job below the level", 10, MakeLong(1, 20), job_level(1, 19), &t.sJobOrLevelNot},
      {"another job above the level", 10, MakeLong(1, 20), job_level(2, 50), &t.sJobOrLevelNot},
      {"the job with the DC", 11, MakeLong(2, 20), [](P p) { p.btJob = 2; p.WAbility.DC = MakeLong(0, 20); }, nullptr},
      {"the job without the DC", 11, MakeLong(2, 20), [](P p) { p.btJob = 2; p.WAbility.DC = MakeLong(0, 19); },
       &t.sJobOrDCNot},
      {"the job with the MC", 12, MakeLong(1, 20), [](P p) { p.btJob = 1; p.WAbility.MC = MakeLong(0, 20); }, nullptr},
      {"another job with the MC", 12, MakeLong(1, 20), [](P p) { p.btJob = 0; p.WAbility.MC = MakeLong(0, 90); },
       &t.sJobOrMCNot},
      {"the job with the SC", 13, MakeLong(0, 20), [](P p) { p.WAbility.SC = MakeLong(0, 20); }, nullptr},
      {"the job without the SC", 13, MakeLong(0, 20), [](P p) { p.WAbility.SC = MakeLong(0, 19); }, &t.sJobOrSCNot},
      {"renewed, at the level", 40, MakeLong(2, 30), renewed(2, level(30)), nullptr},
      {"renewed too few times", 40, MakeLong(2, 30), renewed(1, level(30)), &t.sReNewLevelNot},
      {"renewed, below the level", 40, MakeLong(2, 30), renewed(2, level(29)), &t.sLevelNot},
      {"neither half: the first is told", 40, MakeLong(2, 30), renewed(0, level(1)), &t.sReNewLevelNot},
      {"renewed, with the DC", 41, MakeLong(1, 30), renewed(1, dc(30)), nullptr},
      {"renewed, without the DC", 41, MakeLong(1, 30), renewed(1, dc(29)), &t.sDCNot},
      {"not renewed, with the DC", 41, MakeLong(1, 30), renewed(0, dc(30)), &t.sReNewLevelNot},
      {"renewed, with the MC", 42, MakeLong(1, 30), renewed(1, mc(30)), nullptr},
      {"renewed, without the MC", 42, MakeLong(1, 30), renewed(1, mc(29)), &t.sMCNot},
      {"renewed, with the SC", 43, MakeLong(1, 30), renewed(1, sc(30)), nullptr},
      {"renewed, without the SC", 43, MakeLong(1, 30), renewed(1, sc(29)), &t.sSCNot},
      {"renewed, with the renown", 44, MakeLong(1, 30), renewed(1, [](P p) { p.btRenownPoints = 30; }), nullptr},
      {"renewed, without the renown", 44, MakeLong(1, 30), renewed(1, [](P p) { p.btRenownPoints = 29; }),
       &t.sCreditPointNot},
      {"a guild's chief", 60, 0, in(wolves, 1), nullptr},
      {"a guild's member", 60, 0, in(wolves, 2), &t.sGuildMasterNot},
      {"the castle guild's chief at the level", 70, 40, in(blades, 1, 40), nullptr},
      {"the castle guild's chief below the level", 70, 40, in(blades, 1, 39), &t.sLevelNot},
      {"the castle guild's member", 70, 40, in(blades, 2, 40), &t.sSabukMasterManNot},
      {"another guild's chief", 70, 40, in(wolves, 1, 40), &t.sSabukMasterManNot},
      {"neither chief nor at the level: the first is told", 70, 40, in(wolves, 2, 1), &t.sSabukMasterManNot},
      {"the membership type at the level", 81, MakeLong(2, 5), member(2, 5), nullptr},
      {"a higher membership type", 81, MakeLong(2, 5), member(3, 5), &t.sMemberTypeNot},
      {"the membership type below the level", 81, MakeLong(2, 5), member(2, 4), &t.sMemberTypeNot},
      {"a higher membership type at the level", 82, MakeLong(2, 5), member(3, 5), nullptr},
      {"a lower membership type", 82, MakeLong(2, 5), member(1, 9), &t.sMemberTypeNot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must come before the setup, since it would undo what the setup gives the player.
    baseline();
    c.setup(player);
    // Kind 19 in slot 3 with no weight: neither the gender nor the weight rule applies, so the
    // answer is the requirement's alone.
    const bool allowed = player.CheckItemUse(3, item(19, c.need, c.need_level));
    const std::vector<Line> told = lines();
    if (!c.refusal) {
      EXPECT_TRUE(allowed);
      EXPECT_TRUE(told.empty());
      continue;
    }
    EXPECT_FALSE(allowed);
    // One line even where both halves are missed. The check ends at the first failure.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, c.refusal->text());
    EXPECT_TRUE(told[0].red);
  }
}

TEST_F(ItemUseTest, AnUnknownRequirementIsRefusedWithoutAWord) {
  // Together with a needed level of 0 this rules out a missed bound, so the unknown number itself
  // must be the cause.
  player.WAbility.Level = 500;
  // These lie right beside numbers that are known, such as 9 between 8 and 10, or 45 after 44. A
  // range test that reaches too far would let one of them through.
  for (const int32_t need : {9, 14, 45, 61, 80, 83}) {
    SCOPED_TRACE(need);
    EXPECT_FALSE(player.CheckItemUse(3, item(19, need, 0)));
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(ItemUseTest, TheDressOfTheOtherGenderIsRefusedBeforeItsWeight) {
  // The item now fails three ways: gender, weight 50 against 0, and level 999. The single line
  // told shows which is looked at first.
  player.WAbility.MaxWearWeight = 0;
  player.btGender = 1;
  // Kind 10 is refused to gender 1, and kind 11 to gender 0 below.
  EXPECT_FALSE(player.CheckItemUse(0, item(10, 0, 999, 50)));
  player.btGender = 0;
  EXPECT_FALSE(player.CheckItemUse(0, item(11, 0, 999, 50)));
  const std::vector<Line> told = lines();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].text, "非女性用品！！！"_gbk);
  EXPECT_EQ(told[1].text, "非男性用品！！！"_gbk);
  // The dress of the player's own gender goes on to the weight.
  EXPECT_FALSE(player.CheckItemUse(0, item(10, 0, 0, 50)));
  EXPECT_EQ(lines().at(0).text, "负重力不够！！！"_gbk);
}

TEST_F(ItemUseTest, TheWearWeightLeavesOutTheSlotBeingFilledAndTheHands) {
  FakeItems items;
  // Adds a standard item of the given weight and puts its index in the slot. The weight is found
  // through the table, so the slot needs nothing more.
  const auto wear = [&](int slot, uint8_t weight) {
    TStdItem s = item(15, 0, 0, weight);
    player.UseItems[slot].wStdIdx = static_cast<uint16_t>(items.add(s));
  };
  wear(0, 20);  // dress
  wear(4, 10);  // helmet
  wear(1, 50);  // weapon and right hand weigh on the hands only
  wear(2, 5);
  player.WAbility.MaxWearWeight = 30;
  player.WAbility.MaxHandWeight = 50;
  // The helmet's 10 is left out because slot 4 is the one being filled, and the 50 and 5 in the
  // hands do not count, which leaves the dress.
  EXPECT_EQ(player.GetWearWeight(4), 20);
  // With -1 no slot is left out and the hands count too: 20 + 10 + 50 + 5 = 85.
  EXPECT_EQ(player.GetWearWeight(-1), 85);
  // At the limit, a helmet of the same weight may replace the worn one.
  EXPECT_TRUE(player.CheckItemUse(4, item(15, 0, 0, 10)));
  EXPECT_TRUE(lines().empty());
  // 20 + 11 = 31, one above the limit of 30.
  EXPECT_FALSE(player.CheckItemUse(4, item(15, 0, 0, 11)));
  // Slot 3 is empty, so nothing is taken off the sum: 20 + 10 + 1 = 31.
  EXPECT_FALSE(player.CheckItemUse(3, item(19, 0, 0, 1)));
  // For the hands the new item's own weight is held against the limit. Had the 5 in slot 2 been
  // added, 55 would be over 50.
  EXPECT_TRUE(player.CheckItemUse(1, item(5, 0, 0, 50)));
  // 51 against 50, and the refusal uses the text for the hands, not the one for worn weight.
  EXPECT_FALSE(player.CheckItemUse(2, item(30, 0, 0, 51)));
  const std::vector<Line> told = lines();
  ASSERT_EQ(told.size(), 3u);
  EXPECT_EQ(told[0].text, "负重力不够！！！"_gbk);
  EXPECT_EQ(told[1].text, "负重力不够！！！"_gbk);
  EXPECT_EQ(told[2].text, "腕力不够！！！"_gbk);
}

TEST_F(ItemUseTest, AWornItemIsTestedAgainOnlyForWhatCanChangeWhileItIsWorn) {
  struct Case {
    int32_t need;
    // True for what is not tested again: level, abilities, job, renewals and renown. False for
    // guild, castle and membership. The unknown number 9 is kept as well, although it would be
    // refused when putting the item on.
    bool kept;
  };
  // The player meets none of them: a level-1 warrior in no guild and no membership.
  const Case cases[] = {{0, true},  {1, true},  {2, true},  {3, true},   {4, true},   {5, true},
                        {6, false}, {7, false}, {8, false}, {10, true},  {40, true},  {44, true},
                        {60, false}, {70, false}, {81, false}, {82, false}, {9, true}};
  FakeItems items;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.need);
    TUserItem worn;
    // Fails under either reading. As two words it asks for 1 and 500, and as a plain number it is
    // 500 * 65536 + 1 = 32768001, far above a level of 1.
    worn.wStdIdx = static_cast<uint16_t>(items.add(item(19, c.need, MakeLong(1, 500))));
    EXPECT_EQ(player.IsWornItemAllowed(worn), c.kept);
  }
  // The chief of the castle's guild keeps a Need-70 item whatever its level.
  guilds.join(player, blades, 1, "Chief");
  TUserItem worn;
  worn.wStdIdx = static_cast<uint16_t>(items.add(item(19, 70, 500)));
  // The player is at level 1 and the item asks for 500, so only the chief's half of the
  // requirement is tested here.
  EXPECT_TRUE(player.IsWornItemAllowed(worn));
  worn.wStdIdx = 999;  // no standard item: the turn empties that slot itself
  EXPECT_TRUE(player.IsWornItemAllowed(worn));
  // This check is silent, for refused items too; the messages belong to putting an item on.
  EXPECT_TRUE(lines().empty());
}

TEST_F(ItemUseTest, AGuildItemComesOffOnTheTurnAfterThePlayerLeftTheGuild) {
  FakeItems items;
  // Requirement 6, being in a guild, is one of those tested again while the item is worn.
  player.UseItems[3].wStdIdx = static_cast<uint16_t>(items.add(item(19, 6, 0)));
  player.UseItems[3].MakeIndex = 31;
  player.UseItems[4].wStdIdx = static_cast<uint16_t>(items.add(item(15, 0, 40)));  // above the level
  player.UseItems[4].MakeIndex = 41;
  guilds.join(player, wolves, 3, "Member");
  // A first turn while still a member, to show that the item comes off because of leaving and not
  // simply on any turn.
  player.Run();
  EXPECT_EQ(player.UseItems[3].MakeIndex, 31);
  EXPECT_EQ(player.ItemList.Count(), 0);
  guilds.leave(player);
  clock.advance(1000);
  player.Run();
  // The item is moved and not lost: the slot is empty, and the bag holds the same serial 31.
  EXPECT_EQ(player.UseItems[3].wStdIdx, 0);
  ASSERT_EQ(player.ItemList.Count(), 1);
  EXPECT_EQ(player.ItemList[0]->MakeIndex, 31);
  EXPECT_EQ(player.UseItems[4].MakeIndex, 41) << "a level requirement is not tested again";
}

class BindListTest : public ItemUseTest {
protected:
  ~BindListTest() override {
    // The lists are global and hold raw pointers. Without this the records would leak and would
    // bind items in later tests.
    for (TGListOf<TItemBind>* list : {&ItemBindAccountList, &ItemBindIPaddrList, &ItemBindChrNameList}) {
      for (int i = 0; i < list->Count(); ++i) delete (*list)[i];
      list->Clear();
    }
  }
  // A record names one single item by its serial and its standard index together.
  static void bind(TGListOf<TItemBind>& list, int32_t serial, int32_t index, const std::string& name) {
    auto* b = new TItemBind;
    b->nMakeIndex = serial;
    b->nItemIdx = index;
    b->sBindName = name;
    list.Add(b);
  }
  static TUserItem user_item(int32_t serial, uint16_t index) {
    TUserItem u;
    u.MakeIndex = serial;
    u.wStdIdx = index;
    return u;
  }
};

// Item 1 is bound to the player's account and to another character, and may be used. Item 2 is
// bound the other way round and is refused. So the account list is asked before the character
// list, and the first record found ends the search.
TEST_F(BindListTest, TheFirstListThatBindsTheItemDecides) {
  bind(ItemBindAccountList, 1, 7, "ACC");         // the player's account in other letters
  bind(ItemBindChrNameList, 1, 7, "Somebody");
  bind(ItemBindAccountList, 2, 7, "other");
  bind(ItemBindChrNameList, 2, 7, "Hero");
  bind(ItemBindIPaddrList, 3, 7, "10.0.0.2");
  bind(ItemBindChrNameList, 4, 7, "hero");
  // Serial 5 is checked twice below. With index 7 it is refused, and with index 8 it is free, so a
  // serial alone does not bind.
  bind(ItemBindChrNameList, 5, 7, "Somebody");
  struct Case {
    const char* what;
    TUserItem item;
    const char* refusal;  // UTF-8; nullptr: allowed
  };
  const Case cases[] = {
      {"the account decides over the character", user_item(1, 7), nullptr},
      {"another account, whatever the character list says", user_item(2, 7), "此物品不为此帐号所有！！！"},
      {"another address", user_item(3, 7), "此物品不为此IP所有！！！"},
      {"the player's name in other letters", user_item(4, 7), nullptr},
      {"another character", user_item(5, 7), "此物品不为你所有！！！"},
      {"the serial of another item", user_item(5, 8), nullptr},
      {"in no list", user_item(6, 7), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(player.CheckItemBindUse(c.item), c.refusal == nullptr);
    const std::vector<Line> told = lines();
    if (!c.refusal) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    // The table holds UTF-8 and the player is told GBK, so the expected text is converted first.
    EXPECT_EQ(told[0].text, to_gbk(c.refusal));
    EXPECT_TRUE(told[0].red);
  }
}

TEST_F(ItemUseTest, PotionsHealAtOnceUnlockWornItemsOrFillTheSlowPools) {
  player.WAbility.HP = 10;
  player.WAbility.MaxHP = 100;
  player.WAbility.MP = 0;
  player.WAbility.MaxMP = 100;
  TStdItem potion = item(0);
  potion.Shape = 1;
  potion.AC = 30;
  // More than the maximum of 100, so MP must stop at the maximum. HP, in contrast, is raised from
  // 10 by 30 to 40.
  potion.MAC = 200;
  EXPECT_TRUE(player.UseBuffItem(potion));
  EXPECT_EQ(player.WAbility.HP, 40);
  EXPECT_EQ(player.WAbility.MP, 100);
  // Shape 2 sets the unlock flag, the one that lets a player take off or replace locked items.
  potion.Shape = 2;
  EXPECT_TRUE(player.UseBuffItem(potion));
  EXPECT_EQ(player.boUnlockItems, 1);
  potion.Shape = 0;
  potion.AC = 50;
  // A negative value must add nothing; the pool stays at 0 instead of going below it.
  potion.MAC = -5;
  EXPECT_TRUE(player.UseBuffItem(potion));
  EXPECT_EQ(player.nIncHealth, 50);
  EXPECT_EQ(player.nIncSpell, 0);
  EXPECT_EQ(player.WAbility.HP, 40) << "the slow pool pays out in the upkeep";
  // A kind-2 item is accepted here, while a book is not: books go through ReadBook.
  EXPECT_TRUE(player.UseBuffItem(item(2)));
  EXPECT_FALSE(player.UseBuffItem(item(4)));
}

TEST_F(ItemUseTest, NothingIsUsedOnAMapWithoutDrugs) {
  town->boNODRUG = 1;
  player.WAbility.HP = 10;
  TStdItem potion = item(0);
  potion.Shape = 1;
  potion.AC = 30;
  // A scroll is no drug by its kind, yet the map's rule stops it too.
  TStdItem scroll = item(3);
  scroll.Shape = 1;
  EXPECT_FALSE(player.UseBuffItem(potion));
  EXPECT_FALSE(player.UseBuffItem(scroll));
  EXPECT_EQ(player.WAbility.HP, 10);
  // The scroll did not move the player, which means the refusal comes before its effect.
  EXPECT_EQ(player.PEnvir, town);
  const std::vector<Line> told = lines();
  // One line for each attempt, the potion and the scroll.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].text, "此地图不允许使用任何药品！！！"_gbk);
}

TEST_F(ItemUseTest, FoodFillsHungerUpTo5000AndTellsTheClientWhenTheLevelChanges) {
  TStdItem food = item(1);
  // A tenth of DuraMax is what feeds: 60000 gives 6000, which is cut to 5000. Below, 5000 gives
  // 500.
  food.DuraMax = 60000;
  EXPECT_TRUE(player.UseBuffItem(food));
  EXPECT_EQ(player.nHungerStatus, 5000);
  // Filling up from the start changes the level once, and the client hears of it once.
  EXPECT_EQ(messages_of(drain(&player), RM_MYSTATUS).size(), 1u);
  EXPECT_TRUE(player.UseBuffItem(food));
  EXPECT_EQ(player.nHungerStatus, 5000);
  EXPECT_TRUE(messages_of(drain(&player), RM_MYSTATUS).empty()) << "the level stayed 4";
  // Within a level: 3100 + 500 stays at level 3.
  player.nHungerStatus = 3100;
  food.DuraMax = 5000;
  EXPECT_TRUE(player.UseBuffItem(food));
  EXPECT_EQ(player.nHungerStatus, 3600);
  EXPECT_TRUE(messages_of(drain(&player), RM_MYSTATUS).empty());
}

TEST_F(ItemUseTest, ABuffItemGivesEachOfItsValuesForTheOneDurationOfItsMAC) {
  TStdItem buff = item(3);
  buff.Shape = 12;
  buff.DC = MakeLong(5, 0);
  buff.MC = 0;
  buff.SC = MakeLong(256, 0);  // its low byte is 0: no SC buff
  // The low word, 30, is for HP and the high word, 2, for attack speed.
  buff.AC = MakeLong(30, 2);
  // The low word, 40, is for MP. The high word is the duration in seconds, shared by all the buffs
  // of the item.
  buff.MAC = MakeLong(40, 60);
  // Read before the use, and the test's clock does not move in between, so the end times can be
  // compared exactly.
  const int64_t now = clock.tick_ms();
  EXPECT_TRUE(player.UseBuffItem(buff));
  // Slots in the order DC, MC, SC, attack speed, HP, MP. The last four do not follow the order of
  // the item's fields.
  const uint16_t want[6] = {5, 0, 0, 2, 30, 40};
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(player.wStatusArrValue[slot], want[slot]);
    // The end time of a slot without a buff is left unchecked.
    if (want[slot] != 0) {
      EXPECT_EQ(player.dwStatusArrTimeOutTick[slot], now + 60000);
    }
  }
  std::vector<std::string> texts;
  bool any_red = false;
  // Drained once and kept, as both the texts and the ability notice are looked for in the same
  // messages.
  std::vector<TProcessMessage> msgs = drain(&player);
  for (const auto& m : msgs) {
    if (m.wIdent != RM_SYSMESSAGE) continue;
    texts.push_back(m.sText);
    any_red = any_red || m.nParam1 == Config.btRedMsgFColor;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"攻击力增加60秒"_gbk, "攻击速度增加60秒"_gbk, "生命值增加60秒"_gbk,
                                             "魔法值增加60秒"_gbk}));
  EXPECT_FALSE(any_red);
  // Four buffs, but the abilities are sent just once, after the last of them.
  EXPECT_EQ(messages_of(std::move(msgs), RM_ABILITY).size(), 1u);
  // A low byte that is not 0 gives the SC buff.
  buff = item(3);
  buff.Shape = 12;
  // 257 is 256 + 1. The low byte, 1, decides that there is a buff, but the value stored is the
  // whole 257.
  buff.SC = MakeLong(257, 0);
  buff.MAC = MakeLong(0, 10);
  EXPECT_TRUE(player.UseBuffItem(buff));
  EXPECT_EQ(player.wStatusArrValue[2], 257);
  // An item that gives nothing is kept.
  buff.SC = MakeLong(512, 0);
  drain(&player);
  EXPECT_FALSE(player.UseBuffItem(buff));
  // No text and no ability notice either, so the client sees no trace of the attempt.
  EXPECT_TRUE(drain(&player).empty());
}

class BookTest : public ItemUseTest {
protected:
  BookTest() {
    // Freed by the base fixture's destructor, which is why this class has none.
    GameData = new GameDataLists;
    add_magic(21, "Teleport", 1, 10);
    add_magic(22, "Anyone", 99, 5);
    add_magic(23, "Heroic", 99, 1, "英雄");
  }
  void add_magic(uint16_t id, const std::string& name, uint8_t job, uint8_t need_level, const char* descr = "") {
    TMagic m;
    m.MagId = id;
    m.MagName = name;
    m.Job = job;
    // Index 0 holds the level needed to learn the magic.
    m.NeedL[0] = need_level;
    m.Descr = to_gbk(descr);
    GameData->AddMagic(m);
  }
  static TStdItem book(const std::string& name) {
    TStdItem s = item(4);
    s.Name = name;
    return s;
  }
};

TEST_F(BookTest, ABookIsRefusedSilentlyUnlessThePlayerMayLearnItsMagic) {
  // Gives the player magic 22 beforehand, so its book is refused for being known. The count of 1
  // below is this entry.
  auto* known = new TUserMagic;
  known->wMagIdx = 22;
  // The learned entry points to the row inside GameData and does not copy it, so the table must
  // stay alive as long as the entry is used.
  known->MagicInfo = GameData->FindMagic(22);
  player.MagicList.Add(known);
  struct Case {
    const char* what;
    const char* name;
    uint8_t job;
    uint16_t level;
  };
  const Case cases[] = {
      {"no such magic", "Nothing", 1, 50},
      {"a magic the player knows", "Anyone", 1, 50},
      {"a magic with a description", "Heroic", 1, 50},
      {"another job's magic", "Teleport", 2, 50},
      {"below the level", "Teleport", 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player.btJob = c.job;
    // Both the base level and the worked-out one are set, so the case does not depend on which of
    // them the check reads.
    player.Ability.Level = player.WAbility.Level = c.level;
    EXPECT_FALSE(player.ReadBook(book(c.name)));
    EXPECT_EQ(player.MagicList.Count(), 1);
    // Nothing is queued to the player, and the last line of the test shows that nothing went to
    // the client.
    EXPECT_TRUE(drain(&player).empty());
  }
  EXPECT_TRUE(sent().empty());
}

TEST_F(BookTest, ALearnedMagicStartsAtLevelZeroAndTheClientGetsItsRecord) {
  player.btJob = 1;
  // Exactly the level the magic asks for; 9 was refused in the table above.
  player.Ability.Level = player.WAbility.Level = 10;
  sent();
  // The book's name is in lower case and still finds "Teleport".
  EXPECT_TRUE(player.ReadBook(book("teleport")));
  ASSERT_EQ(player.MagicList.Count(), 1);
  const TUserMagic& learned = *player.MagicList[0];
  EXPECT_EQ(learned.wMagIdx, 21);
  // The same pointer as the table's row, not a copy with equal values.
  EXPECT_EQ(learned.MagicInfo, GameData->FindMagic(21));
  EXPECT_EQ(learned.btLevel, 0);
  EXPECT_EQ(learned.btKey, 0);
  EXPECT_EQ(learned.nTranPoint, 0);
  EXPECT_TRUE(player.HasMagic(21));
  const std::vector<QueuedMessage> out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 210);
  EXPECT_EQ(out[0].def.nId, 0);
  EXPECT_EQ(out[0].def.wParam3, 1);
  // The encoding turns three bytes into four characters, with the last group rounded up. For
  // example, 10 bytes give (10 + 2) / 3 = 4 groups, or 16 characters.
  ASSERT_EQ(out[0].text.size(), (kClientMagicSize + 2) / 3 * 4);
  // Must have its full size beforehand, because DecodeBuffer writes through a bare pointer.
  std::string record(kClientMagicSize, '\0');
  DecodeBuffer(out[0].text, record.data(), static_cast<int>(record.size()));
  ByteReader r(record);
  // The learned values take the first 8 bytes.
  r.skip(8);
  EXPECT_EQ(r.u16(), 21) << "the magic's row follows the learned values";
  // A second copy of the book is refused.
  EXPECT_FALSE(player.ReadBook(book("Teleport")));
}

TEST_F(BookTest, AForgottenMagicIsToldByItsId) {
  TUserMagic magic;
  // The id is all this test sets, so the notice is built from wMagIdx and needs no row of the
  // magic table.
  magic.wMagIdx = 23;
  sent();
  player.NotifyMagicRemoved(&magic);
  const std::vector<QueuedMessage> out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, 212);
  EXPECT_EQ(out[0].def.nId, 23);
  EXPECT_EQ(out[0].def.wParam3, 1);
  // The id in the header is enough for the client; no record follows as it does when a magic is
  // learned.
  EXPECT_TRUE(out[0].text.empty());
}

}  // namespace
