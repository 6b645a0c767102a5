#pragma once
// The item unit: the random upgrades a new item gets, the fold of an item's 14 added-value
// bytes into a copy of its standard item, and the names players give to items (kept in
// ItemNameList.txt of the Envir directory).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lock.h"
#include "shared/items.h"
#include "shared/world_lookups.h"

// One custom item name.
struct TItemName {
  int32_t nItemIndex = 0;  // standard-item index of the item
  int32_t nMakeIndex = 0;  // the item's serial
  std::string sItemName;
};

// What an edit of the custom names did.
enum class CustomNameChange : uint8_t { Done, Taken, Refused };

// The longest custom name kept, in bytes; every place that shows one shows at most this much.
inline constexpr size_t kCustomItemNameMax = 14;

class TItemUnit : public TCustomNames {
public:
  // While it exists, the unit answers the shared routines' custom-name lookups.
  TItemUnit();
  ~TItemUnit() override;
  TItemUnit(const TItemUnit&) = delete;
  TItemUnit& operator=(const TItemUnit&) = delete;

  // Lays the item's added values over a copy of its standard item, by the item's kind.
  static void GetItemAddValue(const TUserItem& UserItem, TStdItem& StdItem);
  // The number of successes in n trials of chance 1 in a.
  static int RandomCount(int n, int a);
  // The partial repair of a worn-down item (the repair waters): its maximum durability loses
  // (maximum - durability) div RepairItemDecDura, then its durability rises toward the new
  // maximum by at most 5000. False, and the item unchanged, when it is not worn down, when
  // nothing would be restored, or while RepairItemDecDura is not positive (logged once).
  static bool RepairPartly(TUserItem& UserItem);

  // The random upgrades of a new item, by kind: weapons 5 and 6, dresses 10 and 11, necklaces
  // 20, 21 and 24, arm rings 26, necklaces 19, rings 22 and 23, helmets 15.
  static void RandomUpgradeWeapon(TUserItem& UserItem);
  static void RandomUpgradeDress(TUserItem& UserItem);
  static void RandomUpgradeNeckLace202124(TUserItem& UserItem);
  static void RandomUpgradeArmRing26(TUserItem& UserItem);
  static void RandomUpgradeNeckLace19(TUserItem& UserItem);
  static void RandomUpgradeRing22(TUserItem& UserItem);
  static void RandomUpgradeRing23(TUserItem& UserItem);
  static void RandomUpgradeHelMet(TUserItem& UserItem);
  // Unidentified items: hidden values and the requirement they imply.
  static void RandomUpgradeUnknowHelMet(TUserItem& UserItem);
  static void RandomUpgradeUnknowRing(TUserItem& UserItem);
  static void RandomUpgradeUnknowNecklace(TUserItem& UserItem);

  // The custom name of an item, or empty; under the list lock.
  std::string GetCustomItemName(int32_t nMakeIndex, int nItemIndex) const override;
  // Adds a name unless the item has one (false). Names come from players: one holding a control
  // character (it would split the line or its fields in the file) or the gold's name is refused,
  // and a long one is cut to kCustomItemNameMax bytes at a character boundary.
  bool AddCustomNameIfNew(int32_t nMakeIndex, int nItemIndex, std::string_view sName);
  bool DelCustomName(int32_t nMakeIndex, int nItemIndex);
  // Replaces the list by the file's entries; a missing file is created empty (false).
  bool LoadCustomNames();
  // Serial, tab, item index, tab, name; one entry a line, the file replaced whole.
  bool SaveCustomNames() const;
  int CustomNameCount() const;
  // The names in list order, copied under the lock.
  std::vector<TItemName> CustomNames() const;
  // The list editor's changes: a name put first unless the item has one (Taken); one replaced
  // or removed by its place (false past the list). A name is held as AddCustomNameIfNew holds
  // it, and refused (Refused, false) where it would be.
  CustomNameChange InsertCustomNameFirst(const TItemName& name);
  bool ReplaceCustomName(size_t at, const TItemName& name);
  bool EraseCustomName(size_t at);

  static std::string CustomNamesPath();

private:
  mutable TCriticalSection lock_;
  std::vector<TItemName> names_;
};

// The process-wide unit; created by start-up after the map manager.
extern TItemUnit* ItemUnit;
