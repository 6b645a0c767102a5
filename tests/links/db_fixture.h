#pragma once
// The database socket on a real event loop, connected to a scripted database server, with a fake
// clock. What blocks the database thread (a request and its wait) runs on a thread of its own
// while the test's thread runs the loop, as the main thread would; time-outs pass by moving the
// fake clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>

#include "links/db_records.h"
#include "links/db_socket.h"
#include "peers/scripted_db_server.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "support/work_dir.h"

using Fault = peers::ScriptedDBServer::Fault;
using peers::record_gold;

// A record that names its character and account.
inline THumanRcd record_of(const std::string& name, const std::string& account, int32_t gold = 0) {
  THumanRcd rcd;
  rcd.sCharName = name;
  rcd.sAccount = account;
  rcd.nGold = gold;
  return rcd;
}
inline std::string bytes_of(const THumanRcd& rcd) { return EncodeHumanRcd(rcd); }

class DBLinkTest : public ::testing::Test {
protected:
  DBLinkTest() : use_clock_(clock) {
    ResetConfigToDefaults();
    ClearLogQueues();
    EXPECT_TRUE(db.start());
    db.set_clock([this] { return clock.tick_ms(); });
    socket.SetAddress("127.0.0.1", db.port());
    EXPECT_TRUE(connect());
  }
  ~DBLinkTest() override {
    socket.Close();
    loop.run_due();
    ClearLogQueues();
    ResetConfigToDefaults();
  }

  bool connect() {
    socket.Open();
    return pump_until([&] { return socket.Connected(); });
  }
  // One main-loop round; a closed socket is opened again when reconnecting is on, as the
  // connect timer does.
  void pump() {
    loop.run_due();
    if (reconnect && !socket.Active()) socket.Open();
  }
  bool pump_until(const std::function<bool()>& done, int ms = 3000) {
    for (int i = 0; i < ms; ++i) {
      pump();
      if (done()) return true;
      usleep(1000);
    }
    return done();
  }
  // Runs the loop for about the given real milliseconds, moving the fake clock by step each
  // millisecond.
  void pump_for(int ms, int64_t step = 0) {
    for (int i = 0; i < ms; ++i) {
      pump();
      if (step) clock.advance(step);
      usleep(1000);
    }
  }

  // Runs fn as the database thread would while the loop runs; the fake clock moves by step every
  // round (0: it stands still).
  template <typename F>
  auto on_db_thread(F fn, int64_t step = 0) -> decltype(fn()) {
    auto result = std::async(std::launch::async, fn);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      pump();
      if (step) clock.advance(step);
      usleep(500);
    }
    return result.get();
  }

  // The gold of the record the database server holds for the character; -1 when it holds none.
  int32_t stored_gold(const std::string& name) const {
    const auto rcd = db.record(name);
    return rcd ? record_gold(*rcd) : -1;
  }

  // The main log so far, kept in log_lines.
  void collect_log() {
    const auto taken = TakeMainLog();
    log_lines.insert(log_lines.end(), taken.begin(), taken.end());
  }
  bool logged(const std::string& text) {
    collect_log();
    for (const std::string& l : log_lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  WorkDir dir;
  FakeClock clock;
  EventLoop loop;
  TDBSocket socket{loop};
  peers::ScriptedDBServer db;
  bool reconnect = false;
  std::vector<std::string> log_lines;

private:
  ScopedClock use_clock_;
};
