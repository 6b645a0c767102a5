/*
 * Converts a summon table between its entries in Config, the names of its setting keys and the
 * flat list of cells a page exchanges, where a cell sits at row * kSummonColumns + column.
 * CheckSummonCells has to pass before StoreSummonCells, which converts without testing. Both take
 * their row count from rows_read, so they stop at the same row.
 */
#include "admin/summon_grid.h"

#include "engine/user_engine.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "shared/config.h"
#include "shared/run_lock.h"

namespace {

// The cast keeps the bytes of UTF-8 characters, negative where char is signed, from counting as
// blanks.
std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// -1 lies below each lower bound in CheckSummonCells, so text that does not parse fails the same
// test as a number that is too small.
int32_t number(const std::string& cell) {
  int32_t v = 0;
  return ini_parse_integer(trimmed(cell), v) ? v : -1;
}

// The index is not checked; callers must stay within the list.
const std::string& cell(const std::vector<std::string>& cells, size_t row, size_t column) {
  return cells[row * kSummonColumns + column];
}

// The rows read: down to the first whose level cell is empty.
size_t rows_read(const std::vector<std::string>& cells) {
  // A level cell of blanks is not empty, so its row is still read.
  size_t n = 0;
  while (n < kSummonRows && n * kSummonColumns < cells.size() && !cell(cells, n, 0).empty()) ++n;
  return n;
}

}  // namespace

// Points into Config itself, so a write through it changes the live table.
TRecallMigic* SummonTableOf(const std::string& stem) {
  if (stem == "BoneFamm") return Config.BoneFammArray;
  if (stem == "Dogz") return Config.DogzArray;
  return nullptr;
}

// Key numbers start at 0: the first row of BoneFamm gives BoneFammHumLevel0, BoneFamm0,
// BoneFammCount0 and BoneFammLevel0.
std::vector<SettingRef> SummonKeys(const std::string& stem) {
  std::vector<SettingRef> out;
  for (size_t i = 0; i < kSummonRows; ++i) {
    const std::string n = std::to_string(i);
    out.push_back(SetupKey("Setup", stem + "HumLevel" + n));
    out.push_back(SetupKey("Names", stem + n));
    out.push_back(SetupKey("Setup", stem + "Count" + n));
    out.push_back(SetupKey("Setup", stem + "Level" + n));
  }
  return out;
}

std::vector<std::string> SummonCells(const TRecallMigic* table) {
  std::vector<std::string> out(kSummonRows * kSummonColumns);
  for (size_t i = 0; i < kSummonRows && table[i].nHumLevel > 0; ++i) {
    out[i * kSummonColumns] = std::to_string(table[i].nHumLevel);
    out[i * kSummonColumns + 1] = to_utf8(table[i].sMonName);
    out[i * kSummonColumns + 2] = std::to_string(table[i].nCount);
    out[i * kSummonColumns + 3] = std::to_string(table[i].nLevel);
  }
  return out;
}

std::optional<SummonFault> CheckSummonCells(const std::vector<std::string>& cells) {
  // Comes first because cell() would index past a shorter list.
  if (cells.size() != kSummonRows * kSummonColumns) return SummonFault{1, 0, "人物等级设置错误！！！"};
  // The monster table may be swapped by a reload.
  ScopedLock lock(RunLock);
  // An empty first level cell gives no rows, so an empty grid passes, and storing it clears the
  // table.
  for (size_t row = 0; row < rows_read(cells); ++row) {
    if (number(cell(cells, row, 0)) <= 0) return SummonFault{row + 1, 0, "人物等级设置错误！！！"};
    const std::string name = to_gbk(trimmed(cell(cells, row, 1)));
    // Without an engine to ask, a name counts as unknown.
    if (name.empty() || !UserEngine || UserEngine->MonsterRaceOf(name) <= 0)
      return SummonFault{row + 1, 1, "怪物名称设置错误！！！"};
    if (number(cell(cells, row, 2)) <= 0) return SummonFault{row + 1, 2, "召唤数量设置错误！！！"};
    if (number(cell(cells, row, 3)) < 0) return SummonFault{row + 1, 3, "召唤等级设置错误！！！"};
  }
  return std::nullopt;
}

void StoreSummonCells(const std::vector<std::string>& cells, TRecallMigic* table) {
  // Resetting the whole table first leaves caster level 0 below the last row read, which is where
  // SummonCells stops.
  for (size_t i = 0; i < kSummonRows; ++i) table[i] = TRecallMigic{};
  for (size_t row = 0; row < rows_read(cells); ++row)
    table[row] = {number(cell(cells, row, 0)), to_gbk(trimmed(cell(cells, row, 1))), number(cell(cells, row, 2)),
                  number(cell(cells, row, 3))};
}
