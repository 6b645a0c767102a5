// Broadcasts to everybody who can see an actor, system lines and the speech of non-players.
#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "actors/line_texts.h"
#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

class BroadcastTest : public ActorTest {
protected:
  BroadcastTest() { map = make_map(); }

  TPlayObject* player_at(int x, int y, const char* name = "P") {
    players.push_back(std::make_unique<TPlayObject>());
    TPlayObject* p = players.back().get();
    p->sCharName = name;
    place(p, map, x, y);
    return p;
  }

  static int count_of(TBaseObject* actor, uint16_t ident) {
    int n = 0;
    for (const auto& m : drain(actor)) n += m.wIdent == ident;
    return n;
  }

  TEnvirnoment* map;
  std::vector<std::unique_ptr<TPlayObject>> players;
};

TEST_F(BroadcastTest, TheReceiverListIsReusedForHalfASecondWithinTenCells) {
  TPlayObject* sender = player_at(50, 50, "S");
  TPlayObject* near = player_at(52, 50, "Near");
  TPlayObject* far = player_at(61, 50, "Far");       // 11 cells: inside the scan, outside the cached window
  TPlayObject* edge = player_at(50, 62, "Edge");     // 12 cells: the scan's edge
  TPlayObject* outside = player_at(63, 50, "Out");   // 13 cells: never
  sender->SendRefMsg(RM_TURN, 1, 2, 3, 4, "step");
  for (TPlayObject* p : {sender, near, far, edge}) EXPECT_EQ(count_of(p, RM_TURN), 1) << p->sCharName.str();
  EXPECT_EQ(count_of(outside, RM_TURN), 0);

  TPlayObject* newcomer = player_at(51, 51, "New");
  clock.advance(499);
  sender->SendRefMsg(RM_TURN, 1, 2, 3, 4, "step");
  EXPECT_EQ(count_of(sender, RM_TURN), 1);
  EXPECT_EQ(count_of(near, RM_TURN), 1);
  EXPECT_EQ(count_of(far, RM_TURN), 0);
  EXPECT_EQ(count_of(edge, RM_TURN), 0);
  EXPECT_EQ(count_of(newcomer, RM_TURN), 0);  // not until the next rebuild

  clock.advance(1);
  sender->SendRefMsg(RM_TURN, 1, 2, 3, 4, "step");
  for (TPlayObject* p : {sender, near, far, edge, newcomer}) EXPECT_EQ(count_of(p, RM_TURN), 1) << p->sCharName.str();
}

TEST_F(BroadcastTest, TheMessageNamesTheSenderAndCarriesItsValues) {
  TAnimalObject monster;
  monster.sCharName = "Deer";
  place(&monster, map, 10, 10);
  TPlayObject* p = player_at(12, 12);
  monster.SendRefMsg(RM_TURN, 3, 11, 12, 13, "x");
  const auto msgs = drain(p);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].Sender, monster.Ident());
  EXPECT_EQ(msgs[0].wParam, 3);
  EXPECT_EQ(msgs[0].nParam1, 11);
  EXPECT_EQ(msgs[0].nParam2, 12);
  EXPECT_EQ(msgs[0].nParam3, 13);
  EXPECT_EQ(msgs[0].sText, "x");
  EXPECT_EQ(monster.MsgCount(), 0);  // a non-player sender is not among its receivers
}

TEST_F(BroadcastTest, ListeningNonPlayersHearOnlyFourKindsOthersNone) {
  TAnimalObject sender;
  place(&sender, map, 30, 30);
  TAnimalObject archer, monster;
  archer.btRaceServer = RC_ARCHERGUARD;
  archer.boHearBroadcast = 1;
  place(&archer, map, 31, 30);
  place(&monster, map, 32, 30);
  struct Case {
    uint16_t ident;
    bool heard;
  };
  const Case cases[] = {{RM_STRUCK, true},  {RM_DEATH, true},   {RM_HEAR, true},    {RM_CHARSTATUSCHANGED, true},
                        {RM_TURN, false},   {RM_HIT, false},    {RM_DISAPPEAR, false}, {RM_SYSMESSAGE, false}};
  for (const Case& c : cases) {
    // Both the rebuild and the cached list apply the same rule.
    for (int round = 0; round < 2; ++round) {
      if (round == 0) clock.advance(500);
      sender.SendRefMsg(c.ident, 0, 0, 0, 0, "");
      EXPECT_EQ(count_of(&archer, c.ident), c.heard ? 1 : 0) << c.ident << " round " << round;
      EXPECT_EQ(count_of(&monster, c.ident), 0) << c.ident;
    }
  }
}

TEST_F(BroadcastTest, AnObserverOrAnUnseenActorBroadcastsOnlyToItself) {
  for (int which = 0; which < 2; ++which) {
    TPlayObject* sender = player_at(40, 40);
    TPlayObject* watcher = player_at(41, 40);
    if (which == 0) sender->boObserverMode = 1;
    else sender->boUnseen = 1;
    sender->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
    const auto own = drain(sender);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Sender, sender->Ident());
    EXPECT_EQ(watcher->MsgCount(), 0);
    EXPECT_TRUE(sender->MsgTargetList.empty());
  }
}

TEST_F(BroadcastTest, GhostsFreedActorsAndActorsOfAnotherMapAreSkipped) {
  TPlayObject* sender = player_at(20, 20);
  TPlayObject* ghost = player_at(21, 20);
  TPlayObject* moved = player_at(22, 20);
  TPlayObject* kept = player_at(23, 20);
  auto gone = std::make_unique<TPlayObject>();
  place(gone.get(), map, 24, 20);
  ghost->boGhost = 1;
  TEnvirnoment* other = make_map("other");
  moved->PEnvir = other;  // its entry here has not been swept yet
  gone.reset();
  sender->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  EXPECT_EQ(ghost->MsgCount(), 0);
  EXPECT_EQ(count_of(moved, RM_TURN), 0);
  EXPECT_EQ(count_of(kept, RM_TURN), 1);
  // The cached list meets the same actors again.
  kept->boGhost = 1;
  sender->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  EXPECT_EQ(kept->MsgCount(), 0);
}

TEST_F(BroadcastTest, StaleCellEntriesAreSweptByTheScan) {
  TPlayObject* idle = player_at(70, 70);
  clock.advance(60000);
  TPlayObject* sender = player_at(71, 70);
  sender->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  EXPECT_EQ(idle->MsgCount(), 0);
  TMapCell cell;
  ASSERT_TRUE(map->CellAt(70, 70, cell));
  EXPECT_EQ(cell.ObjectList, nullptr);  // the entry and the emptied list are gone
  EXPECT_EQ(map->ActorAt(71, 70, false), sender);
}

TEST_F(BroadcastTest, ASenderWithoutAMapSendsNothing) {
  TAnimalObject lost;
  lost.sCharName = "Lost";
  lost.SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Lost SendRefMsg nil PEnvir "), std::string::npos);
  EXPECT_EQ(lost.MsgCount(), 0);
}

using SysMsgTest = ActorTest;

TEST_F(SysMsgTest, EachKindHasItsPrefixAndEachColourItsPair) {
  struct Case {
    TMsgColor colour;
    TMsgType type;
    const std::string* prefix;
    uint8_t fore, back;
  };
  const Case cases[] = {
      {mcRed, mtNotice, &Config.sLineNoticePreFix, 255, 56},
      {mcGreen, mtHint, &Config.sHintMsgPreFix, 219, 255},
      {mcBlue, mtSystem, &Config.sSysMsgPreFix, 255, 252},
      {mcRed, mtSay, nullptr, 255, 56},
      {mcRed, mtMonSay, &Config.sMonSayMsgpreFix, 255, 56},
      {mcRed, mtGMRed, &Config.sGMRedMsgpreFix, 255, 56},
      {mcRed, mtCustom, &Config.sCustMsgpreFix, 252, 255},
      {mcGreen, mtCustom, &Config.sCustMsgpreFix, 219, 255},
      {mcRed, mtCastle, &Config.sCastleMsgpreFix, 255, 56},
      {mcRed, static_cast<TMsgType>(9), nullptr, 255, 56},
  };
  for (bool with_prefix : {true, false}) {
    Config.boShowPreFixMsg = with_prefix;
    for (const Case& c : cases) {
      TPlayObject p;
      p.SysMsg("line", c.colour, c.type);
      const auto msgs = drain(&p);
      ASSERT_EQ(msgs.size(), 1u);
      EXPECT_EQ(msgs[0].wIdent, RM_SYSMESSAGE);
      EXPECT_EQ(msgs[0].Sender, p.Ident());
      EXPECT_EQ(msgs[0].nParam1, c.fore) << int(c.type);
      EXPECT_EQ(msgs[0].nParam2, c.back) << int(c.type);
      EXPECT_EQ(msgs[0].sText, (with_prefix && c.prefix ? *c.prefix : std::string()) + "line") << int(c.type);
    }
  }
  EXPECT_EQ(Config.sSysMsgPreFix, "〖系统〗"_gbk);
}

TEST_F(SysMsgTest, APlayerInOfflinePlayGetsNoLines) {
  TPlayObject p;
  p.boOffLineMode = 1;
  p.SysMsg("line", mcRed, mtSystem);
  EXPECT_EQ(p.MsgCount(), 0);
}

class SpeechTest : public BroadcastTest {};

TEST_F(SpeechTest, ANonPlayerSpeaksAloudUnderItsCutName) {
  TAnimalObject monster;
  monster.sCharName = "Deer12";
  place(&monster, map, 5, 5);
  TPlayObject* p = player_at(6, 6);
  monster.ProcessSayMsg("hello");
  auto msgs = drain(p);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_HEAR);
  EXPECT_EQ(msgs[0].sText, "Deer:hello");
  EXPECT_EQ(msgs[0].nParam1, Config.btHearMsgFColor);
  EXPECT_EQ(msgs[0].nParam2, Config.btHearMsgBColor);
  p->ProcessSayMsg("ignored");  // players speak through the chat
  EXPECT_EQ(p->MsgCount(), 0);
}

TEST_F(SpeechTest, ASpeechLineFillsBothNamesInOnePassWhateverTheirCase) {
  Config.boShowPreFixMsg = false;
  TMonSayMsgList lines;
  TMonSayMsg line{1, "%S sees %d, %s!", MONSAY_STRUCK, mcBlue};
  lines.Add(&line);
  TAnimalObject monster;
  monster.sCharName = "Wolf7";
  monster.MonSayMsgList = &lines;
  TPlayObject* attacker = player_at(8, 8, "%s%D");  // a name holding tokens is not expanded again
  monster.MonsterSayMsg(attacker, MONSAY_STRUCK);
  const auto msgs = drain(attacker);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "Wolf sees %s%D, Wolf!");
  EXPECT_EQ(msgs[0].nParam1, Config.btBlueMsgFColor);
}

TEST_F(SpeechTest, TheLineIsChosenByKindAndChanceAndSpokenItsWay) {
  TMonSayMsgList lines;
  TMonSayMsg died{5, "died", MONSAY_DIED, mcRed};
  TMonSayMsg aloud{3, "aloud", MONSAY_STRUCK, 3};
  TMonSayMsg quiet{1, "quiet", MONSAY_STRUCK, mcRed};
  lines.Add(&died);
  lines.Add(&aloud);
  lines.Add(&quiet);
  TAnimalObject monster;
  monster.sCharName = "Boar";
  monster.MonSayMsgList = &lines;
  place(&monster, map, 60, 60);
  TPlayObject* attacker = player_at(61, 60, "Bob");

  // The aloud line misses its one-in-three draw; the next struck line speaks to the attacker.
  random.values = {2, 0};
  random.asked.clear();
  monster.MonsterSayMsg(attacker, MONSAY_STRUCK);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{3, 1}));  // the died line draws nothing
  auto msgs = drain(attacker);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_SYSMESSAGE);

  // Colour 3 speaks aloud to everybody around.
  random.values = {0};
  monster.MonsterSayMsg(attacker, MONSAY_STRUCK);
  msgs = drain(attacker);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_HEAR);
  EXPECT_EQ(msgs[0].sText, "Boar:aloud");

  // Monsters do not talk about monsters; a slave is named by its master.
  TAnimalObject wild, slave;
  slave.sCharName = "Pet";
  slave.Master = attacker;
  random.values = {0, 0};
  monster.MonsterSayMsg(&wild, MONSAY_STRUCK);
  EXPECT_EQ(wild.MsgCount(), 0);
  TMonSayMsg named{1, "%d", MONSAY_KILLED_PLAYER, mcRed};
  lines.Add(&named);
  Config.boShowPreFixMsg = false;
  monster.MonsterSayMsg(&slave, MONSAY_KILLED_PLAYER);
  msgs = drain(&slave);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "Bob");

  // Without speech lines nothing is drawn.
  TAnimalObject mute;
  random.asked.clear();
  mute.MonsterSayMsg(attacker, MONSAY_STRUCK);
  EXPECT_TRUE(random.asked.empty());
}

TEST_F(SpeechTest, AnAppearanceLineGoesToEveryPlayerOfTheWorld) {
  Config.boShowPreFixMsg = false;
  UserEngine = new TUserEngine;
  auto* far_away = new TPlayObject;
  UserEngine->PlayObjectList.AddObject("Far", far_away);
  auto* ghost = new TPlayObject;
  ghost->boGhost = 1;
  UserEngine->PlayObjectList.AddObject("Ghost", ghost);
  TMonSayMsgList lines;
  TMonSayMsg appeared{1, "%s is here", MONSAY_APPEARED, mcGreen};
  lines.Add(&appeared);
  TAnimalObject boss;
  boss.sCharName = "King1";
  boss.MonSayMsgList = &lines;
  boss.MonsterSayMsg(nullptr, MONSAY_APPEARED);
  const auto msgs = drain(far_away);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "King is here");
  EXPECT_EQ(msgs[0].nParam1, Config.btRedMsgFColor);  // always the red line
  delete UserEngine;
  UserEngine = nullptr;
}

TEST_F(SpeechTest, GroupTextReachesEveryMemberOfTheOwnersList) {
  TPlayObject* owner = player_at(1, 1, "Owner");
  TPlayObject* member = player_at(2, 1, "Member");
  TPlayObject* loner = player_at(3, 1, "Loner");
  owner->GroupOwner = owner;
  member->GroupOwner = owner;
  owner->GroupMembersList.AddObjectInt("Owner", owner->Ident());
  owner->GroupMembersList.AddObjectInt("Member", member->Ident());
  {
    TPlayObject gone;
    owner->GroupMembersList.AddObjectInt("Gone", gone.Ident());
  }
  member->SendGroupText("hi");
  for (TPlayObject* p : {owner, member}) {
    const auto msgs = drain(p);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].wIdent, RM_GROUPMESSAGE);
    EXPECT_EQ(msgs[0].Sender, member->Ident());
    EXPECT_EQ(msgs[0].sText, Config.sGroupMsgPreFix + "hi");
    EXPECT_EQ(msgs[0].nParam1, Config.btGroupMsgFColor);
  }
  loner->SendGroupText("alone");
  EXPECT_EQ(loner->MsgCount(), 0);
}

}  // namespace
