#include "shared/config_rules.h"

#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"

namespace {

// A key that is present but whose value the rule replaces: the file, the key, what was found
// and what is used instead, so that damage to a file is never mended without a word.
void log_replaced(const TConfigKey& row, TIniFile& ini, std::string_view what, const std::string& used) {
  if (!ini.ValueExists(row.section, row.key)) return;  // a missing key is simply filled in
  const std::string found = ini.ReadString(row.section, row.key, "");
  MainOutMessage("[Config] " + row.key + "=" + found + " in section " + row.section + " of " + ini.FileName() + " " +
                 std::string(found.empty() ? std::string_view("is empty") : what) + "; " + used + " is used" +
                 KeepDamagedCopy(ini));
}

void store_cut(const TConfigKey& row, TConfig& c, TIniFile& ini, int32_t value) {
  const int bits = row.kind == KeyKind::Word ? 16 : 8;
  const int64_t cut = value & ((int64_t{1} << bits) - 1);
  if (cut != value)
    MainOutMessage("[Config] " + row.key + "=" + std::to_string(value) + " in " + ini.FileName() +
                   " does not fit in " + std::to_string(bits) + " bits; " + std::to_string(cut) + " is used");
  row.field.set_int(c, cut);
}

void load_integer(const TConfigKey& row, TConfig& c, TIniFile& ini) {
  const int32_t value = ini.ReadInteger(row.section, row.key, -1);
  if (row.rule == KeyRule::WriteBackFrom && !ini.ValueExists(row.section, row.key)) {
    // A missing key takes the other setting's value, and is written with it.
    const int64_t from = row.source.get_int(c);
    row.field.set_int(c, from);
    ini.WriteInteger(row.section, row.key, from);
    return;
  }
  const int64_t current = row.field.get_int(c);
  if (value < 0) {
    int32_t parsed = 0;
    const bool negative = ini_parse_integer(ini.ReadString(row.section, row.key, ""), parsed);
    const bool flag = row.kind == KeyKind::Flag || row.kind == KeyKind::FlagOne;
    const std::string used = flag ? (current != 0 ? "1" : "0") : std::to_string(current);
    log_replaced(row, ini, negative ? "is negative" : "is not a number", used);
    if (flag)
      ini.WriteBool(row.section, row.key, current != 0);
    else
      ini.WriteInteger(row.section, row.key, current);
    return;
  }
  switch (row.kind) {
    case KeyKind::Word:
    case KeyKind::Byte: store_cut(row, c, ini, value); break;
    case KeyKind::Flag: row.field.set_int(c, value != 0); break;
    case KeyKind::FlagOne: row.field.set_int(c, value == 1); break;
    default:
      // Serial counters run ahead of the file between two saves; a reload must not hand out
      // numbers again.
      row.field.set_int(c, row.rule == KeyRule::Counter && current > value ? current : value);
      break;
  }
}

void load_flag_word(const TConfigKey& row, TConfig& c, TIniFile& ini) {
  if (ini.ReadString(row.section, row.key, "").empty())
    ini.WriteString(row.section, row.key, row.field.get_int(c) ? "TRUE" : "FALSE");
  row.field.set_int(c, same_text(ini.ReadString(row.section, row.key, "FALSE"), "TRUE"));
}

void load_number(const TConfigKey& row, TConfig& c, TIniFile& ini) {
  const double value = ini.ReadFloat(row.section, row.key, 0);
  if (value == 0) {
    double parsed = 0;
    const bool zero = ini_parse_float(ini.ReadString(row.section, row.key, ""), parsed);
    log_replaced(row, ini, zero ? "is zero" : "is not a number", ini_float_text(row.field.get_number(c)));
    ini.WriteFloat(row.section, row.key, row.field.get_number(c));
  } else
    row.field.set_number(c, value);
}

void load_text(const TConfigKey& row, TConfig& c, TIniFile& ini) {
  const std::string current = row.field.get_text(c);
  switch (row.rule) {
    case KeyRule::NeverWritten: row.field.set_text(c, ini.ReadString(row.section, row.key, current)); return;
    case KeyRule::ScriptText: {
      // A script variable may be empty: it is written empty, and takes the file's text as it is.
      const std::string value = ini.ReadString(row.section, row.key, "");
      if (value.empty()) ini.WriteString(row.section, row.key, "");
      row.field.set_text(c, value);
      return;
    }
    default: break;
  }
  if (ini.ReadString(row.section, row.key, "").empty()) {
    const std::string write_back =
        row.rule == KeyRule::WriteBackFrom ? row.source.get_text(c) + row.source_suffix : current;
    ini.WriteString(row.section, row.key, write_back);
  }
  row.field.set_text(c, ini.ReadString(row.section, row.key, current));
}

}  // namespace

void LoadConfigKey(const TConfigKey& row, TConfig& c) {
  TIniFile& ini = IniFor(row.file);
  switch (row.kind) {
    case KeyKind::FlagWord: load_flag_word(row, c, ini); break;
    case KeyKind::Number: load_number(row, c, ini); break;
    case KeyKind::Text:
    case KeyKind::ShortText: load_text(row, c, ini); break;
    default: load_integer(row, c, ini); break;
  }
}
