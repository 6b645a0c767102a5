/*
 * Rolls random upgrades into an item's added-value bytes, folds those bytes into a standard item,
 * and keeps the list of custom item names. The upgrade routines and GetItemAddValue share no state
 * but the bytes themselves, so the byte positions written by one must match those read by the
 * other, and they differ between weapons and the other kinds. Chances come partly from fixed
 * tables and partly from Config, which is read at each roll. The name list is guarded by lock_;
 * names are checked before they enter it, whether they come from a player, the file or the list
 * editor.
 */
#include "actors/item_unit.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/envir_file.h"
#include "shared/list_files.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

// The constructor does not set this pointer; whoever creates the unit assigns it.
TItemUnit* ItemUnit = nullptr;

namespace {

// Clamps instead of wrapping, so a large roll cannot turn into a small one: 300 is stored as 255,
// not 44.
uint8_t byte_of(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
// Keeps a raised half of a min/max pair within its 16 bits, so it cannot spill into the other
// half.
uint16_t word_of(int v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

// A chance of k in n, drawn once.
bool chance(int k, int n) { return Random(n) < k; }

// Raises the maximum (high word) of a min/max pair.
void raise_max(int32_t& pair, int by) { pair = MakeLong(LoWord(pair), word_of(HiWord(pair) + by)); }

// The kinds whose bytes 5 and 6 carry a requirement. A kind that is neither here nor a weapon or
// dress gets nothing from its added values.
bool has_accessory_values(uint8_t kind) {
  switch (kind) {
    case 15:
    case 19: case 20: case 21: case 22: case 23: case 24:
    case 26:
    case 51: case 52: case 53: case 54:
    case 62: case 63: case 64:
      return true;
    default:
      return false;
  }
}

// Both values rise by the same amount, so an item that was full stays full unless the cap steps
// in. The sum is formed as int and capped at 65000 before the cast, because a uint16_t would wrap:
// 60000 + 8000 gives 65000.
void add_durability(TUserItem& item, int amount) {
  item.DuraMax = static_cast<uint16_t>(std::min(65000, item.DuraMax + amount));
  item.Dura = static_cast<uint16_t>(std::min(65000, item.Dura + amount));
}

// The three settings of one upgraded value: its chance (1 in AddRate) and the trials and their
// chance of the count (AddValueMaxLimit, AddValueRate).
struct AddSetting {
  // Pointers to members rather than values: the setting is looked up in Config when the item is
  // rolled, so a changed setting counts from the next roll.
  int32_t TConfig::*add_rate;
  int32_t TConfig::*max_limit;
  int32_t TConfig::*value_rate;
};

// The routines of the non-weapon kinds share one form: bytes 0 and 1 from fixed numbers, bytes
// 2 to 4 from the settings, then a durability bonus; each count is drawn before its chance.
struct UpgradeRule {
  int fixed_chance[2];  // 1 in n for bytes 0 and 1; 0 leaves the byte alone
  int fixed_trials;
  int fixed_rate;
  AddSetting settings[3];
  int dura_k, dura_n;  // chance k in n
  int dura_base;
  int dura_trials, dura_rate;
};

// Each byte written is the count plus 1, so a roll that wins its chance adds at least 1 even with
// no successful trial. With the 6 trials of kDress, bytes 0 and 1 end between 1 and 7. A lost
// chance leaves the byte as it was.
void apply(const UpgradeRule& rule, TUserItem& item) {
  for (int b = 0; b < 2; ++b) {
    if (rule.fixed_chance[b] == 0) continue;
    const int count = TItemUnit::RandomCount(rule.fixed_trials, rule.fixed_rate);
    if (chance(1, rule.fixed_chance[b])) item.btAddValue[b] = byte_of(count + 1);
  }
  for (int i = 0; i < 3; ++i) {
    const AddSetting& s = rule.settings[i];
    // The settings must stand in the order DC, MC, SC, since i picks bytes 2, 3 and 4, which
    // GetItemAddValue adds to those maximums.
    const int count = TItemUnit::RandomCount(Config.*(s.max_limit), Config.*(s.value_rate));
    if (chance(1, Config.*(s.add_rate))) item.btAddValue[2 + i] = byte_of(count + 1);
  }
  // The bonus is dura_base x (1 + count): for kDress a count of 2 gives 2000 + 2000 x 2 = 6000.
  const int count = TItemUnit::RandomCount(rule.dura_trials, rule.dura_rate);
  if (chance(rule.dura_k, rule.dura_n)) add_durability(item, rule.dura_base + rule.dura_base * count);
}

using C = TConfig;
// Pastes X into the names of nine TConfig fields, so the argument must be spelled exactly as in
// those names.
#define KORVANE_ADD_SETTINGS(X)                                                              \
  {{&C::n##X##DCAddRate, &C::n##X##DCAddValueMaxLimit, &C::n##X##DCAddValueRate},             \
   {&C::n##X##MCAddRate, &C::n##X##MCAddValueMaxLimit, &C::n##X##MCAddValueRate},             \
   {&C::n##X##SCAddRate, &C::n##X##SCAddValueMaxLimit, &C::n##X##SCAddValueRate}}

// Read as: bytes 0 and 1 at 1 in 30 each with 6 trials of 1 in 15, then the settings, then at 6 in
// 8 a durability bonus of base 2000 with 6 trials of 1 in 10.
const UpgradeRule kDress = {{30, 30}, 6, 15, KORVANE_ADD_SETTINGS(Dress), 6, 8, 2000, 6, 10};
const UpgradeRule kNeckLace202124 = {{60, 60}, 6, 30, KORVANE_ADD_SETTINGS(NeckLace202124), 15, 20, 1000, 6, 12};
const UpgradeRule kArmRing26 = {{20, 20}, 6, 20, KORVANE_ADD_SETTINGS(ArmRing26), 15, 20, 1000, 6, 12};
const UpgradeRule kNeckLace19 = {{40, 40}, 6, 20, KORVANE_ADD_SETTINGS(NeckLace19), 3, 4, 1000, 6, 10};
// The zero chances make apply skip bytes 0 and 1, so this kind gains no AC or MAC.
const UpgradeRule kRing22 = {{0, 0}, 0, 0, KORVANE_ADD_SETTINGS(Ring22), 3, 4, 1000, 6, 12};
const UpgradeRule kRing23 = {{40, 40}, 6, 20, KORVANE_ADD_SETTINGS(Ring23), 3, 4, 1000, 6, 12};
const UpgradeRule kHelMet = {{40, 30}, 6, 20, KORVANE_ADD_SETTINGS(HelMet), 3, 4, 1000, 6, 12};
#undef KORVANE_ADD_SETTINGS

// Unidentified items: the trials and chance of each of AC, MAC, DC, MC and SC.
struct UnknownSetting {
  int32_t TConfig::*max_limit;
  int32_t TConfig::*add_rate;
};
// The rows must keep the order of Value, as one index serves the settings, the counts and bytes 0
// to 4.
#define KORVANE_UNKNOWN_SETTINGS(X)                                                            \
  {{&C::nUnknow##X##ACAddValueMaxLimit, &C::nUnknow##X##ACAddRate},                             \
   {&C::nUnknow##X##MACAddValueMaxLimit, &C::nUnknow##X##MACAddRate},                           \
   {&C::nUnknow##X##DCAddValueMaxLimit, &C::nUnknow##X##DCAddRate},                             \
   {&C::nUnknow##X##MCAddValueMaxLimit, &C::nUnknow##X##MCAddRate},                             \
   {&C::nUnknow##X##SCAddValueMaxLimit, &C::nUnknow##X##SCAddRate}}
const UnknownSetting kUnknownHelMet[5] = KORVANE_UNKNOWN_SETTINGS(HelMet);
const UnknownSetting kUnknownRing[5] = KORVANE_UNKNOWN_SETTINGS(Ring);
const UnknownSetting kUnknownNecklace[5] = KORVANE_UNKNOWN_SETTINGS(Necklace);
#undef KORVANE_UNKNOWN_SETTINGS

// One requirement rule: when the count of a value reaches least, the requirement is kind and
// level mul x count + add.
enum Value { AC = 0, MAC = 1, DC = 2, MC = 3, SC = 4 };
// For example {AC, 5, 1, 3, 25} with an AC count of 5 asks for kind 1 at level 3 x 5 + 25 = 40.
struct NeedRule {
  Value value;
  int least;
  uint8_t kind;
  int mul;
  int add;
};

// Rolls the five values first and derives the requirement from their counts, so a better item asks
// for more. Unlike apply, it stores the bare count and has no separate chance for each value.
template <size_t N>
void upgrade_unknown(TUserItem& item, const UnknownSetting (&settings)[5], int least_sum, const NeedRule (&rules)[N]) {
  int counts[5] = {};
  int sum = 0;
  for (int i = 0; i < 5; ++i) {
    counts[i] = TItemUnit::RandomCount(Config.*(settings[i].max_limit), Config.*(settings[i].add_rate));
    if (counts[i] > 0) item.btAddValue[i] = byte_of(counts[i]);
    sum += counts[i];
  }
  const int dura = TItemUnit::RandomCount(6, 30);
  // One success already gives 2000, since the base 1000 is added only when there is any.
  if (dura > 0) add_durability(item, 1000 + 1000 * dura);
  if (chance(1, 30)) item.btAddValue[7] = 1;
  // Set on each item that passes through here, even when all five counts are 0.
  item.btAddValue[8] = 1;
  // A weak item stops here with bytes 5 and 6 untouched, so it keeps its standard requirement.
  if (sum < least_sum) return;
  // The first rule that matches wins, so the order of the table is a priority: a helmet with AC 5
  // and DC 2 gets the AC requirement.
  for (const NeedRule& r : rules) {
    if (counts[r.value] < r.least) continue;
    item.btAddValue[5] = r.kind;
    item.btAddValue[6] = byte_of(r.mul * counts[r.value] + r.add);
    return;
  }
  // No single value was high enough, so only the level is set and the kind of requirement stays
  // the standard one. A ring with DC, MC and SC of 1 each has sum 3 and asks for level 2 x 3 + 18
  // = 24.
  item.btAddValue[6] = byte_of(2 * sum + 18);
}

const NeedRule kHelMetNeeds[] = {{AC, 5, 1, 3, 25}, {DC, 2, 1, 4, 35}, {MC, 2, 2, 2, 18}, {SC, 2, 3, 2, 18}};
// Rings have no AC or MAC rule; such counts only feed the sum and so the fallback level.
const NeedRule kRingNeeds[] = {{DC, 3, 1, 3, 25}, {MC, 3, 2, 2, 18}, {SC, 3, 3, 2, 18}};
const NeedRule kNecklaceNeeds[] = {{AC, 3, 1, 3, 25}, {DC, 2, 1, 3, 30}, {MC, 2, 2, 2, 20}, {SC, 2, 3, 2, 20}};

// One line of the file: serial, item index and name. A line the saver wrote divides by tabs and
// the name is everything after the second one (it may hold blanks); any other line is cut at
// blanks and tabs.
// Why a custom name may not be given, or none.
const char* custom_name_refusal(std::string_view name) {
  if (HasControlCharacter(name)) return "it holds a control character";
  // The ground tells gold from items by this name alone: an item under it would be taken for gold.
  if (gbk_cut(name, kCustomItemNameMax) == "金币"_gbk) return "it is the gold's name";
  return nullptr;
}

// Fills out before judging it, so the caller must discard the entry on false. A negative serial or
// index rejects the line; 0 is accepted.
bool parse_name_line(const std::string& raw, TItemName& out) {
  const std::string line = Trim(raw);
  std::string serial, index, name;
  const size_t tab1 = line.find('\t');
  const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
  if (tab2 != std::string::npos) {
    serial = Trim(line.substr(0, tab1));
    index = Trim(line.substr(tab1 + 1, tab2 - tab1 - 1));
    name = line.substr(tab2 + 1);
  } else {
    const FieldRow row = cut_fields(line, " \t", 3);
    serial = row[0];
    index = row[1];
    name = row[2];
  }
  out.nMakeIndex = field_number(serial);
  out.nItemIndex = field_number(index);
  out.sItemName = std::move(name);
  return out.nMakeIndex >= 0 && out.nItemIndex >= 0;
}

}  // namespace

TItemUnit::TItemUnit() { set_custom_names(this); }

// Clears the registration whichever unit made it, so two units must not overlap in lifetime.
TItemUnit::~TItemUnit() { set_custom_names(nullptr); }

// Adds to what StdItem already holds, so it must be given a fresh copy each time; a second call on
// the same copy would count the bytes twice. A DC of 5-10 with byte 0 at 3 becomes 5-13.
void TItemUnit::GetItemAddValue(const TUserItem& UserItem, TStdItem& StdItem) {
  const uint8_t* v = UserItem.btAddValue;
  switch (StdItem.StdMode) {
    case 5:
    case 6:
      raise_max(StdItem.DC, v[0]);
      raise_max(StdItem.MC, v[1]);
      raise_max(StdItem.SC, v[2]);
      // Weapons alone raise both halves of AC and MAC: bytes 3 and 4 the low words, bytes 5 and 6
      // the high ones.
      StdItem.AC = MakeLong(word_of(LoWord(StdItem.AC) + v[3]), word_of(HiWord(StdItem.AC) + v[5]));
      StdItem.MAC = MakeLong(word_of(LoWord(StdItem.MAC) + v[4]), word_of(HiWord(StdItem.MAC) + v[6]));
      if (v[7] >= 1 && v[7] <= 10) StdItem.Source = static_cast<int8_t>(v[7]);
      if (v[10] != 0) StdItem.Reserved |= 1;
      return;
    case 10:
    case 11:
      // Dresses take the shared fold below but skip the requirement, so bytes 5 and 6 have no
      // effect on them.
      break;
    default:
      if (!has_accessory_values(StdItem.StdMode)) return;
      // Zero means no requirement of its own was rolled, and the standard one stays.
      if (v[5] != 0) StdItem.Need = v[5];
      if (v[6] != 0) StdItem.NeedLevel = v[6];
      break;
  }
  raise_max(StdItem.AC, v[0]);
  raise_max(StdItem.MAC, v[1]);
  raise_max(StdItem.DC, v[2]);
  raise_max(StdItem.MC, v[3]);
  raise_max(StdItem.SC, v[4]);
}

// Makes all n draws whatever their outcome; with n of 0 or less it draws nothing and returns 0.
int TItemUnit::RandomCount(int n, int a) {
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (Random(a) == 0) ++count;
  return count;
}

// With 3000 of 10000 left and a divisor of 30, the maximum drops by 7000 / 30 = 233 to 9767, and
// durability rises by the full 5000 to 8000.
bool TItemUnit::RepairPartly(TUserItem& UserItem) {
  constexpr int32_t kMostRestored = 5000;
  if (UserItem.Dura >= UserItem.DuraMax) return false;
  const int32_t divisor = Config.nRepairItemDecDura;
  if (divisor <= 0) {
    // The exchange lets just one caller log, even if several threads arrive together.
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      MainOutMessage("RepairItemDecDura is " + std::to_string(divisor) + ": partial repairs are refused");
    return false;
  }
  // Worked out before anything changes: a repair that restores nothing leaves the item as it was.
  const int32_t new_max = UserItem.DuraMax - (UserItem.DuraMax - UserItem.Dura) / divisor;
  const int32_t restored = std::min(kMostRestored, new_max - UserItem.Dura);
  // A divisor of 1 ends here: the new maximum equals the present durability, so nothing could be
  // restored.
  if (restored <= 0) return false;
  UserItem.DuraMax = static_cast<uint16_t>(new_max);
  UserItem.Dura = static_cast<uint16_t>(UserItem.Dura + restored);
  return true;
}

// Bytes 0, 1 and 2 raise DC, MC and SC, 5 and 6 the AC and MAC maximums, and 7 sets Source. As in
// apply, the count is drawn before its chance.
void TItemUnit::RandomUpgradeWeapon(TUserItem& item) {
  int count = RandomCount(Config.nWeaponDCAddValueMaxLimit, Config.nWeaponDCAddValueRate);
  if (chance(1, 15)) item.btAddValue[0] = byte_of(count + 1);
  count = RandomCount(12, 15);
  if (chance(1, 20)) {
    // Counts of 0 and 1 give 0 and leave the byte alone; 12 gives 4. One time in three 10 is
    // added, so the result is 1 to 4 or 11 to 14.
    const int v = (count + 1) / 3;
    if (v > 0) item.btAddValue[6] = byte_of(chance(2, 3) ? v : v + 10);
  }
  for (int b : {1, 2}) {
    count = RandomCount(12, 15);
    if (chance(1, 15)) item.btAddValue[b] = byte_of(count + 1);
  }
  count = RandomCount(12, 15);
  if (chance(1, 24)) item.btAddValue[5] = byte_of(count / 2 + 1);
  count = RandomCount(12, 12);
  if (chance(2, 3)) add_durability(item, 2000 + 2000 * count);
  count = RandomCount(12, 15);
  // Ranges from 1 to 7, inside the 1 to 10 that GetItemAddValue accepts for Source.
  if (chance(1, 10)) item.btAddValue[7] = byte_of(count / 2 + 1);
}

void TItemUnit::RandomUpgradeDress(TUserItem& item) { apply(kDress, item); }
void TItemUnit::RandomUpgradeNeckLace202124(TUserItem& item) { apply(kNeckLace202124, item); }
void TItemUnit::RandomUpgradeArmRing26(TUserItem& item) { apply(kArmRing26, item); }
void TItemUnit::RandomUpgradeNeckLace19(TUserItem& item) { apply(kNeckLace19, item); }
void TItemUnit::RandomUpgradeRing22(TUserItem& item) { apply(kRing22, item); }
void TItemUnit::RandomUpgradeRing23(TUserItem& item) { apply(kRing23, item); }
void TItemUnit::RandomUpgradeHelMet(TUserItem& item) { apply(kHelMet, item); }

void TItemUnit::RandomUpgradeUnknowHelMet(TUserItem& item) { upgrade_unknown(item, kUnknownHelMet, 3, kHelMetNeeds); }
void TItemUnit::RandomUpgradeUnknowRing(TUserItem& item) { upgrade_unknown(item, kUnknownRing, 3, kRingNeeds); }
void TItemUnit::RandomUpgradeUnknowNecklace(TUserItem& item) {
  upgrade_unknown(item, kUnknownNecklace, 2, kNecklaceNeeds);
}

// Returns the first match in list order, so an earlier entry hides a later one for the same item.
std::string TItemUnit::GetCustomItemName(int32_t nMakeIndex, int nItemIndex) const {
  ScopedLock guard(lock_);
  for (const TItemName& n : names_)
    if (n.nMakeIndex == nMakeIndex && n.nItemIndex == nItemIndex) return n.sItemName;
  return {};
}

bool TItemUnit::AddCustomNameIfNew(int32_t nMakeIndex, int nItemIndex, std::string_view sName) {
  if (const char* why = custom_name_refusal(sName)) {
    MainOutLimited("custom item name refused",
                   "custom item name refused for item " + std::to_string(nMakeIndex) + ": " + why);
    return false;
  }
  ScopedLock guard(lock_);
  // The search and the append share one lock, so two callers cannot both add a name for the same
  // item.
  for (const TItemName& n : names_)
    if (n.nMakeIndex == nMakeIndex && n.nItemIndex == nItemIndex) return false;
  // TItemName starts with the item index, the reverse of the parameter order here.
  names_.push_back({nItemIndex, nMakeIndex, gbk_cut_string(sName, kCustomItemNameMax)});
  return true;
}

bool TItemUnit::DelCustomName(int32_t nMakeIndex, int nItemIndex) {
  ScopedLock guard(lock_);
  for (auto it = names_.begin(); it != names_.end(); ++it) {
    if (it->nMakeIndex == nMakeIndex && it->nItemIndex == nItemIndex) {
      names_.erase(it);
      return true;
    }
  }
  return false;
}

std::string TItemUnit::CustomNamesPath() { return envir_file("ItemNameList.txt"); }

// Reads and checks the file without the lock, so lookups go on meanwhile. When the file cannot be
// read, the names in memory stay.
bool TItemUnit::LoadCustomNames() {
  const std::string path = CustomNamesPath();
  const auto lines = read_lines(path);
  if (!lines) {
    create_empty_list_file(path);
    return false;
  }
  std::vector<TItemName> loaded;
  for (const std::string& line : *lines) {
    TItemName entry;
    if (!parse_name_line(line, entry)) continue;
    if (const char* why = custom_name_refusal(entry.sItemName)) {
      MainOutMessage(path + ": the custom name of item " + std::to_string(entry.nMakeIndex) + " is dropped: " + why);
      continue;
    }
    loaded.push_back(std::move(entry));
  }
  ScopedLock guard(lock_);
  // Readers see either the old list or the new one. The old entries, now in loaded, are freed
  // after the guard has released the lock.
  names_.swap(loaded);
  return true;
}

// The lines are built under the lock and written after its release, so slow file access does not
// hold up name lookups.
bool TItemUnit::SaveCustomNames() const {
  std::vector<std::string> lines;
  {
    ScopedLock guard(lock_);
    lines.reserve(names_.size());
    for (const TItemName& n : names_)
      lines.push_back(std::to_string(n.nMakeIndex) + '\t' + std::to_string(n.nItemIndex) + '\t' + n.sItemName);
  }
  std::string err;
  if (write_lines(CustomNamesPath(), lines, &err)) return true;
  MainOutMessage("saving " + CustomNamesPath() + " failed: " + err);
  return false;
}

int TItemUnit::CustomNameCount() const {
  ScopedLock guard(lock_);
  return static_cast<int>(names_.size());
}

std::vector<TItemName> TItemUnit::CustomNames() const {
  ScopedLock guard(lock_);
  return names_;
}

// Putting a name first moves every other entry one place on, so places taken from an earlier
// CustomNames() copy no longer fit.
CustomNameChange TItemUnit::InsertCustomNameFirst(const TItemName& name) {
  if (custom_name_refusal(name.sItemName)) return CustomNameChange::Refused;
  ScopedLock guard(lock_);
  for (const TItemName& n : names_)
    if (n.nMakeIndex == name.nMakeIndex && n.nItemIndex == name.nItemIndex) return CustomNameChange::Taken;
  names_.insert(names_.begin(), {name.nItemIndex, name.nMakeIndex, gbk_cut_string(name.sItemName, kCustomItemNameMax)});
  return CustomNameChange::Done;
}

// The place is checked under the same lock as the change, as the list may have shrunk since the
// caller read it.
bool TItemUnit::ReplaceCustomName(size_t at, const TItemName& name) {
  if (custom_name_refusal(name.sItemName)) return false;
  ScopedLock guard(lock_);
  if (at >= names_.size()) return false;
  names_[at] = {name.nItemIndex, name.nMakeIndex, gbk_cut_string(name.sItemName, kCustomItemNameMax)};
  return true;
}

bool TItemUnit::EraseCustomName(size_t at) {
  ScopedLock guard(lock_);
  if (at >= names_.size()) return false;
  names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}
