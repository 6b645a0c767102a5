#pragma once
// What the shared routines read from subsystems built on top of them: the standard-item table
// and the custom item names, and the world engine's loaded lists. Those subsystems install an
// implementation at start-up; until then (and in tests that install none) every lookup finds
// nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/items.h"

class TStringList;
class TSStringList;

class TItemLookup {
public:
  virtual ~TItemLookup() = default;
  // The standard item of a 1-based index, or nullptr.
  virtual const TStdItem* GetStdItem(int index) const = 0;
  virtual int StdItemCount() const = 0;
  // The custom name registered for an item (serial and standard-item index), or empty.
  virtual std::string GetCustomItemName(int32_t serial, int index) const = 0;
};

// One start point as the routines hand it out.
struct TStartPointPos {
  std::string sMapName;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nSafeRange = 0;      // the ring of safe-zone events around the point
  int32_t nSafeEventType = 0;  // 0: no ring
};

// One administrator line of the world engine's list.
struct TAdminEntry {
  int32_t nLv = 0;
  std::string sChrName;
  std::string sIPaddr;  // empty: the name alone
};

// One entry of the unbind list: item name and its number.
struct TUnbindEntry {
  std::string sItemName;
  int32_t nNumber = 0;
};

class TEngineLookup {
public:
  virtual ~TEngineLookup() = default;
  // The make-item list: made item name, with a string list of materials attached; or nullptr.
  virtual const TStringList* MakeItemList() const = 0;
  // The start point at a 0-based index; false outside the list.
  virtual bool StartPointAt(int index, TStartPointPos& out) const = 0;
  // The ranking list of a kind, or nullptr: 0 players by level, 1 to 3 by job, 4 masters by
  // their graduated apprentices, 5 heroes by level, 6 to 8 by job. Called with RankingLock held.
  virtual TSStringList* RankingList(int kind) const = 0;
  // A copy of the administrator list, taken under its own lock.
  virtual std::vector<TAdminEntry> AdminList() const = 0;
  // A copy of the unbind list in file order.
  virtual std::vector<TUnbindEntry> UnbindList() const = 0;
};

// The names players gave to items, kept by the item unit.
class TCustomNames {
public:
  virtual ~TCustomNames() = default;
  // The custom name of an item (serial and standard-item index), or empty.
  virtual std::string GetCustomItemName(int32_t serial, int index) const = 0;
};

// nullptr uninstalls.
void set_custom_names(const TCustomNames* names);
// The installed list's name, or empty without one.
std::string custom_item_name(int32_t serial, int index);
void set_item_lookup(const TItemLookup* lookup);
const TItemLookup* item_lookup();
void set_engine_lookup(const TEngineLookup* lookup);
const TEngineLookup* engine_lookup();

// Shortcuts that tolerate a missing lookup.
const TStdItem* find_std_item(int index);
// The name an item is shown under: its custom name when it carries the custom-name mark and one
// is registered, else its standard item's name; empty when neither exists.
std::string shown_item_name(const TUserItem& item);
// The name of the items a bundle of the shape opens into (the unbind list's first entry of that
// number); empty when there is none.
std::string unbind_item_name(int32_t shape);
