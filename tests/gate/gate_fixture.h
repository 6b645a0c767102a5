#pragma once
// The gate link on a real listener with scripted gates and a fake clock. A pump is one main-loop
// pass without time passing: the socket handlers that are ready, then the link's own pass; tests
// move the clock themselves. The certification stand-in remembers every text it was given and
// hands a first text "certify" to certified(), which a fixture with a world overrides.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gate/gate_link.h"
#include "gate/gate_listener.h"
#include "peers/scripted_gate.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "support/work_dir.h"

struct CertifyCall {
  int gate = -1;
  int32_t socket = 0;
  std::string text;
};

class GateTest : public ::testing::Test {
protected:
  GateTest() : use_clock_(clock) {
    ResetConfigToDefaults();
    ClearLogQueues();
    ServerStarted = true;
    link = new GateLink;
    RunSocket = link;
    link->SetCertification([this](int gate, TGateUserInfo& session, std::string_view text, int32_t socket) {
      certify_calls.push_back({gate, socket, std::string(text)});
      if (text == "certify") certified(gate, session);
    });
    listener.SetAddress("127.0.0.1", 0);
    listener.on_accept = [](boost::asio::ip::tcp::socket s) {
      if (RunSocket) RunSocket->GateConnected(std::move(s));
    };
    std::string problem;
    EXPECT_TRUE(listener.Open(&problem)) << problem;
  }

  ~GateTest() override {
    gates.clear();
    listener.Close();
    delete RunSocket;
    RunSocket = nullptr;
    ServerStarted = false;
    loop.run_due();
    ClearLogQueues();
    ResetConfigToDefaults();
  }

  virtual void pump() {
    loop.run_due();
    if (RunSocket) RunSocket->Run();
  }
  // Pumps in real time until done() or about the given milliseconds passed.
  bool pump_until(const std::function<bool()>& done, int ms = 2000) {
    for (int i = 0; i < ms; ++i) {
      pump();
      if (done()) return true;
      usleep(1000);
    }
    return done();
  }

  // A scripted gate connected and given its slot (the slot index is that of the link).
  peers::ScriptedGate& connect_gate(bool expect_slot = true) {
    const size_t before = link->GateSlots().size();
    gates.push_back(std::make_unique<peers::ScriptedGate>([this] { pump(); }));
    peers::ScriptedGate& g = *gates.back();
    EXPECT_TRUE(g.connect(listener.LocalPort()));
    if (expect_slot) {
      EXPECT_TRUE(g.wait_until([&] { return link->GateSlots().size() > before; }));
    }
    return g;
  }

  // A session whose first text was "certify".
  virtual void certified(int gate, TGateUserInfo& session) {}

  TGateSlotInfo& slot(int i = 0) { return *link->Gate(i); }

  // Whether some main-log line ends with the text.
  static bool logged(const std::string& text, std::vector<std::string>* lines) {
    for (const std::string& l : *lines)
      if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) return true;
    return false;
  }
  bool log_has(const std::string& text) {
    const auto taken = TakeMainLog();
    log_lines.insert(log_lines.end(), taken.begin(), taken.end());
    return logged(text, &log_lines);
  }

  WorkDir dir;
  FakeClock clock;
  EventLoop loop;
  GateListener listener{loop};
  GateLink* link = nullptr;
  std::vector<CertifyCall> certify_calls;
  std::vector<std::unique_ptr<peers::ScriptedGate>> gates;
  std::vector<std::string> log_lines;

private:
  ScopedClock use_clock_;
};
