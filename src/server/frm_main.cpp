#include "server/frm_main.h"

#include <unistd.h>

#include <csignal>
#include <random>

#include "gate/run_socket.h"
#include "platform/clock.h"
#include "platform/controller_link.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "plugins/host_procs.h"
#include "server/main_state.h"
#include "shared/controller_msg.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "shared/text_routines.h"

TFrmMain* FrmMain = nullptr;

namespace {

const char* const kGateGridTitles[TMainStatus::kGridColumns] = {"网关",     "网关地址", "队列数据", "发送数据",
                                                                "剩余数据", "平均流量", "最高人数"};

uint32_t new_token() {
  std::random_device device;
  return device() | 1u;
}

}  // namespace

TFrmMain::TFrmMain(EventLoop& loop)
    : LoadChain(default_load_chain()),
      EngineChain(default_engine_chain()),
      loop_(loop),
      gate_socket_(loop),
      db_socket_(loop),
      log_udp_(loop),
      alive_(std::make_shared<int>(0)) {
  SharedRecordToken = new_token();
  FrmMain = this;
}

TFrmMain::~TFrmMain() {
  if (InitDone) FreeServer();
  for (EventLoop::TimerId id : {StartTimer, Timer1, RunTimer, ConnectTimer, SaveVariableTimer, CloseTimer})
    loop_.set_enabled(id, false);
  alive_.reset();
  if (signals_) {
    boost::system::error_code ec;
    signals_->cancel(ec);
  }
  set_controller_sender(nullptr);
  SetPlugInLogView(nullptr, nullptr);
  close_fatal_report();
  if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::continue_after(int64_t ms, std::function<void()> fn) {
  std::weak_ptr<int> alive = alive_;
  loop_.after(ms, [this, alive, fn = std::move(fn)] {
    if (!alive.expired() && InitDone) fn();
  });
}

void TFrmMain::log_view(const std::string& line) { Status.AddLogLine(line); }

void TFrmMain::RefreshCaption() { Status.Caption = CaptionName + " [" + CaptionStatus + "]"; }

void TFrmMain::FormCreate(const std::vector<std::string>& args) {
  RandSeed(static_cast<uint64_t>(GetTickCount()) ^ (static_cast<uint64_t>(::getpid()) << 32));

  const std::string first = args.size() > 0 ? args[0] : std::string();
  ControllerWnd = StrToInt64Default(first, 0);
  std::string problem;
  const int fd = controller_fd_from_arg(first, &problem);
  if (!problem.empty()) MainOutMessage(problem);
  if (fd <= 0) ControllerWnd = 0;
  controller_ = std::make_unique<ControllerLink>(loop_, fd);
  if (controller_->connected()) {
    ControllerLink* link = controller_.get();
    set_controller_sender([link](uint16_t ident, std::string_view text) { link->send(ident, text); });
    controller_->on_message([this](uint16_t ident, const std::string& text) { WMCopyData(ident, text); });
  }
  const int left = StrToIntDefault(args.size() > 1 ? args[1] : std::string(), -1);
  const int top = StrToIntDefault(args.size() > 2 ? args[2] : std::string(), -1);
  if (left >= 0 || top >= 0) {
    Status.Left = left;
    Status.Top = top;
  }

  SendControllerMsg(1000, IntToStr(::getpid()));

  Status.GridGate.assign(TMainStatus::kGridRows, TMainStatus::GridRow{});
  for (int c = 0; c < TMainStatus::kGridColumns; ++c) Status.GridGate[0][static_cast<size_t>(c)] = to_gbk(kGateGridTitles[c]);

  gate_socket_.on_accept = [this](boost::asio::ip::tcp::socket socket) { on_gate_connection(std::move(socket)); };
  db_socket_.on_connect = [this](const std::string& address, int port) { DBSocketConnect(address, port); };
  db_socket_.on_error = [this] { DBSocketError(); };

  Timer1 = loop_.add_timer("TFrmMain::Timer1Timer", 2000, [this] { Timer1Timer(); });
  RunTimer = loop_.add_timer("TFrmMain::RunTimerTimer", 1, [this] { RunTimerTimer(); });
  StartTimer = loop_.add_timer("TFrmMain::StartTimerTimer", 100, [this] { StartTimerTimer(); });
  SaveVariableTimer =
      loop_.add_timer("TFrmMain::SaveVariableTimerTimer", 10000, [this] { SaveVariableTimerTimer(); }, true);
  ConnectTimer = loop_.add_timer("TFrmMain::ConnectTimerTimer", 3000, [this] { ConnectTimerTimer(); });
  CloseTimer = loop_.add_timer("TFrmMain::CloseTimerTimer", 100, [this] { CloseTimerTimer(); });
  loop_.set_enabled(StartTimer, true);
}

void TFrmMain::WatchSignals() {
  if (signals_) return;
  signals_ = std::make_unique<boost::asio::signal_set>(loop_.io(), SIGINT, SIGTERM);
  wait_signal();
}

void TFrmMain::wait_signal() {
  std::weak_ptr<int> alive = alive_;
  signals_->async_wait(loop_.guard("TFrmMain::Signal", [this, alive](const boost::system::error_code& ec, int) {
    if (ec || alive.expired()) return;
    FormCloseQuery();
    wait_signal();
  }));
}

void TFrmMain::WMCopyData(uint16_t ident, const std::string&) {
  if (ident == kControllerCloseIdent) FormCloseQuery();
}
