// Putting actors on their maps, what a step onto a cell sets off, map changes, lost maps,
// turning and the two cell queries of monsters.
#include "actors/actor_messages.h"
#include "actors/world_port.h"
#include "maps/event.h"
#include "support/main_log.h"
#include "world_fixture.h"

namespace {

// Two empty maps are the common ground. Several cases rely on both ending at coordinate 49: (50,
// 0) and (50, 50) are refused as off the map, and an actor at x = 49 has no cell to its right.
class PlacementTest : public WorldTest {
protected:
  PlacementTest() {
    town = add_map("town");
    field = add_map("field");
  }
  TEnvirnoment* town;
  TEnvirnoment* field;
};

// ---- Initialize ----

TEST_F(PlacementTest, InitializeResetsAbilitiesCapsTrainingLevelsAndPlacesTheActor) {
  struct Case {
    uint8_t race;
    bool capped;
  };
  // Grows by one per case, so the actors take cells 11 to 15. On a shared cell the second
  // Initialize would fail because the first actor stands in the way.
  int x = 10;
  for (const Case& c : {Case{RC_PLAYOBJECT, true}, Case{RC_HEROOBJECT, true}, Case{RC_PLAYMOSTER, true},
                        Case{RC_MONSTER, false}, Case{RC_NPC, false}}) {
    // Spawned without a map, so that the placing is done by Initialize itself from PEnvir, nCurrX
    // and nCurrY.
    TestMonster* a = spawn(nullptr, 0, 0);
    a->btRaceServer = c.race;
    a->PEnvir = town;
    a->nCurrX = ++x;
    a->nCurrY = 10;
    // Ability and WAbility are made to differ first: MaxHP 99 against 1. Finding 99 in WAbility
    // afterwards proves that Initialize overwrote the working copy.
    a->Ability.Level = 7;
    a->Ability.MaxHP = 99;
    a->WAbility.MaxHP = 1;
    // Level 3 is the highest one kept. For the capped races a level of 4 falls to 0, not to 3,
    // while the level 3 skill stays as it is. Monsters and NPCs keep their 4.
    auto* over = new TUserMagic;
    over->btLevel = 4;
    auto* top = new TUserMagic;
    top->btLevel = 3;
    a->MagicList.Add(over);
    a->MagicList.Add(top);
    EXPECT_TRUE(a->Initialize()) << int(c.race);
    EXPECT_EQ(a->boAddToMapFail, 0);
    EXPECT_TRUE(stands_on(a, town, a->nCurrX, 10));
    EXPECT_EQ(a->WAbility.Level, 7);
    EXPECT_EQ(a->WAbility.MaxHP, 99);
    EXPECT_EQ(over->btLevel, c.capped ? 0 : 4) << int(c.race);
    EXPECT_EQ(top->btLevel, 3);
  }
}

TEST_F(PlacementTest, InitializeFailsOnAWallAnOccupiedCellOrWithoutAMap) {
  spawn(town, 5, 5);  // a blocking actor
  town->SetCellOpen(6, 6, false);
  struct Case {
    TEnvirnoment* envir;
    int x, y;
  };
  // In turn: a cell held by another actor, a closed cell, no map at all, and a column just past
  // the last one, 49. All four must return false and also leave boAddToMapFail set.
  for (const Case& c : {Case{town, 5, 5}, Case{town, 6, 6}, Case{nullptr, 7, 7}, Case{town, 50, 0}}) {
    TestMonster* a = spawn(nullptr, 0, 0);
    a->PEnvir = c.envir;
    a->nCurrX = c.x;
    a->nCurrY = c.y;
    EXPECT_FALSE(a->Initialize()) << c.x;
    EXPECT_EQ(a->boAddToMapFail, 1);
  }
  EXPECT_EQ(town->nMonCount, 1);  // only the blocker was counted
}

TEST_F(PlacementTest, InitializeBuildsTheStatusWordAndTheBodyLuckLevel) {
  TestMonster* a = spawn(nullptr, 0, 0);
  // Slot i of the array stands for bit 31 - i of the status word: slot 0 gives 0x80000000 and slot
  // 11 gives 0x00100000. The time 60000 would be negative as a signed 16-bit number, so it also
  // shows that such long times count as running.
  a->wStatusTimeArr[0] = 5;
  a->wStatusTimeArr[11] = 60000;
  // Only the low 20 bits of this value reach the status word. The bits above them belong to the
  // timed states, so 0x7FFFFFFF contributes just 0xFFFFF.
  a->nCharStatusEx = 0x7FFFFFFF;
  a->duBodyLuck = 12000;
  // The actor has no map and cannot be placed, yet the status word and the luck level are worked
  // out all the same. The second call below shows that the level is computed afresh from
  // duBodyLuck and keeps its sign.
  a->Initialize();
  EXPECT_EQ(static_cast<uint32_t>(a->nCharStatus), 0x80000000u | 0x00100000u | 0xFFFFFu);
  EXPECT_EQ(a->nBodyLuckLevel, 2);
  a->duBodyLuck = -60000;
  a->Initialize();
  EXPECT_EQ(a->nBodyLuckLevel, -10);
}

// Stands in for the world and keeps the text of each system broadcast in order; the message type
// is dropped.
struct RecordingWorld : WorldPort {
  void BroadcastSysMsg(std::string_view sMsg, TMsgType) override { lines.emplace_back(sMsg); }
  std::vector<std::string> lines;
};

TEST_F(PlacementTest, InitializeFindsTheSpeechOfItsNameAndSpeaksItsAppearance) {
  auto* lines = new TMonSayMsgList;
  // The %s takes the name of the speaking actor as it is spelled on the actor, so DEER says
  // "DEER!" although the table's key is "deer".
  lines->Add(new TMonSayMsg{1, "%s!", MONSAY_APPEARED, 0});
  {
    // The :: picks the global table of speeches, not the actors' field of the same name. The lock
    // is held for the insertion alone and is released at the closing brace, before any actor is
    // initialized.
    ScopedLock guard(::MonSayMsgList.lock());
    ::MonSayMsgList.AddObject("deer", lines);
  }
  RecordingWorld world;
  set_world_port(&world);
  Config.boShowPreFixMsg = false;
  TestMonster* quiet = spawn(nullptr, 0, 0, "Deer");
  // The switch governs only the speaking. This actor still gets its list attached, as the check on
  // its MonSayMsgList shows, and the lookup ignores case.
  quiet->Initialize();  // the switch is off
  Config.boMonSayMsg = true;
  TestMonster* deer = spawn(nullptr, 0, 0, "DEER");
  deer->Initialize();
  TestMonster* hen = spawn(nullptr, 0, 0, "Hen");
  hen->Initialize();
  // The port is a local object, so the global pointer to it has to be withdrawn before the test
  // returns.
  set_world_port(nullptr);
  EXPECT_EQ(quiet->MonSayMsgList, lines);
  EXPECT_EQ(deer->MonSayMsgList, lines);
  EXPECT_EQ(hen->MonSayMsgList, nullptr);
  EXPECT_EQ(world.lines, std::vector<std::string>{"DEER!"});
  // The global table outlives the test. Its entry goes first, under the lock, so that it never
  // points to a list that has been freed.
  ScopedLock guard(::MonSayMsgList.lock());
  ::MonSayMsgList.Clear();
  FreeMonSayMsgList(lines);
}

// ---- Walk ----

TEST_F(PlacementTest, AStepIsBroadcastWithItsIdentDirectionAndCell) {
  // Walk does not change the position. It is called for an actor that already stands on its new
  // cell, shows the step under the ident it is given and applies what the cell sets off, which is
  // why the watcher is told 10, 10.
  TestMonster* walker = spawn(town, 10, 10);
  TestPlayer* watcher = spawn<TestPlayer>(town, 12, 12);
  walker->btDirection = 3;
  EXPECT_TRUE(walker->Walk(RM_RUN));
  expect_shown(watcher, walker, RM_RUN, 3, 10, 10);
}

TEST_F(PlacementTest, WithoutAMapAStepIsLoggedAndStands) {
  TestMonster* lost = spawn(nullptr, 0, 0);
  // The result is true although nothing could be shown: false is kept for a step that is refused,
  // as with a monster on a link.
  EXPECT_TRUE(lost->Walk(RM_WALK));
  EXPECT_TRUE(main_log_has("Walk nil PEnvir"));
}

TEST_F(PlacementTest, ABurningCellHurtsOnlyAnActorItsOwnerMayAttack) {
  TestMonster* owner = spawn(town, 1, 1, "Caster");
  TEvent fire(town, 20, 20, 5, 60000, true);
  // The event knows its owner by ident and not by pointer. The same ident comes back as the sender
  // of the damage message.
  fire.OwnBaseObject = owner->Ident();
  fire.nDamage = 17;
  // The owner's answer on whether it may attack is the only thing that differs between the rounds.
  // Walk merely queues the damage, and HP drops when the player handles the message: 100 - 17 =
  // 83.
  for (bool may_attack : {false, true}) {
    owner->proper_targets = may_attack;
    TestPlayer* p = spawn<TestPlayer>(town, 20, 20);
    p->WAbility.HP = p->WAbility.MaxHP = 100;
    EXPECT_TRUE(p->Walk(RM_WALK));
    int burns = 0;
    for (auto& m : drain(p)) {
      if (m.wIdent != RM_MAGSTRUCK_MINE) continue;
      ++burns;
      EXPECT_EQ(m.Sender, owner->Ident());
      EXPECT_EQ(m.nParam1, 17);
      // The walker's own handling takes the damage the message carries.
      p->Operate(m);
    }
    EXPECT_EQ(burns, may_attack ? 1 : 0);
    EXPECT_EQ(p->WAbility.HP, may_attack ? 83 : 100);
    // Frees the burning cell, so that the next round's player has it to itself.
    town->DeleteFromMap(20, 20, p);
  }
  fire.Close();
}

TEST_F(PlacementTest, AMonsterSteppingOntoAMapLinkIsRefused) {
  ASSERT_TRUE(MapManager->AddMapLink("town", 8, 8, "field", 30, 30));
  TestMonster* m = spawn(town, 8, 8);
  // False tells the caller that the step did not hold. The monster is not carried over to the
  // field.
  EXPECT_FALSE(m->Walk(RM_WALK));
  EXPECT_EQ(m->PEnvir, town);
}

TEST_F(PlacementTest, APlayerOnALinkEntersTheLinkedMap) {
  // The target's x and y differ, so a swap of the two coordinates would be noticed.
  ASSERT_TRUE(MapManager->AddMapLink("town", 8, 8, "field", 30, 31));
  TestPlayer* p = spawn<TestPlayer>(town, 8, 8);
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_EQ(p->PEnvir, field);
  EXPECT_TRUE(stands_on(p, field, 30, 31));
  EXPECT_FALSE(stands_on(p, town, 8, 8));
}

TEST_F(PlacementTest, ALinkToAMapOfAnotherServerKeepsThePlayerOnTheLinkAndTellsIt) {
  // The last argument is the number of the server that runs the map; the log line checked at the
  // end names it.
  TEnvirnoment* remote = add_map("remote", 50, 50, 3);
  ASSERT_TRUE(MapManager->AddMapLink("town", 8, 8, "remote", 12, 13));
  TestPlayer* p = spawn<TestPlayer>(town, 8, 8);
  TestPlayer* watcher = spawn<TestPlayer>(town, 9, 9);
  bool hooked = false;
  // The hook's lambda captures nothing, so it reaches the local flag through a static pointer. The
  // pointer is set anew on each run because the flag is a new local each time. The assignment in
  // the lambda serves as its return value too.
  static bool* seen;
  seen = &hooked;
  ActorHooks.EnterAnotherMap = [](TBaseObject*, TEnvirnoment*, int32_t, int32_t) -> uint8_t { return *seen = true; };
  // The step itself counts as done, hence true and an ordinary RM_WALK for the watcher. Only the
  // change of map is left out, and the player gets one system message about it.
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_FALSE(hooked);  // no map change was tried
  EXPECT_EQ(p->boSpaceMoved, 0);
  EXPECT_TRUE(stands_on(p, town, 8, 8));
  EXPECT_EQ(idents(watcher), std::vector<uint16_t>{RM_WALK});  // seen on the link's cell
  EXPECT_EQ(remote->nHumCount, 0);
  EXPECT_EQ(messages_of(drain(p), RM_SYSMESSAGE).size(), 1u);
  EXPECT_TRUE(logged("was kept from the map remote of server 3"));
}

TEST_F(PlacementTest, AClosedDoorOrAMissingHoleKeepsThePlayerWhereItIs) {
  // A door cell next to the link, closed.
  TMapDoor door{9, 8, 1, nullptr};
  TDoorState state;
  door.State = &state;
  // The map receives a copy of the door, but the copy points to the same state. Setting boOpened
  // on the local further down therefore opens the door on the map.
  town->DoorList.push_back(std::make_unique<TMapDoor>(door));
  ASSERT_TRUE(MapManager->AddMapLink("town", 8, 8, "field", 30, 30));
  TestPlayer* p = spawn<TestPlayer>(town, 8, 8);
  // A closed door blocks the map change, not the step, so Walk still returns true and the player
  // stays on the link. The same holds below for the missing hole.
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_EQ(p->PEnvir, town);
  state.boOpened = 1;
  // Open now, but the field takes players only through holes.
  field->boNEEDHOLE = 1;
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_EQ(p->PEnvir, town);
  // The hole has to lie on the cell the player steps from, here the link's own cell in the town,
  // and not on the field that asks for it.
  TEvent hole(town, 8, 8, 1, 60000, true);
  EXPECT_TRUE(p->Walk(RM_WALK));
  EXPECT_EQ(p->PEnvir, field);
  hole.Close();
  // The door on the map points to a local state, so it is removed before that state goes out of
  // scope.
  town->DoorList.clear();
}

// ---- EnterAnotherMap ----

TEST_F(PlacementTest, AMapChangeTellsInOrderAndClearsWhatTheActorKnew) {
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10, "Bob");
  TestPlayer* old_viewer = spawn<TestPlayer>(town, 11, 10);
  spawn<TestPlayer>(town, 12, 10);
  p->SendRefMsg(RM_TURN, 0, 0, 0, 0, "");  // fills the receiver cache, the player among them
  // Fills the lists of what the player sees. The assertion makes sure there is something to clear;
  // otherwise the checks for empty lists would pass without proving anything.
  p->SearchViewRange();
  ASSERT_FALSE(p->VisbleActors.empty());
  drain(p);
  drain(old_viewer);
  // Moves the time on from the set-up, so that a dwMapMoveTick equal to now has to come from the
  // map change.
  clock.advance(123);
  field->sMapFileName = "F01";
  field->boHasFileName = true;
  EXPECT_TRUE(p->EnterAnotherMap(field, 30, 31));
  const auto msgs = drain(p);
  // The order matters to the client: the actor leaves the old view, the known objects are dropped,
  // and only then is the new map named. The first message goes to the old viewers and to the
  // player alike.
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].wIdent, RM_DISAPPEAR);
  EXPECT_EQ(msgs[1].wIdent, RM_CLEAROBJECTS);
  EXPECT_EQ(msgs[2].wIdent, RM_CHANGEMAP);
  EXPECT_EQ(msgs[2].sText, "F01");  // the file the client loads, not the title
  EXPECT_EQ(idents(old_viewer), std::vector<uint16_t>{RM_DISAPPEAR});
  EXPECT_TRUE(p->VisbleActors.empty());
  EXPECT_TRUE(p->VisbleItems.empty());
  EXPECT_TRUE(p->MsgTargetList.empty());
  EXPECT_EQ(p->sMapName.str(), "field");
  EXPECT_EQ(p->nCurrX, 30);
  EXPECT_EQ(p->nCurrY, 31);
  EXPECT_TRUE(stands_on(p, field, 30, 31));
  EXPECT_FALSE(stands_on(p, town, 10, 10));
  EXPECT_EQ(p->dwMapMoveTick, GetTickCount());
  EXPECT_EQ(p->boSpaceMoved, 1);
  EXPECT_EQ(p->tick_resets, 1);
  // Three players were in the town and one left. Each map's count has to follow the move.
  EXPECT_EQ(town->nHumCount, 2);
  EXPECT_EQ(field->nHumCount, 1);
}

TEST_F(PlacementTest, ATargetCellThatWillNotTakeTheActorLeavesItWhereItIsAndItsClientUntold) {
  spawn(field, 30, 30);  // occupied
  field->SetCellOpen(31, 31, false);
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  TestPlayer* viewer = spawn<TestPlayer>(town, 11, 10);
  // One cell is occupied, one closed and one off the map. The target must be tested before anyone
  // is told and before the actor leaves its old cell, or a refused move would leave clients
  // showing a change that never took place.
  for (auto [x, y] : {std::pair{30, 30}, std::pair{31, 31}, std::pair{50, 50}}) {
    EXPECT_FALSE(p->EnterAnotherMap(field, x, y)) << x;
    EXPECT_EQ(p->MsgCount(), 0);
    EXPECT_EQ(viewer->MsgCount(), 0);
    EXPECT_EQ(p->PEnvir, town);
    EXPECT_TRUE(stands_on(p, town, 10, 10));
    EXPECT_EQ(p->boSpaceMoved, 0);
  }
}

TEST_F(PlacementTest, EnteringTheCellTheActorStandsOnCountsNotItselfAsInTheWay) {
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  // The player is itself the occupant of the target cell. Were it counted as an obstacle, the move
  // would be refused. The player count of 1 shows that leaving and entering the same map balance
  // out.
  EXPECT_TRUE(p->EnterAnotherMap(town, 10, 10));
  EXPECT_TRUE(stands_on(p, town, 10, 10));
  EXPECT_EQ(town->nHumCount, 1);
}

// Records the order in which the rules of the subsystems above are asked.
struct RecordingRules : TMapEntryRules {
  void RunEntryScript(TBaseObject*, TEnvirnoment* Envir) override { asked.push_back("script " + Envir->sMapName); }
  // Notes the question before answering, so a refusal is on record too.
  bool CastleAdmits(TBaseObject*, TEnvirnoment*, int32_t, int32_t) override {
    asked.push_back("castle");
    return admit;
  }
  std::vector<std::string> asked;
  bool admit = true;
};

TEST_F(PlacementTest, TheLevelComesFirstThenTheEntryScriptThenQuestFlagAndCastle) {
  RecordingRules rules;
  SetMapEntryRules(&rules);
  static char npc;
  field->QuestNpc = reinterpret_cast<TMerchant*>(&npc);  // a script NPC; only its presence counts here
  field->nRequireLevel = 5;
  // The field wants quest flag 9 to have the value 1.
  field->nNeedSetFlag = 9;
  field->nNeedSetValue = 1;
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  p->Ability.Level = 4;
  EXPECT_FALSE(p->EnterAnotherMap(field, 20, 20));
  // With level 4 against the required 5 the entry ends before the script is run.
  EXPECT_TRUE(rules.asked.empty());
  p->Ability.Level = 5;
  // The script has already run by the time the flag is looked at, so its effects happen even when
  // the entry is then refused. The castle is not asked.
  EXPECT_FALSE(p->EnterAnotherMap(field, 20, 20));  // flag 9 is clear
  EXPECT_EQ(rules.asked, std::vector<std::string>{"script field"});
  // Flags count from 1 and fill each byte from its highest bit down. Flag 9 gives byte (9 - 1) / 8
  // = 1 and bit offset 0, which is 0x80.
  p->QuestFlag[1] = 0x80;  // flag 9
  rules.admit = false;
  EXPECT_FALSE(p->EnterAnotherMap(field, 20, 20));
  EXPECT_EQ(rules.asked, (std::vector<std::string>{"script field", "script field", "castle"}));
  rules.admit = true;
  EXPECT_TRUE(p->EnterAnotherMap(field, 20, 20));
  // A non-player is not asked by the castle.
  rules.asked.clear();
  TestMonster* m = spawn(town, 5, 5);
  // The monster meets the level and the flag, so the missing castle question comes from its race
  // alone.
  m->Ability.Level = 9;
  m->QuestFlag[1] = 0x80;
  EXPECT_TRUE(m->EnterAnotherMap(field, 21, 21));
  EXPECT_EQ(rules.asked, std::vector<std::string>{"script field"});
  // Takes the fake NPC off the map, so that nothing later treats a single byte as a merchant.
  field->QuestNpc = nullptr;
}

TEST_F(PlacementTest, APlugInsMapChangeReplacesTheWholeBuiltInOne) {
  static int calls;
  calls = 0;
  // The hook's result is handed straight back to the caller. For x = 1 it claims success without
  // moving anything, and the player stays in the town with no messages, which shows that none of
  // the built-in steps ran.
  ActorHooks.EnterAnotherMap = [](TBaseObject* actor, TEnvirnoment* envir, int32_t x, int32_t y) -> uint8_t {
    ++calls;
    return x == 1;
  };
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  EXPECT_TRUE(p->EnterAnotherMap(field, 1, 2));
  EXPECT_FALSE(p->EnterAnotherMap(field, 3, 4));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(p->PEnvir, town);
  EXPECT_EQ(p->MsgCount(), 0);
}

TEST_F(PlacementTest, ArrivingOnAFight3MapRefreshesTheShownName) {
  field->boFIGHT3 = 1;
  TEnvirnoment* arena = add_map("arena");
  // Both targets are FIGHT3 maps and the town is not. The first change crosses that border and
  // refreshes the name; the second stays on the same side of it.
  arena->boFIGHT3 = 1;
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10, "Bob");
  TestPlayer* fan = spawn<TestPlayer>(field, 21, 21);
  TestPlayer* other_fan = spawn<TestPlayer>(arena, 21, 21);
  ASSERT_TRUE(p->EnterAnotherMap(field, 20, 20));
  auto msgs = drain(fan);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].wIdent, RM_USERNAME);
  EXPECT_EQ(msgs[0].sText, "Bob");
  ASSERT_TRUE(p->EnterAnotherMap(arena, 20, 20));  // from one FIGHT3 map to another: no refresh
  EXPECT_EQ(other_fan->MsgCount(), 0);
}

// ---- Lost maps, turning, cell queries ----

TEST_F(PlacementTest, ALostMonsterDiesAndBecomesAGhost) {
  TestMonster* m = spawn(town, 10, 10);
  // Lets time pass after the spawn, so that the death tick is seen to come from the moment the map
  // was lost.
  clock.advance(5);
  m->HandleLostMap();
  EXPECT_EQ(m->boDeath, 1);
  EXPECT_EQ(m->dwDeathTick, GetTickCount());
  EXPECT_EQ(m->boGhost, 1);
}

TEST_F(PlacementTest, ALostPlayerIsSentToTheHomePointOffItsOldCell) {
  Config.sHomeMap = "field";
  Config.nHomeX = 33;
  Config.nHomeY = 34;
  TestPlayer* p = spawn<TestPlayer>(town, 10, 10);
  // Unlike a monster, a player survives the loss of its map. The map pointer, the map name, the
  // coordinates and the old cell all have to change together, and it must not become a ghost.
  p->HandleLostMap();
  EXPECT_EQ(p->sent_home, 1);
  EXPECT_EQ(p->PEnvir, field);
  EXPECT_EQ(p->sMapName.str(), "field");
  EXPECT_EQ(p->nCurrX, 33);
  EXPECT_EQ(p->nCurrY, 34);
  EXPECT_FALSE(stands_on(p, town, 10, 10));
  EXPECT_EQ(p->boGhost, 0);
}

TEST_F(PlacementTest, TurningShowsTheNewDirection) {
  TestMonster* m = spawn(town, 10, 10);
  TestPlayer* watcher = spawn<TestPlayer>(town, 11, 11);
  // Sets the direction and then shows it; the cell in the message stays the same.
  m->TurnTo(6);
  EXPECT_EQ(m->btDirection, 6);
  expect_shown(watcher, m, RM_TURN, 6, 10, 10);
}

TEST_F(PlacementTest, TheBackPositionIsTheCellBehindOrTheOwnCellAtTheEdge) {
  struct Case {
    int x, y;
    uint8_t dir;
    int bx, by;
  };
  // Direction 0 faces towards smaller y and the numbers go clockwise, so the cell behind it is one
  // further down: (10, 11). At the edge the whole cell falls back, not just one axis: from (0, 10)
  // facing 1 the cell behind would be (-1, 11), and the answer is (0, 10), not (0, 11).
  const Case cases[] = {
      {10, 10, 0, 10, 11}, {10, 10, 1, 9, 11}, {10, 10, 2, 9, 10},  {10, 10, 3, 9, 9},
      {10, 10, 4, 10, 9},  {10, 10, 5, 11, 9}, {10, 10, 6, 11, 10}, {10, 10, 7, 11, 11},
      {0, 10, 1, 0, 10},   {49, 10, 6, 49, 10}, {10, 49, 0, 10, 49}, {0, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    TestMonster* m = spawn(town, c.x, c.y);
    m->btDirection = c.dir;
    int32_t x = -1, y = -1;
    // The result is true at the edge too, so it does not tell a caller that the own cell was
    // returned. The -1 start values show that both outputs are written.
    EXPECT_TRUE(m->GetBackPosition(x, y));
    EXPECT_EQ(x, c.bx) << c.x << "," << c.y << " dir " << int(c.dir);
    EXPECT_EQ(y, c.by) << c.x << "," << c.y << " dir " << int(c.dir);
    town->DeleteFromMap(c.x, c.y, m);
  }
}

TEST_F(PlacementTest, BlockedNeighboursAreCountedAndActorsAreNot) {
  TestMonster* m = spawn(town, 10, 10);
  spawn(town, 11, 10);
  town->SetCellOpen(9, 9, false);
  town->SetCellOpen(10, 11, false);
  // The closed cells (9, 9) and (10, 11) count. The cell (11, 10) is open ground with an actor on
  // it and does not.
  EXPECT_EQ(m->CountBlockedAround(), 2);
  TestMonster* corner = spawn(town, 0, 0);
  EXPECT_EQ(corner->CountBlockedAround(), 5);  // the five neighbours off the map
}

}  // namespace
