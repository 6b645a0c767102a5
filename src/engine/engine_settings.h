#pragma once
// Settings the maps and the table loaders read, until they come from the configuration record.
#include <cstdint>
#include <string>

struct EngineSettings {
  int64_t nMaxMapCells = 4'000'000;
  std::string sEnvirDir = ".\\Envir\\";
  std::string sMapDir = ".\\Map\\";
  std::string DBName = "HeroDB";
  int32_t nItemsPowerRate = 10;
  int32_t nItemsACPowerRate = 10;
  int32_t nMonsterPowerRate = 10;
  std::string sGameGoldName;   // set to its built-in GBK text at start
  std::string sGamePointName;
  bool boRunHuman = false;
  bool boRunMon = false;
  bool boRunNpc = false;
  bool boRunGuard = false;
  bool boWarDisableHumanRun = false;
};

extern EngineSettings Settings;
