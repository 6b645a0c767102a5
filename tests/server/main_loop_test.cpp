// The main loop and its timers: the pass counter, the gate listener's life, the world-pass
// sweeps, the periodic saves and the reconnect of the database-server socket.
#include <netinet/in.h>

#include <filesystem>

#include "frm_main_fixture.h"
#include "gate/run_socket.h"
#include "gate/run_socket_stub.h"
#include "links/server_links.h"
#include "shared/server_lists.h"
#include "shared/storage.h"

namespace {

// Drives the whole main loop on a simulated clock and checks what its timers do: counting passes,
// opening and closing the gate port, sweeping, saving and reconnecting. Sockets are real, so after
// advancing the clock the tests also pump until the system has delivered the event. Fakes for the
// gate link and the message client are put into the globals RunSocket and FrmMsgClient before
// start-up, and settings are written before start(). Log lines reach the view with the 2-second
// flush, which is why many checks follow an advance of 2100 ms.
bool can_connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// Gate link that counts the calls it gets. It keeps the accepted sockets, so that connections stay
// open until CloseAllGate drops them.
class FakeRunSocket : public RunSocketStub {
public:
  void GateConnected(boost::asio::ip::tcp::socket socket) override {
    ++connected;
    sockets.push_back(std::move(socket));
  }
  void CloseAllGate() override {
    ++close_all;
    sockets.clear();
  }
  void Run() override { ++runs; }
  // Reports one slot whose values all differ, so that a swapped column in the status grid would
  // show.
  std::vector<TGateSlotStatus> GateSlots() const override {
    TGateSlotStatus s;
    s.nSlot = 3;
    s.sAddr = "10.1.1.1";
    s.nPort = 7200;
    s.nSendMsgCount = 4;
    s.nSendsPerSec = 5;
    s.nSendRemainCount = 6;
    s.nSendBytesPerSec = 2048;
    s.nUserCount = 7;
    s.nUserListCount = 9;
    return {s};
  }
  int connected = 0, close_all = 0, runs = 0;
  std::vector<boost::asio::ip::tcp::socket> sockets;
};

TEST_F(FrmMainTest, LoopCountsItsPassesPer250Ms) {
  start();
  loop.advance(clock, 2000);
  // The bounds amount to about one pass per simulated millisecond in a 250 ms window. The 2000 ms
  // above cover several windows, so the minimum is set as well.
  EXPECT_GE(LoopCount, 240);
  EXPECT_LE(LoopCount, 252);
  EXPECT_GE(LoopCountMin, 240);
  // The status label shows the count of its last run.
  const std::string& label = form->Status.Label1;
  ASSERT_EQ(label.rfind("处理("_gbk, 0), 0u) << to_utf8(label);
  EXPECT_GE(std::stoi(label.substr("处理("_gbk.size())), 240);
}

TEST_F(FrmMainTest, GateListenerOpensAfterStartUpAndStaysClosedOnceStopped) {
  auto* gates = new FakeRunSocket;
  RunSocket = gates;
  // FormCreate is called directly instead of start(), so the test can look at the listener while
  // start-up is still pending.
  form->FormCreate({});
  loop.advance(clock, 1000);
  EXPECT_FALSE(form->GateSocket().IsOpen());  // not before start-up is complete
  loop.advance(clock, 1000);
  ASSERT_TRUE(form->GateSocket().IsOpen());
  // The number is kept now because the test needs it after the listener has closed, to show that
  // connecting is refused.
  const int port = form->GateSocket().LocalPort();
  ASSERT_TRUE(can_connect(port));
  // The system completes a connect before the server accepts it, so the loop still has to run
  // before GateConnected is called.
  ASSERT_TRUE(pump_until([&] { return gates->connected == 1; }));
  EXPECT_GT(gates->runs, 0);

  form->StopGate();
  EXPECT_EQ(gates->close_all, 1);
  EXPECT_FALSE(form->GateSocket().IsOpen());
  // Five seconds of timers show that nothing reopens a listener stopped on purpose. Only the
  // explicit OpenGate below does.
  loop.advance(clock, 5000, 10);
  EXPECT_FALSE(form->GateSocket().IsOpen());
  EXPECT_FALSE(can_connect(port));

  form->OpenGate();
  EXPECT_TRUE(form->GateSocket().IsOpen());
  // Once the close has begun the gates stay shut, whatever asks.
  form->FormCloseQuery();
  EXPECT_FALSE(form->GateSocket().IsOpen());
  form->OpenGate();
  loop.advance(clock, 50);
  EXPECT_FALSE(form->GateSocket().IsOpen());
}

TEST_F(FrmMainTest, TheGatePortIsLoggedWithThePortItListensOn) {
  start();  // the configured port is 0: the system picks one
  ASSERT_TRUE(form->GateSocket().IsOpen());
  loop.advance(clock, 2100, 10);
  // Taken before StopGate, because the closing line must name the same port as the opening one.
  const std::string port = std::to_string(form->GateSocket().LocalPort());
  EXPECT_TRUE(view_has_suffix("游戏网关端口(127.0.0.1:"_gbk + port + ")已打开..."_gbk));
  form->StopGate();
  loop.advance(clock, 2100, 10);
  EXPECT_TRUE(view_has_suffix("游戏网关端口(127.0.0.1:"_gbk + port + ")已关闭..."_gbk));
}

struct GatePortCase {
  const char* address;
  bool taken_port;  // the port is one another socket listens on
  const char* problem;
};

class GatePortFailureTest : public FrmMainTest, public ::testing::WithParamInterface<GatePortCase> {};

TEST_P(GatePortFailureTest, AGatePortThatCannotOpenAtStartFailsTheStart) {
  int port = 0;
  const int taken = bound_local_socket(SOCK_STREAM, port);
  ASSERT_GE(taken, 0);
  ASSERT_EQ(::listen(taken, 1), 0);
  // The bad-address case uses port 0, and the expected message then shows ":0". The other case
  // keeps the number of the socket that is already listening.
  if (!GetParam().taken_port) port = 0;
  ConfigIni.WriteString("Server", "GateAddr", GetParam().address);
  ConfigIni.WriteInteger("Server", "GatePort", port);
  start();
  loop.advance(clock, 500, 10);
  EXPECT_TRUE(view_has_suffix(std::string("gate port ") + GetParam().address + ":" + std::to_string(port) +
                              " cannot be opened: " + GetParam().problem));
  EXPECT_TRUE(view_has_suffix("start-up failed: the gate port cannot be opened; the server stops"));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(form->ExitStatus(), 1);
  ::close(taken);
}

INSTANTIATE_TEST_SUITE_P(Table, GatePortFailureTest,
                         ::testing::Values(GatePortCase{"127.0.0.1", true, "Address already in use"},
                                           GatePortCase{"nowhere", false, "\"nowhere\" is not an IP address"}));

TEST_F(FrmMainTest, GateGridShowsTheSlotsInUse) {
  RunSocket = new FakeRunSocket;
  start();
  loop.advance(clock, 2000);
  const auto& grid = form->Status.GridGate;
  ASSERT_EQ(grid.size(), 21u);
  EXPECT_EQ(grid[0][1], "网关地址"_gbk);
  // Rows are filled in order of use, not by slot number: slot 3 is the only one reported and lands
  // in row 1, below the headings. The 2048 bytes per second are shown as 2kb.
  EXPECT_EQ(grid[1], (TMainStatus::GridRow{"3", "10.1.1.1:7200", "4", "5", "6", "2kb", "7/9"}));
  EXPECT_EQ(grid[2][0], "");
}

TEST_F(FrmMainTest, AGateConnectionWithoutAGateLinkIsClosed) {
  start();
  delete RunSocket;
  // The pointer must be cleared along with the delete, since the loop goes on running and looks at
  // it. With null, a new connection is closed and reported.
  RunSocket = nullptr;
  ASSERT_TRUE(form->GateSocket().IsOpen());
  ASSERT_TRUE(can_connect(form->GateSocket().LocalPort()));
  loop.advance(clock, 2100, 10);
  pump_until([&] { return view_has_suffix("closed: no gate link"); });
  EXPECT_TRUE(view_has_suffix("closed: no gate link"));
}

// Message client whose link state is fixed at construction. It only counts Run(), so the test can
// tell whether the loop drives it.
class FakeMsgClient : public TFrmMsgClient {
public:
  explicit FakeMsgClient(bool connected) : connected_(connected) {}
  void ConnectMsgServer() override {}
  void Run() override { ++runs; }
  bool Connected() const override { return connected_; }
  void SendToMaster(std::string_view) override {}
  void OpenIfClosed() override {}
  int runs = 0;

private:
  bool connected_;
};

// One server index and client state with the mark they must give. Index 0 shows [M] whatever the
// client is; any other index tested shows [S] only with a connected client.
struct MarkCase {
  int server_index;
  int client;  // 0 none, 1 disconnected, 2 connected
  const char* mark;
};

class StatusMarkTest : public FrmMainTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(StatusMarkTest, StatusShowsRunTimeLinkMarkUpTimeAndMemory) {
  // A world without monsters, so that the counts of the panel stay 0.
  ASSERT_EQ(::unlink(dir.file("Envir/MonGen.txt").c_str()), 0);
  ASSERT_EQ(::unlink(dir.file("Envir/GuardList.txt").c_str()), 0);
  dir.write("CastleDir/0/SabukW.txt", "[Defense]\r\nCastleMap=nowhere\r\n");  // a castle without defenders
  ConfigIni.WriteInteger("Server", "ServerIndex", GetParam().server_index);
  if (GetParam().client > 0) FrmMsgClient = new FakeMsgClient(GetParam().client == 2);
  start();
  // The time start() takes counts too: 63 seconds on top of it read as 0:1:4, that is 1 minute 4
  // seconds, without leading zeros.
  loop.advance(clock, 63000, 10);
  const TMainStatus& st = form->Status;
  EXPECT_EQ(st.StatusPanels[0], std::string("0:1:4 ") + GetParam().mark);
  EXPECT_EQ(st.LbRunTime, st.StatusPanels[0] + "[P]");
  EXPECT_EQ(st.StatusPanels[1], "(0)   0/0[0/0]");
  // About 57.87 days of machine time: four decimals, and red from 36 days on.
  EXPECT_EQ(st.StatusPanels[2].rfind("57.87", 0), 0u);
  // Only the leading 57.87 is certain, as the last decimals depend on the time elapsed, so the
  // rest is checked by length: seven characters for the number, then the unit from offset 7.
  EXPECT_EQ(st.StatusPanels[2].size(), std::string("57.8711").size() + "天"_gbk.size());
  EXPECT_EQ(st.StatusPanels[2].substr(7), "天"_gbk);
  EXPECT_TRUE(st.LbTimeCountRed);
  EXPECT_EQ(st.StatusPanels[3].rfind("内存: "_gbk, 0), 0u);
  EXPECT_EQ(st.StatusPanels[3].substr(st.StatusPanels[3].size() - 2), "MB");
  EXPECT_EQ(st.LbRunSocketTime, "Soc0/0");
  EXPECT_EQ(st.Caption, Config.sServerName + " [" + Config.sServerName + "]");
  // With no fake installed the cast gives null and the check is skipped. Otherwise Run() must have
  // been called exactly when the server index is not 0, even if the client is disconnected.
  if (auto* client = dynamic_cast<FakeMsgClient*>(FrmMsgClient)) {
    EXPECT_EQ(client->runs > 0, GetParam().server_index != 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Links, StatusMarkTest,
                         ::testing::Values(MarkCase{0, 0, "[M]"}, MarkCase{0, 2, "[M]"}, MarkCase{1, 0, "[ ]"},
                                           MarkCase{1, 1, "[ ]"}, MarkCase{1, 2, "[S]"}));

TEST(ShutUpList, AnEntryEndingExactlyNowStays) {
  ShutUpList.Clear();
  ShutUpList.InsertSortedInt("a", 999);
  ShutUpList.InsertSortedInt("b", 1000);
  ShutUpList.InsertSortedInt("c", 1001);
  // Only times strictly below the given one are removed: at 1000 the entry 999 goes and 1000
  // stays, and at 1001 that one goes too.
  SweepShutUpList(1000);
  ASSERT_EQ(ShutUpList.Count(), 2);
  EXPECT_EQ(ShutUpList.IndexOf("a"), -1);
  SweepShutUpList(1001);
  ASSERT_EQ(ShutUpList.Count(), 1);
  EXPECT_EQ(ShutUpList[0], "c");
  ShutUpList.Clear();
}

TEST_F(FrmMainTest, TheWorldPassSweepsTheShutUpListEveryTenSeconds) {
  start();
  const int64_t now = GetTickCount();
  // The number stored with a name is the tick count at which the entry ends, so it is built from
  // the current tick.
  ShutUpList.InsertSortedInt("late", static_cast<intptr_t>(now + 5000));
  ShutUpList.InsertSortedInt("long", static_cast<intptr_t>(now + 60000));
  loop.advance(clock, 6000, 10);
  EXPECT_EQ(ShutUpList.IndexOf("late"), 0);  // expired, but the sweep has not come round yet
  // 16 seconds have now passed since the entries were made, so a 10-second sweep must have come
  // round after "late" ended at 5. "long" runs to 60 and stays.
  loop.advance(clock, 10000, 10);
  EXPECT_EQ(ShutUpList.IndexOf("late"), -1);
  EXPECT_EQ(ShutUpList.IndexOf("long"), 0);
}

TEST_F(FrmMainTest, VariablesAreSavedEveryTenSeconds) {
  // Monsters take item serials for their drops; without them the counter stays as set.
  ASSERT_EQ(::unlink(dir.file("Envir/MonGen.txt").c_str()), 0);
  start();
  // The values are set after start(), because start-up loads the configuration and would replace
  // them.
  Config.nItemNumber = 4321;
  Config.GlobalVal[7] = -5;
  // The outer blanks check that the text survives being written to the configuration and read back
  // unchanged.
  Config.GlobalStrVal[3] = " spaced ";
  Config.nWinLotteryLevel6 = 9;
  loop.advance(clock, 10000, 10);
  EXPECT_EQ(ConfigIni.ReadInteger("Setup", "ItemNumber", 0), 4321);
  EXPECT_EQ(ConfigIni.ReadInteger("Setup", "GlobalVal7", 0), -5);
  EXPECT_EQ(ConfigIni.ReadString("Setup", "GlobalStrVal3", ""), " spaced ");
  EXPECT_EQ(ConfigIni.ReadInteger("Setup", "WinLotteryLevel6", 0), 9);
}

TEST_F(FrmMainTest, CountersAreNotSavedBeforeTheConfigurationIsLoaded) {
  ConfigIni.WriteInteger("Setup", "ItemNumber", 777);
  form->FormCreate({});
  // Holding back the start timer keeps the server in the state before loading, while the other
  // timers run for 20 seconds. A save in that state would overwrite the 777 with a counter that
  // was never read.
  loop.set_enabled(form->StartTimer, false);  // start-up has not come round yet
  loop.advance(clock, 20000, 10);
  EXPECT_EQ(ConfigIni.ReadInteger("Setup", "ItemNumber", 0), 777);
}

TEST_F(FrmMainTest, TradeFilesAreFirstSavedAbout600SecondsAfterStartThenEvery300) {
  start();
  const std::string storage = StorageFileName;
  // The file is removed now and after each sighting, so its reappearance marks a new save.
  std::filesystem::remove(storage);
  std::vector<int64_t> saved_at;
  const int64_t begin = GetTickCount();
  // 1300 seconds hold exactly three saves within the limits below: at the latest 612, 923 and
  // 1234, while at the earliest a fourth would come at 598 + 900 = 1498.
  for (int64_t t = 0; t < 1300000; t += 1000) {
    loop.advance(clock, 1000, 100);
    if (std::filesystem::exists(storage)) {
      saved_at.push_back((GetTickCount() - begin) / 1000);
      std::filesystem::remove(storage);
    }
  }
  ASSERT_EQ(saved_at.size(), 3u);
  EXPECT_GE(saved_at[0], 598);
  EXPECT_LE(saved_at[0], 612);
  for (size_t i = 1; i < saved_at.size(); ++i) {
    EXPECT_GE(saved_at[i] - saved_at[i - 1], 300);
    EXPECT_LE(saved_at[i] - saved_at[i - 1], 311);
  }
}

TEST_F(FrmMainTest, DatabaseSocketReconnectsAfterThePeerDrops) {
  int port = 0;
  // One listener serves both rounds; only the accepted connection is closed, so the port is there
  // for the retry.
  const int listener = bound_local_socket(SOCK_STREAM, port);
  ASSERT_GE(listener, 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ConfigIni.WriteInteger("Server", "DBPort", port);
  start();
  const std::string connected = "数据库服务器(127.0.0.1:"_gbk + std::to_string(port) + ")连接成功..."_gbk;
  for (int round = 0; round < 2; ++round) {
    // The first connect comes with the connect timer (3 s after start-up); a dropped link is
    // retried by the same timer.
    loop.advance(clock, 3100, 10);
    ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); })) << "round " << round;
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    // Text nobody asked for is dropped; a reply that is awaited is kept.
    form->DBSocket().boReplyAwaited = round == 1;
    ASSERT_EQ(::send(peer, "#1/abc!", 7, 0), 7);
    // In round 1 this waits for the text to be buffered. In round 0 the condition holds at once,
    // so the pause and the extra loop run below give the unwanted text time to arrive before the
    // buffer is found empty.
    pump_until([&] {
      ScopedLock guard(DBSocketLock);
      return round == 0 || !form->DBSocket().RecvBuffer.empty();
    });
    usleep(20000);
    loop.run_due();
    {
      ScopedLock guard(DBSocketLock);
      EXPECT_EQ(form->DBSocket().RecvBuffer, round == 0 ? "" : "#1/abc!") << "round " << round;
    }
    ::close(peer);
    // The old link must be seen as down before the next round, otherwise Connected() could still
    // report it there.
    ASSERT_TRUE(pump_until([&] { return !form->DBSocket().Active(); })) << "round " << round;
  }
  loop.advance(clock, 2100, 10);
  int lines = 0;
  for (const std::string& line : form->Status.LogLines())
    if (line.find(connected) != std::string::npos) ++lines;
  EXPECT_EQ(lines, 2);
  ::close(listener);
}

TEST_F(FrmMainTest, ADatabaseServerThatIsNotRunningIsReportedOnceAndAgainWhenItIsBack) {
  int port = 0;
  const int server = bound_local_socket(SOCK_STREAM, port);  // bound, not listening: refused
  ASSERT_GE(server, 0);
  ConfigIni.WriteInteger("Server", "DBPort", port);
  start();
  for (int retry = 0; retry < 4; ++retry) {
    // Each 3-second step triggers another attempt, and the short pump in real time lets the
    // refusal reach the loop.
    loop.advance(clock, 3000, 10);
    pump_for(20);
  }
  loop.advance(clock, 2100, 10);
  const std::string down =
      "database server 127.0.0.1:" + std::to_string(port) + " cannot be reached: Connection refused; retrying";
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const std::string& line : form->Status.LogLines()) n += line.find(text) != std::string::npos;
    return n;
  };
  // Several attempts have failed by now, yet the message stands in the view once: repeated
  // failures of the same outage stay silent.
  EXPECT_EQ(count(down), 1);

  // The same bound socket starts listening, so the port number does not change and the next timed
  // retry succeeds.
  ASSERT_EQ(::listen(server, 4), 0);
  loop.advance(clock, 3100, 10);
  ASSERT_TRUE(pump_until([&] { return form->DBSocket().Connected(); }));
  loop.advance(clock, 2100, 10);
  EXPECT_EQ(count("数据库服务器(127.0.0.1:"_gbk + std::to_string(port) + ")连接成功..."_gbk), 1);
  // The text is matched only up to "after ", because what follows varies with the length of the
  // outage.
  EXPECT_EQ(count("database server 127.0.0.1:" + std::to_string(port) + " reached again after "), 1);
  EXPECT_EQ(count(down), 1);
  ::close(server);
}

}  // namespace
