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

// A damaged value is replaced in its file by the loading rules; the file as the operator left it
// is first copied beside it to "<name>.damaged-<yyyymmdd>-<hhmmss>" (one copy a second: the
// damage of one load shares it). Gives the text that ends the line naming the damage: where the
// copy is, or why none could be made.
std::string KeepDamagedCopy(TIniFile& ini);
