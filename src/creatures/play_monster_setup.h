#pragma once
// The setup file of a player-like monster ("MonUseItems\" + the monster's name + ".txt"): its
// job, gender, hair, magics and worn items. Reading it needs no world: the values are taken as
// they stand and applied by the monster.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TIniFile;

struct TPlayMonsterSetupFile {
  int32_t nJob = 0;
  int32_t nGender = 0;
  int32_t nHair = 0;
  std::vector<std::string> Magics;         // trimmed names, in file order
  std::array<std::string, 13> UseItemNames;  // by worn slot, each at most 16 bytes
  int32_t nDieDropUseItemRate = 100;
};

// Names separated by any of "," "/" "\" "|", each trimmed; empty names are left out.
std::vector<std::string> SplitSetupNames(std::string_view sText);
TPlayMonsterSetupFile ReadPlayMonsterSetup(TIniFile& Ini);
