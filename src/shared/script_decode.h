#pragma once
// NPC scripts stored enciphered begin with a marker line; a plug-in that knows the cipher
// supplies the procedure that turns each line back into plain text. Without one the lines are
// used as they stand.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/plugin.h"

class TStringList;

// The first line of an enciphered script begins with this.
inline constexpr std::string_view kEncipheredScriptMarker = ";+++++++----------";
// The plug-in's output area (TDeCryptStringProc), the terminating zero included.
inline constexpr size_t kDecodedLineSize = KORVANE_DECRYPT_LINE_SIZE;

// Asks the plug-in procedure table for the slot "DeCryptString" and remembers it (once, when the
// process starts).
void RegisterDeCryptStringProc();
// The slot, or -1 when none could be had.
int DeCryptStringSlot();

// The plain text of one line: the plug-in's answer, or the line itself without a procedure.
std::string DecodeScriptLine(std::string_view line);
// Every line, the marker line too, through DecodeScriptLine when the first line begins with the
// marker; otherwise the lines stay.
void DecodeScriptList(std::vector<std::string>& lines);
void DecodeScriptList(TStringList& lines);
