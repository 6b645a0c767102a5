// The world engine's exports.
#include "engine/user_engine.h"
#include "korvane/plugin.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"

using plug_exports::guarded;

extern "C" {

// The pointer is handed out as it stands and is null while no world engine exists, so the module
// has to test it.
TUserEngine* TUserEngine_GetUserEngine(void) {
  return guarded<TUserEngine*>("TUserEngine_GetUserEngine", nullptr, [] { return UserEngine; });
}
// The engine and the name are both tested before the lookup, so nullptr may mean no engine, no
// name or no such player.
TPlayObject* TUserEngine_GetPlayObject(const char* sName) {
  return guarded<TPlayObject*>("TUserEngine_GetPlayObject", nullptr, [&]() -> TPlayObject* {
    return UserEngine && sName ? UserEngine->GetPlayObject(sName) : nullptr;
  });
}
// A 0 may mean an empty world or no engine at all.
int32_t TUserEngine_GetPlayObjectCount(void) {
  return guarded<int32_t>("TUserEngine_GetPlayObjectCount", 0, [] { return UserEngine ? UserEngine->GetPlayObjectCount() : 0; });
}
int32_t TUserEngine_GetLoadPlayCount(void) {
  return guarded<int32_t>("TUserEngine_GetLoadPlayCount", 0, [] { return UserEngine ? UserEngine->GetLoadPlayCount() : 0; });
}

// The record is handed out as const: a module may read it but not change it through this pointer.
const TStdItem* TUserEngine_GetStdItemByName(const char* sItemName) {
  return guarded<const TStdItem*>("TUserEngine_GetStdItemByName", nullptr, [&]() -> const TStdItem* {
    return UserEngine && sItemName ? UserEngine->GetStdItemByName(sItemName) : nullptr;
  });
}
// The index is not checked here; GetStdItemByIndex decides what a number outside the table gives.
const TStdItem* TUserEngine_GetStdItemByIndex(int32_t nIndex) {
  return guarded<const TStdItem*>("TUserEngine_GetStdItemByIndex", nullptr, [&]() -> const TStdItem* {
    return UserEngine ? UserEngine->GetStdItemByIndex(nIndex) : nullptr;
  });
}

}  // extern "C"
