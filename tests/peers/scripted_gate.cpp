/*
 * Builds and parses the 20-byte-header frames of the gate link and drives one non-blocking TCP
 * connection that carries them. Outgoing bytes queue in tx_ and leave through flush(). Incoming
 * bytes gather in rx_, from which cut_frames() takes whole frames and hands them to on_frame() for
 * counting, acknowledging and storing in frames_. The waits reach the socket through poll(), with
 * the caller's pump passed alongside, and take their matches out of frames_. There is no locking,
 * so calls must come from one thread.
 */
#include "peers/scripted_gate.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "peers/peer_wait.h"

namespace peers {

namespace {

// Least significant byte first, whatever the host's byte order: kMark goes out as 55 AA 55 AA.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
// The cast to uint8_t matters: a plain char of 0x80 or more may be negative, and its sign
// extension would overwrite the higher bytes already gathered in v.
uint32_t get32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}
uint16_t get16(const char* p) { return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8)); }

// The largest frame a gate takes (header included) is one byte below this.
constexpr int64_t kFrameLimit = 32768;

}  // namespace

// Field offsets are mark 0, socket 4, gate_session 8, ident 10, user_index 12, length 16, body 20;
// cut_frames() reads the same layout. length is written as given and not compared with body, so a
// caller can send a header that disagrees with its body.
std::string make_frame(uint16_t ident, int32_t socket, uint16_t gate_session, int32_t user_index, int32_t length,
                       std::string_view body) {
  std::string out;
  put32(out, kMark);
  put32(out, static_cast<uint32_t>(socket));
  put16(out, gate_session);
  put16(out, ident);
  put32(out, static_cast<uint32_t>(user_index));
  put32(out, static_cast<uint32_t>(length));
  out.append(body);
  return out;
}

std::string message_body(const TDefMessage& msg, std::string_view coded) {
  std::string out;
  put32(out, static_cast<uint32_t>(msg.nId));
  put16(out, msg.wIdent);
  put16(out, msg.wParam1);
  put16(out, msg.wParam2);
  put16(out, msg.wParam3);
  out.append(coded);
  return out;
}

// Only the part between "#1" and "!" is coded. Account "a", character "b" and session 7 with the
// default arguments give the plain text "**a/b/7/20080101/0".
std::string certification_text(std::string_view account, std::string_view chr, int32_t session_no,
                               int32_t client_version, bool flag) {
  const std::string plain = "**" + std::string(account) + "/" + std::string(chr) + "/" + std::to_string(session_no) +
                            "/" + std::to_string(client_version) + "/" + (flag ? "1" : "0");
  return "#1" + EncodeString(plain) + "!";
}

// A body under 12 bytes gives a default message instead of a read past its end.
TDefMessage GateFrame::message() const {
  TDefMessage m;
  if (body.size() < 12) return m;
  m.nId = static_cast<int32_t>(get32(body.data()));
  m.wIdent = get16(body.data() + 4);
  m.wParam1 = get16(body.data() + 6);
  m.wParam2 = get16(body.data() + 8);
  m.wParam3 = get16(body.data() + 10);
  return m;
}

// The sign of length tells the two layouts apart: 30 means a 12-byte message header and then 18
// bytes of text, while -30 means 30 bytes of text with no header. Without a NUL, find() gives npos
// and the whole rest is returned.
std::string GateFrame::text() const {
  const size_t start = length >= 12 ? 12 : 0;
  if (body.size() <= start) return {};
  const std::string rest = body.substr(start);
  return rest.substr(0, rest.find('\0'));
}

std::string GateFrame::decoded_text() const { return DeCodeString(text()); }

ScriptedGate::ScriptedGate(Pump pump) : pump_(std::move(pump)) {}

ScriptedGate::~ScriptedGate() { close(); }

// Times late acknowledgements only; the time-outs of the waits are handed to poll_until() and do
// not come through here.
int64_t ScriptedGate::now() const { return ticks_ ? ticks_() : steady_ms(); }

bool ScriptedGate::connect(int port, const std::string& host, int timeout_ms) {
  close();
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return false;
  // Without TCP_NODELAY the kernel may hold back and join small writes, which would undo the
  // separate pieces of send_in_pieces().
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) return false;
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    close();
    return false;
  }
  const bool ok = wait_until(
      [&] {
        // A non-blocking connect has ended once the socket turns writable, and SO_ERROR then says
        // how. The zero time-out keeps this check from blocking the wait loop around it.
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        return err == 0;
      },
      timeout_ms);
  if (!ok) close();
  return ok;
}

// Unsent bytes, a partly received frame and acknowledgements still owed belong to the old
// connection and go with it. frames_ and the counters stay, so frames received earlier can still
// be taken. Clearing peer_closed_ means closed_by_world() does not report a close made from this
// side.
void ScriptedGate::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  peer_closed_ = false;
  tx_.clear();
  rx_.clear();
  late_acks_.clear();
}

bool ScriptedGate::closed_by_world(int timeout_ms) {
  wait_until([&] { return peer_closed_; }, timeout_ms);
  return peer_closed_;
}

// Applies to requests handled from now on; late acknowledgements already queued keep their due
// times and are still sent, even after a change to Never.
void ScriptedGate::set_ack(Ack mode, int64_t delay_ms) {
  ack_ = mode;
  ack_delay_ = delay_ms;
}

ScriptedGate::Session ScriptedGate::open_session(int32_t socket, uint16_t gate_session, std::string_view client_addr,
                                                 int timeout_ms) {
  send_open(socket, gate_session, client_addr);
  Session s{socket, gate_session, 0};
  if (auto f = wait_frame([&](const GateFrame& f) { return f.ident == kSessionIndex && f.socket == socket; },
                          timeout_ms))
    s.user_index = f->user_index;
  return s;
}

void ScriptedGate::send_open(int32_t socket, uint16_t gate_session, std::string_view client_addr) {
  std::string body(client_addr);
  body.push_back('\0');
  send_raw(make_frame(kOpenSession, socket, gate_session, 0, body));
}

void ScriptedGate::send_close(const Session& s) { send_raw(make_frame(kCloseSession, s.socket, s.gate_session, 0)); }

void ScriptedGate::send_text(const Session& s, std::string_view text) {
  send_raw(make_frame(kData, s.socket, s.gate_session, s.user_index, text));
}

void ScriptedGate::certify(const Session& s, std::string_view account, std::string_view chr, int32_t session_no) {
  send_text(s, certification_text(account, chr, session_no));
}

void ScriptedGate::send_message(const Session& s, const TDefMessage& msg, std::string_view coded_body) {
  send_raw(make_frame(kData, s.socket, s.gate_session, s.user_index, message_body(msg, coded_body)));
}

void ScriptedGate::send_alive_check() { send_raw(make_frame(kAliveCheck, 0, 0, 0)); }

void ScriptedGate::send_ack() {
  ++acks_sent_;
  send_raw(make_frame(kAcknowledge, 0, 0, 0));
}

void ScriptedGate::send_raw(std::string_view bytes) {
  tx_.append(bytes);
  flush();
}

void ScriptedGate::send_in_pieces(std::string_view bytes, int pieces) {
  if (pieces < 1) pieces = 1;
  // Rounded up, so there are never more writes than asked for, though there can be fewer: 10 bytes
  // in 4 pieces go as 3, 3, 3, 1, but 5 bytes in 4 pieces go as 2, 2, 1.
  const size_t step = (bytes.size() + static_cast<size_t>(pieces) - 1) / static_cast<size_t>(pieces);
  for (size_t pos = 0; pos < bytes.size(); pos += step) {
    send_raw(bytes.substr(pos, step));
    // Long enough for the server to read this piece on its own.
    run_for(5);
  }
}

void ScriptedGate::flush() {
  while (fd_ >= 0 && !tx_.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would by default end the whole test process. When the socket buffer is full, the rest stays
    // in tx_ for the next flush().
    const ssize_t n = ::send(fd_, tx_.data(), tx_.size(), MSG_NOSIGNAL);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      peer_closed_ = true;
      tx_.clear();
      return;
    }
    tx_.erase(0, static_cast<size_t>(n));
  }
}

void ScriptedGate::receive() {
  if (fd_ < 0 || peer_closed_) return;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) {
      rx_.append(buf, static_cast<size_t>(n));
      bytes_received_ += n;
      continue;
    }
    // Zero is an orderly end of the stream. Bytes read before it are already in rx_, so poll()
    // still cuts their frames after the connection has ended.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) peer_closed_ = true;
    break;
  }
}

void ScriptedGate::cut_frames() {
  // Stream position of the first byte in rx_, so that frame_end_ counts from the stream's start
  // and not from this buffer's.
  const int64_t base = bytes_received_ - static_cast<int64_t>(rx_.size());
  size_t pos = 0;
  while (rx_.size() - pos >= kHeaderSize) {
    const char* p = rx_.data() + pos;
    const int32_t length = static_cast<int32_t>(get32(p + 16));
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t body = length < 0 ? -static_cast<int64_t>(length) : length;
    // On a wrong mark or an oversized length only one byte is skipped, so the search finds a frame
    // starting at any offset: three stray bytes before a good frame add 3 to junk_bytes_. The
    // largest body accepted is 32747 bytes, making 32767 with the header.
    if (get32(p) != kMark || body + static_cast<int64_t>(kHeaderSize) >= kFrameLimit) {
      ++junk_bytes_;
      ++pos;
      continue;
    }
    // The frame is incomplete; it stays in rx_ and is parsed again from its header once more bytes
    // arrive.
    if (rx_.size() - pos < kHeaderSize + static_cast<size_t>(body)) break;
    GateFrame f;
    f.socket = static_cast<int32_t>(get32(p + 4));
    f.gate_session = get16(p + 8);
    f.ident = get16(p + 10);
    f.user_index = static_cast<int32_t>(get32(p + 12));
    f.length = length;
    f.body.assign(p + kHeaderSize, static_cast<size_t>(body));
    pos += kHeaderSize + static_cast<size_t>(body);
    frame_end_ = base + static_cast<int64_t>(pos);
    // on_frame() may send, but it must leave rx_ alone: pos still indexes it, and the consumed
    // bytes are erased only after the loop.
    on_frame(std::move(f));
  }
  rx_.erase(0, pos);
}

void ScriptedGate::on_frame(GateFrame&& f) {
  ++frames_received_;
  if (f.ident == kData || f.ident == kFiller) data_bytes_ += static_cast<int64_t>(kHeaderSize + f.body.size());
  if (f.ident == kAcknowledge) {
    ++acks_requested_;
    // The end of the request frame, not the total read so far: if one read brings 100 bytes and
    // the request ends at byte 60, 60 is recorded.
    bytes_at_requests_.push_back(frame_end_);
    if (ack_ == Ack::Prompt) send_ack();
    else if (ack_ == Ack::Late) late_acks_.push_back(now() + ack_delay_);
  }
  // Comes after the counting, so data_bytes_ and frames_received_ stay right when the frames
  // themselves are not kept.
  if (!keep_data_ && (f.ident == kData || f.ident == kFiller)) return;
  frames_.push_back(std::move(f));
}

void ScriptedGate::poll() {
  flush();
  receive();
  cut_frames();
  const int64_t t = now();
  // Strictly first in, first out: if the delay is shortened between two requests, the second
  // answer still waits behind the first. The clock is read after cut_frames(), so a late answer
  // with delay 0 can go out in the same round.
  while (!late_acks_.empty() && late_acks_.front() <= t) {
    late_acks_.erase(late_acks_.begin());
    send_ack();
  }
  flush();
}

bool ScriptedGate::wait_until(const std::function<bool()>& done, int timeout_ms) {
  return poll_until([this] { poll(); }, pump_, done, timeout_ms, fd_);
}

void ScriptedGate::run_for(int ms) {
  wait_until([] { return false; }, ms);
}

std::optional<GateFrame> ScriptedGate::wait_frame(const std::function<bool(const GateFrame&)>& match, int timeout_ms) {
  std::optional<GateFrame> found;
  // The condition itself removes the match from frames_, so a frame that arrived before the call
  // satisfies the wait too, and no later wait sees it again.
  wait_until([&] { return (found = take_frame(match)).has_value(); }, timeout_ms);
  return found;
}

std::optional<GateFrame> ScriptedGate::take_frame(const std::function<bool(const GateFrame&)>& match) {
  return take_first(frames_, match);
}

size_t ScriptedGate::drop_frames(const std::function<bool(const GateFrame&)>& match) {
  return static_cast<size_t>(std::erase_if(frames_, match));
}

std::optional<GateFrame> ScriptedGate::wait_ident(uint16_t ident, int timeout_ms) {
  return wait_frame([ident](const GateFrame& f) { return f.ident == ident; }, timeout_ms);
}

std::optional<GateFrame> ScriptedGate::wait_message(int32_t socket, uint16_t msg_ident, int timeout_ms) {
  return wait_frame(
      [&](const GateFrame& f) { return f.has_message() && f.socket == socket && f.message().wIdent == msg_ident; },
      timeout_ms);
}

std::vector<GateFrame> ScriptedGate::take_frames() {
  poll();
  std::vector<GateFrame> out(std::make_move_iterator(frames_.begin()), std::make_move_iterator(frames_.end()));
  frames_.clear();
  return out;
}

std::vector<GateFrame> ScriptedGate::take_frames_of(int32_t socket) {
  poll();
  std::vector<GateFrame> out;
  for (auto it = frames_.begin(); it != frames_.end();) {
    // Session index frames are left in the list, so that a wait for one, as in open_session(), can
    // still find it.
    if (it->socket == socket && it->ident != kSessionIndex) {
      out.push_back(std::move(*it));
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

}  // namespace peers
