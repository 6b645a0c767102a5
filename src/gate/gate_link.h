#pragma once
// The gate link: twenty gate slots, each with its connection, its client sessions, the bytes
// received but not yet cut into frames and its send queue. It cuts the incoming frames, opens
// and closes sessions, hands a session's first text to the certification and every later
// message to the world (through GateEvents), and sends the queued frames on each main-loop pass, merging small
// blocks and waiting for the gate's acknowledgement after each CheckBlock bytes.
//
// Sockets live on the main thread's io_context. Each gate has one write queue with one write in
// flight, through which every frame goes in order; the acknowledgement requests, alive answers
// and session indexes skip the send queue and its flow control but not the write queue. A gate
// whose writes back up past GateSendLimit bytes is not drained from its send queue until it
// catches up.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gate/gate_frames.h"
#include "gate/run_socket.h"
#include "platform/lock.h"

class GateConnection;

// A session that has not become a player by then is dropped and its client kicked.
constexpr int64_t kCertifyTimeOut = 20000;
// A gate connection that has sent no valid frame by then is no gate: it is closed, so that
// connections that never speak cannot hold the slots.
constexpr int64_t kGateSilentTimeOut = 20000;

// One gate slot.
struct TGateSlotInfo {
  std::shared_ptr<GateConnection> Socket;  // nil when free
  bool boUsed = false;
  std::string sAddr;  // display address, at most 15 characters
  int32_t nPort = 0;
  // Sessions; a closed one leaves a nil entry that the next open reuses.
  std::vector<std::unique_ptr<TGateUserInfo>> UserList;
  int32_t nUserCount = 0;
  std::string Buffer;  // received bytes not yet cut into frames
  std::deque<std::string> BufferList;  // the send queue: send blocks (gate_frames.h)
  size_t nMergedCount = 0;  // leading blocks of BufferList that merging has already seen
  size_t nMergedBlock = 0;  // the SendBlock they were merged with
  bool boSendKeepAlive = false;
  bool boSendBusy = false;
  int64_t nSendUnacked = 0;
  int32_t nSendMsgCount = 0, nSendRemainCount = 0;
  int64_t dwStatTick = 0;
  int32_t nSendBytesPerSec = 0, nSendBytes = 0;
  int32_t nSendsPerSec = 0, nSends = 0;
  int64_t dwSendBusyTick = 0;
  // No session still waiting for its certification can time out before this tick: the pass
  // looks at the sessions only once it has come.
  int64_t dwCertifyCheckTick = 0;
  int64_t dwConnectTick = 0;
  bool boSpoken = false;  // a valid frame has come
};

// One display address: what the gate grid shows for a gate connecting from the real address.
struct TGateAddr {
  std::string sDisplay;
  std::string sReal;
};

class GateLink final : public TRunSocket {
public:
  // Reads the display addresses of ".\RunAddr.txt" when the file exists.
  GateLink();
  // Closes every gate connection without touching the players (they may be gone already).
  ~GateLink() override;
  GateLink(const GateLink&) = delete;
  GateLink& operator=(const GateLink&) = delete;

  // TRunSocket
  void GateConnected(boost::asio::ip::tcp::socket socket) override;
  void CloseAllGate() override;
  void Run() override;
  std::vector<TGateSlotStatus> GateSlots() const override;
  bool QueueGateBuffer(int nGateIdx, std::string Block) override;
  void CloseUser(int nGateIdx, int32_t nSocket) override;
  void CloseUserSession(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) override;
  void KickUser(std::string_view sAccount, int32_t nSessionNo) override;
  bool BindSessionPlayer(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx, ObjectId PlayerId) override;
  void SendKickToGate(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) override;
  void SetCertification(TCertification Certification) override;

  // Socket events of a gate connection.
  void GateDisconnected(GateConnection& Socket);
  void SocketRead(GateConnection& Socket, const uint8_t* Data, size_t Len);
  void GateSocketError(GateConnection& Socket, int& ErrorCode);

  // Frames.
  void ExecGateBuffers(int nGateIdx, TGateSlotInfo& Gate, const uint8_t* Data, size_t Len);
  void ExecGateMsg(int nGateIdx, TGateSlotInfo& Gate, const TGateMsgHeader& Header, const uint8_t* Body,
                   size_t BodyLen);
  void OpenSession(int nGateIdx, TGateSlotInfo& Gate, const TGateMsgHeader& Header, std::string_view sAddr);
  void SendSessionIndex(TGateSlotInfo& Gate, int32_t nSocket, uint16_t wGateSessionIdx, int32_t nUserIdx);
  void DoClientCertification(int nGateIdx, TGateUserInfo& Session, std::string_view sText, int32_t nSocket);
  void QueueFillerFrame(int nGateIdx);
  void SendGateBuffers(TGateSlotInfo& Gate);

  // The display address of a real one (the real one when none is listed).
  std::string DisplayAddr(const std::string& sReal) const;
  const std::vector<TGateAddr>& DisplayAddrs() const { return display_addrs_; }

  // For tests and the status views: the slot (nil past the last one).
  TGateSlotInfo* Gate(int nGateIdx);
  TCriticalSection& Lock() const { return lock_; }

private:
  void load_display_addrs();
  bool gate_allowed(const std::string& address) const;
  TGateUserInfo* find_session(TGateSlotInfo& gate, const TGateMsgHeader& header);
  // Closes the session at that index of the slot's list: the player is asked to leave, a
  // pending load is cancelled, the entry becomes nil.
  void close_session(int gate_index, TGateSlotInfo& gate, size_t index);
  void dispose_session(int gate_index, std::unique_ptr<TGateUserInfo>& session);
  void close_user(int gate_index, int32_t socket, const int32_t* gate_session);
  void free_slot(int gate_index, TGateSlotInfo& gate);
  void check_time_outs(int gate_index, TGateSlotInfo& gate, int64_t now);
  // Closes the slot's connection when it has been silent past kGateSilentTimeOut.
  void check_silent(int gate_index, TGateSlotInfo& gate, int64_t now);
  void write_frame(TGateSlotInfo& gate, std::string frame);
  void merge_blocks(TGateSlotInfo& gate, size_t send_block);
  // Moves the first queued block to the write queue, counting it.
  void send_front(TGateSlotInfo& gate, size_t send_block);
  void ask_acknowledgement(TGateSlotInfo& gate, int64_t now);
  int slot_of(const GateConnection& socket) const;

  mutable TCriticalSection lock_;
  std::array<TGateSlotInfo, kGateSlots> gates_;
  std::vector<TGateAddr> display_addrs_;
  int64_t filler_tick_ = 0;
  TCertification certification_;
};
