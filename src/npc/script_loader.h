#pragma once
// The script loader: one file of the Envir directory into an NPC's scripts. The file is read and
// decoded, its "#CALL", "#SETHOME", "#DEFINE" and "#INCLUDE" lines expanded (script_expand.h),
// then read line by line into scripts, sections and blocks, each condition and action line
// parsed into its command (script_parse.h). A merchant's script also gives the merchant its price
// rate, item kinds, shop functions and goods to refill.
//
// A line that does not parse is reported with the file and the line it was written on, and left
// out; the rest loads. Lines that fit no place (text before the first section, goods outside a
// merchant) are dropped without a word.
#include <string_view>

class TNormNpc;
struct TNpcScript;

// Envir directory + sDir + sName + ".txt" appended to the NPC's scripts (the caller clears the
// old ones first). With boMerchant the merchant lines apply, and the NPC must be a merchant.
// 1 when done, also when the file is missing (logged) or its name would leave the directory
// (logged); -1 when the file cannot be read.
int LoadScriptFile(TNormNpc* Npc, std::string_view sDir, std::string_view sName, bool boMerchant);
// The script of an NPC that is not a merchant; an empty sDir means "Npc_def\".
int LoadNpcScript(TNormNpc* Npc, std::string_view sDir, std::string_view sName);
// A new empty script at the end of the NPC's scripts.
TNpcScript* NewNpcScript(TNormNpc* Npc);
