#pragma once
// How one configuration key is read. The current value is what the setting holds when its key is
// reached: the built-in default at start-up, the last loaded or dialog-set value on a reload. A
// key that is missing or unusable is written back with the current value, which stays:
// - Integer, Word, Byte: read with default -1; a negative result (missing, no integer, or a
//   negative number) writes the current value. Word and Byte keep the low 16 or 8 bits of what
//   they read and say so in the main log.
// - Flag, FlagOne: the integer test; missing writes "1" or "0". Flag is true for any value but 0,
//   FlagOne only for exactly 1.
// - FlagWord: missing or empty writes "TRUE" or "FALSE"; true when the text is TRUE in any case.
// - Number: zero (missing, unreadable or 0) writes the current number.
// - Text, ShortText: empty (missing, or nothing after "=") writes the current text; then the key
//   is read again with the current text as default. ShortText keeps the first 15 bytes.
// The rules of KeyRule change what is written (WriteBackFrom), whether anything is (NeverWritten,
// ScriptText), and what a counter keeps (Counter).
#include "shared/config_keys.h"

// May raise EIniFileException.
void LoadConfigKey(const TConfigKey& row, TConfig& c);
