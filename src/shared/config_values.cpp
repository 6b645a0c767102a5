#include "shared/config_values.h"

#include "shared/config.h"
#include "shared/config_rules.h"

namespace {

template <class T>
void load(ConfigFile file, std::string_view section, std::string_view key, KeyKind kind, ConfigField::Type type,
          T& value) {
  TConfigKey row;
  row.file = file;
  row.section = std::string(section);
  row.key = std::string(key);
  row.kind = kind;
  row.field = ConfigField(type, false, [&value](TConfig&) -> void* { return &value; });
  LoadConfigKey(row, Config);
}

}  // namespace

void LoadTextSetting(ConfigFile file, std::string_view section, std::string_view key, std::string& value) {
  load(file, section, key, KeyKind::Text, ConfigField::Type::Text, value);
}

void LoadIntegerSetting(ConfigFile file, std::string_view section, std::string_view key, int32_t& value) {
  load(file, section, key, KeyKind::Integer, ConfigField::Type::Int32, value);
}

void LoadFlagSetting(ConfigFile file, std::string_view section, std::string_view key, bool& value) {
  load(file, section, key, KeyKind::Flag, ConfigField::Type::Bool, value);
}
