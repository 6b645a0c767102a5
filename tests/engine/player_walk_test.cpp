// The player walk of the world pass: a ghost saved once with its hero and its session closed by
// gate session index, the budget looked at after ghosts too, periodic saves and the busy save
// queue, line notices with their colours, closed players freed only without a pending save, the
// step codes of the failure lines and the pass counters.
#include <stdexcept>

#include "engine/entry_fixture.h"
#include "platform/gbk.h"
#include "shared/envir_lists.h"

namespace {

// A player that notes what the walk asks of it, and may spend time or fail on a step.
struct WalkPlayer : TPlayObject {
  std::vector<std::string>* log = nullptr;
  FakeClock* clock = nullptr;
  int64_t finalize_cost = 0;
  int64_t run_cost = 0;
  std::string fails;  // "run", "finalize", "notice", "logon"
  std::vector<TProcessMessage> lines;
  int runs = 0;

  void Run() override {
    ++runs;
    if (log) log->push_back(sCharName.str());
    if (clock) clock->advance(run_cost);
    if (fails == "run") throw std::runtime_error("run broke");
    TPlayObject::Run();
  }
  void Finalize() override {
    if (log) log->push_back("finalize " + sCharName.str());
    if (clock) clock->advance(finalize_cost);
    if (fails == "finalize") throw std::runtime_error("finalize broke");
    TPlayObject::Finalize();
  }
  void RunNotice() override {
    if (fails == "notice") throw std::runtime_error("notice broke");
    TPlayObject::RunNotice();
  }
  void UserLogon() override {
    if (fails == "logon") throw std::runtime_error("logon broke");
    TPlayObject::UserLogon();
  }
  bool Operate(TProcessMessage& msg) override {
    if (msg.wIdent == RM_SYSMESSAGE) lines.push_back(std::move(msg));
    return true;
  }
};

class PlayerWalkTest : public EntryTest {
protected:
  WalkPlayer* walker(const std::string& name, int x = 10, int y = 10) {
    auto* p = new WalkPlayer;
    p->sCharName = name;
    p->sAccount = "acc";
    p->nSelectID = 55;
    p->nSocket = 40;
    p->wGateSessionIdx = 41;
    p->nGateIdx = 2;
    p->boNoticeConfirmed = 1;
    p->boLogonDone = 1;
    p->dwRunTick = 0;
    make_alive(p);
    p->log = &turns;
    p->clock = &clock;
    place(p, town, x, y);
    UserEngine->PlayObjectList.AddObject(name, p);
    return p;
  }
  // Gives every player a due turn again and runs the player phase.
  void pass() {
    for (int i = 0; i < UserEngine->PlayObjectList.Count(); ++i)
      static_cast<TPlayObject*>(UserEngine->PlayObjectList.Objects(i))->dwRunTick = 0;
    UserEngine->ProcessHumans();
  }
  std::vector<std::string> take_turns() { return std::exchange(turns, {}); }

  std::vector<std::string> turns;
};

using Names = std::vector<std::string>;

TEST_F(PlayerWalkTest, AGhostIsSavedOnceWithItsHeroAndItsSessionClosedByItsGateSessionIndex) {
  WalkPlayer* p = walker("Walker", 17, 18);
  p->nGold = 300;
  p->WAbility.HP = 33;
  TestHero hero;
  hero.sCharName = "Buddy";
  p->MyHero = &hero;
  p->MakeGhost();
  pass();
  EXPECT_EQ(UserEngine->PlayObjectList.Count(), 0);
  ASSERT_EQ(UserEngine->ClosedPlayerList.Count(), 1);
  EXPECT_EQ(take_turns(), Names{"finalize Walker"});
  EXPECT_FALSE(stands_on(p, town, 17, 18));
  const auto saves = front.PendingSaves();
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].sCharName.str(), "Walker");
  EXPECT_EQ(saves[0].sAccount.str(), "acc");
  EXPECT_EQ(saves[0].nSessionNo, 55);
  EXPECT_TRUE(saves[0].PlayObject.is(p));
  EXPECT_FALSE(saves[0].boIsHero);
  EXPECT_EQ(saves[0].HumanRcd.sMapName.str(), "town");
  EXPECT_EQ(saves[0].HumanRcd.nCurrX, 17);
  EXPECT_EQ(saves[0].HumanRcd.nCurrY, 18);
  EXPECT_EQ(saves[0].HumanRcd.wHP, 33);
  EXPECT_EQ(saves[1].sCharName.str(), "Buddy");
  EXPECT_TRUE(saves[1].boIsHero);
  EXPECT_TRUE(saves[1].PlayObject.is(p));
  EXPECT_EQ(saves[1].HumanRcd.btHeroMark, 1);
  EXPECT_EQ(gates.calls, (std::vector<GateCall>{{"close", 2, 40, 41}}));
  // Gone from the walk, it is never saved again.
  p->nGold = 999;
  clock.advance(Config.nSaveHumanRcdTime + 1);
  pass();
  EXPECT_EQ(front.PendingSaves()[0].HumanRcd.nGold, 300);
}

TEST_F(PlayerWalkTest, AHeroWhoseRecordCannotBeFilledIsNotSavedAndTheLogSaysSo) {
  rules.fill_heroes = false;
  WalkPlayer* p = walker("Walker");
  TestHero hero;
  hero.sCharName = "Buddy";
  p->MyHero = &hero;
  p->MakeGhost();
  pass();
  const auto saves = front.PendingSaves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_FALSE(saves[0].boIsHero);
  EXPECT_TRUE(logged("the hero Buddy of Walker is not saved: its record could not be filled"));
}

TEST_F(PlayerWalkTest, ThePlayersBudgetIsLookedAtAfterEachGhostAndTheOrderOfTurnsStays) {
  HumLimit = 5;
  for (const char* n : {"A", "B", "C", "D", "E"}) {
    WalkPlayer* p = walker(n);
    p->finalize_cost = 2;
    p->MakeGhost();
  }
  walker("F");
  pass();
  EXPECT_EQ(take_turns(), (Names{"finalize A", "finalize B", "finalize C"}));
  EXPECT_EQ(UserEngine->PlayerCursor, 0);  // the next player moved into the place of the last ghost
  pass();
  EXPECT_EQ(take_turns(), (Names{"finalize D", "finalize E", "F"}));
  EXPECT_EQ(UserEngine->PlayObjectList.Count(), 1);
}

TEST_F(PlayerWalkTest, PlayersAreSavedEverySaveIntervalUnlessTheSaveQueueIsBusy) {
  Config.nSaveHumanRcdTime = 1000;
  WalkPlayer* p = walker("Walker");
  p->dwSaveRcdTick = clock.tick_ms();
  clock.advance(1000);
  pass();
  EXPECT_TRUE(front.PendingSaves().empty());  // not at exactly the interval
  clock.advance(1);
  pass();
  ASSERT_EQ(front.PendingSaves().size(), 1u);
  EXPECT_FALSE(front.PendingSaves()[0].boIsHero);
  EXPECT_EQ(p->dwSaveRcdTick, clock.tick_ms());
  // With 2000 saves waiting nobody is saved in that pass; the save comes once the queue drains.
  for (int i = 1; i < TFrontEngine::kSaveQueueBusy; ++i) front.QueueSave(save_of("a" + std::to_string(i), "c"));
  p->nGold = 12345;
  clock.advance(1001);
  pass();
  EXPECT_NE(front.PendingSaves()[0].HumanRcd.nGold, 12345);
  EXPECT_NE(p->dwSaveRcdTick, clock.tick_ms());
  EXPECT_EQ(p->runs, 3);  // the turn itself goes on
}

TEST_F(PlayerWalkTest, LineNoticesComeInTurnWithTheColourTheirFirstLetterPicks) {
  Config.btRedMsgFColor = 10;
  Config.btGreenMsgFColor = 20;
  Config.btBlueMsgFColor = 30;
  Config.nLineNoticeColor = 1;
  {
    ScopedLock guard(LineNoticeList.lock());
    for (const char* line : {"BBlue for <$USERNAME>", "GGreen", "RRed", "Plain"}) LineNoticeList.Add(line);
  }
  WalkPlayer* p = walker("Walker");
  std::vector<std::pair<std::string, int32_t>> seen;
  for (int i = 0; i < 5; ++i) {
    clock.advance(Config.nShowLineNoticeTime + 1);
    pass();
    for (const TProcessMessage& m : std::exchange(p->lines, {})) seen.emplace_back(m.sText, m.nParam1);
    pass();  // nothing more until the next interval
    EXPECT_TRUE(p->lines.empty()) << i;
  }
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, int32_t>>{
                      {"Blue for Walker", 30}, {"Green", 20}, {"Red", 10}, {"Plain", 20}, {"Blue for Walker", 30}}));
  ScopedLock guard(LineNoticeList.lock());
  LineNoticeList.Clear();
}

TEST_F(PlayerWalkTest, AClosedPlayerIsFreedOnlyOnceNoSaveOfItIsPending) {
  TDBSocket other_socket{loop};
  TFrontEngine elsewhere{other_socket, loop};
  WalkPlayer* kept = walker("Kept");
  WalkPlayer* freed = walker("Freed");
  const ObjectId kept_id = kept->Ident(), freed_id = freed->Ident();
  // Freed's save goes to another queue; Kept's stays pending in the one the engine looks at.
  FrontEngine = &elsewhere;
  freed->MakeGhost();
  pass();
  FrontEngine = &front;
  kept->MakeGhost();
  pass();
  ASSERT_EQ(UserEngine->ClosedPlayerList.Count(), 2);
  ASSERT_TRUE(front.SavePendingFor(kept_id));
  clock.advance(Config.nHumanFreeDelayTime + 1);
  UserEngine->ProcessHumans();
  EXPECT_EQ(find_actor(freed_id), nullptr);
  UserEngine->ProcessHumans();
  ASSERT_EQ(UserEngine->ClosedPlayerList.Count(), 1);  // looked at again on every pass
  EXPECT_NE(find_actor(kept_id), nullptr);
  // Once its save is done it goes.
  TDBSocket empty_socket{loop};
  TFrontEngine drained{empty_socket, loop};
  FrontEngine = &drained;
  UserEngine->ProcessHumans();
  EXPECT_EQ(UserEngine->ClosedPlayerList.Count(), 0);
  EXPECT_EQ(find_actor(kept_id), nullptr);
  FrontEngine = &front;
}

TEST_F(PlayerWalkTest, FailuresNameTheStepTheTurnReached) {
  struct Case {
    const char* fails;
    bool ghost, confirmed, logged_on;
    const char* line;
  } cases[] = {
      {"notice", false, false, true, "[Exception] TUserEngine::ProcessHumans RunNotice"},
      {"logon", false, true, false, "[Exception] TUserEngine::ProcessHumans Human.Operate Code: 10"},
      {"run", false, true, true, "[Exception] TUserEngine::ProcessHumans Human.Operate Code: 14"},
      {"finalize", true, true, true, "[Exception] TUserEngine::ProcessHumans Human.Finalize Code: 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fails);
    log_lines.clear();
    WalkPlayer* p = walker(c.fails);
    p->fails = c.fails;
    p->boNoticeConfirmed = c.confirmed;
    p->boLogonDone = c.logged_on;
    if (c.ghost) p->MakeGhost();
    pass();
    EXPECT_TRUE(logged(c.line));
    EXPECT_TRUE(logged(std::string(c.fails) + " broke"));
    // A failing player keeps its place; a failing ghost still leaves and is saved.
    EXPECT_EQ(UserEngine->PlayObjectList.IndexOf(c.fails) >= 0, !c.ghost);
    if (c.ghost) {
      EXPECT_TRUE(front.IsSaving("acc", c.fails));
    }
  }
}

TEST_F(PlayerWalkTest, ThePassCountersCountPassesUntilARoundIsComplete) {
  WorldPassCounters = {};
  HumLimit = 5;
  for (const char* n : {"A", "B", "C"}) walker(n)->run_cost = 3;
  UserEngine->HumanRoundTick = clock.tick_ms();
  const int64_t round_start = clock.tick_ms();
  pass();
  EXPECT_EQ(take_turns(), (Names{"A", "B"}));
  EXPECT_EQ(UserEngine->PlayerCursor, 2);
  EXPECT_EQ(UserEngine->PlayerPassCount, 1);
  EXPECT_EQ(WorldPassCounters.nHumanPassCount, 1);
  EXPECT_EQ(WorldPassCounters.nHumanPhaseTime, 6);
  UserEngine->ProcessHumans();
  EXPECT_EQ(take_turns(), Names{"C"});
  EXPECT_EQ(UserEngine->PlayerCursor, 0);
  EXPECT_EQ(WorldPassCounters.nHumanPassCount, 2);  // published, then the count restarts
  EXPECT_EQ(UserEngine->PlayerPassCount, 0);
  EXPECT_EQ(WorldPassCounters.nHumanRoundTime, clock.tick_ms() - round_start);
  EXPECT_EQ(WorldPassCounters.nHumanRoundMaxTime, 9);
  EXPECT_GE(WorldPassCounters.nHumanPhaseMaxTime, 6);
}

}  // namespace
