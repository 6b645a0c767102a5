#pragma once
// One map quest: a kill on the map runs the quest's script NPC.
#include <cstdint>
#include <string>

class TMerchant;

struct TMapQuestInfo {
  int32_t nFlag = 0;   // quest flag number
  int32_t nValue = 0;  // required flag value
  std::string sMonName;
  std::string sItemName;
  uint8_t boGrouped = 0;
  TMerchant* Npc = nullptr;
};
