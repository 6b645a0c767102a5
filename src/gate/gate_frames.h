#pragma once
// The frames of the gate link: a 20-byte header (mark, the client's socket on the gate, the
// gate's session index, the frame ident, the world's user index, the body length) and a body.
// Headers are read and written field by field, little-endian, never by casting a buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/codec.h"

constexpr uint32_t kGateMark = 0xAA55AA55u;
constexpr size_t kGateHeaderSize = 20;
// A frame of this many bytes or more in all (header included) is taken for a bad mark.
constexpr int64_t kGateFrameLimit = 32768;
// The most the link reads from a gate at once.
constexpr size_t kGateReadChunk = 16384;

// TGateMsgIdent: what a frame carries.
enum TGateMsgIdent : uint16_t {
  GATE_OPEN_SESSION = 1,    // gate to world: a client came; body: its address, NUL-ended
  GATE_CLOSE_SESSION = 2,   // gate to world: the client left
  GATE_ALIVE_ANSWER = 3,    // world to gate: answer to an alive check
  GATE_ALIVE_CHECK = 4,     // gate to world
  GATE_DATA = 5,            // both ways: one client message
  GATE_SESSION_INDEX = 6,   // world to gate: the world's index of a new session, plus one
  GATE_ACKNOWLEDGE = 7,     // world asks for an acknowledgement before more data; gate gives it
  GATE_FILLER = 20,         // world to gate: 100 zero bytes of test load
};

struct TGateMsgHeader {
  uint32_t dwMark = kGateMark;
  int32_t nSocket = 0;
  uint16_t wGateSessionIdx = 0;
  uint16_t wIdent = 0;
  int32_t nUserIdx = 0;
  int32_t nLength = 0;  // negative: a NUL-ended text of -nLength bytes
};
static_assert(offsetof(TGateMsgHeader, dwMark) == 0);
static_assert(offsetof(TGateMsgHeader, nSocket) == 4);
static_assert(offsetof(TGateMsgHeader, wGateSessionIdx) == 8);
static_assert(offsetof(TGateMsgHeader, wIdent) == 10);
static_assert(offsetof(TGateMsgHeader, nUserIdx) == 12);
static_assert(offsetof(TGateMsgHeader, nLength) == 16);
static_assert(sizeof(TGateMsgHeader) == kGateHeaderSize);

// Reads a header from at least kGateHeaderSize bytes.
TGateMsgHeader ReadGateHeader(const uint8_t* p);
void WriteGateHeader(const TGateMsgHeader& h, std::string& out);

// The body length a header announces, whatever its sign; 64 bits, so that -2^31 cannot
// overflow into something small.
inline int64_t GateBodyLength(const TGateMsgHeader& h) {
  const int64_t n = h.nLength;
  return n < 0 ? -n : n;
}
// Whether a header can start a frame: the mark matches and the whole frame stays below the limit.
inline bool GateHeaderValid(const TGateMsgHeader& h) {
  return h.dwMark == kGateMark && GateBodyLength(h) + static_cast<int64_t>(kGateHeaderSize) < kGateFrameLimit;
}

// The text at the start of a body: up to its first NUL, never past its end.
std::string_view GateBodyText(const uint8_t* body, size_t len);

// A whole frame: header (nLength as given) and body.
std::string MakeGateFrame(uint16_t wIdent, int32_t nSocket, uint16_t wGateSessionIdx, int32_t nUserIdx,
                          int32_t nLength, std::string_view body);
// A frame without a body whose header fields are all 0 but its ident (alive answers and
// acknowledgement requests).
std::string MakeGateSignal(uint16_t wIdent);

// A client message from the world: the 12-byte header followed by the coded text and a NUL, the
// header alone, or (no header) the text and a NUL. Empty when the frame would reach the limit,
// which no gate accepts.
std::string MakeClientFrame(int32_t nSocket, uint16_t wGateSessionIdx, const TDefMessage* DefMsg,
                            std::string_view sMsg);
// The most coded text a client message with a header carries within the frame limit.
constexpr size_t kClientFrameTextMax = static_cast<size_t>(kGateFrameLimit) - 1 - kGateHeaderSize - kDefMessageSize - 1;

// A block of a gate's send queue: an int32 holding the length of what follows, then that many
// bytes of whole frames, ready for the wire. Blocks merged in the queue keep this form.
constexpr size_t kSendBlockPrefix = 4;
std::string MakeSendBlock(std::string_view frames);
// Whether the block's length field gives the length of the rest and the rest is not empty.
bool SendBlockValid(std::string_view block);
// The frames of a valid block.
inline std::string_view SendBlockFrames(std::string_view block) { return block.substr(kSendBlockPrefix); }
// Appends the frames of a valid block to another valid block.
void AppendSendBlock(std::string& block, std::string_view other);
// The send block of one client message (see MakeClientFrame); empty when the frame is.
std::string MakeClientBlock(int32_t nSocket, uint16_t wGateSessionIdx, const TDefMessage* DefMsg,
                            std::string_view sMsg);
