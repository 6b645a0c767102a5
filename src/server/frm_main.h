#pragma once
// The main window of the server, without a window: it owns the timers of the main loop, the
// gate listener, the database-server socket, the log-server sender and the controller link,
// runs start-up and shut-down, and keeps its face in a status record. Everything runs on the
// main thread's event loop; the waits of start-up are continuations on it.
#include <boost/asio/signal_set.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gate/gate_listener.h"
#include "links/db_socket.h"
#include "platform/event_loop.h"
#include "platform/udp_sender.h"
#include "server/main_status.h"
#include "server/start_chain.h"

class ControllerLink;

class TFrmMain {
public:
  explicit TFrmMain(EventLoop& loop);
  // Frees the server when the close never ran.
  ~TFrmMain();
  TFrmMain(const TFrmMain&) = delete;
  TFrmMain& operator=(const TFrmMain&) = delete;

  // Window creation, given the command-line arguments after the program name: the controller's
  // descriptor, then the window's left and top.
  void FormCreate(const std::vector<std::string>& args);
  // Closes on SIGINT and SIGTERM as on an operator's confirmed close.
  void WatchSignals();

  // Start-up.
  void StartTimerTimer();
  void InitServer();
  // The engine start; false when a step failed or raised, which ends the start-up chain.
  bool StartEngine();
  void MakeStoneMines();
  bool LoadClientVersion();

  // Shut-down. FormCloseQuery is the operator's close request (a confirmed one: there is no one
  // to ask); WMCopyData handles a controller message.
  void FormCloseQuery();
  void WMCopyData(uint16_t ident, const std::string& text);
  void StopGate();
  // Opens the gate port and keeps it open (the gate-open command); refused while closing.
  void OpenGate();
  void CloseTimerTimer();
  void FreeServer();

  // Periodic work.
  void RunTimerTimer();
  void ProcessGameRun();
  void Timer1Timer();
  void WriteConLogFile(const std::vector<std::string>& lines);
  void SaveVariableTimerTimer();
  void SaveVariables();
  void SaveTradeData();
  // Saves the market lists and the storage, each when it exists.
  void SaveTradeFiles(bool closing);
  void ConnectTimerTimer();
  void DBSocketConnect(const std::string& remote_address, int remote_port);
  void DBSocketError();
  void MemoLogChange();
  void RefreshCaption();
  // The configuration reload of the menu: the configuration files, the inter-server client,
  // the log-server target, the server table and the client version.
  void ReloadConfig();

  // Called when the window has closed: the program ends its loop.
  std::function<void()> on_closed;
  // Called once the server has initialised (the configuration is loaded and the log is set up),
  // before the game data loads: the program starts its console here. A text it gives back is a
  // failure that ends the start.
  std::function<std::string()> on_init_server;

  TMainStatus Status;
  bool InitDone = false;
  bool Closed = false;
  // The first argument as given, and the descriptor of the controller link (0: none).
  int64_t ControllerWnd = 0;
  // The token sent under ident 1006.
  uint32_t SharedRecordToken = 0;
  // The chains that start-up runs; tests may change them before the start timer fires.
  std::vector<TStartStep> LoadChain;
  std::vector<TStartStep> EngineChain;

  EventLoop& Loop() { return loop_; }
  GateListener& GateSocket() { return gate_socket_; }
  const GateListener& GateSocket() const { return gate_socket_; }
  TDBSocket& DBSocket() { return db_socket_; }
  UdpSender& LogUdp() { return log_udp_; }
  bool GateWanted() const { return gate_wanted_; }
  // Whether start-up reached its end.
  bool StartupComplete() const { return startup_complete_; }
  // What the process ends with: 0 after an ordinary close, 1 when start-up failed (the server
  // then closes in the ordinary order by itself: a supervisor must see the failure).
  int ExitStatus() const { return exit_status_; }

  EventLoop::TimerId StartTimer = -1, Timer1 = -1, RunTimer = -1, ConnectTimer = -1, SaveVariableTimer = -1,
                     CloseTimer = -1;

private:
  void log_view(const std::string& line);
  void load_server_table();
  void set_log_server_target();
  void wait_signal();
  std::string closing_progress_text() const;
  void begin_close();
  void close_window();
  // The close waits for the last saves, then writes the unsaved ones to recovery files.
  void wait_for_saves(int saves);
  void finish_start();
  void flush_logs();
  void update_status();
  void on_gate_connection(boost::asio::ip::tcp::socket socket);
  void open_gate_socket();
  // Logs that start-up failed (after the failure line itself) and closes with exit status 1.
  void startup_failed(const std::string& failure);
  void reset_loop_counters();
  // Runs fn later unless this window is gone or freed by then.
  void continue_after(int64_t ms, std::function<void()> fn);
  void startup_exception(const std::string& what);
  // The main log file takes the line of a fatal signal in a plug-in.
  void open_fatal_report();
  void close_fatal_report();

  EventLoop& loop_;
  GateListener gate_socket_;
  TDBSocket db_socket_;
  UdpSender log_udp_;
  std::unique_ptr<ControllerLink> controller_;
  std::unique_ptr<boost::asio::signal_set> signals_;
  bool gate_wanted_ = false;
  // The first open after start-up has not been tried yet: its failure fails the start.
  bool gate_first_open_ = false;
  std::string gate_open_problem_;
  // The failure line of the engine start, for the line that says start-up failed.
  std::string engine_failure_;
  int exit_status_ = 0;
  std::string init_failure_;  // what on_init_server gave back
  bool recovery_offered_ = false;
  bool startup_complete_ = false;
  bool config_loaded_ = false;
  int64_t loop_window_tick_ = 0;
  int32_t loop_passes_ = 0;
  int64_t guild_run_tick_ = 0;
  bool close_saves_waiting_ = false;
  int64_t close_saves_tick_ = 0;
  int64_t close_saves_log_tick_ = 0;
  int fatal_report_fd_ = -1;
  std::shared_ptr<int> alive_;
};

extern TFrmMain* FrmMain;

// Virtual memory the process uses, in KB.
int64_t GetMemoryUsedKB();
