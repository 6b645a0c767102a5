// The controller link and the close: the idents of start-up in order, ident 2000 and SIGTERM,
// the wait for the save queue, repeated close requests, and the saves made at the close.
#include <csignal>
#include <filesystem>

#include "engine/user_engine.h"
#include "frm_main_fixture.h"
#include "links/server_links.h"
#include "player/play_object.h"
#include "shared/plug_procs.h"
#include "shared/storage.h"

namespace {

struct ControllerPair {
  int fd[2] = {-1, -1};
  ControllerPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, fd), 0); }
  ~ControllerPair() {
    ::close(fd[0]);
    ::close(fd[1]);
  }
  std::string arg() const { return std::to_string(fd[0]); }
  // The messages the server sent, as (ident, text).
  std::vector<std::pair<uint16_t, std::string>> received() const {
    std::vector<std::pair<uint16_t, std::string>> out;
    for (const std::string& d : take_datagrams(fd[1])) {
      uint16_t ident = 0;
      std::string text;
      if (parse_controller_datagram(d, ident, text)) out.emplace_back(ident, text);
    }
    return out;
  }
  void send(uint16_t ident) const {
    const std::string d = controller_datagram(ident, "");
    ::send(fd[1], d.data(), d.size(), 0);
  }
};

class FakeFrontEngine : public TFrontEngine {
public:
  explicit FakeFrontEngine(int* saves) : saves_(saves) {}
  void Resume() override {}
  int SaveListCount() override { return *saves_; }
  void CancelLoad(int32_t, int32_t, int32_t) override {}
  void QueueLoad(std::string_view, std::string_view, std::string_view, int32_t, int32_t, int32_t, int32_t, int32_t,
                 int32_t, int32_t, uint8_t) override {}

private:
  int* saves_;
};

TEST_F(FrmMainTest, ControllerHearsTheStepsOfStartUpInOrder) {
  ControllerPair controller;
  start({controller.arg()});
  const auto got = controller.received();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].first, 1000);
  EXPECT_EQ(got[0].second, std::to_string(::getpid()));
  EXPECT_EQ(got[1], std::make_pair(uint16_t{1001}, "正在启动游戏主程序..."_gbk));
  EXPECT_EQ(got[2], std::make_pair(uint16_t{1002}, "游戏主程序启动完成..."_gbk));
  EXPECT_EQ(got[3].first, 1006);
  EXPECT_EQ(got[3].second, std::to_string(form->SharedRecordToken));
}

TEST_F(FrmMainTest, SecondEditionReportsItsStartInEnglish) {
  set_edition(2);
  ControllerPair controller;
  start({controller.arg()});
  const auto got = controller.received();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].second, "正在启动游戏主程序..."_gbk);
  EXPECT_EQ(got[2].second, "Game Loaded...");
}

TEST_F(FrmMainTest, Ident2000ClosesWithoutAsking) {
  ControllerPair controller;
  start({controller.arg()});
  controller.send(1500);  // not a close
  pump_for(100);
  ASSERT_FALSE(ServerClosing);
  controller.send(2000);
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
  EXPECT_FALSE(form->InitDone);
  EXPECT_FALSE(ServerStarted);
  EXPECT_FALSE(EngineRunning);
  EXPECT_FALSE(loop.enabled(form->RunTimer));
}

TEST_F(FrmMainTest, SigtermClosesLikeAConfirmedClose) {
  form->WatchSignals();
  start();
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
  EXPECT_FALSE(form->InitDone);
}

TEST_F(FrmMainTest, CloseWaitsForTheSaveQueueAndIgnoresRepeatedRequests) {
  int saves = 2;
  FrontEngine = new FakeFrontEngine(&saves);
  start();
  form->FormCloseQuery();
  EXPECT_TRUE(ServerClosing);
  loop.advance(clock, 3000, 10);
  EXPECT_EQ(closed, 0);
  EXPECT_NE(form->Status.Caption.find("数据 2"_gbk), std::string::npos) << to_utf8(form->Status.Caption);
  // Asking again, by the controller or a signal, only reports what is left.
  ClearLogQueues();
  form->WMCopyData(2000, "");
  form->FormCloseQuery();
  loop.advance(clock, 1000, 10);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(form->InitDone);
  saves = 1;
  loop.advance(clock, 1000, 10);
  EXPECT_EQ(closed, 0);
  saves = 0;
  loop.advance(clock, 150, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(FrontEngine, nullptr);  // freed with the server
  EXPECT_NE(form->Status.Caption.find("服务器已关闭"_gbk), std::string::npos);
}

TEST_F(FrmMainTest, CloseWaitsUntilThePlayerListIsEmpty) {
  start();
  auto* player = new TPlayObject;
  UserEngine->PlayObjectList.AddObject("Walker", player);
  form->FormCloseQuery();
  loop.advance(clock, 2000, 10);
  EXPECT_EQ(closed, 0);
  EXPECT_NE(form->Status.Caption.find("人物 1/"_gbk), std::string::npos) << to_utf8(form->Status.Caption);
  // The world pass goes on during the close: the player leaves on its next turn.
  player->boGhost = 1;
  loop.advance(clock, 1000, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(UserEngine, nullptr);
}

TEST_F(FrmMainTest, TheCloseSavesTheStorageFile) {
  start();
  const std::string storage = StorageFileName;
  ASSERT_TRUE(std::filesystem::exists(storage));
  std::filesystem::remove(storage);
  form->FormCloseQuery();
  loop.advance(clock, 200, 10);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(std::filesystem::exists(storage));
}

TEST_F(FrmMainTest, ClosingBeforeInitialisationEndsAtOnce) {
  form->FormCreate({});
  form->FormCloseQuery();
  EXPECT_EQ(closed, 1);
}

// A procedure a plug-in filled in; it lives in the plug-in's code, gone once it is unloaded.
void plug_in_location(const char*, char* location, int32_t size) {
  if (size > 0) std::snprintf(location, static_cast<size_t>(size), "%s", "plug-in");
}

TEST_F(FrmMainTest, FreeingThePlugInsClearsWhatTheySet) {
  set_edition(2);
  start();
  RegisterIPLocationProc();
  const int slot = IPLocationProcSlot();
  ASSERT_GE(slot, 0);
  PlugProcArray[slot].nProcAddr = reinterpret_cast<void*>(&plug_in_location);
  EXPECT_EQ(GetIPLocation("10.0.0.1"), "plug-in");
  form->FreeServer();
  EXPECT_EQ(PlugProcArray[slot].nProcAddr, nullptr);
  EXPECT_NE(GetIPLocation("10.0.0.1"), "plug-in");
  ClearProcArrays();
}

}  // namespace
