#pragma once
// The small routines with which every text file, INI value, script line, text frame and command
// of the server is cut and converted. Their behaviour at the edges decides how data is read.
#include <cstdint>
#include <string>
#include <string_view>

class TStringList;

// Blanks and control characters (bytes up to 0x20) off both ends / the left / the right.
std::string Trim(std::string_view s);
// The same part of s, without a copy.
std::string_view TrimmedView(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Cuts the first token off text: several dividers in a row count as one; leading dividers vanish.
// Returns the rest, which starts right after the one divider that ended the token.
std::string CutToken(std::string_view text, std::string& token, std::string_view dividers);
// Like CutToken, but a token that begins with a double quote runs to the closing quote.
std::string CutTokenQuoted(std::string_view text, std::string& token, std::string_view dividers);
// The text between start and end delimiters into bracketed; returns what follows. An unfinished
// frame is kept in the rest so that a later call can complete it.
std::string TakeBracketed(std::string_view text, std::string& bracketed, char start, char end);
// The part before the first digit or minus sign.
std::string SplitAtNumber(std::string_view text);
// Deletes every line that is empty after trimming.
void DelEmptyLines(TStringList& list);

// Decimal only. A text that does not convert whole gives the default. StrToIntDefault keeps the
// low 32 bits of the 64-bit value; StrToInt64Default the whole value.
int32_t StrToIntDefault(std::string_view text, int32_t def);
int64_t StrToInt64Default(std::string_view text, int64_t def);
// Strict decimal parse of the whole text; false when it does not convert.
bool TryStrToInt64(std::string_view text, int64_t& value);

bool IsAllDigits(std::string_view text);
// A byte below 0x20 or DEL: a text holding one would break a line of a file or of a client.
bool HasControlCharacter(std::string_view text);
// 1 to nMaxBytes bytes without "/", a blank or a control character: a name that the records and
// "/"-separated lines carrying it can hold.
bool IsPlainName(std::string_view text, size_t nMaxBytes);
bool IsIPv4Text(std::string_view text);
std::string ByteToText(int64_t value);
std::string TwoDigitText(int64_t value);
std::string IntToStr(int64_t value);
const std::string& BoolText(bool b);
const std::string& YesNoText(bool b);
const std::string& EmptyFlagText(bool b);
const std::string& SexName(int sex);
const std::string& JobName(int job);
int64_t WholeDifference(double a, double b);
int64_t CeilToInt(double x);
// The largest multiple of 100,000,000 strictly below n (result) and the remainder.
int64_t SplitHundredMillions(int64_t n, int64_t& remainder);

bool SameTextPrefix(std::string_view a, std::string_view b, int n);
bool SameTextSuffix(std::string_view a, std::string_view b, int n);
bool IsVarScopeWord(std::string_view text);
int CountChar(std::string_view text, char c);
std::string ReplaceChar(std::string_view text, char from, char to);
inline int64_t MinInt2(int64_t a, int64_t b) { return a < b ? a : b; }
inline int64_t MaxInt2(int64_t a, int64_t b) { return a > b ? a : b; }

// a in bits 0-7, c in 8-15, d in 16-23, b in 24-31.
inline uint32_t PackHumanFeature(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return static_cast<uint32_t>(a) | (static_cast<uint32_t>(c) << 8) | (static_cast<uint32_t>(d) << 16) |
         (static_cast<uint32_t>(b) << 24);
}
// a in bits 0-7, b in 8-15, c in 16-31.
inline uint32_t PackMonsterFeature(uint8_t a, uint8_t b, uint16_t c) {
  return static_cast<uint32_t>(a) | (static_cast<uint32_t>(b) << 8) | (static_cast<uint32_t>(c) << 16);
}

template <typename T>
void FreeAndClear(T*& p) {
  delete p;
  p = nullptr;
}
