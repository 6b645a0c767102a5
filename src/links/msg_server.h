#pragma once
// The inter-server link of the master (server index 0): a listening socket with ten peer slots.
// Each slave that connects from an allowed address takes the first free slot; a slave beyond
// the ten, or from an address that is neither in MsgSrvAllowAddr nor in the server table, is
// closed with a log line, since every peer hears every cluster notice. What a peer sends is cut
// into notices as it arrives and kept for the administration views; nothing acts on them.
#include <boost/asio/ip/tcp.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "gate/gate_listener.h"
#include "links/msg_frames.h"
#include "links/server_links.h"

class EventLoop;
class GateConnection;

// One peer slot: the peer's connection (nil when free) and its received text not yet cut.
struct TServerMsgInfo {
  std::shared_ptr<GateConnection> Socket;
  std::string sReceiveMsg;
  int64_t dwConnectTick = 0;
  bool boSpoken = false;  // a frame has come
};

class MsgServerLink final : public TFrmSrvMsg {
public:
  static constexpr int kPeerSlots = 10;
  // A peer that has sent no frame by then is closed: connections that never speak cannot hold
  // the slots. A server says so the moment it connects.
  static constexpr int64_t kPeerSilentTimeOut = 20000;
  // A peer that leaves more than this unread is closed: a slave that stops reading must not make
  // the master hold every notice for it.
  static constexpr size_t kPeerUnsentLimit = size_t{4} << 20;

  explicit MsgServerLink(EventLoop& loop);
  ~MsgServerLink() override;
  MsgServerLink(const MsgServerLink&) = delete;
  MsgServerLink& operator=(const MsgServerLink&) = delete;

  void StartMsgServer() override;
  void SendToAll(std::string_view sMsg) override;
  // "(" + text + ")" to one peer while it is connected.
  void SendToPeer(GateConnection& Socket, std::string_view sMsg);

  bool IsOpen() const { return listener_.IsOpen(); }
  // The port listened on (the configured one unless it was 0).
  int LocalPort() const { return listener_.LocalPort(); }
  const std::array<TServerMsgInfo, kPeerSlots>& Slots() const { return slots_; }
  int PeerCount() const;
  // The notices received from the peers, oldest first.
  const std::deque<TServerNotice>& RecentNotices() const { return recent_; }

private:
  void close_peers();
  bool peer_allowed(const std::string& address) const;
  void MsgServerClientConnect(boost::asio::ip::tcp::socket socket);
  void MsgServerClientDisconnect(GateConnection& Socket);
  void MsgServerClientRead(int nSlot, GateConnection& Socket, const uint8_t* data, size_t size);
  void MsgServerClientError(GateConnection& Socket);
  void close_silent_peers();

  EventLoop& loop_;
  int check_timer_ = -1;
  std::shared_ptr<int> alive_;
  GateListener listener_;
  std::array<TServerMsgInfo, kPeerSlots> slots_;
  std::deque<TServerNotice> recent_;
};
