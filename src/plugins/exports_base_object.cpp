// The creature exports: copies of its name fields, the addresses of its fixed-width fields, the
// object fields by value, and the storage copy. Each handle is checked against the live actors
// first; one that names none gives the empty result.
#include <string_view>

#include "actors/base_object.h"
#include "korvane/plugin.h"
#include "maps/envirnoment.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"
#include "shared/items.h"

using plug_exports::guarded;
using plug_exports::guarded_void;
using plug_exports::live_actor;
using plug_exports::live_player;
using plug_exports::prefixed;

namespace {

// The storage takes a further item while it holds at most this many.
constexpr int kStorageAcceptsUpTo = 45;

// Runs the read on a live creature with the export's own buffer and returns what it gives. Null
// means that no text was read: a dead handle, a call off the main thread or an exception. An empty
// name is different: a valid pointer to a length byte of 0. The buffer is taken by reference to
// exactly 256 bytes because prefixed needs one length byte and up to 255 of text.
template <typename Read>
const char* actor_text(const char* name, TBaseObject* handle, char (&buffer)[256], Read&& read) {
  return guarded<const char*>(name, nullptr, [&]() -> const char* {
    TBaseObject* actor = live_actor(handle);
    return actor ? read(*actor, buffer) : nullptr;
  });
}

}  // namespace

// A field's address: the field's type is the export's, so a changed field does not compile.
#define KORVANE_FIELD_EXPORT(field)                                                                   \
  extern "C" auto TBaseObject_##field(TBaseObject* Actor)->decltype(&Actor->field) {                  \
    return guarded<decltype(&Actor->field)>("TBaseObject_" #field, nullptr, [&]() -> decltype(&Actor->field) { \
      TBaseObject* actor = live_actor(Actor);                                                         \
      return actor ? &actor->field : nullptr;                                                         \
    });                                                                                               \
  }

// Each accessor returns an address inside the live creature, so a module reads and writes the
// field directly and no setter runs. The handle is checked only at the call: the address must not
// be used after the creature is freed, so a module should ask again rather than keep it. PEnvir
// gives the address of the creature's map reference, not the map itself.
KORVANE_FIELD_EXPORT(nCurrX)
KORVANE_FIELD_EXPORT(nCurrY)
KORVANE_FIELD_EXPORT(btDirection)
KORVANE_FIELD_EXPORT(btGender)
KORVANE_FIELD_EXPORT(btHair)
KORVANE_FIELD_EXPORT(btJob)
KORVANE_FIELD_EXPORT(nGold)
KORVANE_FIELD_EXPORT(nCharStatus)
KORVANE_FIELD_EXPORT(nHomeX)
KORVANE_FIELD_EXPORT(nHomeY)
KORVANE_FIELD_EXPORT(boOnHorse)
KORVANE_FIELD_EXPORT(btHorseType)
KORVANE_FIELD_EXPORT(btDressEffType)
KORVANE_FIELD_EXPORT(nPkPoint)
KORVANE_FIELD_EXPORT(nFightZoneDieCount)
KORVANE_FIELD_EXPORT(nBonusPoint)
KORVANE_FIELD_EXPORT(duBodyLuck)
KORVANE_FIELD_EXPORT(nBodyLuckLevel)
KORVANE_FIELD_EXPORT(nCharStatusEx)
KORVANE_FIELD_EXPORT(dwFightExp)
KORVANE_FIELD_EXPORT(nViewRange)
KORVANE_FIELD_EXPORT(wAppr)
KORVANE_FIELD_EXPORT(btRaceServer)
KORVANE_FIELD_EXPORT(btRaceImg)
KORVANE_FIELD_EXPORT(btHitPoint)
KORVANE_FIELD_EXPORT(nHitPlus)
KORVANE_FIELD_EXPORT(nHitDouble)
KORVANE_FIELD_EXPORT(boRecallSuite)
KORVANE_FIELD_EXPORT(nHealthRecover)
KORVANE_FIELD_EXPORT(nSpellRecover)
KORVANE_FIELD_EXPORT(btAntiPoison)
KORVANE_FIELD_EXPORT(nPoisonRecover)
KORVANE_FIELD_EXPORT(nAntiMagic)
KORVANE_FIELD_EXPORT(nLuck)
KORVANE_FIELD_EXPORT(nPerHealth)
KORVANE_FIELD_EXPORT(nPerHealing)
KORVANE_FIELD_EXPORT(nPerSpell)
KORVANE_FIELD_EXPORT(btGreenPoisoningPoint)
KORVANE_FIELD_EXPORT(nGoldMax)
KORVANE_FIELD_EXPORT(btSpeedPoint)
KORVANE_FIELD_EXPORT(btPermission)
KORVANE_FIELD_EXPORT(nHitSpeed)
KORVANE_FIELD_EXPORT(btLifeAttrib)
KORVANE_FIELD_EXPORT(btAttatckMode)
KORVANE_FIELD_EXPORT(btNameColor)
KORVANE_FIELD_EXPORT(nLight)
KORVANE_FIELD_EXPORT(btMonsterWeapon)
KORVANE_FIELD_EXPORT(boGhost)
KORVANE_FIELD_EXPORT(boDeath)
KORVANE_FIELD_EXPORT(PEnvir)
KORVANE_FIELD_EXPORT(Ability)
KORVANE_FIELD_EXPORT(WAbility)

extern "C" {

// The file name belongs to the map the creature is on, so a creature on no map gives an empty
// text, not null.
const char* TBaseObject_sMapFileName(TBaseObject* Actor) {
  // One buffer serves every call of this export, so the next call replaces the text, whichever
  // creature it names; a module must copy what it wants to keep. No terminating zero is written
  // and old bytes stay behind the new text: "abcde" followed by "xy" leaves 2, x, y, c, d, e. Only
  // the length byte tells where the text ends.
  static char buffer[256];
  return actor_text("TBaseObject_sMapFileName", Actor, buffer, [](TBaseObject& a, char (&b)[256]) {
    return prefixed(b, a.PEnvir ? std::string_view(a.PEnvir->sMapFileName) : std::string_view());
  });
}
// Reads the creature's own copy of the map name, so unlike TBaseObject_sMapFileName it needs no
// map to be set.
const char* TBaseObject_sMapName(TBaseObject* Actor) {
  static char buffer[256];
  return actor_text("TBaseObject_sMapName", Actor, buffer,
                    [](TBaseObject& a, char (&b)[256]) { return prefixed(b, a.sMapName.view()); });
}
// The same name cut to 16 bytes: a 20-byte name gives a length byte of 16 and its first 16 bytes.
// The cut counts bytes, so it can fall inside a multi-byte character.
const char* TBaseObject_sMapNameA(TBaseObject* Actor) {
  static char buffer[256];
  return actor_text("TBaseObject_sMapNameA", Actor, buffer,
                    [](TBaseObject& a, char (&b)[256]) { return prefixed(b, a.sMapName.view(), 16); });
}
const char* TBaseObject_sCharName(TBaseObject* Actor) {
  static char buffer[256];
  return actor_text("TBaseObject_sCharName", Actor, buffer,
                    [](TBaseObject& a, char (&b)[256]) { return prefixed(b, a.sCharName.view()); });
}
// Cut to 14 bytes, in a buffer apart from that of TBaseObject_sCharName, so a module can hold both
// forms at once.
const char* TBaseObject_sCharNameA(TBaseObject* Actor) {
  static char buffer[256];
  return actor_text("TBaseObject_sCharNameA", Actor, buffer,
                    [](TBaseObject& a, char (&b)[256]) { return prefixed(b, a.sCharName.view(), 14); });
}
const char* TBaseObject_sHomeMap(TBaseObject* Actor) {
  static char buffer[256];
  return actor_text("TBaseObject_sHomeMap", Actor, buffer,
                    [](TBaseObject& a, char (&b)[256]) { return prefixed(b, a.sHomeMap.view()); });
}

// No copy is made: the pointer leads to the creature's own entries, and no count comes with it.
TUserItem* TBaseObject_UseItems(TBaseObject* Actor) {
  return guarded<TUserItem*>("TBaseObject_UseItems", nullptr, [&]() -> TUserItem* {
    TBaseObject* actor = live_actor(Actor);
    return actor ? actor->UseItems : nullptr;
  });
}

// The creature references are identities, not pointers: the module gets the address of a slot of
// the export's own that holds the creature referred to now (or null).
#define KORVANE_REFERENCE_EXPORT(field)                                          \
  TBaseObject** TBaseObject_##field(TBaseObject* Actor) {                        \
    static TBaseObject* slot = nullptr;                                          \
    return guarded<TBaseObject**>("TBaseObject_" #field, nullptr, [&]() -> TBaseObject** { \
      TBaseObject* actor = live_actor(Actor);                                    \
      if (!actor) return nullptr;                                                \
      slot = actor->field.get();                                                 \
      return &slot;                                                              \
    });                                                                          \
  }
// The slot belongs to the export, not to the creature: asking for the target of A and then of B
// returns the same address twice, and it now reads B's target. A null result means the handle
// named no live creature; a slot holding null means the creature refers to nobody. Writing to the
// slot does not change the creature's reference.
KORVANE_REFERENCE_EXPORT(TargetCret)
KORVANE_REFERENCE_EXPORT(LastHiter)
KORVANE_REFERENCE_EXPORT(ExpHitter)
KORVANE_REFERENCE_EXPORT(Master)

TList* TBaseObject_ItemList(TBaseObject* Actor) {
  // This is the creature's own list, not a snapshot: what a module adds or removes changes the
  // creature at once, and the address is good only while the creature lives.
  return guarded<TList*>("TBaseObject_ItemList", nullptr, [&]() -> TList* {
    TBaseObject* actor = live_actor(Actor);
    return actor ? &actor->ItemList : nullptr;
  });
}
TList* TBaseObject_MagicList(TBaseObject* Actor) {
  return guarded<TList*>("TBaseObject_MagicList", nullptr, [&]() -> TList* {
    TBaseObject* actor = live_actor(Actor);
    return actor ? &actor->MagicList : nullptr;
  });
}

// Gives the pointer's value, not the field's address, so a module cannot change the membership
// through it. Null stands both for no guild and for a dead handle.
TGUild* TBaseObject_MyGuild(TBaseObject* Actor) {
  return guarded<TGUild*>("TBaseObject_MyGuild", nullptr, [&]() -> TGUild* {
    TBaseObject* actor = live_actor(Actor);
    return actor ? actor->MyGuild : nullptr;
  });
}

// These five touch no state, so they need neither the guard nor a live handle.
// TBaseObject_GetCustomData gives null whatever was passed to TBaseObject_AddCustomData.
void TBaseObject_nSlaveType(TBaseObject*) {}
void TBaseObject_AddCustomData(TBaseObject*, void*) {}
void* TBaseObject_GetCustomData(TBaseObject*) { return nullptr; }
void TBaseObject_ClearBagItem(TBaseObject*) {}
void TBaseObject_ClearStorageItem(TBaseObject*) {}

int32_t PlayObject_AddItemToStorage(TPlayObject* PlayObject, const TUserItem* UserItem) {
  return guarded<int32_t>("PlayObject_AddItemToStorage", 0, [&] {
    TPlayObject* player = live_player(PlayObject);
    // The player is tested before its list is read. A count of 45 still passes and the add makes
    // it 46; the next call is then refused with 0.
    if (!player || !UserItem || player->StorageItemList.Count() > kStorageAcceptsUpTo) return 0;
    // The list receives a heap copy, so the module keeps its own item and may reuse or free it
    // after the call.
    player->StorageItemList.Add(new TUserItem(*UserItem));
    return -1;
  });
}

}  // extern "C"
