// Characters that an earlier run could not save, in their recovery files: once the database link
// stands they go back to the database server as saves, and each file moves to
// DBRecovery/restored/ when its save is stored; a file that cannot be read stays.
#include <filesystem>
#include <string>

#include "client_run.h"

namespace {

// A recovery file as the close writes it: the mark, the version, the hero flag, account and
// character (length-prefixed, 12 and 14), the session number, the failed attempts, a zero, then
// the 3164-byte record.
std::string recovery_file(const std::string& account, const std::string& name, const std::string& record) {
  auto short_string = [](const std::string& s, size_t width) {
    std::string out(1, static_cast<char>(s.size()));
    out += s;
    out.resize(width + 1, '\0');
    return out;
  };
  std::string out = "KVRC";
  out += std::string("\x01\x00", 2);
  out += '\0';
  out += short_string(account, 12);
  out += short_string(name, 14);
  out += std::string("\x39\x30\x00\x00", 4);  // session 12345
  out += std::string("\x03\x00\x00\x00", 4);  // three failed attempts
  out += '\0';
  return out + record;
}

class RecoveryTest : public ClientRun {};

TEST_F(RecoveryTest, RecoveryFilesAreSentBackAsSavesAndMovedOnceStored) {
  world.write("DBRecovery-acc-Hero.rcd", recovery_file("acc", "Hero", peers::make_record("Hero", "acc", 777)));
  world.write("DBRecovery-acc2-Second.rcd", recovery_file("acc2", "Second", peers::make_record("Second", "acc2", 55)));
  world.write("DBRecovery-bad-Broken.rcd", "not a recovery file");
  // The first save is not answered: it is tried again, and only then stored and moved.
  db.fault_next(peers::ScriptedDBServer::Fault::NoReply, 1, 1010);
  start_server();
  ASSERT_TRUE(db.wait_until([&] { return db.record("Hero") && db.record("Second"); }, kWaitMs)) << server->output();
  EXPECT_EQ(peers::record_gold(*db.record("Hero")), 777);
  EXPECT_EQ(peers::record_account(*db.record("Second")), "acc2");
  EXPECT_GE(db.request_count(1010), 3u);
  ASSERT_TRUE(server->wait_output("DBRecovery-acc-Hero.rcd: character Hero of account acc stored", kWaitMs))
      << server->output();
  ASSERT_TRUE(server->wait_output("DBRecovery-acc2-Second.rcd: character Second of account acc2 stored", kWaitMs));
  EXPECT_TRUE(std::filesystem::exists(world.file("DBRecovery/restored/DBRecovery-acc-Hero.rcd")));
  EXPECT_TRUE(std::filesystem::exists(world.file("DBRecovery/restored/DBRecovery-acc2-Second.rcd")));
  EXPECT_FALSE(std::filesystem::exists(world.file("DBRecovery-acc-Hero.rcd")));
  EXPECT_TRUE(server->wait_output("recovery file DBRecovery-bad-Broken.rcd is not restored: ", 5000));
  EXPECT_TRUE(std::filesystem::exists(world.file("DBRecovery-bad-Broken.rcd")));
  // The character enters with what its file held.
  peers::ScriptedClient hero(gate, login, db, {});
  ASSERT_TRUE(gate.connect(gate_port, "127.0.0.1", kWaitMs));
  ASSERT_TRUE(hero.enter(12345, kWaitMs)) << server->output();
  stop_server();
}

}  // namespace
