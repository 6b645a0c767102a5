#pragma once
// The login link and the session certification as the server runs them: a scripted login
// server on a free port named in !Setup.txt, the gate link with scripted gates, the database
// thread (suspended, so that the loads asked for wait where the test sees them), and recording
// stand-ins for the world and the inter-server link. A pump is one main-loop pass without time
// passing: the gate link's pass, then the login link's.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gate/gate_fixture.h"
#include "links/db_records.h"
#include "links/db_socket.h"
#include "links/front_engine.h"
#include "links/link_world.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "links/session_certification.h"
#include "peers/scripted_login_server.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "player/play_object.h"
#include "player/player_hooks.h"
#include "shared/config_files.h"

// The world as the links see it: the players it kept online, and what it was told.
struct KeptPlayersWorld : LinkWorld {
  void AddUserOpenInfo(TUserOpenInfo* UserOpenInfo) override { delete UserOpenInfo; }
  void QueueGoldChange(const TGoldChangeInfo&) override {}
  void MarkPlayerForSoftClose(std::string_view, std::string_view) override {}
  TPlayObject* FindKeptPlayerByAccount(std::string_view sAccount) override {
    for (const auto& p : kept)
      if (p->boOffLineMode && same_text(p->sAccount.view(), sAccount)) return p.get();
    return nullptr;
  }
  void KickPlayerByName(std::string_view) override {}
  void MarkAccountExpired(std::string_view sAccount) override { expired.emplace_back(sAccount); }
  bool FindPlayerByAccountAndName(std::string_view, std::string_view) override { return false; }
  void SetSaveHandled(ObjectId) override {}
  TOnlineGold ChangeOnlineGold(std::string_view, int32_t, int32_t&) override { return TOnlineGold::NotOnline; }

  // A player kept online without a client for the account.
  TPlayObject& keep(std::string_view account, std::string_view chr) {
    kept.push_back(std::make_unique<TPlayObject>());
    TPlayObject& p = *kept.back();
    p.sAccount = account;
    p.sCharName = chr;
    p.boOffLineMode = 1;
    p.boAutoExp = 1;
    p.boSoftClose = 1;
    p.boForceClose = 1;
    p.boSessionClosedSent = 1;
    return p;
  }

  std::vector<std::unique_ptr<TPlayObject>> kept;
  std::vector<std::string> expired;
};

struct RecordingSrvMsg : TFrmSrvMsg {
  void StartMsgServer() override {}
  void SendToAll(std::string_view sMsg) override { sent.emplace_back(sMsg); }
  std::vector<std::string> sent;
};

class LoginTest : public GateTest {
protected:
  LoginTest() {
    FrontEngine = &front;
    FrmSrvMsg = &srv_msg;
    set_link_world(&world);
    EXPECT_TRUE(login_server.listen());
    ConfigIni.WriteString("Server", "IDSAddr", "127.0.0.1");
    ConfigIni.WriteInteger("Server", "IDSPort", login_server.port());
    ids = new LoginLink(loop);
    FrmIDSoc = ids;
    InstallClientCertification();
    TotalOnlineCount = 0;
  }

  ~LoginTest() override {
    front.Terminate();
    delete FrmIDSoc;
    FrmIDSoc = nullptr;
    FrmSrvMsg = nullptr;
    FrontEngine = nullptr;
    set_link_world(nullptr);
    TotalOnlineCount = 0;
    PlayObjectHooks.PlayObjectCreate = nullptr;
  }

  void pump() override {
    GateTest::pump();
    if (FrmIDSoc) FrmIDSoc->DecodeSocStr();
  }

  // Opens the link and waits until the login server has it.
  void open_link() {
    ids->Open();
    ASSERT_TRUE(login_server.wait_connected());
    ASSERT_TRUE(login_server.wait_until([&] { return ids->Connected(); }));
  }

  // A grant the link has taken in.
  void grant(std::string_view account, int32_t session_no, int32_t pay_mode = 0, int32_t pay_value = 0,
             std::string_view addr = "192.168.1.20") {
    const size_t before = ids->Sessions().size();
    login_server.grant(account, session_no, pay_mode, pay_value, addr);
    ASSERT_TRUE(login_server.wait_until([&] { return ids->Sessions().size() > before; }));
  }

  // The players the plug-ins' create hook hears of from now on.
  static std::vector<TPlayObject*>& created() {
    static std::vector<TPlayObject*> players;
    return players;
  }
  void listen_to_creates() {
    created().clear();
    PlayObjectHooks.PlayObjectCreate = [](TPlayObject* p) { created().push_back(p); };
  }

  // The session of a client socket on the first gate, or nil.
  TGateUserInfo* session_of(int32_t socket) {
    for (auto& s : slot().UserList)
      if (s && s->nSocket == socket) return s.get();
    return nullptr;
  }

  // The loads the certification asked for, in order.
  std::vector<TLoadDBInfo> loads() { return front.PendingLoads(); }

  TDBSocket db_socket{loop};
  TFrontEngine front{db_socket, loop};
  KeptPlayersWorld world;
  RecordingSrvMsg srv_msg;
  peers::ScriptedLoginServer login_server{[this] { pump(); }};
  LoginLink* ids = nullptr;
};
