#pragma once
// The few fields of the character record that the database link itself reads: the record's own
// character name and account, which every load checks, and the gold that a gold change for an
// offline character adjusts. A length byte beyond its field makes the field unreadable, so a
// damaged record never matches a name.
#include <optional>
#include <string>

#include "links/db_records.h"

constexpr size_t kHumanRcdNameOffset = 28;     // string[14]
constexpr size_t kHumanRcdAccountOffset = 255;  // string[10]
constexpr size_t kHumanRcdGoldOffset = 68;     // int32
constexpr size_t kHumanRcdNameChars = 14;
constexpr size_t kHumanRcdAccountChars = 10;

std::optional<std::string> HumanRcdCharName(const HumanRcdBytes& rcd);
std::optional<std::string> HumanRcdAccount(const HumanRcdBytes& rcd);
// Writes both fields (the stand-in database server and the tests build records with it).
void SetHumanRcdNames(HumanRcdBytes& rcd, std::string_view sCharName, std::string_view sAccount);

int32_t HumanRcdGold(const HumanRcdBytes& rcd);
void SetHumanRcdGold(HumanRcdBytes& rcd, int32_t nGold);
