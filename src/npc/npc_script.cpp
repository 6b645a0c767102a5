/*
 * Lets callers reach the six parameters of a script command by index, through two tables of
 * pointers to members, so a loop can walk fields that are declared one by one.
 */
#include "npc/npc_script.h"

namespace {

// Both tables must keep the same order, so that one index gives a text and its own number: index 2
// gives sParam3 here and nParam3 below.
constexpr std::string TScriptCommandInfo::*kTexts[kScriptParamCount] = {
    &TScriptCommandInfo::sParam1, &TScriptCommandInfo::sParam2, &TScriptCommandInfo::sParam3,
    &TScriptCommandInfo::sParam4, &TScriptCommandInfo::sParam5, &TScriptCommandInfo::sParam6};
constexpr int32_t TScriptCommandInfo::*kNumbers[kScriptParamCount] = {
    &TScriptCommandInfo::nParam1, &TScriptCommandInfo::nParam2, &TScriptCommandInfo::nParam3,
    &TScriptCommandInfo::nParam4, &TScriptCommandInfo::nParam5, &TScriptCommandInfo::nParam6};

}  // namespace

std::string& TScriptCommandInfo::ParamText(int i) { return this->*kTexts[i]; }
const std::string& TScriptCommandInfo::ParamText(int i) const { return this->*kTexts[i]; }
int32_t& TScriptCommandInfo::ParamNumber(int i) { return this->*kNumbers[i]; }
int32_t TScriptCommandInfo::ParamNumber(int i) const { return this->*kNumbers[i]; }
