#include "shared/config_files.h"

#include "shared/logs.h"

const std::string ConfigFileName = ".\\!Setup.txt";
TIniFile ConfigIni(ConfigFileName);
TIniFile CommandIni(".\\Command.ini");
TIniFile StringIni(".\\String.ini");

namespace {
// A batch that ends by an exception cannot raise its own write error; it goes to the main log.
const bool g_ini_errors_logged = (set_ini_error_log([](std::string_view line) { MainOutMessage(line); }), true);
}  // namespace

TIniFile& IniFor(ConfigFile file) {
  switch (file) {
    case ConfigFile::String: return StringIni;
    case ConfigFile::Command: return CommandIni;
    case ConfigFile::Setup: break;
  }
  return ConfigIni;
}
