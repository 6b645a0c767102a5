// MapEvent.txt and MapQuest.txt into the event lists and the maps' quest lists, and the map-quest
// lookup a kill on a map makes.
#include "maps/map_trigger_files.h"

#include <gtest/gtest.h>

#include "map_fixture.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "shared/config.h"

namespace {

// Writes small MapEvent.txt and MapQuest.txt files into a scratch directory, runs the loaders on
// them and checks where the records end up. The fixture registers the maps "3", "0" and "D001" in
// the global MapManager, because the loaders accept a line only when its map can be found there.
// Events go into global lists chosen by type, while quests are stored on the map itself together
// with the NPC that a caller-supplied maker returns. The two line parsers and FindMapQuest are
// also tested alone, without files. Loaders return 1 for success and a negative line number for a
// refused line.
class TriggerFilesTest : public ::testing::Test {
protected:
  // saved_ copies Config before the body changes sEnvirDir, so the destructor can put the whole
  // configuration back.
  TriggerFilesTest() : saved_(Config) {
    Config.sEnvirDir = ".\\Envir\\";
    MapManager = new TMapManager;
    for (const char* name : {"3", "0", "D001"}) {
      auto* envir = new TEnvirnoment;
      envir->sMapName = name;
      MapManager->Add(envir);
    }
  }
  // The event lists, MapManager, Config and the log queues are global, so whatever is left here
  // would reach the next test. Nulling MapManager keeps a later test from using the deleted
  // manager.
  ~TriggerFilesTest() override {
    FreeMapEventLists();
    delete MapManager;
    MapManager = nullptr;
    Config = saved_;
    ClearLogQueues();
  }
  // The text is written byte for byte, so a test with Chinese names must pass it in GBK already.
  void envir(const std::string& name, const std::string& text) { dir_.write("Envir/" + name, text); }

  WorkDir dir_;

private:
  TConfig saved_;
};

// want is compared only when taken is true; a refused line leaves it as {}.
struct EventCase {
  const char* line;
  bool taken;  // the line makes a record
  TMapEventInfo want;
};

// Map and item are converted to GBK because the parser is given a GBK line. The label is stored as
// passed, which is enough for the ASCII labels used here.
TMapEventInfo event(const char* map, int x, int y, int range, int flag, int value, int type, const char* item,
                    int item_flag, int random, int kind, const char* label) {
  TMapEventInfo e;
  e.sMapName = to_gbk(map);
  e.nX = x;
  e.nY = y;
  e.nRange = range;
  e.nQuestFlag = flag;
  e.nQuestValue = value;
  e.nEventType = type;
  e.sItemName = to_gbk(item);
  e.boItemFlag = static_cast<uint8_t>(item_flag);
  e.nRandomCount = random;
  e.nCommandType = kind;
  e.sCommand = label;
  return e;
}

// A line needs eight words, split by spaces or tabs: seven are refused, while a last word "1"
// without a colon is taken with kind 1 and an empty label. In the second row 12:7 gives flag 12
// with value 1, and the item flag 5 also becomes 1, so these two fields do not keep the number
// written in the file.
TEST(MapEventLine, WordsAndPartsInTheirPlaces) {
  const EventCase cases[] = {
      {"3 100 100 3 0:0 4:*:0 999999 1:label", true, event("3", 100, 100, 3, 0, 0, 4, "*", 0, 999999, 1, "label")},
      {"0\t20 24\t2 12:7 1:金创药(小量):5 30 1:@OnDrop", true,
       event("0", 20, 24, 2, 12, 1, 1, "金创药(小量)", 1, 30, 1, "@OnDrop")},
      // The random word missing or not a number: 999999.
      {"0 1 2 0 1:1 5:*:0 often 2:@Run", true, event("0", 1, 2, 0, 1, 1, 5, "*", 0, 999999, 2, "@Run")},
      {"0 1 2", false, {}},
      {"0 1 2 3 0:0 4:*:0 9", false, {}},
      {"0 1 2 3 0:0 4:*:0 9 1", true, event("0", 1, 2, 3, 0, 0, 4, "*", 0, 9, 1, "")},
      {"", false, {}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.line);
    TMapEventInfo got;
    // got is new for each row, so no field can pass by keeping a value from the row before.
    ASSERT_EQ(ParseMapEventLine(to_gbk(c.line), got), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(got.sMapName.str(), c.want.sMapName.str());
    EXPECT_EQ(got.nX, c.want.nX);
    EXPECT_EQ(got.nY, c.want.nY);
    EXPECT_EQ(got.nRange, c.want.nRange);
    EXPECT_EQ(got.nQuestFlag, c.want.nQuestFlag);
    EXPECT_EQ(got.nQuestValue, c.want.nQuestValue);
    EXPECT_EQ(got.nEventType, c.want.nEventType);
    EXPECT_EQ(got.sItemName.str(), c.want.sItemName.str());
    EXPECT_EQ(got.boItemFlag, c.want.boItemFlag);
    EXPECT_EQ(got.nRandomCount, c.want.nRandomCount);
    EXPECT_EQ(got.nCommandType, c.want.nCommandType);
    EXPECT_EQ(got.sCommand.str(), c.want.sCommand.str());
  }
}

// Types 1 to 5 go to the drop, type 2, hit, walk and run lists in that order. The comment line and
// the empty line make no record.
TEST_F(TriggerFilesTest, EachEventGoesToTheListOfItsType) {
  envir("MapEvent.txt",
        "; map x y range flag:value type:item:flag random kind:label\r\n"
        "\r\n"
        "3 100 100 3 0:0 4:*:0 999999 1:label\r\n"
        "0 10 10 1 0:0 1:木剑:0 1 1:@Drop\r\n"
        "0 10 10 1 0:0 2:*:0 1 1:@Two\r\n"
        "0 10 10 1 0:0 3:*:0 1 1:@Hit\r\n"
        "d001 10 10 1 0:0 5:*:0 1 1:@Run\r\n"
        "0 10 10 1 0:0 6:*:0 1 1:@Six\r\n"
        "0 10 10 1 0:0 0:*:0 1 1:@Zero\r\n"_gbk);
  // The lines of types 6 and 0 have no list and add no record, yet the result is still 1: an
  // unknown type is no load error.
  EXPECT_EQ(LoadMapEvent(), 1);
  ASSERT_EQ(MapEventWalkList.Count(), 1);
  EXPECT_EQ(MapEventWalkList[0]->nCommandType, 1);
  EXPECT_EQ(MapEventWalkList[0]->sCommand.str(), "label");
  ASSERT_EQ(MapEventDropList.Count(), 1);
  EXPECT_EQ(MapEventDropList[0]->sItemName.str(), "木剑"_gbk);
  ASSERT_EQ(MapEventType2List.Count(), 1);
  ASSERT_EQ(MapEventHitList.Count(), 1);
  ASSERT_EQ(MapEventRunList.Count(), 1);
  // The map is registered as "D001" and is found from "d001", but the record keeps the spelling of
  // the file. Code that compares the name later must ignore case too.
  EXPECT_EQ(MapEventRunList[0]->sMapName.str(), "d001");
  EXPECT_EQ(MapEventListOfType(6), nullptr);
}

TEST_F(TriggerFilesTest, AnEventOnAMissingMapIsSkippedAndReportsItsLine) {
  struct Case {
    const char* file;
    int result;
    int walks;
  };
  // A bad first line reports -1, never the 0 of success; the last bad line gives the code.
  for (Case c : {Case{"9 1 1 1 0:0 4:*:0 1 1:@a\r\n0 1 1 1 0:0 4:*:0 1 1:@b\r\n", -1, 1},
                 Case{"0 1 1 1 0:0 4:*:0 1 1:@a\r\n;\r\n9 1 1 1 0:0 4:*:0 1 1:@b\r\n8 1 1\r\n", -3, 1},
                 Case{"9 1 1 1 0:0 4:*:0 1 1:@a\r\n0 1 1\r\n7 1 1 1 0:0 4:*:0 1 1:@b\r\n", -3, 0}}) {
    SCOPED_TRACE(c.file);
    // The walk count expected of each case is for its own file alone, so records of the case
    // before must be gone.
    FreeMapEventLists();
    envir("MapEvent.txt", c.file);
    EXPECT_EQ(LoadMapEvent(), c.result);
    EXPECT_EQ(MapEventWalkList.Count(), c.walks);
  }
  // A missing file counts as success, with nothing to load. The unlink is asserted because the
  // file of the last case would otherwise still be read.
  ASSERT_EQ(::unlink(dir_.file("Envir/MapEvent.txt").c_str()), 0);
  EXPECT_EQ(LoadMapEvent(), 1);
}

// MapEventsOnMap returns positions in the list of the given type, not in the file. The walk list
// holds @a, @b and @c at 0, 1 and 2, so map "0" gives {0, 2}, while @run is 0 because it is the
// first in the run list. An unknown type gives an empty result.
TEST_F(TriggerFilesTest, TheEventsOfAMapAreFoundInListOrderWhateverTheLettersCaseAndAfterEveryChange) {
  envir("MapEvent.txt",
        "0 1 1 1 0:0 4:*:0 1 1:@a\r\n"
        "D001 1 1 1 0:0 4:*:0 1 1:@b\r\n"
        "0 2 2 1 0:0 4:*:0 1 1:@c\r\n"
        "0 2 2 1 0:0 5:*:0 1 1:@run\r\n");
  EXPECT_EQ(LoadMapEvent(), 1);
  EXPECT_EQ(MapEventsOnMap(4, "0"), (std::vector<int>{0, 2}));
  EXPECT_EQ(MapEventsOnMap(4, "d001"), std::vector<int>{1});
  EXPECT_EQ(MapEventsOnMap(4, "3"), std::vector<int>{});
  EXPECT_EQ(MapEventsOnMap(5, "0"), std::vector<int>{0});
  EXPECT_EQ(MapEventsOnMap(9, "0"), std::vector<int>{});

  auto* added = new TMapEventInfo;
  added->sMapName = "3";
  added->nEventType = 4;
  // AddMapEvent picks the list from nEventType, so the type must be set before the call. The new
  // record lands behind the three loaded ones, at index 3.
  ASSERT_TRUE(AddMapEvent(added));
  EXPECT_EQ(MapEventsOnMap(4, "3"), std::vector<int>{3});
  EXPECT_FALSE(AddMapEvent(new TMapEventInfo)) << "type 0 has no list";
  // A record put into the list by hand is found as well.
  auto* by_hand = new TMapEventInfo;
  by_hand->sMapName = "3";
  // This bypasses AddMapEvent, so a lookup that refreshed its knowledge only there would still
  // answer {3} and miss index 4.
  MapEventWalkList.Add(by_hand);
  EXPECT_EQ(MapEventsOnMap(4, "3"), (std::vector<int>{3, 4}));
  // Freeing must also reset what the lookup knows, or it would return positions in lists that are
  // now empty.
  FreeMapEventLists();
  EXPECT_EQ(MapEventsOnMap(4, "0"), std::vector<int>{});
}

// The fields of want are, in order, map, flag, value, monster, item, script and grouped. A flag of
// -1 means that no number in brackets was read.
struct QuestCase {
  const char* line;
  bool taken;
  MapQuestLine want;
};

// A quoted name is one word, and "*" gives an empty string. The value 5 becomes 1, but -3 stays
// -3. Grouping is set by a seventh word that begins with "group" in any case, so "GROUPS" counts
// and "1GROUP" does not. A line whose flag cannot be read is still taken here with -1; refusing it
// is left to LoadMapQuest.
TEST(MapQuestLine, WordsInTheirPlaces) {
  const QuestCase cases[] = {
      {"0 [12] 1 鹿 * DeerQuest", true, {"0", 12, 1, "鹿", "", "DeerQuest", 0}},
      {"0 [3] 5 \"Big Hen\" 肉 HenQuest group", true, {"0", 3, 1, "Big Hen", "肉", "HenQuest", 1}},
      {"D001 [0] 0 * 金矿 * GROUPS", true, {"D001", 0, 0, "", "金矿", "", 1}},
      {"0 [1] 0 鹿 * Quest 1GROUP", true, {"0", 1, 0, "鹿", "", "Quest", 0}},
      {"0 12 1 鹿 * DeerQuest", true, {"0", -1, 1, "鹿", "", "DeerQuest", 0}},
      {"0 [x] -3 鹿 * DeerQuest", true, {"0", -1, -3, "鹿", "", "DeerQuest", 0}},
      {"0 [1] 1", false, {}},
      {"0 [1] 1 鹿 *", false, {}},
  };
  for (const QuestCase& c : cases) {
    SCOPED_TRACE(c.line);
    MapQuestLine got;
    ASSERT_EQ(ParseMapQuestLine(to_gbk(c.line), got), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(got.sMapName, c.want.sMapName);
    EXPECT_EQ(got.nFlag, c.want.nFlag);
    EXPECT_EQ(got.nValue, c.want.nValue);
    EXPECT_EQ(got.sMonName, to_gbk(c.want.sMonName));
    EXPECT_EQ(got.sItemName, to_gbk(c.want.sItemName));
    EXPECT_EQ(got.sScript, c.want.sScript);
    EXPECT_EQ(got.boGrouped, c.want.boGrouped);
  }
}

// Stand-ins for the quest NPCs: the maps only keep and hand back what the maker gave.
struct QuestNpcs {
  // Each script asked for gets the address of its own slot. The addresses serve only to be
  // compared and are never read through as a TMerchant; there is room for eight.
  std::vector<std::string> scripts;
  char slots[8] = {};
  MapQuestNpcMaker maker() {
    // The lambda holds this, so the QuestNpcs object must outlive the maker. The script is pushed
    // first, which makes size() - 1 the slot of the present call: the first script gets slot 0.
    return [this](const std::string& script) {
      scripts.push_back(script);
      return reinterpret_cast<TMerchant*>(&slots[scripts.size() - 1]);
    };
  }
  TMerchant* npc(size_t i) { return reinterpret_cast<TMerchant*>(&slots[i]); }
};

// Scripts are requested in file order, so the third line's NPC is npc(2) although it is the first
// quest of its map. A script of "*" reaches the maker as an empty string and still makes an NPC.
TEST_F(TriggerFilesTest, EachGoodQuestLineMakesItsNpcAndJoinsItsMap) {
  envir("MapQuest.txt",
        "; map [flag] value monster item script [GROUP]\r\n"
        "0 [12] 1 鹿 * DeerQuest\r\n"
        "0 [3] 1 * 肉 MeatQuest GROUP\r\n"
        "d001 [4] 0 鹿 * *\r\n"_gbk);
  QuestNpcs npcs;
  EXPECT_EQ(LoadMapQuest(npcs.maker()), 1);
  EXPECT_EQ(npcs.scripts, (std::vector<std::string>{"DeerQuest", "MeatQuest", ""}));
  TEnvirnoment* town = MapManager->FindMap("0");
  ASSERT_EQ(town->QuestList.size(), 2u);
  EXPECT_TRUE(town->HasMapQuest());
  EXPECT_EQ(town->QuestList[0].nFlag, 12);
  EXPECT_EQ(town->QuestList[0].sMonName, "鹿"_gbk);
  EXPECT_EQ(town->QuestList[0].Npc, npcs.npc(0));
  EXPECT_EQ(town->QuestList[1].boGrouped, 1);
  EXPECT_EQ(town->QuestList[1].sItemName, "肉"_gbk);
  ASSERT_EQ(MapManager->FindMap("D001")->QuestList.size(), 1u);
  EXPECT_EQ(MapManager->FindMap("D001")->QuestList[0].Npc, npcs.npc(2));
}

TEST_F(TriggerFilesTest, AQuestOnAMissingMapOrWithoutAFlagReportsItsLine) {
  struct Case {
    const char* file;
    int result;
    size_t made;
  };
  for (Case c : {Case{"9 [1] 1 鹿 * Q\r\n0 [1] 1 鹿 * Q\r\n", -1, 1}, Case{"0 1 1 鹿 * Q\r\n", -1, 0},
                 Case{"0 [1] 1 鹿 * Q\r\n9 [1] 1 鹿 * Q\r\n0 [-1] 1 鹿 * Q\r\n0 [1]\r\n", -3, 1}}) {
    SCOPED_TRACE(c.file);
    envir("MapQuest.txt", to_gbk(c.file));
    // New for each case, so made counts the calls of one load. The quest lists of the maps are not
    // cleared between cases and could not be used for this count.
    QuestNpcs npcs;
    EXPECT_EQ(LoadMapQuest(npcs.maker()), c.result);
    EXPECT_EQ(npcs.scripts.size(), c.made);
  }
  ASSERT_EQ(::unlink(dir_.file("Envir/MapQuest.txt").c_str()), 0);
  // An empty maker is enough here, since without a file there is no line that would call it.
  EXPECT_EQ(LoadMapQuest({}), 1);
}

struct FindCase {
  const char* what;
  int flag_value;  // the actor's value of quest flag 5
  const char* mon;
  int group;
  const char* item;
  int found;  // index of the quest whose NPC answers, -1 none
};

// All four quests use flag 5 and differ in value, names and grouping. Group mode 0 ignores
// boGrouped, which is why "Deer" without an item finds the grouped quest 1; mode 1 accepts only
// quests with it set. A quest without an item matches only when no item is given, so "Hen" with
// "Egg" finds nothing, but a quest without a monster, such as the one for "Ore", matches any
// monster name.
TEST(FindMapQuest, MatchesFlagGroupAndNames) {
  TEnvirnoment envir;
  char npcs[4] = {};
  auto quest = [&](int value, const char* mon, const char* item, uint8_t grouped) {
    TMapQuestInfo q;
    q.nFlag = 5;
    q.nValue = value;
    q.sMonName = mon;
    q.sItemName = item;
    q.boGrouped = grouped;
    // The size before push_back is the index the new quest will get, so quest i owns slot i and
    // each answer can be told apart.
    q.Npc = reinterpret_cast<TMerchant*>(&npcs[envir.QuestList.size()]);
    envir.QuestList.push_back(q);
  };
  quest(1, "Deer", "Horn", 0);
  quest(1, "Deer", "", 1);
  quest(0, "", "Ore", 0);
  quest(1, "Hen", "", 0);
  const FindCase cases[] = {
      {"monster and item both equal", 1, "Deer", 0, "Horn", 0},
      {"monster only: the item must be empty", 1, "Deer", 0, "", 1},
      {"monster only with an item given", 1, "Hen", 0, "Egg", -1},
      {"group mode 1 finds the grouped quest", 1, "Deer", 1, "", 1},
      {"group mode 1 passes the ungrouped quest by", 1, "Deer", 1, "Horn", -1},
      {"group mode 2 matches none", 1, "Deer", 2, "", -1},
      {"item only", 0, "Anything", 0, "Ore", 2},
      {"flag value must equal", 0, "Deer", 0, "Horn", -1},
      {"names compare exactly", 1, "deer", 0, "Horn", -1},
  };
  for (const FindCase& c : cases) {
    FakeActor actor;
    actor.quest_flag = 5;
    actor.quest_value = c.flag_value;
    TMerchant* want = c.found < 0 ? nullptr : envir.QuestList[static_cast<size_t>(c.found)].Npc;
    EXPECT_EQ(envir.FindMapQuest(&actor, c.mon, c.group, c.item), want) << c.what;
  }
  // Without an actor there is no flag to read, so the lookup answers null even for names that
  // match quest 0.
  EXPECT_EQ(envir.FindMapQuest(nullptr, "Deer", 0, "Horn"), nullptr);
}

}  // namespace
