/*
 * Turns bytes into printable text and back, six bits to a character, each value shifted up by 60
 * so that characters run from 60 to 123. Encode6BitBuf and Decode6BitBuf do the bit work on caller
 * buffers; the helpers encode and decode size those buffers and hold every body to kCodecWorkSize.
 * The public functions add the handling of messages, strings and raw buffers. Work buffers belong
 * to each call, and the Locked variants also hold CodecLock around the plain ones.
 */
#include "shared/codec.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "shared/logs.h"

TCriticalSection CodecLock;

TDefMessage MakeDefMsg(uint16_t wIdent, int32_t nId, uint16_t wParam1, uint16_t wParam2, uint16_t wParam3) {
  TDefMessage m;
  m.nId = nId;
  m.wIdent = wIdent;
  m.wParam1 = wParam1;
  m.wParam2 = wParam2;
  m.wParam3 = wParam3;
  return m;
}

void WriteDefMessage(const TDefMessage& msg, uint8_t out[kDefMessageSize]) {
  // Unsigned, so that shifting a negative id brings in no sign bits. The lowest byte goes first:
  // 0x01020304 is stored as 04 03 02 01.
  const uint32_t id = static_cast<uint32_t>(msg.nId);
  out[0] = static_cast<uint8_t>(id);
  out[1] = static_cast<uint8_t>(id >> 8);
  out[2] = static_cast<uint8_t>(id >> 16);
  out[3] = static_cast<uint8_t>(id >> 24);
  const uint16_t words[4] = {msg.wIdent, msg.wParam1, msg.wParam2, msg.wParam3};
  // The words follow the id at offsets 4, 6, 8 and 10, low byte first; ReadDefMessage relies on
  // the same places.
  for (int i = 0; i < 4; ++i) {
    out[4 + i * 2] = static_cast<uint8_t>(words[i]);
    out[5 + i * 2] = static_cast<uint8_t>(words[i] >> 8);
  }
}

TDefMessage ReadDefMessage(const uint8_t in[kDefMessageSize]) {
  TDefMessage m;
  m.nId = static_cast<int32_t>(static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                               (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24));
  auto word = [in](int off) { return static_cast<uint16_t>(in[off] | (in[off + 1] << 8)); };
  m.wIdent = word(4);
  m.wParam1 = word(6);
  m.wParam2 = word(8);
  m.wParam3 = word(10);
  return m;
}

// Returns the number of characters without the closing zero, which is written after them, so dst
// needs capacity + 1 bytes. The bytes 1, 2, 3 split into 0, 16, 8, 3 and become "<LD?".
int Encode6BitBuf(const uint8_t* src, char* dst, int src_len, int capacity) {
  int out = 0;
  int i = 0;
  // Whole groups of three bytes while four characters fit.
  while (i + 3 <= src_len && out + 4 <= capacity) {
    const unsigned b0 = src[i], b1 = src[i + 1], b2 = src[i + 2];
    dst[out] = static_cast<char>((b0 >> 2) + 60);
    dst[out + 1] = static_cast<char>((((b0 & 3) << 4) | (b1 >> 4)) + 60);
    dst[out + 2] = static_cast<char>((((b1 & 15) << 2) | (b2 >> 6)) + 60);
    dst[out + 3] = static_cast<char>((b2 & 63) + 60);
    i += 3;
    out += 4;
  }
  // The rest bit by bit, with the capacity rules of the work area.
  unsigned carry = 0;
  int count = 0;
  for (; i < src_len; ++i) {
    if (out >= capacity) break;
    const unsigned b = src[i];
    // count is the number of bits left over from earlier bytes (0, 2 or 4). They sit at the top of
    // carry, and the new byte fills the places below them.
    const unsigned made = (carry | (b >> (2 + count))) & 0x3F;
    carry = (((b << (6 - count)) & 0xFF) >> 2) & 0x3F;
    count += 2;
    if (count < 6) {
      dst[out++] = static_cast<char>(made + 60);
    } else {
      dst[out++] = static_cast<char>(made + 60);
      // After the third byte six bits are left over, a full character of their own.
      if (out < capacity) dst[out++] = static_cast<char>(carry + 60);
      carry = 0;
      count = 0;
    }
  }
  // Writes the last 2 or 4 bits, padded with zeros. One byte 0xFF gives the values 63 and 48, the
  // characters "{l".
  if (count > 0 && out < capacity) dst[out++] = static_cast<char>(carry + 60);
  dst[out] = '\0';
  return out;
}

// Like the encoder it writes a zero behind the result, so dst needs capacity + 1 bytes.
int Decode6BitBuf(const char* src, uint8_t* dst, int src_len, int capacity) {
  int out = 0;
  int i = 0;
  // Whole groups of four characters while three bytes fit.
  while (i + 4 <= src_len && out + 3 <= capacity) {
    const unsigned c0 = static_cast<unsigned char>(src[i]), c1 = static_cast<unsigned char>(src[i + 1]),
                   c2 = static_cast<unsigned char>(src[i + 2]), c3 = static_cast<unsigned char>(src[i + 3]);
    // One character below 60 rejects the whole text, including groups already decoded.
    if (c0 < 60 || c1 < 60 || c2 < 60 || c3 < 60) {
      dst[0] = 0;
      return 0;
    }
    const unsigned v0 = (c0 - 60) & 63, v1 = (c1 - 60) & 63, v2 = (c2 - 60) & 63, v3 = (c3 - 60) & 63;
    dst[out] = static_cast<uint8_t>((v0 << 2) | (v1 >> 4));
    dst[out + 1] = static_cast<uint8_t>(((v1 << 4) & 0xFF) | (v2 >> 2));
    dst[out + 2] = static_cast<uint8_t>(((v2 << 6) & 0xFF) | v3);
    i += 4;
    out += 3;
  }
  // The rest character by character.
  unsigned shift = 2, collected = 0, partial = 0;
  for (; i < src_len; ++i) {
    const unsigned c = static_cast<unsigned char>(src[i]);
    if (c < 60) {
      out = 0;
      break;
    }
    if (out >= capacity) break;
    const unsigned v = (c - 60) & 63;
    // The first character of a group only fills partial; each of the next three completes a byte.
    // Bits left at the end are dropped, so two characters give one byte and three give two.
    if (collected + 6 >= 8) {
      dst[out++] = static_cast<uint8_t>(partial | (v >> (6 - shift)));
      collected = 0;
      if (shift >= 6) {
        shift = 2;
        continue;
      }
      shift += 2;
    }
    partial = (v << shift) & 0xFF;
    collected += 8 - shift;
  }
  dst[out] = 0;
  return out;
}

namespace {

// Logs a cut body once for each place in the code that cuts one.
void note_truncation(const char* routine, size_t length, const CallSite& where) {
  static std::mutex lock;
  static std::set<std::pair<std::string, int>> seen;
  {
    std::lock_guard<std::mutex> guard(lock);
    // The lock is released at the end of this block, before the message is logged.
    if (!seen.emplace(where.file, where.line).second) return;
  }
  MainOutMessage(std::string(routine) + ": " + std::to_string(length) + " bytes cut to fit the work area at " +
                 where.file + ":" + std::to_string(where.line));
}

std::string encode(const uint8_t* data, size_t len) {
  std::string out;
  const int n = static_cast<int>(len > static_cast<size_t>(kCodecWorkSize) ? kCodecWorkSize : len);
  // Room for each started group of three: 4 bytes reserve 8 characters though only 6 are written,
  // and the second resize trims the rest.
  const size_t most = std::min<size_t>(kCodecWorkSize, (static_cast<size_t>(n) + 2) / 3 * 4);
  out.resize(most + 1);
  const int written = Encode6BitBuf(data, out.data(), n, static_cast<int>(most));
  out.resize(static_cast<size_t>(written));
  return out;
}

int decode(std::string_view coded, uint8_t* work) {
  const int n = static_cast<int>(coded.size() > static_cast<size_t>(INT32_MAX / 2) ? INT32_MAX / 2 : coded.size());
  return Decode6BitBuf(coded.data(), work, n, kCodecWorkSize);
}

}  // namespace

std::string EncodeDefMsg(const TDefMessage& msg) {
  uint8_t raw[kDefMessageSize];
  WriteDefMessage(msg, raw);
  return encode(raw, sizeof raw);
}

TDefMessage DecodeDefMsg(std::string_view text) {
  uint8_t work[kCodecWorkSize + 1];
  std::memset(work, 0, kDefMessageSize);
  const int n = decode(text, work);
  // Text that decodes to fewer bytes than a message leaves the missing fields zero: after 5 bytes,
  // the rest from offset 5 on is cleared.
  if (n < static_cast<int>(kDefMessageSize)) std::memset(work + n, 0, kDefMessageSize - static_cast<size_t>(n));
  return ReadDefMessage(work);
}

std::string EncodeString(std::string_view text, CallSite where) {
  if (text.size() > 7500) note_truncation("EncodeString", text.size(), where);
  return encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string DeCodeString(std::string_view coded) {
  uint8_t work[kCodecWorkSize + 1];
  const int n = decode(coded, work);
  // The string ends at the first zero byte, so binary data belongs in DecodeBuffer.
  const void* zero = std::memchr(work, 0, static_cast<size_t>(n));
  const size_t len = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - work) : static_cast<size_t>(n);
  return std::string(reinterpret_cast<const char*>(work), len);
}

std::string EncodeBuffer(const void* data, int count, CallSite where) {
  if (count <= 0 || data == nullptr) return {};
  // A buffer this large gives an empty result, not a shortened one.
  if (count >= kCodecWorkSize) {
    note_truncation("EncodeBuffer", static_cast<size_t>(count), where);
    return {};
  }
  if (count > 7500) note_truncation("EncodeBuffer", static_cast<size_t>(count), where);
  return encode(static_cast<const uint8_t*>(data), static_cast<size_t>(count));
}

void DecodeBuffer(std::string_view coded, void* target, int size) {
  if (target == nullptr || size <= 0) return;
  uint8_t work[kCodecWorkSize + 1];
  const int n = decode(coded, work);
  const size_t want = static_cast<size_t>(size);
  // The target is always filled completely: 6 decoded bytes for a size of 10 are followed by 4
  // zeros, and surplus bytes are dropped.
  const size_t copy = std::min(want, static_cast<size_t>(n));
  std::memcpy(target, work, copy);
  if (copy < want) std::memset(static_cast<uint8_t*>(target) + copy, 0, want - copy);
}

std::string EncodeStringLocked(std::string_view text, CallSite where) {
  ScopedLock guard(CodecLock);
  // Passing where on keeps the caller's place in a truncation message, which is logged while
  // CodecLock is still held.
  return EncodeString(text, where);
}

std::string DeCodeStringLocked(std::string_view coded) {
  ScopedLock guard(CodecLock);
  return DeCodeString(coded);
}

std::string EncodeBufferLocked(const void* data, int count, CallSite where) {
  ScopedLock guard(CodecLock);
  return EncodeBuffer(data, count, where);
}

void DecodeBufferLocked(std::string_view coded, void* target, int size) {
  ScopedLock guard(CodecLock);
  DecodeBuffer(coded, target, size);
}
