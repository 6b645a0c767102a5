/*
 * Keeps three pointers to installed lookups and answers item and name queries through them. The
 * pointers are atomic and not owned, so an installed object must outlive the calls that use it.
 * Each query loads its pointer once and tests that copy, so an uninstall in between cannot turn it
 * into nullptr.
 */
#include "shared/world_lookups.h"

#include <atomic>

namespace {
std::atomic<const TItemLookup*> g_items{nullptr};
std::atomic<const TEngineLookup*> g_engine{nullptr};
std::atomic<const TCustomNames*> g_custom_names{nullptr};
}  // namespace

void set_item_lookup(const TItemLookup* lookup) { g_items.store(lookup); }
const TItemLookup* item_lookup() { return g_items.load(); }
void set_engine_lookup(const TEngineLookup* lookup) { g_engine.store(lookup); }
const TEngineLookup* engine_lookup() { return g_engine.load(); }

void set_custom_names(const TCustomNames* names) { g_custom_names.store(names); }

std::string custom_item_name(int32_t serial, int index) {
  const TCustomNames* names = g_custom_names.load();
  return names ? names->GetCustomItemName(serial, index) : std::string();
}

const TStdItem* find_std_item(int index) {
  const TItemLookup* items = item_lookup();
  return items ? items->GetStdItem(index) : nullptr;
}

std::string shown_item_name(const TUserItem& item) {
  const TItemLookup* items = item_lookup();
  if (!items) return {};
  // A marked item without a registered name falls through to its standard name.
  if (item.btAddValue[13] == 1) {
    std::string custom = items->GetCustomItemName(item.MakeIndex, item.wStdIdx);
    if (!custom.empty()) return custom;
  }
  const TStdItem* std_item = items->GetStdItem(item.wStdIdx);
  return std_item ? std_item->Name.str() : std::string();
}

std::string unbind_item_name(int32_t shape) {
  const TEngineLookup* engine = engine_lookup();
  if (!engine) return {};
  // The name has to be returned by value: entry belongs to the temporary copy, which dies with the
  // loop.
  for (const TUnbindEntry& entry : engine->UnbindList())
    if (entry.nNumber == shape) return entry.sItemName;
  return {};
}
