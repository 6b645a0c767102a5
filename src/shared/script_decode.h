#pragma once
// NPC scripts stored enciphered begin with a marker line; a plug-in that knows the cipher
// supplies the procedure that turns each line back into plain text. Without one the lines are
// used as they stand.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList;

// The first line of an enciphered script begins with this.
inline constexpr std::string_view kEncipheredScriptMarker = ";+++++++----------";
// The plug-in's output area, the terminating zero included.
inline constexpr size_t kDecodedLineSize = 2049;

// The procedure a plug-in supplies: the line as a writable zero-terminated text, a zeroed
// output area of kDecodedLineSize bytes, and the line's length. It writes a zero-terminated
// text into the area.
using TDeCryptStringProc = void (*)(char* source, char* dest, int32_t source_length);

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
