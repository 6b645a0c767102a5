#pragma once
// What the rest of the server needs of the gate link. The main window hands over every gate
// connection its listener accepts, runs the link once per main-loop pass, stops every gate when
// the gates close, and reads the state of the gate slots for its grid. The player's socket
// sender queues its frames here; the session certification, the login-server link, the
// database thread and the player's exit open, bind, kick and close client sessions. The gate
// link itself (gate_link.h) implements this class; what happens on a session it reports
// through GateEvents (gate_events.h).
//
// Every entry point takes the link's one lock, which is re-entrant. The link reports its events
// while it holds that lock, so whatever they call (the database thread's CancelLoad, the login
// link's SendSessionClosed) may not call into the link while holding a lock of its own.
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/identity.h"

struct TLoginSessionInfo;

// One gate slot in use, as the gate grid shows it.
struct TGateSlotStatus {
  int nSlot = 0;
  std::string sAddr;  // display address
  int32_t nPort = 0;
  int32_t nSendMsgCount = 0;     // queued before the last send
  int32_t nSendsPerSec = 0;      // socket writes in the last full second
  int32_t nSendRemainCount = 0;  // left after the last send
  int32_t nSendBytesPerSec = 0;
  int32_t nUserCount = 0;  // open sessions
  int32_t nUserListCount = 0;
};

// One client session on a gate, from its open frame until it closes. The link owns it.
struct TGateUserInfo {
  std::string sAccount;     // set at certification
  std::string sChrName;     // set at certification
  std::string sClientAddr;  // from the open frame
  int32_t nSocket = 0;          // the client's socket number on the gate
  int32_t nGateSessionIdx = 0;  // the gate's own index of the session
  int32_t nSessionNo = 0;       // login session number, set at certification
  int32_t nClientVersion = 0;   // set at certification
  // A character load was asked for and no player is bound yet; closing the session cancels it.
  bool PendingLoad = false;
  // The identity of the bound player (0: none); the world resolves it, and a freed player's
  // identity finds nothing.
  ObjectId PlayerId = 0;
  // The login link's grant the session was certified with; shared so that it stays valid when
  // the login link forgets it, and so that the link sees the grant is in use.
  std::shared_ptr<TLoginSessionInfo> LoginSession;
  int64_t dwOpenTick = 0;
  bool boCertified = false;  // the first text was accepted
};

// Longest client address a session keeps from its open frame.
constexpr size_t kClientAddrMax = 63;

class TRunSocket {
public:
  static constexpr int kGateSlots = 20;
  // Session certification: the first text of a session that has no player, with the gate index
  // and the client's socket. It fills the session's certified fields, asks for the character
  // (setting PendingLoad) or binds a kept player, or closes the session.
  using TCertification =
      std::function<void(int nGateIdx, TGateUserInfo& Session, std::string_view sText, int32_t nSocket)>;

  virtual ~TRunSocket() = default;

  // --- The main window ---
  // A gate connected to the listener; the link takes the connection over.
  virtual void GateConnected(boost::asio::ip::tcp::socket socket) = 0;
  // Closes every gate connection (each logs out its players).
  virtual void CloseAllGate() = 0;
  // Once per main-loop pass while the server is started.
  virtual void Run() = 0;
  // The slots in use with a connection, in slot order.
  virtual std::vector<TGateSlotStatus> GateSlots() const = 0;

  // --- Sessions and frames ---
  // Queues a send block (MakeSendBlock, gate_frames.h) for a gate; false (and the block is the
  // caller's to drop) when the gate index is out of range, the slot has no connection, or the
  // block is empty or its length field does not match it.
  virtual bool QueueGateBuffer(int nGateIdx, std::string Block) = 0;
  // Closes the session of a client socket (the gate said the client left, or a plug-in asks).
  virtual void CloseUser(int nGateIdx, int32_t nSocket) = 0;
  // Closes the session of a client socket only when it is still the same session: a gate reuses
  // socket numbers, so whoever acts for an earlier session names its gate session index too.
  virtual void CloseUserSession(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) = 0;
  // The login server cancelled a session: on each gate, the certified session of that account
  // and session number leaves.
  virtual void KickUser(std::string_view sAccount, int32_t nSessionNo) = 0;
  // Binds a loaded or reattached player to the session of its socket and gate session index;
  // false when no such session is open (the client left while its character was loading).
  virtual bool BindSessionPlayer(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx, ObjectId PlayerId) = 0;
  // Tells the gate to drop a client (client message 528).
  virtual void SendKickToGate(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) = 0;
  // Until a certification is set, first texts are dropped and every session times out.
  virtual void SetCertification(TCertification Certification) = 0;
};

// Created and freed by start-up; nil until the gate link exists.
extern TRunSocket* RunSocket;

// Milliseconds of the last gate-link run and its peak, for the status display.
extern int32_t GateSendTime;
extern int32_t GateSendTimeMax;
