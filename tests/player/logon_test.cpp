// Entering the world: the line that shows the number the notice was confirmed with, the logon's
// steps with the notices they queue in their order, its refusals (the client's version, a full
// server, a trial account past its level), the bag's clean-up, the starting items, the PK reset
// mark, and the notices the logon uses (game gold, client settings).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "actors/world_port.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/player_fixture.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/fake_lookups.h"
#include "shared/message_texts.h"

namespace {

// The world's answers the logon asks for.
class FakeWorld : public WorldPort {
public:
  // The port is set for as long as this object lives and goes back to null in the destructor. A
  // second FakeWorld made meanwhile would take over, and whichever died first would clear the port
  // for both.
  FakeWorld() { set_world_port(this); }
  ~FakeWorld() override { set_world_port(nullptr); }
  void BroadcastSysMsg(std::string_view, TMsgType) override {}
  int PlayerCount() override { return players; }
  int CountPlayersInRange(const TEnvirnoment*, int32_t, int32_t, int32_t) override { return nearby; }
  TBaseObject* FindPlayer(std::string_view sChrName) override {
    for (TBaseObject* p : online)
      if (same_text(p->sCharName.view(), sChrName)) return p;
    return nullptr;
  }
  bool LookupAdmin(std::string_view sChrName, std::string_view, int32_t& nLevel, std::string&) override {
    // A failed lookup leaves nLevel untouched, so the caller must go by the result and not by the
    // level.
    if (!same_text(sChrName, admin)) return false;
    nLevel = admin_level;
    return true;
  }
  bool CopyToUserItemFromName(std::string_view sItemName, TUserItem& UserItem) override {
    // Without an item lookup the loop ends at once and the copy fails. Standard items count from 1
    // up to and including StdItemCount(), since index 0 marks an empty slot in the worn-item tests
    // below.
    const TItemLookup* items = item_lookup();
    for (int i = 1; items && i <= items->StdItemCount(); ++i) {
      if (items->GetStdItem(i)->Name.view() != sItemName) continue;
      // The whole record is reset before filling, so nothing of the caller's old item survives.
      // When no name matches, the caller's item stays as it was.
      UserItem = TUserItem{};
      UserItem.MakeIndex = ++serial;
      UserItem.wStdIdx = static_cast<uint16_t>(i);
      return true;
    }
    return false;
  }

  int players = 1;
  int nearby = 0;
  std::vector<TBaseObject*> online;
  std::string admin;
  int32_t admin_level = 0;
  // Raised before use, so the first item made gets serial 1001, clear of the small serials the
  // tests give their own items.
  int32_t serial = 1000;
};

// The idents of the messages, leaving out what the steps' own operations queue on the way (the
// status word, the shown name).
std::vector<uint16_t> idents_of(const std::vector<TProcessMessage>& msgs) {
  // The order of the queue is kept, because the sequence test compares the whole list position by
  // position.
  std::vector<uint16_t> out;
  for (const auto& m : msgs)
    if (m.wIdent != RM_CHARSTATUSCHANGED && m.wIdent != RM_USERNAME) out.push_back(m.wIdent);
  return out;
}

std::vector<std::string> lines_of(const std::vector<TProcessMessage>& msgs) {
  std::vector<std::string> out;
  for (const auto& m : msgs)
    if (m.wIdent == RM_SYSMESSAGE) out.push_back(m.sText);
  return out;
}

// The length check must come first: with a tail longer than the line the unsigned subtraction
// would wrap, and compare would throw instead of giving false.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Matches the end of a line, so anything standing before the message text is left untested.
bool has_line(const std::vector<TProcessMessage>& msgs, const std::string& text) {
  for (const std::string& line : lines_of(msgs))
    if (ends_with(line, text)) return true;
  return false;
}

class LogonTest : public PlayerTest {
protected:
  // The starting state passes the logon's checks, so that a test changes just the setting it is
  // about. The version date equals the configured one, the nonzero nSoftVersionDateEx makes this a
  // client that gets the settings notice, and the mark of 1 keeps the PK points from being
  // cleared.
  LogonTest() {
    map = make_map("0", 60, 60);
    player.PEnvir = map;
    player.sMapName = "0";
    player.nCurrX = 20;
    player.nCurrY = 20;
    player.Ability.Level = 1;
    player.nSoftVersionDate = Config.nSoftVersionDate;
    player.nSoftVersionDateEx = 1;
    player.btPkResetMark = 1;
    Config.boTestServer = false;
  }

  // The logon, and what it queued to the player itself.
  std::vector<TProcessMessage> logon() {
    // UserLogon runs to its end first; the messages are then taken from the queue without being
    // operated. What goes straight to the client is read through sent() instead.
    player.UserLogon();
    return take_messages(&player);
  }

  // A client request as the world engine queues it.
  void client_sends(uint16_t wIdent, int32_t nParam1) {
    player.QueueClientRequest(TClientQueueMode::Append, wIdent, 0, nParam1, 0, 0, {});
  }

  // A forced close counts as a refusal just when boTriggerOffline is unset, so a player closed
  // with that flag on is not mistaken for one turned away.
  bool refused() const { return player.boForceClose && !player.boTriggerOffline; }

  // Members are destroyed in reverse order, so the world port is withdrawn before the items are
  // gone.
  FakeItems items;
  FakeWorld world;
  TEnvirnoment* map = nullptr;
};

// --- The login notice ---

TEST_F(LogonTest, TheConfirmedNumberIsStoredAndShownAsTheLogonsFirstLineAfterTheEnteringNotices) {
  // The first call's output is thrown away by sent(). The confirmation is queued after it, and the
  // second RunNotice reads it.
  player.RunNotice();
  sent();
  client_sends(CM_LOGINNOTICEOK, 12345);
  client_sends(3011, 0);  // a step before the player is in the world
  player.RunNotice();
  EXPECT_EQ(player.boNoticeConfirmed, 1);
  EXPECT_EQ(player.dwClientTick, 12345u);
  // Both requests have been used up by RunNotice: the confirmation was stored, and the early step
  // did not stay queued to be carried out after the logon.
  EXPECT_TRUE(take_messages(&player).empty());
  const auto msgs = logon();
  ASSERT_GE(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].wIdent, RM_LOGON);
  EXPECT_EQ(msgs[1].wIdent, RM_SYSMESSAGE);
  EXPECT_TRUE(ends_with(msgs[1].sText, "12345")) << msgs[1].sText;
}

// --- The logon ---

TEST_F(LogonTest, TheLogonQueuesTheEnteringNoticesFirstThenItsLinesThenTheFirstNotices) {
  const auto msgs = logon();
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs[0].wIdent, 10050);
  // The client settings come last, through the queue, so that nothing sent at once overtakes
  // the entering notices.
  EXPECT_EQ(idents_of(msgs), (std::vector<uint16_t>{10050, RM_SYSMESSAGE, RM_SYSMESSAGE, RM_SYSMESSAGE, RM_ABILITY,
                                                    10302, 10400, RM_DAYCHANGING, 10114, 10122, RM_CLIENTCONF}));
  // Nothing may have gone out directly by now, the client settings included; they are still
  // waiting as RM_CLIENTCONF at the end of the queue.
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(ends_with(lines_of(msgs).at(1), "[攻击模式: 全体攻击]"_gbk));
  EXPECT_TRUE(ends_with(lines_of(msgs).at(2), "使用组合快捷键 CTRL-H 更改攻击模式..."_gbk));
  EXPECT_EQ(player.boLogonInProgress, 0);
  EXPECT_FALSE(player.boForceClose);
  // On its map.
  EXPECT_EQ(map->ActorAt(20, 20, false), static_cast<MapActor*>(&player));
}

// The date of 1 replaces the matching one from the fixture. No line and no forced close show that
// the quiet flag passes over the version check as well as the welcome.
TEST_F(LogonTest, AQuietLogonLeavesOutTheWelcomeAndItsChecks) {
  player.boQuietLogon = 1;
  player.nSoftVersionDate = 1;
  const auto msgs = logon();
  EXPECT_TRUE(lines_of(msgs).empty());
  EXPECT_FALSE(player.boForceClose);
}

// date_offset is added to the configured version date, so -1 is one below it. An ex of 0 marks the
// older kind of client, which old_may_log_on lets in or keeps out.
struct VersionCase {
  int32_t date_offset;
  int32_t ex;
  bool old_may_log_on;
  bool refused;
};

class LogonVersionTest : public LogonTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(LogonVersionTest, AClientOlderThanTheVersionDateIsRefusedAnEqualOnePasses) {
  const VersionCase c = GetParam();
  Config.boCanOldClientLogon = c.old_may_log_on;
  player.nSoftVersionDate = Config.nSoftVersionDate + c.date_offset;
  player.nSoftVersionDateEx = c.ex;
  const auto msgs = logon();
  // Both refusal lines must appear exactly when the player is refused, whether the date or the
  // older kind of client was the reason.
  EXPECT_EQ(refused(), c.refused);
  EXPECT_EQ(has_line(msgs, "游戏版本错误！！！"_gbk), c.refused);
  EXPECT_EQ(has_line(msgs, "连接被强行中断！！！"_gbk), c.refused);
  // A refusal ends the logon before its first notices.
  EXPECT_EQ(of(msgs, RM_ABILITY).size(), c.refused ? 0u : 1u);
  // An older client is told to download the newest one even when it is let in. With the date one
  // below, the refusal comes before this line, so the date is checked first.
  EXPECT_EQ(has_line(msgs, "为了更好的进行游戏，请下载最新的客户端软件！！！"_gbk), c.ex == 0 && c.date_offset >= 0);
}

// The last two cases separate the reasons: {0, 0, false} has a good date and fails on its kind,
// while {-1, 0, true} is of an allowed kind and fails on its date.
INSTANTIATE_TEST_SUITE_P(Versions, LogonVersionTest,
                         ::testing::Values(VersionCase{-1, 1, true, true}, VersionCase{0, 1, true, false},
                                           VersionCase{1, 1, true, false}, VersionCase{0, 0, true, false},
                                           VersionCase{0, 0, false, true}, VersionCase{-1, 0, true, true}));

struct FullCase {
  int players;
  uint8_t permission;
  bool refused;
};

class LogonFullServerTest : public LogonTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(LogonFullServerTest, AFullServerRefusesPlayersBelowPermissionTwoAndGoesOn) {
  const FullCase c = GetParam();
  // The limit is in force here although the fixture has boTestServer off.
  Config.nTestServerUserLimit = 1000;
  world.players = c.players;
  // The player's own name, so LookupAdmin finds it and hands back the case's permission as the
  // level.
  world.admin = "Hero";
  world.admin_level = c.permission;
  const auto msgs = logon();
  EXPECT_EQ(refused(), c.refused);
  EXPECT_EQ(has_line(msgs, "可允许的玩家数量已满"_gbk), c.refused);
  // The sequence goes on: the first notices are queued all the same.
  EXPECT_EQ(of(msgs, RM_ABILITY).size(), 1u);
}

// The limit itself still passes: 1000 players are let in and 1001 are too many. At 1001 a
// permission of 1 is refused and 2 gets through, which fixes both borders.
INSTANTIATE_TEST_SUITE_P(Counts, LogonFullServerTest,
                         ::testing::Values(FullCase{1000, 0, false}, FullCase{1001, 0, true}, FullCase{1001, 1, true},
                                           FullCase{1001, 2, false}));

struct TrialCase {
  int32_t pay_mode;
  uint16_t level;
  bool refused;
};

class LogonTrialTest : public LogonTest, public ::testing::WithParamInterface<TrialCase> {};

// Pay mode 1 is the trial. Its general notice and its lower gold limit apply at any of the tested
// levels, while the line naming level 7 goes with the refusal.
TEST_P(LogonTrialTest, ATrialPlayerPastTheTrialLevelIsToldTheLimitAndDisconnected) {
  const TrialCase c = GetParam();
  Config.nTryModeLevel = 7;
  player.nPayMode = c.pay_mode;
  player.Ability.Level = c.level;
  const auto msgs = logon();
  EXPECT_EQ(refused(), c.refused);
  EXPECT_EQ(has_line(msgs, "测试状态可以使用到第 7 级。"_gbk), c.refused);
  EXPECT_EQ(has_line(msgs, "你现在处于测试中，你可以在七级以前使用，但是会限制你的一些功能."_gbk), c.pay_mode == 1);
  EXPECT_EQ(player.nGoldMax, c.pay_mode == 1 ? Config.nHumanTryModeMaxGold : Config.nHumanMaxGold);
}

// With the limit at 7, level 7 is still allowed and level 8 is refused. The same level 8 with pay
// mode 0 passes, so the level alone is no reason.
INSTANTIATE_TEST_SUITE_P(Levels, LogonTrialTest,
                         ::testing::Values(TrialCase{1, 7, false}, TrialCase{1, 8, true}, TrialCase{0, 8, false}));

// Whether the map holds the actor on the cell.
bool stands_on(TEnvirnoment* map, int x, int y, const TBaseObject& actor) {
  TMapCell cell;
  // A cell outside the map or one without an object list holds nobody; the list pointer must be
  // checked before the loop reads through it.
  if (!map->CellAt(x, y, cell) || !cell.ObjectList) return false;
  for (const TCellObject& o : *cell.ObjectList)
    if (o.btKind == OS_MOVINGOBJECT && o.nActorId == actor.Ident()) return true;
  return false;
}

// The new cell may lie up to 5 away on each axis. The last two checks make sure that the map and
// the player's coordinates agree after the move, and that the monster was not pushed off its cell.
TEST_F(LogonTest, AMonsterOnTheSavedCellSendsThePlayerToAFreeCellNearIt) {
  TAnimalObject monster;
  monster.btRaceServer = RC_MONSTER;
  place(&monster, map, 20, 20);
  logon();
  EXPECT_EQ(player.boAddToMapFail, 0);
  EXPECT_FALSE(player.nCurrX == 20 && player.nCurrY == 20);
  EXPECT_LE(std::abs(player.nCurrX - 20), 5);
  EXPECT_LE(std::abs(player.nCurrY - 20), 5);
  EXPECT_TRUE(stands_on(map, player.nCurrX, player.nCurrY, player)) << "registered on the cell it stands on";
  EXPECT_TRUE(stands_on(map, 20, 20, monster));
}

TEST_F(LogonTest, AFreeSavedCellIsKept) {
  logon();
  EXPECT_EQ(player.nCurrX, 20);
  EXPECT_EQ(player.nCurrY, 20);
  EXPECT_TRUE(stands_on(map, 20, 20, player));
}

TEST_F(LogonTest, ABagWithTwoItemsOfOneNameAndSerialKeepsOne) {
  const int sword = items.add("Sword", 5);
  const int ring = items.add("Ring", 22);
  // The bag stores the pointer, so each item is made with new and not deleted here.
  auto add = [&](int index, int32_t serial) {
    auto* item = new TUserItem;
    item->wStdIdx = static_cast<uint16_t>(index);
    item->MakeIndex = serial;
    player.ItemList.Add(item);
  };
  add(sword, 5);
  add(ring, 5);   // the same serial, another name
  add(sword, 5);  // the copy
  add(sword, 6);  // another serial
  add(99, 7);     // no such standard item
  logon();
  std::vector<std::pair<int, int32_t>> bag;
  for (int i = 0; i < player.ItemList.Count(); ++i)
    bag.emplace_back(player.ItemList[i]->wStdIdx, player.ItemList[i]->MakeIndex);
  // Of the two swords with serial 5 the later one survives, which is why the ring now comes first.
  // Name and serial must both match for a copy: the ring shares serial 5 and stays, as does the
  // sword with serial 6. Item 99 is dropped.
  EXPECT_EQ(bag, (std::vector<std::pair<int, int32_t>>{{ring, 5}, {sword, 5}, {sword, 6}}));
}

// CopyToUserItemFromName fails for NoSuchSword, and the logon goes on to the clothes without it.
// ManCloth is a standard item too, so its absence from the bag comes from the gender of 1 and not
// from a failed lookup.
TEST_F(LogonTest, ANewCharacterGetsTheStartingItemsThatAreStandardItems) {
  Config.sCandle = "Candle";
  Config.sBasicDrug = "Drug";
  Config.sWoodenSword = "NoSuchSword";
  Config.sClothsMan = "ManCloth";
  Config.sClothsWoman = "WomanCloth";
  for (const char* name : {"Candle", "Drug", "ManCloth", "WomanCloth"}) items.add(name, 30);
  player.boNewHuman = 1;
  player.btGender = 1;
  logon();
  std::vector<std::string> names;
  for (int i = 0; i < player.ItemList.Count(); ++i)
    names.push_back(items.GetStdItem(player.ItemList[i]->wStdIdx)->Name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"Candle", "Drug", "WomanCloth"}));
}

TEST_F(LogonTest, AWornItemInTheWrongSlotGoesBackToTheBag) {
  const int ring = items.add("Ring", 22);
  player.UseItems[0] = TUserItem{55, static_cast<uint16_t>(ring), 1, 1, {}};  // slot 0 holds clothes
  player.UseItems[1] = TUserItem{56, 200, 1, 1, {}};                          // no such item
  player.ItemList.Add(new TUserItem{57, 201, 1, 1, {}});                      // nor this
  // Serial 55 is a real item in the wrong place and moves to the bag. Serials 56 and 57 name no
  // standard item and are destroyed, so 55 ends up alone at place 0.
  logon();
  EXPECT_EQ(player.UseItems[0].wStdIdx, 0);
  EXPECT_EQ(player.UseItems[1].wStdIdx, 0);
  ASSERT_EQ(player.ItemList.Count(), 1);
  EXPECT_EQ(player.ItemList[0]->MakeIndex, 55);
  // What is destroyed for a vanished standard item is logged, each with its place and index.
  EXPECT_TRUE(logged("Hero: the item of worn slot 1 (serial 56) names standard item 200, which no longer exists"));
  EXPECT_TRUE(logged("Hero: the item of bag place 0 (serial 57) names standard item 201, which no longer exists"));
}

TEST_F(LogonTest, AWornItemInTheWrongSlotStaysWornWhenTheBagIsFull) {
  const int ring = items.add("Ring", 22);
  const int candle = items.add("Candle", 30);
  // 46 items fill the bag, leaving no place for the ring to move to.
  for (int32_t serial = 1; serial <= 46; ++serial)
    player.ItemList.Add(new TUserItem{serial, static_cast<uint16_t>(candle), 1, 1, {}});
  player.UseItems[0] = TUserItem{55, static_cast<uint16_t>(ring), 1, 1, {}};
  logon();
  EXPECT_EQ(player.UseItems[0].MakeIndex, 55);
  EXPECT_EQ(player.UseItems[0].wStdIdx, ring);
  // The count and both end places show that the bag was neither extended nor had an item pushed
  // out to make room.
  ASSERT_EQ(player.ItemList.Count(), 46);
  EXPECT_EQ(player.ItemList[0]->MakeIndex, 1);
  EXPECT_EQ(player.ItemList[45]->MakeIndex, 46);
  EXPECT_TRUE(logged("Ring (serial 55) does not fit worn slot 0 and the bag is full"));
}

// Clearing the points also sets the mark to 1. At the next logon the mark keeps new points from
// being wiped, as the following test shows.
TEST_F(LogonTest, ThePKPointsAreClearedOnceByTheResetMark) {
  player.btPkResetMark = 0;
  player.nPkPoint = 300;
  logon();
  EXPECT_EQ(player.nPkPoint, 0);
  EXPECT_EQ(player.btPkResetMark, 1);
}

TEST_F(LogonTest, AMarkedCharacterKeepsItsPKPointsAndGoldIsCutToTwiceTheLimit) {
  player.nPkPoint = 300;
  Config.nHumanMaxGold = 1000;
  // One above the bound: the limit of 1000 doubled gives 2000, so 2001 is cut by 1. Gold between
  // the limit and twice the limit is not what this test covers.
  player.nGold = 2001;
  logon();
  EXPECT_EQ(player.nPkPoint, 300);
  EXPECT_EQ(player.nGold, 2000);
  EXPECT_TRUE(logged("Hero loaded with gold 2001, held to 2000"));
}

TEST_F(LogonTest, ANegativeGoldBalanceFromTheDatabaseLoadsAsNoneAndIsLogged) {
  player.nGold = -5;
  logon();
  EXPECT_EQ(player.nGold, 0);
  EXPECT_TRUE(logged("Hero loaded with gold -5, held to 0"));
}

// The fixture's level 1 is below the test level of 10, so it is raised. Both the welcome and the
// test mode line are expected.
TEST_F(LogonTest, ATestServerRaisesLevelAndGoldAndMarksThePayMode) {
  Config.boTestServer = true;
  Config.nTestLevel = 10;
  Config.nTestGold = 500;
  const auto msgs = logon();
  EXPECT_EQ(player.Ability.Level, 10);
  EXPECT_EQ(player.nGold, 500);
  EXPECT_EQ(player.nPayMode, 3);
  EXPECT_TRUE(has_line(msgs, "欢迎进入本服务器进行游戏..."_gbk));
  EXPECT_TRUE(has_line(msgs, "当前服务器运行于测试模式."_gbk));
}

TEST_F(LogonTest, ABannedAccountIsRefusedAfterItsNotices) {
  DenyAccountList.Add("acc");
  player.sAccount = "acc";
  const auto msgs = logon();
  // The list is shared by the whole program, so it is emptied straight after the logon, before any
  // check, and the account is not left denied for later tests.
  DenyAccountList.Clear();
  EXPECT_TRUE(refused());
  EXPECT_TRUE(has_line(msgs, StringIniTexts.sYourAccountDenyLogon.text()));
  // Unlike the version refusal, this one comes after the first notices, so the ability message is
  // already queued.
  EXPECT_EQ(of(msgs, RM_ABILITY).size(), 1u);
  // Refused before the client settings are sent.
  EXPECT_TRUE(of(msgs, RM_CLIENTCONF).empty());
  // The settings could go out by the queue or directly, so both ways are checked.
  for (const auto& m : sent()) EXPECT_NE(m.def.wIdent, SM_CLIENTCONF);
}

TEST_F(LogonTest, ThrustingIsSwitchedOnAndTheClientTold) {
  auto* magic = new TUserMagic;
  magic->wMagIdx = 12;
  player.MagicList.Add(magic);
  logon();
  EXPECT_EQ(player.boThrust, 1);
  bool told = false;
  // The switch is told by bare text without a message header, and it is sent at once rather than
  // queued, so it is looked for in sent().
  for (const auto& m : sent()) told |= !m.has_def && m.text == "+LNG";
  EXPECT_TRUE(told);
}

// --- The notices the logon uses ---

TEST_F(LogonTest, TheClientSettingsRecordHoldsItsFieldsAtTheirOffsets) {
  // Neighbouring run, walk, hit and spell settings alternate, so a field shifted by one byte would
  // show up in the comparison.
  Config.btDeathColorEffect = 7;
  Config.nMagicHitIntervalTime = 800;
  Config.nHitIntervalTime = 900;
  Config.btItemSpeedTime = 25;
  Config.boParalyCanRun = false;
  Config.boParalyCanWalk = true;
  Config.boParalyCanHit = false;
  Config.boParalyCanSpell = true;
  const std::string r = player.ClientConfRecord(0x01000100u);
  ASSERT_EQ(r.size(), 24u);
  // Unsigned bytes keep values such as 0xF4 from comparing as negative where char is signed.
  const std::vector<uint8_t> bytes(r.begin(), r.end());
  // Read low byte first, 4C 04 is 1100, 78 05 is 1400 and F4 01 is 500, so the intervals of 800
  // and 900 set above do not appear unchanged. The 7 and the 25 do, at offsets 5 and 12.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 1, 0, 1, 7, 0x4C, 0x04, 0x78, 0x05, 0xF4, 0x01, 25, 1, 0, 1, 0, 1, 1,
                                          1, 1, 1, 1, 0}));
}

struct RunCase {
  bool disable_human_run;
  bool run_human;
  bool map_run_mon;
  bool run_npc;
  bool war;
  uint32_t flags;
};

class RunThroughTest : public LogonTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunThroughTest, TheFlagsComeFromTheSettingsAndTheMap) {
  const RunCase c = GetParam();
  Config.boDiableHumanRun = c.disable_human_run;
  Config.boRunHuman = c.run_human;
  // The global monster setting is off, so the monster flag can come just from the map. The other
  // switches that might alter the flags are turned off below for the same reason.
  Config.boRunMon = false;
  map->boRUNMON = c.map_run_mon ? 1 : 0;
  Config.boRunNpc = c.run_npc;
  Config.boWarDisableHumanRun = c.war;
  Config.boGMRunAll = false;
  Config.boSafeAreaLimitedRun = false;
  player.CmdTestServerConfig();
  const auto out = sent();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].def.wIdent, SM_CLIENTCONF);
  EXPECT_EQ(static_cast<uint32_t>(out[0].def.nId), c.flags);
  EXPECT_EQ(out[0].def.wParam1, 5);
  // DecodeBuffer writes into memory it is given, so the string must already have its full 24
  // bytes.
  std::string record(24, '\0');
  DecodeBuffer(out[0].text, record.data(), 24);
  // The flags travel twice, in the header's nId and inside the encoded record, and the two must
  // agree.
  EXPECT_EQ(record, player.ClientConfRecord(c.flags));
}

// The flags are one byte apiece: running through players sets the lowest, through monsters the
// next, and the NPC and war settings together the upper two. The first case sets all four with the
// other settings off, so boDiableHumanRun overrides them.
INSTANTIATE_TEST_SUITE_P(Flags, RunThroughTest,
                         ::testing::Values(RunCase{true, false, false, false, false, 0x01010101u},
                                           RunCase{false, true, false, false, false, 0x00000001u},
                                           RunCase{false, false, true, false, false, 0x00000100u},
                                           RunCase{false, false, false, true, true, 0x01010000u},
                                           RunCase{false, false, false, false, false, 0u}));

TEST_F(LogonTest, AnOlderClientGetsNoClientSettings) {
  player.nSoftVersionDateEx = 0;
  player.CmdTestServerConfig();
  EXPECT_TRUE(sent().empty());
}

TEST_F(LogonTest, TheLogonSendsTheClientSettingsToANewerClient) {
  // The logon has just queued the settings; operating the messages in order is what sends them.
  // The count must be exactly 1, so a second sending would fail too.
  for (TProcessMessage& m : logon()) player.Operate(m);
  int settings = 0;
  for (const auto& m : sent()) settings += m.has_def && m.def.wIdent == SM_CLIENTCONF;
  EXPECT_EQ(settings, 1);
}

TEST_F(LogonTest, TheGameGoldNoticeCarriesBothCurrenciesAndTheirNamesWhenAsked) {
  Config.sGameGold = "Gold";
  Config.sGamePoint = "Point";
  player.nGameGold = 77;
  // The points are split into two words: the low one, 2, goes to wParam1 and the high one, 3, to
  // wParam2. The gold travels whole in nId.
  player.nGamePoint = 0x00030002;
  player.SendGameGoldNotice(true);
  player.SendGameGoldNotice(false);
  const auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  for (const auto& m : out) {
    EXPECT_EQ(m.def.wIdent, SM_GAMEGOLDNAME);
    EXPECT_EQ(m.def.nId, 77);
    EXPECT_EQ(m.def.wParam1, 2);
    EXPECT_EQ(m.def.wParam2, 3);
    EXPECT_EQ(m.def.wParam3, 0);
  }
  // The names are joined by a carriage return. Without the request the numbers are the same and
  // the text is empty.
  EXPECT_EQ(out[0].decoded(), "Gold\rPoint");
  EXPECT_TRUE(out[1].text.empty());
}

TEST_F(LogonTest, TheBonusDialogCarriesThePointsAndTheJobsTables) {
  // Builds the expected text for one table: the numbers are written as 16-bit values, then encoded
  // together. Each table is encoded by itself before the slashes join them.
  auto table = [](std::initializer_list<uint16_t> v) {
    std::string raw;
    ByteWriter w(raw);
    for (const uint16_t x : v) w.u16(x);
    return EncodeBuffer(raw.data(), static_cast<int>(raw.size()));
  };
  player.btJob = 1;
  player.nBonusPoint = 9;
  player.BonusAbil[0] = 3;
  player.BonusAbil[9] = 4;
  Config.BonusAbilofWizard = TNakedAbility{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Config.NakedAbilofWizard = TNakedAbility{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  player.SendAdjustBonus();
  // No tables are expected for job 3. The message still goes out, with an empty text.
  player.btJob = 3;
  player.SendAdjustBonus();
  const auto out = sent();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].def.wIdent, SM_ADJUST_BONUS);
  EXPECT_EQ(out[0].def.nId, 9);
  // The order is the job's bonus table, the points the player has already placed, then the job's
  // base table. Setting the first and last of the ten places to 3 and 4 shows that the whole array
  // is carried.
  EXPECT_EQ(out[0].text, table({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + "/" + table({3, 0, 0, 0, 0, 0, 0, 0, 0, 4}) + "/" +
                             table({11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_TRUE(out[1].text.empty());
}

}  // namespace
