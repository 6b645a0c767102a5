#pragma once
// The gate link on a real listener with scripted gates, a fake clock and the world engine. A
// pump is one main-loop pass without time passing: the socket handlers that are ready, then the
// link's own pass; tests move the clock themselves. The certification stand-in binds a new
// player to any session whose first text is "certify", and remembers every text it was given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "actors/actor_fixture.h"
#include "engine/gate_listener.h"
#include "engine/run_socket.h"
#include "engine/server_links.h"
#include "engine/server_state.h"
#include "engine/user_engine.h"
#include "links/front_engine.h"
#include "peers/scripted_gate.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "support/work_dir.h"

// What the link asks of the login link, recorded.
struct RecordingIDSoc : TFrmIDSoc {
  void Initialize() override {}
  void DecodeSocStr() override {}
  void Close() override {}
  void SendSessionClosed(std::string_view account, int32_t session_no) override {
    closed.emplace_back(std::string(account), session_no);
  }
  std::vector<std::pair<std::string, int32_t>> closed;
};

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
    UserEngine = new TUserEngine;
    FrontEngine = &front;  // suspended: its loads wait where the test can see them
    FrmIDSoc = &ids;
    link = new GateLink;
    RunSocket = link;
    link->SetCertification([this](int gate, TGateUserInfo& session, std::string_view text, int32_t socket) {
      certify_calls.push_back({gate, socket, std::string(text)});
      if (text == "certify") bind_new_player(gate, session);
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
    delete UserEngine;
    UserEngine = nullptr;
    FrontEngine = nullptr;
    FrmIDSoc = nullptr;
    ServerStarted = false;
    loop.run_due();
    ClearLogQueues();
    ResetConfigToDefaults();
  }

  void pump() {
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

  // A character load for a session, as the certification asks for it, and the sessions of the
  // loads still waiting as (gate, socket, gate session).
  void queue_load(int gate, int32_t socket, int32_t gate_session) {
    front.QueueLoad("acc", "Chr", "192.168.1.20", 2, 0, 0, 0, socket, gate_session, gate, 0);
  }
  std::vector<std::tuple<int32_t, int32_t, int32_t>> waiting_loads() {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
    for (const TLoadDBInfo& l : front.PendingLoads()) out.emplace_back(l.nGateIdx, l.nSocket, l.nGateSessionIdx);
    return out;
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

  // The player the stand-in certification binds: named after its socket, registered with the
  // engine, bound to the session.
  TPlayObject* bind_new_player(int gate, TGateUserInfo& session) {
    auto* p = new TPlayObject;
    p->sCharName = "P" + std::to_string(session.nSocket);
    p->sAccount = "acc" + std::to_string(session.nSocket);
    p->nSocket = session.nSocket;
    p->wGateSessionIdx = static_cast<uint16_t>(session.nGateSessionIdx);
    p->nGateIdx = gate;
    session.boCertified = true;
    session.sAccount = p->sAccount.str();
    session.sChrName = p->sCharName.str();
    session.nSessionNo = 100 + session.nSocket;
    UserEngine->PlayObjectList.AddObject(p->sCharName.str(), p);
    RunSocket->BindSessionPlayer(gate, session.nSocket, p);
    return p;
  }

  // Opens a session and binds a player to it through the stand-in certification.
  TPlayObject* open_player(peers::ScriptedGate& g, int32_t socket, uint16_t gate_session,
                           peers::ScriptedGate::Session* out = nullptr) {
    const auto s = g.open_session(socket, gate_session);
    EXPECT_GT(s.user_index, 0);
    g.send_text(s, "certify");
    TPlayObject* player = nullptr;
    g.wait_until([&] { return (player = UserEngine->GetPlayObject("P" + std::to_string(socket))) != nullptr; });
    if (out) *out = s;
    return player;
  }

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

  static std::vector<TProcessMessage> drain(TBaseObject* actor) { return take_messages(actor); }

  WorkDir dir;
  FakeClock clock;
  EventLoop loop;
  GateListener listener{loop};
  TDBSocket db_socket{loop};
  TFrontEngine front{db_socket, loop};
  RecordingIDSoc ids;
  GateLink* link = nullptr;
  std::vector<CertifyCall> certify_calls;
  std::vector<std::unique_ptr<peers::ScriptedGate>> gates;
  std::vector<std::string> log_lines;

private:
  ScopedClock use_clock_;
};
