#include "links/msg_client.h"

#include <boost/asio/ip/tcp.hpp>

#include <exception>

#include "gate/gate_connection.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/tcp_client.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace asio = boost::asio;
using asio::ip::tcp;

MsgClientLink::MsgClientLink(EventLoop& loop) : loop_(loop) {}

MsgClientLink::~MsgClientLink() { close(); }

bool MsgClientLink::Connected() const { return connection_ && connection_->connected(); }

void MsgClientLink::ConnectMsgServer() {
  close();
  address_ = Config.sMsgSrvAddr;
  port_ = Config.nMsgSrvPort;
  dwConnectTick = GetTickCount();
}

void MsgClientLink::Run() {
  if (Connected()) {
    DecodeSocStr();
    return;
  }
  if (Active()) return;
  const int64_t now = GetTickCount();
  if (now - dwConnectTick > kMsgClientRetryTime) {
    dwConnectTick = now;
    open();
  }
}

void MsgClientLink::OpenIfClosed() {
  if (Active()) return;
  address_ = Config.sMsgSrvAddr;
  port_ = Config.nMsgSrvPort;
  dwConnectTick = GetTickCount();
  open();
}

void MsgClientLink::SendToMaster(std::string_view sMsg) {
  // A notice to a link that is down is lost, without a word.
  if (Connected()) connection_->write(ServerFrame(sMsg));
}

void MsgClientLink::open() {
  close();
  if (port_ <= 0 || port_ > 65535) {
    link_log_.Down(address_, port_, "no port to connect to");
    return;
  }
  tcp::endpoint target;
  std::string why;
  if (!ResolveTcpEndpoint(loop_, address_, port_, target, why)) {
    link_log_.Down(address_, port_, why);
    return;
  }
  attempt_ = std::make_shared<int>(0);
  pending_ = std::make_unique<tcp::socket>(loop_.io());
  connecting_ = true;
  std::weak_ptr<int> alive = attempt_;
  pending_->async_connect(target, loop_.guard("TFrmMsgClient::Connect", [this, alive](const boost::system::error_code& e) {
    if (alive.expired()) return;
    connecting_ = false;
    std::unique_ptr<tcp::socket> socket = std::move(pending_);
    if (e) {
      link_log_.Down(address_, port_, e.message());
      MsgClientError();
      return;
    }
    MsgClientConnect(std::move(*socket));
    link_log_.Up(address_, port_);
  }));
}

void MsgClientLink::close() {
  attempt_.reset();
  connecting_ = false;
  if (pending_) {
    boost::system::error_code ec;
    pending_->close(ec);
    pending_.reset();
  }
  if (connection_) {
    connection_->detach();
    connection_->close();
    connection_.reset();
  }
}

void MsgClientLink::MsgClientConnect(tcp::socket socket) {
  RecvBuffer.clear();
  connection_ = std::make_shared<GateConnection>(std::move(socket));
  std::weak_ptr<int> alive = attempt_;
  connection_->start(
      [this, alive](GateConnection&, const uint8_t* data, size_t size) {
        if (!alive.expired()) MsgClientRead(data, size);
      },
      [this, alive](GateConnection&, int) {
        if (alive.expired()) return;
        link_log_.Down(address_, port_, "the connection was lost");
        MsgClientError();
      });
  // The master closes a connection that stays silent: a server says at once who it is.
  connection_->write(ServerFrame(ServerMessage(ISM_PEERHELLO, ServerIndex, Config.sServerName)));
}

void MsgClientLink::MsgClientRead(const uint8_t* data, size_t size) {
  RecvBuffer.append(reinterpret_cast<const char*>(data), size);
}

void MsgClientLink::MsgClientError() {
  // The next attempt comes 20 s after the last one.
  close();
}

void MsgClientLink::DecodeSocStr() {
  try {
    if (RecvBuffer.find(')') == std::string::npos && RecvBuffer.size() <= kServerRecvLimit) return;
    int bad = 0;
    bool overflowed = false;
    for (TServerNotice& notice : ReceiveServerText(RecvBuffer, {}, &bad, &overflowed))
      KeepRecentNotice(recent_, std::move(notice));
    if (bad > 0)
      MainOutLimited("inter-server frames dropped", "inter-server master " + address_ + ":" + IntToStr(port_) +
                                                        ": " + IntToStr(bad) +
                                                        " frame(s) dropped: not an ident, a server index and a text");
    if (overflowed)
      MainOutLimited("inter-server frames dropped", "inter-server master " + address_ + ":" + IntToStr(port_) +
                                                        ": " + IntToStr(static_cast<int64_t>(kServerRecvLimit)) +
                                                        " bytes without a frame end dropped");
  } catch (const std::exception&) {
    MainOutMessage("[Exception] FrmIdSoc::DecodeSocStr");
  }
}
