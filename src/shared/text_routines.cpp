/*
 * Cuts, converts and compares short texts byte by byte. The cutting routines hand the token out
 * through a reference and return the rest, so a caller can feed the result back in until it is
 * empty. TryStrToInt64 holds the number parsing: both defaulting converters and IsIPv4Text go
 * through it and share its strict rules. Input that does not fit shows as an empty result, false
 * or the default.
 */
#include "shared/text_routines.h"

#include <cmath>

#include "platform/gbk.h"
#include "platform/rounding.h"
#include "shared/lists.h"

namespace {
// The cast matters where char is signed: a GBK byte such as 0xC4 would otherwise be negative and
// count as blank, and trimming would eat Chinese text.
inline bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }
inline bool is_divider(char c, std::string_view dividers) { return dividers.find(c) != std::string_view::npos; }
}  // namespace

std::string_view TrimmedView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string Trim(std::string_view s) { return std::string(TrimmedView(s)); }

std::string TrimLeft(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && blank(s[b])) ++b;
  return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && blank(s[e - 1])) --e;
  return std::string(s.substr(0, e));
}

// Leading dividers are skipped, and after the token just one divider is taken: "//a//b" with "/"
// gives the token "a" and the rest "/b", whose own leading divider vanishes on the next call.
std::string CutToken(std::string_view text, std::string& token, std::string_view dividers) {
  token.clear();
  if (text.size() >= 20479 || text.empty()) return {};
  size_t start = 0;
  while (start < text.size() && is_divider(text[start], dividers)) ++start;
  size_t end = start;
  while (end < text.size() && !is_divider(text[end], dividers)) ++end;
  token.assign(text.substr(start, end - start));
  if (end >= text.size()) return {};
  return std::string(text.substr(end + 1));
}

std::string CutTokenQuoted(std::string_view text, std::string& token, std::string_view dividers) {
  token.clear();
  size_t b = 0;
  while (b < text.size() && blank(text[b])) ++b;
  text.remove_prefix(b);
  if (text.empty()) return {};
  // A lone quote mark is too short to open a quoted token and goes through CutToken as an ordinary
  // character. After a quoted token the rest keeps its divider: "a b",c gives a b and leaves ,c.
  if (text[0] == '"' && text.size() >= 2) {
    const size_t close = text.find('"', 1);
    if (close == std::string_view::npos) {
      token.assign(text.substr(1));
      return {};
    }
    token.assign(text.substr(1, close - 1));
    return std::string(text.substr(close + 1));
  }
  return CutToken(text, token, dividers);
}

std::string TakeBracketed(std::string_view text, std::string& bracketed, char start, char end) {
  bracketed.clear();
  if (text.empty()) return {};
  bool found = false;
  std::string_view left;
  if (text.size() >= 2) {
    if (text[0] == start) {
      left = text.substr(1);
      found = true;
    } else if (size_t p = text.find(start); p != std::string_view::npos) {
      left = text.substr(p + 1);
      found = true;
    }
  }
  // Text without a start mark is dropped whole, apart from a lone start mark, which may begin a
  // frame that is still arriving.
  if (!found) return (text.size() == 1 && text[0] == start) ? std::string(text) : std::string();
  const size_t close = left.find(end);
  // The start mark was cut off above, so it goes back in front: with # and ! as marks, xx#ab
  // returns #ab, and once cd! is appended the next call yields abcd.
  if (close == std::string_view::npos) {
    std::string rest(1, start);
    rest.append(left);
    return rest;
  }
  bracketed.assign(left.substr(0, close));
  return std::string(left.substr(close + 1));
}

std::string SplitAtNumber(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= '0' && c <= '9') || c == '-') return std::string(text.substr(0, i));
  }
  return std::string(text);
}

void DelEmptyLines(TStringList& list) {
  // Runs from the end because Delete moves the later lines down; going forward would skip the line
  // after each deleted one.
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (Trim(list[i]).empty()) list.Delete(i);
  }
}

// value is written on success alone, so after false the caller still has what it held before.
bool TryStrToInt64(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (text[0] == '+' || text[0] == '-') {
    neg = text[0] == '-';
    i = 1;
  }
  if (i >= text.size()) return false;
  // Accumulate as a negative number so that INT64_MIN converts.
  int64_t acc = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    const int d = c - '0';
    // Stops before the step could overflow. With acc at -922337203685477580 a digit 8 passes and
    // lands exactly on INT64_MIN, while a 9 makes the limit -922337203685477579 and the text is
    // refused.
    if (acc < (INT64_MIN + d) / 10) return false;
    acc = acc * 10 - d;
  }
  if (!neg) {
    if (acc == INT64_MIN) return false;
    acc = -acc;
  }
  value = acc;
  return true;
}

int64_t StrToInt64Default(std::string_view text, int64_t def) {
  if (text.empty()) return def;
  const char c = text[0];
  if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return def;
  int64_t v = 0;
  return TryStrToInt64(text, v) ? v : def;
}

int32_t StrToIntDefault(std::string_view text, int32_t def) {
  if (text.empty()) return def;
  const char c = text[0];
  if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return def;
  int64_t v = 0;
  if (!TryStrToInt64(text, v)) return def;
  // Goes through unsigned types so that the cut to 32 bits is a plain wrap: 4294967297 gives 1 and
  // 4294967295 gives -1, not the default.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// An empty text counts as all digits, so a caller that needs a number has to check for emptiness
// too.
bool IsAllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool IsPlainName(std::string_view text, size_t nMaxBytes) {
  if (text.empty() || text.size() > nMaxBytes || HasControlCharacter(text)) return false;
  return text.find_first_of("/ ") == std::string_view::npos;
}

bool IsIPv4Text(std::string_view text) {
  std::string_view parts[4];
  std::string_view rest = text;
  // Cuts at the first three dots. A missing dot leaves the later parts empty and a fourth dot
  // stays inside the last part, so TryStrToInt64 refuses three or five numbers alike.
  for (int i = 0; i < 3; ++i) {
    const size_t dot = rest.find('.');
    if (dot == std::string_view::npos) {
      parts[i] = rest;
      rest = {};
    } else {
      parts[i] = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
    }
  }
  parts[3] = rest;
  for (auto p : parts) {
    int64_t v = 0;
    if (!TryStrToInt64(p, v) || v < 0 || v > 255) return false;
  }
  return true;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }
std::string ByteToText(int64_t value) { return std::to_string(static_cast<uint8_t>(value & 0xFF)); }
std::string TwoDigitText(int64_t value) {
  std::string out = value <= 9 ? "0" : "";
  out += std::to_string(value);
  return out;
}

const std::string& BoolText(bool b) {
  static const std::string t = "TRUE", f = "FALSE";
  return b ? t : f;
}
const std::string& YesNoText(bool b) { return b ? "是"_gbk : "否"_gbk; }
const std::string& EmptyFlagText(bool) {
  static const std::string empty;
  return empty;
}
const std::string& SexName(int sex) {
  switch (sex) {
    case 0: return "男"_gbk;
    case 1: return "女"_gbk;
    default: return "未知"_gbk;
  }
}
const std::string& JobName(int job) {
  switch (job) {
    case 0: return "战士"_gbk;
    case 1: return "法师"_gbk;
    case 2: return "道士"_gbk;
    default: return "未知"_gbk;
  }
}

int64_t WholeDifference(double a, double b) {
  const int64_t d = Trunc(b) - Trunc(a);
  return d < 0 ? 0 : d;
}

int64_t CeilToInt(double x) {
  const double c = std::ceil(x);
  return Trunc(c);
}

int64_t SplitHundredMillions(int64_t n, int64_t& remainder) {
  const int64_t unit = 100'000'000;
  if (n <= unit) {
    remainder = n;
    return 0;
  }
  // Taking 1 off first keeps the remainder between 1 and the unit: 200,000,000 splits into
  // 100,000,000 and 100,000,000, and 250,000,000 into 200,000,000 and 50,000,000.
  const int64_t whole = ((n - 1) / unit) * unit;
  remainder = n - whole;
  return whole;
}

bool SameTextPrefix(std::string_view a, std::string_view b, int n) {
  if (n <= 0 || a.size() < static_cast<size_t>(n) || b.size() < static_cast<size_t>(n)) return false;
  return compare_text(a.substr(0, static_cast<size_t>(n)), b.substr(0, static_cast<size_t>(n))) == 0;
}

bool SameTextSuffix(std::string_view a, std::string_view b, int n) {
  if (n <= 0 || a.size() < static_cast<size_t>(n) || b.size() < static_cast<size_t>(n)) return false;
  return compare_text(a.substr(a.size() - static_cast<size_t>(n)), b.substr(b.size() - static_cast<size_t>(n))) == 0;
}

bool IsVarScopeWord(std::string_view text) {
  return SameTextPrefix(text, "HUMAN", 5) || SameTextPrefix(text, "GUILD", 5) || SameTextPrefix(text, "GLOBAL", 6);
}

int CountChar(std::string_view text, char c) {
  int n = 0;
  for (char x : text) n += x == c;
  return n;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
  std::string out(text);
  for (char& c : out)
    if (c == from) c = to;
  return out;
}
