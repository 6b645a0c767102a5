// The exports of the logs, the currency's name, the 6-bit codec, two settings and the versions.
#include <cstring>
#include <string>

#include "korvane/plugin.h"
#include "plugins/export_guard.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/logs.h"

using plug_exports::guarded;
using plug_exports::guarded_void;
using plug_exports::prefixed;

namespace {

constexpr int32_t kUserVersion = 65631790;
constexpr int32_t kProductVersion = 2007325;
constexpr size_t kEnvirDirCap = 80;

// Zero-fills size + 1 bytes of the destination and copies at most size bytes of the text.
void copy_out(const std::string& text, char* dest, int32_t size) {
  // A negative size would turn into a huge count when cast to size_t. The destination must hold
  // size + 1 bytes: with size 4, "abcdef" writes a, b, c, d and a zero, five bytes in all. Size 0
  // still writes the one zero.
  if (!dest || size < 0) return;
  std::memset(dest, 0, static_cast<size_t>(size) + 1);
  const size_t n = text.size() < static_cast<size_t>(size) ? text.size() : static_cast<size_t>(size);
  if (n > 0) std::memcpy(dest, text.data(), n);
}

}  // namespace

extern "C" {

void MainOutMessageAPI(const char* sMsg) {
  guarded_void("MainOutMessageAPI", [&] {
    if (sMsg) MainOutMessage(sMsg);
  });
}
void AddGameDataLogAPI(const char* sMsg) {
  guarded_void("AddGameDataLogAPI", [&] {
    if (sMsg) AddGameDataLog(sMsg);
  });
}
const char* GetGameGoldName(void) {
  static char buffer[256];
  return guarded<const char*>("GetGameGoldName", nullptr, [] { return prefixed(buffer, Config.sGameGold); });
}

// The raw cores: the size of the destination counts the terminating zero they write.
int32_t EDcode_Decode6BitBuf(const char* sSource, char* pBuf, int32_t nSrcLen, int32_t nBufLen) {
  return guarded<int32_t>("EDcode_Decode6BitBuf", 0, [&] {
    // A 10-byte buffer is passed on as 9, which keeps one byte for the zero. A length of 1 would
    // leave no room for data, so it gives 0.
    if (!sSource || !pBuf || nSrcLen <= 0 || nBufLen <= 1) return 0;
    return Decode6BitBuf(sSource, reinterpret_cast<uint8_t*>(pBuf), nSrcLen, nBufLen - 1);
  });
}
int32_t EDcode_Encode6BitBuf(const char* pSrc, char* pDest, int32_t nSrcLen, int32_t nDestLen) {
  return guarded<int32_t>("EDcode_Encode6BitBuf", 0, [&] {
    if (!pSrc || !pDest || nSrcLen <= 0 || nDestLen <= 1) return 0;
    return Encode6BitBuf(reinterpret_cast<const uint8_t*>(pSrc), pDest, nSrcLen, nDestLen - 1);
  });
}
void EDcode_DecodeBuffer(const char* sSource, char* pBuf, int32_t nBufSize) {
  guarded_void("EDcode_DecodeBuffer", [&] {
    if (sSource && pBuf && nBufSize > 0) DecodeBuffer(sSource, pBuf, nBufSize);
  });
}
void EDcode_EncodeBuffer(const char* pBuf, int32_t nBufSize, char* pDest, int32_t nDestSize) {
  guarded_void("EDcode_EncodeBuffer", [&] {
    // Unlike in the raw cores, nDestSize does not count the zero here: pDest needs nDestSize + 1
    // bytes, and a longer result is cut without notice.
    if (pBuf && nBufSize > 0) copy_out(EncodeBuffer(pBuf, nBufSize), pDest, nDestSize);
  });
}
void EDcode_EncodeString(const char* sSource, char* pDest, int32_t nDestSize) {
  guarded_void("EDcode_EncodeString", [&] {
    if (sSource) copy_out(EncodeString(sSource), pDest, nDestSize);
  });
}
void EDcode_DeCodeString(const char* sSource, char* pDest, int32_t nDestSize) {
  guarded_void("EDcode_DeCodeString", [&] {
    if (sSource) copy_out(DeCodeString(sSource), pDest, nDestSize);
  });
}
// Both ignore the pointer, so a module cannot replace the codec the exports above use.
void EDcode_SetDecode(void*) {}
void EDcode_SetEncode(void*) {}

int32_t* TConfig_AmyOunsulPoint(void) {
  // This is the address of the running setting, so a module that writes through it changes the
  // value for the whole engine at once.
  return guarded<int32_t*>("TConfig_AmyOunsulPoint", nullptr, [] { return &Config.nAmyOunsulPoint; });
}
// The path is cut to 80 bytes: one of 100 bytes gives a length byte of 80. The next call
// overwrites the buffer.
const char* TConfig_sEnvirDir(void) {
  static char buffer[256];
  return guarded<const char*>("TConfig_sEnvirDir", nullptr,
                              [] { return prefixed(buffer, Config.sEnvirDir, kEnvirDirCap); });
}

// The two version exports return constants and touch no shared state, so they answer on any thread
// without the guard.
int32_t TPlugOfEngine_GetUserVersion(void) { return kUserVersion; }
int32_t TPlugOfEngine_GetProductVersion(void) { return kProductVersion; }

}  // extern "C"
