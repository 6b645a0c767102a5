#pragma once
// The settings that the list files, the market, the storage and the game routines read, held
// here until the configuration record takes them over. Field names are the record's.
#include <cstdint>
#include <string>
#include <string_view>

struct TSharedSettings {
  std::string sEnvirDir = ".\\Envir\\";
  int32_t nGuildNameLen = 16;
  int32_t nSellOffCountLimit = 5;
  int32_t nItemNumber = 0;
  int32_t nItemNumberEx = 1073741823;
};
extern TSharedSettings SharedSettings;

// A file of the Envir directory, as a path on this machine.
std::string envir_file(std::string_view name);
