// The demo as a newcomer runs it: the server with the stand-in peers and a crowd of scripted
// players on a scratch copy of the sample world, on ports the system picks. Every character
// enters, steps are answered, each character's save is stored when the crowd leaves, the run
// ends with status 0 and leaves nothing running; a second run finds the characters where the
// file of the first left them. Beneath it, the database stand-in's file: what a save stored is
// there before the save is answered, a file that cannot take a save answers it as refused, and
// a damaged file is refused whole and left as it was.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "peers/peer_wait.h"
#include "peers/record_file.h"
#include "peers/scripted_db_server.h"
#include "platform/file_io.h"
#include "server_process.h"
#include "shared/human_rcd.h"
#include "support/work_dir.h"

#ifdef KORVANE_DEMO

namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordFile = "DemoCharacters.dat";
// A run's start, its time and its close, under a sanitizer on a loaded machine.
constexpr int kRunMs = 240000;

struct CrowdSummary {
  int characters = 0, logins = 0, steps = 0, saves = 0;
};

// The line the demo ends the crowd's part with, when every character was saved.
std::optional<CrowdSummary> summary_in(const std::string& output) {
  static const std::regex line(
      R"(the crowd left: (\d+) characters entered, (\d+) logins \(\d+ refused\), (\d+) steps answered )"
      R"(\(\d+ refused\), (\d+) saves stored, every character saved)");
  std::smatch m;
  if (!std::regex_search(output, m, line)) return std::nullopt;
  return CrowdSummary{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

// Processes other than the test's own whose working directory is inside the folder.
std::vector<std::string> processes_in(const std::string& folder) {
  std::vector<std::string> found;
  const std::string root = fs::weakly_canonical(folder).string();
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string pid = e.path().filename().string();
    if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const fs::path cwd = fs::read_symlink(e.path() / "cwd", ec);
    if (!ec && cwd.string().rfind(root, 0) == 0) found.push_back(pid);
  }
  return found;
}

bool process_gone(pid_t pid, int timeout_ms) {
  return peers::poll_until([] {}, {}, [pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, timeout_ms, -1);
}

peers::RecordStore records_of(const WorkDir& world) {
  const std::optional<std::string> bytes = read_file(world.file(kRecordFile));
  if (!bytes) return {};
  return peers::parse_record_file(*bytes).value_or(peers::RecordStore{});
}

class DemoTest : public ::testing::Test {
protected:
  std::unique_ptr<ServerProcess> start_demo(int players, int seconds, const std::string& ports = "0") {
    return std::make_unique<ServerProcess>(
        world.path(),
        std::vector<std::string>{"--folder", world.path(), "--server", server_program(), "--players",
                                 std::to_string(players), "--seconds", std::to_string(seconds), "--ports", ports},
        std::vector<std::string>{}, KORVANE_DEMO);
  }
  // The server's process id, once the demo said it.
  pid_t server_pid_of(const ServerProcess& demo) {
    std::smatch m;
    const std::string out = demo.output();
    if (std::regex_search(out, m, std::regex(R"(as process (\d+))"))) server_pid = std::stoi(m[1]);
    return server_pid;
  }
  // Runs the demo to its end; its output.
  std::string run_demo(int players, int seconds, std::optional<int>& status) {
    const std::unique_ptr<ServerProcess> demo = start_demo(players, seconds);
    status = demo->wait_exit(kRunMs);
    server_pid_of(*demo);
    return demo->output();
  }
  // Nothing the demo started runs any more.
  void expect_nothing_left() {
    ASSERT_GT(server_pid, 0);
    EXPECT_TRUE(process_gone(server_pid, 5000));
    EXPECT_EQ(processes_in(world.path()), std::vector<std::string>{});
  }

  std::string server_output() const { return world.read("korvane-output.txt"); }

  WorkDir world{WorkDir::Contents::SampleWorld};
  pid_t server_pid = 0;
};

TEST_F(DemoTest, FivePlayersLiveTwentySecondsAreAllSavedAndNothingIsLeftRunning) {
  std::optional<int> status;
  const std::string out = run_demo(5, 20, status);
  EXPECT_EQ(status, 0) << out << server_output();
  const std::optional<CrowdSummary> crowd = summary_in(out);
  ASSERT_TRUE(crowd) << out;
  EXPECT_EQ(crowd->characters, 5) << out;
  EXPECT_GE(crowd->logins, 5) << out;
  EXPECT_GT(crowd->steps, 0) << out;
  EXPECT_GE(crowd->saves, crowd->logins) << out;
  EXPECT_NE(out.find("the server closed with status 0"), std::string::npos) << out;
  // It said where the console is, and the server's own log shows the gate and its close.
  EXPECT_NE(out.find("Web console: http://127.0.0.1:"), std::string::npos) << out;
  EXPECT_NE(server_output().find("游戏网关端口(127.0.0.1:"), std::string::npos);

  expect_nothing_left();

  // Each character's record is in the folder's file, as the world saved it: in the town.
  const peers::RecordStore records = records_of(world);
  ASSERT_EQ(records.size(), 5u);
  for (int i = 1; i <= 5; ++i) {
    const auto it = records.find("Demo" + std::to_string(i));
    ASSERT_NE(it, records.end()) << i;
    THumanRcd rcd;
    ASSERT_TRUE(DecodeHumanRcd(it->second, rcd));
    EXPECT_EQ(rcd.sMapName.str(), "0") << i;
    EXPECT_EQ(rcd.sAccount.str(), "demo" + std::to_string(i));
  }
}

class DemoSignalTest : public DemoTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoSignalTest, LogsTheCrowdOutWaitsForTheirSavesClosesTheServerAndLeavesNothingRunning) {
  const std::unique_ptr<ServerProcess> demo = start_demo(3, 0);
  ASSERT_TRUE(demo->wait_output("crowd: 3 of 3 in the world", kRunMs)) << demo->output() << server_output();
  server_pid_of(*demo);
  demo->signal(GetParam());
  EXPECT_EQ(demo->wait_exit(kRunMs), 0) << demo->output() << server_output();
  const std::string out = demo->output();
  EXPECT_NE(out.find("stopping: the crowd logs out"), std::string::npos) << out;
  const std::optional<CrowdSummary> crowd = summary_in(out);
  ASSERT_TRUE(crowd) << out;
  EXPECT_EQ(crowd->characters, 3);
  EXPECT_GE(crowd->saves, 3);
  // The server closed in order after the crowd's saves.
  EXPECT_LT(out.find("every character saved"), out.find("the server closed with status 0")) << out;
  expect_nothing_left();
}

INSTANTIATE_TEST_SUITE_P(Signals, DemoSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

TEST_F(DemoTest, AServerThatEndsByItselfEndsTheDemoWithAClearLineAndStatusOne) {
  const std::unique_ptr<ServerProcess> demo = start_demo(2, 0);
  ASSERT_TRUE(demo->wait_output("crowd: 2 of 2 in the world", kRunMs)) << demo->output() << server_output();
  ASSERT_GT(server_pid_of(*demo), 0);
  ::kill(server_pid, SIGKILL);
  EXPECT_EQ(demo->wait_exit(kRunMs), 1) << demo->output();
  EXPECT_NE(demo->output().find("the server ended by itself with status 137"), std::string::npos) << demo->output();
  expect_nothing_left();
}

TEST_F(DemoTest, AStandInThatCannotListenEndsTheDemoWithAClearLineBeforeTheServerStarts) {
  // The database stand-in listens one above the base port.
  int taken = 0;
  const int fd = peers::listen_loopback(0, 1, &taken);
  ASSERT_GE(fd, 0);
  const std::unique_ptr<ServerProcess> demo = start_demo(2, 5, std::to_string(taken - 1));
  EXPECT_EQ(demo->wait_exit(kRunMs), 1) << demo->output();
  ::close(fd);
  const std::string out = demo->output();
  EXPECT_NE(out.find("the database stand-in cannot listen on 127.0.0.1:" + std::to_string(taken) +
                     ": Address already in use"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Korvane runs in"), std::string::npos) << out;
}

TEST_F(DemoTest, ASecondRunFindsTheCharactersWhereTheFileOfTheFirstLeftThem) {
  std::optional<int> status;
  std::string out = run_demo(2, 5, status);
  ASSERT_EQ(status, 0) << out << server_output();
  peers::RecordStore records = records_of(world);
  ASSERT_EQ(records.size(), 2u);
  // Demo1 is moved to the town's north-east, far from the start point its crowd walks around.
  THumanRcd rcd;
  ASSERT_TRUE(DecodeHumanRcd(records["Demo1"], rcd));
  rcd.nCurrX = 30;
  rcd.nCurrY = 8;
  records["Demo1"] = EncodeHumanRcd(rcd);
  ASSERT_TRUE(write_file_atomic(world.file(kRecordFile), peers::record_file_bytes(records)));

  out = run_demo(2, 5, status);
  ASSERT_EQ(status, 0) << out << server_output();
  EXPECT_NE(out.find("2 characters kept in " + world.file(kRecordFile) + " (0 new)"), std::string::npos) << out;
  const std::optional<CrowdSummary> crowd = summary_in(out);
  ASSERT_TRUE(crowd) << out;
  EXPECT_EQ(crowd->characters, 2);
  records = records_of(world);
  ASSERT_TRUE(DecodeHumanRcd(records["Demo1"], rcd));
  // It walked at most a few cells from where it entered.
  EXPECT_EQ(rcd.sMapName.str(), "0");
  EXPECT_LE(std::abs(rcd.nCurrX - 30), 6) << rcd.nCurrX;
  EXPECT_LE(std::abs(rcd.nCurrY - 8), 6) << rcd.nCurrY;
}

TEST_F(DemoTest, ADamagedCharacterFileStopsTheDemoBeforeAnythingStartsAndIsLeftAsItWas) {
  const std::string damaged = "not a file of characters";
  world.write(kRecordFile, damaged);
  std::optional<int> status;
  const std::string out = run_demo(2, 5, status);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("holds no character records"), std::string::npos) << out;
  EXPECT_EQ(out.find("Korvane runs in"), std::string::npos) << out;
  EXPECT_EQ(world.read(kRecordFile), damaged);
}

TEST_F(DemoTest, AWrongOptionIsRefusedWithTheUsageAndStatusTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--players", "0"}, {"--players", "many"}, {"--ports", "80"}, {"--seconds"}, {"--colour", "red"}}) {
    std::vector<std::string> all{"--folder", world.path(), "--server", server_program()};
    all.insert(all.end(), args.begin(), args.end());
    ServerProcess demo(world.path(), all, {}, KORVANE_DEMO);
    EXPECT_EQ(demo.wait_exit(30000), 2) << args[0];
    EXPECT_NE(demo.output().find("usage: korvane-demo"), std::string::npos) << demo.output();
  }
  EXPECT_FALSE(fs::exists(world.file(kRecordFile)));
}

// --- The database stand-in's file ---

// One connection to a database stand-in that sends a save as the world does and reads the answer.
class DBLink {
public:
  explicit DBLink(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~DBLink() { ::close(fd_); }
  bool connected() const { return connected_; }

  // The nId of the answer to a save of the record (-1: no answer).
  int32_t save(int32_t query_id, const std::string& account, const std::string& name, const std::string& record) {
    const std::string data = EncodeDefMsg(MakeDefMsg(1010, 1, 0, 0, 0)) + EncodeString(account) + "/" +
                             EncodeString(name) + "/" + EncodeBuffer(record.data(), static_cast<int>(record.size()));
    const std::string frame = peers::db_frame(query_id, data);
    if (::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return -1;
    std::string reply;
    char buf[4096];
    while (reply.find('!') == std::string::npos) {
      timeval tv{10, 0};
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return -1;
      reply.append(buf, static_cast<size_t>(n));
    }
    const size_t slash = reply.find('/');
    if (slash == std::string::npos || reply.size() < slash + 17) return -1;
    return DecodeDefMsg(std::string_view(reply).substr(slash + 1, 16)).nId;
  }

private:
  int fd_ = -1;
  bool connected_ = false;
};

std::string record_with_gold(const std::string& name, int32_t gold) { return peers::make_record(name, "acc", gold); }

// A database stand-in on a file of its own, which holds Hero with 10 gold.
class DemoRecordFile : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(db->keep_records_in(path));
    ASSERT_TRUE(db->start());
    ASSERT_TRUE(db->put_character("acc", "Hero", 10));
    link = std::make_unique<DBLink>(db->port());
    ASSERT_TRUE(link->connected());
  }

  WorkDir dir;
  const std::string path = dir.file("records.dat");
  std::unique_ptr<peers::ScriptedDBServer> db = std::make_unique<peers::ScriptedDBServer>();
  std::unique_ptr<DBLink> link;
};

TEST_F(DemoRecordFile, ASaveIsInTheFileBeforeItsAnswerAndANewStandInOnTheFileHasIt) {
  ASSERT_EQ(link->save(1, "acc", "Hero", record_with_gold("Hero", 777)), 1);
  // Answered: the file holds it already.
  const peers::RecordStore on_file = peers::parse_record_file(read_file(path).value_or("")).value_or(peers::RecordStore{});
  ASSERT_EQ(on_file.count("Hero"), 1u);
  EXPECT_EQ(peers::record_gold(on_file.at("Hero")), 777);
  EXPECT_EQ(db->saves_stored("Hero"), 1);
  link.reset();
  db.reset();

  peers::ScriptedDBServer again;
  std::string why;
  ASSERT_TRUE(again.keep_records_in(path, &why)) << why;
  ASSERT_TRUE(again.record("Hero"));
  EXPECT_EQ(peers::record_gold(*again.record("Hero")), 777);
  EXPECT_EQ(again.stored_count(), 1u);
  // Only the file itself is left in the folder: no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(DemoRecordFile, ASaveTheFileCannotTakeIsAnsweredAsRefusedAndTheOldRecordStays) {
  // The file's place becomes a folder: nothing can be renamed over it.
  fs::remove(path);
  fs::create_directories(path + "/in-the-way");
  EXPECT_EQ(link->save(1, "acc", "Hero", record_with_gold("Hero", 777)), 0);
  EXPECT_EQ(peers::record_gold(db->record("Hero").value_or("")), 10);
  EXPECT_EQ(db->saves_stored(), 0);
  EXPECT_EQ(db->file_failures(), 1);
  EXPECT_NE(db->last_file_failure().find(path), std::string::npos) << db->last_file_failure();
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;  // from a sound file of two characters
  const char* reason;
};

class DemoRecordFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(DemoRecordFileDamage, IsRefusedWholeWithTheReasonAndLeftAsItWas) {
  const peers::RecordStore sound{{"Ann", peers::make_record("Ann", "a1")}, {"Bob", peers::make_record("Bob", "b1")}};
  const std::string bytes = GetParam().apply(peers::record_file_bytes(sound));
  std::string why;
  EXPECT_FALSE(peers::parse_record_file(bytes, &why));
  EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;

  WorkDir dir;
  dir.write("records.dat", bytes);
  peers::ScriptedDBServer db;
  ASSERT_TRUE(db.put_character("x", "Kept"));
  EXPECT_FALSE(db.keep_records_in(dir.file("records.dat"), &why));
  EXPECT_NE(why.find("holds no character records"), std::string::npos) << why;
  EXPECT_TRUE(db.record("Kept"));
  EXPECT_EQ(dir.read("records.dat"), bytes);
}

// The header is the first line; the count follows it; then Ann's entry (1 + 3 + record), Bob's.
size_t header_end(const std::string& bytes) { return bytes.find('\n') + 1; }

INSTANTIATE_TEST_SUITE_P(
    Files, DemoRecordFileDamage,
    ::testing::Values(
        Damage{"AnotherHeader", [](std::string b) { return "x" + b; }, "does not begin with"},
        Damage{"NoCount", [](std::string b) { return b.substr(0, header_end(b) + 2); }, "before the number"},
        Damage{"ACountPastTheEnd",
               [](std::string b) {
                 b[header_end(b)] = 3;
                 return b;
               },
               "ends inside character 3 of 3"},
        Damage{"ACutRecord", [](std::string b) { return b.substr(0, b.size() - 1); }, "ends inside character 2"},
        Damage{"ANameLengthPastTheEnd",
               [](std::string b) {
                 b[header_end(b) + 4 + 1 + 3 + peers::kRecordSize] = static_cast<char>(255);
                 return b;
               },
               "ends inside character 2 of 2"},
        Damage{"AnEmptyName",
               [](std::string b) {
                 // Ann's name is taken out and its length set to 0.
                 const size_t at = header_end(b) + 4;
                 b[at] = 0;
                 return b.erase(at + 1, 3);
               },
               "character 1 has no name"},
        Damage{"ARepeatedName",
               [](std::string b) {
                 const size_t bob = header_end(b) + 4 + 1 + 3 + peers::kRecordSize;
                 b.replace(bob + 1, 3, "Ann");
                 return b;
               },
               "Ann is in it twice"},
        Damage{"BytesLeftOver", [](std::string b) { return b + "zz"; }, "2 bytes follow"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DemoRecordFileNames, WritesAndReadsBackEveryNameItCanHoldAndLeavesOutTheOthers) {
  peers::RecordStore records{{"Ann", peers::make_record("Ann", "a1", 5)},
                             {std::string(255, 'n'), peers::make_record("long", "a2", 6)},
                             {std::string(256, 'm'), peers::make_record("longer", "a3", 7)},
                             {"", peers::make_record("", "a4", 8)}};
  const std::optional<peers::RecordStore> back = peers::parse_record_file(peers::record_file_bytes(records));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), 2u);
  EXPECT_EQ(back->at("Ann"), records.at("Ann"));
  EXPECT_EQ(back->at(std::string(255, 'n')), records.at(std::string(255, 'n')));
  EXPECT_TRUE(peers::parse_record_file(peers::record_file_bytes({})));
}

}  // namespace

#endif  // KORVANE_DEMO
