// Shut-down: the close request, the stop of the gates, the close timer that waits until every
// player is saved, and the freeing of everything in its order.
#include <exception>

#include "actors/item_unit.h"
#include "creatures/magic_manager.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "data/start_points.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "engine/world_services.h"
#include "gate/run_socket.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_manager.h"
#include "links/front_engine.h"
#include "links/server_links.h"
#include "maps/event_manager.h"
#include "maps/map_manager.h"
#include "maps/map_trigger_files.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "plugins/host_procs.h"
#include "plugins/plug_of_engine.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/notice_manager.h"
#include "shared/plug_procs.h"
#include "shared/quest_diary.h"
#include "shared/server_lists.h"
#include "shared/server_state.h"
#include "shared/storage.h"
#include "shared/text_routines.h"

namespace {

int online_player_count() { return UserEngine ? UserEngine->PlayerListCount() : 0; }

int queued_save_count() { return FrontEngine ? FrontEngine->SaveQueueCount() : 0; }

template <typename T>
void free_singleton(T*& singleton) {
  delete singleton;
  singleton = nullptr;
}

}  // namespace

std::string TFrmMain::closing_progress_text() const {
  return Config.sServerName + " [" + "正在关闭服务器("_gbk + "人物"_gbk + " " + IntToStr(online_player_count()) + "/" +
         "数据"_gbk + " " + IntToStr(queued_save_count()) + ")...]";
}

void TFrmMain::FormCloseQuery() {
  if (Closed) return;
  if (!InitDone) {
    close_window();
    return;
  }
  if (ServerClosing) {
    // The close is under way and only the close timer ends it, once every save is done.
    MainOutMessage(closing_progress_text());
    return;
  }
  begin_close();
}

void TFrmMain::begin_close() {
  ServerClosing = true;
  StopGate();
  loop_.set_enabled(CloseTimer, true);
}

void TFrmMain::close_window() {
  if (Closed) return;
  ServerStarted = false;
  Closed = true;
  if (on_closed) on_closed();
}

void TFrmMain::StopGate() {
  gate_wanted_ = false;
  gate_first_open_ = false;
  if (!gate_socket_.IsOpen()) return;
  // The port listened on: the configured one may be 0 (any free port).
  const int port = gate_socket_.LocalPort();
  if (RunSocket) RunSocket->CloseAllGate();
  gate_socket_.Close();
  MainOutMessage(fill_numbers("游戏网关端口("_gbk + gate_socket_.Address() + ":%d)已关闭..."_gbk, {port}));
}

void TFrmMain::OpenGate() {
  if (ServerClosing) return;
  gate_wanted_ = true;
  if (!gate_socket_.IsOpen()) open_gate_socket();
}

void TFrmMain::open_gate_socket() {
  std::string problem;
  const bool first = gate_first_open_;
  gate_first_open_ = false;
  if (!gate_socket_.Open(&problem)) {
    const std::string line =
        "gate port " + gate_socket_.Address() + ":" + IntToStr(gate_socket_.Port()) + " cannot be opened: " + problem;
    // A server that cannot take its gates at start is of no use to anyone.
    if (first) {
      MainOutMessage(line);
      startup_failed("the gate port cannot be opened");
      return;
    }
    // Later it is tried again on every pass; said once until it changes.
    if (problem != gate_open_problem_) MainOutMessage(line);
    gate_open_problem_ = problem;
    return;
  }
  gate_open_problem_.clear();
  MainOutMessage(fill_numbers("游戏网关端口("_gbk + gate_socket_.Address() + ":%d)已打开..."_gbk,
                              {gate_socket_.LocalPort()}));
}

void TFrmMain::on_gate_connection(boost::asio::ip::tcp::socket socket) {
  boost::system::error_code ec;
  const std::string remote = socket.remote_endpoint(ec).address().to_string();
  if (!ServerStarted || ServerClosing) {
    MainOutLimited("gate connection before start-up", "服务器未就绪: "_gbk + remote);
    socket.close(ec);
    return;
  }
  if (!RunSocket) {
    MainOutLimited("gate connection before start-up", "gate connection from " + remote + " closed: no gate link");
    socket.close(ec);
    return;
  }
  RunSocket->GateConnected(std::move(socket));
}

void TFrmMain::CloseTimerTimer() {
  const int players = online_player_count();
  const int saves = queued_save_count();
  Status.Caption = closing_progress_text();
  if (players > 0 || saves > 0) {
    if (players == 0) wait_for_saves(saves);
    return;
  }
  loop_.set_enabled(CloseTimer, false);
  Status.Caption = Config.sServerName + " [" + "服务器已关闭"_gbk + "]";
  // The market and storage are saved here, with the closing rule, before anything is freed;
  // only when the engine ran, since after a failed start they may never have been loaded.
  if (EngineRunning) SaveTradeFiles(true);
  EngineRunning = false;
  FreeServer();
  close_window();
}

void TFrmMain::wait_for_saves(int saves) {
  const int64_t now = GetTickCount();
  if (!close_saves_waiting_) {
    close_saves_waiting_ = true;
    close_saves_tick_ = now;
    close_saves_log_tick_ = now;
    MainOutMessage("waiting for the database server to store " + IntToStr(saves) + " characters");
    return;
  }
  if (now - close_saves_log_tick_ > 10000) {
    close_saves_log_tick_ = now;
    MainOutMessage("still waiting for the database server to store " + IntToStr(saves) + " characters");
  }
  // Past the wait, nothing is lost for want of a database server: each unsaved character goes
  // to its recovery file, and a file that cannot be written is tried again after another wait.
  if (now - close_saves_tick_ > static_cast<int64_t>(Config.nDBCloseWaitTime) * 1000 && FrontEngine) {
    close_saves_tick_ = now;
    FrontEngine->WriteRecoveryFiles();
  }
}

void TFrmMain::FreeServer() {
  try {
    // The plug-ins go first: each uninitialises and is closed, then their hooks are emptied.
    free_singleton(PlugInManager);
    free_singleton(PlugEngine);

    loop_.set_enabled(Timer1, false);
    loop_.set_enabled(RunTimer, false);
    if (FrmIDSoc) FrmIDSoc->Close();
    gate_wanted_ = false;
    gate_socket_.Close();
    SetPlugInLogView(nullptr, nullptr);
    SaveVariables();

    free_singleton(CastleManager);
    free_singleton(FrontEngine);
    free_singleton(MagicManager);
    free_singleton(UserEngine);
    free_singleton(RobotManage);
    free_singleton(RunSocket);
    loop_.set_enabled(ConnectTimer, false);
    db_socket_.Close();

    // Events still refer to their maps, so they go first.
    free_singleton(EventManager);
    free_singleton(MapManager);
    free_singleton(ItemUnit);
    free_singleton(NoticeManager);
    free_singleton(GuildManager);
    free_singleton(GameData);
    free_singleton(FrmDB);
    free_singleton(FrmIDSoc);
    free_singleton(FrmSrvMsg);
    free_singleton(FrmMsgClient);

    FreeEnvirLists();
    ClearStartPoints();
    FreeWorldLists();
    MiniMapList.Clear();
    ServerTableList.clear();
    ShutUpList.Clear();
    AbuseTextList.Clear();
    FreeQuestDiaryList();
    free_singleton(SellOffGoodList);
    free_singleton(SellOffGoldList);
    if (Storage) Storage->Clear();
    free_singleton(Storage);
    FreeMapEventLists();
  } catch (...) {
  }
  // With the flush timer stopped, what was logged since its last run would be lost. The last line
  // tells whoever reads the log later that the server did stop, and how.
  MainOutMessage("the server stopped (exit status " + IntToStr(exit_status_) + ")");
  try {
    flush_logs();
  } catch (...) {
  }
  InitDone = false;
}
