/*
 * Runs a whole demo: it readies a world folder, starts the server as a child, lets the crowd play
 * and closes everything in order. run() goes through prepare, configure, start_server,
 * await_links, live and stop; from configure on, a stage that fails before live hands over to
 * fail(). The stages wait in short polling rounds that also look for an ended server or an
 * interrupt. Ports reach the server through !Setup.txt, and its gate port and console address come
 * back through its output. Stop signals are counted, so that a second one can be told from the
 * first.
 */
#include "demo_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "crowd.h"
#include "peers/peer_wait.h"
#include "peers/scripted_db_server.h"
#include "peers/scripted_gate.h"
#include "peers/scripted_login_server.h"
#include "platform/folder_lock.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "server_child.h"

namespace {

constexpr const char* kLockFile = "Demo.lock";
constexpr const char* kRecordFile = "DemoCharacters.dat";
constexpr const char* kOutputFile = "korvane-output.txt";

// Start-up of the server under a sanitizer on a loaded machine takes its time.
constexpr int64_t kStartUpMs = 180000;
// One allowance for the login link, the database link and the gate connection together, counted
// from the start of await_links.
constexpr int64_t kLinksMs = 60000;
constexpr int64_t kGateRetryMs = 5000;
constexpr int64_t kAliveCheckMs = 10000;
// The crowd's saves after it logged out, and the server's close (which waits up to
// DBCloseWaitTime for its own saves) beyond that.
constexpr int64_t kSavesMs = 90000;
constexpr int64_t kCloseMarginMs = 60000;
// How often the online count goes to the server's log (the console shows it).
constexpr int kOnlineLineMs = 60000;

// The flush makes each line show at once even when stdout is a pipe or a file, where it would
// otherwise sit in the buffer.
void say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string address(int port) { return "127.0.0.1:" + std::to_string(port); }

// The port of the line that says the gate port is open, or 0.
int gate_port_in(const std::string& line) {
  // A line with "游戏网关端口(host:27000)已打开..." gives 27000. The colon taken is the last one before the
  // tail, so colons earlier in the line, as in a time of day, do no harm; one that lies before the
  // head means there is no port in the brackets.
  static const std::string head = "游戏网关端口(", tail = ")已打开...";
  const size_t at = line.find(head);
  if (at == std::string::npos) return 0;
  const size_t end = line.find(tail, at);
  const size_t colon = line.rfind(':', end);
  if (end == std::string::npos || colon == std::string::npos || colon < at) return 0;
  return std::atoi(line.substr(colon + 1, end - colon - 1).c_str());
}

// The console's address and key file from "Web console: URL (access key in PATH)".
bool console_in(const std::string& line, std::string& url, std::string& key_file) {
  // The 13 characters skipped below are "Web console: ", so the address keeps its http. Both
  // results stay untouched unless the line has both marks and ends in a bracket, which lets
  // start_server try each line without losing what an earlier one gave.
  static const std::string head = "Web console: http", key = " (access key in ";
  const size_t at = line.find(head);
  const size_t k = line.find(key, at == std::string::npos ? 0 : at);
  if (at == std::string::npos || k == std::string::npos || line.back() != ')') return false;
  url = line.substr(at + 13, k - at - 13);
  key_file = line.substr(k + key.size(), line.size() - k - key.size() - 1);
  return true;
}

std::string crowd_line(const CrowdCounts& c) {
  return "crowd: " + std::to_string(c.in_world) + " of " + std::to_string(c.players) + " in the world; " +
         std::to_string(c.logins) + " logins (" + std::to_string(c.refused) + " refused); " +
         std::to_string(c.steps_good) + " steps answered (" + std::to_string(c.steps_failed) + " refused); " +
         std::to_string(c.saves) + " saves stored";
}

class Demo {
public:
  Demo(const DemoOptions& o, const volatile std::sig_atomic_t& stops)
      : o_(o), stops_(stops), crowd_(gate_, login_, db_, o.players, int64_t{o.stay_seconds} * 1000, std::random_device{}()) {}

  int run();

private:
  // With base 27000, port(1) is 27001 for the database and port(5) is 27005 for the console. With
  // base 0 every offset gives 0, which lets the system choose; the real number is then known only
  // once the listener is open.
  int port(int offset) const { return o_.base_port == 0 ? 0 : o_.base_port + offset; }
  std::string in_folder(const std::string& name) const { return o_.folder + "/" + name; }
  bool prepare();
  bool configure();
  bool start_server();
  bool await_links();
  void live();
  bool stop();
  // Ends a run that failed: says why, closes the server and the stand-ins.
  int fail(const std::string& why);
  void close_server(int64_t grace_ms);
  // One round of the stand-ins' work while something else is awaited.
  void pump();
  bool interrupted() const { return stops_ > stops_seen_; }

  // Both are references, so the options and the counter have to outlive the Demo. The counter is
  // volatile because a signal handler changes it between two reads.
  const DemoOptions& o_;
  const volatile std::sig_atomic_t& stops_;
  // How many stop signals have been acted on. The first signal makes the counter 1 against 0 here,
  // so interrupted() holds; stop() then copies the 1, and interrupted() holds again only when the
  // counter reaches 2.
  std::sig_atomic_t stops_seen_ = 0;
  FolderLock lock_;
  peers::ScriptedDBServer db_;
  peers::ScriptedLoginServer login_;
  peers::ScriptedGate gate_;
  Crowd crowd_;
  ServerChild server_;
  int gate_port_ = 0;
  std::string console_url_, key_file_;
};

int Demo::fail(const std::string& why) {
  say("the demo stops: " + why);
  close_server(30000);
  gate_.close();
  login_.stop();
  db_.stop();
  return 1;
}

// Frames and lines taken here are thrown away, so this must not run while start_server still looks
// for the gate port. Reading new_lines is still needed: it is what fills the lines last_lines
// shows later.
void Demo::pump() {
  login_.poll();
  login_.take_frames();
  if (gate_.is_connected()) gate_.poll();
  crowd_.drop_stray_frames();
  server_.new_lines();
}

void Demo::close_server(int64_t grace_ms) {
  if (!server_.running()) return;
  server_.signal(SIGTERM);
  const int64_t end = peers::steady_ms() + grace_ms;
  while (server_.running() && peers::steady_ms() < end) {
    pump();
    ::usleep(20000);
  }
  if (server_.running()) {
    say("the server did not close in " + std::to_string(grace_ms / 1000) + " s; it is killed");
    // SIGKILL cannot be caught, so the wait after it has no deadline; running() also collects the
    // ended child.
    server_.signal(SIGKILL);
    while (server_.running()) ::usleep(10000);
  }
}

bool Demo::prepare() {
  // Everything after this relies on the working directory: the lock file, the check for !Setup.txt
  // and the later TIniFile paths are all relative to the world folder.
  if (::chdir(o_.folder.c_str()) != 0) {
    say("the demo cannot start: the folder " + o_.folder + " cannot be entered: " + std::strerror(errno));
    return false;
  }
  if (!file_exists("!Setup.txt")) {
    say("the demo cannot start: " + o_.folder + " holds no world (no !Setup.txt)");
    return false;
  }
  int64_t holder = 0;
  std::string problem;
  // The lock is taken before anything is written to the folder, so a second demo is turned away
  // before it can touch the setup or the characters in use.
  switch (lock_.Take(kLockFile, holder, problem)) {
    case FolderLock::Result::Taken: return true;
    case FolderLock::Result::HeldByOther:
      say("the demo cannot start: " + o_.folder + " is in use by " +
          (holder > 0 ? "process " + std::to_string(holder) : std::string("another demo")) + " (" + kLockFile + ")");
      return false;
    case FolderLock::Result::Failed:
      say("the demo cannot start: " + in_folder(kLockFile) + " cannot be locked: " + problem);
      return false;
  }
  return false;
}

bool Demo::configure() {
  db_.keep_log(false);
  std::string why;
  // Records are loaded before the database listens and before create_characters, which adds just
  // the characters that are not held yet. A second run with the same crowd therefore reports 0
  // new.
  if (!db_.keep_records_in(in_folder(kRecordFile), &why)) {
    say("the demo cannot start: " + why + "; move it away to begin with new characters");
    return false;
  }
  if (!db_.start(port(1))) {
    say("the demo cannot start: the database stand-in cannot listen on " + address(port(1)) + ": " +
        std::strerror(errno));
    return false;
  }
  if (!login_.listen(port(2))) {
    say("the demo cannot start: the login stand-in cannot listen on " + address(port(2)) + ": " +
        std::strerror(errno));
    return false;
  }
  const int created = crowd_.create_characters();
  if (created < 0) {
    say("the demo cannot start: the characters cannot be kept: " + db_.last_file_failure());
    return false;
  }
  say("database stand-in: listens on " + address(db_.port()) + "; " + std::to_string(db_.stored_count()) +
      " characters kept in " + in_folder(kRecordFile) + " (" + std::to_string(created) + " new)");
  say("login stand-in: listens on " + address(login_.port()) + "; it grants the accounts " + Crowd::account_of(1) +
      (o_.players > 1 ? " to " + Crowd::account_of(o_.players) : std::string()));
  try {
    TIniFile setup(".\\!Setup.txt");
    setup.WriteString("Server", "GateAddr", "127.0.0.1");
    setup.WriteInteger("Server", "GatePort", port(0));
    setup.WriteString("Server", "DBAddr", "127.0.0.1");
    setup.WriteInteger("Server", "DBPort", db_.port());
    setup.WriteString("Server", "IDSAddr", "127.0.0.1");
    setup.WriteInteger("Server", "IDSPort", login_.port());
    setup.WriteInteger("Server", "MsgSrvPort", port(3));
    // No log server runs; with any free ports the datagrams go to the discard port.
    setup.WriteInteger("Server", "LogServerPort", o_.base_port == 0 ? 9 : port(4));
    setup.WriteInteger("Server", "WebPort", port(5));
    setup.WriteInteger("Setup", "ConsoleShowUserCountTime", kOnlineLineMs);
  } catch (const EIniFileException& e) {
    say(std::string("the demo cannot start: ") + e.what());
    return false;
  }
  return true;
}

bool Demo::start_server() {
  std::string problem;
  if (!server_.start(o_.server, o_.folder, in_folder(kOutputFile), problem)) {
    say("the demo cannot start the server " + o_.server + ": " + problem);
    return false;
  }
  say("Korvane runs in " + o_.folder + " as process " + std::to_string(server_.pid()) + "; its output goes to " +
      in_folder(kOutputFile));
  const int64_t end = peers::steady_ms() + kStartUpMs;
  // Both lines are awaited, in whichever order they come. The server's lines are read here
  // directly and not through pump, which would drop them.
  while (gate_port_ == 0 || console_url_.empty()) {
    login_.poll();
    for (const std::string& line : server_.new_lines()) {
      if (const int p = gate_port_in(line)) gate_port_ = p;
      console_in(line, console_url_, key_file_);
    }
    // Asked after the output was read, so that last_lines has something to show for a server that
    // failed early.
    if (const std::optional<int> status = server_.exited()) {
      say("the server ended during its start with status " + std::to_string(*status) + "; its last lines:");
      for (const std::string& line : server_.last_lines(12)) say("  " + line);
      return false;
    }
    if (interrupted() || peers::steady_ms() > end) {
      say(interrupted() ? "interrupted during the server's start" : "the server did not open its gate port and console in " +
                                                                         std::to_string(kStartUpMs / 1000) + " s");
      return false;
    }
    ::usleep(20000);
  }
  // Used for the message alone: the default stands when the setup names no LogDir or cannot be
  // read, and the start goes on.
  std::string log_dir = ".\\Log\\";
  try {
    log_dir = TIniFile(".\\!Setup.txt").ReadString("Share", "LogDir", log_dir);
  } catch (const std::exception&) {
  }
  say("  main log:    " + absolute_path(normalize_path(log_dir)));
  say("Web console: " + console_url_);
  say("Access key:  " + key_file_ + " (written on the first start; keep it to yourself)");
  return true;
}

bool Demo::await_links() {
  const int64_t end = peers::steady_ms() + kLinksMs;
  while (!login_.is_connected() || db_.connections() == 0) {
    login_.poll();
    server_.new_lines();
    // exited() gives an optional, so the test asks whether a status is there, not what it is: a
    // server that ended with status 0 counts as well.
    if (server_.exited() || interrupted()) return false;
    if (peers::steady_ms() > end) {
      say(std::string("the server has not connected to the ") +
          (login_.is_connected() ? "database stand-in" : "login stand-in") + " in " + std::to_string(kLinksMs / 1000) +
          " s");
      return false;
    }
    ::usleep(20000);
  }
  // Tried every 200 ms under the same deadline as the links above, so time spent waiting for those
  // is missing here.
  while (!gate_.connect(gate_port_)) {
    if (server_.exited() || interrupted() || peers::steady_ms() > end) {
      say("the gate stand-in cannot connect to the gate port " + address(gate_port_));
      return false;
    }
    ::usleep(200000);
  }
  say("gate stand-in: connected to the gate port " + address(gate_port_) + "; the crowd of " +
      std::to_string(o_.players) + " logs in" +
      (o_.seconds > 0 ? " for " + std::to_string(o_.seconds) + " s" : std::string(" (Ctrl-C stops the demo)")));
  return true;
}

void Demo::live() {
  const int64_t start = peers::steady_ms();
  // next_gate_try starts at 0, so the first attempt after a lost link comes in the same round;
  // later ones keep kGateRetryMs between them.
  int64_t next_report = start + o_.report_seconds * 1000, next_alive = start + kAliveCheckMs, next_gate_try = 0;
  bool gate_down = false;
  for (;;) {
    const int64_t now = peers::steady_ms();
    // The product is taken in 64 bits: the largest run allowed, 100000000 s, is 100000000000 ms
    // and would not fit an int.
    if (interrupted() || (o_.seconds > 0 && now - start >= int64_t{o_.seconds} * 1000) || server_.exited()) return;
    if (!gate_.is_connected()) {
      // gate_down makes the loss count once: the crowd's sessions are dropped and the message is
      // said on the first round without a link, not on each retry.
      if (!gate_down) {
        gate_down = true;
        crowd_.gate_lost(now);
        say("the server closed the gate link; the gate stand-in connects again every " +
            std::to_string(kGateRetryMs / 1000) + " s");
      }
      if (now >= next_gate_try) {
        next_gate_try = now + kGateRetryMs;
        if (gate_.connect(gate_port_, "127.0.0.1", 1000)) {
          gate_down = false;
          say("gate stand-in: connected again");
        }
      }
    }
    crowd_.step(now);
    pump();
    if (gate_.is_connected() && now >= next_alive) {
      next_alive = now + kAliveCheckMs;
      gate_.send_alive_check();
    }
    if (now >= next_report) {
      next_report = now + o_.report_seconds * 1000;
      say(crowd_line(crowd_.counts()));
    }
    if (gate_.is_connected()) gate_.run_for(5);
    else ::usleep(5000);
  }
}

bool Demo::stop() {
  bool ok = true;
  say(interrupted() ? "stopping: the crowd logs out" : "time is up: the crowd logs out");
  // Marks the signal that led here as dealt with. Without this, interrupted() would stay true and
  // the wait below would break off in its first round.
  stops_seen_ = stops_;
  crowd_.leave_all(peers::steady_ms());
  const int64_t end = peers::steady_ms() + kSavesMs;
  // Leaving is not enough: a character may be out of the world while its save is still on the way,
  // so both conditions must hold. The crowd must go on being stepped, since players still entering
  // log out only once they are in.
  while (!(crowd_.settled() && crowd_.all_saved())) {
    const int64_t now = peers::steady_ms();
    if (server_.exited() || interrupted() || now > end) break;
    crowd_.step(now);
    pump();
    if (gate_.is_connected()) gate_.run_for(5);
    else ::usleep(5000);
  }
  const CrowdCounts c = crowd_.counts();
  // Asked again because the loop also ends on a dead server, an interrupt or the deadline, with
  // saves possibly outstanding.
  const bool saved = crowd_.settled() && crowd_.all_saved();
  say("the crowd left: " + std::to_string(c.entered_characters) + " characters entered, " +
      std::to_string(c.logins) + " logins (" + std::to_string(c.refused) + " refused), " +
      std::to_string(c.steps_good) + " steps answered (" + std::to_string(c.steps_failed) + " refused), " +
      std::to_string(c.saves) + " saves stored, " +
      (saved ? std::string("every character saved") : std::string("NOT every character saved")));
  ok = ok && saved;
  if (const std::optional<int> status = server_.exited()) {
    say("the server ended by itself with status " + std::to_string(*status) + "; its last lines:");
    for (const std::string& line : server_.last_lines(12)) say("  " + line);
    ok = false;
  } else {
    say("closing the server");
    if (interrupted()) {
      say("a second interrupt: the server is killed");
      server_.signal(SIGKILL);
    }
    int32_t wait_s = 60;
    try {
      wait_s = TIniFile(".\\!Setup.txt").ReadInteger("Server", "DBCloseWaitTime", wait_s);
    } catch (const std::exception&) {
    }
    // With a DBCloseWaitTime of 60 the server gets 60000 + 60000 ms, two minutes, before it is
    // killed.
    const int64_t close_end = peers::steady_ms() + int64_t{wait_s} * 1000 + kCloseMarginMs;
    server_.signal(SIGTERM);
    while (server_.running()) {
      if (interrupted()) {
        say("a second interrupt: the server is killed");
        server_.signal(SIGKILL);
        // Counts this signal as handled, so that the message does not come again each round until
        // the process is gone.
        stops_seen_ = stops_;
      }
      if (peers::steady_ms() > close_end) {
        say("the server did not close in time; it is killed");
        server_.signal(SIGKILL);
      }
      pump();
      ::usleep(20000);
    }
    const int closed = server_.exited().value_or(-1);
    say("the server closed with status " + std::to_string(closed));
    // A killed server reports 128 + 9 = 137, so a forced close makes the whole run fail even when
    // all characters were saved.
    ok = ok && closed == 0;
  }
  gate_.close();
  login_.stop();
  db_.stop();
  // Looked at last, so that records which failed to reach the file during the server's close count
  // too.
  if (db_.file_failures() > 0) {
    say(std::to_string(db_.file_failures()) + " changes could not be kept in " + in_folder(kRecordFile) +
        "; the last: " + db_.last_file_failure());
    ok = false;
  }
  say(std::string("the stand-ins stopped; the demo ") + (ok ? "ended cleanly" : "ended with a fault"));
  return ok;
}

int Demo::run() {
  if (!prepare()) return 1;
  if (!configure()) return fail("a stand-in did not start");
  if (!start_server()) return fail("the server did not start");
  if (!await_links()) return fail(server_.exited() ? "the server ended" : "the links did not stand");
  live();
  return stop() ? 0 : 1;
}

}  // namespace

int run_demo(const DemoOptions& options, const volatile std::sig_atomic_t& stops) {
  return Demo(options, stops).run();
}
