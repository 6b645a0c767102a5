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

// The count is worked out from the array itself (400 bytes over 4 gives 100), so the range checks
// in the two tick exports follow the field's declaration and accept indexes 0 to 99.
constexpr int32_t kTickStamps = static_cast<int32_t>(sizeof(TPlayObject::PlayObjectTicks) / sizeof(uint32_t));
// Modules are built apart from the server, so a change in the array's length must stop the build
// here.
static_assert(kTickStamps == 100);

}  // namespace

// A field's address: the field's type is the export's, so a changed field does not compile.
#define KORVANE_PLAYER_FIELD_EXPORT(field, export_name)                                                \
  extern "C" auto TPlayObject_##export_name(TPlayObject* PlayObject)->decltype(&PlayObject->field) {  \
    using Result = decltype(&PlayObject->field);                                                      \
    return guarded<Result>("TPlayObject_" #export_name, nullptr, [&]() -> Result {                   \
      TPlayObject* player = live_player(PlayObject);                                                  \
      return player ? &player->field : nullptr;                                                       \
    });                                                                                               \
  }
#define KORVANE_PLAYER_FIELD(field) KORVANE_PLAYER_FIELD_EXPORT(field, field)

// Each use defines a function that hands out the address of the field inside the live player, so a
// module reads and writes it in place. The address is good only while that player exists.
// nClientFlag is exported under two names, and both give the same address.
KORVANE_PLAYER_FIELD(boAllowGroup)
KORVANE_PLAYER_FIELD(boAllowGuild)
KORVANE_PLAYER_FIELD(nHungerStatus)
KORVANE_PLAYER_FIELD(boAllowGuildReCall)
KORVANE_PLAYER_FIELD(wGroupRcallTime)
KORVANE_PLAYER_FIELD(boAllowGroupReCall)
KORVANE_PLAYER_FIELD(GroupMembersList)
KORVANE_PLAYER_FIELD(boHearWhisper)
KORVANE_PLAYER_FIELD(boBanShout)
KORVANE_PLAYER_FIELD(boBanGuildChat)
KORVANE_PLAYER_FIELD(boAllowDeal)
KORVANE_PLAYER_FIELD(nSoftVersionDate)
KORVANE_PLAYER_FIELD(nSoftVersionDateEx)
KORVANE_PLAYER_FIELD(dLogonTime)
KORVANE_PLAYER_FIELD(dwLogonTick)
KORVANE_PLAYER_FIELD(nMemberType)
KORVANE_PLAYER_FIELD(nMemberLevel)
KORVANE_PLAYER_FIELD(nGameGold)
KORVANE_PLAYER_FIELD(nGamePoint)
KORVANE_PLAYER_FIELD(nPayMentPoint)
KORVANE_PLAYER_FIELD(nClientFlag)
KORVANE_PLAYER_FIELD_EXPORT(nClientFlag, nClientFlagMode)
KORVANE_PLAYER_FIELD(nSelectID)
KORVANE_PLAYER_FIELD(dwClientTick)

extern "C" {

// The pointer leads to the player's own items, not to a copy, so a write through it changes the
// player. No length goes with it; the caller has to keep within the array.
TUserItem* TPlayObject_PlayUseItems(TPlayObject* PlayObject) {
  return guarded<TUserItem*>("TPlayObject_PlayUseItems", nullptr, [&]() -> TUserItem* {
    TPlayObject* player = live_player(PlayObject);
    return player ? player->UseItems : nullptr;
  });
}
// The raw pointer keeps nothing alive, so a module should ask again instead of storing it.
TBaseObject* TPlayObject_GroupOwner(TPlayObject* PlayObject) {
  return guarded<TBaseObject*>("TPlayObject_GroupOwner", nullptr, [&]() -> TBaseObject* {
    TPlayObject* player = live_player(PlayObject);
    return player ? player->GroupOwner.get() : nullptr;
  });
}

// nCount is an index, not a count: 99 gives the last stamp, while 100 or -1 gives nullptr.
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
    // The stamp is 32 bits wide and wraps, so an age should be taken by unsigned subtraction: with
    // a stamp of 4294967290 and a clock of 4, clock minus stamp is still 10.
    player->PlayObjectTicks[nCount] = static_cast<uint32_t>(GetTickCount());
  });
}
// The storage password goes to the module (trusted local code) and is never logged.
const char* TPlayObject_sBankPassword(TPlayObject* PlayObject) {
  // One buffer serves the calls for all players, so a module must copy the text before it asks
  // again.
  static char buffer[256];
  return guarded<const char*>("TPlayObject_sBankPassword", nullptr, [&]() -> const char* {
    TPlayObject* player = live_player(PlayObject);
    return player ? prefixed(buffer, player->sBankPassword.view(), 7) : nullptr;
  });
}
void TPlayObject_SetBankPassword(TPlayObject* PlayObject, const char* sPassword) {
  guarded_void("TPlayObject_SetBankPassword", [&] {
    TPlayObject* player = live_player(PlayObject);
    // The view is measured up to the terminating zero, so the text must have one. A null pointer
    // or a stale player leaves the stored password as it was.
    if (player && sPassword) player->sBankPassword = std::string_view(sPassword);
  });
}
void TPlayObject_wClientType(TPlayObject*) {}
void TPlayObject_nBankGold(TPlayObject*) {}

}  // extern "C"
