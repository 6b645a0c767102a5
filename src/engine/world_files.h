#pragma once
// The list files of the Envir directory that fill the world engine and the lists it answers from:
// monster generation points (MonGen.txt and its included files), fixed guards, administrators,
// unbind items and make-item recipes (the start points are the static-data loader's). Each loader returns the code start-up reads
// (a negative code ends start-up); lines that lack a required word are skipped.
#include <cstdint>

#include "shared/lists.h"
#include "shared/short_string.h"

class TUserEngine;

// Item name -> its unbind number.
extern TGStringList UnbindList;
// Made item name -> TStringList of material names, each with its count (owned).
extern TStringList MakeItemList;

// The generation points of MonGen.txt, each "loadgen" line replaced by its file of the MonGen
// directory (each file taken once), then the empty catch-all point. False when MonGen.txt is
// missing (the catch-all point is then not appended).
bool LoadMonGen(TUserEngine& engine);
// Spawns each guard of GuardList.txt; -1 when the file is missing, else 1.
int LoadGuardList(TUserEngine& engine);
// 0 when the file is missing, else 1.
int LoadAdminList(TUserEngine& engine);
// 0, or at the first line whose number is not above 0, minus one more than that line's index
// (every line counted from 0), so that even a bad first line reads as a failure.
int LoadUnbindList();
// -1 when the file is missing, else 1.
int LoadMakeItem();

// Frees the records of the two lists and empties them (shut-down and tests).
void FreeWorldLists();
