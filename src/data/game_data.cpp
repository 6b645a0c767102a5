/*
 * Answers lookups in the item, monster and magic lists and swaps fresh lists in under RunLock.
 * Replaced item and monster lists are destroyed, so a pointer from a lookup must not be kept
 * across a reload. Replaced magics move to retired lists instead, and their addresses stay good.
 * The shared routines reach the items through a small adapter that looks at GameData on each call.
 */
#include "data/game_data.h"
#include "shared/world_lookups.h"

#include "platform/gbk.h"
#include "shared/run_lock.h"

bool GameLogGold = false;
bool GameLogHumanDie = false;
bool GameLogGameGold = false;
bool GameLogGamePoint = false;

GameDataLists* GameData = nullptr;

const TStdItem* GameDataLists::GetStdItemByIndex(int index) const {
  // Index 1 is slot 0, and an index equal to the count is the last slot.
  if (index < 1 || index > StdItemCount()) return nullptr;
  const TStdItem& item = StdItemList[static_cast<size_t>(index - 1)];
  return item.Name.empty() ? nullptr : &item;
}

const TStdItem* GameDataLists::GetStdItemByName(std::string_view name) const {
  const int index = StdItemIndexOf(name);
  return index > 0 ? &StdItemList[static_cast<size_t>(index - 1)] : nullptr;
}

// Scans from the front, so the first of several equal names wins. A miss is -1 and a hit at least
// 1, which is why GetStdItemByName tests for above 0.
int GameDataLists::StdItemIndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < StdItemList.size(); ++i)
    if (StdItemList[i].Name.view() == name) return static_cast<int>(i) + 1;
  return -1;
}

std::string GameDataLists::StdItemNameOf(int index) const {
  if (index < 1 || index > StdItemCount()) return {};
  return StdItemList[static_cast<size_t>(index - 1)].Name.str();
}

int GameDataLists::StdItemWeightOf(int index) const {
  if (index < 1 || index > StdItemCount()) return 0;
  return StdItemList[static_cast<size_t>(index - 1)].Weight;
}

void GameDataLists::ReplaceStdItems(std::vector<TStdItem> items) {
  ScopedLock guard(RunLock);
  // The old rows leave in the parameter, which outlives the guard, so they are freed after the
  // lock is released.
  StdItemList.swap(items);
}

const TMonInfo* GameDataLists::MonsterAt(int position) const {
  if (position < 0 || position >= MonsterCount()) return nullptr;
  return &MonInfoList[static_cast<size_t>(position)];
}

const TMonInfo* GameDataLists::FindMonster(std::string_view name) const {
  for (const TMonInfo& m : MonInfoList)
    if (same_text(m.sName.view(), name)) return &m;
  return nullptr;
}

void GameDataLists::ReplaceMonsters(std::vector<TMonInfo> monsters) {
  ScopedLock guard(RunLock);
  MonInfoList.swap(monsters);
}

const TMagic* GameDataLists::MagicAt(int position) const {
  if (position < 0 || position >= MagicCount()) return nullptr;
  return MagicList[static_cast<size_t>(position)].get();
}

// During a reload MagicList may be empty or half filled, so the list just retired answers. On a
// first load nothing is retired and MagicList is used.
const std::vector<std::unique_ptr<TMagic>>& GameDataLists::magic_source() const {
  return MagicReloaded && !RetiredMagicLists.empty() ? RetiredMagicLists.back() : MagicList;
}

// An empty name means a search by id. Hero magics carry the exact description tested here and
// player magics an empty one; a record with any other description is found by neither search.
const TMagic* GameDataLists::find_magic(bool hero, int id, std::string_view name) const {
  for (const auto& m : magic_source()) {
    const bool is_hero = m->Descr.view() == "英雄"_gbk;
    const bool is_player = m->Descr.empty();
    if (hero ? !is_hero : !is_player) continue;
    if (name.empty() ? m->MagId == id : same_text(m->MagName.view(), name)) return m.get();
  }
  return nullptr;
}

const TMagic* GameDataLists::FindMagic(int id) const { return find_magic(false, id, {}); }
const TMagic* GameDataLists::FindHeroMagic(int id) const { return find_magic(true, id, {}); }
const TMagic* GameDataLists::FindMagicByName(std::string_view name) const {
  // Without this test an empty name would turn into a search for id 0.
  return name.empty() ? nullptr : find_magic(false, 0, name);
}
const TMagic* GameDataLists::FindHeroMagicByName(std::string_view name) const {
  return name.empty() ? nullptr : find_magic(true, 0, name);
}

bool GameDataLists::AddMagic(const TMagic& magic) {
  // Stores its own copy at the end without looking for duplicates. find_magic returns the first
  // match, so an earlier record of the same id and kind keeps answering.
  MagicList.push_back(std::make_unique<TMagic>(magic));
  return true;
}

bool GameDataLists::DelMagic(int id) {
  for (size_t i = MagicList.size(); i-- > 0;) {
    if (MagicList[i]->MagId == id) {
      // Only the owning pointer moves, so the record keeps its address; the erase then removes the
      // emptied slot.
      DeletedMagics.push_back(std::move(MagicList[i]));
      MagicList.erase(MagicList.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

void GameDataLists::RetireMagicList() {
  if (!MagicList.empty()) {
    // Moving the outer vector leaves each TMagic where it is, and clear makes the list definitely
    // empty for the fresh rows.
    RetiredMagicLists.push_back(std::move(MagicList));
    MagicList.clear();
  }
  MagicReloaded = true;
}

void GameDataLists::EndMagicReload() {
  if (MagicReloaded && !RetiredMagicLists.empty()) {
    for (const auto& old : RetiredMagicLists.back())
      if (old->MagId >= 100) MagicList.push_back(std::make_unique<TMagic>(*old));
  }
  // Also after the first load, which retired nothing: a mark left standing would make the next
  // retired list answer for ever.
  MagicReloaded = false;
}

void GameDataLists::ReplaceMagics(std::vector<TMagic> fresh) {
  // Held over all three steps, so code that also takes RunLock does not meet the list between
  // retiring and refilling.
  ScopedLock guard(RunLock);
  RetireMagicList();
  for (const TMagic& m : fresh) MagicList.push_back(std::make_unique<TMagic>(m));
  EndMagicReload();
}

namespace {

// The shared routines' view of the standard items: whatever holder GameData points at now.
class GameDataItemLookup : public TItemLookup {
public:
  const TStdItem* GetStdItem(int index) const override { return GameData ? GameData->GetStdItemByIndex(index) : nullptr; }
  int StdItemCount() const override { return GameData ? GameData->StdItemCount() : 0; }
  std::string GetCustomItemName(int32_t serial, int index) const override { return custom_item_name(serial, index); }
};

// Static because set_item_lookup is given its address. It holds no state, so it can be installed
// before GameData is set.
const GameDataItemLookup g_item_lookup;

}  // namespace

void InstallGameDataItemLookup() { set_item_lookup(&g_item_lookup); }
