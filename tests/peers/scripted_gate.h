#pragma once
// A scripted gate: a TCP client that speaks the world server's gate frames the way a gate
// process does. It opens client sessions and reads the world's session index, sends the
// clients' texts and messages, sends alive checks, answers the world's acknowledgement requests
// promptly, late or never, collects and decodes what the world sends, and can damage the stream
// on purpose (junk bytes, frames cut into pieces or joined, any header it likes).
//
// It runs in the test's own thread: every wait polls its socket and calls the pump the test
// gave it (which runs the server's loop) until the awaited frame arrives or the time-out, in
// real milliseconds, passes.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/codec.h"

namespace peers {

// Frame idents of the gate link.
enum GateIdent : uint16_t {
  kOpenSession = 1,
  kCloseSession = 2,
  kAliveAnswer = 3,
  kAliveCheck = 4,
  kData = 5,
  kSessionIndex = 6,
  kAcknowledge = 7,
  kFiller = 20,
};

constexpr uint32_t kMark = 0xAA55AA55u;
constexpr size_t kHeaderSize = 20;

struct GateFrame {
  uint32_t mark = kMark;
  int32_t socket = 0;
  uint16_t gate_session = 0;
  uint16_t ident = 0;
  int32_t user_index = 0;
  int32_t length = 0;
  std::string body;

  // A data frame from the world: whether it carries a message header, the header, and its text
  // (the coded text as sent, up to the NUL).
  bool has_message() const { return ident == kData && length >= 12; }
  TDefMessage message() const;
  std::string text() const;
  // The text decoded with the 6-bit codec.
  std::string decoded_text() const;
};

// Bytes of one frame: the header with the given fields and the body.
std::string make_frame(uint16_t ident, int32_t socket, uint16_t gate_session, int32_t user_index, int32_t length,
                       std::string_view body);
inline std::string make_frame(uint16_t ident, int32_t socket, uint16_t gate_session, int32_t user_index,
                              std::string_view body = {}) {
  return make_frame(ident, socket, gate_session, user_index, static_cast<int32_t>(body.size()), body);
}
// The 12 bytes of a message header followed by a coded body.
std::string message_body(const TDefMessage& msg, std::string_view coded = {});
// A client's first text: "#", a sequence digit, the coded
// "**account/character/session number/client version/flag", "!".
std::string certification_text(std::string_view account, std::string_view chr, int32_t session_no,
                               int32_t client_version = 20080101, bool flag = false);

class ScriptedGate {
public:
  enum class Ack { Prompt, Late, Never };
  using Pump = std::function<void()>;
  using Ticks = std::function<int64_t()>;

  struct Session {
    int32_t socket = 0;
    uint16_t gate_session = 0;
    int32_t user_index = 0;  // what the world said in its index frame (0: nothing came)
  };

  explicit ScriptedGate(Pump pump = {});
  ~ScriptedGate();
  ScriptedGate(const ScriptedGate&) = delete;
  ScriptedGate& operator=(const ScriptedGate&) = delete;

  // Connects and waits (pumping) until the connection stands.
  bool connect(int port, const std::string& host = "127.0.0.1", int timeout_ms = 5000);
  void close();
  bool is_connected() const { return fd_ >= 0 && !peer_closed_; }
  // Whether the world closed the connection (waiting up to the time-out for it).
  bool closed_by_world(int timeout_ms = 0);

  // How acknowledgement requests are answered; a late answer goes delay_ms after the request on
  // the gate's clock (real milliseconds unless set_clock gave another).
  void set_ack(Ack mode, int64_t delay_ms = 0);
  void set_clock(Ticks ticks) { ticks_ = std::move(ticks); }
  // Data and filler frames are kept for the waits unless turned off (long runs only count them).
  void keep_data(bool keep) { keep_data_ = keep; }

  // --- Sending ---
  Session open_session(int32_t socket, uint16_t gate_session, std::string_view client_addr = "192.168.1.20",
                       int timeout_ms = 5000);
  void send_open(int32_t socket, uint16_t gate_session, std::string_view client_addr);
  void send_close(const Session& s);
  // The client's first text (certification) or any other raw text.
  void send_text(const Session& s, std::string_view text);
  // The certification text of an account, a character and the session number the login server
  // granted.
  void certify(const Session& s, std::string_view account, std::string_view chr, int32_t session_no);
  void send_message(const Session& s, const TDefMessage& msg, std::string_view coded_body = {});
  void send_alive_check();
  void send_ack();
  void send_raw(std::string_view bytes);
  // The bytes in the given number of separate writes, the server's loop run between them.
  void send_in_pieces(std::string_view bytes, int pieces);

  // --- Receiving ---
  // One round of socket work: what can be sent is sent, what arrived is cut into frames.
  void poll();
  // Polls and pumps until done() or the time-out.
  bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);
  // Polls and pumps for about the given time.
  void run_for(int ms);
  // The first received frame that matches, taken out of the received list.
  std::optional<GateFrame> wait_frame(const std::function<bool(const GateFrame&)>& match, int timeout_ms = 5000);
  std::optional<GateFrame> wait_ident(uint16_t ident, int timeout_ms = 5000);
  // A data frame to the client socket whose message header has that ident.
  std::optional<GateFrame> wait_message(int32_t socket, uint16_t msg_ident, int timeout_ms = 5000);
  // The first received frame that matches, taken out of the received list, without waiting or
  // reading the socket.
  std::optional<GateFrame> take_frame(const std::function<bool(const GateFrame&)>& match);
  // Drops every received frame that matches (frames no one will wait for); how many it dropped.
  size_t drop_frames(const std::function<bool(const GateFrame&)>& match);
  // Every frame received and not yet taken, in order.
  std::vector<GateFrame> take_frames();
  // The same for the frames to one client socket only (after one round of socket work).
  std::vector<GateFrame> take_frames_of(int32_t socket);
  const std::deque<GateFrame>& frames() const { return frames_; }

  // Counters since connecting.
  int64_t bytes_received() const { return bytes_received_; }
  int64_t data_bytes_received() const { return data_bytes_; }
  int64_t frames_received() const { return frames_received_; }
  int acks_requested() const { return acks_requested_; }
  int acks_sent() const { return acks_sent_; }
  // Bytes received at the moment of each acknowledgement request, in order.
  const std::vector<int64_t>& bytes_at_requests() const { return bytes_at_requests_; }
  // Bytes that were not the start of a valid frame.
  int64_t junk_bytes() const { return junk_bytes_; }

private:
  int64_t now() const;
  void flush();
  void receive();
  void cut_frames();
  void on_frame(GateFrame&& f);

  Pump pump_;
  Ticks ticks_;
  int fd_ = -1;
  bool peer_closed_ = false;
  std::string tx_;
  std::string rx_;
  std::deque<GateFrame> frames_;
  Ack ack_ = Ack::Prompt;
  int64_t ack_delay_ = 0;
  std::vector<int64_t> late_acks_;  // due times
  bool keep_data_ = true;
  int64_t bytes_received_ = 0, data_bytes_ = 0, frames_received_ = 0, junk_bytes_ = 0;
  int64_t frame_end_ = 0;  // stream position after the frame being handled
  int acks_requested_ = 0, acks_sent_ = 0;
  std::vector<int64_t> bytes_at_requests_;
};

}  // namespace peers
