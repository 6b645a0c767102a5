#pragma once
// The standard-item, magic and monster lists that the table loaders fill. The world engine takes
// this holder over; until then it stands alone. A reload builds a complete fresh list and swaps
// it in under RunLock, so no reader ever sees a half-filled list, and every lookup by index
// checks the range.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/magic.h"
#include "data/mon_info.h"
#include "shared/items.h"

class GameDataLists {
public:
  // Standard items, addressed by a 1-based index (0 means no item).
  int StdItemCount() const { return static_cast<int>(StdItemList.size()); }
  // Nil outside 1 .. count, and for a record whose name is empty.
  const TStdItem* GetStdItemByIndex(int index) const;
  const TStdItem* GetStdItemByName(std::string_view name) const;
  // The 1-based index, or -1 for an empty name or no match. Names compare exactly.
  int StdItemIndexOf(std::string_view name) const;
  std::string StdItemNameOf(int index) const;
  int StdItemWeightOf(int index) const;
  void ReplaceStdItems(std::vector<TStdItem> items);

  // Monster templates, in table order (0-based positions).
  int MonsterCount() const { return static_cast<int>(MonInfoList.size()); }
  const TMonInfo* MonsterAt(int position) const;
  // Names compare without regard to case.
  const TMonInfo* FindMonster(std::string_view name) const;
  void ReplaceMonsters(std::vector<TMonInfo> monsters);

  // Magics. While a reload is marked and a retired list exists, lookups read the newest retired
  // list.
  int MagicCount() const { return static_cast<int>(MagicList.size()); }
  const TMagic* MagicAt(int position) const;
  const TMagic* FindMagic(int id) const;
  const TMagic* FindHeroMagic(int id) const;
  const TMagic* FindMagicByName(std::string_view name) const;
  const TMagic* FindHeroMagicByName(std::string_view name) const;
  bool AddMagic(const TMagic& magic);
  // Takes the last record of the id out of the list; learned magics may still point at it, so
  // it is kept (retired) until shut-down, as a reload keeps the list it replaces.
  bool DelMagic(int id);
  // Moves a non-empty current list to the retired lists (learned magics keep pointing into it)
  // and marks a reload as running. The retired lists are kept until shut-down.
  void RetireMagicList();
  // The end of a reload: copies of the plug-in magics (id 100 and above) of the newest retired
  // list follow the fresh rows, and the mark is cleared, so MagicList answers again.
  void EndMagicReload();
  // A reload that succeeded, under RunLock: the old list retired, the fresh rows as the list,
  // then the end of the reload.
  void ReplaceMagics(std::vector<TMagic> fresh);

  std::vector<TStdItem> StdItemList;
  std::vector<TMonInfo> MonInfoList;
  std::vector<std::unique_ptr<TMagic>> MagicList;
  std::vector<std::vector<std::unique_ptr<TMagic>>> RetiredMagicLists;
  std::vector<std::unique_ptr<TMagic>> DeletedMagics;  // taken out by DelMagic
  bool MagicReloaded = false;

private:
  const std::vector<std::unique_ptr<TMagic>>& magic_source() const;
  const TMagic* find_magic(bool hero, int id, std::string_view name) const;
};

// Whether gold, the player-death event and the two extra currencies are written to the game
// log; set after every load of the standard items.
extern bool GameLogGold;
extern bool GameLogHumanDie;
extern bool GameLogGameGold;
extern bool GameLogGamePoint;

// The process-wide holder; created by start-up (and by tests that need it).
extern GameDataLists* GameData;

// Lets the shared routines (storage, market, shown names) find standard items in GameData.
void InstallGameDataItemLookup();
