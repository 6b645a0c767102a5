// The player exports. Each player handle is checked against the live actors first.
#include <cstdint>

#include "korvane/plugin.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"

using plug_exports::guarded;
using plug_exports::guarded_void;
using plug_exports::live_player;
using plug_exports::prefixed;

namespace {

constexpr int32_t kTickStamps = static_cast<int32_t>(sizeof(TPlayObject::PlayObjectTicks) / sizeof(uint32_t));
static_assert(kTickStamps == 100);

}  // namespace

extern "C" {

uint32_t* TPlayObject_GetPlayObjectTick(TPlayObject* PlayObject, int32_t nCount) {
  return guarded<uint32_t*>("TPlayObject_GetPlayObjectTick", nullptr, [&]() -> uint32_t* {
    TPlayObject* player = live_player(PlayObject);
    if (!player || nCount < 0 || nCount >= kTickStamps) return nullptr;
    return &player->PlayObjectTicks[nCount];
  });
}
void TPlayObject_SetPlayObjectTick(TPlayObject* PlayObject, int32_t nCount) {
  guarded_void("TPlayObject_SetPlayObjectTick", [&] {
    TPlayObject* player = live_player(PlayObject);
    if (!player || nCount < 0 || nCount >= kTickStamps) return;
    player->PlayObjectTicks[nCount] = static_cast<uint32_t>(GetTickCount());
  });
}
// The storage password goes to the module (trusted local code) and is never logged.
const char* TPlayObject_sBankPassword(TPlayObject* PlayObject) {
  static char buffer[256];
  return guarded<const char*>("TPlayObject_sBankPassword", nullptr, [&]() -> const char* {
    TPlayObject* player = live_player(PlayObject);
    return player ? prefixed(buffer, player->sBankPassword.view(), 7) : nullptr;
  });
}
void TPlayObject_SetBankPassword(TPlayObject* PlayObject, const char* sPassword) {
  guarded_void("TPlayObject_SetBankPassword", [&] {
    TPlayObject* player = live_player(PlayObject);
    if (player && sPassword) player->sBankPassword = std::string_view(sPassword);
  });
}
void TPlayObject_wClientType(TPlayObject*) {}
void TPlayObject_nBankGold(TPlayObject*) {}

}  // extern "C"
