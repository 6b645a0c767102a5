#pragma once
// Filling configured texts. An administrator may reword any text, so nothing here trusts the
// text: it never reaches printf-style formatting, every specifier is checked against the
// argument it would take, and whatever does not fit is written out as it stands.
//
// Two ways of filling, for two kinds of text:
// - FormatConfigText: the specifiers take typed arguments in order. A specifier is
//   "%" ["-"] [width] ["." precision] type, width and precision at most 255; the types are
//   d (signed decimal), u (unsigned decimal), x (upper-case hexadecimal) for integers, s for
//   texts, g (15 significant digits by default) and f (2 decimals by default) for reals and
//   integers, in either letter case. "%%" gives "%". Each specifier takes the next argument;
//   a specifier whose argument is missing or of another kind, and anything after "%" that is
//   no specifier, is written out unchanged. Arguments left over are ignored.
// - FillTemplate: named tokens ("%ChrName", "%s", "%m") are replaced by text in one pass from
//   left to right, the longest token matching at each place; the text put in is never looked
//   at again, so a name holding "%d" stays "%d".
#include <cstdint>
#include <initializer_list>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

// One typed argument. It refers to the caller's text and lives only for the call.
class TextArg {
public:
  enum class Kind : uint8_t { Integer, Text, Real };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  TextArg(T v) : kind_(Kind::Integer), integer_(static_cast<int64_t>(v)) {}  // NOLINT: converts like the value
  template <std::floating_point T>
  TextArg(T v) : kind_(Kind::Real), real_(static_cast<double>(v)) {}  // NOLINT
  TextArg(std::string_view v) : kind_(Kind::Text), text_(v) {}      // NOLINT
  TextArg(const std::string& v) : kind_(Kind::Text), text_(v) {}    // NOLINT
  TextArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}  // NOLINT

  Kind kind() const { return kind_; }
  int64_t integer() const { return integer_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }

private:
  Kind kind_;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string_view text_;
};

std::string FormatConfigText(std::string_view text, std::span<const TextArg> args);

// One named token and the text that replaces it.
struct TemplateToken {
  std::string_view token;
  std::string_view value;
};

// Empty tokens are ignored.
std::string FillTemplate(std::string_view text, std::span<const TemplateToken> tokens);
inline std::string FillTemplate(std::string_view text, std::initializer_list<TemplateToken> tokens) {
  return FillTemplate(text, std::span<const TemplateToken>(tokens.begin(), tokens.size()));
}
// The same, a token matching whatever the letter case of its ASCII letters ("%chrname" takes
// "%ChrName" and "%CHRNAME").
std::string FillTemplateAnyCase(std::string_view text, std::span<const TemplateToken> tokens);
inline std::string FillTemplateAnyCase(std::string_view text, std::initializer_list<TemplateToken> tokens) {
  return FillTemplateAnyCase(text, std::span<const TemplateToken>(tokens.begin(), tokens.size()));
}
