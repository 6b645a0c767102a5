#pragma once
// The NPC list (Npcs.txt) and the merchant list (Merchant.txt) of the Envir directory. The
// loaders add the NPCs and merchants to the world engine, which places them at start-up; the
// merchant reload updates the running merchants in place.
class TUserEngine;

// 1, also when the file is missing.
int LoadNpcs(TUserEngine& engine);
int LoadMerchant(TUserEngine& engine);
// Under the merchant list's lock: a merchant whose map and position a line names is updated, a
// line without one makes a merchant placed at once, and every merchant no line named (but the
// function NPC) becomes a ghost. Nothing happens when the file is missing.
void ReloadMerchantList(TUserEngine& engine);
