// The player operations exported to modules: made and freed, client messages, the bag, the
// pending input dialogue and the currencies. Each player handle (and a target creature) is checked
// against the live actors first; one that names none gives the empty result.
#include <cstdint>
#include <string_view>

#include "korvane/plugin.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"
#include "shared/items.h"

using plug_exports::Created;
using plug_exports::guarded;
using plug_exports::on_player;
using plug_exports::on_player_void;
using plug_exports::text_of;
using plug_exports::guarded_void;
using plug_exports::live_actor;
using plug_exports::live_player;

extern "C" {

// The new player belongs to the module, which gives it back through TPlayObject_Free. The note
// made here is what that function later looks for.
TPlayObject* TPlayObject_Create(void) {
  return guarded<TPlayObject*>("TPlayObject_Create", nullptr, [] {
    auto* player = new TPlayObject();
    plug_exports::note_created(player, Created::Player);
    return player;
  });
}

void TPlayObject_Free(TPlayObject* PlayObject) {
  guarded_void("TPlayObject_Free", [&] {
    TPlayObject* player = live_player(PlayObject);
    // The player must be live, made by TPlayObject_Create and on no map. The second test keeps a
    // module from deleting a player the server itself made, the third from deleting one that a map
    // may still refer to.
    if (!player || !plug_exports::was_created(player, Created::Player) || player->PEnvir) {
      plug_exports::log_refused("TPlayObject_Free", "not a player of TPlayObject_Create, or one on a map");
      return;
    }
    // The note goes before the object does: the allocator may give the same address to a later
    // object, which must not pass for one a module created.
    plug_exports::forget_created(player);
    delete player;
  });
}

// on_player_void looks the handle up and runs the lambda with the live player, so the body needs
// no null test for it. DefMsg is handed on as it came, null included.
void TPlayObject_SendSocket(TPlayObject* PlayObject, const TDefMessage* DefMsg, const char* sMsg) {
  on_player_void("TPlayObject_SendSocket", PlayObject,
                 [&](TPlayObject& player) { player.SendSocket(DefMsg, text_of(sMsg)); });
}

void TPlayObject_SendDefMessage(TPlayObject* PlayObject, uint16_t wIdent, int32_t nRecog, uint16_t nParam,
                                uint16_t nTag, uint16_t nSeries, const char* sMsg) {
  on_player_void("TPlayObject_SendDefMessage", PlayObject, [&](TPlayObject& player) {
    // The header values go on unchanged and in the same order; only the text is converted, by
    // text_of.
    player.SendDefMessage(wIdent, nRecog, nParam, nTag, nSeries, text_of(sMsg));
  });
}

void TPlayObject_SendAddItem(TPlayObject* PlayObject, const TUserItem* UserItem) {
  on_player_void("TPlayObject_SendAddItem", PlayObject, [&](TPlayObject& player) {
    // The wrapper checks the player but knows nothing of the item, so a null item is dropped here
    // and no message is sent.
    if (UserItem) player.SendAddItem(UserItem);
  });
}

void TPlayObject_SendDelItem(TPlayObject* PlayObject, const TUserItem* UserItem) {
  on_player_void("TPlayObject_SendDelItem", PlayObject, [&](TPlayObject& player) {
    // As in TPlayObject_SendAddItem, a null item ends the call without a message.
    if (UserItem) player.SendDelItem(UserItem);
  });
}

// There are two handles to check: on_player takes the player and live_actor the target. A stale
// target answers 0, the same as one that is not near, and the test comes first so that
// CretInNearXY is not given a null.
uint8_t TPlayObject_TargetInNearXY(TPlayObject* PlayObject, TBaseObject* Target, int32_t nX, int32_t nY) {
  return on_player<uint8_t>("TPlayObject_TargetInNearXY", PlayObject, 0, [&](TPlayObject& player) -> uint8_t {
    TBaseObject* target = live_actor(Target);
    return target && player.CretInNearXY(target, nX, nY) ? 1 : 0;
  });
}

// The bool is turned into exactly 1 or 0 for the C interface; 0 also stands for a stale player.
uint8_t TPlayObject_IsEnoughBag(TPlayObject* PlayObject) {
  return on_player<uint8_t>("TPlayObject_IsEnoughBag", PlayObject, 0,
                            [](TPlayObject& player) -> uint8_t { return player.IsEnoughBag() ? 1 : 0; });
}

void TPlayObject_SetUserInPutInteger(TPlayObject* PlayObject, int32_t nData) {
  on_player_void("TPlayObject_SetUserInPutInteger", PlayObject,
                 [&](TPlayObject& player) { player.nUserInPutInteger = nData; });
}

// The text is copied into the player, so the module may release its buffer as soon as the call
// returns.
void TPlayObject_SetUserInPutString(TPlayObject* PlayObject, const char* sData) {
  on_player_void("TPlayObject_SetUserInPutString", PlayObject,
                 [&](TPlayObject& player) { player.sUserInPutString = std::string(text_of(sData)); });
}

// The amount goes to the player unchanged, sign included, so its limits are up to IncGold. An
// answer of 0 means either that IncGold refused or that the handle named no live player.
uint8_t TPlayObject_IncGold(TPlayObject* PlayObject, int32_t nGold) {
  return on_player<uint8_t>("TPlayObject_IncGold", PlayObject, 0,
                            [&](TPlayObject& player) -> uint8_t { return player.IncGold(nGold) ? 1 : 0; });
}

// This one reports nothing back; a module that needs the balance can read it through
// TPlayObject_nGameGold.
void TPlayObject_IncGameGold(TPlayObject* PlayObject, int32_t nGameGold) {
  on_player_void("TPlayObject_IncGameGold", PlayObject, [&](TPlayObject& player) { player.IncGameGold(nGameGold); });
}

void TPlayObject_IncGamePoint(TPlayObject* PlayObject, int32_t nGamePoint) {
  on_player_void("TPlayObject_IncGamePoint", PlayObject,
                 [&](TPlayObject& player) { player.IncGamePoint(nGamePoint); });
}

// A module that sells something should hand it over only on a 1, since 0 covers both a refusal by
// DecGold and a stale player.
uint8_t TPlayObject_DecGold(TPlayObject* PlayObject, int32_t nGold) {
  return on_player<uint8_t>("TPlayObject_DecGold", PlayObject, 0,
                            [&](TPlayObject& player) -> uint8_t { return player.DecGold(nGold) ? 1 : 0; });
}

void TPlayObject_DecGameGold(TPlayObject* PlayObject, int32_t nGameGold) {
  on_player_void("TPlayObject_DecGameGold", PlayObject, [&](TPlayObject& player) { player.DecGameGold(nGameGold); });
}

// Like the other game currency calls it has no result, so a stale player and a completed call look
// alike to the module.
void TPlayObject_DecGamePoint(TPlayObject* PlayObject, int32_t nGamePoint) {
  on_player_void("TPlayObject_DecGamePoint", PlayObject,
                 [&](TPlayObject& player) { player.DecGamePoint(nGamePoint); });
}

}  // extern "C"
