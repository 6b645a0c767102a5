#pragma once
// The 12-byte client message header and the 6-bit text code that carries every message body
// between the world server, its gates, the database server and the other world servers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lock.h"

// Where a call came from, filled in at the call site.
struct CallSite {
  const char* file;
  int line;
  constexpr CallSite(const char* f = __builtin_FILE(), int l = __builtin_LINE()) : file(f), line(l) {}
};

struct TDefMessage {
  int32_t nId = 0;        // recognition value: object id, session number, count or result
  uint16_t wIdent = 0;    // message number
  uint16_t wParam1 = 0;
  uint16_t wParam2 = 0;
  uint16_t wParam3 = 0;
};
constexpr size_t kDefMessageSize = 12;
static_assert(offsetof(TDefMessage, nId) == 0);
static_assert(offsetof(TDefMessage, wIdent) == 4);
static_assert(offsetof(TDefMessage, wParam1) == 6);
static_assert(offsetof(TDefMessage, wParam2) == 8);
static_assert(offsetof(TDefMessage, wParam3) == 10);
static_assert(sizeof(TDefMessage) == kDefMessageSize);

// Message number first, recognition value second (the record holds them the other way round).
TDefMessage MakeDefMsg(uint16_t wIdent, int32_t nId, uint16_t wParam1, uint16_t wParam2, uint16_t wParam3);

// The 12 header bytes in little-endian field order, and back.
void WriteDefMessage(const TDefMessage& msg, uint8_t out[kDefMessageSize]);
TDefMessage ReadDefMessage(const uint8_t in[kDefMessageSize]);

// Size of the work areas: coded output is at most this many characters, decoded output at most
// this many bytes.
constexpr int kCodecWorkSize = 10000;

// The cores. dst must have room for capacity + 1 bytes (a terminating zero follows the output).
// Return the number of characters / bytes written.
int Encode6BitBuf(const uint8_t* src, char* dst, int src_len, int capacity);
int Decode6BitBuf(const char* src, uint8_t* dst, int src_len, int capacity);

std::string EncodeDefMsg(const TDefMessage& msg);
TDefMessage DecodeDefMsg(std::string_view text);

// The plain set: any thread. A text longer than 7,500 bytes codes only its first 7,500 bytes;
// the cut is logged once for each place it happens at.
std::string EncodeString(std::string_view text, CallSite where = {});
std::string DeCodeString(std::string_view coded);
// The empty text when count is 10,000 or more.
std::string EncodeBuffer(const void* data, int count, CallSite where = {});
// Fills size bytes of target; what the text does not supply is zero.
void DecodeBuffer(std::string_view coded, void* target, int size);

// The locked set: the same results, serialised on CodecLock (client-message paths).
extern TCriticalSection CodecLock;
std::string EncodeStringLocked(std::string_view text, CallSite where = {});
std::string DeCodeStringLocked(std::string_view coded);
std::string EncodeBufferLocked(const void* data, int count, CallSite where = {});
void DecodeBufferLocked(std::string_view coded, void* target, int size);
