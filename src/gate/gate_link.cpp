// The gate slots: a gate's connection taken into a slot, its loss, the display addresses and the
// state the gate grid shows.
#include "gate/gate_link.h"

#include <exception>

#include "gate/gate_connection.h"
#include "gate/gate_events.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/net_address.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"
#include "shared/text_routines.h"

namespace {

constexpr size_t kDisplayAddrs = 20;
// A dotted IPv4 address has at most 15 characters.
constexpr size_t kAddrChars = 15;

std::string gate_line(int gate_index, const std::string& address, int port, const char* what) {
  return "游戏网关["_gbk + IntToStr(gate_index) + "](" + address + ":" + IntToStr(port) + ")" + to_gbk(what);
}

}  // namespace

GateLink::GateLink() { load_display_addrs(); }

GateLink::~GateLink() {
  ScopedLock guard(lock_);
  for (TGateSlotInfo& gate : gates_) {
    if (gate.Socket) {
      // The connection's callbacks hold a plain pointer to this link, so they are cut off before
      // the link goes away.
      gate.Socket->detach();
      gate.Socket->close();
    }
    gate = TGateSlotInfo{};
  }
}

void GateLink::load_display_addrs() {
  const std::string path = resolve_path(".\\RunAddr.txt");
  if (!file_exists(path)) return;
  const auto lines = read_lines(path);
  if (!lines) return;
  int line_no = 0;
  for (const std::string& raw : *lines) {
    // Blank lines and comments count too, so that the number in a message matches the file.
    ++line_no;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    // The limit counts accepted pairs, not lines, and is tested only when another usable line
    // turns up; trailing comments after the twentieth pair cause no message.
    if (display_addrs_.size() >= kDisplayAddrs) {
      MainOutMessage("RunAddr.txt: only the first " + IntToStr(kDisplayAddrs) + " addresses are used");
      break;
    }
    std::string display, real;
    const std::string rest = CutToken(line, display, " \t");
    CutToken(rest, real, " \t");
    if (display.empty() || real.empty()) {
      MainOutMessage("RunAddr.txt line " + IntToStr(line_no) + ": a display and a real address are needed");
      continue;
    }
    display_addrs_.push_back(TGateAddr{gbk_cut_string(display, kAddrChars), gbk_cut_string(real, kAddrChars)});
  }
}

std::string GateLink::DisplayAddr(const std::string& sReal) const {
  // The comparison is by exact text, and the first entry wins when a real address is listed twice.
  for (const TGateAddr& a : display_addrs_)
    if (a.sReal == sReal) return a.sDisplay;
  return sReal;
}

bool GateLink::gate_allowed(const std::string& address) const {
  return address_listed(address, Config.sGateAllowAddr);
}

TGateSlotInfo* GateLink::Gate(int nGateIdx) {
  if (nGateIdx < 0 || nGateIdx >= kGateSlots) return nullptr;
  return &gates_[static_cast<size_t>(nGateIdx)];
}

// Finds the slot by the identity of the connection object. The answer is -1 once the slot has been
// freed or given to another connection, which lets the event handlers ignore late events.
int GateLink::slot_of(const GateConnection& socket) const {
  for (int i = 0; i < kGateSlots; ++i)
    if (gates_[static_cast<size_t>(i)].Socket.get() == &socket) return i;
  return -1;
}

void GateLink::SetCertification(TCertification Certification) {
  // Client data calls the certification while this same lock is held, so it cannot be replaced in
  // the middle of a call.
  ScopedLock guard(lock_);
  certification_ = std::move(Certification);
}

void GateLink::GateConnected(boost::asio::ip::tcp::socket socket) {
  auto connection = std::make_shared<GateConnection>(std::move(socket));
  const std::string& remote = connection->remote_address();
  if (!ServerStarted) {
    MainOutLimited("gate connection before start-up", "服务器未就绪: "_gbk + remote);
    // start() has not been called yet, so a refused connection has no callbacks and closing it
    // here reaches no slot.
    connection->close();
    return;
  }
  // Whoever reaches the port could otherwise open sessions as a gate.
  if (!gate_allowed(remote)) {
    MainOutLimited("gate connection refused (GateAllowAddr)",
                   "gate connection from " + remote + ":" + IntToStr(connection->remote_port()) +
                       " refused: the address is not in GateAllowAddr");
    connection->close();
    return;
  }
  // Held from the search until the slot is filled and reading has started, so two connections
  // cannot claim the same slot.
  ScopedLock guard(lock_);
  int index = -1;
  for (int i = 0; i < kGateSlots; ++i) {
    // The lowest free slot is taken: with 0 and 2 in use, the next gate gets 1.
    if (!gates_[static_cast<size_t>(i)].boUsed) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    MainOutLimited("gate connection refused (all slots in use)",
                   "gate connection from " + remote + ":" + IntToStr(connection->remote_port()) + " closed: all " +
                       IntToStr(kGateSlots) + " gate slots are in use");
    connection->close();
    return;
  }
  TGateSlotInfo& gate = gates_[static_cast<size_t>(index)];
  // Starts from a clean slot, so no partial frame, queued block or acknowledgement state of an
  // earlier gate carries over.
  gate = TGateSlotInfo{};
  gate.boUsed = true;
  gate.Socket = connection;
  // Only the slot shows the display address; the log lines and the allow check use the real one.
  gate.sAddr = gbk_cut_string(DisplayAddr(remote), kAddrChars);
  gate.nPort = connection->remote_port();
  gate.dwStatTick = GetTickCount();
  gate.dwConnectTick = gate.dwStatTick;
  MainOutMessage(gate_line(index, remote, gate.nPort, "已打开..."));
  // Comes last because SocketRead looks the connection up among the slots and drops data from one
  // that is not there yet.
  connection->start([this](GateConnection& c, const uint8_t* data, size_t n) { SocketRead(c, data, n); },
                    [this](GateConnection& c, int error) {
                      // An orderly close by the peer arrives as 0 and goes straight to freeing the
                      // slot; a failure closes the socket first.
                      if (error != 0) GateSocketError(c, error);
                      GateDisconnected(c);
                    });
}

void GateLink::GateSocketError(GateConnection& Socket, int& ErrorCode) {
  if (Socket.connected()) Socket.close();
  ErrorCode = 0;
}

void GateLink::SocketRead(GateConnection& Socket, const uint8_t* Data, size_t Len) {
  try {
    ScopedLock guard(lock_);
    const int index = slot_of(Socket);
    if (index < 0) return;
    ExecGateBuffers(index, gates_[static_cast<size_t>(index)], Data, Len);
  } catch (...) {
    MainOutLimited("gate read failure", "[Exception] TRunSocket::SocketRead");
  }
}

void GateLink::GateDisconnected(GateConnection& Socket) {
  ScopedLock guard(lock_);
  const int index = slot_of(Socket);
  // The slot may already have been freed, for example by CloseAllGate; then its players have been
  // dealt with and nothing is left to do.
  if (index < 0) return;
  free_slot(index, gates_[static_cast<size_t>(index)]);
}

// Called with the lock held. The sessions go first, while the slot is still intact, then the
// connection, and last the slot itself is reset.
void GateLink::free_slot(int gate_index, TGateSlotInfo& gate) {
  for (auto& session : gate.UserList) {
    if (!session) continue;
    try {
      // The world hears of the loss before the session is disposed of, since it is given a
      // reference to it.
      if (GateEvents* events = gate_events()) events->GateLost(gate_index, *session);
      dispose_session(gate_index, session);
    } catch (const std::exception& e) {
      MainOutLimited("gate close failure", "[Exception] TRunSocket::GateDisconnected");
      MainOutLimited("gate close failure", e.what());
      // A session whose handling failed is dropped all the same, and the loop goes on with the
      // remaining ones.
      session.reset();
    }
  }
  // Copied now because resetting the slot releases its hold on the connection, and the log line
  // below still needs the address.
  const std::string remote = gate.Socket ? gate.Socket->remote_address() : std::string();
  const int port = gate.nPort;
  if (gate.Socket) {
    // Detached before it is closed, so that closing cannot report a loss for a slot already being
    // freed.
    gate.Socket->detach();
    gate.Socket->close();
  }
  // Also clears boUsed, which makes the slot available to the next gate.
  gate = TGateSlotInfo{};
  MainOutMessage(gate_line(gate_index, remote, port, "已关闭..."));
}

void GateLink::CloseAllGate() {
  ScopedLock guard(lock_);
  for (int i = 0; i < kGateSlots; ++i) {
    TGateSlotInfo& gate = gates_[static_cast<size_t>(i)];
    if (gate.boUsed) free_slot(i, gate);
  }
}

std::vector<TGateSlotStatus> GateLink::GateSlots() const {
  // The values are copied under the lock, so the caller can use the result without holding it.
  ScopedLock guard(lock_);
  std::vector<TGateSlotStatus> out;
  for (int i = 0; i < kGateSlots; ++i) {
    const TGateSlotInfo& gate = gates_[static_cast<size_t>(i)];
    if (!gate.boUsed || !gate.Socket) continue;
    TGateSlotStatus s;
    // Free slots are skipped, so the position in the result is not the slot number: with 0 and 2
    // in use, the second entry carries 2.
    s.nSlot = i;
    s.sAddr = gate.sAddr;
    s.nPort = gate.nPort;
    s.nSendMsgCount = gate.nSendMsgCount;
    s.nSendsPerSec = gate.nSendsPerSec;
    s.nSendRemainCount = gate.nSendRemainCount;
    s.nSendBytesPerSec = gate.nSendBytesPerSec;
    s.nUserCount = gate.nUserCount;
    // Counts the nil entries of closed sessions as well, so it can be higher than nUserCount.
    s.nUserListCount = static_cast<int32_t>(gate.UserList.size());
    out.push_back(std::move(s));
  }
  return out;
}
