// The request client against the scripted database server: what each request sends, what each
// reply must hold to be taken, the wait and its time-out, the counters.
#include "links/db_client.h"

#include "db_fixture.h"
#include "platform/gbk.h"

namespace {

// The base constructor has already started the server and connected the socket when client is
// built, so each test starts with a working link, query id 1 and counters at 0.
class DBClientTest : public DBLinkTest {
protected:
  // The call blocks on a thread of its own while this one pumps the socket. With step 0 the fake
  // clock stands still, so a test that expects a time-out must pass a step.
  bool load(const std::string& account, const std::string& name, THumanRcd& rcd, int64_t step = 0,
            TDBAccountCheck check = TDBAccountCheck::Required) {
    return on_db_thread([&] { return client.DBLoadHumanRcd(account, name, "10.0.0.9", 77, rcd, check); }, step);
  }
  bool save(const std::string& account, const std::string& name, const THumanRcd& rcd, bool hero = false,
            int64_t step = 0) {
    // The session number 55 comes back as nId in the save test; hero decides whether the request
    // goes out as 1011 instead of 1010.
    return on_db_thread([&] { return client.DBSaveHumanRcd(account, name, 55, rcd, hero); }, step);
  }

  TDBClient client{socket};
};

TEST_F(DBClientTest, QueryIdsRunUpTo32766ThenStartAgainAtOne) {
  EXPECT_EQ(client.NextQueryId(), 1);
  EXPECT_EQ(client.NextQueryId(), 2);
  // Jumps to just below the end of the range: the next id is 32766, and the one after it is 1, not
  // 0, which DBQueryIdOf returns for text that is no id.
  client.nQueryId = 32765;
  EXPECT_EQ(client.NextQueryId(), 32766);
  EXPECT_EQ(client.NextQueryId(), 1);
}

TEST_F(DBClientTest, ALoadSendsItsRequestAndTakesTheRecord) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1", 1234)));
  THumanRcd rcd;
  ASSERT_TRUE(load("acc1", "Alice", rcd));
  EXPECT_EQ(rcd.nGold, 1234);
  EXPECT_EQ(client.nLoadHumanCount, 1);
  EXPECT_EQ(client.FailCount(), 0);
  const auto sent = db.requests_of(1000);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].sound);
  EXPECT_EQ(sent[0].query_id, 1);
  // A load leaves nId in the header at 0 and carries its session number in the request body,
  // whereas a save puts it in nId.
  EXPECT_EQ(sent[0].msg.nId, 0);
  EXPECT_EQ(sent[0].account, "acc1");
  EXPECT_EQ(sent[0].name, "Alice");
  EXPECT_EQ(sent[0].address, "10.0.0.9");
  EXPECT_EQ(sent[0].session, 77);
}

TEST_F(DBClientTest, ARecordWithoutAnAccountIsTakenForAnyAccount) {
  db.put("Nobody", bytes_of(record_of("Nobody", "")));
  THumanRcd rcd;
  // The comparison is on here, since check defaults to Required; an empty account in the record
  // counts as a match.
  EXPECT_TRUE(load("whoever", "Nobody", rcd));
}

TEST_F(DBClientTest, EveryLoadCheckRefusesAndLeavesAZeroedRecord) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1", 99)));
  db.put("Mask", bytes_of(record_of("Alice", "acc1", 99)));  // stored under a name that is not its own
  struct Case {
    const char* name;
    std::optional<Fault> fault;
    std::string account, character;
  } cases[] = {
      {"the reply names another character", Fault::OtherName, "acc1", "Alice"},
      {"the record is one character short", Fault::ShortRecord, "acc1", "Alice"},
      {"the record belongs to another account", Fault::OtherAccount, "acc1", "Alice"},
      {"the reply says no", Fault::WrongRecog, "acc1", "Alice"},
      {"the record is another character's", std::nullopt, "acc1", "Mask"},
      {"the record names another account than asked", std::nullopt, "acc2", "Alice"},
      {"the character is unknown", std::nullopt, "acc1", "Ghost"},
  };
  for (const Case& c : cases) {
    // A fault is armed for one load request only, so it cannot leak into the next case. The cases
    // without one fail on the stored data: Mask holds Alice's record, acc2 is not acc1, and Ghost
    // was never put.
    if (c.fault) db.fault_next(*c.fault, 1, 1000);
    // Starts from junk, because a refused load must clear the caller's record and not merely leave
    // it alone; comparing the encodings covers every encoded field at once.
    THumanRcd rcd = record_of("junk", "junk", 5);
    EXPECT_FALSE(load(c.account, c.character, rcd)) << c.name;
    EXPECT_EQ(EncodeHumanRcd(rcd), EncodeHumanRcd(THumanRcd{})) << c.name;
  }
  // The link itself is sound: each of them was a good reply.
  EXPECT_EQ(client.FailCount(), 0);
  // Refused loads are counted as well: seven cases, seven loads.
  EXPECT_EQ(client.nLoadHumanCount, 7);
  EXPECT_TRUE(logged("[RunDB] loaded record belongs to another character or account"));
}

TEST_F(DBClientTest, AGoldChangeLoadsWithoutTheAccountComparison) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1", 10)));
  THumanRcd rcd;
  // Account "1" is what a gold change sends. It differs from acc1, so the default check refuses
  // the very record that the Skipped load below takes.
  EXPECT_FALSE(load("1", "Alice", rcd));
  EXPECT_TRUE(load("1", "Alice", rcd, 0, TDBAccountCheck::Skipped));
  EXPECT_EQ(rcd.nGold, 10);
  // The name must still be the record's own.
  db.fault_next(Fault::OtherName, 1, 1000);
  EXPECT_FALSE(load("1", "Alice", rcd, 0, TDBAccountCheck::Skipped));
}

TEST_F(DBClientTest, ADamagedCheckIsIgnoredUntilTheTimeOut) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1")));
  db.fault_next(Fault::WrongCheck, 1, 1000);
  ClearLogQueues();
  THumanRcd rcd;
  const int64_t start = clock.tick_ms();
  // At 20 fake milliseconds a round, the 5000 of the time-out pass after about 250 rounds.
  EXPECT_FALSE(load("acc1", "Alice", rcd, 20));
  EXPECT_GT(clock.tick_ms() - start, 5000);
  EXPECT_EQ(client.FailCount(), 1);
  EXPECT_EQ(client.nLastTimeOutKind, DB_TIMEOUT_LOAD);
  // A reply with a damaged check is not counted as refused; that counter moves for a reply to
  // another query, as the next two tests show.
  EXPECT_EQ(client.nRefusedCount, 0);
  EXPECT_GT(client.nMaxWaitTime, 5000);
  EXPECT_TRUE(logged("[RunDB] 读取人物数据超时..."_gbk));
  // A good reply resets the failure counter.
  EXPECT_TRUE(load("acc1", "Alice", rcd));
  EXPECT_EQ(client.FailCount(), 0);
}

TEST_F(DBClientTest, ALateReplyForAnEarlierQueryIsIgnoredAndTheCurrentOneTaken) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1", 1)));
  db.put("Bob", bytes_of(record_of("Bob", "acc2", 2)));
  // Two answers are held, Alice's and then Bob's, so that both can be released while only Bob's is
  // awaited.
  db.fault_next(Fault::Hold, 2, 1000);
  THumanRcd rcd;
  EXPECT_FALSE(load("acc1", "Alice", rcd, 20));  // its answer is held past the time-out
  EXPECT_EQ(client.FailCount(), 1);
  EXPECT_EQ(client.nLastTimeOutKind, DB_TIMEOUT_LOAD);
  // The next request is on its way when the earlier answer comes, then its own.
  auto bob = std::async(std::launch::async, [&] { return client.DBLoadHumanRcd("acc2", "Bob", "a", 1, rcd); });
  // Both answers must be in hand before the release; otherwise Bob's load could finish without
  // ever meeting the late one.
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 2; }));
  db.release_held();
  while (bob.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) pump();
  EXPECT_TRUE(bob.get());
  EXPECT_EQ(rcd.nGold, 2);
  // The one refused reply is Alice's, which carries query id 1 while Bob's load waits for 2.
  EXPECT_EQ(client.nRefusedCount, 1);
  EXPECT_EQ(client.FailCount(), 0);
}

TEST_F(DBClientTest, AStaleReplyInTheSameWriteIsSkipped) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1", 3)));
  db.fault_next(Fault::StaleFirst, 1, 1000);
  THumanRcd rcd;
  EXPECT_TRUE(load("acc1", "Alice", rcd));
  EXPECT_EQ(rcd.nGold, 3);
  // A refused reply does not end the wait: it is counted, and the good one behind it is still
  // taken.
  EXPECT_EQ(client.nRefusedCount, 1);
}

TEST_F(DBClientTest, AReplySplitAcrossWritesIsWaitedFor) {
  db.put("Alice", bytes_of(record_of("Alice", "acc1", 4)));
  db.fault_next(Fault::Split, 1, 1000);
  THumanRcd rcd;
  // The clock does not move here, so the first part alone can neither finish the load nor time it
  // out.
  EXPECT_TRUE(load("acc1", "Alice", rcd));
  EXPECT_EQ(rcd.nGold, 4);
}

TEST_F(DBClientTest, ASaveSendsAccountNameAndRecordAndCountsOnlyPlayers) {
  const THumanRcd rcd = record_of("Alice", "acc1", 700);
  EXPECT_TRUE(save("acc1", "Alice", rcd));
  EXPECT_EQ(client.nSaveHumanCount, 1);
  // The hero's save succeeds but leaves the player counter at 1; it is found under 1011 below, not
  // among the 1010 requests.
  EXPECT_TRUE(save("acc1", "Hero", record_of("Hero", "acc1"), true));
  EXPECT_EQ(client.nSaveHumanCount, 1);
  const auto saves = db.requests_of(1010);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].sound);
  EXPECT_EQ(saves[0].msg.nId, 55);
  EXPECT_EQ(saves[0].account, "acc1");
  EXPECT_EQ(saves[0].name, "Alice");
  EXPECT_EQ(saves[0].record, bytes_of(rcd));
  ASSERT_EQ(db.requests_of(1011).size(), 1u);
  EXPECT_EQ(stored_gold("Alice"), 700);
}

TEST_F(DBClientTest, ASaveAnsweredWithNidZeroFails) {
  db.fault_next(Fault::WrongRecog, 1, 1010);
  EXPECT_FALSE(save("acc1", "Alice", record_of("Alice", "acc1")));
  // A refusal is an answer, so the save is not counted but the link keeps its failure count of 0;
  // a time-out would raise it.
  EXPECT_EQ(client.nSaveHumanCount, 0);
  EXPECT_EQ(client.FailCount(), 0);
}

TEST_F(DBClientTest, ASaveWithoutAnswerTimesOutAsASave) {
  db.fault_next(Fault::NoReply, 1, 1010);
  ClearLogQueues();
  EXPECT_FALSE(save("acc1", "Alice", record_of("Alice", "acc1"), false, 20));
  EXPECT_EQ(client.nLastTimeOutKind, DB_TIMEOUT_SAVE);
  EXPECT_TRUE(logged("[RunDB] 保存人物数据超时..."_gbk));
}

TEST_F(DBClientTest, HeroRequestsLoadCreateAndDelete) {
  db.put("Hero", bytes_of(record_of("Hero", "acc1", 8)));
  THumanRcd rcd;
  EXPECT_TRUE(on_db_thread([&] { return client.DBLoadHumanRcdEx("acc1", "Hero", "a", 1, rcd); }));
  EXPECT_EQ(rcd.nGold, 8);
  db.set_create_result(2);
  // The server's result number is handed through as it is, here 2, where the load and the delete
  // only give true or false.
  EXPECT_EQ(on_db_thread([&] { return client.DBQueryCount("Newbie", "Newbie/1/0"); }), 2);
  ASSERT_EQ(db.requests_of(1003).size(), 1u);
  EXPECT_EQ(db.requests_of(1003)[0].text, "Newbie/1/0");
  EXPECT_TRUE(on_db_thread([&] { return client.DBQueryCheck("acc1", "Hero", "a", 1); }));
  EXPECT_FALSE(db.record("Hero"));
  // The first call removed the record, so the same request now fails.
  EXPECT_FALSE(on_db_thread([&] { return client.DBQueryCheck("acc1", "Hero", "a", 1); }));
}

TEST_F(DBClientTest, NothingIsSentWhileTheSocketIsClosed) {
  // The fixture's reconnect is off by default, so pump does not open the socket again during the
  // load.
  socket.Close();
  THumanRcd rcd;
  EXPECT_FALSE(load("acc1", "Alice", rcd, 50));
  EXPECT_EQ(db.request_count(), 0u);
  // An attempt that could send nothing still counts as a failure of the link.
  EXPECT_EQ(client.FailCount(), 1);
}

}  // namespace
