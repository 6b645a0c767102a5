// The world's exports beyond the player lookups: the world engine's own making and freeing, its
// player lists, the item and magic tables, the maps, the guilds' rank lists, the added values of
// an item and the gate's close of a session. Map and guild handles are checked against the map
// manager's and the guild registry's lists.
#include <cstdint>
#include <string_view>
#include <vector>

#include "actors/base_object.h"
#include "actors/item_unit.h"
#include "data/game_data.h"
#include "data/magic.h"
#include "engine/user_engine.h"
#include "gate/run_socket.h"
#include "guilds/guild.h"
#include "korvane/plugin.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "plugins/export_guard.h"
#include "shared/identity.h"
#include "shared/items.h"

using plug_exports::Created;
using plug_exports::guarded;
using plug_exports::guarded_void;

namespace {

// A live creature has learned the magic of that id.
bool magic_learned_by_a_live_actor(int32_t nMagIdx) {
  // The registry holds untyped pointers, and dynamic_cast cannot start from void*, so each goes to
  // MapActor first. The dynamic_cast then drops the map actors that are not creatures and so have
  // no magic list.
  for (void* object : Identities().Objects(ObjectKind::Actor)) {
    const auto* actor = dynamic_cast<const TBaseObject*>(static_cast<MapActor*>(object));
    if (!actor) continue;
    for (int i = 0; i < actor->MagicList.Count(); ++i) {
      const TUserMagic* learned = actor->MagicList[i];
      // The id is looked for both in the learned record and in the magic it points to. A record
      // with wMagIdx 5 whose MagicInfo has MagId 12 therefore blocks the deletion of 5 and of 12.
      if (learned && (learned->wMagIdx == nMagIdx || (learned->MagicInfo && learned->MagicInfo->MagId == nMagIdx)))
        return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

TUserEngine* TUserEngine_Create(void) {
  return guarded<TUserEngine*>("TUserEngine_Create", nullptr, []() -> TUserEngine* {
    // A second world engine would install itself as the world's lookups and ports.
    if (UserEngine) {
      plug_exports::log_refused("TUserEngine_Create", "the world engine runs");
      return nullptr;
    }
    auto* engine = new TUserEngine();
    // The note marks this engine as a module's own, and TUserEngine_Free deletes no engine without
    // it.
    plug_exports::note_created(engine, Created::WorldEngine);
    return engine;
  });
}

void TUserEngine_Free(TUserEngine* Engine) {
  guarded_void("TUserEngine_Free", [&] {
    // The running engine is refused even if it carries the note, because the rest of the server
    // works through that pointer.
    if (!Engine || Engine == UserEngine || !plug_exports::was_created(Engine, Created::WorldEngine)) {
      plug_exports::log_refused("TUserEngine_Free", "not a world engine of TUserEngine_Create, or the running one");
      return;
    }
    // Forgotten before it is deleted, so that a later object at the same address is not taken for
    // a module's engine.
    plug_exports::forget_created(Engine);
    delete Engine;
  });
}

// This is the engine's own list, not a copy: it changes as the server runs, and whatever a module
// does to it happens to the engine.
TStringList* TUserEngine_GetLoadPlayList(void) {
  return guarded<TStringList*>("TUserEngine_GetLoadPlayList", nullptr,
                               []() -> TStringList* { return UserEngine ? &UserEngine->LoadPlayList : nullptr; });
}

TStringList* TUserEngine_GetPlayObjectList(void) {
  return guarded<TStringList*>("TUserEngine_GetPlayObjectList", nullptr,
                               []() -> TStringList* { return UserEngine ? &UserEngine->PlayObjectList : nullptr; });
}

int32_t TUserEngine_CopyToUserItemFromName(const char* sItemName, TUserItem* UserItem) {
  return guarded<int32_t>("TUserEngine_CopyToUserItemFromName", 0, [&] {
    // Success is -1 here, not the 1 of the neighbouring exports, so a caller should test for
    // nonzero. The item is filled in place through the reference.
    return UserEngine && sItemName && UserItem && UserEngine->CopyToUserItemFromName(sItemName, *UserItem) ? -1 : 0;
  });
}

TList* TUserEngine_GetStdItemList(void) {
  // One list serves all calls. Each call empties and refills it, so a module still walking an
  // earlier result sees it change.
  static TList list;
  return guarded<TList*>("TUserEngine_GetStdItemList", nullptr, []() -> TList* {
    if (!UserEngine || !GameData) return nullptr;
    list.Clear();
    // The loop variable must be a reference: the list then holds the addresses of the table's own
    // records, where a copy would leave pointers to a variable that is gone after each turn.
    for (TStdItem& item : GameData->StdItemList) list.Add(&item);
    return &list;
  });
}

TList* TUserEngine_GetMagicList(void) {
  static TList list;
  return guarded<TList*>("TUserEngine_GetMagicList", nullptr, []() -> TList* {
    if (!UserEngine || !GameData) return nullptr;
    list.Clear();
    // get() lends the pointer and the table stays the owner. The list is refilled only by this
    // call, so a module should fetch it again after magic was added or deleted.
    for (const auto& magic : GameData->MagicList) list.Add(magic.get());
    return &list;
  });
}

const TMagic* TUserEngine_FindMagic(int32_t nMagIdx) {
  return guarded<const TMagic*>("TUserEngine_FindMagic", nullptr,
                                [&]() -> const TMagic* { return UserEngine ? UserEngine->FindMagic(nMagIdx) : nullptr; });
}

// A 0 covers a missing engine, a null record and a refusal by the engine alike.
uint8_t TUserEngine_AddMagic(const TMagic* Magic) {
  return guarded<uint8_t>("TUserEngine_AddMagic", 0,
                          [&]() -> uint8_t { return UserEngine && Magic && UserEngine->AddMagic(*Magic) ? 1 : 0; });
}

uint8_t TUserEngine_DelMagic(int32_t nMagIdx) {
  return guarded<uint8_t>("TUserEngine_DelMagic", 0, [&]() -> uint8_t {
    if (!UserEngine) return 0;
    // This must come before the deletion: learned records point to their magic through MagicInfo,
    // and removing one in use would leave those pointers behind.
    if (magic_learned_by_a_live_actor(nMagIdx)) {
      plug_exports::log_refused("TUserEngine_DelMagic", "a live creature has learned the magic");
      return 0;
    }
    return UserEngine->DelMagic(nMagIdx) ? 1 : 0;
  });
}

TEnvirnoment* TMapManager_FindMap(const char* sMapName) {
  return guarded<TEnvirnoment*>("TMapManager_FindMap", nullptr, [&]() -> TEnvirnoment* {
    return MapManager && sMapName ? MapManager->FindMap(sMapName) : nullptr;
  });
}

int32_t TEnvirnoment_GetRangeBaseObject(TEnvirnoment* Envir, int32_t nX, int32_t nY, int32_t nRange, uint8_t boFlag,
                                        TList* List) {
  return guarded<int32_t>("TEnvirnoment_GetRangeBaseObject", 0, [&]() -> int32_t {
    TEnvirnoment* envir = plug_exports::live_map(Envir);
    if (!envir || !List) return 0;
    std::vector<MapActor*> found;
    envir->GetRangeBaseObject(nX, nY, nRange, boFlag != 0, found);
    // The caller's list is added to, not cleared, and only the additions are counted: a list of 3
    // entries that gains 2 creatures ends with 5, and the answer is 2.
    int32_t added = 0;
    for (MapActor* a : found) {
      if (auto* actor = dynamic_cast<TBaseObject*>(a)) {
        // The converted pointer is stored, not the MapActor one, because the module reads the
        // entry back as a TBaseObject.
        List->Add(actor);
        ++added;
      }
    }
    return added;
  });
}

void TEnvirnoment_boCANRIDE(TEnvirnoment*) {}
void TEnvirnoment_boCANBAT(TEnvirnoment*) {}

// The guild's own list is handed out, so it is good only as long as the guild is.
TList* TGuild_RankList(TGUild* Guild) {
  return guarded<TList*>("TGuild_RankList", nullptr, [&]() -> TList* {
    TGUild* guild = plug_exports::live_guild(Guild);
    return guild ? &guild->RankList : nullptr;
  });
}

// The values go into the caller's StdItem. A record taken from TUserEngine_GetStdItemList would be
// changed in the table itself, so a module should pass a copy.
void TItemUnit_GetItemAddValue(const TUserItem* UserItem, TStdItem* StdItem) {
  guarded_void("TItemUnit_GetItemAddValue", [&] {
    if (UserItem && StdItem) TItemUnit::GetItemAddValue(*UserItem, *StdItem);
  });
}

void TRunSocket_CloseUser(int32_t nGateIdx, int32_t nSocket) {
  guarded_void("TRunSocket_CloseUser", [&] {
    // Without a gate server the call does nothing; the gate index and socket are passed on
    // unchecked.
    if (RunSocket) RunSocket->CloseUser(nGateIdx, nSocket);
  });
}

}  // extern "C"
