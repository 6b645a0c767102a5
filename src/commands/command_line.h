#pragma once
// The dispatcher of the lines a player types: chat goes to the player's speech, an "@" line is
// cut into a word and seven parameters and compared with the command table in its fixed order,
// with the game master's red broadcast and the two permission gates between.
#include <array>
#include <string>
#include <string_view>

#include "korvane/plugin.h"

class TPlayObject;

// The command library's slots of the plug-ins' hook table (the hook table fills them; the types
// and what each hook does are those of the plug-in interface).
struct TCommandHooks {
  // The chat line and a zeroed buffer of KORVANE_FILTER_MSG_SIZE bytes; true: the buffer's text
  // replaces the line.
  TFilterMsgHook FilterMsg = nullptr;
  // The word and the seven parameters; true: the line is handled. The active one of its family.
  TUserCmdHook UserCmd = nullptr;
};
extern TCommandHooks CommandLineHooks;
inline TCommandHooks& CommandHooks() { return CommandLineHooks; }

void ProcessCommandLine(TPlayObject& PlayObject, std::string_view sLine);

// Cuts "@" lines: the word and up to seven parameters.
std::string CutCommandWords(std::string_view sLine, std::array<std::string, 7>& Params);

// Installs the dispatcher as the player's line processor (and takes it away).
void InstallCommandLine();
void UninstallCommandLine();
