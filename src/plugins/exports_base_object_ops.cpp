// The creature operations exported to modules: made and freed, messages, lines, positions, the
// view and colour changes, target rules, slaves, area buffs and the bag. Every creature handle
// (the creature, a sender, a viewer, a target) is checked against the live actors first; one that
// names none gives the empty result.
#include <cstdint>
#include <string_view>

#include "actors/base_object.h"
#include "korvane/plugin.h"
#include "player/play_object.h"
#include "plugins/export_guard.h"
#include "shared/items.h"

using plug_exports::Created;
using plug_exports::guarded;
using plug_exports::on_actor;
using plug_exports::on_actor_void;
using plug_exports::text_of;
using plug_exports::guarded_void;
using plug_exports::live_actor;
using plug_exports::optional_actor;

namespace {

// A one-byte boolean of a target rule on a live target.
template <typename Rule>
uint8_t target_rule(const char* name, TBaseObject* handle, TBaseObject* target, Rule rule) {
  // The rule comes as a member pointer, and calling a virtual function through one still reaches
  // the override of the creature's real class. A null or dead target gives 0, the same answer as a
  // rule that says no, so a module cannot tell them apart.
  return on_actor<uint8_t>(name, handle, 0, [&](TBaseObject& actor) -> uint8_t {
    TBaseObject* live_target = live_actor(target);
    return live_target && (actor.*rule)(live_target) ? 1 : 0;
  });
}

}  // namespace

extern "C" {

TBaseObject* TBaseObject_Create(void) {
  return guarded<TBaseObject*>("TBaseObject_Create", nullptr, [] {
    auto* actor = new TBaseObject();
    // The record made here is what later lets TBaseObject_Free accept this creature; one made
    // elsewhere in the engine has no such entry.
    plug_exports::note_created(actor, Created::Creature);
    return actor;
  });
}

void TBaseObject_Free(TBaseObject* Actor) {
  guarded_void("TBaseObject_Free", [&] {
    TBaseObject* actor = live_actor(Actor);
    // The live check must come first, because PEnvir is read from the object and the record is
    // keyed by address alone. A creature still on a map is refused even when the module created
    // it, so it has to leave the map before it can be freed.
    if (!actor || !plug_exports::was_created(actor, Created::Creature) || actor->PEnvir) {
      plug_exports::log_refused("TBaseObject_Free", "not a creature of TBaseObject_Create, or one on a map");
      return;
    }
    // The entry goes before the object does. Left behind, it would let a creature the engine later
    // makes at the same address pass for the module's own.
    plug_exports::forget_created(actor);
    delete actor;
  });
}

int32_t TBaseObject_DeleteBagItem(TBaseObject* Actor, TUserItem* UserItem) {
  return on_actor<int32_t>("TBaseObject_DeleteBagItem", Actor, 0, [&](TBaseObject& actor) {
    // A null item or a refusal by the bag gives 0; success gives -1, as in the other item exports.
    return UserItem && actor.DeleteBagItem(UserItem) ? -1 : 0;
  });
}

void TBaseObject_SendMsg(TBaseObject* Actor, TBaseObject* Sender, uint16_t wIdent, uint16_t wParam, int32_t nParam1,
                         int32_t nParam2, int32_t nParam3, const char* sMsg) {
  on_actor_void("TBaseObject_SendMsg", Actor, [&](TBaseObject& actor) {
    TBaseObject* sender = nullptr;
    // A null Sender is passed on as no sender, but a handle that names no live creature drops the
    // whole message, so it never goes out as if it had been sent without one.
    if (optional_actor(Sender, sender)) actor.SendMsg(sender, wIdent, wParam, nParam1, nParam2, nParam3, text_of(sMsg));
  });
}

void TBaseObject_SendRefMsg(TBaseObject* Actor, uint16_t wIdent, uint16_t wParam, int32_t nParam1, int32_t nParam2,
                            int32_t nParam3, const char* sMsg) {
  on_actor_void("TBaseObject_SendRefMsg", Actor, [&](TBaseObject& actor) {
    // A null sMsg becomes an empty text, so messages that carry only numbers need no string.
    actor.SendRefMsg(wIdent, wParam, nParam1, nParam2, nParam3, text_of(sMsg));
  });
}

void TBaseObject_SendDelayMsg(TBaseObject* Actor, TBaseObject* Sender, uint16_t wIdent, uint16_t wParam,
                              int32_t nParam1, int32_t nParam2, int32_t nParam3, const char* sMsg, uint32_t dwDelay) {
  on_actor_void("TBaseObject_SendDelayMsg", Actor, [&](TBaseObject& actor) {
    TBaseObject* sender = nullptr;
    // The sender is checked at the time of the call, not when the delay has run out.
    if (optional_actor(Sender, sender))
      actor.SendDelayMsg(sender, wIdent, wParam, nParam1, nParam2, nParam3, text_of(sMsg), dwDelay);
  });
}

void TBaseObject_SysMsg(TBaseObject* Actor, const char* sMsg, int32_t nColor, uint8_t btType) {
  on_actor_void("TBaseObject_SysMsg", Actor, [&](TBaseObject& actor) {
    // The numbers are checked before the casts, so no value outside the two enum ranges reaches
    // SysMsg. nColor is signed and needs both bounds; btType is unsigned and needs only the upper
    // one.
    if (nColor < mcRed || nColor > mcBlue || btType > mtCastle) {
      plug_exports::log_refused("TBaseObject_SysMsg", "no such colour or line kind");
      return;
    }
    actor.SysMsg(text_of(sMsg), static_cast<TMsgColor>(nColor), static_cast<TMsgType>(btType));
  });
}

uint8_t TBaseObject_GetFrontPosition(TBaseObject* Actor, int32_t* nX, int32_t* nY) {
  return on_actor<uint8_t>("TBaseObject_GetFrontPosition", Actor, 0, [&](TBaseObject& actor) -> uint8_t {
    // Both outputs are bound as references in the next call, so both pointers must be set. A dead
    // creature or a null pointer gives 0 with nothing written, so a module must look at the result
    // before it reads the position.
    if (!nX || !nY) return 0;
    return actor.GetFrontPosition(*nX, *nY) ? 1 : 0;
  });
}

uint8_t TBaseObject_GetRecallXY(TBaseObject* Actor, int32_t nX, int32_t nY, int32_t nRange, int32_t* nOutX,
                                int32_t* nOutY) {
  return on_actor<uint8_t>("TBaseObject_GetRecallXY", Actor, 0, [&](TBaseObject& actor) -> uint8_t {
    // Both output pointers are required here too; nRange goes to GetRecallXY unchecked.
    if (!nOutX || !nOutY) return 0;
    return actor.GetRecallXY(nX, nY, nRange, *nOutX, *nOutY) ? 1 : 0;
  });
}

void TBaseObject_SpaceMove(TBaseObject* Actor, const char* sMapName, int32_t nX, int32_t nY, int32_t nInt) {
  on_actor_void("TBaseObject_SpaceMove", Actor, [&](TBaseObject& actor) {
    // A null map name leaves the creature where it is; an empty one is still passed to SpaceMove.
    if (sMapName) actor.SpaceMove(sMapName, nX, nY, nInt);
  });
}

// The one name becomes the exported symbol, the name in the log and the method called, so a name
// listed below must be a TBaseObject method callable with no arguments.
#define KORVANE_ACTOR_NOTICE(op) \
  void TBaseObject_##op(TBaseObject* Actor) { on_actor_void("TBaseObject_" #op, Actor, [](TBaseObject& a) { a.op(); }); }
KORVANE_ACTOR_NOTICE(FeatureChanged)
KORVANE_ACTOR_NOTICE(StatusChanged)
KORVANE_ACTOR_NOTICE(GoldChanged)
KORVANE_ACTOR_NOTICE(GameGoldChanged)
KORVANE_ACTOR_NOTICE(RefNameColor)
KORVANE_ACTOR_NOTICE(MakeGhost)
#undef KORVANE_ACTOR_NOTICE

int32_t TBaseObject_GetFeatureToLong(TBaseObject* Actor) {
  return on_actor<int32_t>("TBaseObject_GetFeatureToLong", Actor, 0,
                           [](TBaseObject& actor) { return actor.GetFeatureToLong(); });
}

int32_t TBaseObject_GetFeature(TBaseObject* Actor, TBaseObject* Viewer) {
  return on_actor<int32_t>("TBaseObject_GetFeature", Actor, 0, [&](TBaseObject& actor) {
    TBaseObject* viewer = nullptr;
    // A viewer is optional: null reaches GetFeature as null, while a dead handle gives 0.
    return optional_actor(Viewer, viewer) ? actor.GetFeature(viewer) : 0;
  });
}

int32_t TBaseObject_GetCharColor(TBaseObject* Actor, TBaseObject* Viewer) {
  return on_actor<int32_t>("TBaseObject_GetCharColor", Actor, 0, [&](TBaseObject& actor) -> int32_t {
    // Here a viewer is required, so null gives 0 just as a dead handle does, unlike in
    // TBaseObject_GetFeature.
    TBaseObject* viewer = live_actor(Viewer);
    return viewer ? actor.GetCharColor(viewer) : 0;
  });
}

// Modules bind to the exported spelling, which differs from that of the method it calls; changing
// it would break them.
int32_t TBaseObject_GetNamecolor(TBaseObject* Actor) {
  return on_actor<int32_t>("TBaseObject_GetNamecolor", Actor, 0,
                           [](TBaseObject& actor) -> int32_t { return actor.GetNameColor(); });
}

void TBaseObject_SetTargetCreat(TBaseObject* Actor, TBaseObject* Target) {
  on_actor_void("TBaseObject_SetTargetCreat", Actor, [&](TBaseObject& actor) {
    TBaseObject* target = nullptr;
    // A null target is handed on as null; a dead handle leaves the present target as it is.
    if (optional_actor(Target, target)) actor.SetTargetCreat(target);
  });
}

uint8_t TBaseObject_MagCanHitTarget(TBaseObject* Actor, int32_t nX, int32_t nY, TBaseObject* Target) {
  return on_actor<uint8_t>("TBaseObject_MagCanHitTarget", Actor, 0, [&](TBaseObject& actor) -> uint8_t {
    TBaseObject* target = live_actor(Target);
    // The target must be live, but the coordinates go to MagCanHitTarget as given.
    return target && actor.MagCanHitTarget(nX, nY, target) ? 1 : 0;
  });
}

uint8_t TBaseObject_IsProtectTarget(TBaseObject* Actor, TBaseObject* Target) {
  return target_rule("TBaseObject_IsProtectTarget", Actor, Target, &TBaseObject::IsProtectTarget);
}
uint8_t TBaseObject_IsAttackTarget(TBaseObject* Actor, TBaseObject* Target) {
  return target_rule("TBaseObject_IsAttackTarget", Actor, Target, &TBaseObject::IsAttackTarget);
}
uint8_t TBaseObject_IsProperTarget(TBaseObject* Actor, TBaseObject* Target) {
  return target_rule("TBaseObject_IsProperTarget", Actor, Target, &TBaseObject::IsProperTarget);
}
uint8_t TBaseObject_IsProperFriend(TBaseObject* Actor, TBaseObject* Target) {
  return target_rule("TBaseObject_IsProperFriend", Actor, Target, &TBaseObject::IsProperFriend);
}

void TBaseObject_TrainSkillPoint(TBaseObject* Actor, TUserMagic* UserMagic, int32_t nTranPoint) {
  on_actor_void("TBaseObject_TrainSkillPoint", Actor, [&](TBaseObject& actor) {
    // The handle check does not cover UserMagic: null does nothing, and otherwise the module must
    // pass a record that still exists.
    if (UserMagic) actor.TrainSkillPoint(UserMagic, nTranPoint);
  });
}

int32_t TBaseObject_GetAttackPower(TBaseObject* Actor, int32_t nBasePower, int32_t nPower) {
  return on_actor<int32_t>("TBaseObject_GetAttackPower", Actor, 0,
                           [&](TBaseObject& actor) { return actor.GetAttackPower(nBasePower, nPower); });
}

TBaseObject* TBaseObject_MakeSlave(TBaseObject* Actor, const char* sMonName, int32_t nMakeLevel, int32_t nExpLevel,
                                   int32_t nMaxCount, int32_t /*nReserved*/, int32_t nServiceSeconds) {
  return on_actor<TBaseObject*>("TBaseObject_MakeSlave", Actor, nullptr, [&](TBaseObject& actor) -> TBaseObject* {
    if (!sMonName) return nullptr;
    // The casts keep only the low 8 bits of each level: 256 becomes 0 and 300 becomes 44, so a
    // module should stay within 0 to 255. The reserved parameter only holds its place in the
    // signature.
    return actor.MakeSlave(sMonName, static_cast<uint8_t>(nMakeLevel), static_cast<uint8_t>(nExpLevel), nMaxCount,
                           nServiceSeconds);
  });
}

int32_t TBaseObject_MagMakeDefenceArea(TBaseObject* Actor, int32_t nX, int32_t nY, int32_t nRange, int32_t nSeconds,
                                       int32_t nKind, int32_t /*nReserved*/) {
  return on_actor<int32_t>("TBaseObject_MagMakeDefenceArea", Actor, 0, [&](TBaseObject& actor) {
    // Any value of nKind other than 0 selects the same case, so 1 and 2 do not differ.
    return actor.MagMakeDefenceArea(nX, nY, nRange, nSeconds, nKind != 0);
  });
}

uint8_t TBaseObject_MagBubbleDefenceUp(TBaseObject* Actor, int32_t nLevel, int32_t nSeconds) {
  return on_actor<uint8_t>("TBaseObject_MagBubbleDefenceUp", Actor, 0, [&](TBaseObject& actor) -> uint8_t {
    // The level is narrowed to 8 bits, as in TBaseObject_MakeSlave.
    return actor.MagBubbleDefenceUp(static_cast<uint8_t>(nLevel), nSeconds) ? 1 : 0;
  });
}

TBaseObject* TBaseObject_GetPoseCreate(TBaseObject* Actor) {
  // The result is a plain pointer, valid when returned; a module that keeps it has it checked
  // again when it passes it back as a handle.
  return on_actor<TBaseObject*>("TBaseObject_GetPoseCreate", Actor, nullptr,
                                [](TBaseObject& actor) { return actor.GetPoseCreate(); });
}

int32_t TBaseObject_AddItemToBag(TBaseObject* Actor, const TUserItem* UserItem) {
  return on_actor<int32_t>("TBaseObject_AddItemToBag", Actor, 0, [&](TBaseObject& actor) -> int32_t {
    if (!UserItem) return 0;
    // The copy is made before it is known whether there is room, so each path below must either
    // hand it over or reach the delete.
    auto* copy = new TUserItem(*UserItem);
    // A player goes through its own AddItemToBag, and its refusal does not fall through to the
    // plain add. Any other creature is asked for room first and then gets the item straight into
    // its list.
    if (auto* player = dynamic_cast<TPlayObject*>(&actor)) {
      if (player->AddItemToBag(copy)) return -1;
    } else if (actor.IsEnoughBag()) {
      actor.ItemList.Add(copy);
      return -1;
    }
    // Reached when the player refused the item or the creature had no room: nothing else holds the
    // copy, so it is freed here.
    delete copy;
    return 0;
  });
}

}  // extern "C"
