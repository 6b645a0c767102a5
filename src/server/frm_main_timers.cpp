// The main loop and the periodic saves: the 1 ms run timer and the world pass under RunLock,
// the 10-second variable save with the 5-minute market and storage save, and the reconnect of
// the database-server socket.
#include <string>

#include "engine/user_engine.h"
#include "engine/world_services.h"
#include "gate/run_socket.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_manager.h"
#include "maps/event_manager.h"
#include "links/front_engine.h"
#include "links/server_links.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/run_lock.h"
#include "shared/server_lists.h"
#include "shared/server_state.h"
#include "shared/storage.h"
#include "shared/text_routines.h"

void TFrmMain::RunTimerTimer() {
  if (ServerStarted) {
    if (RunSocket) RunSocket->Run();
    if (FrmIDSoc) FrmIDSoc->DecodeSocStr();
    UserEngine->Run();
    ProcessGameRun();
    if (ServerIndex != 0 && FrmMsgClient) FrmMsgClient->Run();
  }
  ++loop_passes_;
  const int64_t now = GetTickCount();
  if (now - loop_window_tick_ > 250) {
    LoopCount = loop_passes_;
    if (LoopCount < LoopCountMin) LoopCountMin = LoopCount;
    loop_passes_ = 0;
    loop_window_tick_ = now;
  }
  // The listener stays closed once the gates were stopped; only start-up and the gate-open
  // command want it open.
  if (gate_wanted_ && !ServerClosing && !gate_socket_.IsOpen()) open_gate_socket();
}

void TFrmMain::ProcessGameRun() {
  ScopedLock guard(RunLock);
  UserEngine->ProcessData();
  if (EventManager) EventManager->Run();
  if (RobotManage) RobotManage->Run();
  const int64_t now = GetTickCount();
  if (now - guild_run_tick_ > 10000) {
    guild_run_tick_ = now;
    if (GuildManager) GuildManager->Run();
    if (CastleManager) CastleManager->Run();
    SweepShutUpList(now);
  }
}

void TFrmMain::SaveVariableTimerTimer() {
  // Until the configuration is loaded the counters in memory are not the file's: writing them
  // would set the item serials back.
  if (!config_loaded_) return;
  SaveVariables();
  if (EngineRunning) SaveTradeData();
}

namespace {

// The counters of section Setup that the running server advances.
struct CounterKey {
  const char* key;
  int32_t TConfig::*field;
};
constexpr CounterKey kCounterKeys[] = {
    {"WinLotteryCount", &TConfig::nWinLotteryCount},     {"NoWinLotteryCount", &TConfig::nNoWinLotteryCount},
    {"WinLotteryLevel1", &TConfig::nWinLotteryLevel1}, {"WinLotteryLevel2", &TConfig::nWinLotteryLevel2},
    {"WinLotteryLevel3", &TConfig::nWinLotteryLevel3}, {"WinLotteryLevel4", &TConfig::nWinLotteryLevel4},
    {"WinLotteryLevel5", &TConfig::nWinLotteryLevel5}, {"WinLotteryLevel6", &TConfig::nWinLotteryLevel6},
};

}  // namespace

void TFrmMain::SaveVariables() {
  try {
    IniBatch batch(ConfigIni);
    ConfigIni.WriteInteger("Setup", "ItemNumber", Config.nItemNumber);
    ConfigIni.WriteInteger("Setup", "ItemNumberEx", Config.nItemNumberEx);
    for (int i = 0; i < 100; ++i) ConfigIni.WriteInteger("Setup", "GlobalVal" + IntToStr(i), Config.GlobalVal[i]);
    for (int i = 0; i < 100; ++i) ConfigIni.WriteString("Setup", "GlobalStrVal" + IntToStr(i), Config.GlobalStrVal[i]);
    for (const CounterKey& c : kCounterKeys) ConfigIni.WriteInteger("Setup", c.key, Config.*c.field);
    batch.commit();
  } catch (...) {
  }
}

void TFrmMain::SaveTradeData() {
  const int64_t now = GetTickCount();
  if (now - TradeSaveTick < 300001) return;
  TradeSaveTick = now;
  SaveTradeFiles(false);
}

void TFrmMain::SaveTradeFiles(bool closing) {
  if (SellOffGoodList) SellOffGoodList->SaveToFile(closing);
  if (SellOffGoldList) SellOffGoldList->SaveToFile(closing);
  if (Storage) Storage->SaveToFile(StorageFileName);
}

void TFrmMain::ConnectTimerTimer() {
  if (!db_socket_.Active()) db_socket_.Open();
}

void TFrmMain::DBSocketConnect(const std::string& remote_address, int remote_port) {
  MainOutMessage("数据库服务器("_gbk + remote_address + ":" + IntToStr(remote_port) + ")连接成功..."_gbk);
  db_socket_.nFailCount = 0;
  // What an earlier run could not save is offered back, once a run, as soon as there is someone
  // to take it.
  if (!recovery_offered_ && FrontEngine) {
    recovery_offered_ = true;
    FrontEngine->RestoreRecoveryFiles();
  }
}

void TFrmMain::DBSocketError() {
  // The socket is already closed; the connect timer opens it again.
}

void TFrmMain::MemoLogChange() { Status.TrimLog(); }
