#include "shared/config.h"

#include "platform/edition.h"
#include "shared/config_keys.h"

TConfig::TConfig() { ApplyConfigDefaults(*this, Edition()); }

int32_t ServerIndex = 0;
int32_t HumLimit = 0, MonLimit = 0, ZenLimit = 0, NpcLimit = 0, SocLimit = 0, DecLimit = 0;
int32_t SocCheckTimeOut = 0;
bool MinimizeOnStart = false;
std::string DBName;
std::atomic<bool> FilterTextEnabled{true};

TConfig Config;

namespace {
// After DBName and the other stand-alone settings of this file exist.
const bool g_standalone_defaults = (ApplyStandaloneDefaults(Edition()), true);
}  // namespace

void ResetConfigToDefaults() {
  Config = TConfig();
  ApplyStandaloneDefaults(Edition());
}
