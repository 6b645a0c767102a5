#pragma once
// The rules of config_rules.h for settings that live outside the key table (the command table,
// the experience settings read beside the level tables, texts read on their own): the value is
// the current setting, and holds what the rule leaves in it. Each may raise EIniFileException.
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/config_keys.h"

// Text: empty (missing, or nothing after "=") writes the current text.
void LoadTextSetting(ConfigFile file, std::string_view section, std::string_view key, std::string& value);
// Integer: negative (missing, no integer, or below 0) writes the current value.
void LoadIntegerSetting(ConfigFile file, std::string_view section, std::string_view key, int32_t& value);
// Flag: as an integer; missing writes "1" or "0"; any value but 0 is true.
void LoadFlagSetting(ConfigFile file, std::string_view section, std::string_view key, bool& value);
