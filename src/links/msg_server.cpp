#include "links/msg_server.h"

#include <exception>
#include <stdexcept>

#include "gate/gate_connection.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/net_address.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_lists.h"
#include "shared/text_routines.h"

namespace {

std::string peer_text(const GateConnection& Socket) {
  return "inter-server peer " + Socket.remote_address() + ":" + IntToStr(Socket.remote_port());
}

}  // namespace

MsgServerLink::MsgServerLink(EventLoop& loop) : loop_(loop), alive_(std::make_shared<int>(0)), listener_(loop) {
  listener_.on_accept = [this](boost::asio::ip::tcp::socket socket) { MsgServerClientConnect(std::move(socket)); };
  std::weak_ptr<int> alive = alive_;
  check_timer_ = loop_.add_timer("TFrmSrvMsg::SilentPeers", 1000, [this, alive] {
    if (!alive.expired()) close_silent_peers();
  });
}

MsgServerLink::~MsgServerLink() {
  loop_.set_enabled(check_timer_, false);
  alive_.reset();
  listener_.Close();
  close_peers();
}

void MsgServerLink::StartMsgServer() {
  try {
    listener_.Close();
    close_peers();
    listener_.SetAddress(Config.sMsgSrvAddr, Config.nMsgSrvPort);
    std::string problem;
    const std::string where = Config.sMsgSrvAddr + ":" + IntToStr(Config.nMsgSrvPort);
    if (!listener_.Open(&problem))
      throw std::runtime_error("inter-server port " + where + " cannot be opened: " + problem);
    loop_.set_enabled(check_timer_, true);
    // The operator learns where the other world servers are to connect (the port the system
    // gave when the configured one is 0).
    MainOutMessage("inter-server port " + Config.sMsgSrvAddr + ":" + IntToStr(listener_.LocalPort()) +
                   " listening for the other world servers");
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TFrmSrvMsg::StartMsgServer");
    MainOutMessage(e.what());
  }
}

void MsgServerLink::close_peers() {
  for (TServerMsgInfo& slot : slots_) {
    if (slot.Socket) {
      slot.Socket->detach();
      slot.Socket->close();
    }
    slot = TServerMsgInfo{};
  }
}

int MsgServerLink::PeerCount() const {
  int n = 0;
  for (const TServerMsgInfo& slot : slots_)
    if (slot.Socket) ++n;
  return n;
}

bool MsgServerLink::peer_allowed(const std::string& address) const {
  if (address_listed(address, Config.sMsgSrvAllowAddr)) return true;
  for (const TStringList& line : ServerTableList)
    for (int i = 0; i < line.Count(); ++i)
      if (same_address(address, line[i])) return true;
  return false;
}

void MsgServerLink::MsgServerClientConnect(boost::asio::ip::tcp::socket socket) {
  auto connection = std::make_shared<GateConnection>(std::move(socket));
  if (!peer_allowed(connection->remote_address())) {
    MainOutLimited("inter-server connection refused (MsgSrvAllowAddr)",
                   peer_text(*connection) +
                       " refused: the address is neither in MsgSrvAllowAddr nor in the server table");
    connection->close();
    return;
  }
  int index = -1;
  for (int i = 0; i < kPeerSlots; ++i) {
    if (!slots_[static_cast<size_t>(i)].Socket) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    MainOutLimited("inter-server connection refused (all slots in use)",
                   peer_text(*connection) + " closed: all " + IntToStr(kPeerSlots) + " peer slots are in use");
    connection->close();
    return;
  }
  TServerMsgInfo& slot = slots_[static_cast<size_t>(index)];
  slot = TServerMsgInfo{};
  slot.Socket = connection;
  slot.dwConnectTick = GetTickCount();
  connection->start(
      [this, index](GateConnection& c, const uint8_t* data, size_t size) { MsgServerClientRead(index, c, data, size); },
      [this](GateConnection& c, int error) {
        if (error != 0) MsgServerClientError(c);
        MsgServerClientDisconnect(c);
      });
}

void MsgServerLink::close_silent_peers() {
  const int64_t now = GetTickCount();
  for (TServerMsgInfo& slot : slots_) {
    if (!slot.Socket || slot.boSpoken || now - slot.dwConnectTick <= kPeerSilentTimeOut) continue;
    MainOutLimited("inter-server connection closed (no frame)",
                   peer_text(*slot.Socket) + " closed: no frame within " + IntToStr(kPeerSilentTimeOut / 1000) + " s");
    slot.Socket->detach();
    slot.Socket->close();
    slot = TServerMsgInfo{};
  }
}

void MsgServerLink::MsgServerClientDisconnect(GateConnection& Socket) {
  for (TServerMsgInfo& slot : slots_)
    if (slot.Socket.get() == &Socket) slot = TServerMsgInfo{};
}

void MsgServerLink::MsgServerClientError(GateConnection& Socket) { Socket.close(); }

void MsgServerLink::MsgServerClientRead(int nSlot, GateConnection& Socket, const uint8_t* data, size_t size) {
  if (nSlot < 0 || nSlot >= kPeerSlots) return;
  TServerMsgInfo& slot = slots_[static_cast<size_t>(nSlot)];
  if (slot.Socket.get() != &Socket) return;
  int bad = 0;
  bool overflowed = false;
  for (TServerNotice& notice :
       ReceiveServerText(slot.sReceiveMsg, {reinterpret_cast<const char*>(data), size}, &bad, &overflowed)) {
    slot.boSpoken = true;
    if (notice.nIdent != ISM_PEERHELLO) KeepRecentNotice(recent_, std::move(notice));
  }
  if (bad > 0)
    MainOutLimited("inter-server frames dropped", peer_text(Socket) + ": " + IntToStr(bad) +
                                                      " frame(s) dropped: not an ident, a server index and a text");
  if (overflowed)
    MainOutLimited("inter-server frames dropped", peer_text(Socket) + ": " +
                                                      IntToStr(static_cast<int64_t>(kServerRecvLimit)) +
                                                      " bytes without a frame end dropped");
}

void MsgServerLink::SendToAll(std::string_view sMsg) {
  for (TServerMsgInfo& slot : slots_) {
    if (!slot.Socket) continue;
    SendToPeer(*slot.Socket, sMsg);
    const size_t unsent = slot.Socket->unwritten();
    if (unsent <= kPeerUnsentLimit) continue;
    MainOutLimited("inter-server connection closed (not reading)",
                   peer_text(*slot.Socket) + " closed: " + IntToStr(static_cast<int64_t>(unsent)) +
                       " bytes sent to it are still unread");
    slot.Socket->detach();
    slot.Socket->close();
    slot = TServerMsgInfo{};
  }
}

void MsgServerLink::SendToPeer(GateConnection& Socket, std::string_view sMsg) {
  if (Socket.connected()) Socket.write(ServerFrame(sMsg));
}
