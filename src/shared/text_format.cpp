#include "shared/text_format.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/gbk.h"

namespace {

constexpr int kMaxWidth = 255;

struct Specifier {
  size_t end = 0;  // one past the type letter
  bool left = false;
  int width = 0;
  int precision = -1;
  char type = 0;  // lower case
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// At most three digits and at most kMaxWidth; nullopt when there is no such number.
std::optional<int> read_number(std::string_view t, size_t& i) {
  const size_t start = i;
  int v = 0;
  while (i < t.size() && digit(t[i])) {
    if (i - start == 3) return std::nullopt;
    v = v * 10 + (t[i] - '0');
    ++i;
  }
  if (i == start || v > kMaxWidth) return std::nullopt;
  return v;
}

// The specifier that starts at t[at] ("%"), or nullopt when none does.
std::optional<Specifier> parse_specifier(std::string_view t, size_t at) {
  Specifier s;
  size_t i = at + 1;
  if (i < t.size() && t[i] == '-') {
    s.left = true;
    ++i;
  }
  if (i < t.size() && digit(t[i])) {
    auto w = read_number(t, i);
    if (!w) return std::nullopt;
    s.width = *w;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    auto p = read_number(t, i);
    if (!p) return std::nullopt;
    s.precision = *p;
  }
  if (i >= t.size()) return std::nullopt;
  const char type = t[i] >= 'A' && t[i] <= 'Z' ? static_cast<char>(t[i] - 'A' + 'a') : t[i];
  switch (type) {
    case 'd':
    case 'u':
    case 'x':
    case 's':
    case 'g':
    case 'f': break;
    default: return std::nullopt;
  }
  s.type = type;
  s.end = i + 1;
  return s;
}

bool fits(char type, TextArg::Kind kind) {
  switch (type) {
    case 's': return kind == TextArg::Kind::Text;
    case 'g':
    case 'f': return kind != TextArg::Kind::Text;
    default: return kind == TextArg::Kind::Integer;
  }
}

void pad(std::string& out, std::string_view body, const Specifier& s) {
  const size_t fill = body.size() < static_cast<size_t>(s.width) ? s.width - body.size() : 0;
  if (!s.left) out.append(fill, ' ');
  out.append(body);
  if (s.left) out.append(fill, ' ');
}

std::string integer_text(int64_t v, const Specifier& s) {
  char buf[32];
  std::to_chars_result r{};
  if (s.type == 'd') {
    r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
  } else {
    // A negative 32-bit value shows as its 32-bit pattern, a wider one as its 64-bit pattern.
    const uint64_t u = v < 0 && v >= INT32_MIN ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
    r = std::to_chars(buf, buf + sizeof buf, u, s.type == 'x' ? 16 : 10);
    for (char* p = buf; p < r.ptr; ++p)
      if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
  }
  std::string digits(buf, r.ptr);
  if (s.precision > 0 && digits.size() < static_cast<size_t>(s.precision))
    digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
  if (s.type == 'd' && v < 0) digits.insert(0, 1, '-');
  return digits;
}

// "1e+20" as "1E20", "1e-05" as "1E-5".
std::string tidy_exponent(std::string s) {
  const size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string_view exp = std::string_view(s).substr(e + 1);
  const bool negative = !exp.empty() && exp.front() == '-';
  if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) exp.remove_prefix(1);
  while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
  return s.substr(0, e) + "E" + (negative ? "-" : "") + std::string(exp);
}

std::string real_text(double v, const Specifier& s) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  // The widest fixed form: 309 integer digits, a sign, a point and kMaxWidth decimals.
  char buf[640];
  std::to_chars_result r{};
  if (s.type == 'f') {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, s.precision < 0 ? 2 : s.precision);
  } else {
    const int digits = s.precision < 0 ? 15 : s.precision == 0 ? 1 : s.precision > 17 ? 17 : s.precision;
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  }
  if (r.ec != std::errc()) return "?";
  return tidy_exponent(std::string(buf, r.ptr));
}

std::string argument_text(const TextArg& a, const Specifier& s) {
  switch (s.type) {
    case 's': return std::string(s.precision >= 0 ? gbk_cut(a.text(), static_cast<size_t>(s.precision)) : a.text());
    case 'g':
    case 'f':
      return real_text(a.kind() == TextArg::Kind::Real ? a.real() : static_cast<double>(a.integer()), s);
    default: return integer_text(a.integer(), s);
  }
}

}  // namespace

std::string FormatConfigText(std::string_view text, std::span<const TextArg> args) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t next_arg = 0;
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = gbk_char_len(text, i);
    if (text[i] != '%') {
      out.append(text.substr(i, len));
      i += len;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    const std::optional<Specifier> specifier = parse_specifier(text, i);
    if (!specifier) {
      out.push_back('%');
      ++i;
      continue;
    }
    const TextArg* arg = next_arg < args.size() ? &args[next_arg++] : nullptr;
    if (arg && fits(specifier->type, arg->kind()))
      pad(out, argument_text(*arg, *specifier), *specifier);
    else
      out.append(text.substr(i, specifier->end - i));
    i = specifier->end;
  }
  return out;
}

namespace {

std::string fill_template(std::string_view text, std::span<const TemplateToken> tokens, bool any_case) {
  std::string out;
  out.reserve(text.size() + 32);
  size_t i = 0;
  while (i < text.size()) {
    const TemplateToken* best = nullptr;
    for (const TemplateToken& t : tokens) {
      const bool longer = !best || t.token.size() > best->token.size();
      if (t.token.empty() || !longer) continue;
      const std::string_view here = text.substr(i, t.token.size());
      if (any_case ? same_text(here, t.token) : here == t.token) best = &t;
    }
    if (best) {
      out.append(best->value);
      i += best->token.size();
      continue;
    }
    // Whole characters, so that a token is never found inside a two-byte character.
    const size_t len = gbk_char_len(text, i);
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

std::string FillTemplate(std::string_view text, std::span<const TemplateToken> tokens) {
  return fill_template(text, tokens, false);
}

std::string FillTemplateAnyCase(std::string_view text, std::span<const TemplateToken> tokens) {
  return fill_template(text, tokens, true);
}
