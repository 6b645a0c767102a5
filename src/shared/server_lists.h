#pragma once
// The small lists that start-up loads, the main loop sweeps and the chat reads: the server
// table (".\!servertable.txt"), the filtered words (".\!abuse.txt") and the muted characters.
#include <string>
#include <vector>

#include "shared/lists.h"

// One list per line of the server table: name, with its number as the object.
extern std::vector<TStringList> ServerTableList;
// One filtered word or phrase per entry.
extern TStringList AbuseTextList;
// Muted characters: the name, with the tick at which the mute ends as the object.
extern TQuickList ShutUpList;

// Lines blank after trimming or beginning with ";" are skipped. Of each other line the first
// word is dropped and the rest is read as up to 31 (name, number) pairs. False (table emptied)
// when the file is missing.
bool LoadServerTable(const std::string& path);
// False (list left as it was) when the file is missing.
bool LoadAbuseFile(const std::string& path);
// Deletes, under the list's lock, every mute that ended before now.
void SweepShutUpList(int64_t now);
