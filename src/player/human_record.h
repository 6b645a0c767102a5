#pragma once
// The player's side of the character record: what a save writes and what a load takes back.
#include "shared/human_rcd.h"

class TPlayObject;

// Copies a loaded record into a new player: the character's fields (an experience of 0 reads as
// 1, a next-level experience of 0 as that of the level; the saved map and point are also where
// it logged on; a storage password engages the storage protection), the worn items, each bag
// and storage item with a serial, each saved magic whose id the magic table knows (the others
// are dropped), and the player's list in the big storage. The record comes from the database
// server: the text fields arrive cut to their widths (DecodeHumanRcd); placing the character
// checks its map and point.
void LoadHumanRcd(TPlayObject& PlayObject, const THumanRcd& HumanRcd);
