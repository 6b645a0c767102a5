#pragma once
// What the life cycle, the main loop, the gate link's certification and the world need of the
// login-server and inter-server links (the database thread is front_engine.h). Each link
// implements its class; the singletons stay nil until it exists, and their callers then skip
// their calls.
#include <cstdint>
#include <memory>
#include <string_view>

struct TLoginSessionInfo;

// The login-server link.
class TFrmIDSoc {
public:
  virtual ~TFrmIDSoc() = default;
  // Connects to the login server, and keeps trying while it cannot be reached.
  virtual void Open() = 0;
  // Cuts and handles what the login server sent; once per main-loop pass.
  virtual void DecodeSocStr() = 0;
  virtual void Close() = 0;
  // Opens the socket when it is not open (the configuration reload).
  virtual void Reconnect() = 0;
  // The session the login server granted to that account under that number, when the client
  // at that address may use it: pay result 1, 2 or 3 for pay modes 0, 1 and 2 (0 for any other,
  // which admits nobody) and the pay value. Nil, with pay result 0, when there is none.
  virtual std::shared_ptr<TLoginSessionInfo> GetAdmission(std::string_view sAccount, std::string_view sClientAddr,
                                                          int32_t nSessionNo, int32_t& nPayResult,
                                                          int32_t& nPayValue) = 0;
  // A session's player left (login code 1020).
  virtual void SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) = 0;
  // A leaving paying player's minutes (code 103).
  virtual void SendPlayTime(std::string_view sAccount, int32_t nMinutes) = 0;
  // The players online here (code 1030).
  virtual void SendUserCount(int32_t nCount) = 0;
};

// The inter-server link of a master (server index 0): its listening socket.
class TFrmSrvMsg {
public:
  virtual ~TFrmSrvMsg() = default;
  virtual void StartMsgServer() = 0;
  // One message to every connected server.
  virtual void SendToAll(std::string_view sMsg) = 0;
};

// The inter-server link of every other server: its client to the master.
class TFrmMsgClient {
public:
  virtual ~TFrmMsgClient() = default;
  virtual void ConnectMsgServer() = 0;
  // Once per main-loop pass.
  virtual void Run() = 0;
  virtual bool Connected() const = 0;
  // One message to the master.
  virtual void SendToMaster(std::string_view sMsg) = 0;
  // A configuration reload: when the link is closed it connects at once, to the master now
  // configured, instead of waiting for its next attempt.
  virtual void OpenIfClosed() = 0;
};

extern TFrmIDSoc* FrmIDSoc;
extern TFrmSrvMsg* FrmSrvMsg;
extern TFrmMsgClient* FrmMsgClient;

// The players online in the whole cluster, as the login server last said.
extern int32_t TotalOnlineCount;

// An inter-server message: the ident in decimal, "/", the server index and the text each coded
// with the 6-bit code, joined by "/"; to the master from any other server, to every other
// server from the master.
void SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText);
