#pragma once
// The three configuration files, each behind one INI object bound to its name in the working
// directory. Loaders, dialogs and the periodic save of the counters all go through these.
#include <string>

#include "platform/ini.h"
#include "shared/config_keys.h"

extern const std::string ConfigFileName;  // ".\!Setup.txt"
extern TIniFile ConfigIni;                // !Setup.txt
extern TIniFile CommandIni;               // Command.ini
extern TIniFile StringIni;                // String.ini

TIniFile& IniFor(ConfigFile file);
