#pragma once
// The dispatcher of the lines a player types: chat goes to the player's speech, an "@" line is
// cut into a word and seven parameters and compared with the command table in its fixed order,
// with the game master's red broadcast and the two permission gates between.
#include <array>
#include <string>
#include <string_view>

class TPlayObject;

// The command library's hook slots (the plug-in hook table fills them).
struct TCommandHooks {
  // The chat line and a 257-byte buffer of zeros; true: the buffer's text replaces the line.
  bool (*FilterMsg)(TPlayObject* PlayObject, const char* sMsg, char* sOut) = nullptr;
  // The word and the seven parameters; true: the line is handled.
  bool (*UserCmd)(TPlayObject* PlayObject, const char* sCmd, const char* const* sParams) = nullptr;
};
TCommandHooks& CommandHooks();

void ProcessCommandLine(TPlayObject& PlayObject, std::string_view sLine);

// Cuts "@" lines: the word and up to seven parameters.
std::string CutCommandWords(std::string_view sLine, std::array<std::string, 7>& Params);

// Installs the dispatcher as the player's line processor (and takes it away).
void InstallCommandLine();
void UninstallCommandLine();
