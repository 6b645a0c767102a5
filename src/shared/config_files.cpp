#include "shared/config_files.h"

#include <cstdio>
#include <map>

#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "shared/logs.h"

const std::string ConfigFileName = ".\\!Setup.txt";
TIniFile ConfigIni(ConfigFileName);
TIniFile CommandIni(".\\Command.ini");
TIniFile StringIni(".\\String.ini");

namespace {
// A batch that ends by an exception cannot raise its own write error; it goes to the main log.
const bool g_ini_errors_logged = (set_ini_error_log([](std::string_view line) { MainOutMessage(line); }), true);

// The last copy of each file: its name's suffix and the note naming it.
std::map<std::string, std::pair<std::string, std::string>> g_damaged_copies;
}  // namespace

std::string KeepDamagedCopy(TIniFile& ini) {
  const std::string name = ini.FileName();
  const DateTimeParts t = DecodeDateTime(Now());
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, ".damaged-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  // The file on disk is still the operator's: the loading rules write it back only afterwards.
  const std::string path = resolve_path(name);
  if (const auto it = g_damaged_copies.find(name);
      it != g_damaged_copies.end() && it->second.first == stamp && file_exists(path + stamp))
    return it->second.second;
  const std::optional<std::string> bytes = read_file(path);
  std::string err = "the file cannot be read";
  std::string note;
  if (bytes && write_file_atomic(path + stamp, *bytes, &err))
    note = " (the file as it was is kept in " + name + stamp + ")";
  else
    note = " (no copy of the file as it was could be kept: " + err + ")";
  g_damaged_copies[name] = {stamp, note};
  return note;
}

TIniFile& IniFor(ConfigFile file) {
  switch (file) {
    case ConfigFile::String: return StringIni;
    case ConfigFile::Command: return CommandIni;
    case ConfigFile::Setup: break;
  }
  return ConfigIni;
}
