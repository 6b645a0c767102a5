/*
 * Resolves a setting reference to the row or the table that describes it. The reference's table
 * flag decides which of the two lookups can answer; the other returns null. Single keys are sought
 * in the general config keys first, then among the string keys, then in a short list kept here,
 * while tables come from a list here alone. Both local lists are built on first use and kept, so
 * pointers into them stay valid.
 */
#include "admin/page_keys.h"

#include <vector>

#include "shared/config.h"
#include "shared/exp_tables.h"
#include "shared/game_commands.h"
#include "shared/message_text_keys.h"
#include "platform/gbk.h"

namespace {

using Type = ConfigField::Type;

template <class T>
ConfigField field(Type type, T TConfig::*m) {
  // Only the member pointer is captured, so the row is tied to no one TConfig: the address is
  // worked out from the config passed in at each call.
  return {type, true, [m](TConfig& c) -> void* { return &(c.*m); }};
}

TConfigKey row(ConfigFile file, const char* section, const char* key, KeyKind kind, ConfigField f) {
  TConfigKey k;
  k.file = file;
  k.section = section;
  k.key = key;
  k.kind = kind;
  k.field = std::move(f);
  return k;
}

const std::vector<TConfigKey>& other_keys() {
  // Filled completely before the first lookup and constant afterwards; adding rows later could
  // move them and leave dangling the pointers already handed out.
  static const std::vector<TConfigKey> keys = [] {
    std::vector<TConfigKey> k;
    const ConfigFile setup = ConfigFile::Setup;
    k.push_back(row(setup, "Exp", "KillMonExpMultiple", KeyKind::Integer, field(Type::Int32, &TConfig::nKillMonExpMultiple)));
    k.push_back(row(setup, "Exp", "HighLevelKillMonFixExp", KeyKind::Flag, field(Type::Bool, &TConfig::boHighLevelKillMonFixExp)));
    k.push_back(row(setup, "Exp", "UseFixExp", KeyKind::Flag, field(Type::Bool, &TConfig::boUseFixExp)));
    k.push_back(row(setup, "Exp", "BaseExp", KeyKind::Integer, field(Type::Int32, &TConfig::nBaseExp)));
    k.push_back(row(setup, "Exp", "AddExp", KeyKind::Integer, field(Type::Int32, &TConfig::nAddExp)));
    // A character read as the first byte of its text.
    k.push_back(row(ConfigFile::Command, "Command", "GMRedMsgCmd", KeyKind::ShortText,
                    ConfigField(Type::UInt8, false, [](TConfig&) -> void* { return &GMRedMsgCmd; })));
    return k;
  }();
  return keys;
}

const std::vector<SettingTable>& tables() {
  static const std::vector<SettingTable> t = {
      {SetupTable("Exp", "Level"), kExpTableLevels, [](TConfig& c) { return c.NeedExps.data(); },
       [] { return BuiltInNeedExps().data(); }},
      {SetupTable("HeroExp", "Level"), kExpTableLevels, [](TConfig& c) { return c.HeroNeedExps.data(); },
       [] { return BuiltInHeroNeedExps().data(); }},
  };
  return t;
}

// Leaves the table flag out, so callers must test it first.
bool same_ref(const SettingRef& a, const SettingRef& b) {
  return a.file == b.file && same_text(a.section, b.section) && same_text(a.key, b.key);
}

}  // namespace

const TConfigKey* FindPageKey(const SettingRef& ref) {
  if (ref.table) return nullptr;
  if (const TConfigKey* k = FindConfigKey(ref.file, ref.section, ref.key)) return k;
  // A miss here is not final: the search goes on to the local list.
  if (ref.file == ConfigFile::String && same_text(ref.section, "String"))
    if (const TStringIniKey* k = FindStringIniKey(ref.key)) return &k->row;
  for (const TConfigKey& k : other_keys())
    if (same_ref({k.file, k.section, k.key}, ref)) return &k;
  return nullptr;
}

const SettingTable* FindSettingTable(const SettingRef& ref) {
  if (!ref.table) return nullptr;
  for (const SettingTable& t : tables())
    if (same_ref(t.ref, ref)) return &t;
  return nullptr;
}
