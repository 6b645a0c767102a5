#pragma once
// The player's side of the character record: what a save writes and what a load takes back.
#include "shared/human_rcd.h"

class TPlayObject;

// Copies a loaded record into a new player: the character's fields, the worn items, each bag and
// storage item with a serial, and each saved magic whose id the magic table knows (the others
// are dropped). Placing the character, its experience defaults and its storage owner record are
// the entry's own steps.
void LoadHumanRcd(TPlayObject& PlayObject, const THumanRcd& HumanRcd);
