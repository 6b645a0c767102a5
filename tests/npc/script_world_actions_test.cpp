// The script actions on the player's items, messages and text variables, monsters and burning
// ground, map properties, guild values and castle gold, and the name-date lists: each row by its
// parameters, its limits, its texts and its error line, on a field with a world engine and the
// creature classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "creatures/creature_world.h"
#include "data/game_data.h"
#include "data/mon_info.h"
#include "engine/engine_ports.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/user_castle.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_loader.h"
#include "npc/script_world_actions.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "support/work_dir.h"

namespace {

// Loads and clicks small scripts so that each action row runs as it would from an NPC, then checks
// what it changed in the player, the field, a guild, a castle or a list file. A test hands its
// lines to act(), which writes and loads them, clicks the NPC and keeps the player's messages in
// queue; failed(), texts_of() and the counting helpers then read the outcome. Player, map and log
// state carries over from one act() to the next inside a test, so later expectations build on
// earlier rows. The fixture also points shared globals such as UserEngine and EventManager at its
// own objects, and its destructor detaches them.
const std::string kActionError = "[脚本错误] "_gbk;

// A player whose client messages are recorded by their idents.
struct WatchedPlayer : TPlayObject {
  // Keeps the ident alone, drops the text, and passes over a call without a header. Nothing
  // empties sent, so count_sent() gives the total for the whole test, not for the last act().
  void SendSocket(const TDefMessage* DefMsg, std::string_view) override {
    if (DefMsg) sent.push_back(DefMsg->wIdent);
  }
  int count_sent(uint16_t ident) const { return static_cast<int>(std::count(sent.begin(), sent.end(), ident)); }
  std::vector<uint16_t> sent;
};

TStdItem std_item(const char* name, uint8_t mode, uint16_t dura_max, int32_t need = 0, uint8_t game_log = 0) {
  TStdItem s;
  s.Name = name;
  s.StdMode = mode;
  s.DuraMax = dura_max;
  s.Need = need;
  s.boGameLog = game_log;
  return s;
}

TMonInfo mon_info(const char* name, uint8_t race) {
  TMonInfo m;
  m.sName = name;
  m.btRace = race;
  m.wHP = 30;
  m.wWalkSpeed = m.wAttackSpeed = 200;
  m.wWalkStep = 1;
  return m;
}

class WorldActions : public CreatureWorld {
protected:
  WorldActions() {
    // Scripts and name lists are looked up below this directory, which is why act() and the list
    // test write their files under Envir/ in dir.
    Config.sEnvirDir = dir.path() + "/Envir/";
    Config.boShowPreFixMsg = false;
    Config.boShowScriptActionMsg = true;
    UserEngine = engine.get();
    ports = std::make_unique<EnginePorts>(*engine);
    EventManager = new TEventManager;
    field->sMapDesc = "Field";
    // The position in this list, counted from 1, is the wStdIdx the tests use; a worn slot with
    // wStdIdx 0 is empty. The fourth argument is Need, which CLEARNEEDITEMS goes by: 1 for the
    // potion and the ring, 0 for the others.
    GameData->ReplaceStdItems({
        std_item("Potion", 0, 0, 1),          // 1
        std_item("Sword", 5, 10000),          // 2: a weapon
        std_item("Ring", 22, 5000, 1, 1),     // 3: logged
        std_item("Jewel", 43, 10000),         // 4: never repaired
        std_item("Helmet", 15, 5000),         // 5
    });
    GameData->ReplaceMonsters({mon_info("Hen", 51), mon_info("Deer", 51), mon_info("Copy", 150)});
    // The mission point is shared by the whole process, so it is cleared here and again in the
    // destructor. Otherwise a MISSION line of one test would let MOBPLACE succeed in another.
    ScriptMission() = {};
    npc.sCharName = "V";
    npc.sPath = "Npc_def/";
    // The two cells are fixed points for later numbers: PKZONE is centred on the NPC at (30, 30),
    // while dropped gifts, the %X,%y text and the cell in front count from the player at (30, 31).
    place(&npc, field, 30, 30);
    player.sCharName = "Hero";
    player.Ability.Level = 7;
    player.WAbility.MaxWeight = 1000;
    place(&player, field, 30, 31);
    engine->PlayObjectList.AddObject("Hero", &player);
    other = new TPlayObject;
    other->sCharName = "Other";
    place(other, field, 10, 10);
    engine->PlayObjectList.AddObject("Other", other);
  }
  ~WorldActions() override {
    // The list must let go of both players first: player is a member of this fixture and other is
    // deleted by hand on the next line, so neither may be left for the engine to reach or free.
    engine->PlayObjectList.Clear();
    delete other;
    ScriptMission() = {};
    NoClearMonList.Clear();
    GameLogGold = false;
    delete EventManager;
    EventManager = nullptr;
    // The ports were built on *engine, so they go while the engine, which the base class holds,
    // still exists.
    ports.reset();
    UserEngine = nullptr;
  }

  // Runs the lines as the actions of "@main"; what the player's queue held is kept in queue.
  void act(const std::string& lines) {
    // The same NPC is loaded again for each run, so the script of the run before is dropped first.
    npc.ClearScript();
    dir.write("Envir/Npc_def/V.txt", "[@main]\r\n#ACT\r\n" + lines + "\r\n");
    LoadScriptFile(&npc, "Npc_def\\", "V", false);
    // Queue and log are emptied after loading and right before the click, so that queue and
    // failed() tell only of this run.
    take_messages(&player);
    TakeMainLog();
    npc.Click(&player);
    queue = take_messages(&player);
  }
  // Whether the last run wrote an action error line.
  bool failed() {
    // Reading the log also empties it, so failed() gives its answer once per act(); a second call
    // would find no line and return false.
    for (const std::string& line : TakeMainLog())
      if (line.find(kActionError) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> texts_of(uint16_t ident) const {
    std::vector<std::string> out;
    // The queue is only read here, so one run can be asked about several idents in turn.
    for (const TProcessMessage& m : queue)
      if (m.wIdent == ident) out.push_back(m.sText);
    return out;
  }
  // Adds the item straight to the bag list, past the actions under test. The serial goes into
  // MakeIndex, by which the tests tell two pieces of one kind apart.
  TUserItem* give_bag(int index, int32_t serial, uint16_t dura = 1000) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->MakeIndex = serial;
    item->Dura = dura;
    item->DuraMax = 5000;
    player.ItemList.Add(item);
    return item;
  }
  void give_storage(int index, int32_t serial) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->MakeIndex = serial;
    player.StorageItemList.Add(item);
  }
  int bag_count(int index) const {
    int n = 0;
    for (int i = 0; i < player.ItemList.Count(); ++i) n += player.ItemList[i]->wStdIdx == index;
    return n;
  }
  // Counts cells that show an item, not items, so two on one cell would count once. A range of 3
  // looks at 7 x 7 = 49 cells.
  int floor_items_near(int x, int y, int range) {
    int n = 0;
    for (int dx = -range; dx <= range; ++dx)
      for (int dy = -range; dy <= range; ++dy) n += field->ItemAtIfPassable(x + dx, y + dy) != nullptr;
    return n;
  }
  // Slaves on the field are included, while a monster that OPENITEMBOX has killed is not.
  std::vector<TBaseObject*> monsters() {
    TList list;
    engine->CountMapMonsters(field, &list);
    std::vector<TBaseObject*> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<TBaseObject*>(list[i]));
    return out;
  }
  int events() const { return EventManager->EventList.Count(); }

  WorkDir dir;
  std::unique_ptr<EnginePorts> ports;
  TNormNpc npc;
  WatchedPlayer player;
  TPlayObject* other = nullptr;
  std::vector<TProcessMessage> queue;
};

// --- Items ---

TEST_F(WorldActions, GiveMakesGoldOrUpToFiftyPiecesAndCountsBeyondAsOne) {
  struct Case {
    const char* line;
    int potions;  // in the bag afterwards
    int32_t gold;
    bool error;
  };
  // The totals run on from row to row: 3, then 3 + 50 = 53, then 54 because a count of 60 is above
  // fifty and gives one piece. Gold has no such limit and gives all 60. An unknown item name gives
  // nothing yet is no error, unlike a count of 0 or -1.
  const Case cases[] = {
      {"GIVE Potion 3", 3, 0, false},   {"GIVE Potion 50", 53, 0, false}, {"GIVE Potion 60", 54, 0, false},
      {"GIVE 金币 60", 54, 60, false},   {"GIVE Potion 0", 54, 60, true},  {"GIVE Nothing 2", 54, 60, false},
      {"GIVE Potion -1", 54, 60, true},
  };
  // The bag keeps 46; what does not fit lies on the floor.
  for (const Case& c : cases) {
    // The row with the gold name holds Chinese text, and scripts are read as GBK, so the line is
    // converted before it is written.
    act(to_gbk(c.line));
    // Bag and floor are added up because the bag fills on the way: the final 54 are 46 in the bag
    // and 8 on cells around the player.
    EXPECT_EQ(bag_count(1) + floor_items_near(30, 31, 3), c.potions) << c.line;
    EXPECT_EQ(player.nGold, c.gold) << c.line;
    EXPECT_EQ(failed(), c.error) << c.line;
  }
  EXPECT_EQ(player.ItemList.Count(), 46);
}

TEST_F(WorldActions, AGiftToAFullBagIsDroppedAndLoggedPieceByPiece) {
  // Switched on for the gold line of the log, and off again in the destructor. The ring needs its
  // own boGameLog mark instead, set in the item list.
  GameLogGold = true;
  // Fills all 46 places, so both rings have to land on the floor.
  for (int i = 0; i < 46; ++i) give_bag(1, 100 + i);
  TakeGameDataLog();
  act("GIVE Ring 2\r\nGIVE 金币 5"_gbk);
  EXPECT_EQ(player.ItemList.Count(), 46);
  EXPECT_EQ(floor_items_near(30, 31, 3), 2);
  std::vector<std::string> log;
  // Other kinds of lines may stand in the game log, so only those whose first field is 9 are kept.
  for (std::string& line : TakeGameDataLog())
    if (line.rfind("9\t", 0) == 0) log.push_back(std::move(line));
  // Two rings give one line each and the gold gives a single line for its whole amount, so 2 + 1 =
  // 3.
  ASSERT_EQ(log.size(), 3u);
  // The ring's serial is made at run time, so its line is checked by its start and its end. The
  // gold line has no such unknown part and is compared whole.
  EXPECT_EQ(log[0].rfind("9\tfield\t30\t31\tHero\tRing\t", 0), 0u) << log[0];
  EXPECT_NE(log[0].find("\t1\tV"), std::string::npos) << log[0];
  EXPECT_EQ(log[2], "9\tfield\t30\t31\tHero\t金币\t5\t1\tV"_gbk);
}

TEST_F(WorldActions, ItemsGoOnAndOffByTheirShownNameIntoTheGivenSlot) {
  give_bag(2, 7, 5000);
  // Slot 13 lies outside the worn slots and is an error, as it is for REPAIRITEM below. A name
  // that is not in the bag, such as Axe, just leaves the slot empty.
  act("TAKEONITEM sword 13");
  EXPECT_TRUE(failed());
  act("TAKEONITEM Axe 1");
  EXPECT_EQ(player.UseItems[1].wStdIdx, 0);
  // The name matches in any case. Serial 7 in the slot and an empty bag show that the piece itself
  // was moved and not copied.
  act("TAKEONITEM SWORD 1");
  EXPECT_EQ(player.UseItems[1].MakeIndex, 7);
  EXPECT_EQ(player.ItemList.Count(), 0);
  // The slot holds a sword, so asking for a helmet must leave it on: the name and the slot both
  // have to fit.
  act("TAKEOFFITEM Helmet 1");
  EXPECT_EQ(player.UseItems[1].MakeIndex, 7);
  act("TAKEOFFITEM sword 1");
  EXPECT_EQ(player.UseItems[1].wStdIdx, 0);
  ASSERT_EQ(player.ItemList.Count(), 1);
  EXPECT_EQ(player.ItemList[0]->MakeIndex, 7);
}

TEST_F(WorldActions, RepairMendsOneSlotOrEverySlotButNeverAJewel) {
  const auto wear = [&](int slot, int index) {
    // The slot is reset as a whole first, so that nothing from an earlier item stays in it.
    player.UseItems[slot] = TUserItem{};
    player.UseItems[slot].wStdIdx = static_cast<uint16_t>(index);
    player.UseItems[slot].Dura = 100;
    player.UseItems[slot].DuraMax = 5000;
  };
  wear(1, 2);
  wear(4, 5);
  wear(8, 4);
  // With a slot given, only the helmet goes from 100 to 5000, and the client gets a single
  // durability message.
  act("REPAIRITEM 4");
  EXPECT_EQ(player.UseItems[4].Dura, 5000);
  EXPECT_EQ(player.UseItems[1].Dura, 100);
  EXPECT_EQ(texts_of(RM_DURACHANGE).size(), 1u);
  // Without a slot every worn item is tried. The weapon is mended, but the Jewel in slot 8 has
  // StdMode 43 and stays at 100.
  act("REPAIRITEM");
  EXPECT_EQ(player.UseItems[1].Dura, 5000);
  EXPECT_EQ(player.UseItems[8].Dura, 100);
  act("REPAIRITEM 13");
  EXPECT_TRUE(failed());
}

TEST_F(WorldActions, ClearNeedItemsEmptiesTheBagAndTheStorageOfAKind) {
  give_bag(1, 1);
  give_bag(2, 2);
  give_bag(3, 3);
  give_storage(1, 4);
  give_storage(2, 5);
  // The kind is given through a variable: D2 holds 1, so the items whose Need is 1 go. That is the
  // potion and the ring in the bag and the potion in storage, which leaves the swords with serials
  // 2 and 5.
  player.nDVal[2] = 1;
  act("CLEARNEEDITEMS D2");
  ASSERT_EQ(player.ItemList.Count(), 1);
  EXPECT_EQ(player.ItemList[0]->MakeIndex, 2);
  ASSERT_EQ(player.StorageItemList.Count(), 1);
  EXPECT_EQ(player.StorageItemList[0]->MakeIndex, 5);
  // One message each for the potion and the ring from the bag; the piece taken from storage is not
  // told to the client.
  EXPECT_EQ(player.count_sent(SM_DELITEM), 2);
  act("CLEARNEEDITEMS X9");
  EXPECT_TRUE(failed());
}

// A worn item that goes is told to the client and no longer counts in the abilities and looks.
TEST_F(WorldActions, ClearMakeItemsTakesASerialFromBagStorageAndWornSlots) {
  // Serial 7 is spread over the bag, the storage, a worn slot and an item of another name, with
  // serials 8 and 9 as neighbours that must survive.
  give_bag(2, 7);
  give_bag(2, 8);
  give_storage(2, 7);
  give_storage(5, 7);
  give_storage(2, 9);
  player.UseItems[1].wStdIdx = 2;
  player.UseItems[1].MakeIndex = 7;
  act("CLEARMAKEITEMS Sword 7 1");
  EXPECT_EQ(player.ItemList.Count(), 1);
  ASSERT_EQ(player.StorageItemList.Count(), 2);  // the helmet of that serial stays: P3 asks for the name
  EXPECT_EQ(player.StorageItemList[0]->wStdIdx, 5);
  EXPECT_EQ(player.UseItems[1].wStdIdx, 0);
  // The bag sword and the worn sword make two messages; again the storage piece adds none.
  EXPECT_EQ(player.count_sent(SM_DELITEM), 2);
  EXPECT_EQ(texts_of(RM_ABILITY).size(), 1u);
  EXPECT_EQ(texts_of(RM_SUBABILITY).size(), 1u);
  // Now the serial alone decides, so the helmet with serial 7 goes too and only the sword with
  // serial 9 stays in storage.
  act("CLEARMAKEITEMS x 7");  // any name without P3 "1"
  EXPECT_EQ(player.StorageItemList.Count(), 1);
  // A serial of 0 and one that is no number are both refused.
  for (const char* line : {"CLEARMAKEITEMS Sword 0", "CLEARMAKEITEMS Sword x9"}) {
    act(line);
    EXPECT_TRUE(failed()) << line;
  }
}

// --- Messages and texts ---

TEST_F(WorldActions, SendMsgKindsReachEveryoneThePlayerOrItsGuild) {
  struct Case {
    const char* kind;
    std::string to_other;   // the line every player reads
    std::string to_player;  // the player's own line (kinds 5 to 7)
    bool error;
  };
  // Kinds 0 to 3 differ in what stands before the text: nothing, "(*) ", the NPC's name or the
  // player's name. Kind 6 reaches the player alone. Kind 8 is for the guild, so without one nobody
  // reads it and it is still no error. The 7 is the player's level, filled in for the tag.
  const Case cases[] = {
      {"0", "hi 7", "", false},       {"1", "(*) hi 7", "", false},   {"2", "[V]hi 7", "", false},
      {"3", "[Hero]hi 7", "", false}, {"6", "", "hi 7", false},       {"8", "", "", false},
      {"9", "", "", true},
  };
  for (const Case& c : cases) {
    // act() empties only the player's queue, so the other player's messages from the row before
    // are thrown away here.
    take_messages(other);
    act(std::string("SENDMSG ") + c.kind + " \"hi <$LEVEL>\"");
    const auto heard = messages_of(take_messages(other), RM_SYSMESSAGE);
    EXPECT_EQ(heard.size(), c.to_other.empty() ? 0u : 1u) << c.kind;
    if (!heard.empty()) {
      EXPECT_EQ(heard[0].sText, c.to_other) << c.kind;
    }
    const auto own = texts_of(RM_SYSMESSAGE);
    // A line for every player reaches the acting player as well, so one own line is expected when
    // either column holds a text and none when both are empty.
    const size_t own_expected = c.to_player.empty() ? (c.to_other.empty() ? 0u : 1u) : 1u;
    EXPECT_EQ(own.size(), own_expected) << c.kind;
    EXPECT_EQ(failed(), c.error) << c.kind;
  }
  TGUild guild("Clan");
  player.MyGuild = &guild;
  guild.AddMember(player);
  // The guild line still arrives with this flag at 1.
  player.boBanGuildChat = 1;
  act("LINEMSG 8 %s");
  EXPECT_EQ(texts_of(RM_GUILDMESSAGE), std::vector<std::string>{"Hero"});
  // The guild is a local object and the player outlives it, so the pointer is cleared before the
  // guild goes.
  player.MyGuild = nullptr;
}

TEST_F(WorldActions, MessagePatternsAreFilledInOnePassIgnoringCase) {
  // The name itself contains a pattern. If the filled text were searched again, "%x" inside it
  // would become 30; in one pass "A%xB" stays as it is. The "%" at the end of the text has no
  // letter after it and is kept too.
  player.sCharName = "A%xB";
  act("SENDMSG 5 \"%s at %X,%y on %M by %d: 100%\"");
  EXPECT_EQ(texts_of(RM_SYSMESSAGE), std::vector<std::string>{"A%xB at 30,31 on Field by V: 100%"});
  act("MESSAGEBOX \"<$LEVEL> for %s\"");
  const auto box = texts_of(RM_MENU_OK);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0], "7 for %s");  // a message box fills only the tags
}

TEST_F(WorldActions, AnsiReplaceTextReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* line;
    const char* before;
    const char* after;
    bool error;
  };
  // In the first row the new text contains the searched "x" again. Each "x" or "X" of the old text
  // becomes "YxY" once, and the search goes on behind it instead of growing the text without end.
  // A text without a match is no error, but a target that is no S variable or a missing parameter
  // is.
  const Case cases[] = {
      {"ANSIREPLACETEXT S1 x YxY", "aXbxc", "aYxYbYxYc", false},
      {"ANSIREPLACETEXT S1 q z", "abc", "abc", false},
      {"ANSIREPLACETEXT S1 S2 -", "one two one", "- two -", false},  // P2 as tv: S2 holds "one"
      {"ANSIREPLACETEXT D1 x y", "x", "x", true},
      {"ANSIREPLACETEXT S1", "x", "x", true},
  };
  player.sSVal[2] = "one";
  for (const Case& c : cases) {
    // S1 is both source and target, so it is set again for every row.
    player.sSVal[1] = c.before;
    act(c.line);
    EXPECT_EQ(player.sSVal[1], c.after) << c.line;
    EXPECT_EQ(failed(), c.error) << c.line;
  }
  EXPECT_EQ(ReplaceEveryText("中文x中"_gbk, "X", "y"), "中文y中"_gbk);
  // A character whose second byte is an "X" holds no match.
  EXPECT_EQ(ReplaceEveryText("\x81\x58X", "x", "y"), "\x81\x58y");
}

TEST_F(WorldActions, EncodeTextJoinsTagsAndTexts) {
  player.UseItems[1].wStdIdx = 2;
  player.sIPAddr = "10.0.0.9";
  player.sSVal[3] = "!";
  // The first parameter is the target and the others are joined without a space between them. An
  // unknown tag stays as written, and S3 gives its value "!".
  act("ENCODETEXT S2 <$USERNAME> :plain: <$WEAPON> <$NOSUCH> S3");
  EXPECT_EQ(player.sSVal[2], "Hero:plain:Sword<$NOSUCH>!");
  // Without a guild and a helmet those two tags fill in as empty text, so the address is all that
  // is left.
  act("ENCODETEXT S2 <$GUILDNAME> <$IPADDR> <$HELMET>");
  EXPECT_EQ(player.sSVal[2], "10.0.0.9");
  act("ENCODETEXT D2 <$USERNAME>");
  EXPECT_TRUE(failed());
}

// --- Monsters and burning ground ---

TEST_F(WorldActions, RecallMobMakesAColouredSlaveAndAPlayerLikeOneASummon) {
  // The 2 becomes the slave's btSlaveExpLevel, the 5 is its term in minutes (5 * 60 * 1000 =
  // 300000 ms) and the 1 turns on the changing colour.
  act("RECALLMOB Hen 2 5 1");
  ASSERT_EQ(player.SlaveList.size(), 1u);
  TBaseObject* hen = player.SlaveList[0].get();
  ASSERT_NE(hen, nullptr);
  EXPECT_EQ(hen->btSlaveMakeLevel, 3);
  EXPECT_EQ(hen->btSlaveExpLevel, 2);
  EXPECT_EQ(hen->boColorCycling, 1);
  EXPECT_EQ(hen->dwMasterRoyaltyTick - GetTickCount(), 5 * 60 * 1000);
  // The last parameter fixes a colour and counts from 1, so 3 is stored as index 2. With a term of
  // 1 the slave stays 864000 seconds, which is ten days and not one minute.
  act("RECALLMOB Hen 0 1 0 3");
  ASSERT_EQ(player.SlaveList.size(), 2u);
  TBaseObject* fixed = player.SlaveList[1].get();
  EXPECT_EQ(fixed->boFixColor, 1);
  EXPECT_EQ(fixed->nFixColorIndex, 2);
  EXPECT_EQ(fixed->dwMasterRoyaltyTick - GetTickCount(), int64_t{864000} * 1000);
  EXPECT_EQ(fixed->nActorKind, kSlaveKindMonster);
  // Copy has race 150 and is kept as a follower, while the hens above are kept as monsters.
  act("RECALLMOB Copy");
  ASSERT_EQ(player.SlaveList.size(), 3u);
  EXPECT_EQ(player.SlaveList[2].get()->nActorKind, kSlaveKindFollower);
  act("KILLSLAVE");
  for (const ActorRef& slave : player.SlaveList) EXPECT_EQ(slave.get()->WAbility.HP, 0);
}

TEST_F(WorldActions, MonGenExPlacesAroundAPointAndRefusesZeros) {
  // Three hens around (10, 12) with a range of 2. The checks below allow 5 cells, which leaves 3
  // for a hen that had to move aside.
  act("MONGENEX field 10 12 Hen 2 3");
  const auto placed = monsters();
  ASSERT_EQ(placed.size(), 3u);
  for (const TBaseObject* m : placed) {
    EXPECT_LE(std::abs(m->nCurrX - 10), 5) << m->nCurrX;  // a taken cell moves it to a free one near
    EXPECT_LE(std::abs(m->nCurrY - 12), 5) << m->nCurrY;
  }
  // Each row sets one of x, y, range and count to 0. All four are refused, and the three hens from
  // before remain the only monsters.
  for (const char* line : {"MONGENEX field 0 12 Hen 2 3", "MONGENEX field 10 0 Hen 2 3", "MONGENEX field 10 12 Hen 0 3",
                           "MONGENEX field 10 12 Hen 2 0"}) {
    act(line);
    EXPECT_TRUE(failed()) << line;
  }
  EXPECT_EQ(monsters().size(), 3u);
}

TEST_F(WorldActions, MobPlaceNeedsAMissionPointAndSendsItsMonstersThere) {
  // With a count of 0 nothing is to be placed, so the missing mission point is no error; with 2 it
  // is, and no hen appears.
  act("PARAM3 0\r\nMOBPLACE Hen");
  EXPECT_FALSE(failed());
  act("PARAM3 2\r\nMOBPLACE Hen");
  EXPECT_TRUE(failed());
  EXPECT_TRUE(monsters().empty());
  for (const char* line : {"MISSION field 0 5", "MISSION field 5 x"}) {
    act(line);
    EXPECT_TRUE(failed()) << line;
  }
  // Set in a run of its own: the point is kept outside the script and is still there when the next
  // act() loads a new one.
  act("MISSION field 40 41");
  // PARAM2 is the row 22 and PARAM3 the count of 3. The hens start there, while their mission is
  // the point (40, 41) set before.
  act("PARAM1 20\r\nPARAM2 22\r\nPARAM3 3\r\nPARAM4 1\r\nMOBPLACE Hen");
  const auto placed = monsters();
  ASSERT_EQ(placed.size(), 3u);
  for (const TBaseObject* m : placed) {
    EXPECT_EQ(m->boMission, 1);
    EXPECT_EQ(m->nMissionX, 40);
    EXPECT_EQ(m->nMissionY, 41);
    EXPECT_LE(std::abs(m->nCurrY - 22), 4);
  }
}

TEST_F(WorldActions, MobFireBurnLaysOneEventOnTheMapAndRefusesACellOffIt) {
  struct Case {
    const char* line;
    bool error;
  };
  // The field's cells run from 0 to 59, so (59, 59) is the last one accepted and 60 is refused on
  // either axis. A damage of 0 is allowed, but leaving the damage out is an error.
  const Case cases[] = {
      {"MOBFIREBURN field 5 6 5 10 3", false}, {"MOBFIREBURN field 59 59 5 10 0", false},
      {"MOBFIREBURN field 60 6 5 10 3", true}, {"MOBFIREBURN field 5 60 5 10 3", true},
      {"MOBFIREBURN field 5 6 5 10", true},    {"MOBFIREBURN nowhere 5 6 5 10 3", true},
  };
  for (const Case& c : cases) {
    act(c.line);
    EXPECT_EQ(failed(), c.error) << c.line;
  }
  EXPECT_EQ(events(), 2);
  TEvent* fire = EventManager->FindEvent(field, 5, 6, 5);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->nDamage, 3);
}

// The square's border around the NPC on the player's map; cells off the map are skipped, so
// that even a half-width near the 32-bit limit costs nothing beyond the map.
TEST_F(WorldActions, PkZoneLaysTheBorderOfTheSquareThatLiesOnTheMap) {
  struct Case {
    const char* line;
    int events;
    bool error;
  };
  // A half-width of 0 is the NPC's own cell, and 1 is the ring of 8 cells around it. With 30 the
  // square runs from 0 to 60, so the sides at 60 are off the map; the sides at 0 have 60 cells
  // each and share the corner (0, 0), which makes 60 + 59 = 119.
  const Case cases[] = {
      {"PKZONE 0 5 10 3", 1, false},         {"PKZONE 1 5 10 3", 8, false},
      {"PKZONE 30 5 10 3", 60 + 59, false},  {"PKZONE 2000000000 5 10 3", 0, false},
      {"PKZONE -1 5 10 3", 0, true},         {"PKZONE 1 5 10", 0, true},
  };
  for (const Case& c : cases) {
    // Events of earlier rows stay on the map, so each row is measured by the difference.
    const int before = events();
    act(c.line);
    EXPECT_EQ(events() - before, c.events) << c.line;
    EXPECT_EQ(failed(), c.error) << c.line;
  }
  EXPECT_NE(EventManager->FindEvent(field, 30, 30, 5), nullptr);
}

TEST_F(WorldActions, OpenItemBoxKillsItsMonsterInFrontAndClearMapMonSparesSlavesAndListedNames) {
  player.btDirection = 4;  // facing (30, 32)
  act("OPENITEMBOX Hen");
  EXPECT_TRUE(monsters().empty());  // the live ones
  // The dead hen is still on the engine's own list, where its cell and its death can be checked
  // although monsters() leaves it out.
  const TListOf<TBaseObject>& made = engine->CatchAllMonGen().MonList;
  ASSERT_EQ(made.Count(), 1);
  EXPECT_EQ(made[0]->boDeath, 1);
  EXPECT_EQ(made[0]->nCurrX, 30);
  EXPECT_EQ(made[0]->nCurrY, 32);
  act("OPENITEMBOX");
  EXPECT_TRUE(failed());

  NoClearMonList.Add("Deer");
  // Two hens are there to be cleared. The deer is spared by its listed name, and the third hen, of
  // the same kind as the cleared ones, only by having a master.
  act("MONGENEX field 10 10 Hen 2 2\r\nMONGENEX field 20 10 Deer 2 1\r\nRECALLMOB Hen");
  act("CLEARMAPMON field");
  int ghosts = 0, kept = 0;
  for (TBaseObject* m : monsters()) {
    ++kept;
    EXPECT_TRUE(m->sCharName.str() == "Deer" || !m->Master.empty()) << m->sCharName.str();
  }
  for (const ActorRef& slave : player.SlaveList) ghosts += slave.get() && slave.get()->boGhost;
  EXPECT_EQ(kept, 2);  // the deer and the slave
  EXPECT_EQ(ghosts, 0);
}

// --- Maps, guilds, castles ---

TEST_F(WorldActions, SetMapModeSwitchesAPropertyByItsWord) {
  struct Case {
    const char* line;
    bool error;
  };
  // The word is read in any case. A word the action does not know, like INCGAMEGOLD, changes
  // nothing and is no error, while an unknown map or a missing word is.
  const Case cases[] = {
      {"SETMPAMODE field safe 1", false},        {"SETMPAMODE field DECHP 5", false},
      {"SETMPAMODE field NORECONNECT 3", false}, {"SETMPAMODE field PKWINLEVEL 4", false},
      {"SETMPAMODE field INCGAMEGOLD 1 2", false}, {"SETMPAMODE nowhere SAFE 1", true},
      {"SETMPAMODE field", true},
  };
  // Set beforehand so that the DECHP row, which lacks its second value, can be seen to switch it
  // off.
  field->boDECHP = 1;
  for (const Case& c : cases) {
    act(c.line);
    EXPECT_EQ(failed(), c.error) << c.line;
  }
  EXPECT_EQ(field->boSAFE, 1);
  EXPECT_EQ(field->boDECHP, 0);  // only P3 given: off
  EXPECT_EQ(field->sNoReconnectMap, "3");
  EXPECT_EQ(field->nPKWINLEVEL, 4);
  EXPECT_EQ(field->boINCGAMEGOLD, 0);  // a word of the administrator's command only
  // With both values DECHP goes on and the second one, 6, becomes the points. SAFE without a value
  // switches it off again.
  act("SETMPAMODE field DECHP 5 6\r\nSETMPAMODE field SAFE");
  EXPECT_EQ(field->boDECHP, 1);
  EXPECT_EQ(field->nDECHPPOINT, 6);
  EXPECT_EQ(field->boSAFE, 0);
}

TEST_F(WorldActions, GuildValuesChangeWithinTheirLimitsAndAreTold) {
  // Without a guild the player is told so in a message, and no value is touched.
  act("GUILDBUILDPOINT + 5");
  EXPECT_EQ(texts_of(RM_SYSMESSAGE), std::vector<std::string>{"你还没加入行会！！！"_gbk});
  TGUild guild("Clan");
  player.MyGuild = &guild;
  // Chosen to pass both limits: 2147483000 + 1000 would exceed the 32-bit maximum and stops at
  // 2147483647, and 3 - 5 would fall below zero and stops at 0.
  guild.nAurae = 2147483000;
  guild.nStability = 3;
  player.nDVal[1] = 9;
  act("GUILDBUILDPOINT = D1\r\nGUILDAURAEPOINT + 1000\r\nGUILDSTABILITYPOINT - 5\r\nGUILDFLOURISHPOINT + 2\r\n"
      "GUILDCHIEFITEMCOUNT = 4\r\nGUILDBUILDPOINT + x");
  EXPECT_EQ(guild.nBuildPoint, 9);
  EXPECT_EQ(guild.nAurae, 2147483647);
  EXPECT_EQ(guild.nStability, 0);
  EXPECT_EQ(guild.nFlourishing, 2);
  EXPECT_EQ(guild.nChiefItemCount, 4);
  EXPECT_TRUE(failed());
  // Six lines ran but only five texts follow, in script order: the last line has no number, so it
  // writes an error line, leaves the build points at 9 and tells the player nothing.
  EXPECT_EQ(texts_of(RM_SYSMESSAGE),
            (std::vector<std::string>{"你的行会的建筑度为:9"_gbk, "你的行会人气度为:2147483647"_gbk, "你的行会的安定度为:0"_gbk,
                                      "你的行会的繁荣度为:2"_gbk, "你的行会的超级装备数为:4"_gbk}));
  player.MyGuild = nullptr;
}

TEST_F(WorldActions, TakeCastleGoldNeedsTheNpcsCastleAndStopsAtZero) {
  // The NPC belongs to no castle yet, so there is no gold to take from.
  act("TAKECASTLEGOLD 10");
  EXPECT_TRUE(failed());
  TCastleManager manager;
  CastleManager = &manager;
  TUserCastle castle("Sabuk");
  castle.nTotalGold = 100;
  npc.Castle = &castle;
  act("TAKECASTLEGOLD 30");
  EXPECT_EQ(castle.nTotalGold, 70);
  // More than the 70 that are left empties the castle instead of going negative.
  act("TAKECASTLEGOLD 500");
  EXPECT_EQ(castle.nTotalGold, 0);
  act("TAKECASTLEGOLD -5");
  EXPECT_TRUE(failed());
  // Castle and manager are locals of this test, so both pointers are cleared before they go out of
  // scope.
  npc.Castle = nullptr;
  CastleManager = nullptr;
}

// --- The name-date lists ---

TEST_F(WorldActions, NameDateListsKeepOneLineAPlayerAndAreRewrittenOnlyWhenChanged) {
  const std::string path = dir.path() + "/Envir/Npc_def/dates.txt";
  const std::string today = date_text(Now());
  act("ADDNAMEDATELIST dates.txt");
  EXPECT_EQ(read_file(path), "Hero\t" + today + "\r\n");
  // The old line has the name in lower case and is still found. It is replaced in its place, with
  // the player's own spelling and today's date, instead of a second line being added.
  dir.write("Envir/Npc_def/dates.txt", "Anna\t2020-01-01\nhero\t2021-02-02\n");
  act("ADDUSERDATE dates.txt");
  EXPECT_EQ(read_file(path), "Anna\t2020-01-01\r\nHero\t" + today + "\r\n");

  // Written with bare line feeds on purpose. A rewrite would turn them into CR LF, so finding them
  // unchanged proves that the file was not written.
  dir.write("Envir/Npc_def/dates.txt", "Anna\t2020-01-01\n");
  act("DELNAMEDATELIST dates.txt");
  EXPECT_EQ(read_file(path), "Anna\t2020-01-01\n");  // untouched: not even rewritten
  dir.write("Envir/Npc_def/dates.txt", "Anna\t2020-01-01\nHERO\t2020-01-01\n");
  act("DELUSERDATE dates.txt");
  EXPECT_EQ(read_file(path), "Anna\t2020-01-01\r\n");
  // Deleting from a list that does not exist logs the failed load and makes no file, while
  // ADDNAMEDATELIST above did create dates.txt.
  act("DELNAMEDATELIST missing.txt");
  EXPECT_TRUE(logged("loading fail.... => "));
  EXPECT_FALSE(file_exists(dir.path() + "/Envir/Npc_def/missing.txt"));

  act("CLEARNAMELIST dates.txt");
  EXPECT_EQ(read_file(path), "");
  // Two steps up from Envir/Npc_def is the work directory itself, so the file is looked for there.
  // The path is refused with an error line.
  act("ADDNAMEDATELIST ../../escape.txt");
  EXPECT_TRUE(failed());
  EXPECT_FALSE(file_exists(dir.path() + "/escape.txt"));
}

}  // namespace
