// The controller link and the close: the idents of start-up in order, ident 2000 and SIGTERM,
// the wait for the save queue, repeated close requests, and the saves made at the close.
#include <csignal>
#include <filesystem>

#include "engine/user_engine.h"
#include "frm_main_fixture.h"
#include "links/db_recovery.h"
#include "links/front_engine.h"
#include "links/server_links.h"
#include "peers/scripted_db_server.h"
#include "player/play_object.h"
#include "shared/config_files.h"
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

// A pending save of a character whose record is just its name and account.
std::unique_ptr<TSaveRcd> save_of(const std::string& account, const std::string& name) {
  auto save = std::make_unique<TSaveRcd>();
  save->sAccount = account;
  save->sCharName = name;
  save->HumanRcd.sCharName = name;
  save->HumanRcd.sAccount = account;
  return save;
}

// The database server that the close test needs: known to the configuration, down at first.
struct DownDBServer {
  DownDBServer() {
    EXPECT_TRUE(db.start());
    db.stop();
    ConfigIni.WriteInteger("Server", "DBPort", db.port());
  }
  peers::ScriptedDBServer db;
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
  DownDBServer down;
  peers::ScriptedDBServer& db = down.db;
  start();
  ASSERT_NE(FrontEngine, nullptr);
  FrontEngine->QueueSave(save_of("acc1", "Alpha"));
  FrontEngine->QueueSave(save_of("acc2", "Beta"));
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
  // The database server comes back; it stores the first save and keeps the second's answer back.
  db.fault_next(peers::ScriptedDBServer::Fault::Hold, 1, 1010, 1);
  ASSERT_TRUE(db.start());
  loop.advance(clock, 3000, 10);
  ASSERT_TRUE(pump_until([&] { return db.held_count() == 1; }));
  pump_for(250);  // the caption is refreshed every 100 ms
  EXPECT_EQ(closed, 0);
  EXPECT_NE(form->Status.Caption.find("数据 1"_gbk), std::string::npos) << to_utf8(form->Status.Caption);
  db.release_held();
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
  EXPECT_EQ(FrontEngine, nullptr);  // freed with the server
  EXPECT_NE(form->Status.Caption.find("服务器已关闭"_gbk), std::string::npos);
  EXPECT_TRUE(db.record("Alpha") && db.record("Beta"));
}

TEST_F(FrmMainTest, CloseWritesWhatTheDatabaseServerNeverTookToRecoveryFilesAfterItsWait) {
  DownDBServer down;
  ConfigIni.WriteInteger("Setup", "DBCloseWaitTime", 30);
  start();
  FrontEngine->QueueSave(save_of("acc1", "Alpha"));
  auto hero = save_of("acc1", "Alpha/../x");
  hero->boIsHero = true;
  hero->HumanRcd.nGold = 0x5A5A5A5A;
  FrontEngine->QueueSave(std::move(hero));
  form->FormCloseQuery();
  loop.advance(clock, 29000, 100);
  EXPECT_EQ(closed, 0);
  EXPECT_NE(form->Status.Caption.find("数据 2"_gbk), std::string::npos);
  loop.advance(clock, 1500, 100);
  EXPECT_EQ(closed, 1);
  const std::string plain = dir.read("DBRecovery-acc1-Alpha.rcd");
  const std::string odd = dir.read("DBRecovery-acc1-Alpha%2F%2E%2E%2Fx-hero.rcd");
  ASSERT_EQ(plain.size(), kDBRecoveryFileSize);
  ASSERT_EQ(odd.size(), kDBRecoveryFileSize);
  EXPECT_EQ(plain.substr(0, 4), "KVRC");
  EXPECT_EQ(odd[6], 1);
  EXPECT_EQ(odd.substr(kDBRecoveryHeaderSize + HumanRcdOffset::Gold, 4), "ZZZZ");
  int loud = 0;
  for (const std::string& line : form->Status.LogLines())
    if (line.find("[RunDB] !!!") != std::string::npos) ++loud;
  EXPECT_EQ(loud, 2);
}

TEST_F(FrmMainTest, CloseWaitsUntilThePlayerListIsEmpty) {
  peers::ScriptedDBServer db;
  ASSERT_TRUE(db.start());
  ConfigIni.WriteInteger("Server", "DBPort", db.port());
  start();
  auto* player = new TPlayObject;
  player->sCharName = "Walker";
  player->sAccount = "acc";
  UserEngine->PlayObjectList.AddObject("Walker", player);
  form->FormCloseQuery();
  loop.advance(clock, 2000, 10);
  EXPECT_EQ(closed, 0);
  EXPECT_NE(form->Status.Caption.find("人物 1/"_gbk), std::string::npos) << to_utf8(form->Status.Caption);
  // The world pass goes on during the close: the player leaves on its next turn, and the close
  // ends once its record is stored.
  player->boGhost = 1;
  ASSERT_TRUE(pump_until([&] { return closed == 1; }));
  EXPECT_EQ(UserEngine, nullptr);
  EXPECT_TRUE(db.record("Walker"));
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
