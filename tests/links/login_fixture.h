#pragma once
// The login link and the session certification as the server runs them: a scripted login
// server on a free port named in !Setup.txt, the gate link with scripted gates, and recording
// stand-ins for the database thread, the world and the inter-server link. A pump is one
// main-loop pass without time passing: the gate link's pass, then the login link's.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gate/gate_fixture.h"
#include "links/db_records.h"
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

struct RecordingFrontEngine : TFrontEngine {
  void Resume() override {}
  int SaveListCount() override { return 0; }
  void CancelLoad(int32_t, int32_t, int32_t) override {}
  void QueueLoad(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress, int32_t nSessionNo,
                 int32_t nClientVersion, int32_t nPayMode, int32_t nPayValue, int32_t nSocket, int32_t nGateSessionIdx,
                 int32_t nGateIdx, uint8_t btCertFlag) override {
    TLoadDBInfo& l = loads.emplace_back();
    l.sAccount = sAccount;
    l.sCharName = sCharName;
    l.sAddress = sAddress;
    l.nSessionNo = nSessionNo;
    l.nClientVersion = nClientVersion;
    l.nPayMode = nPayMode;
    l.nPayValue = nPayValue;
    l.nSocket = nSocket;
    l.nGateSessionIdx = nGateSessionIdx;
    l.nGateIdx = nGateIdx;
    l.btCertFlag = btCertFlag;
  }
  std::vector<TLoadDBInfo> loads;
};

// The world as the links see it: the players it kept online, and what it was told.
struct RecordingWorld : LinkWorld {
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

  RecordingFrontEngine front;
  RecordingWorld world;
  RecordingSrvMsg srv_msg;
  peers::ScriptedLoginServer login_server{[this] { pump(); }};
  LoginLink* ids = nullptr;
};
