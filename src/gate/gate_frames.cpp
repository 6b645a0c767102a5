/*
 * Turns gate frames into bytes and back, and wraps finished frames in length-prefixed send blocks.
 * Header fields are read and written one after another in the same order, so the reader and the
 * writer must change together. Client messages go through one appender, which serves both the bare
 * frame and the block built around it. No state is kept between calls.
 */
#include "gate/gate_frames.h"

#include <cstring>

#include "platform/binary.h"

TGateMsgHeader ReadGateHeader(const uint8_t* p) {
  ByteReader r(p, kGateHeaderSize);
  TGateMsgHeader h;
  h.dwMark = r.u32();
  h.nSocket = r.i32();
  h.wGateSessionIdx = r.u16();
  h.wIdent = r.u16();
  h.nUserIdx = r.i32();
  h.nLength = r.i32();
  return h;
}

void WriteGateHeader(const TGateMsgHeader& h, std::string& out) {
  ByteWriter w(out);
  w.u32(h.dwMark);
  w.i32(h.nSocket);
  w.u16(h.wGateSessionIdx);
  w.u16(h.wIdent);
  w.i32(h.nUserIdx);
  w.i32(h.nLength);
}

std::string_view GateBodyText(const uint8_t* body, size_t len) {
  if (!body || len == 0) return {};
  const void* nul = std::memchr(body, 0, len);
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - body) : len;
  // The view points into the caller's buffer, so it must not outlive it.
  return std::string_view(reinterpret_cast<const char*>(body), n);
}

std::string MakeGateFrame(uint16_t wIdent, int32_t nSocket, uint16_t wGateSessionIdx, int32_t nUserIdx,
                          int32_t nLength, std::string_view body) {
  TGateMsgHeader h;
  h.nSocket = nSocket;
  h.wGateSessionIdx = wGateSessionIdx;
  h.wIdent = wIdent;
  h.nUserIdx = nUserIdx;
  h.nLength = nLength;
  std::string out;
  out.reserve(kGateHeaderSize + body.size());
  WriteGateHeader(h, out);
  out.append(body);
  return out;
}

std::string MakeGateSignal(uint16_t wIdent) { return MakeGateFrame(wIdent, 0, 0, 0, 0, {}); }

namespace {

// Appends one client data frame to out; false (out unchanged) when it would pass the frame limit.
bool append_client_frame(std::string& out, int32_t nSocket, uint16_t wGateSessionIdx, const TDefMessage* DefMsg,
                         std::string_view sMsg) {
  // The NUL is counted except for a header sent alone: header and "abc" give 12 + 3 + 1 = 16, the
  // header alone 12, "abc" without a header 4.
  const size_t body = (DefMsg ? kDefMessageSize : 0) + sMsg.size() + (DefMsg && sMsg.empty() ? 0 : 1);
  // Tested before anything is appended, which keeps out unchanged on failure. The largest body
  // that passes is 32747, since 32747 + 20 = 32767.
  if (static_cast<int64_t>(body + kGateHeaderSize) >= kGateFrameLimit) return false;
  int32_t nLength = static_cast<int32_t>(body);
  // The sign tells the gate that no message header precedes the text: "abc" alone is announced as
  // -4.
  if (!DefMsg) nLength = -nLength;
  TGateMsgHeader h;
  h.nSocket = nSocket;
  h.wGateSessionIdx = wGateSessionIdx;
  h.wIdent = GATE_DATA;
  h.nLength = nLength;
  out.reserve(out.size() + kGateHeaderSize + body);
  WriteGateHeader(h, out);
  if (DefMsg) {
    uint8_t raw[kDefMessageSize];
    WriteDefMessage(*DefMsg, raw);
    out.append(reinterpret_cast<const char*>(raw), kDefMessageSize);
  }
  // This must stay the same condition as in the size sum above, or nLength would not match the
  // bytes that follow.
  if (!DefMsg || !sMsg.empty()) {
    out.append(sMsg);
    out.push_back('\0');
  }
  return true;
}

void write_block_length(std::string& block) {
  std::string prefix;
  ByteWriter w(prefix);
  w.i32(static_cast<int32_t>(block.size() - kSendBlockPrefix));
  block.replace(0, kSendBlockPrefix, prefix);
}

}  // namespace

std::string MakeClientFrame(int32_t nSocket, uint16_t wGateSessionIdx, const TDefMessage* DefMsg,
                            std::string_view sMsg) {
  std::string out;
  // The result can be ignored: on failure out is still empty, which is what the caller tests.
  append_client_frame(out, nSocket, wGateSessionIdx, DefMsg, sMsg);
  return out;
}

std::string MakeSendBlock(std::string_view frames) {
  std::string out;
  out.reserve(kSendBlockPrefix + frames.size());
  ByteWriter w(out);
  w.i32(static_cast<int32_t>(frames.size()));
  out.append(frames);
  return out;
}

bool SendBlockValid(std::string_view block) {
  if (block.size() <= kSendBlockPrefix) return false;
  ByteReader r(block);
  const int64_t length = r.i32();
  // Compared in 64 bits, so a negative length field never matches.
  return length == static_cast<int64_t>(block.size() - kSendBlockPrefix);
}

void AppendSendBlock(std::string& block, std::string_view other) {
  // Only the other block's frames are taken, not its prefix; 4 + 32 and 4 + 24 bytes become 4 +
  // 56.
  block.append(SendBlockFrames(other));
  write_block_length(block);
}

// The frame is written once, behind room for the block's length.
std::string MakeClientBlock(int32_t nSocket, uint16_t wGateSessionIdx, const TDefMessage* DefMsg,
                            std::string_view sMsg) {
  std::string block(kSendBlockPrefix, '\0');
  // Returning block here would hand out a bare prefix with no frame behind it.
  if (!append_client_frame(block, nSocket, wGateSessionIdx, DefMsg, sMsg)) return {};
  write_block_length(block);
  return block;
}
