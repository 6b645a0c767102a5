#pragma once
// The inter-server link of a slave (a server whose index is not 0): one client connection to the
// master. Start-up only sets the address and notes the time; the main loop's step opens the
// connection once 20 s have passed since the last attempt, so the first attempt comes 20 s after
// start-up and a lost or refused link is tried again every 20 s. Notices go to the master only
// while connected; what the master sends is cut into notices on the main loop's step and kept
// for the administration views, but nothing acts on them. A master that cannot be reached, and a
// link that is lost, are logged once until the link stands again.
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "links/msg_frames.h"
#include "links/server_links.h"
#include "shared/link_state_log.h"

class EventLoop;
class GateConnection;

// Time between two connection attempts, ms.
constexpr int64_t kMsgClientRetryTime = 20000;
class MsgClientLink final : public TFrmMsgClient {
public:
  explicit MsgClientLink(EventLoop& loop);
  ~MsgClientLink() override;
  MsgClientLink(const MsgClientLink&) = delete;
  MsgClientLink& operator=(const MsgClientLink&) = delete;

  void ConnectMsgServer() override;
  void Run() override;
  bool Connected() const override;
  void SendToMaster(std::string_view sMsg) override;
  void OpenIfClosed() override;

  const std::string& Address() const { return address_; }
  int Port() const { return port_; }
  // Connecting or connected.
  bool Active() const { return connecting_ || Connected(); }
  // The notices received from the master, oldest first.
  const std::deque<TServerNotice>& RecentNotices() const { return recent_; }

  // The tick of the last connection attempt (or of ConnectMsgServer), and the received text
  // that the next step cuts.
  int64_t dwConnectTick = 0;
  std::string RecvBuffer;

private:
  void open();
  void close();
  void MsgClientConnect(boost::asio::ip::tcp::socket socket);
  void MsgClientRead(const uint8_t* data, size_t size);
  void MsgClientError();
  void DecodeSocStr();

  EventLoop& loop_;
  std::string address_ = "127.0.0.1";
  int port_ = 4900;
  bool connecting_ = false;
  std::unique_ptr<boost::asio::ip::tcp::socket> pending_;
  std::shared_ptr<GateConnection> connection_;
  std::deque<TServerNotice> recent_;
  LinkStateLog link_log_{"inter-server master"};
  // Handlers of an attempt that has been given up find it expired.
  std::shared_ptr<int> attempt_;
};
