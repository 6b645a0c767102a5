// Start-up: the start timer, the initialisation of every singleton and list, the load chain and
// the engine start, and the end of start-up after its two waits.
#include <fcntl.h>
#include <unistd.h>

#include <exception>

#include "actors/item_unit.h"
#include "commands/command_line.h"
#include "creatures/creature_classes.h"
#include "creatures/magic_manager.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "engine/world_services.h"
#include "gate/gate_link.h"
#include "guilds/castle_manager.h"
#include "guilds/guild_manager.h"
#include "links/front_engine.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "links/session_certification.h"
#include "links/msg_client.h"
#include "links/msg_server.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "maps/map_file.h"
#include "maps/map_manager.h"
#include "npc/npc_classes.h"
#include "npc/npc_command_link.h"
#include "npc/npc_script_ports.h"
#include "npc/robot_manage.h"
#include "platform/clock.h"
#include "platform/fatal_signals.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "plugins/host_procs.h"
#include "plugins/plug_in_loader.h"
#include "plugins/plug_of_engine.h"
#include "server/frm_main.h"
#include "server/log_files.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/config_load.h"
#include "shared/controller_msg.h"
#include "shared/envir_file.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/market.h"
#include "shared/notice_manager.h"
#include "shared/res_text.h"
#include "shared/server_lists.h"
#include "shared/server_state.h"
#include "shared/storage.h"
#include "shared/text_routines.h"

namespace {

const std::string& started_text() {
  static const EditionText text = {"游戏主程序启动完成..."_gbk, "Game Loaded..."};
  return edition_text(text);
}

}  // namespace

// The text is logged here as well as handed on, because startup_failed returns without a line when
// an earlier failure has already set the exit status.
void TFrmMain::startup_exception(const std::string& what) {
  static const EditionText text = {"服务器启动异常！！！"_gbk, "Error ！！！"_gbk};
  MainOutMessage(edition_text(text) + what);
  startup_failed(edition_text(text) + what);
}

// The first failure decides: later calls, and calls after the window has closed, return at once.
// InitDone then picks the way out. Before it is set the window closes directly; afterwards the
// normal close runs, so the close timer ends the server through FreeServer.
void TFrmMain::startup_failed(const std::string& failure) {
  if (exit_status_ != 0 || Closed) return;
  exit_status_ = 1;
  MainOutMessage("start-up failed" + (failure.empty() ? std::string() : ": " + failure) + "; the server stops");
  if (!InitDone) {
    // Nothing was created and no log file exists yet: the lines can only be shown.
    for (const std::string& line : TakeMainLog()) log_view(line);
    close_window();
    return;
  }
  begin_close();
}

// Runs the first part of start-up in one call: InitServer, then the load chain. Any failing step
// reports through startup_failed and returns, so the two waits that lead to finish_start are
// queued only when the whole chain succeeded.
void TFrmMain::StartTimerTimer() {
  SendControllerMsg(1001, "正在启动游戏主程序..."_gbk);
  // Switched off before the work begins, so start-up is not entered a second time by the same
  // timer.
  loop_.set_enabled(StartTimer, false);
  try {
    if (!FrmDB) FrmDB = new TFrmDB;
    FrmDB->LogView = [this](const std::string& line) { log_view(line); };
    InitServer();
    // InitServer has no return value and leaves its failure text here. InitDone is already true by
    // then, so this failure takes the normal close.
    if (!init_failure_.empty()) {
      startup_failed(init_failure_);
      return;
    }
    if (!LoadClientVersion()) {
      startup_failed("client version");
      return;
    }
    FrmDB->Query.DatabaseName = DBName;
    LoadGameLogItemNameList();
    LoadDenyIPAddrList();
    LoadDenyAccountList();
    LoadDenyChrNameList();
    LoadNoClearMonList();
    std::string failure;
    engine_failure_.clear();
    if (!run_start_steps(LoadChain, *this, [this](const std::string& line) { log_view(line); }, &failure)) {
      // A step may fail without a text of its own; the text StartEngine left in engine_failure_ is
      // reported then. It was cleared above so that an old one cannot show up.
      startup_failed(failure.empty() ? engine_failure_ : failure);
      return;
    }
    // The engine has started; after its wait the server counts as started, and after one more
    // the main loop and the gates begin.
    continue_after(1000, [this] {
      // The callback runs after StartTimerTimer has returned, outside its try block, so each of
      // the two callbacks needs its own.
      try {
        if (MinimizeOnStart) Status.Minimized = true;
        ServerStarted = true;
        continue_after(500, [this] {
          try {
            finish_start();
          } catch (const std::exception& e) {
            startup_exception(e.what());
          }
        });
      } catch (const std::exception& e) {
        startup_exception(e.what());
      }
    });
  } catch (const std::exception& e) {
    startup_exception(e.what());
  }
}

void TFrmMain::finish_start() {
  loop_.set_enabled(ConnectTimer, true);
  // Must come just before the run timer starts. With the window tick still from InitServer, the
  // first pass would find more than 250 ms gone and record a LoopCount of 1 as the minimum.
  reset_loop_counters();
  loop_.set_enabled(RunTimer, true);
  SendControllerMsg(1002, started_text());
  gate_socket_.SetAddress(Config.sGateAddr, Config.nGatePort);
  // A close may have begun during the waits, and then the gates stay shut. Otherwise nothing is
  // opened here: the next pass of the run timer sees the wish and opens the socket, and
  // gate_first_open_ makes a failure of that first attempt end the server.
  gate_wanted_ = !ServerClosing;
  gate_first_open_ = gate_wanted_;
  SendControllerMsg(1006, IntToStr(SharedRecordToken));
  startup_complete_ = true;
}

void TFrmMain::reset_loop_counters() {
  LoopCount = 0;
  // Starts far above what a 250 ms window of a 1 ms timer can count, so the first finished window
  // replaces it.
  LoopCountMin = 99999;
  loop_passes_ = 0;
  loop_window_tick_ = GetTickCount();
}

// The order matters: defaults first, then the configuration over them, then the singletons, the
// log file and the plug-ins. InitDone is set near the end, and an exception before that point
// makes startup_failed close the window without FreeServer.
void TFrmMain::InitServer() {
  MainLogFileName.clear();
  CaptionStatus.clear();
  reset_loop_counters();
  GateSendTime = 0;
  GateSendTimeMax = 0;
  HumLimit = 30;
  MonLimit = 30;
  ZenLimit = 5;
  NpcLimit = 5;
  SocLimit = 10;
  DecLimit = 20;

  db_socket_.ResetLinkState();
  Config.nItemNumber = 0;
  Config.nItemNumberEx = 1073741823;
  Config.nWinLotteryCount = Config.nNoWinLotteryCount = 0;
  Config.nWinLotteryLevel1 = Config.nWinLotteryLevel2 = Config.nWinLotteryLevel3 = 0;
  Config.nWinLotteryLevel4 = Config.nWinLotteryLevel5 = Config.nWinLotteryLevel6 = 0;
  for (int i = 0; i < 100; ++i) {
    Config.GlobalVal[i] = 0;
    Config.GlobalStrVal[i].clear();
  }
  ServerStarted = false;
  ServerClosing = false;
  EngineRunning = false;
  FilterTextEnabled = true;

  // While this is false SaveVariableTimerTimer writes nothing, so the zeros set above cannot
  // replace the saved counters. It stays false if LoadConfig throws.
  config_loaded_ = false;
  LoadConfig();
  config_loaded_ = true;
  // Lines a plug-in writes for the view go to the log view from here on.
  SetPlugInLogView([this](const std::string& line) { log_view(line); }, &loop_);

  // The singletons, in their order; a test may have put its own in place already. Both
  // inter-server links exist on every server; the server index chooses the one start-up opens.
  if (!PlugEngine) PlugEngine = new TPlugOfEngine;
  if (!PlugInManager) PlugInManager = new TPlugInLoader;
  if (!FrmIDSoc) FrmIDSoc = new LoginLink(loop_);
  if (!FrmSrvMsg) FrmSrvMsg = new MsgServerLink(loop_);
  if (!FrmMsgClient) FrmMsgClient = new MsgClientLink(loop_);
  if (!RunSocket) RunSocket = new GateLink;
  InstallClientCertification();
  if (!MapManager) MapManager = new TMapManager;
  if (!ItemUnit) ItemUnit = new TItemUnit;
  if (!MagicManager) MagicManager = new TMagicManager;
  if (!NoticeManager) NoticeManager = new TNoticeManager;
  if (!GuildManager) GuildManager = new TGuildManager;
  if (!EventManager) EventManager = new TEventManager;
  if (!CastleManager) CastleManager = new TCastleManager;
  if (!GameData) GameData = new GameDataLists;
  InstallGameDataItemLookup();
  if (!FrontEngine) FrontEngine = new TFrontEngine(db_socket_, loop_);
  if (!UserEngine) UserEngine = new TUserEngine;
  // The global is read at each call instead of being captured, because FreeServer deletes
  // CastleManager before UserEngine.
  UserEngine->Links.SaveCastles = [] {
    if (CastleManager) CastleManager->Save();
  };
  InstallCreatureClasses();
  InstallNpcClasses();
  InstallCommandLine();
  InstallManageNpcLink(*UserEngine);
  InstallNpcCommandPort();
  InstallNpcScripts();
  InstallPlayRobots();
  if (!RobotManage) RobotManage = new TRobotManager;

  ServerTableList.clear();
  ShutUpList.Clear();
  AbuseTextList.Clear();
  MiniMapList.Clear();
  if (!SellOffGoodList) SellOffGoodList = new TSellOffGoodList;
  if (!SellOffGoldList) SellOffGoldList = new TSellOffGoldList;
  if (!Storage) Storage = new TStorage;

  const std::string log_dir = resolve_path(Config.sLogDir);
  if (!dir_exists(log_dir)) make_dirs(log_dir);
  // Named once, from the minute of the start; flush_logs keeps writing to this file for the whole
  // run, even past midnight.
  MainLogFileName = main_log_file_name(Config.sLogDir, Now());
  // Appended to, never truncated: two runs started within one minute share the file.
  if (!append_file(MainLogFileName, "")) log_view("保存日志信息出错！！！"_gbk);
  // Has to follow append_file, which creates the file: the open in open_fatal_report does not.
  open_fatal_report();

  Status.Caption.clear();
  if (PlugInManager) PlugInManager->LoadPlugIns();
  log_view("正在读取配置信息..."_gbk);
  db_socket_.SetAddress(Config.sDBAddr, Config.nDBPort);
  CaptionName = Config.sServerName;
  Status.Caption = CaptionName;
  load_server_table();
  Status.LabelVersion = GetResText(ResText::VersionLabel);
  set_log_server_target();

  // A handler may fail on what a peer sent, so its failures are limited like the peer's own lines.
  loop_.set_error_log([](std::string_view line) { MainOutLimited("handler failure", line); });
  EngineStartTick = GetTickCount();
  RunStartTick = EngineStartTick;
  ServerStartTick = EngineStartTick;
  loop_.set_enabled(Timer1, true);
  InitDone = true;

  // Set five minutes ahead, so the first periodic save comes about ten minutes after the start.
  // With a tick of 1000 here the value is 301000, and SaveTradeData waits for 601001.
  TradeSaveTick = GetTickCount() + 300000;
  StorageFileName = envir_file("\\Market_Storage\\UserStorage.db");
  const size_t slash = StorageFileName.rfind('/');
  if (slash != std::string::npos && slash > 0 && !dir_exists(StorageFileName.substr(0, slash)))
    make_dirs(StorageFileName.substr(0, slash));
  // The hook returns a failure text, and an empty one means success. Without a hook the
  // initialisation counts as successful.
  init_failure_ = on_init_server ? on_init_server() : std::string();
}

void TFrmMain::open_fatal_report() {
  close_fatal_report();
  // Opened in advance, so the descriptor is ready when a fatal signal arrives. O_APPEND puts each
  // write at the end of the file, which append_file also extends. A failed open gives -1, the same
  // value that stands for no report file.
  fatal_report_fd_ = ::open(MainLogFileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  SetFatalReportFile(fatal_report_fd_);
}

void TFrmMain::close_fatal_report() {
  if (fatal_report_fd_ < 0) return;
  // Withdrawn before the close, so that a fatal signal in between cannot write to a descriptor
  // that is closed or already reused.
  SetFatalReportFile(-1);
  ::close(fatal_report_fd_);
  fatal_report_fd_ = -1;
}

bool TFrmMain::LoadClientVersion() {
  log_view("正在加载客户端版本信息..."_gbk);
  log_view("加载客户端版本信息成功..."_gbk);
  return true;
}

bool TFrmMain::StartEngine() {
  try {
    if (!run_start_steps(EngineChain, *this, [this](const std::string& line) { log_view(line); }, &engine_failure_))
      return false;
    CaptionStatus = Config.sServerName;
    RefreshCaption();
    // Set only after the whole chain succeeded. The market and storage files are saved only under
    // this flag, so lists that were never loaded do not overwrite them.
    EngineRunning = true;
    return true;
  } catch (const std::exception&) {
    engine_failure_ = "服务启动时出现异常错误 ！！！"_gbk;
    MainOutMessage(engine_failure_);
    return false;
  }
}

void TFrmMain::MakeStoneMines() {
  for (int i = 0; i < MapManager->Count(); ++i) {
    TEnvirnoment* envir = (*MapManager)[i];
    if (!envir->boMINE) continue;
    for (int x = 0; x < envir->nWidth; ++x) {
      for (int y = 0; y < envir->nHeight; ++y) {
        // Only rock takes a deposit; the cell then owns it.
        if (envir->grid().flag(x, y) == CELL_OPEN) continue;
        auto* mine = new TStoneMineEvent(envir, x, y, ET_STONEMINE);
        // An event that did not register has no cell to own it, so it is deleted here.
        if (!mine->registered) delete mine;
      }
    }
  }
}
