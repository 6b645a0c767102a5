#pragma once
// The table of every configuration key: the file and section it lives in, its name, its kind,
// the field it fills and its built-in default, in the order LoadConfig reads them. A new record
// takes its defaults from here, and a fresh file is written from the record, so the defaults in
// memory and in the files cannot differ.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TConfig;

enum class ConfigFile : uint8_t { Setup, String, Command };

// The kinds of value and how each is read back (see config_rules.h).
enum class KeyKind : uint8_t {
  Integer,    // signed 32-bit
  Word,       // unsigned 16-bit, keeps the low 16 bits
  Byte,       // unsigned 8-bit, keeps the low 8 bits
  Flag,       // 0 or 1 in the file; any non-zero value is true
  FlagOne,    // 0 or 1 in the file; only exactly 1 is true
  FlagWord,   // TRUE or FALSE in the file
  Number,     // 64-bit real; zero cannot be configured
  Text,       // text of any length; empty cannot be configured
  ShortText,  // text cut to 15 bytes
};

enum class KeyRule : uint8_t {
  Standard,
  WriteBackFrom,  // a missing key is written with another setting's value (and a suffix)
  NeverWritten,   // read with the current value as default, never written back
  ScriptText,     // a script variable: written empty when empty, and always takes the file's text
  Counter,        // a serial counter: a reload keeps the larger of the file's and memory's value
};

// Where a setting lives: a field of a record, or a stand-alone global.
class ConfigField {
public:
  enum class Type : uint8_t { Int32, AtomicInt32, UInt16, UInt8, Bool, Double, Text, Text15 };

  ConfigField() = default;
  ConfigField(Type type, bool in_record, std::function<void*(TConfig&)> at)
      : type_(type), in_record_(in_record), at_(std::move(at)) {}

  Type type() const { return type_; }
  bool in_record() const { return in_record_; }
  bool valid() const { return static_cast<bool>(at_); }

  // Integers and flags (a flag reads 0 or 1). set_int stores the value cut to the field's width.
  int64_t get_int(TConfig& c) const;
  void set_int(TConfig& c, int64_t v) const;
  double get_number(TConfig& c) const;
  void set_number(TConfig& c, double v) const;
  // Texts; a short text keeps its first 15 bytes.
  std::string get_text(TConfig& c) const;
  void set_text(TConfig& c, std::string_view v) const;

  // The setting's place in c (or the stand-alone setting's own).
  void* address(TConfig& c) const { return at_(c); }

private:
  void* at(TConfig& c) const { return at_(c); }
  Type type_ = Type::Int32;
  bool in_record_ = true;
  std::function<void*(TConfig&)> at_;
};

struct TConfigKey {
  ConfigFile file = ConfigFile::Setup;
  std::string section;
  std::string key;
  KeyKind kind = KeyKind::Integer;
  KeyRule rule = KeyRule::Standard;
  ConfigField field;
  int64_t int_default = 0;       // integers and flags
  double number_default = 0;     // Number
  std::string text_default;      // texts, GBK
  bool second_edition_text = false;
  std::string text_default2;     // the second edition's default when second_edition_text
  ConfigField source;            // WriteBackFrom: the setting whose value is written
  std::string source_suffix;     //   followed by this text

  const std::string& edition_text_default(int edition) const {
    return edition == 2 && second_edition_text ? text_default2 : text_default;
  }
};

// Every key in reading order.
const std::vector<TConfigKey>& ConfigKeys();
// The first row for a key (section and key without regard to ASCII case), or null.
const TConfigKey* FindConfigKey(ConfigFile file, std::string_view section, std::string_view key);

// The built-in defaults of the given edition into a record / into the stand-alone settings.
void ApplyConfigDefaults(TConfig& c, int edition);
void ApplyStandaloneDefaults(int edition);
// Brings the edition-dependent defaults of a record made for another edition in line; fields
// that no longer hold the other edition's default are left alone.
void ApplyEditionDefaults(TConfig& c, int edition);
