// The world pass: turns within the budgets, where a phase resumes, when ghosts are freed, the
// rankings, the online count, doors and event groups, and the housekeeping step.
#include <stdexcept>

#include "actors/actor_fixture.h"
#include "actors/animal_object.h"
#include "engine/user_engine.h"
#include "engine/user_engine_hooks.h"
#include "maps/event.h"
#include "maps/map_fixture.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

// Notes its turns in a shared log, and may spend time or fail on them.
template <typename Base>
struct Probe : Base {
  // The log and the clock are borrowed from the fixture and may stay null; a turn is then neither
  // noted nor charged.
  std::vector<std::string>* log = nullptr;
  FakeClock* clock = nullptr;
  // Milliseconds each turn adds to the fake clock. This is how a test uses up a phase's time
  // budget without waiting.
  int64_t cost = 0;
  bool fail = false;
  bool sees = true;
  int runs = 0, views = 0;
  // The turn is counted, noted and charged before it may throw, so a failing actor still shows up
  // in the log.
  void Run() override {
    ++runs;
    if (log) log->push_back(this->sCharName.str());
    if (clock) clock->advance(cost);
    if (fail) throw std::runtime_error("boom");
  }
  // Replaces the real search: the test decides through sees whether the actor counts as watched
  // after a refresh.
  void SearchViewRange() override {
    ++views;
    this->boSeesPlayer = sees;
  }
};
using ProbeActor = Probe<TAnimalObject>;

// Counts the logon and the closing instead of performing them, so a turn needs no real session
// behind the player.
struct ProbePlayer : Probe<TPlayObject> {
  int logons = 0, finalized = 0;
  void UserLogon() override { ++logons; }
  void Finalize() override { ++finalized; }
};

class WorldPassTest : public ActorTest {
protected:
  WorldPassTest() {
    // The tests with a throwing actor or hook look for the caught exception in the main log.
    LogShowExceptionMsg = true;
    UserEngine = new TUserEngine;
  }
  ~WorldPassTest() override {
    // The engine goes while turns still exists, since members are destroyed after this body; the
    // pointer is then cleared so nothing reaches the freed engine.
    delete UserEngine;
    UserEngine = nullptr;
    LogShowExceptionMsg = false;
  }

  // Makes an actor on the heap; the list it is added to takes it over. It starts as watched, so it
  // runs at its first due turn.
  ProbeActor* probe(const std::string& name, int64_t cost = 0) {
    auto* a = new ProbeActor;
    a->sCharName = name;
    a->log = &turns;
    a->clock = &clock;
    a->cost = cost;
    a->dwRunTick = 0;  // long due
    a->boSeesPlayer = 1;
    return a;
  }
  // The engine owns the point through a unique_ptr, so the returned pointer stays valid when more
  // points are added and the vector grows.
  TMonGenInfo* gen_point(std::initializer_list<ProbeActor*> monsters) {
    auto gen = std::make_unique<TMonGenInfo>();
    for (ProbeActor* m : monsters) gen->MonList.Add(m);
    UserEngine->MonGenInfoList.push_back(std::move(gen));
    return UserEngine->MonGenInfoList.back().get();
  }
  // Hands over the notes and leaves the log empty, so each check sees just the turns since the one
  // before.
  std::vector<std::string> take_turns() { return std::exchange(turns, {}); }

  std::vector<std::string> turns;
};

using Names = std::vector<std::string>;

// With 2 ms a turn the clock stands at 2, 4 and 6; the budget of 5 is passed after m2, and the
// cursor already points at m3.
TEST_F(WorldPassTest, AMonsterPhaseOutOfTimeResumesAtTheNextMonsterOfThePoint) {
  MonLimit = 5;
  gen_point({probe("m0", 2), probe("m1", 2), probe("m2", 2), probe("m3", 2)});
  gen_point({probe("n0", 2), probe("n1", 2)});
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"m0", "m1", "m2"}));
  EXPECT_EQ(UserEngine->MonsterGenCursor, 0);
  EXPECT_EQ(UserEngine->MonsterCursor, 3);
  // The last monster that ran, then the point and monster cursors.
  EXPECT_EQ(UserEngine->sMonsterProgress, "m2/0/3");
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"m3", "n0", "n1"}));
  // The walk passed the last point: the round is complete.
  EXPECT_EQ(UserEngine->MonsterGenCursor, 0);
  EXPECT_EQ(UserEngine->MonsterCursor, 0);
  // Three visits in each of the two phases. The running count moves here when the round completes
  // and starts again from 0.
  EXPECT_EQ(UserEngine->MonstersLastRound, 6);
  EXPECT_EQ(UserEngine->MonstersVisited, 0);
  // Everybody just ran; their run interval holds them back.
  UserEngine->ProcessMonsters();
  EXPECT_TRUE(take_turns().empty());
  EXPECT_EQ(UserEngine->MonstersRunThisPhase, 0);
}

// The budget runs out at 6 ms, just as the point ends. The cursors must then move to point 1,
// monster 0, and not stay past the end of point 0.
TEST_F(WorldPassTest, AMonsterPhaseThatEndsOnThePointsLastMonsterResumesAtTheNextPoint) {
  MonLimit = 5;
  gen_point({probe("m0", 3), probe("m1", 3)});
  gen_point({probe("n0", 3), probe("n1", 3), probe("n2", 3)});
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"m0", "m1"}));
  EXPECT_EQ(UserEngine->MonsterGenCursor, 1);
  EXPECT_EQ(UserEngine->MonsterCursor, 0);
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"n0", "n1"}));
  EXPECT_EQ(UserEngine->MonstersVisited, 4);  // nobody was walked twice
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"n2"}));
  // Two monsters of the first point and three of the second, summed over three phases.
  EXPECT_EQ(UserEngine->MonstersLastRound, 5);
}

TEST_F(WorldPassTest, AnUnwatchedMonsterRunsOnOneDueTurnInThree) {
  ProbeActor* idle = probe("idle");
  ProbeActor* watched = probe("watched");
  idle->sees = false;
  // A search interval well below the 251 ms between turns makes the view due for refresh on every
  // turn.
  idle->dwSearchTime = watched->dwSearchTime = 100;
  idle->dwSearchTick = watched->dwSearchTick = 0;
  gen_point({idle, watched});
  std::vector<int> idle_runs, watched_runs;
  for (int turn = 0; turn < 6; ++turn) {
    UserEngine->ProcessMonsters();
    // A skipped turn still counts as taken: a pass right after it gives nothing.
    clock.advance(1);
    UserEngine->ProcessMonsters();
    idle_runs.push_back(idle->runs);
    watched_runs.push_back(watched->runs);
    // Together with the 1 ms above this makes 251 ms, enough for the next turn to be due.
    clock.advance(250);
  }
  // Running totals after each due turn: the idle monster runs on the third and the sixth, the
  // watched one on all six.
  EXPECT_EQ(idle_runs, (std::vector<int>{0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(watched_runs, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(idle->views, 6);  // the view is refreshed on every due turn
}

// Ghosts stay in the list for a while without taking turns. The limit is 300000 ms and has to be
// exceeded, not just reached.
TEST_F(WorldPassTest, AGhostMonsterIsFreedAfterFiveMinutes) {
  ProbeActor* ghost = probe("ghost");
  ProbeActor* live = probe("live");
  ghost->MakeGhost();
  // Taken beforehand because the pointer is dead once the monster is freed; looking the id up is
  // the valid way to ask afterwards.
  const ObjectId id = ghost->Ident();
  TMonGenInfo* gen = gen_point({ghost, live});
  clock.advance(300000);
  UserEngine->ProcessMonsters();
  EXPECT_EQ(gen->MonList.Count(), 2);  // not at exactly five minutes
  EXPECT_EQ(take_turns(), Names{"live"});
  EXPECT_EQ(UserEngine->MonstersLastRound, 1);  // a ghost is not counted as visited
  clock.advance(1);
  UserEngine->ProcessMonsters();
  EXPECT_EQ(gen->MonList.Count(), 1);
  EXPECT_EQ(find_actor(id), nullptr);
}

// The exception is caught per monster, so the walk goes on to the next one, and the log line
// carries the name of the one that failed.
TEST_F(WorldPassTest, AFailingMonsterIsLoggedAndDoesNotHoldBackTheOthers) {
  ProbeActor* bad = probe("bad");
  bad->fail = true;
  gen_point({bad, probe("good")});
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"bad", "good"}));
  EXPECT_TRUE(main_log_has("[Exception] TUserEngine::ProcessMonsters 14 bad"));
  clock.advance(251);
  UserEngine->ProcessMonsters();
  EXPECT_EQ(take_turns(), (Names{"bad", "good"}));  // its next turn comes as usual
}

// Merchants and NPCs share the rules; each case runs one of the two phases.
struct NpcPhase {
  // The list and the cursor are reached through functions taking the engine, because the table is
  // static while the engine is made anew for each test.
  const char* name;
  TList& (*list)(TUserEngine&);
  int32_t& (*cursor)(TUserEngine&);
  // A pointer to a member function; it is called on the current engine with ->*.
  void (TUserEngine::*run)();
};
const NpcPhase kNpcPhases[] = {
    {"merchants", [](TUserEngine& e) -> TList& { return e.MerchantList; },
     [](TUserEngine& e) -> int32_t& { return e.MerchantCursor; }, &TUserEngine::ProcessMerchants},
    {"npcs", [](TUserEngine& e) -> TList& { return e.NpcList; }, [](TUserEngine& e) -> int32_t& { return e.NpcCursor; },
     &TUserEngine::ProcessNpcs},
};

TEST_F(WorldPassTest, TheNpcPhasesVisitTheOneThatRanOutOfTimeFirstNextPass) {
  // At 3 ms a turn, a and b bring the clock to 6, past the budget. Unlike the monster phase, the
  // cursor stays on the one that ran last.
  NpcLimit = 5;
  for (const NpcPhase& phase : kNpcPhases) {
    TList& list = phase.list(*UserEngine);
    // The list keeps untyped pointers that are read back as TBaseObject*, so the pointer has to be
    // converted to that type before it goes in.
    for (const char* n : {"a", "b", "c"}) list.Add(static_cast<TBaseObject*>(probe(n, 3)));
    (UserEngine->*phase.run)();
    EXPECT_EQ(take_turns(), (Names{"a", "b"})) << phase.name;
    EXPECT_EQ(phase.cursor(*UserEngine), 1) << phase.name;  // b again first
    (UserEngine->*phase.run)();
    EXPECT_EQ(take_turns(), Names{"c"}) << phase.name;  // b's run interval holds it back
    EXPECT_EQ(phase.cursor(*UserEngine), 0) << phase.name;
  }
  // Two turns of 3 ms in the longest phase.
  EXPECT_GE(UserEngine->MerchantPhaseMaxTime, 6);
  EXPECT_GE(UserEngine->NpcPhaseMaxTime, 6);
}

TEST_F(WorldPassTest, AGhostNpcIsFreedAfterAMinuteAndEndsThePhase) {
  for (const NpcPhase& phase : kNpcPhases) {
    TList& list = phase.list(*UserEngine);
    ProbeActor* ghost = probe("ghost");
    ghost->MakeGhost();
    for (ProbeActor* a : {probe("a"), ghost, probe("c")}) list.Add(static_cast<TBaseObject*>(a));
    // Exactly a minute: the ghost is passed over but stays in the list.
    clock.advance(60000);
    (UserEngine->*phase.run)();
    EXPECT_EQ(take_turns(), (Names{"a", "c"})) << phase.name;
    EXPECT_EQ(list.Count(), 3) << phase.name;
    clock.advance(1);
    // Makes both live actors due again, so that c's missing turn can be put down to the freeing
    // and not to its run interval.
    for (int i = 0; i < list.Count(); ++i) static_cast<TBaseObject*>(list[i])->dwRunTick = 0;
    (UserEngine->*phase.run)();
    EXPECT_EQ(take_turns(), Names{"a"}) << phase.name;  // the freeing ends the phase
    EXPECT_EQ(list.Count(), 2) << phase.name;
    // The next pass starts from the front, where a is held back by its interval, and so reaches c.
    EXPECT_EQ(phase.cursor(*UserEngine), 0) << phase.name;
    (UserEngine->*phase.run)();
    EXPECT_EQ(take_turns(), Names{"c"}) << phase.name;
  }
}

// Two turns of 3 ms pass the budget of 5, and the cursor moves on to C, as in the monster phase
// and unlike the NPC one.
TEST_F(WorldPassTest, PlayerTurnsResumeAtTheNextPlayerAndGhostsLeaveTheRegistry) {
  HumLimit = 5;
  std::vector<ProbePlayer*> players;
  for (const char* n : {"A", "B", "C", "D"}) {
    auto* p = new ProbePlayer;
    p->sCharName = n;
    p->log = &turns;
    p->clock = &clock;
    p->cost = 3;
    p->dwRunTick = 0;
    // Without it a turn would stop at the notice step and Run would not be called.
    p->boNoticeConfirmed = 1;
    p->boOffLineMode = 1;
    UserEngine->PlayObjectList.AddObject(n, p);
    players.push_back(p);
  }
  UserEngine->ProcessHumans();
  EXPECT_EQ(take_turns(), (Names{"A", "B"}));
  EXPECT_EQ(UserEngine->PlayerCursor, 2);
  // The first turn logs the player on, and the kept-offline state ends.
  EXPECT_EQ(players[0]->logons, 1);
  EXPECT_EQ(players[0]->boLogonDone, 1);
  EXPECT_EQ(players[0]->boOffLineMode, 0);
  EXPECT_EQ(players[2]->logons, 0);

  // D becomes a ghost while still in the registry; the next pass takes it out when it gets there.
  players[3]->MakeGhost();
  UserEngine->ProcessHumans();
  EXPECT_EQ(take_turns(), Names{"C"});
  EXPECT_EQ(UserEngine->PlayerCursor, 0);
  EXPECT_EQ(UserEngine->PlayObjectList.Count(), 3);
  EXPECT_EQ(UserEngine->PlayObjectList.IndexOf("D"), -1);
  // The player is moved, not freed: it waits here until the delay is over.
  ASSERT_EQ(UserEngine->ClosedPlayerList.Count(), 1);
  EXPECT_EQ(players[3]->finalized, 1);
  // The tick is set anew when the player is closed, after C's 3 ms turn, so it is later than the
  // MakeGhost call.
  EXPECT_EQ(players[3]->dwGhostTick, clock.tick_ms());

  // A player whose notice is not confirmed only takes its notice step.
  players[0]->boNoticeConfirmed = 0;
  // Also long enough for B and C to be due again, while A takes just its notice step.
  clock.advance(300000);
  UserEngine->ProcessHumans();
  EXPECT_EQ(take_turns(), (Names{"B", "C"}));
  EXPECT_EQ(UserEngine->ClosedPlayerList.Count(), 1);  // not yet: the delay is counted from the ghost tick
  clock.advance(10);
  UserEngine->ProcessHumans();
  // players[3] is freed by now and must not be used any more.
  EXPECT_EQ(UserEngine->ClosedPlayerList.Count(), 0);
}

// Level decides the player lists and graduates the master list. C at level 29 is missing from the
// former yet leads the masters with 5, while D at 31 is in both.
TEST_F(WorldPassTest, RankingsHoldPlayersMastersAndHeroesHighestFirst) {
  struct P {
    const char* name;
    int level, job, graduates;
  };
  const P ps[] = {{"A", 35, 0, 0}, {"B", 40, 1, 0}, {"C", 29, 2, 5}, {"D", 31, 2, 3}, {"E", 100, 0, 0}};
  for (const P& p : ps) {
    auto* player = new TPlayObject;
    player->sCharName = p.name;
    player->WAbility.Level = static_cast<uint16_t>(p.level);
    player->btJob = static_cast<uint8_t>(p.job);
    player->nGraduateCount = static_cast<uint16_t>(p.graduates);
    UserEngine->PlayObjectList.AddObject(p.name, player);
  }
  TAnimalObject hero, unflagged;
  hero.sCharName = "Hero";
  hero.WAbility.Level = 20;
  hero.btJob = 2;
  auto* b = static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(1));
  b->MyHero = &hero;
  // Both the pointer and the flag are needed for a hero to be ranked; the next line sets a pointer
  // without the flag, and that hero stays out.
  b->boHasHero = 1;
  static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(0))->MyHero = &unflagged;  // no has-hero flag

  UserEngine->RefreshRankings();
  // Each entry's text is the ranked number, and its object is the record with the name.
  auto names = [](const TSStringList& list) {
    Names out;
    for (int i = 0; i < list.Count(); ++i)
      out.push_back(list[i] + ":" + static_cast<const TRankedName*>(list.Objects(i))->sName.str());
    return out;
  };
  const auto& r = UserEngine->Rankings;
  // The order is by number, not by text: as strings, "40" would come before "100" in a descending
  // list.
  EXPECT_EQ(names(r[RANK_ALL]), (Names{"100:E", "40:B", "35:A", "31:D"}));
  EXPECT_EQ(names(r[RANK_WARRIOR]), (Names{"100:E", "35:A"}));
  EXPECT_EQ(names(r[RANK_WIZARD]), Names{"40:B"});
  EXPECT_EQ(names(r[RANK_TAOIST]), Names{"31:D"});
  EXPECT_EQ(names(r[RANK_MASTER]), (Names{"5:C", "3:D"}));
  ASSERT_EQ(r[RANK_HERO].Count(), 1);
  EXPECT_EQ(r[RANK_HERO][0], "20");
  // A hero is listed under its owner's name and its own, with a carriage return between them.
  EXPECT_EQ(static_cast<const TRankedHero*>(r[RANK_HERO].Objects(0))->sName.str(), "B\rHero");
  // Since several lists point at one record, it must be freed through one of them alone.
  EXPECT_EQ(r[RANK_HERO_TAOIST].Objects(0), r[RANK_HERO].Objects(0));  // the job lists share the records
  EXPECT_EQ(r[RANK_HERO_WARRIOR].Count(), 0);
  EXPECT_EQ(r[RANK_WIZARD].Objects(0), r[RANK_ALL].Objects(1));

  // A rebuild starts afresh; the world pass rebuilds once a minute.
  static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(4))->WAbility.Level = 10;
  // At exactly a minute nothing is rebuilt: the four old entries remain although E has already
  // dropped to level 10.
  clock.advance(60000);
  UserEngine->ProcessData();
  EXPECT_EQ(r[RANK_ALL].Count(), 4);
  clock.advance(1);
  UserEngine->ProcessData();
  EXPECT_EQ(names(r[RANK_ALL]), (Names{"40:B", "35:A", "31:D"}));
  EXPECT_EQ(UserEngine->RankingTick, clock.tick_ms());
}

// The rate is in tenths, so 15 means 1.5 times. Halves go to the even number: 1 player gives 1.5,
// shown as 2, but 3 players give 4.5, shown as 4.
TEST_F(WorldPassTest, TheOnlineCountIsScaledByTheRateAndRounded) {
  Config.boSendOnlineCount = true;
  Config.nSendOnlineCountRate = 15;
  struct Case {
    int players;
    const char* shown;
  };
  for (const Case& c : {Case{1, "2"}, Case{3, "4"}, Case{10, "15"}}) {
    // A new engine starts with no players and a fresh interval, so the cases do not affect each
    // other.
    delete UserEngine;
    UserEngine = new TUserEngine;
    for (int i = 0; i < c.players; ++i)
      UserEngine->PlayObjectList.AddObject("P" + std::to_string(i), new TPlayObject);
    auto* first = static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(0));
    clock.advance(300000);
    UserEngine->ProcessData();
    EXPECT_EQ(first->MsgCount(), 0) << c.players;  // not at exactly the interval
    clock.advance(1);
    UserEngine->ProcessData();
    const auto msgs = drain(first);
    ASSERT_EQ(msgs.size(), 1u) << c.players;
    EXPECT_EQ(msgs[0].wIdent, RM_SYSMESSAGE);
    EXPECT_EQ(msgs[0].sText, Config.sSysMsgPreFix + "当前在线人数: "_gbk + c.shown);
  }
  // With the switch off, passing the interval again sends nothing.
  Config.boSendOnlineCount = false;
  clock.advance(300001);
  UserEngine->ProcessData();
  EXPECT_EQ(static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(0))->MsgCount(), 0);
}

// Puts a small map with two doors in the map manager and a live player two cells from the first
// door, whose messages serve as the record of what was announced.
class DoorTest : public WorldPassTest {
protected:
  DoorTest() {
    // The last argument is the door's number: cells with the same number next to each other form
    // one door with one state.
    MapFileImage image(50, 50);
    image.set(10, 10, CELL_OPEN, 1);
    image.set(11, 10, CELL_OPEN, 1);  // the two halves of one door
    image.set(30, 30, CELL_OPEN, 2);
    auto envir = load_image(image);
    // An ASSERT cannot be used in a constructor, as it returns from the function with a void
    // return.
    EXPECT_TRUE(envir);
    map = envir.get();
    MapManager = new TMapManager;
    // The manager owns the map from here on; map is a plain pointer, valid until the destructor
    // deletes the manager.
    MapManager->Add(envir.release());
    place(&player, map, 10, 12);
  }
  ~DoorTest() override {
    delete MapManager;
    MapManager = nullptr;
  }
  // Reading empties the player's queue, so each call shows just what was sent since the last one.
  std::vector<std::pair<uint16_t, std::pair<int, int>>> seen() {
    std::vector<std::pair<uint16_t, std::pair<int, int>>> out;
    for (const auto& m : drain(&player)) out.push_back({m.wIdent, {m.nParam1, m.nParam2}});
    return out;
  }

  WorkDir dir;
  TEnvirnoment* map = nullptr;
  TPlayObject player;
};

using DoorSeen = std::vector<std::pair<uint16_t, std::pair<int, int>>>;

// A refused opening returns false and sends nothing. The reasons covered are a door already open,
// a cell without a door, no map and a locked door.
TEST_F(DoorTest, ADoorOpensOnceAndALockedOneNever) {
  EXPECT_TRUE(UserEngine->OpenDoor(map, 10, 10));
  EXPECT_EQ(seen(), (DoorSeen{{RM_DOOROPEN, {10, 10}}}));
  EXPECT_FALSE(UserEngine->OpenDoor(map, 10, 10));
  EXPECT_FALSE(UserEngine->OpenDoor(map, 11, 10));  // its other half shares the state
  EXPECT_FALSE(UserEngine->OpenDoor(map, 12, 10));  // no door there
  EXPECT_FALSE(UserEngine->OpenDoor(nullptr, 10, 10));
  map->DoorAt(30, 30)->State->boLocked = 1;
  EXPECT_FALSE(UserEngine->OpenDoor(map, 30, 30));
  EXPECT_EQ(map->DoorAt(30, 30)->State->boOpened, 0);
  EXPECT_TRUE(seen().empty());
  EXPECT_FALSE(UserEngine->CloseDoor(map, map->DoorAt(30, 30)));  // closed already
  EXPECT_FALSE(UserEngine->CloseDoor(map, nullptr));
}

// Opened through its second half, the door is announced as closed once and at 10,10, its first
// cell.
TEST_F(DoorTest, AnOpenDoorGroupIsClosedOnceAfterFiveSeconds) {
  ASSERT_TRUE(UserEngine->OpenDoor(map, 11, 10));
  // Throws away the opening notice so that the checks below see the closing alone.
  seen();
  clock.advance(5000);
  UserEngine->ProcessData();
  EXPECT_TRUE(seen().empty());  // open for exactly five seconds
  // 5500 ms after the opening the door is old enough, but the last door step ran at 5000, exactly
  // 500 ms ago. One more millisecond lets the step run.
  clock.advance(500);
  UserEngine->ProcessData();
  EXPECT_TRUE(seen().empty());  // the door step comes only more than 500 ms after the last
  clock.advance(1);
  UserEngine->ProcessData();
  EXPECT_EQ(seen(), (DoorSeen{{RM_DOORCLOSE, {10, 10}}}));
  EXPECT_EQ(map->DoorAt(11, 10)->State->boOpened, 0);
  // A direct call does not wait for the interval, so the silence shows there is nothing left to
  // close.
  UserEngine->AutoCloseDoors();
  EXPECT_TRUE(seen().empty());
}

// The range is a square of 12 cells each way: the player 12 away on both axes hears the door
// though it is about 17 cells off in a straight line, and the one 13 away on a single axis does
// not.
TEST_F(DoorTest, DoorNoticesReachOnlyLivePlayersAround) {
  TPlayObject far, ghost;
  TAnimalObject monster;
  place(&far, map, 10, 23);  // 13 cells away
  place(&ghost, map, 9, 10);
  place(&monster, map, 12, 11);
  ghost.boGhost = 1;
  TPlayObject edge;
  place(&edge, map, 22, 22);  // 12 cells on both axes
  UserEngine->OpenDoor(map, 10, 10);
  EXPECT_EQ(far.MsgCount(), 0);
  EXPECT_EQ(ghost.MsgCount(), 0);
  EXPECT_EQ(monster.MsgCount(), 0);
  EXPECT_EQ(edge.MsgCount(), 1);
}

TEST_F(WorldPassTest, EventGroupsAreFreedWhenEmptyOverOrTooOld) {
  TEnvirnoment* map = make_map();
  // Groups start at the current tick and point at actors that live on the test's stack; they do
  // not own them.
  auto make_group = [&](int64_t duration, std::vector<TBaseObject*> members) {
    auto group = std::make_unique<TEventGroup>();
    group->dwStartTick = clock.tick_ms();
    group->dwTime = duration;
    for (TBaseObject* m : members) group->Members.push_back(m);
    UserEngine->EventGroupList.push_back(std::move(group));
  };
  TAnimalObject held, held2, dead, released;
  held.boHolySeize = held2.boHolySeize = dead.boHolySeize = 1;
  dead.boDeath = 1;
  // Its own duration is far longer than the test, so if it closes, the sweep has closed it.
  TEvent curtain(map, 5, 5, 4, 1000000, true);
  ASSERT_EQ(curtain.boVisible, 1);
  make_group(500000, {&held, &dead});          // outlives its duration only up to the age limit
  // The group knows its events by id and not by pointer.
  UserEngine->EventGroupList.back()->Events[0] = curtain.Ident();
  make_group(500000, {&released, &dead});      // nobody held any more
  make_group(1000, {&held2});                  // its duration passes
  // The second group loses both members, one not held and one dead, and goes at once. The first
  // keeps its one held member and stays.
  UserEngine->SweepEventGroups();
  ASSERT_EQ(UserEngine->EventGroupList.size(), 2u);
  EXPECT_EQ(UserEngine->EventGroupList[0]->Members.size(), 1u);  // the dead member dropped
  // One past the third group's 1000 ms. Freeing a group also releases the members it still holds,
  // so held2 is let go.
  clock.advance(1001);
  UserEngine->SweepEventGroups();
  ASSERT_EQ(UserEngine->EventGroupList.size(), 1u);
  EXPECT_EQ(held.boHolySeize, 1);
  EXPECT_EQ(held2.boHolySeize, 0);
  // Brings the age of the first group to exactly 180000 ms, which is still allowed; the next
  // millisecond ends it long before its own 500000 are over.
  clock.advance(180000 - 1001);
  UserEngine->SweepEventGroups();
  EXPECT_EQ(UserEngine->EventGroupList.size(), 1u);
  clock.advance(1);
  UserEngine->SweepEventGroups();
  EXPECT_TRUE(UserEngine->EventGroupList.empty());
  EXPECT_EQ(curtain.boVisible, 0);  // closed and off its cell
  EXPECT_EQ(map->EventAt(5, 5), nullptr);
  EXPECT_EQ(held.boHolySeize, 0);  // set free with the curtain
}

TEST_F(WorldPassTest, HousekeepingLogsTheCountsAndTellsTheLoginServer) {
  auto* kept = new TPlayObject;
  kept->boOffLineMode = 1;
  UserEngine->PlayObjectList.AddObject("Kept", kept);
  UserEngine->PlayObjectList.AddObject("Live", new TPlayObject);
  // An entry without an object: it counts towards a total but not as a player.
  UserEngine->ExtraPlayerList.AddObject("Extra", nullptr);
  std::vector<int> reported;
  int hooked = 0, saves = 0;
  UserEngine->Links.ReportUserCount = [&](int n) { reported.push_back(n); };
  UserEngine->Links.SaveCastles = [&] { ++saves; };
  // The hook is set from a lambda without captures, so the counter has to be reached through a
  // static. It is assigned separately because a static initializer runs just once, and a repeated
  // run would keep a stale address.
  static int* hook_calls = nullptr;
  hook_calls = &hooked;
  UserEngineHooks.UserEngineRun = [](TUserEngine*) {
    ++*hook_calls;
    throw std::runtime_error("plug-in");
  };
  // Exactly ten seconds is too early for the report, but the hook runs with this call already.
  clock.advance(10000);
  UserEngine->Run();
  // Clears the global hooks, so neither the later Run calls nor other tests meet the throwing one.
  UserEngineHooks = {};
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(hooked, 1);  // its failure stays inside it, and is logged
  const auto failure = TakeMainLog();
  ASSERT_EQ(failure.size(), 1u);
  EXPECT_NE(failure[0].find("[Exception] plug-in an unknown module: UserEngineRun: plug-in"), std::string::npos);
  clock.advance(1);
  UserEngine->Run();
  // The kept-offline player is included in the reported number, the extra entry is not.
  EXPECT_EQ(reported, std::vector<int>{2});
  EXPECT_TRUE(TakeMainLog().empty());
  // Takes the total to exactly 600000 ms since the start; the castles are saved one millisecond
  // later.
  clock.advance(600000 - 10001);
  UserEngine->Run();
  EXPECT_EQ(saves, 0);
  clock.advance(1);
  UserEngine->Run();
  EXPECT_EQ(saves, 1);
  const auto log = TakeMainLog();
  ASSERT_EQ(log.size(), 2u);
  // The 3 is the two players plus the extra entry.
  EXPECT_NE(log[0].find("在线数: (2/1) 3"_gbk), std::string::npos);
  EXPECT_NE(log[1].find("在线数: 3"_gbk), std::string::npos);
  EXPECT_EQ(UserEngine->RunTick, clock.tick_ms());
}

}  // namespace
