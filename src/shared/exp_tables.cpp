/*
 * Builds the built-in experience tables for players and heroes from one short list, and fills the
 * live tables in Config from the configuration file. BuiltInExpValues computes a table, two
 * file-wide copies hold the results, and load_level_table sets each key of a section against the
 * matching copy. A value above 0 goes live as read; otherwise the built-in entry does.
 */
#include "shared/exp_tables.h"

#include <string>

#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/config_values.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

struct ListedLevel {
  int32_t player;
  int32_t hero;
};

// Levels 1 to 49; every later level has the constants below. The player's level 18 is lower
// than its neighbours, and stays so.
constexpr ListedLevel kListedLevels[] = {
    {100, 50},                  // 1
    {200, 100},                 // 2
    {300, 150},                 // 3
    {400, 200},                 // 4
    {600, 300},                 // 5
    {900, 450},                 // 6
    {1200, 600},                // 7
    {1700, 800},                // 8
    {2500, 1200},               // 9
    {6000, 3000},               // 10
    {8000, 4000},               // 11
    {10000, 5000},              // 12
    {15000, 7500},              // 13
    {30000, 15000},             // 14
    {40000, 20000},             // 15
    {50000, 25000},             // 16
    {70000, 35000},             // 17
    {10000, 50000},             // 18
    {120000, 60000},            // 19
    {140000, 70000},            // 20
    {250000, 100000},           // 21
    {300000, 150000},           // 22
    {350000, 160000},           // 23
    {400000, 200000},           // 24
    {500000, 250000},           // 25
    {700000, 350000},           // 26
    {1000000, 500000},          // 27
    {1400000, 700000},          // 28
    {1800000, 800000},          // 29
    {2000000, 1000000},         // 30
    {2400000, 1200000},         // 31
    {2800000, 1400000},         // 32
    {3200000, 1600000},         // 33
    {3600000, 1800000},         // 34
    {4000000, 2000000},         // 35
    {4800000, 2400000},         // 36
    {5600000, 2800000},         // 37
    {8200000, 4000000},         // 38
    {9000000, 4500000},         // 39
    {12000000, 6000000},        // 40
    {16000000, 8000000},        // 41
    {30000000, 15000000},       // 42
    {50000000, 25000000},       // 43
    {80000000, 40000000},       // 44
    {120000000, 60000000},      // 45
    {480000000, 240000000},     // 46
    {1000000000, 500000000},    // 47
    {1500000000, 800000000},    // 48
    {1800000000, 900000000},    // 49
};
// Covers levels 50 to 1000, 951 entries. Both values fit int32_t, which ends at 2147483647.
constexpr ListedLevel kLaterLevels = {2000000000, 1000000000};

TLevelNeedExps g_builtin_player = BuiltInExpValues(false);
TLevelNeedExps g_builtin_hero = BuiltInExpValues(true);

void load_level_table(const char* section, const TLevelNeedExps& builtin, TLevelNeedExps& live) {
  for (int level = 1; level <= kExpTableLevels; ++level) {
    const size_t i = static_cast<size_t>(level - 1);
    const std::string key = "Level" + std::to_string(level);
    const std::string text = ConfigIni.ReadString(section, key, "");
    // The default 0 folds missing, unreadable and literal 0 into one case, which the branch below
    // splits again for the message.
    const int32_t value = StrToIntDefault(text, 0);
    if (value == 0) {
      // A missing key and 0 take the built-in value by rule; any other text is damage.
      int64_t number = 0;
      // TryStrToInt64 tells damage from a plain zero: 000 parses to 0 and stays silent, while abc
      // fails to parse and 3000000000 parses to a nonzero number too large for int32_t, so both
      // are reported.
      if (!text.empty() && (!TryStrToInt64(text, number) || number != 0))
        MainOutMessage("[Config] " + key + "=" + text + " in section " + section + " of " + ConfigIni.FileName() +
                       " is not a 32-bit number; the built-in " + std::to_string(builtin[i]) + " is used" +
                       KeepDamagedCopy(ConfigIni));
      // Comes after the message, whose text calls KeepDamagedCopy, so that call runs before the
      // old text is replaced.
      ConfigIni.WriteInteger(section, key, builtin[i]);
      live[i] = builtin[i];
    } else if (value > 0) {
      live[i] = value;
    } else {
      // Nothing is written here: the negative text stays in the file, and the message comes back
      // on each load while it does.
      MainOutMessage("[Config] " + key + "=" + std::to_string(value) + " in section " + section + " of " +
                     ConfigIni.FileName() + " is below 0; the built-in " + std::to_string(builtin[i]) + " is used");
      live[i] = builtin[i];
    }
  }
}

}  // namespace

TLevelNeedExps BuiltInExpValues(bool hero) {
  TLevelNeedExps t{};
  for (size_t i = 0; i < t.size(); ++i) {
    // Index 48 is level 49, the last listed row; index 49 onward takes the shared constants.
    const ListedLevel& l = i < std::size(kListedLevels) ? kListedLevels[i] : kLaterLevels;
    t[i] = hero ? l.hero : l.player;
  }
  return t;
}

// Returns the table itself, not a copy: a reference kept by a caller shows whatever
// InitDefaultExpTables assigns later.
const TLevelNeedExps& BuiltInNeedExps() { return g_builtin_player; }
const TLevelNeedExps& BuiltInHeroNeedExps() { return g_builtin_hero; }

// Leaves the live tables in Config alone; what changes is the fallback for the next LoadExpConfig.
void InitDefaultExpTables() {
  g_builtin_player = BuiltInExpValues(false);
  g_builtin_hero = BuiltInExpValues(true);
}

// If a read raises, the settings before it are already changed and those after it keep their
// former values.
void LoadExpConfig() {
  LoadIntegerSetting(ConfigFile::Setup, "Exp", "KillMonExpMultiple", Config.nKillMonExpMultiple);
  LoadFlagSetting(ConfigFile::Setup, "Exp", "HighLevelKillMonFixExp", Config.boHighLevelKillMonFixExp);
  load_level_table("Exp", g_builtin_player, Config.NeedExps);
  load_level_table("HeroExp", g_builtin_hero, Config.HeroNeedExps);
  LoadFlagSetting(ConfigFile::Setup, "Exp", "UseFixExp", Config.boUseFixExp);
  LoadIntegerSetting(ConfigFile::Setup, "Exp", "BaseExp", Config.nBaseExp);
  LoadIntegerSetting(ConfigFile::Setup, "Exp", "AddExp", Config.nAddExp);
}
