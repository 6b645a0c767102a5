#pragma once
// The main window on a copy of the sample world, driven by a fake clock, with fake peers: a
// datagram socket pair for the controller, a UDP listener for the log server and a TCP listener
// for the database server. Ports are chosen by the system so that tests can run side by side.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/controller_link.h"
#include "platform/edition.h"
#include "platform/event_loop.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "platform/gbk.h"
#include "server/frm_main.h"
#include "server/main_state.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "support/work_dir.h"

// A socket of the given type bound to 127.0.0.1 on a port the system picks.
inline int bound_local_socket(int type, int& port) {
  const int fd = ::socket(AF_INET, type, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Everything waiting on a socket, one datagram per entry.
inline std::vector<std::string> take_datagrams(int fd) {
  std::vector<std::string> out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0) break;
    out.emplace_back(buf, static_cast<size_t>(n));
  }
  return out;
}

class FrmMainTest : public ::testing::Test {
protected:
  explicit FrmMainTest(WorkDir::Contents contents = WorkDir::Contents::SampleWorld) : dir(contents) {}

  void SetUp() override {
    ResetConfigToDefaults();
    ClearLogQueues();
    // No test may take a fixed port of the machine.
    ConfigIni.WriteInteger("Server", "GatePort", 0);
    ConfigIni.WriteInteger("Server", "DBPort", 1);
    ConfigIni.WriteInteger("Server", "IDSPort", 1);
    ConfigIni.WriteInteger("Server", "LogServerPort", 9);
    ConfigIni.WriteInteger("Server", "MsgSrvPort", 0);
    form = std::make_unique<TFrmMain>(loop);
    form->on_closed = [this] { ++closed; };
  }

  void TearDown() override {
    form.reset();
    ClearLogQueues();
    set_edition(1);
    ResetConfigToDefaults();
  }

  // Creates the window and runs the clock past the end of start-up.
  void start(const std::vector<std::string>& args = {}) {
    form->FormCreate(args);
    loop.advance(clock, 2000);
  }

  // Runs the loop in real time (sockets) until the condition holds or about five seconds passed;
  // the clock moves 1 ms each round.
  bool pump_until(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      loop.advance(clock, 1);
      if (done()) return true;
      usleep(1000);
    }
    return done();
  }

  // Runs the loop in real time for about the given milliseconds (the clock moving with it).
  void pump_for(int ms) {
    for (int i = 0; i < ms; ++i) {
      loop.advance(clock, 1);
      usleep(1000);
    }
  }

  // Whether the world's login link holds an unused grant of the account and session number.
  static bool world_holds_grant(std::string_view account, int32_t session_no) {
    const auto* link = dynamic_cast<const LoginLink*>(FrmIDSoc);
    if (!link) return false;
    const std::vector<TLoginSessionInfo> sessions = link->Sessions();
    return std::any_of(sessions.begin(), sessions.end(), [&](const TLoginSessionInfo& s) {
      return s.nSessionNo == session_no && s.sAccount.view() == account && !s.boUsed;
    });
  }

  // Index of the first log-view line equal to text, or -1.
  int view_line(const std::string& text) const {
    const auto& lines = form->Status.LogLines();
    const auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
  }
  // Whether some log-view line ends with text (main-log lines carry a time stamp first).
  bool view_has_suffix(const std::string& text) const {
    for (const std::string& line : form->Status.LogLines())
      if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }

  WorkDir dir;
  FakeClock clock{5'000'000'000, 46000.5};
  ScopedClock use_clock{clock};
  EventLoop loop;
  std::unique_ptr<TFrmMain> form;
  int closed = 0;
};
