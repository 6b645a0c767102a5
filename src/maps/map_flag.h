/*
 * Plain record of what one map line switches on, filled by ParseMapInfoLine and handed on to
 * AddMapInfo. Most bo fields become 1 when their word is met, and the fields named like them take
 * the value from its brackets. The defaults describe a line without flag words.
 */
#pragma once
// The flags of one map line of the map list, read by the map list loader and copied into the map.
#include <cstdint>
#include <string>

struct TMapFlag {
  uint8_t boSAFE = 0, boDARK = 0, boFIGHT = 0, boFIGHT3 = 0, boDAY = 0, boQUIZ = 0, boNORECONNECT = 0,
          boMUSIC = 0, boEXPRATE = 0, boPKWINLEVEL = 0, boPKWINEXP = 0, boPKLOSTLEVEL = 0, boPKLOSTEXP = 0,
          boDECHP = 0, boINCHP = 0, boDECGAMEGOLD = 0, boDECGAMEPOINT = 0, boINCGAMEGOLD = 0,
          boINCGAMEPOINT = 0, boRUNHUMAN = 0, boRUNMON = 0, boNEEDHOLE = 0, boNORECALL = 0,
          boNOGUILDRECALL = 0, boNODEARRECALL = 0, boNOMASTERRECALL = 0, boNORANDOMMOVE = 0, boNODRUG = 0,
          boMINE = 0, boNOPOSITIONMOVE = 0;
  // From a word such as L3; 1 without one.
  int32_t nL = 1;
  int32_t nNEEDSETONFlag = -1;
  // 1 for NEEDSET_ON, 0 for NEEDSET_OFF, -1 when neither is given.
  int32_t nNeedONOFF = -1;
  // -1 also when the bracket text is no number; sMUSICName keeps that text.
  int32_t nMUSICID = -1;
  int32_t nPKWINLEVEL = 0, nEXPRATE = 0, nPKWINEXP = 0, nPKLOSTLEVEL = 0, nPKLOSTEXP = 0;
  int32_t nDECHPPOINT = 0, nDECHPTIME = 0, nINCHPPOINT = 0, nINCHPTIME = 0, nDECGAMEGOLD = 0,
          nDECGAMEGOLDTIME = 0, nDECGAMEPOINT = 0, nDECGAMEPOINTTIME = 0, nINCGAMEGOLD = 0,
          nINCGAMEGOLDTIME = 0, nINCGAMEPOINT = 0, nINCGAMEPOINTTIME = 0;
  std::string sNoReconnectMap;
  std::string sMUSICName;
  uint8_t boNOALLOWUSEITEMS = 0;
  // Names separated by "/", "\" or "|", still unsplit.
  std::string sNoAllowItems;
  std::string sNoAllowMagics;
  uint8_t boNOTALLOWUSEMAGIC = 0, boAUTOMAKEMONSTER = 0, boFIGHTPK = 0;
};
