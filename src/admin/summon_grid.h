#pragma once
// The grid of a summon spell's ten steps (the skeleton's and the divine beast's): four cells a
// row, caster level, monster name, count and monster level, as the page shows and sends them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "admin/config_page_schema.h"

struct TRecallMigic;

inline constexpr size_t kSummonRows = 10;
inline constexpr size_t kSummonColumns = 4;

// The table of a stem ("BoneFamm", "Dogz"), or null.
TRecallMigic* SummonTableOf(const std::string& stem);

// The keys of the table, entry by entry: level, name (section Names), count, monster level.
std::vector<SettingRef> SummonKeys(const std::string& stem);

// The cells as the page shows them, row after row (UTF-8): the entries up to the first whose
// caster level is 0 or less, empty cells below.
std::vector<std::string> SummonCells(const TRecallMigic* table);

// The first cell that fails, with its message; rows are read down to the first whose level
// cell is empty. A cell that is no number reads -1.
struct SummonFault {
  size_t row = 0;     // 1-based
  size_t column = 0;  // 0-based
  const char* message = "";
};
std::optional<SummonFault> CheckSummonCells(const std::vector<std::string>& cells);

// The table made from checked cells: the rows read, the rest zero and empty.
void StoreSummonCells(const std::vector<std::string>& cells, TRecallMigic* table);
