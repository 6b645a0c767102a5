#pragma once
// The gate link of the gate tests with the world engine behind it: the engine's answers to the
// link's events, the database thread (suspended, so that its loads wait where the test sees
// them), a stand-in for the login link that records what the link makes it do, and a
// certification stand-in that binds a new player to any session whose first text is "certify".
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "actors/actor_fixture.h"
#include "engine/user_engine.h"
#include "gate/gate_fixture.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "links/server_links.h"
#include "player/play_object.h"

// What the link asks of the login link, recorded.
struct RecordingIDSoc : TFrmIDSoc {
  void Open() override {}
  void DecodeSocStr() override {}
  void Close() override {}
  void Reconnect() override {}
  std::shared_ptr<TLoginSessionInfo> GetAdmission(std::string_view, std::string_view, int32_t, int32_t& result,
                                                  int32_t& value) override {
    result = value = 0;
    return nullptr;
  }
  void SendSessionClosed(std::string_view account, int32_t session_no) override {
    closed.emplace_back(std::string(account), session_no);
  }
  void SendPlayTime(std::string_view, int32_t) override {}
  void SendUserCount(int32_t) override {}
  std::vector<std::pair<std::string, int32_t>> closed;
};

class GateWorldTest : public GateTest {
protected:
  GateWorldTest() {
    UserEngine = new TUserEngine;
    FrontEngine = &front;
    FrmIDSoc = &ids;
  }

  ~GateWorldTest() override {
    front.Terminate();
    // The link goes first: its sessions may still name the engine's players.
    gates.clear();
    delete RunSocket;
    RunSocket = nullptr;
    link = nullptr;
    delete UserEngine;
    UserEngine = nullptr;
    FrontEngine = nullptr;
    FrmIDSoc = nullptr;
  }

  void certified(int gate, TGateUserInfo& session) override { bind_new_player(gate, session); }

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
    RunSocket->BindSessionPlayer(gate, session.nSocket, p->wGateSessionIdx, p->Ident());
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

  static std::vector<TProcessMessage> drain(TBaseObject* actor) { return take_messages(actor); }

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

  TDBSocket db_socket{loop};
  TFrontEngine front{db_socket, loop};
  RecordingIDSoc ids;
};
