#pragma once
// The experience a player or a hero needs to complete each level from 1 to 1000: two built-in
// tables, and the live tables of the configuration record that sections Exp and HeroExp of
// !Setup.txt override entry by entry. Entry N - 1 of a table belongs to level N.
#include <array>
#include <cstdint>

constexpr int kExpTableLevels = 1000;
using TLevelNeedExps = std::array<int32_t, kExpTableLevels>;

// The built-in values, computed afresh (the start values of a new record's live tables).
TLevelNeedExps BuiltInExpValues(bool hero);

// The process-wide built-in tables, rebuilt by every configuration load.
const TLevelNeedExps& BuiltInNeedExps();
const TLevelNeedExps& BuiltInHeroNeedExps();

// Clears both built-in tables, then fills them.
void InitDefaultExpTables();

// Reads KillMonExpMultiple, HighLevelKillMonFixExp, Level1..Level1000 of section Exp, then of
// section HeroExp, then UseFixExp, BaseExp and AddExp into Config. A level key read as a
// decimal number: 0 (missing, empty, no number, or 0) writes the built-in entry, which becomes
// the live one; above 0 is taken; below 0 takes the built-in entry and stays in the file.
// May raise EIniFileException.
void LoadExpConfig();
