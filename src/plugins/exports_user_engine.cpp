// The world engine's exports.
#include "engine/user_engine.h"
#include "korvane/plugin.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"

using plug_exports::guarded;

extern "C" {

TUserEngine* TUserEngine_GetUserEngine(void) {
  return guarded<TUserEngine*>("TUserEngine_GetUserEngine", nullptr, [] { return UserEngine; });
}
TPlayObject* TUserEngine_GetPlayObject(const char* sName) {
  return guarded<TPlayObject*>("TUserEngine_GetPlayObject", nullptr, [&]() -> TPlayObject* {
    return UserEngine && sName ? UserEngine->GetPlayObject(sName) : nullptr;
  });
}
int32_t TUserEngine_GetPlayObjectCount(void) {
  return guarded<int32_t>("TUserEngine_GetPlayObjectCount", 0, [] { return UserEngine ? UserEngine->GetPlayObjectCount() : 0; });
}
int32_t TUserEngine_GetLoadPlayCount(void) {
  return guarded<int32_t>("TUserEngine_GetLoadPlayCount", 0, [] { return UserEngine ? UserEngine->GetLoadPlayCount() : 0; });
}

}  // extern "C"
