// The travel, relation and administrator movement commands typed as lines: the lines both sides
// read with their colours, where the players stand afterwards, the map modes and the info text.
#include <cstdio>
#include <limits>
#include <memory>

#include "actors/actor_messages.h"
#include "commands/command_line.h"
#include "commands/travel_commands.h"
#include "guilds/guild.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_fixture.h"
#include "player/player_services.h"
#include "player/two_players_fixture.h"
#include "shared/envir_lists.h"
#include "shared/game_commands.h"
#include "shared/message_texts.h"

namespace {

using Lines = std::vector<std::string>;

// Expected lines carry the same tag that lines_of puts before a text, so one comparison covers
// both colour and wording.
std::string R(const std::string& s) { return "R:" + s; }
std::string G(const std::string& s) { return "G:" + s; }
std::string B(const std::string& s) { return "B:" + s; }

// The system lines among the messages, each tagged with its colour.
Lines lines_of(const std::vector<TProcessMessage>& msgs) {
  Lines out;
  for (const TProcessMessage& m : msgs) {
    if (m.wIdent != RM_SYSMESSAGE) continue;
    // A colour that is neither green nor blue is tagged red, so R: is also the fallback. The
    // fixture gives the three colours different numbers; if green and blue were equal, blue lines
    // would be read as green.
    const char* tag = m.nParam1 == Config.btGreenMsgFColor ? "G:" : m.nParam1 == Config.btBlueMsgFColor ? "B:" : "R:";
    out.push_back(tag + m.sText);
  }
  return out;
}

const std::string kNotYet = "您现在还无法使用此功能！！！"_gbk;
const std::string kDenied = "权限不够！！！"_gbk;

// A castle whose war area holds everyone, its war on or off.
struct WarCastle : TPlayerCastle {
  std::string Name() const override { return "Castle"; }
  std::string HomeMap() const override { return "town"; }
  int32_t HomeX() const override { return 0; }
  int32_t HomeY() const override { return 0; }
  bool WarRunning() const override { return war; }
  const TEnvirnoment* PalaceEnvir() const override { return nullptr; }
  bool IsMasterGuild(const TGUild*) const override { return false; }
  bool IsAttackGuild(const TGUild*) const override { return false; }
  bool CanTakeOver(TGUild*) override { return false; }
  void SetOwner(TGUild*) override {}
  int WarGuildCount() const override { return 0; }
  void StopWar() override {}
  bool war = false;
};
// Registers itself as the castle service for as long as it lives, so a test can limit the war to a
// block and later commands run without a castle.
struct WarCastles : TPlayerCastles {
  WarCastles() { SetPlayerCastles(this); }
  ~WarCastles() override { SetPlayerCastles(nullptr); }
  // The position is ignored: everyone stands in the one castle's area, so the war flag alone
  // switches the refusal on and off.
  TPlayerCastle* CastleAtPosition(const TBaseObject*) override { return &castle; }
  WarCastle castle;
};

// The common starting point: Hero at 20:20 and Mate at 40:40 in town, Other at 10:10 in cave, each
// with cave as home map. Commands are typed as Hero through run; what the other two read is
// fetched with heard.
class TravelTest : public PlayerTest {
protected:
  TravelTest() {
    ResetGameCmdTable();
    Config.boShowPreFixMsg = false;
    Config.btRedMsgFColor = 249;
    Config.btGreenMsgFColor = 219;
    Config.btBlueMsgFColor = 255;
    MapManager = new TMapManager;
    town = add_map("town", "小镇"_gbk);
    cave = add_map("cave", "洞穴"_gbk);
    mate.sCharName = "Mate";
    other.sCharName = "Other";
    for (TPlayObject* p : {&player, &mate, &other}) {
      make_alive(p);
      p->boLogonDone = 1;
      p->sHomeMap = "cave";
    }
    place(&player, town, 20, 20);
    player.btDirection = 4;  // facing (20, 21)
    place(&mate, town, 40, 40);
    place(&other, cave, 10, 10);
    world.players = {&player, &mate, &other};
    // A start well above zero makes a last-use tick of 0 count as long past, and the tests write
    // later moments as offsets from this value.
    clock.set_tick(1000000);
  }
  ~TravelTest() override {
    ResetGameCmdTable();
    // The deny list and the command table are globals that tests change, so both are put back for
    // the next test.
    DisableMoveMapList.Clear();
    delete MapManager;
    MapManager = nullptr;
  }

  TEnvirnoment* add_map(const std::string& name, const std::string& title) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    envir->sMapDesc = title;
    EXPECT_TRUE(envir->AllocCells(60, 60));
    MapManager->Add(envir);
    return envir;
  }
  // The issuer's lines; its other messages are kept in `taken`.
  Lines run(std::string_view line, int permission = 10) {
    // The permission is written on each call and stays on the player afterwards. A call that
    // leaves it out runs with 10, whatever the line before used.
    player.btPermission = static_cast<uint8_t>(permission);
    // Older messages are thrown away first, so the result holds just what this line caused.
    take_messages(&player);
    ProcessCommandLine(player, line);
    taken = take_messages(&player);
    return lines_of(taken);
  }
  // Reading empties the queue, so each stage of a test sees just the lines that arrived since the
  // last read.
  static Lines heard(TPlayObject& p) { return lines_of(take_messages(&p)); }
  static std::string at(const TPlayObject& p) {
    return std::string(p.sMapName.view()) + " " + std::to_string(p.nCurrX) + ":" + std::to_string(p.nCurrY);
  }

  PlayersWorld world;
  TPlayObject mate, other;
  TEnvirnoment* town = nullptr;
  TEnvirnoment* cave = nullptr;
  std::vector<TProcessMessage> taken;
};

// The word is passed as the answer spells it, which may differ from the typed one: @ReConnection
// is answered with Reconnection.
std::string usage(const std::string& word, const std::string& text) { return R("命令格式: @"_gbk + word + " " + text); }

// --- The position move ---

TEST_F(TravelTest, MoveNeedsTheRightAnAllowedMapAndItsWaitAndWearsSlotNine) {
  Config.nUserMoveTime = 10;
  EXPECT_EQ(run("@Move 30 30", 0), Lines{R(kNotYet)});
  player.WornEffects.boTimedCommandItem = 1;
  town->boNOPOSITIONMOVE = 1;
  EXPECT_EQ(run("@Move 30 30", 0), Lines{R("此地图禁止使用此命令！！！"_gbk)});
  town->boNOPOSITIONMOVE = 0;
  place(&other, town, 30, 31);  // an actor stands there
  // An occupied target cell refuses the move without starting the wait: the next move, at the same
  // tick, goes through.
  EXPECT_EQ(run("@Move 30 31", 0), Lines{G("无法移动到地图: town X:30 Y:31"_gbk)});
  EXPECT_EQ(at(player), "town 20:20");

  // 100 of 5000 durability left. The move takes it to 0, and the message reports slot 9, the new
  // value and the maximum.
  player.UseItems[9] = TUserItem{7, 3, 100, 5000, {}};
  EXPECT_EQ(run("@Move 30 30", 0), Lines{});
  EXPECT_EQ(at(player), "town 30:30");
  EXPECT_EQ(player.UseItems[9].Dura, 0);
  const auto dura = of(taken, RM_DURACHANGE);
  ASSERT_EQ(dura.size(), 1u);
  EXPECT_EQ(dura[0]->wParam, 9);
  EXPECT_EQ(dura[0]->nParam1, 0);
  EXPECT_EQ(dura[0]->nParam2, 5000);

  // Exactly the wait later the move is still held; 1 ms after it, it goes (slot 9 at 0 stays).
  clock.set_tick(1000000 + 3500);
  // 3.5 s of the 10 have passed; the 6.5 s left are announced as 7, a started second counting as a
  // whole one.
  EXPECT_EQ(run("@Move 31 31", 0), Lines{R("7秒之后才可以再使用此功能！！！"_gbk)});
  clock.set_tick(1000000 + 10000);
  EXPECT_EQ(run("@Move 31 31", 0), Lines{R("0秒之后才可以再使用此功能！！！"_gbk)});
  clock.set_tick(1000000 + 10001);
  EXPECT_EQ(run("@Move 31 31", 0), Lines{});
  EXPECT_EQ(at(player), "town 31:31");
  EXPECT_TRUE(of(taken, RM_DURACHANGE).empty());
}

TEST_F(TravelTest, MoveOffTheGridGoesToARandomCellOfTheMapOnceTheWalkTestAdmitsIt) {
  player.WornEffects.boTimedCommandItem = 1;
  struct Case {
    const char* line;
    bool random;
  };
  // None of these cells exists on the 60 by 60 map. The last pair is the largest and the smallest
  // 32-bit number, the extremes a coordinate can take.
  const Case cases[] = {
      {"@Move -1 -1", true},
      {"@Move abc 5", true},  // not a number: -1
      {"@Move 2147483647 -2147483648", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clears the last use. The clock stands still in this loop, so the second case would otherwise
    // be held by the wait.
    player.dwUserMoveTick = 0;
    // The two scripted random numbers become X and Y in this order, hence 12:13.
    random.values = {12, 13};
    EXPECT_EQ(run(c.line, 0), Lines{});
    EXPECT_EQ(at(player), "town 12:13");
    EXPECT_EQ(of(taken, RM_SPACEMOVE_FIRE).size(), 1u);
    // Back to the start, so that 12:13 in the next case comes from its own move. The messages of
    // this jump are dropped by the next run.
    player.SpaceMove("town", 20, 20, 0);
  }
}

// --- Searching ---

TEST_F(TravelTest, SearchingWaitsTenSecondsBelowPermissionThree) {
  const std::string found = B("Mate 现在位于 "_gbk + "小镇"_gbk + " 40:40");
  EXPECT_EQ(run("@Searching Mate", 0), Lines{R(kNotYet)});
  player.WornEffects.boLocateItem = 1;
  EXPECT_EQ(run("@Searching", 2), Lines{usage("Searching", "人物名称"_gbk)});
  // The usage line before this started no wait, since a search at the same tick succeeds.
  EXPECT_EQ(run("@Searching Mate", 2), Lines{found});
  clock.set_tick(1000000 + 2500);
  // 2.5 s after the search, 7.5 s are left and are announced as 8. Permission 3 at the same moment
  // is not held.
  EXPECT_EQ(run("@Searching Mate", 2), Lines{R("8 秒之后才可以再使用此功能！！！"_gbk)});
  EXPECT_EQ(run("@Searching Mate", 3), Lines{found});
  EXPECT_EQ(run("@Searching 无名"_gbk, 3), Lines{R("无名 现在不在线，或位于其它服务器上！！！"_gbk)});
  player.WornEffects.boLocateItem = 0;
  EXPECT_EQ(run("@Searching Mate", 6), Lines{found});  // an administrator needs no item
}

// --- Group and guild recall ---

TEST_F(TravelTest, GroupRecallIsTheLeadersAndSkipsRefusingMembersAndDeniedMaps) {
  Config.nGroupRecallTime = 30;
  for (TPlayObject* p : {&player, &mate, &other}) p->GroupOwner = &player;
  // Members are kept as a name with an Ident, not as a pointer, so an entry stays harmless after
  // its player is gone.
  for (TPlayObject* p : {&player, &mate, &other})
    player.GroupMembersList.AddObjectInt(std::string(p->sCharName.view()), p->Ident());
  // Mate gets the list and the suite too. What it lacks is being the GroupOwner, and that alone
  // must stop it.
  mate.GroupMembersList = player.GroupMembersList;
  mate.boRecallSuite = 1;
  // A member: nothing, and no wait starts.
  take_messages(&mate);
  ProcessCommandLine(mate, "@GroupRecall");
  EXPECT_EQ(heard(mate), Lines{});
  EXPECT_EQ(mate.wGroupRcallTime, 0);

  EXPECT_EQ(run("@GroupRecall", 0), Lines{R(kNotYet)});
  player.boRecallSuite = 1;
  mate.boAllowGroupReCall = 0;
  other.boAllowGroupReCall = 1;
  cave->boNORECALL = 1;
  EXPECT_EQ(run("@GroupRecall", 0),
            (Lines{R("Mate 不允许天地合一！！！"_gbk), R("Other 所在的地图不允许传送。"_gbk)}));
  // The wait starts although neither member was moved. 12.5 s later 17.5 s are left, shown as 18.
  EXPECT_EQ(player.wGroupRcallTime, 30);
  clock.set_tick(1000000 + 12500);
  EXPECT_EQ(run("@GroupRecall", 0), Lines{R("18 秒之后才可以再使用此功能！！！"_gbk)});
  // An administrator is never held, but the wait is set again after the recall.
  cave->boNORECALL = 0;
  // Mate's refusal holds even against an administrator; Other can move now that cave allows it.
  EXPECT_EQ(run("@GroupRecall", 6), Lines{R("Mate 不允许天地合一！！！"_gbk)});
  EXPECT_EQ(other.sMapName.view(), "town");
  EXPECT_EQ(player.wGroupRcallTime, 30);
}

TEST_F(TravelTest, GroupRecallOfAMemberWhoLeftSaysOffline) {
  player.boRecallSuite = 1;
  player.GroupOwner = &player;
  player.GroupMembersList.AddObjectInt("Hero", player.Ident());
  {
    // This player is destroyed at the closing brace while its Ident stays in the list. The lookup
    // then finds nobody, and the answer still has the name stored beside the Ident.
    TPlayObject gone;
    gone.sCharName = "Gone";
    player.GroupMembersList.AddObjectInt("Gone", gone.Ident());
  }
  EXPECT_EQ(run("@GroupRecall", 0), Lines{R("Gone 现在不在线，或在其它服务器上！！！"_gbk)});
}

TEST_F(TravelTest, GuildRecallCountsRecalledAndRefusedMembersButNotThoseOnDeniedMaps) {
  Config.nGuildRecallTime = 20;
  TGUild guild("Guild");
  auto* chief = new TGuildRank;
  chief->nRankNo = 1;
  chief->Members.AddObject("Hero", &player);
  auto* members = new TGuildRank;
  members->nRankNo = 99;
  members->Members.AddObject("Mate", &mate);
  members->Members.AddObject("Other", &other);
  // Away has no player object. It is passed over without a line and counted neither as moved nor
  // as refused in the totals below.
  members->Members.AddObject("Away", nullptr);
  guild.RankList.Add(chief);
  guild.RankList.Add(members);
  for (TPlayObject* p : {&player, &mate, &other}) p->MyGuild = &guild;
  // nGuildRankNo on the player is what makes the chief: with 2 instead of 1 the command is refused
  // below, although the guild's own list is unchanged.
  player.nGuildRankNo = 1;
  mate.nGuildRankNo = other.nGuildRankNo = 99;

  EXPECT_EQ(run("@GuildRecall ?", 0), Lines{R("命令功能: 行会传送，行会掌门人可以将整个行会成员全部集中。"_gbk)});
  EXPECT_EQ(run("@GuildRecall", 0), Lines{R(kNotYet)});
  player.WornEffects.boGuildRecallItem = 1;
  player.nGuildRankNo = 2;
  EXPECT_EQ(run("@GuildRecall", 0), Lines{R("行会掌门人才可以使用此功能！！！"_gbk)});
  player.nGuildRankNo = 1;
  town->boNOGUILDRECALL = 1;
  EXPECT_EQ(run("@GuildRecall", 0), Lines{R("本地图不允许使用此功能！！！"_gbk)});
  town->boNOGUILDRECALL = 0;
  {
    WarCastles castles;
    castles.castle.war = true;
    EXPECT_EQ(run("@GuildRecall", 0), Lines{R("攻城区域不允许使用此功能！！！"_gbk)});
    EXPECT_EQ(player.wGroupRcallTime, 0);  // no wait started
  }

  mate.boAllowGuildReCall = 1;
  other.boAllowGuildReCall = 1;
  cave->boNORECALL = 1;
  // Mate moves and counts as 1. Other allows the recall but stands on a map that forbids it:
  // named, yet in neither total, so the second number is 0.
  EXPECT_EQ(run("@GuildRecall", 0),
            (Lines{R("Other 所在的地图不允许传送。"_gbk), G("已传送1个成员，0个成员未被传送。"_gbk)}));
  // The guild recall keeps its wait in the same field as the group recall, so both commands set
  // wGroupRcallTime.
  EXPECT_EQ(player.wGroupRcallTime, 20);
  EXPECT_EQ(run("@GuildRecall", 0), Lines{R("20 秒之后才可以再使用此功能！！！"_gbk)});
  other.boAllowGuildReCall = 0;
  // cave still forbids recalls, but Other's own refusal is looked at first and does count, so the
  // totals are 1 and 1. Mate, already in town, is recalled and counted again.
  EXPECT_EQ(run("@GuildRecall", 6), (Lines{R("Other 不允许行会合一！！！"_gbk), G("已传送1个成员，1个成员未被传送。"_gbk)}));
}

// --- Partners ---

struct PartnerCase {
  const char* name;
  uint8_t gender;
  bool online;
  Lines asker;
  Lines partner;
};

TEST_F(TravelTest, DearTellsBothSidesWhereTheOtherIs) {
  const TStringIniTexts& t = StringIniTexts;
  const std::string hero_at = "Hero "_gbk + "小镇"_gbk + "(20:20)";
  const std::string mate_at = "Mate "_gbk + "小镇"_gbk + "(40:40)";
  EXPECT_EQ(run("@Dear ?"), Lines{R("此命令用于查询配偶当前所在位置。"_gbk)});
  EXPECT_EQ(run("@Dear"), Lines{R(t.sYouAreNotMarryedMsg.text())});
  player.sDearName = "Mate";
  // The asker's first line is green when the husband asks and red when the wife asks; the position
  // line is green for both.
  const PartnerCase cases[] = {
      {"husband, wife away", 0, false, {R(t.sYourWifeNotOnlineMsg.text())}, {}},
      {"wife, husband away", 1, false, {R(t.sYourHusbandNotOnlineMsg.text())}, {}},
      {"husband asks", 0, true, {G(t.sYourWifeNowLocateMsg.text()), G(mate_at)},
       {G(t.sYourHusbandSearchLocateMsg.text()), G(hero_at)}},
      {"wife asks", 1, true, {R(t.sYourHusbandNowLocateMsg.text()), G(mate_at)},
       {G(t.sYourWifeSearchLocateMsg.text()), G(hero_at)}},
  };
  for (const PartnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    player.btGender = c.gender;
    // The name marks the marriage, while DearHuman tells whether the spouse is online: null with a
    // name set gives the not-online line, not the unmarried one.
    player.DearHuman = c.online ? &mate : nullptr;
    take_messages(&mate);
    EXPECT_EQ(run("@Dear"), c.asker);
    EXPECT_EQ(heard(mate), c.partner);
  }
  // A spouse who left the world resolves to nothing.
  {
    TPlayObject gone;
    player.DearHuman = &gone;
  }
  player.btGender = 0;
  EXPECT_EQ(run("@Dear"), Lines{R(t.sYourWifeNotOnlineMsg.text())});
  // A ghost still exists as an object, yet counts as away.
  mate.boGhost = 1;
  player.DearHuman = &mate;
  EXPECT_EQ(run("@Dear"), Lines{R(t.sYourWifeNotOnlineMsg.text())});
}

TEST_F(TravelTest, MasterTellsMasterAndApprenticesWhereTheOthersAre) {
  const TStringIniTexts& t = StringIniTexts;
  const std::string hero_at = "Hero "_gbk + "小镇"_gbk + "(20:20)";
  const std::string mate_at = "Mate "_gbk + "小镇"_gbk + "(40:40)";
  const std::string other_at = "Other "_gbk + "洞穴"_gbk + "(10:10)";
  EXPECT_EQ(run("@Master ?"), Lines{R("此命令用于查询师徒当前所在位置。"_gbk)});
  EXPECT_EQ(run("@Master"), Lines{R(t.sYouAreNotMasterMsg.text())});
  // Without sMasterName the command answers that there is no such bond. With it, boMaster picks
  // the role: 1 looks for the apprentices, 0 for the master.
  player.sMasterName = "Mate";
  // The master, apprentices away, then two of them online.
  player.boMaster = 1;
  {
    TPlayObject gone;
    player.ApprenticeList.AddObjectInt("Gone", gone.Ident());
  }
  EXPECT_EQ(run("@Master"), Lines{R(t.sYourMasterListNotOnlineMsg.text())});
  player.ApprenticeList.AddObjectInt("Mate", mate.Ident());
  // The list now has one destroyed player and one ghost. Neither counts as online, so a single
  // away line is given for the whole list.
  mate.boGhost = 1;
  EXPECT_EQ(run("@Master"), Lines{R(t.sYourMasterListNotOnlineMsg.text())});
  mate.boGhost = 0;
  player.ApprenticeList.AddObjectInt("Other", other.Ident());
  take_messages(&mate);
  take_messages(&other);
  // Gone is still in the list but is left out silently. The others follow in list order under one
  // header.
  EXPECT_EQ(run("@Master"), (Lines{G(t.sYourMasterListNowLocateMsg.text()), G(mate_at), G(other_at)}));
  EXPECT_EQ(heard(mate), (Lines{G(t.sYourMasterSearchLocateMsg.text()), G(hero_at)}));
  EXPECT_EQ(heard(other), (Lines{G(t.sYourMasterSearchLocateMsg.text()), G(hero_at)}));
  // The apprentice, master away, then online.
  player.boMaster = 0;
  EXPECT_EQ(run("@Master"), Lines{R(t.sYourMasterNotOnlineMsg.text())});
  player.MasterHuman = &mate;
  EXPECT_EQ(run("@Master"), (Lines{R(t.sYourMasterNowLocateMsg.text()), G(mate_at)}));
  EXPECT_EQ(heard(mate), (Lines{G(t.sYourMasterListSearchLocateMsg.text()), G(hero_at)}));
}

// --- Horse, member window, silent words ---

TEST_F(TravelTest, TheHorseNeedsItsTagAndTheSilentWordsSayNothing) {
  EXPECT_EQ(run("@骑马 ?"_gbk, 0), (Lines{R("上马命令，在戴好马牌后输入此命令就可以骑上马。"_gbk), R("命令格式: @骑马"_gbk)}));
  EXPECT_EQ(run("@骑马"_gbk, 0), Lines{R("骑马必须先戴上马牌！！！"_gbk)});
  player.btHorseType = 2;
  EXPECT_EQ(run("@骑马"_gbk, 0), Lines{});
  EXPECT_EQ(player.boOnHorse, 1);
  EXPECT_EQ(run("@下马"_gbk, 0), Lines{});
  EXPECT_EQ(player.boOnHorse, 0);
  for (const char* line : {"@下马", "@Diary", "@Diary x y", "@SbkDoor", "@SbkDoor ?"}) {
    SCOPED_TRACE(line);
    // The loop holds plain char pointers, so the one Chinese word is swapped for its GBK form; the
    // ASCII words have the same bytes either way. Dismounting while already on foot is silent as
    // well.
    EXPECT_EQ(run(line == std::string("@下马") ? "@下马"_gbk : std::string(line), 0), Lines{});
  }
  EXPECT_EQ(run("@MemberFunc ?", 0), Lines{R("打开会员功能窗口."_gbk)});
  EXPECT_EQ(run("@MemberFuncEx", 0), Lines{});  // no function NPC: nothing
}

// --- Whisper block list and login lock ---

TEST_F(TravelTest, PrvMsgTogglesANameAndHoldsTheListToItsLimit) {
  const std::string u = usage("PrvMsg", "人物名称"_gbk);
  EXPECT_EQ(run("@PrvMsg 张三"_gbk), Lines{G("张三 已被加入禁止私聊列表..."_gbk)});
  EXPECT_TRUE(player.IsBlockedWhisper("张三"_gbk));
  EXPECT_EQ(run("@PrvMsg 张三"_gbk), Lines{G("张三 已从禁止私聊列表中删除..."_gbk)});
  EXPECT_FALSE(player.IsBlockedWhisper("张三"_gbk));
  // Refused names: none at all, one starting with a question mark, one of 15 letters and one with
  // a control character. The last literal is split because B is a hex digit and would otherwise
  // join the escape before it.
  for (const std::string& line : {std::string("@PrvMsg"), std::string("@PrvMsg ?x"), std::string("@PrvMsg ABCDEFGHIJKLMNO"),
                                 std::string("@PrvMsg A\x01" "B")}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(run(line), Lines{u});
  }
  EXPECT_EQ(player.WhisperBlockList.Count(), 0);
  // Filled directly up to the limit, so the next name is one too many. Removing a name must still
  // work on a full list.
  for (int i = 0; i < kWhisperBlockListMax; ++i) player.WhisperBlockList.Add("N" + std::to_string(i));
  EXPECT_EQ(run("@PrvMsg More"), Lines{R("禁止私聊列表已满！！！"_gbk)});
  // n7 matches the stored N7, so letter case is ignored, and the answer repeats the name as typed.
  // The removal frees the place that More then takes.
  EXPECT_EQ(run("@PrvMsg n7"), Lines{G("n7 已从禁止私聊列表中删除..."_gbk)});
  EXPECT_EQ(run("@PrvMsg More"), Lines{G("More 已被加入禁止私聊列表..."_gbk)});
}

TEST_F(TravelTest, LockLoginSwitchesOffOnlyOnceUnlocked) {
  EXPECT_EQ(run("@LockLogin"), Lines{R("本服务器还没有启用登录锁功能！！！"_gbk)});
  Config.boPasswordLockHumanLogin = true;
  player.boLoginLockOn = 1;
  // With the lock on, boLoginUnlocked must be set before the command may touch it; after that each
  // call flips the lock, off and then on again.
  EXPECT_EQ(run("@LockLogin"), Lines{R("您还没有打开登录锁或还没有设置锁密码！！！"_gbk)});
  player.boLoginUnlocked = 1;
  EXPECT_EQ(run("@LockLogin"), Lines{G("已关闭登录锁"_gbk)});
  EXPECT_EQ(run("@LockLogin"), Lines{G("已开启登录锁"_gbk)});
}

// --- Administrator: maps ---

TEST_F(TravelTest, MapAndShowMapModeDescribeTheMap) {
  EXPECT_EQ(run("@Map"), (Lines{G("地图名称: town("_gbk + "小镇"_gbk + ")"), G("地图大小: X(60) Y(60)"_gbk)}));
  EXPECT_EQ(run("@ShowMapMode", 5), Lines{});
  EXPECT_EQ(run("@ShowMapMode"), Lines{usage("ShowMapMode", "地图号"_gbk)});
  EXPECT_EQ(run("@ShowMapMode 无此图"_gbk), Lines{R("无此图 不存在！！！"_gbk)});
  EXPECT_EQ(run("@ShowMapMode cave"), Lines{B("地图模式: "_gbk + cave->DescribeFlags())});
}

TEST_F(TravelTest, SetMapModeSetsAndClearsByKeywordInMemoryOnly) {
  const auto mode = [&] { return B("地图模式: "_gbk + cave->DescribeFlags()); };
  EXPECT_EQ(run("@SetMapMode cave SAFE 1", 5), Lines{});
  EXPECT_EQ(run("@SetMapMode cave"), Lines{usage("SetMapMode", "地图号 模式"_gbk)});
  EXPECT_EQ(run("@SetMapMode 无此图 SAFE 1"_gbk), Lines{R("无此图 不存在！！！"_gbk)});
  // The parameter's presence switches the flag on, not its value: SAFE 0 sets it and SAFE alone
  // clears it. The keyword's letter case does not matter.
  EXPECT_EQ(run("@SetMapMode cave safe 0"), Lines{mode()});
  EXPECT_EQ(cave->boSAFE, 1);
  EXPECT_EQ(run("@SetMapMode cave SAFE"), Lines{mode()});
  EXPECT_EQ(cave->boSAFE, 0);
  run("@SetMapMode cave DECHP 5 7");
  EXPECT_EQ(cave->boDECHP, 1);
  EXPECT_EQ(cave->nDECHPTIME, 5);
  EXPECT_EQ(cave->nDECHPPOINT, 7);
  // DECHP needs both numbers. With one missing, the line counts as a clear and turns boDECHP off.
  run("@SetMapMode cave DECHP 5");
  EXPECT_EQ(cave->boDECHP, 0);
  run("@SetMapMode cave INCGAMEGOLD 1 2");
  run("@SetMapMode cave INCGAMEPOINT");
  EXPECT_EQ(cave->boINCGAMEGOLD, 1);
  EXPECT_EQ(cave->boINCGAMEPOINT, 0);
  // x is no number, so the rate becomes -1, but a parameter was given and the flag goes on.
  run("@SetMapMode cave EXPRATE x");
  EXPECT_EQ(cave->boEXPRATE, 1);
  EXPECT_EQ(cave->nEXPRATE, -1);
  run("@SetMapMode cave NORECONNECT town");
  EXPECT_EQ(cave->boNORECONNECT, 1);
  EXPECT_EQ(cave->sNoReconnectMap, "town");
  const std::string before = cave->DescribeFlags();
  // An unknown keyword is no error: the answer is the usual mode line and the map stays as it was.
  EXPECT_EQ(run("@SetMapMode cave NOSUCHMODE 1"), Lines{mode()});
  EXPECT_EQ(cave->DescribeFlags(), before);
}

// --- Administrator: moves ---

TEST_F(TravelTest, PositionMoveAndTheAdministratorsMoveKeepToTheDenyListBelowTheMaximum) {
  // The players' Move comes first under the same word: the administrator's gets its own word.
  GameCmd(GameCmdId::UserMove).sName = "UserMove";
  DisableMoveMapList.Add("cave");
  EXPECT_EQ(run("@PositionMove cave 5"), Lines{usage("PositionMove", "地图号 座标X 座标Y"_gbk)});
  EXPECT_EQ(run("@PositionMove cave 5 6", 2), Lines{R(kDenied)});
  EXPECT_EQ(run("@PositionMove cave 5 6", 4),
            Lines{R(StringIniTexts.sTheMapDisableMove.format("cave", "洞穴"_gbk))});
  // An unknown map gives no line at all here, unlike @Move below, which names it.
  EXPECT_EQ(run("@PositionMove nomap 5 6", 4), Lines{});
  // Permission 10 over a record maximum of 6 reaches the denied map.
  ASSERT_EQ(GameCmd(GameCmdId::PositionMove).nMaxPermission, 6);
  EXPECT_EQ(run("@PositionMove cave 5 6", 10), Lines{});
  EXPECT_EQ(at(player), "cave 5:6");
  cave->SetCellOpen(7, 7, false);
  // 6 equals the maximum, and the answer is about the closed cell, not about the denied map.
  EXPECT_EQ(run("@PositionMove cave 7 7", 6), Lines{G("无法移动到地图: cave X:7 Y:7"_gbk)});

  EXPECT_EQ(run("@Move 无此图"_gbk, 4), Lines{R(StringIniTexts.sTheMapNotFound.format("无此图"_gbk))});
  EXPECT_EQ(run("@Move cave", 4), Lines{R(StringIniTexts.sTheMapDisableMove.format("cave", "洞穴"_gbk))});
  random.values = {30, 31};
  EXPECT_EQ(run("@Move town", 4), Lines{});
  EXPECT_EQ(player.sMapName.view(), "town");
  EXPECT_EQ(of(taken, RM_SPACEMOVE_FIRE).size(), 1u);
}

TEST_F(TravelTest, SignMoveReturnsToTheEntryPoint) {
  player.sLogonMapName = "cave";
  player.nLogonX = 8;
  player.nLogonY = 9;
  EXPECT_EQ(run("@SIGNMOVE", 9), Lines{R(kDenied)});
  // A closed entry cell makes the command fail with a line; it does not pick a cell nearby.
  cave->SetCellOpen(8, 9, false);
  EXPECT_EQ(run("@SIGNMOVE"), Lines{G("无法移动到地图: cave X:8 Y:9"_gbk)});
  cave->SetCellOpen(8, 9, true);
  EXPECT_EQ(run("@SIGNMOVE"), Lines{});
  EXPECT_EQ(at(player), "cave 8:9");
  player.sLogonMapName = "nomap";
  EXPECT_EQ(run("@SIGNMOVE"), Lines{});
  EXPECT_EQ(at(player), "cave 8:9");
}

TEST_F(TravelTest, MapMoveRecallReGotoAndTingMovePlayers) {
  EXPECT_EQ(run("@MapMove nomap cave"), Lines{R("地图nomap不存在！！！"_gbk)});
  EXPECT_EQ(run("@MapMove town nomap"), Lines{R("地图nomap不存在！！！"_gbk)});
  // Everyone in town but the issuer is moved. The steps below build on this: Mate now stands in
  // cave, which is where ReGoto leads.
  EXPECT_EQ(run("@MapMove town cave"), Lines{});
  EXPECT_EQ(mate.sMapName.view(), "cave");
  EXPECT_EQ(player.sMapName.view(), "town");  // the administrator stays

  EXPECT_EQ(run("@Recall"), Lines{usage("Recall", "人物名称"_gbk)});
  EXPECT_EQ(run("@Recall 无名"_gbk), Lines{R("无名 现在不在线，或在其它服务器上！！！"_gbk)});
  EXPECT_EQ(run("@Recall Other"), Lines{});
  EXPECT_EQ(other.sMapName.view(), "town");

  EXPECT_EQ(run("@ReGoto Mate"), Lines{});
  EXPECT_EQ(player.sMapName.view(), "cave");
  EXPECT_EQ(run("@ReGoto 无名"_gbk), Lines{R("无名 现在不在线，或在其它服务器上！！！"_gbk)});

  // Mate's own home is cave, where it already stands. Ending in town shows that Ting sends the
  // target to the issuer's home map.
  player.sHomeMap = "town";
  EXPECT_EQ(run("@Ting Mate"), Lines{});
  EXPECT_EQ(mate.sMapName.view(), "town");
}

TEST_F(TravelTest, SuperTingGathersWithinAtLeastTenCellsToEachOnesHome) {
  TPlayObject near, far;
  near.sCharName = "Near";
  far.sCharName = "Far";
  for (TPlayObject* p : {&near, &far}) {
    make_alive(p);
    p->sHomeMap = "cave";
  }
  place(&mate, town, 30, 30);
  place(&near, town, 39, 21);   // 9 and 9 cells from Mate
  place(&far, town, 30, 45);    // 15 cells
  world.players = {&player, &mate, &other, &near, &far};
  // The range of 3 is raised to 10: Near, 9 cells off on both axes, goes, and Far, at 15, stays.
  // The issuer at 20:20 is exactly 10 off on both axes and is not moved.
  EXPECT_EQ(run("@SuperTing Mate 3"), Lines{});
  EXPECT_EQ(mate.sMapName.view(), "cave");
  EXPECT_EQ(near.sMapName.view(), "cave");
  EXPECT_EQ(far.sMapName.view(), "town");
  EXPECT_EQ(player.sMapName.view(), "town");
}

TEST_F(TravelTest, KickKillLocalInfoViewWhisperAndReconnection) {
  EXPECT_EQ(run("@Kick Mate"), Lines{});
  EXPECT_EQ(mate.boKicked, 1);
  EXPECT_EQ(run("@Kick 无名"_gbk), Lines{R("无名 现在不在线，或在其它服务器上！！！"_gbk)});

  // Without a name the target is whoever stands on the cell in front, and 20:21 is empty until
  // Other is put there. With a name, as for Mate below, distance and facing do not matter.
  EXPECT_EQ(run("@Kill"), Lines{R("命令使用方法不正确，必须与角色面对面站好！！！"_gbk)});
  place(&other, town, 20, 21);  // in front
  EXPECT_EQ(run("@Kill"), Lines{});
  EXPECT_EQ(other.boDeath, 1);
  EXPECT_EQ(run("@Kill Mate"), Lines{});
  EXPECT_EQ(mate.boDeath, 1);

  mate.sIPLocation = "本地"_gbk;
  EXPECT_EQ(run("@HumanLocal Mate"), Lines{G("Mate来自:"_gbk + "本地"_gbk)});
  // Mate has been kicked and killed by now and is still found by name.
  EXPECT_EQ(run("@Info Mate"), Lines{G(GetInfoText(mate))});

  EXPECT_EQ(run("@ViewWhisper Mate"), Lines{G("正在侦听Mate的私聊信息..."_gbk)});
  EXPECT_TRUE(mate.WhisperListener.is(&player));
  EXPECT_EQ(run("@ViewWhisper Mate"), Lines{G("已停止侦听Mate的私聊信息..."_gbk)});
  EXPECT_TRUE(mate.WhisperListener.empty());
  {
    // A listener who leaves the world resolves to nothing.
    TPlayObject gone;
    mate.WhisperListener = &gone;
  }
  EXPECT_EQ(mate.WhisperListener.get(), nullptr);

  EXPECT_EQ(run("@ReConnection 1.2.3.4 7000", 9), Lines{});
  EXPECT_EQ(run("@ReConnection ?"), Lines{B("此命令用于改变客户端连接网关的IP及端口。"_gbk)});
  EXPECT_EQ(run("@ReConnection 1.2.3.4"), Lines{usage("Reconnection", "IP地址 端口"_gbk)});
  EXPECT_EQ(run("@ReConnection 1.2.3.4 7000"), Lines{});
  // The address and port arrive as one text joined by a slash, sent to the issuer; Mate's queue
  // has no such message.
  const auto notice = of(taken, 11332);
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(notice[0]->sText, "1.2.3.4/7000");
  EXPECT_TRUE(of(take_messages(&mate), 11332).empty());
}

TEST_F(TravelTest, TheInfoTextIsTheWholeSummaryWithoutThePassword) {
  TPlayObject& p = mate;
  p.btPermission = 3;
  p.boAdminMode = 1;
  p.btReLevel = 2;
  p.Ability.Level = 45;
  p.Ability.Exp = 12345;
  p.WAbility.HP = 80;
  p.WAbility.MaxHP = 100;
  p.WAbility.MP = 20;
  p.WAbility.MaxMP = 30;
  // A range is packed into one number, the minimum in the low 16 bits and the maximum in the high
  // 16: (9 << 16) | 3 prints as 3-9, and plain 0 as 0-0.
  p.WAbility.DC = (9 << 16) | 3;
  p.WAbility.MC = (2 << 16) | 1;
  p.WAbility.SC = 0;
  p.WAbility.AC = (5 << 16) | 4;
  p.WAbility.MAC = (7 << 16) | 6;
  p.btHitPoint = 12;
  p.btSpeedPoint = 15;
  p.nHitSpeed = 2;
  p.sBankPassword = "secret";
  p.sIPAddr = "10.0.0.9";
  p.sIPLocation = "本地"_gbk;
  p.sAccount = "acct";
  p.dLogonTime = 46388.5;  // 2027-01-01 12:00:00
  // 125 minutes and 59.999 seconds before the current tick. Minutes are cut, not rounded, so the
  // text says 125.
  p.dwLogonTick = 1000000 - 125 * 60000 - 59999;
  p.nPayMode = 1;
  Config.sGameGold = "元宝"_gbk;
  Config.sGamePoint = "金刚石"_gbk;
  Config.sPayMentPointName = "点数"_gbk;
  p.nGameGold = 7;
  p.nGamePoint = 8;
  p.nPayMentPoint = 9;
  p.nMemberType = 1;
  p.nMemberLevel = 2;
  p.nKillMonExpRate = 150;
  p.nPowerRate = 100;
  p.btRenownPoints = 30;
  char ident[24];
  // The Ident appears in upper-case hex, padded with a zero to at least two digits.
  std::snprintf(ident, sizeof ident, "%02X", static_cast<unsigned>(p.Ident()));
  // The bank password shows up as a plain yes, not as its text. The two rates are stored in
  // hundredths, so 150 prints as 1.5 and 100 as 1.
  const std::string expected =
      "Mate 标识:"_gbk + ident +
      " 权限等级: 3 管理模式: 是 隐身模式: 否 无敌模式: 否 地图:town("_gbk + "小镇"_gbk +
      ") 座标:40:40 等级:45 转生等级:2 经验:12345 生命值: 80-100 魔法值: 20-30 攻击力: 3-9 魔法力: 1-2 道术: 0-0 "
      "防御力: 4-5 魔防力: 6-7 准确:12 敏捷:15 速度:2 仓库密码:是 登录IP:10.0.0.9("_gbk +
      "本地"_gbk +
      ") 登录帐号:acct 登录时间:2027-01-01 12:00:00 在线时长(分钟):125 登录模式:1 元宝:7 金刚石:8 点数:9 "
      "会员类型:1 会员等级:2 经验倍数:1.5 攻击倍数:1 声望值:30"_gbk;
  EXPECT_EQ(GetInfoText(p), expected);
  EXPECT_EQ(GetInfoText(p).find("secret"), std::string::npos);
}

TEST(RateText, WritesHundredthsWithoutTrailingZeros) {
  // 125 keeps both decimals, 105 keeps its inner zero, 100 loses the point as well, and -150 keeps
  // the sign in front.
  const std::pair<int32_t, const char*> cases[] = {{100, "1"}, {150, "1.5"}, {125, "1.25"}, {105, "1.05"},
                                                   {0, "0"},   {50, "0.5"},  {-150, "-1.5"}};
  for (const auto& [rate, text] : cases) EXPECT_EQ(RateText(rate), text) << rate;
}

}  // namespace
