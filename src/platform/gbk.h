#pragma once
// Text inside the server is GBK bytes. These routines convert at the edges, fold ASCII letters
// without touching the second byte of a two-byte character, and cut without splitting one.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 to GBK (code page 936). Characters GBK cannot hold become '?'.
std::string to_gbk(std::string_view utf8);
// GBK to UTF-8, for what a person reads. Invalid bytes become U+FFFD.
std::string to_utf8(std::string_view gbk);

// True when b starts a two-byte character.
inline bool gbk_lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool gbk_trail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }
// Length in bytes of the character that starts at s[i] (1 or 2).
inline size_t gbk_char_len(std::string_view s, size_t i) {
  return (i + 1 < s.size() && gbk_lead(static_cast<unsigned char>(s[i])) &&
          gbk_trail(static_cast<unsigned char>(s[i + 1])))
             ? 2
             : 1;
}

// The longest prefix of s of at most n bytes that does not split a two-byte character.
std::string_view gbk_cut(std::string_view s, size_t n);
inline std::string gbk_cut_string(std::string_view s, size_t n) { return std::string(gbk_cut(s, n)); }

// ASCII letters folded to upper / lower case; second bytes of two-byte characters untouched.
std::string ascii_upper(std::string_view s);
std::string ascii_lower(std::string_view s);
// Case-insensitive comparison folding only ASCII letters (to upper case); <0, 0, >0.
int compare_text(std::string_view a, std::string_view b);
inline bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compare_text(a, b) == 0;
}
// Case-insensitive search; npos when absent.
size_t find_text(std::string_view hay, std::string_view needle);
// Whether s begins with prefix, compared as same_text compares.
inline bool starts_with_text(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  if (prefix.empty()) return true;
  // Folding changes only ASCII letters: a first byte that differs after it rules the text out.
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return fold(s[0]) == fold(prefix[0]) && same_text(s.substr(0, prefix.size()), prefix);
}

// A literal written in UTF-8 in the source, converted to GBK once: "金币"_gbk.
namespace gbk_detail {
template <size_t N>
struct Literal {
  char text[N];
  constexpr Literal(const char (&s)[N]) { std::copy_n(s, N, text); }
};
}  // namespace gbk_detail

template <gbk_detail::Literal L>
const std::string& operator""_gbk() {
  static const std::string converted = to_gbk(std::string_view(L.text, sizeof(L.text) - 1));
  return converted;
}
