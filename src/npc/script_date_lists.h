#pragma once
// The line rules of the list files the conditions read: the name-and-address lists, the
// position of a name in a list, and the name-date lists. Pure functions of the lines, so that
// any file content can be tried against them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a line, not beginning with ";", is the name, a blank, "/" or tab, and (trimmed) the
// address; both compared exactly.
bool ScriptAddressListed(const std::vector<std::string>& Lines, std::string_view sName, std::string_view sAddress);
// The 1-based number of the first line that, trimmed, is not empty, is no comment and equals
// the name ignoring case; every line counts. -1 when there is none.
int32_t ScriptNameListPosition(const std::vector<std::string>& Lines, std::string_view sName);
// The index of the first line whose first word (trimmed, up to a blank or tab) is the name
// ignoring case; with boAnyLine the first line. nullopt when there is none.
std::optional<size_t> ScriptNameDateLine(const std::vector<std::string>& Lines, std::string_view sName,
                                         bool boAnyLine);
// The whole days from the date of a name-date line (its second word, "YYYY-MM-DD" or
// "YYYY/MM/DD") to the date-time dNow; 2147483647 for a date that is no valid date.
int32_t ScriptNameDateElapsed(std::string_view sLine, double dNow);
