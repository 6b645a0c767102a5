// The database thread against the scripted database server: loads on their way to the login
// queue, saves that survive a failing database server, cancelled loads, gold changes, hero
// requests and the light phase.
#include "links/front_engine.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "db_fixture.h"
#include "gate/run_socket_stub.h"
#include "links/db_recovery.h"
#include "links/link_world.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/day_phase.h"

namespace {

// The world as the database thread sees it, recorded; the test says who is online.
class RecordingWorld : public LinkWorld {
public:
  // Takes ownership of the raw pointer. The lock is needed because the database thread adds here
  // while the test's thread counts.
  void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) override {
    std::lock_guard<std::mutex> lock(mu);
    opened.emplace_back(UserOpenInfo);
  }
  void QueueGoldChange(const TGoldChangeInfo& GoldChangeInfo) override {
    std::lock_guard<std::mutex> lock(mu);
    gold_reports.push_back(GoldChangeInfo);
  }
  // Tells whether the player is online. The hook runs with mu held, so it must not call back into
  // a method of this class that takes the lock; it may queue a save. The lookup then answers
  // false, as the player has just gone.
  bool FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) override {
    std::lock_guard<std::mutex> lock(mu);
    const std::pair<std::string, std::string> key{std::string(sAccount), std::string(sChrName)};
    // The player leaves as it is looked for: off the list, its save queued, in one step.
    if (leaves_when_looked_up && online.erase(key)) {
      leaves_when_looked_up(key.first, key.second);
      return false;
    }
    return online.count(key) > 0;
  }
  // Only notes the request; the player stays in online until the test removes it, so a test
  // decides when the leaving is done.
  void MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) override {
    std::lock_guard<std::mutex> lock(mu);
    soft_closed.emplace_back(sAccount, sChrName);
  }
  void SetSaveHandled(ObjectId PlayObject) override {
    std::lock_guard<std::mutex> lock(mu);
    saved.push_back(PlayObject);
  }
  // This and the next two are empty because no test here depends on them.
  TPlayObject* FindKeptPlayerByAccount(std::string_view) override { return nullptr; }
  void KickPlayerByName(std::string_view) override {}
  void MarkAccountExpired(std::string_view) override {}
  // Adds the change to the player's gold and returns the new total through nResult. For a name not
  // in the map nResult stays untouched, and NotOnline sends the change on to the stored record.
  TOnlineGold ChangeOnlineGold(std::string_view sChrName, int32_t nGold, int32_t& nResult) override {
    std::lock_guard<std::mutex> lock(mu);
    const auto it = online_gold.find(std::string(sChrName));
    if (it == online_gold.end()) return TOnlineGold::NotOnline;
    it->second += nGold;
    nResult = it->second;
    return TOnlineGold::Applied;
  }

  // The counting methods take the lock, so a test can poll them from pump_until while the database
  // thread is still adding.
  size_t opened_count() {
    std::lock_guard<std::mutex> lock(mu);
    return opened.size();
  }
  size_t gold_count() {
    std::lock_guard<std::mutex> lock(mu);
    return gold_reports.size();
  }
  size_t saved_count() {
    std::lock_guard<std::mutex> lock(mu);
    return saved.size();
  }

  std::mutex mu;
  std::vector<std::unique_ptr<TUserOpenInfo>> opened;
  std::vector<TGoldChangeInfo> gold_reports;
  std::set<std::pair<std::string, std::string>> online;
  std::vector<std::pair<std::string, std::string>> soft_closed;
  std::vector<ObjectId> saved;
  std::map<std::string, int32_t> online_gold;
  std::function<void(const std::string&, const std::string&)> leaves_when_looked_up;
};

// The gate link: the kicks and closes the database thread asks for.
using Session = std::tuple<int, int32_t, int32_t>;
// Both calls are kept as gate, socket and gate session, in that order, so a test can compare a
// whole session at once.
class RecordingGate : public RunSocketStub {
public:
  void SendKickToGate(int gate, int32_t socket, int32_t gate_session) override {
    kicks.emplace_back(gate, socket, gate_session);
  }
  void CloseUserSession(int gate, int32_t socket, int32_t gate_session) override {
    closes.emplace_back(gate, socket, gate_session);
  }
  std::vector<Session> kicks, closes;
};

// Builds a save as a leaving player would queue it. With player 0 no object is attached, and then
// no SetSaveHandled is expected for it.
std::unique_ptr<TSaveRcd> save_of(const std::string& account, const std::string& name, int32_t gold,
                                  ObjectId player = 0) {
  auto save = std::make_unique<TSaveRcd>();
  save->sAccount = account;
  save->sCharName = name;
  save->nSessionNo = 9;
  save->HumanRcd = record_of(name, account, gold);
  if (player) save->PlayObject = find_actor(player);
  return save;
}

class FrontEngineTest : public DBLinkTest {
protected:
  // The world, the gate and reconnecting are set before any test calls Resume, so the database
  // thread finds them from its first pass. Reconnecting lets pump open the socket again after the
  // server has dropped it.
  FrontEngineTest() {
    set_link_world(&world);
    RunSocket = &gate;
    reconnect = true;
  }
  // The thread ends first and the loop runs once more while world and gate are still set, because
  // work already queued may use them. Clearing the pointers earlier would leave that work with
  // null.
  ~FrontEngineTest() override {
    front.Terminate();
    loop.run_due();
    set_link_world(nullptr);
    RunSocket = nullptr;
  }

  // The fixed arguments reappear in the first login test: session number 7, client version
  // 20200101 and certificate flag 1. CancelLoad and the gate calls identify a login by gate index,
  // socket and gate session.
  void queue_login(const std::string& account, const std::string& name, int32_t socket = 33, int32_t gate_session = 4,
                   int gate_index = 0) {
    front.QueueLoad(account, name, "10.0.0.1", 7, 20200101, 1, 2, socket, gate_session, gate_index, 1);
  }
  // The character entered with this gold, after the database server was asked these requests.
  void expect_entered_with(int32_t gold, const std::vector<uint16_t>& requests) {
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(pump_until([&] { return world.opened_count() == 1; }));
    EXPECT_EQ(world.opened[0]->HumanRcd.nGold, gold);
    std::vector<uint16_t> idents;
    for (const auto& r : db.requests()) idents.push_back(r.msg.wIdent);
    // Compares the full list of requests in the order they reached the server, so an extra load or
    // a save sent too late fails as well.
    EXPECT_EQ(idents, requests);
  }
  // Counts the warnings since the start of the test, because log_lines keeps what was collected
  // before; callers compare two counts.
  int warnings() {
    collect_log();
    int n = 0;
    for (const std::string& l : log_lines)
      if (l.find("数据库服务器出现异常，请重新启动数据库服务器！！！"_gbk) != std::string::npos) ++n;
    return n;
  }

  RecordingWorld world;
  RecordingGate gate;
  // Declared last and therefore destroyed first, before the world and gate it reports to.
  TFrontEngine front{socket, loop};
};

TEST_F(FrontEngineTest, ALoginLoadPutsTheCharacterOnTheLoginQueue) {
  db.put_character("acc1", "Alice", 500);
  front.Resume();
  queue_login("acc1", "Alice");
  ASSERT_TRUE(pump_until([&] { return world.opened_count() == 1; }));
  const TUserOpenInfo& open = *world.opened[0];
  EXPECT_EQ(open.sAccount.str(), "acc1");
  EXPECT_EQ(open.sCharName.str(), "Alice");
  EXPECT_EQ(open.HumanRcd.nGold, 500);
  EXPECT_EQ(open.LoadInfo.nSocket, 33);
  EXPECT_EQ(open.LoadInfo.nGateSessionIdx, 4);
  EXPECT_EQ(open.LoadInfo.nSessionNo, 7);
  EXPECT_EQ(open.LoadInfo.nClientVersion, 20200101);
  EXPECT_EQ(open.LoadInfo.btCertFlag, 1);
  // Tells a login from a hero request, which comes through the same queue with 1 here.
  EXPECT_EQ(open.LoadInfo.boReload, 0);
  const auto sent = db.requests_of(1000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].address, "10.0.0.1");
  EXPECT_EQ(sent[0].session, 7);
  EXPECT_EQ(front.LoadQueueCount(), 0);
}

TEST_F(FrontEngineTest, AFailedLoginLoadKicksAndClosesItsSession) {
  front.Resume();
  // No record is stored under this name, so the load is refused; gate index 2 checks that the
  // session is told on its own gate and not on gate 0.
  queue_login("acc1", "Nobody", 33, 4, 2);
  ASSERT_TRUE(pump_until([&] { return !gate.closes.empty(); }));
  EXPECT_EQ(gate.kicks, std::vector<Session>{Session(2, 33, 4)});
  EXPECT_EQ(gate.closes, std::vector<Session>{Session(2, 33, 4)});
  // A failed load must not leave a half-filled entry on the login queue.
  EXPECT_EQ(world.opened_count(), 0u);
}

TEST_F(FrontEngineTest, ALoginWaitsForThePendingSaveOfItsCharacter) {
  db.put_character("acc1", "Alice", 100);
  db.fault_next(Fault::Hold, 1, 1010);
  // Save and login are both queued before the thread runs, so its first pass already finds them
  // together.
  front.QueueSave(save_of("acc1", "Alice", 900));
  queue_login("acc1", "Alice");
  front.Resume();
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  EXPECT_TRUE(front.IsSaving("acc1", "Alice"));
  pump_for(100);
  // The save has been sent but not answered. A load now could fetch the old record with 100 gold,
  // so none may go out.
  EXPECT_EQ(db.request_count(1000), 0u);
  db.release_held();
  expect_entered_with(900, {1010, 1000});
}

TEST_F(FrontEngineTest, ALoginWhileItsPlayerLeavesWaitsForTheLeavingSave) {
  db.put_character("acc1", "Alice", 100);
  world.online.insert({"acc1", "Alice"});
  // Runs on the database thread in the middle of its lookup. The save queue was empty when the
  // login came up and has an entry when the lookup returns false, so a check made only before the
  // lookup would miss it and load the 100 gold.
  world.leaves_when_looked_up = [&](const std::string& account, const std::string& name) {
    front.QueueSave(save_of(account, name, 900));
  };
  front.Resume();
  queue_login("acc1", "Alice");
  expect_entered_with(900, {1010, 1000});
}

TEST_F(FrontEngineTest, ASaveQueuedWhileTheRecordIsOnItsWayIsStoredAndTheRecordLoadedAgain) {
  db.put_character("acc1", "Alice", 100);
  db.fault_next(Fault::Hold, 1, 1000);
  front.Resume();
  queue_login("acc1", "Alice");
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  // The load has been sent and its answer, with 100 gold, is held; this save makes that answer out
  // of date.
  front.QueueSave(save_of("acc1", "Alice", 900));
  db.release_held();
  // The first record is thrown away: the save goes out, then a second load brings the 900.
  expect_entered_with(900, {1000, 1010, 1000});
  // Loading again is not a failed login, so the session must not be kicked.
  EXPECT_TRUE(gate.kicks.empty());
}

TEST_F(FrontEngineTest, ALoginOfACharacterStillInTheWorldAsksItToLeaveFirst) {
  db.put_character("acc1", "Alice");
  world.online.insert({"acc1", "Alice"});
  front.Resume();
  queue_login("acc1", "Alice");
  ASSERT_TRUE(pump_until([&] {
    std::lock_guard<std::mutex> lock(world.mu);
    return !world.soft_closed.empty();
  }));
  // While the player is still online the login neither asks the server nor enters.
  EXPECT_EQ(db.request_count(1000), 0u);
  EXPECT_EQ(world.opened_count(), 0u);
  {
    // The lock ends with this block: the database thread needs it for its next lookup, and holding
    // it while pumping would stop the login.
    std::lock_guard<std::mutex> lock(world.mu);
    EXPECT_EQ(world.soft_closed[0], std::make_pair(std::string("acc1"), std::string("Alice")));
    // Plays the player's leaving. The login was kept, not dropped, and goes through without being
    // queued again.
    world.online.clear();
  }
  ASSERT_TRUE(pump_until([&] { return world.opened_count() == 1; }));
}

// The thread is not resumed, so the loads stay in the queue for the count below.
TEST_F(FrontEngineTest, CancelLoadDropsTheLastWaitingLoadOfTheSession) {
  queue_login("acc1", "First", 5, 1);
  queue_login("acc1", "Second", 5, 1);
  queue_login("acc1", "Other", 5, 2);
  // First and Second both match gate 0, socket 5 and gate session 1, and only the later one goes;
  // Other differs in its gate session.
  front.CancelLoad(0, 5, 1);
  const auto left = front.PendingLoads();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].sCharName.str(), "First");
  EXPECT_EQ(left[1].sCharName.str(), "Other");
}

TEST_F(FrontEngineTest, CancelLoadReachesALoadTheThreadIsWorkingOn) {
  db.put_character("acc1", "Alice");
  db.put_character("acc2", "Bob");
  db.fault_next(Fault::Hold, 1, 1000);
  front.Resume();
  queue_login("acc1", "Alice", 5, 1);
  // An answer is held, so the load has left the waiting queue and the cancel has to reach it in
  // the thread's hands.
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  front.CancelLoad(0, 5, 1);
  db.release_held();
  // Bob is queued after Alice; once he has entered, her cancelled load has been dealt with.
  queue_login("acc2", "Bob", 6, 1);
  ASSERT_TRUE(pump_until([&] { return world.opened_count() == 1; }));
  EXPECT_EQ(world.opened[0]->sCharName.str(), "Bob");
  pump_for(50);
  EXPECT_EQ(world.opened_count(), 1u);
  // A cancelled load is dropped in silence, unlike a failed one, which kicks and closes its
  // session.
  EXPECT_TRUE(gate.kicks.empty());
  EXPECT_TRUE(gate.closes.empty());
}

TEST_F(FrontEngineTest, ASecondSaveBeforeTheFirstIsSentReplacesItsRecord) {
  EXPECT_FALSE(front.QueueSave(save_of("acc1", "Alice", 1)));
  // The result tells whether a waiting save was replaced. Account and name together form the key,
  // so the next call adds an entry although the name is the same.
  EXPECT_TRUE(front.QueueSave(save_of("acc1", "Alice", 2)));
  EXPECT_FALSE(front.QueueSave(save_of("acc2", "Alice", 3)));  // another account's character
  EXPECT_EQ(front.SaveQueueCount(), 2);
  front.Resume();
  ASSERT_TRUE(pump_until([&] { return front.SaveQueueEmpty(); }));
  const auto saves = db.requests_of(1010);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].account, "acc1");
  // Only the newer record was sent; the one with 1 gold never left the queue.
  EXPECT_EQ(record_gold(saves[0].record), 2);
  EXPECT_EQ(saves[1].account, "acc2");
}

TEST_F(FrontEngineTest, ASaveReplacedWhileOnItsWayIsSentAgainWithTheNewRecord) {
  db.fault_next(Fault::Hold, 1, 1010);
  front.Resume();
  front.QueueSave(save_of("acc1", "Alice", 1));
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  // The entry is still in the queue while its answer is awaited, so this counts as a replacement
  // as well.
  EXPECT_TRUE(front.QueueSave(save_of("acc1", "Alice", 2)));
  db.release_held();
  // The answer to the first record must not remove the entry, or the second record would be lost;
  // it has to be sent in a request of its own.
  ASSERT_TRUE(pump_until([&] { return db.request_count(1010) == 2 && front.SaveQueueEmpty(); }));
  EXPECT_EQ(stored_gold("Alice"), 2);
  EXPECT_FALSE(front.IsSaving("acc1", "Alice"));
}

TEST_F(FrontEngineTest, SavesWaitOutAnOutageAndAreAllStoredAfterTheReconnect) {
  front.Resume();
  db.stop();
  // Waits until this side has noticed the loss, so that the saves are queued against a closed
  // link.
  ASSERT_TRUE(pump_until([&] { return !socket.Connected(); }));
  TPlayObject a, b;
  front.QueueSave(save_of("acc1", "Alice", 11, a.Ident()));
  front.QueueSave(save_of("acc2", "Bob", 22, b.Ident()));
  auto hero = save_of("acc1", "Hero", 33);
  hero->boIsHero = true;
  front.QueueSave(std::move(hero));
  pump_for(300, 400);  // two minutes without a database server
  // Nothing was dropped during the outage, and no player may be told that its save is handled.
  EXPECT_EQ(front.SaveQueueCount(), 3);
  EXPECT_TRUE(front.IsSaving("acc1", "Alice"));
  EXPECT_TRUE(front.IsSaving("acc2", "Bob"));
  EXPECT_EQ(world.saved_count(), 0u);
  ASSERT_TRUE(db.start());
  ASSERT_TRUE(pump_until([&] { return front.SaveQueueEmpty(); }));
  EXPECT_EQ(stored_gold("Alice"), 11);
  EXPECT_EQ(stored_gold("Bob"), 22);
  EXPECT_EQ(stored_gold("Hero"), 33);
  // The notices can arrive after the queue is empty, hence a wait of their own. They are two and
  // not three, since the hero's save has no player attached.
  ASSERT_TRUE(pump_until([&] { return world.saved_count() == 2; }));
  std::lock_guard<std::mutex> lock(world.mu);
  // Compared as sets because the order of the notices does not matter.
  EXPECT_EQ(std::set<ObjectId>(world.saved.begin(), world.saved.end()),
            (std::set<ObjectId>{a.Ident(), b.Ident()}));
}

TEST_F(FrontEngineTest, ASaveCutOffByADisconnectIsTriedAgainFiveSecondsLater) {
  db.fault_next(Fault::DisconnectOnSave, 1, 1010);
  front.Resume();
  front.QueueSave(save_of("acc1", "Alice", 5));
  // Each round moves the fake clock by 10, so the 5 seconds pass in about 500 rounds; the limit of
  // 20000 only keeps a broken retry from running for ever.
  for (int i = 0; i < 20000 && !front.SaveQueueEmpty(); ++i) pump_for(1, 10);
  ASSERT_TRUE(front.SaveQueueEmpty());
  const auto saves = db.requests_of(1010);
  ASSERT_EQ(saves.size(), 2u);
  // The times are those of the fake clock, which the fixture gave to the server, so the gap does
  // not depend on how fast the machine is.
  EXPECT_GT(saves[1].at_ms - saves[0].at_ms, TFrontEngine::kSaveRetryInterval);
  EXPECT_EQ(stored_gold("Alice"), 5);
}

TEST_F(FrontEngineTest, AFailingLinkWarnsAtMostOnceASecondAndTheSaveIsKept) {
  // Each try waits a second for its reply; the next try may go 5 s after that failure.
  Config.nGetDBSockMsgTime = 1000;
  // The count is far above what the test can use up, so every save goes unanswered until the
  // faults are cleared.
  db.fault_next(Fault::NoReply, 100000, 1010);
  front.Resume();
  front.QueueSave(save_of("acc1", "Alice", 5));
  // Ten failed attempts at least 5 s apart, then another 20 s of failing.
  for (int i = 0; i < 40000 && front.Client().FailCount() < 10; ++i) pump_for(1, 10);
  ASSERT_GE(front.Client().FailCount(), 10);
  const int64_t from = clock.tick_ms();
  const int before = warnings();
  for (int i = 0; i < 2000; ++i) pump_for(1, 10);
  const int64_t seconds = (clock.tick_ms() - from) / 1000;
  // With 20 seconds gone, between 10 and 21 new warnings are accepted: the warning must go on
  // while the link fails, but not come with each pass of the thread.
  EXPECT_GE(warnings() - before, seconds / 2);
  EXPECT_LE(warnings() - before, seconds + 1);
  EXPECT_EQ(front.SaveQueueCount(), 1);
  const auto tries = db.requests_of(1010);
  // Ten failures came first, and 20 seconds at about 6 seconds a try add at least two more.
  ASSERT_GE(tries.size(), 12u);
  // The server notes a request when it reads it, which on a loaded machine can be some fake
  // milliseconds after it was sent; the gap between sends is the wait plus the retry interval.
  constexpr int64_t kReadLag = 700;
  // The smallest gap accepted is 5000 + 1000 - 700 = 5300 fake milliseconds, so a retry that
  // skipped its interval fails here.
  for (size_t i = 1; i < tries.size(); ++i)
    EXPECT_GT(tries[i].at_ms - tries[i - 1].at_ms, TFrontEngine::kSaveRetryInterval + 1000 - kReadLag) << i;
  // The database server answers again: the save goes and the link counts as sound.
  db.clear_faults();
  for (int i = 0; i < 20000 && !front.SaveQueueEmpty(); ++i) pump_for(1, 10);
  EXPECT_TRUE(front.SaveQueueEmpty());
  // The answered save sets the counter back to 0, which a mere end of the waiting would not do.
  EXPECT_EQ(front.Client().FailCount(), 0);
}

TEST_F(FrontEngineTest, ASaveTheConnectedServerKeepsRefusingGoesToItsRecoveryFileAndRefusesItsLogins) {
  db.put_character("acc1", "Alice", 100);
  // The server answers each save with a refusal, so the link is up and only the record is not
  // taken. That is what sets this case apart from an outage, where saves are kept without limit.
  db.fault_next(Fault::WrongRecog, 100000, 1010);
  TPlayObject player;
  front.Resume();
  front.QueueSave(save_of("acc1", "Alice", 900, player.Ident()));
  // At 200 a round one retry interval passes in about 25 rounds.
  for (int i = 0; i < 20000 && !front.SaveQueueEmpty(); ++i) pump_for(1, 200);
  ASSERT_TRUE(front.SaveQueueEmpty());
  // Exactly this many tries are made before the save is given up and written to its file.
  EXPECT_EQ(db.request_count(1010), static_cast<size_t>(TFrontEngine::kSaveRefusalLimit));
  EXPECT_EQ(front.UnsavedCount(), 1);
  EXPECT_FALSE(front.IsSaving("acc1", "Alice"));
  // The player is released although the database has no copy, since the file now holds the record.
  ASSERT_TRUE(pump_until([&] { return world.saved_count() == 1; }));
  EXPECT_EQ(world.saved[0], player.Ident());
  EXPECT_TRUE(logged("it is NOT in the database; its record is in DBRecovery-acc1-Alice.rcd"));
  const std::string file = dir.read("DBRecovery-acc1-Alice.rcd");
  ASSERT_EQ(file.size(), kDBRecoveryFileSize);
  THumanRcd kept;
  // The record follows a header of fixed size in the form the link itself uses, so the same
  // decoder reads it.
  ASSERT_TRUE(DecodeHumanRcd(file.substr(kDBRecoveryHeaderSize), kept));
  EXPECT_EQ(kept.nGold, 900);
  // The database's older record never enters the world: the login is told and closed.
  queue_login("acc1", "Alice", 33, 4, 1);
  ASSERT_TRUE(pump_until([&] { return !gate.closes.empty(); }));
  EXPECT_EQ(gate.kicks, std::vector<Session>{Session(1, 33, 4)});
  // The login is refused before any load is sent; loading would bring back the 100 gold and the
  // later 900 would be lost.
  EXPECT_EQ(db.request_count(1000), 0u);
  EXPECT_EQ(world.opened_count(), 0u);
  EXPECT_TRUE(logged("login of character Alice of account acc1 refused: its last record is in a recovery file"));
}

TEST_F(FrontEngineTest, TwoThousandPendingSavesMakeTheQueueBusy) {
  // The names differ, so no save replaces another and the count rises by one each time: the limit
  // is 2000 and this stops at 1999.
  for (int i = 0; i < TFrontEngine::kSaveQueueBusy - 1; ++i) front.QueueSave(save_of("acc", "C" + std::to_string(i), 0));
  EXPECT_FALSE(front.SaveQueueBusy());
  EXPECT_EQ(front.SaveQueueCount(), 1999);
  front.QueueSave(save_of("acc", "Last", 0));
  EXPECT_TRUE(front.SaveQueueBusy());
  front.Resume();
  // The queue stops being busy as soon as it is below the limit; it does not have to empty first.
  ASSERT_TRUE(pump_until([&] { return !front.SaveQueueBusy(); }, 10000));
}

TEST_F(FrontEngineTest, AGoldChangeForAnOfflineCharacterGoesThroughItsRecord) {
  db.put_character("acc1", "Alice", 100);
  front.Resume();
  front.QueueGoldChange("GM", "Alice", 50);
  ASSERT_TRUE(pump_until([&] { return world.gold_count() == 1; }));
  EXPECT_EQ(world.gold_reports[0].sGmName, "GM");
  // The report carries the change that was ordered, not the new total of 150.
  EXPECT_EQ(world.gold_reports[0].nGold, 50);
  EXPECT_EQ(stored_gold("Alice"), 150);
  const auto load = db.requests_of(1000);
  ASSERT_EQ(load.size(), 1u);
  // A gold change belongs to no login, so account, address and session are all sent as 1. The load
  // can therefore not compare accounts, and only the name protects against a wrong record.
  EXPECT_EQ(load[0].account, "1");
  EXPECT_EQ(load[0].address, "1");
  EXPECT_EQ(load[0].session, 1);
  const auto save = db.requests_of(1010);
  ASSERT_EQ(save.size(), 1u);
  EXPECT_EQ(save[0].account, "1");
  EXPECT_EQ(save[0].msg.nId, 1);
}

TEST_F(FrontEngineTest, AGoldChangeOutOfRangeOrForAnUnknownCharacterIsLoggedAndNotMade) {
  db.put_character("acc1", "Alice", 100);
  front.Resume();
  front.QueueGoldChange("GM", "Alice", -100);        // leaves exactly 0
  front.QueueGoldChange("GM", "Alice", 1999999900);  // reaches 2000000000
  front.QueueGoldChange("GM", "Nobody", 5);
  // All three are loaded before they are turned down, because the range can only be checked
  // against the gold in the record.
  ASSERT_TRUE(pump_until([&] { return db.request_count(1000) == 3 && front.GoldQueueCount() == 0; }));
  // A few more rounds give a wrong report or save the time to show up before their absence is
  // checked.
  pump_for(20);
  EXPECT_EQ(world.gold_count(), 0u);
  EXPECT_EQ(db.request_count(1010), 0u);
  EXPECT_EQ(stored_gold("Alice"), 100);
  EXPECT_TRUE(logged("gold change of -100 for Alice (ordered by GM) not made"));
  EXPECT_TRUE(logged("gold change of 1999999900 for Alice"));
  EXPECT_TRUE(logged("gold change of 5 for Nobody (ordered by GM) not made: the character could not be loaded"));
}

TEST_F(FrontEngineTest, AGoldChangeForAPlayerInTheWorldIsMadeOnThePlayer) {
  world.online_gold["Bob"] = 10;
  front.Resume();
  front.QueueGoldChange("GM", "Bob", 5);
  ASSERT_TRUE(pump_until([&] { return world.gold_count() == 1; }));
  EXPECT_EQ(world.online_gold["Bob"], 15);
  // The change is made in the world alone; Bob has no stored record here, so a load would have
  // failed.
  EXPECT_EQ(db.request_count(), 0u);
}

TEST_F(FrontEngineTest, AGoldChangeWaitsForThePendingSaveOfItsCharacter) {
  db.put_character("acc1", "Alice", 100);
  db.fault_next(Fault::Hold, 1, 1010);
  front.QueueSave(save_of("acc1", "Alice", 300));
  front.QueueGoldChange("GM", "Alice", 5);
  front.Resume();
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  pump_for(50);
  // The change must not be worked out from the stored 100 while the newer 300 is still on its way.
  EXPECT_EQ(db.request_count(1000), 0u);
  db.release_held();
  ASSERT_TRUE(pump_until([&] { return world.gold_count() == 1; }));
  // 300 + 5: the change was added to the saved record. A load ahead of the save would have given
  // 105, which the save would then have overwritten.
  EXPECT_EQ(stored_gold("Alice"), 305);
}

TEST_F(FrontEngineTest, HeroRequestsAnswerThroughTheLoginQueue) {
  db.put_character("acc9", "Hero", 42);
  db.set_create_result(2);
  TPlayObject player;
  player.sAccount = "acc9";
  player.nSocket = 17;
  player.nGateIdx = 1;
  player.wGateSessionIdx = 3;
  player.nSelectID = 99;
  // As the entry split the client's version 220020522.
  player.nSoftVersionDateEx = 200000000;
  // The two parts are added up again for the request: 200000000 + 20020522 = 220020522, as checked
  // below.
  player.nSoftVersionDate = 20020522;
  front.QueueReloadOfPlayer("Hero", "", 0, &player);
  // The flag is set on queueing, before the thread has run.
  EXPECT_EQ(player.boHeroRequestPending, 1);
  front.QueueReloadOfPlayer("Newbie", "Newbie/1/0", 1, &player);
  front.QueueReloadOfPlayer("Hero", "", 2, &player);
  // 7 is no known mode. It must still be answered, with -1, so that the player is not left
  // waiting.
  front.QueueReloadOfPlayer("Hero", "", 7, &player);
  front.Resume();
  ASSERT_TRUE(pump_until([&] { return world.opened_count() == 4; }));
  std::lock_guard<std::mutex> lock(world.mu);
  // In queue order: 1 for the loaded hero, 2 as the create result set above, 1 for the delete, -1
  // for the unknown mode.
  const int32_t expected[4] = {1, 2, 1, -1};
  for (size_t i = 0; i < 4; ++i) {
    const TUserOpenInfo& open = *world.opened[i];
    EXPECT_EQ(open.nResult, expected[i]) << i;
    EXPECT_EQ(open.LoadInfo.boReload, 1);
    EXPECT_EQ(open.LoadInfo.btReloadMode, i == 3 ? 7 : static_cast<int>(i));
    EXPECT_TRUE(open.LoadInfo.PlayObject.is(&player));
    EXPECT_EQ(open.LoadInfo.nSocket, 17);
    EXPECT_EQ(open.LoadInfo.nClientVersion, 220020522);
    EXPECT_EQ(open.sAccount.str(), "acc9");
  }
  EXPECT_EQ(world.opened[0]->HumanRcd.nGold, 42);
  // The delete request carries the player's nSelectID as its session number.
  EXPECT_EQ(db.requests_of(1004).at(0).session, 99);
  // The load came before the delete in the queue, so it still found the 42 gold; now the record is
  // gone.
  EXPECT_FALSE(db.record("Hero"));
}

TEST(DayPhase, TheHourGivesTheLightPhaseTwiceADay) {
  // The two halves of the day are not alike: hour 3 still gives 3 while hour 15 already gives 0,
  // so taking the hour modulo 12 would be wrong.
  const std::pair<int, int32_t> cases[] = {{0, 3}, {3, 3}, {4, 0}, {11, 2}, {12, 3}, {14, 3}, {15, 0}, {23, 2},
                                           {5, 1}, {10, 1}, {16, 1}, {22, 1}};
  for (const auto& [hour, phase] : cases) EXPECT_EQ(DayPhaseOfHour(hour), phase) << hour;
}

TEST_F(FrontEngineTest, EveryPassSetsTheLightPhaseFromTheWallClock) {
  // No work is queued, so the phase has to be set by an idle pass too.
  front.Resume();
  struct Case {
    int hour, minute;
    int32_t phase;
  } cases[] = {{14, 30, 3}, {15, 0, 0}, {23, 59, 2}, {9, 0, 1}};
  for (const Case& c : cases) {
    // Each case has another phase than the one before it, so the wait can only end once a pass has
    // read the new time. 14:30 still belongs to hour 14, and the phase changes at 15:00.
    clock.set_now(EncodeDateTime({2024, 5, 1, c.hour, c.minute, 0, 0}));
    EXPECT_TRUE(pump_until([&] { return LightPhase == c.phase; })) << c.hour << ":" << c.minute;
  }
}

}  // namespace
