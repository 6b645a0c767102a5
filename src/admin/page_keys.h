#pragma once
// Where the configuration pages find the settings they edit and write: the configuration key
// table first, then the keys read outside it (the texts of String.ini; the keys of section Exp
// that are read with the level tables; the broadcast command character of Command.ini, a
// one-byte setting written as a one-character text), and the numbered level tables.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "admin/config_page_schema.h"

struct TConfig;

// A table of numbered settings (key stem + number from 1), 32 bits each, with the built-in
// table its plans start from.
struct SettingTable {
  SettingRef ref;
  size_t count = 0;
  std::function<int32_t*(TConfig&)> entries;
  std::function<const int32_t*()> builtin;
};

// The row of a key, or null.
const TConfigKey* FindPageKey(const SettingRef& ref);
// The table a table reference names, or null.
const SettingTable* FindSettingTable(const SettingRef& ref);
