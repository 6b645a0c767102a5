#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// iconv handles are not thread-safe; one per direction, opened on first use, under a lock.
struct Converter {
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  iconv_t cd;
  std::mutex lock;
};

std::string convert(Converter& c, std::string_view in, std::string_view replacement) {
  std::string out;
  if (in.empty()) return out;
  if (c.cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::lock_guard<std::mutex> guard(c.lock);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  size_t used = 0;
  while (src_left > 0) {
    char* dst = out.data() + used;
    size_t dst_left = out.size() - used;
    size_t r = iconv(c.cd, &src, &src_left, &dst, &dst_left);
    used = out.size() - dst_left;
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: replace one byte and go on.
    if (out.size() - used < replacement.size() + 8) out.resize(out.size() * 2 + replacement.size());
    out.replace(used, replacement.size(), replacement);
    used += replacement.size();
    ++src;
    --src_left;
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

Converter& to_gbk_converter() {
  static Converter c("CP936", "UTF-8");
  return c;
}
Converter& to_utf8_converter() {
  static Converter c("UTF-8", "CP936");
  return c;
}

inline unsigned char upper(unsigned char b) { return (b >= 'a' && b <= 'z') ? static_cast<unsigned char>(b - 32) : b; }
inline unsigned char lower(unsigned char b) { return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b + 32) : b; }

template <unsigned char (*Fold)(unsigned char)>
std::string fold(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size();) {
    const size_t len = gbk_char_len(out, i);
    if (len == 1) out[i] = static_cast<char>(Fold(static_cast<unsigned char>(out[i])));
    i += len;
  }
  return out;
}

}  // namespace

std::string to_gbk(std::string_view utf8) { return convert(to_gbk_converter(), utf8, "?"); }
std::string to_utf8(std::string_view gbk) { return convert(to_utf8_converter(), gbk, "\xEF\xBF\xBD"); }

std::string_view gbk_cut(std::string_view s, size_t n) {
  if (s.size() <= n) return s;
  size_t i = 0;
  while (i < s.size()) {
    const size_t len = gbk_char_len(s, i);
    if (i + len > n) break;
    i += len;
  }
  return s.substr(0, i);
}

std::string ascii_upper(std::string_view s) { return fold<upper>(s); }
std::string ascii_lower(std::string_view s) { return fold<lower>(s); }

int compare_text(std::string_view a, std::string_view b) {
  size_t i = 0;
  const size_t n = std::min(a.size(), b.size());
  // Both sides share their structure up to the first difference, so one cursor serves both.
  while (i < n) {
    const size_t la = gbk_char_len(a, i);
    const size_t lb = gbk_char_len(b, i);
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (la == 1) ca = upper(ca);
    if (lb == 1) cb = upper(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (la != lb) {
      // Same lead byte, but only one side forms a pair: compare the next bytes as they are.
      return la < lb ? -1 : 1;
    }
    if (la == 2) {
      const unsigned char ta = static_cast<unsigned char>(a[i + 1]);
      const unsigned char tb = static_cast<unsigned char>(b[i + 1]);
      if (ta != tb) return ta < tb ? -1 : 1;
    }
    i += la;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

size_t find_text(std::string_view hay, std::string_view needle) {
  if (needle.empty()) return 0;
  if (needle.size() > hay.size()) return std::string_view::npos;
  // Folding leaves lead bytes as they are, so a first byte that differs after folding rules the
  // place out before the whole comparison.
  const unsigned char first = upper(static_cast<unsigned char>(needle[0]));
  // A needle of single-byte characters matches only single-byte characters, folded byte by byte
  // (a lead byte never equals one of them, so no pair can start or end inside the match).
  const bool single_bytes =
      std::all_of(needle.begin(), needle.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const auto matches = [&](size_t i) {
    if (single_bytes) {
      size_t k = 1;
      while (k < needle.size() &&
             upper(static_cast<unsigned char>(hay[i + k])) == upper(static_cast<unsigned char>(needle[k])))
        ++k;
      return k == needle.size();
    }
    // Only a match that does not end inside a two-byte character of the haystack counts.
    return compare_text(hay.substr(i, needle.size()), needle) == 0 &&
           gbk_cut(hay.substr(i), needle.size()).size() == needle.size();
  };
  if (first < 0x40) {
    // A byte below every second byte always begins a character: its places are found directly.
    for (size_t i = hay.find(static_cast<char>(first)); i != std::string_view::npos && i + needle.size() <= hay.size();
         i = hay.find(static_cast<char>(first), i + 1))
      if (matches(i)) return i;
    return std::string_view::npos;
  }
  for (size_t i = 0; i + needle.size() <= hay.size(); i += gbk_char_len(hay, i))
    if (upper(static_cast<unsigned char>(hay[i])) == first && matches(i)) return i;
  return std::string_view::npos;
}
