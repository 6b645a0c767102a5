#pragma once
// INI files with the behaviour of the Windows private-profile routines, which the server's
// configuration files were made for: sections and keys compare without regard to ASCII letter
// case, ";" starts a comment line, the first "=" splits key and value, a backslash is a plain
// byte, and values are GBK bytes passed through. A value read is trimmed and loses one pair of
// surrounding quotes; a value written that would not survive that (leading or trailing blanks,
// or quotes of its own at both ends) is written inside quotes. CR and LF never reach the file,
// so a text set by a script or a player cannot add keys or sections.
//
// Outside a batch a read sees the file on disk and a write rewrites it at once. A batch (one
// configuration load or save) works on the file's content in memory and rewrites the file once
// at its end; the file it leaves is exactly the one that writing key by key would have left.
// Every rewrite goes to a temporary file renamed over the old one, so a crash or a full disk
// never leaves half a file.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lock.h"

// Raised when a write is refused; the text is "Unable to write to <file name>".
class EIniFileException : public std::runtime_error {
public:
  explicit EIniFileException(const std::string& file_name);
};

class IniDocument;

class TIniFile {
public:
  // The file name in Windows form, relative to the working directory (".\!Setup.txt"); it is
  // resolved without regard to letter case whenever the file is opened.
  explicit TIniFile(std::string file_name);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return file_name_; }

  // At most 2047 bytes of a value count (cut without splitting a two-byte character). def is
  // returned only when the key is missing; a key present with nothing after "=" reads empty.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def);
  // Decimal, or hexadecimal after "$", "0x" or "0X", with an optional sign; a value that is no
  // 32-bit integer gives def.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def);
  // Any integer other than 0 is true.
  bool ReadBool(std::string_view section, std::string_view key, bool def);
  // A decimal number with an optional fraction and exponent; anything else gives def.
  double ReadFloat(std::string_view section, std::string_view key, double def);

  // Each may raise EIniFileException.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);

  bool SectionExists(std::string_view section);
  bool ValueExists(std::string_view section, std::string_view key);
  // The keys of a section in file order; the section names of the file in file order.
  std::vector<std::string> ReadSection(std::string_view section);
  std::vector<std::string> ReadSections();
  // Lines of the file that are neither a section header, a key with its value, a comment nor
  // blank: what a reader cannot make sense of (a damaged file, or no INI file at all).
  size_t UnreadLineCount();
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

private:
  friend class IniBatch;
  void begin_batch();
  // Ends one level of batching; the outermost level writes the file when anything changed.
  // A failed write raises when raise is set and goes to the error log otherwise.
  void end_batch(bool raise);

  template <class F>
  auto read_doc(F&& f);
  template <class F>
  void change_doc(F&& f);
  std::unique_ptr<IniDocument> load(bool for_write, const std::string& path) const;
  void require_writable(const std::string& path) const;
  void store(const std::string& path, const IniDocument& doc) const;

  std::string file_name_;
  TCriticalSection lock_;
  int batch_depth_ = 0;
  std::string batch_path_;
  std::unique_ptr<IniDocument> batch_doc_;
  bool batch_unreadable_ = false;  // the file exists but could not be read: no write may replace it
  bool batch_writable_checked_ = false;
  bool batch_dirty_ = false;
};

// One batch over an INI file for the lifetime of the object. commit() ends it and raises the
// write error; a batch left without commit() (an exception on the way) still writes what was
// collected, as key-by-key writing would have, but cannot raise.
class IniBatch {
public:
  explicit IniBatch(TIniFile& ini);
  ~IniBatch();
  IniBatch(const IniBatch&) = delete;
  IniBatch& operator=(const IniBatch&) = delete;
  void commit();

private:
  TIniFile* ini_;
};

// Where a write error that cannot be raised is reported (a batch ended by an exception). The
// default writes to stderr; the shared layer points it at the main log.
using IniErrorLog = void (*)(std::string_view line);
void set_ini_error_log(IniErrorLog log);

// The text forms used by the layer, exposed for the loaders and tests.
bool ini_parse_integer(std::string_view text, int32_t& value);
bool ini_parse_float(std::string_view text, double& value);
// Shortest form of up to 15 significant digits: 2.0 gives "2", 1e20 gives "1E20".
std::string ini_float_text(double value);
