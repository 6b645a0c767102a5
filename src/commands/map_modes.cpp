/*
 * Ties each map property word to the members of TEnvirnoment it controls, so that one table drives
 * both the lookup and the change. FindMapMode turns a word into a row of that table, and the
 * caller hands the row to ApplyMapMode, which writes the flag and values of the given map through
 * the row's member pointers. The table is constant, so the returned row pointers stay valid and
 * the only state changed is the map itself.
 */
#include "commands/map_modes.h"

#include "commands/command_handlers.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"

namespace {

using E = TEnvirnoment;
using K = TMapModeKind;
// Value1 takes the first typed value and Value2 the second. For DECHP the first goes to nDECHPTIME
// and the second to nDECHPPOINT. The Kind must match the pointers given, because ApplyMapMode
// follows them without a null test.
const TMapModeRow kMapModes[] = {
    {"SAFE", K::Flag, &E::boSAFE},
    {"DARK", K::Flag, &E::boDARK},
    {"FIGHT", K::Flag, &E::boFIGHT},
    {"FIGHT3", K::Flag, &E::boFIGHT3},
    {"DAY", K::Flag, &E::boDAY},
    {"QUIZ", K::Flag, &E::boQUIZ},
    {"NORECONNECT", K::Reconnect, &E::boNORECONNECT},
    {"MUSIC", K::OneValue, &E::boMUSIC, &E::nMUSICID},
    {"EXPRATE", K::OneValue, &E::boEXPRATE, &E::nEXPRATE},
    {"PKWINLEVEL", K::OneValue, &E::boPKWINLEVEL, &E::nPKWINLEVEL},
    {"PKWINEXP", K::OneValue, &E::boPKWINEXP, &E::nPKWINEXP},
    {"PKLOSTLEVEL", K::OneValue, &E::boPKLOSTLEVEL, &E::nPKLOSTLEVEL},
    {"PKLOSTEXP", K::OneValue, &E::boPKLOSTEXP, &E::nPKLOSTEXP},
    {"DECHP", K::TwoValues, &E::boDECHP, &E::nDECHPTIME, &E::nDECHPPOINT},
    {"DECGAMEGOLD", K::TwoValues, &E::boDECGAMEGOLD, &E::nDECGAMEGOLDTIME, &E::nDECGAMEGOLD},
    {"INCGAMEGOLD", K::TwoValues, &E::boINCGAMEGOLD, &E::nINCGAMEGOLDTIME, &E::nINCGAMEGOLD, true},
    {"INCGAMEPOINT", K::TwoValues, &E::boINCGAMEPOINT, &E::nINCGAMEPOINTTIME, &E::nINCGAMEPOINT, true},
    {"RUNHUMAN", K::Flag, &E::boRUNHUMAN},
    {"RUNMON", K::Flag, &E::boRUNMON},
    {"NEEDHOLE", K::Flag, &E::boNEEDHOLE},
    {"NORECALL", K::Flag, &E::boNORECALL},
    {"NOGUILDRECALL", K::Flag, &E::boNOGUILDRECALL},
    {"NODEARRECALL", K::Flag, &E::boNODEARRECALL},
    {"NOMASTERRECALL", K::Flag, &E::boNOMASTERRECALL},
    {"NORANDOMMOVE", K::Flag, &E::boNORANDOMMOVE},
    {"NODRUG", K::Flag, &E::boNODRUG},
    {"MINE", K::Flag, &E::boMINE},
    {"NOPOSITIONMOVE", K::Flag, &E::boNOPOSITIONMOVE},
};

}  // namespace

const TMapModeRow* FindMapMode(std::string_view sWord, bool boScript) {
  for (const TMapModeRow& row : kMapModes)
    if (same_text(sWord, row.sKeyword)) return boScript && row.boCommandOnly ? nullptr : &row;
  return nullptr;
}

void ApplyMapMode(TEnvirnoment& Envir, const TMapModeRow& Row, const std::string& sValue1, const std::string& sValue2) {
  // A second value without a first counts as nothing given, so it switches the property off.
  const bool one = !sValue1.empty(), both = one && !sValue2.empty();
  switch (Row.Kind) {
    case K::Flag: Envir.*Row.Flag = one ? 1 : 0; break;
    case K::Reconnect:
      Envir.*Row.Flag = one ? 1 : 0;
      if (one) Envir.sNoReconnectMap = sValue1;
      break;
    case K::OneValue:
      // Switching off clears only the flag; the number stored earlier stays in the map.
      Envir.*Row.Flag = one ? 1 : 0;
      if (one) Envir.*Row.Value1 = CommandNumber(sValue1, -1);
      break;
    case K::TwoValues:
      Envir.*Row.Flag = both ? 1 : 0;
      if (both) {
        Envir.*Row.Value1 = CommandNumber(sValue1, -1);
        Envir.*Row.Value2 = CommandNumber(sValue2, -1);
      }
      break;
  }
}
