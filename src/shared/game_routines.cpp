/*
 * Answers small questions for the rest of the game: which slot an item fits, which number a script
 * variable has, which way to step, which serial number comes next. The item counters live in
 * Config and are advanced under one mutex. The ranking, recipe and start-point lookups go through
 * engine_lookup and report nothing found while it gives null. Bad input gives a fixed result such
 * as -1, null or an empty name.
 */
#include "shared/game_routines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/lists.h"
#include "shared/palette.h"
#include "shared/plug_procs.h"
#include "shared/config.h"

TCriticalSection RankingLock;

namespace {

struct UseItemSlot {
  const std::string& name;
  std::array<uint8_t, 3> kinds;  // unused places hold 0, which fits no slot
};

// The position of a row is the slot number the functions below take and return, so rows must not
// be reordered. A kind may fit several slots: 25 stands in slots 5 and 9, but not in 6.
const std::array<UseItemSlot, kUseItemSlots>& use_item_slots() {
  static const std::array<UseItemSlot, kUseItemSlots> slots = {{
      {"衣服"_gbk, {10, 11}},
      {"武器"_gbk, {5, 6}},
      {"照明物"_gbk, {28, 29, 30}},
      {"项链"_gbk, {19, 20, 21}},
      {"头盔"_gbk, {15}},
      {"左手镯"_gbk, {24, 25, 26}},
      {"右手镯"_gbk, {24, 26}},
      {"左戒指"_gbk, {22, 23}},
      {"右戒指"_gbk, {22, 23}},
      {"物品"_gbk, {25, 51}},
      {"腰带"_gbk, {54, 64}},
      {"鞋子"_gbk, {52, 62}},
      {"宝石"_gbk, {7, 53, 63}},
  }};
  return slots;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The serial counters may be advanced from plug-in threads.
std::mutex g_item_number_lock;

}  // namespace

bool CheckUseItemType(int slot, const TStdItem& item) {
  // Kind 0 is refused before the search, since it would match the zeros that pad shorter rows,
  // such as slot 4.
  if (slot < 0 || slot >= kUseItemSlots || item.StdMode == 0) return false;
  const auto& kinds = use_item_slots()[static_cast<size_t>(slot)].kinds;
  return std::find(kinds.begin(), kinds.end(), item.StdMode) != kinds.end();
}

uint8_t GetUseItemIdx(std::string_view name) {
  const auto& slots = use_item_slots();
  for (size_t i = 0; i < slots.size(); ++i)
    if (same_text(slots[i].name, name)) return static_cast<uint8_t>(i);
  return kNoUseItemSlot;
}

const std::string& GetUseItemName(int slot) {
  static const std::string none;
  if (slot < 0 || slot >= kUseItemSlots) return none;
  return use_item_slots()[static_cast<size_t>(slot)].name;
}

bool IsAccessoryItem(int std_index) {
  const TStdItem* item = find_std_item(std_index);
  if (!item) return false;
  // These kinds fill slots 3 and 5 to 8; 25 is left out although slot 5 accepts it.
  return (item->StdMode >= 19 && item->StdMode <= 24) || item->StdMode == 26;
}

// Turns a letter and one or two digits into a number, with a separate range for each letter. G7,
// g7 and G07 give 107, and A12 gives 712. P and D use the first digit alone, so they stay within 0
// to 9 and 200 to 209. Anything else gives -1.
int GetValNameNo(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return -1;
  for (size_t i = 1; i < name.size(); ++i)
    if (!is_digit(name[i])) return -1;
  const int first_digit = name[1] - '0';
  const int number = name.size() == 3 ? first_digit * 10 + (name[2] - '0') : first_digit;
  // Folded by hand: the interpreter reads variables in every command and must not allocate.
  const char letter = name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 32) : name[0];
  switch (letter) {
    case 'P': return first_digit;
    case 'G': return 100 + number;
    case 'D': return 200 + first_digit;
    case 'M': return 300 + number;
    case 'I': return 400 + number;
    case 'N': return 500 + number;
    case 'S': return 600 + number;
    case 'A': return 700 + number;
    default: return -1;
  }
}

int GetNextDirection(int sx, int sy, int dx, int dy) {
  int fx = sx < dx ? 1 : (sx == dx ? 0 : -1);
  int fy = sy < dy ? 1 : (sy == dy ? 0 : -1);
  // Over more than 2 rows, a column difference of 1 is dropped so that the step goes straight:
  // from (10,10) to (11,20), fx changes from 1 to 0 and the result is 4 instead of 3.
  if (std::abs(sy - dy) > 2 && sx >= dx - 1 && sx <= dx + 1) fx = 0;
  if (std::abs(sx - dx) > 2 && (sy == dy || sy == dy + 1)) fy = 0;
  // Indexed [fy + 1][fx + 1].
  static constexpr int kDirections[3][3] = {{7, 0, 1}, {6, 4, 2}, {5, 4, 3}};
  return kDirections[fy + 1][fx + 1];
}

int AddDir(int dir, int offset) {
  // A C++ remainder keeps the sign, hence the added 8: direction 0 with offset -1 gives -1, then
  // 7. The 64-bit sum cannot overflow.
  const int64_t sum = static_cast<int64_t>(dir) + offset;
  return static_cast<int>(((sum % 8) + 8) % 8);
}

int RandomAdd(int a, int b) { return a + Random(b); }

bool CheckGuildName(std::string_view name) {
  // An empty name would make a guild file without a name.
  if (name.empty()) return false;
  if (static_cast<int64_t>(name.size()) > Config.nGuildNameLen) return false;
  // Checked byte by byte: a second byte of a two-byte character can be "\" or "|", which a
  // file name must not hold either.
  for (char c : name) {
    // Where char is signed, bytes from 128 up would be negative and fail the next test, refusing
    // Chinese names. The bound 48 also shuts out the space, the slash, the asterisk and the double
    // quote.
    const auto b = static_cast<unsigned char>(c);
    if (b < 48) return false;
    if (std::string_view(":<>?\\|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

int32_t GetItemNumber() {
  std::lock_guard guard(g_item_number_lock);
  int64_t next = static_cast<int64_t>(Config.nItemNumber) + 1;
  // Numbers run from 1 to 1073741822 and then start again; GetItemNumberEx uses 1073741823 to
  // 2147483646, so the two ranges do not overlap.
  if (next > 1073741822) next = 1;
  Config.nItemNumber = static_cast<int32_t>(next);
  return static_cast<int32_t>(next);
}

int32_t GetItemNumberEx() {
  std::lock_guard guard(g_item_number_lock);
  int64_t next = static_cast<int64_t>(Config.nItemNumberEx) + 1;
  if (next < 1073741823 || next > 2147483646) next = 1073741823;
  Config.nItemNumberEx = static_cast<int32_t>(next);
  return static_cast<int32_t>(next);
}

int GetGoldShape(int64_t gold) {
  if (gold < 30) return 112;
  if (gold < 70) return 113;
  if (gold < 300) return 114;
  if (gold < 1000) return 115;
  return 116;
}

// The start date counts as day one, so 3 days give date + 2.
double AddDaysToDate(int days, double date) { return days <= 1 ? date : date + (days - 1); }

// Gives the last page, counted from 0, at 7 entries a page: 14 entries give 1 and 15 give 2. The
// early return keeps length 0 from giving -1.
int GetRankPageMax(int length) {
  if (length < 8) return 0;
  return length / 7 - (length % 7 == 0 ? 1 : 0);
}

TSStringList* GetRankList(int kind) {
  if (kind < 0 || kind > 4) return nullptr;
  const TEngineLookup* engine = engine_lookup();
  if (!engine) return nullptr;
  ScopedLock guard(RankingLock);
  return engine->RankingList(kind);
}

TOldStdItem CopyStdItemToClientItem(const TStdItem& item) {
  // Packs two 16-bit halves into two bytes. Capping first keeps a large low half out of the high
  // byte: a low half of 300 and a high half of 5 give 255 + 1280 = 1535.
  auto pack = [](int32_t v) -> uint16_t {
    const uint16_t lo = std::min<uint16_t>(LoWord(v), 255);
    const uint16_t hi = std::min<uint16_t>(HiWord(v), 255);
    return static_cast<uint16_t>(lo | (hi << 8));
  };
  TOldStdItem out;
  out.Name = item.Name;
  out.StdMode = item.StdMode;
  out.Shape = item.Shape;
  out.Weight = item.Weight;
  out.AniCount = item.AniCount;
  out.Source = item.Source;
  out.Reserved = item.Reserved;
  out.boGameLog = item.boGameLog;
  out.Looks = item.Looks;
  out.DuraMax = item.DuraMax;
  out.AC = pack(item.AC);
  out.MAC = pack(item.MAC);
  out.DC = pack(item.DC);
  out.MC = pack(item.MC);
  out.SC = pack(item.SC);
  out.Need = static_cast<uint8_t>(item.Need);
  out.NeedLevel = static_cast<uint8_t>(item.NeedLevel);
  out.Price = item.Price;
  return out;
}

const TStringList* GetMakeItemInfo(std::string_view item_name) {
  const TEngineLookup* engine = engine_lookup();
  const TStringList* list = engine ? engine->MakeItemList() : nullptr;
  if (!list) return nullptr;
  // The first match wins. The result is the list attached to that entry, not a copy.
  for (int i = 0; i < list->Count(); ++i)
    if ((*list)[i] == item_name) return static_cast<const TStringList*>(list->Objects(i));
  return nullptr;
}

bool GetStartPoint(int index, std::string& map_name, int32_t& x, int32_t& y) {
  TStartPointPos point;
  const TEngineLookup* engine = engine_lookup();
  const bool found = index >= 0 && engine && engine->StartPointAt(index, point);
  // Clears whatever a failed StartPointAt may have left in point, so the outputs are set to
  // default values on failure too.
  if (!found) point = TStartPointPos{};
  map_name = point.sMapName;
  x = point.nX;
  y = point.nY;
  return found;
}

void init_shared_unit() {
  ResetColorTable();
  RegisterIPLocationProc();
}
