#pragma once
// A fixed-width name field: one length byte, then up to N characters. Used inside records whose
// layout is fixed (files, the wire, the plug-in interface). Texts longer than N bytes are cut
// without splitting a two-byte character.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/gbk.h"

template <size_t N>
struct ShortString {
  static_assert(N < 256);
  static constexpr size_t kCapacity = N;
  uint8_t len = 0;
  char chars[N] = {};

  ShortString() = default;
  ShortString(std::string_view s) { assign(s); }  // NOLINT: names convert freely
  ShortString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  void assign(std::string_view s) {
    const std::string_view cut = gbk_cut(s, N);
    std::memset(chars, 0, N);
    if (!cut.empty()) std::memcpy(chars, cut.data(), cut.size());
    len = static_cast<uint8_t>(cut.size());
  }
  std::string_view view() const { return std::string_view(chars, len > N ? N : len); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return len == 0; }
  void clear() { assign({}); }
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }
};
static_assert(sizeof(ShortString<14>) == 15);
