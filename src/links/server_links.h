#pragma once
// What the life cycle and the main loop need of the login-server and inter-server links.
// Each link implements its class; the singletons stay nil until it exists, and the main window
// then skips its calls.
#include <cstdint>
#include <string_view>

// The login-server link.
class TFrmIDSoc {
public:
  virtual ~TFrmIDSoc() = default;
  virtual void Initialize() = 0;
  // Cuts and handles what the login server sent; once per main-loop pass.
  virtual void DecodeSocStr() = 0;
  virtual void Close() = 0;
  // A session's player left (login code 1020).
  virtual void SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) = 0;
};

// The inter-server link of a master (server index 0): its listening socket.
class TFrmSrvMsg {
public:
  virtual ~TFrmSrvMsg() = default;
  virtual void StartMsgServer() = 0;
};

// The inter-server link of every other server: its client to the master.
class TFrmMsgClient {
public:
  virtual ~TFrmMsgClient() = default;
  virtual void ConnectMsgServer() = 0;
  // Once per main-loop pass.
  virtual void Run() = 0;
  virtual bool Connected() const = 0;
};

// Tells the other world servers of the cluster (201 a character entered this server, 202 it
// left), with this server's index and the text.
void SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText);

extern TFrmIDSoc* FrmIDSoc;
extern TFrmSrvMsg* FrmSrvMsg;
extern TFrmMsgClient* FrmMsgClient;
