// Broadcasts to everybody who can see an actor, system lines and the speech of non-players.
#include "actor_fixture.h"
#include "actors/animal_object.h"
#include "actors/line_texts.h"
#include "actors/world_port.h"
#include "platform/gbk.h"

namespace {

// What the actor core sees of a player: an actor of the player race that hears every broadcast.
struct PlayerActor : TAnimalObject {
  PlayerActor() {
    // The race decides which broadcasts arrive: an actor of another race with the same listening
    // flag gets only the four kinds tested further down.
    btRaceServer = RC_PLAYOBJECT;
    boHearBroadcast = 1;
  }
};

class BroadcastTest : public ActorTest {
protected:
  BroadcastTest() { map = make_map(); }

  // The fixture owns the player; the vector holds pointers, so the returned address stays valid
  // however many players are added later.
  PlayerActor* player_at(int x, int y, const char* name = "P") {
    players.push_back(std::make_unique<PlayerActor>());
    PlayerActor* p = players.back().get();
    p->sCharName = name;
    place(p, map, x, y);
    return p;
  }

  // Draining empties the whole queue, messages of other idents included, so a second count sees
  // only what was sent in between.
  static int count_of(TBaseObject* actor, uint16_t ident) {
    int n = 0;
    for (const auto& m : drain(actor)) n += m.wIdent == ident;
    return n;
  }

  TEnvirnoment* map;
  // Members of a derived class are destroyed before its base, so the players go while the state
  // held by ActorTest still exists.
  std::vector<std::unique_ptr<PlayerActor>> players;
};

// The first send scans the cells up to 12 away and keeps the receivers it found. Later sends go
// through that list, limited to ten cells, until it is 500 ms old.
TEST_F(BroadcastTest, TheReceiverListIsReusedForHalfASecondWithinTenCells) {
  PlayerActor* sender = player_at(50, 50, "S");
  PlayerActor* near = player_at(52, 50, "Near");
  PlayerActor* far = player_at(61, 50, "Far");       // 11 cells: inside the scan, outside the cached window
  PlayerActor* edge = player_at(50, 62, "Edge");     // 12 cells: the scan's edge
  PlayerActor* outside = player_at(63, 50, "Out");   // 13 cells: never
  sender->SendRefMsg(RM_TURN, 1, 2, 3, 4, "step");
  for (PlayerActor* p : {sender, near, far, edge}) EXPECT_EQ(count_of(p, RM_TURN), 1) << p->sCharName.str();
  EXPECT_EQ(count_of(outside, RM_TURN), 0);

  // It stands one cell from the sender, so only the age of the list can explain why the second
  // send misses it.
  PlayerActor* newcomer = player_at(51, 51, "New");
  clock.advance(499);
  sender->SendRefMsg(RM_TURN, 1, 2, 3, 4, "step");
  EXPECT_EQ(count_of(sender, RM_TURN), 1);
  EXPECT_EQ(count_of(near, RM_TURN), 1);
  EXPECT_EQ(count_of(far, RM_TURN), 0);
  EXPECT_EQ(count_of(edge, RM_TURN), 0);
  EXPECT_EQ(count_of(newcomer, RM_TURN), 0);  // not until the next rebuild

  // Now exactly 500 ms have passed since the scan. The second send did not renew the age of the
  // list: if it had, only 1 ms would count here and the newcomer would still hear nothing.
  clock.advance(1);
  sender->SendRefMsg(RM_TURN, 1, 2, 3, 4, "step");
  for (PlayerActor* p : {sender, near, far, edge, newcomer}) EXPECT_EQ(count_of(p, RM_TURN), 1) << p->sCharName.str();
}

TEST_F(BroadcastTest, TheMessageNamesTheSenderAndCarriesItsValues) {
  TAnimalObject monster;
  monster.sCharName = "Deer";
  place(&monster, map, 10, 10);
  PlayerActor* p = player_at(12, 12);
  // The four numbers differ from each other, so two parameters passed in the wrong order would
  // show.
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

// A non-player needs both the listening flag and one of the four message kinds. The archer has the
// flag; the monster is left without it and hears not even those four.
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
      // The step ages the list left by the previous case, so round 0 scans again. In round 1 the
      // clock stands still and the list just built is used.
      if (round == 0) clock.advance(500);
      sender.SendRefMsg(c.ident, 0, 0, 0, 0, "");
      EXPECT_EQ(count_of(&archer, c.ident), c.heard ? 1 : 0) << c.ident << " round " << round;
      EXPECT_EQ(count_of(&monster, c.ident), 0) << c.ident;
    }
  }
}

TEST_F(BroadcastTest, AnObserverOrAnUnseenActorBroadcastsOnlyToItself) {
  // Round 0 tests the observer mode and round 1 the unseen flag, each on a fresh pair of players,
  // so one flag cannot hide a failure of the other.
  for (int which = 0; which < 2; ++which) {
    PlayerActor* sender = player_at(40, 40);
    PlayerActor* watcher = player_at(41, 40);
    if (which == 0) sender->boObserverMode = 1;
    else sender->boUnseen = 1;
    sender->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
    const auto own = drain(sender);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Sender, sender->Ident());
    EXPECT_EQ(watcher->MsgCount(), 0);
    // The send to itself bypasses the scan, so no receiver list is left behind for a later
    // broadcast to reuse.
    EXPECT_TRUE(sender->MsgTargetList.empty());
  }
}

TEST_F(BroadcastTest, GhostsFreedActorsAndActorsOfAnotherMapAreSkipped) {
  PlayerActor* sender = player_at(20, 20);
  PlayerActor* ghost = player_at(21, 20);
  PlayerActor* moved = player_at(22, 20);
  PlayerActor* kept = player_at(23, 20);
  // Kept out of the fixture's list so that the test can destroy it before the send.
  auto gone = std::make_unique<PlayerActor>();
  place(gone.get(), map, 24, 20);
  // The flag is set after placing, so the ghost is still on the map and the scan has to pass over
  // it by its state.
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
  // The clock has not moved, so the list of the first send is used, and kept is on it. The ghost
  // flag must therefore be tested at each delivery, not only when the list is built.
  sender->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");
  EXPECT_EQ(kept->MsgCount(), 0);
}

TEST_F(BroadcastTest, StaleCellEntriesAreSweptByTheScan) {
  PlayerActor* idle = player_at(70, 70);
  // The wait comes before the sender is placed: the idle player's entry grows stale while the
  // sender's own stays fresh and survives the sweep.
  clock.advance(60000);
  PlayerActor* sender = player_at(71, 70);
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
  // Only the start of the line is compared; what follows the last blank is left open.
  EXPECT_NE(log[0].find("Lost SendRefMsg nil PEnvir "), std::string::npos);
  EXPECT_EQ(lost.MsgCount(), 0);
}

using SysMsgTest = ActorTest;

TEST_F(SysMsgTest, EachKindHasItsPrefixAndEachColourItsPair) {
  struct Case {
    TMsgColor colour;
    TMsgType type;
    // Points at the configured prefix; null stands for a kind that has none.
    const std::string* prefix;
    uint8_t fore, back;
  };
  // The pair depends on the colour and, for red, also on the kind: a custom line turns 255 on 56
  // into 252 on 255, while green gives 219 on 255 for hint and custom alike. The kind 9 has no
  // prefix but still gets the red pair.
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
  // Switching prefixes off changes the text alone; the colour pairs must be the same in both
  // passes.
  for (bool with_prefix : {true, false}) {
    Config.boShowPreFixMsg = with_prefix;
    for (const Case& c : cases) {
      // This player is on no map: a system line goes straight to its own queue without a
      // broadcast.
      PlayerActor p;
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

class SpeechTest : public BroadcastTest {};

TEST_F(SpeechTest, ANonPlayerSpeaksAloudUnderItsCutName) {
  TAnimalObject monster;
  monster.sCharName = "Deer12";
  place(&monster, map, 5, 5);
  PlayerActor* p = player_at(6, 6);
  monster.ProcessSayMsg("hello");
  auto msgs = drain(p);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_HEAR);
  // The digits at the end of the name are cut for speech: "Deer12" speaks as "Deer".
  EXPECT_EQ(msgs[0].sText, "Deer:hello");
  EXPECT_EQ(msgs[0].nParam1, Config.btHearMsgFColor);
  EXPECT_EQ(msgs[0].nParam2, Config.btHearMsgBColor);
  p->ProcessSayMsg("ignored");  // players speak through the chat
  EXPECT_EQ(p->MsgCount(), 0);
}

TEST_F(SpeechTest, ASpeechLineFillsBothNamesInOnePassWhateverTheirCase) {
  Config.boShowPreFixMsg = false;
  TMonSayMsgList lines;
  // The tokens %s and %S stand for the speaker and %d for the other actor. Filling one name after
  // the other would also expand the tokens inside the attacker's name.
  TMonSayMsg line{1, "%S sees %d, %s!", MONSAY_STRUCK, mcBlue};
  lines.Add(&line);
  TAnimalObject monster;
  monster.sCharName = "Wolf7";
  monster.MonSayMsgList = &lines;
  PlayerActor* attacker = player_at(8, 8, "%s%D");  // a name holding tokens is not expanded again
  // The monster is on no map and the line still arrives, because in this colour it goes to the
  // attacker directly and not by broadcast.
  monster.MonsterSayMsg(attacker, MONSAY_STRUCK);
  const auto msgs = drain(attacker);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].sText, "Wolf sees %s%D, Wolf!");
  EXPECT_EQ(msgs[0].nParam1, Config.btBlueMsgFColor);
}

// The first field of a line is its chance, one in that many, and a draw of 0 speaks it. Lines are
// tried in list order and the search ends at the first one spoken.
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
  PlayerActor* attacker = player_at(61, 60, "Bob");

  // The aloud line misses its one-in-three draw; the next struck line speaks to the attacker.
  random.values = {2, 0};
  random.asked.clear();
  // The died line is skipped by its kind, the aloud line draws 2 out of 3 and misses, and the
  // quiet line draws 0 out of 1 and is spoken.
  monster.MonsterSayMsg(attacker, MONSAY_STRUCK);
  EXPECT_EQ(random.asked, (std::vector<int32_t>{3, 1}));  // the died line draws nothing
  auto msgs = drain(attacker);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_SYSMESSAGE);

  // Colour 3 speaks aloud to everybody around.
  random.values = {0};
  // The 0 makes the aloud line speak at once, so the quiet line behind it is not reached and the
  // attacker gets a single message.
  monster.MonsterSayMsg(attacker, MONSAY_STRUCK);
  msgs = drain(attacker);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_HEAR);
  EXPECT_EQ(msgs[0].sText, "Boar:aloud");

  // Monsters do not talk about monsters; a slave is named by its master.
  TAnimalObject wild, slave;
  slave.sCharName = "Pet";
  slave.Master = attacker;
  // A draw of 0 would make a struck line speak, so the silence towards the wild monster cannot
  // come from a missed chance.
  random.values = {0, 0};
  monster.MonsterSayMsg(&wild, MONSAY_STRUCK);
  EXPECT_EQ(wild.MsgCount(), 0);
  TMonSayMsg named{1, "%d", MONSAY_KILLED_PLAYER, mcRed};
  lines.Add(&named);
  Config.boShowPreFixMsg = false;
  monster.MonsterSayMsg(&slave, MONSAY_KILLED_PLAYER);
  msgs = drain(&slave);
  ASSERT_EQ(msgs.size(), 1u);
  // The slave receives the line, but %d is filled with the name of its master and not with "Pet".
  EXPECT_EQ(msgs[0].sText, "Bob");

  // Without speech lines nothing is drawn.
  TAnimalObject mute;
  random.asked.clear();
  mute.MonsterSayMsg(attacker, MONSAY_STRUCK);
  EXPECT_TRUE(random.asked.empty());
}

// Records the lines an actor asks the world to broadcast.
struct RecordingWorld : WorldPort {
  // The text is copied into a string, so the record does not depend on the caller's buffer after
  // the call.
  void BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) override { lines.emplace_back(sMsg, MsgType); }
  std::vector<std::pair<std::string, TMsgType>> lines;
};

TEST_F(SpeechTest, AnAppearanceLineGoesToTheWholeWorldAndNowhereWithoutOne) {
  Config.boShowPreFixMsg = false;
  TMonSayMsgList lines;
  TMonSayMsg appeared{1, "%s is here", MONSAY_APPEARED, mcGreen};
  lines.Add(&appeared);
  TAnimalObject boss;
  boss.sCharName = "King1";
  boss.MonSayMsgList = &lines;
  PlayerActor* near = player_at(1, 1);
  // An appearance has no other actor, so null is a valid argument for this kind.
  boss.MonsterSayMsg(nullptr, MONSAY_APPEARED);  // no world: the line goes nowhere
  RecordingWorld world;
  set_world_port(&world);
  boss.MonsterSayMsg(nullptr, MONSAY_APPEARED);
  // The port is reset before the first ASSERT, which leaves the test at once when it fails; the
  // global port would then still point at the destroyed local world.
  set_world_port(nullptr);
  // One line and not two: the one spoken while there was no world was dropped, not kept for later.
  ASSERT_EQ(world.lines.size(), 1u);
  EXPECT_EQ(world.lines[0], std::make_pair(std::string("King is here"), mtMonSay));
  EXPECT_EQ(near->MsgCount(), 0);
}

}  // namespace
