// The magic manager's routines exported to modules, each with the routine's own arguments
// after the manager. The manager handle must be the running magic manager; the caster and any
// target (null allowed where the routine takes none) are checked against the live actors; a
// failed check gives the empty result. Learned-magic records are the module's to pass right,
// as list handles are.
#include <cstdint>

#include "actors/base_object.h"
#include "actors/user_magic.h"
#include "creatures/magic_manager.h"
#include "korvane/plugin.h"
#include "plugins/export_guard.h"

using plug_exports::guarded;
using plug_exports::guarded_void;
using plug_exports::live_actor;
using plug_exports::live_magic_manager;
using plug_exports::optional_actor;

namespace {

// Runs the body with the live manager and caster; the empty result otherwise.
template <typename R, typename Body>
R on_cast(const char* name, TMagicManager* manager, TBaseObject* caster, R empty, Body&& body) {
  // The whole check and the body run under one guard, so an exception from a magic routine also
  // ends as the empty result. A module cannot tell that from a refused handle or a plain failure,
  // since all of them give the same value.
  return guarded<R>(name, empty, [&]() -> R {
    TMagicManager* live = live_magic_manager(manager);
    // The caster is looked up only once the manager has passed. From here on the body uses the
    // checked pointers it is given, not the raw Manager and Caster, so new exports should do the
    // same.
    TBaseObject* actor = live ? live_actor(caster) : nullptr;
    return actor ? body(*live, actor) : empty;
  });
}

// The variant for routines that need no caster. It still asks for the live manager, even where the
// body ends in a static call and ignores the reference.
template <typename R, typename Body>
R on_manager(const char* name, TMagicManager* manager, R empty, Body&& body) {
  return guarded<R>(name, empty, [&]() -> R {
    TMagicManager* live = live_magic_manager(manager);
    return live ? body(*live) : empty;
  });
}

// A target passed by reference: read, checked, and written back after the routine.
template <typename Routine>
uint8_t with_target_ref(TBaseObject** Target, Routine&& routine) {
  // The routine works on this local copy. The module's variable is not touched until the routine
  // has returned.
  TBaseObject* target = nullptr;
  // Two kinds of null are allowed: no Target pointer at all, or a Target that holds null. In both
  // cases the routine runs with a null target. A non-null actor that fails the check returns 0
  // before the routine runs and leaves *Target as it was.
  if (Target && !optional_actor(*Target, target)) return 0;
  const bool ok = routine(target);
  // Written back even when the routine reports failure, so a module can get 0 and still find its
  // target changed. If the routine clears the target and returns false, *Target becomes null. If
  // it throws, this line is skipped and *Target keeps its old value.
  if (Target) *Target = target;
  return ok ? 1 : 0;
}

}  // namespace

extern "C" {

// This is where a module gets the handle that the other exports here compare with the running
// manager. It can be null while no manager exists, and passing that null on gives empty results.
// Fetching it again is better than keeping it for long.
TMagicManager* TMagicManager_GetMagicManager(void) {
  return guarded<TMagicManager*>("TMagicManager_GetMagicManager", nullptr, [] { return MagicManager; });
}

// The general entry for casting: it takes a learned-magic record, a point and an optional target.
// The exports further down call single routines directly, so whatever DoSpell does around those
// routines is not done for them here.
uint8_t TMagicManager_DoSpell(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
                              int32_t nTargetY, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_DoSpell", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* target = nullptr;
    // A null target is accepted, but a non-null one that is not a live actor stops the cast. The
    // record gets a null test only, so a stale UserMagic pointer would go straight through to the
    // routine.
    if (!UserMagic || !optional_actor(Target, target)) return 0;
    return m.DoSpell(c, UserMagic, nTargetX, nTargetY, target) ? 1 : 0;
  });
}

int32_t TMagicManager_MPow(TMagicManager* Manager, const TUserMagic* UserMagic) {
  return on_manager<int32_t>("TMagicManager_MPow", Manager, 0, [&](TMagicManager&) {
    // The record and its MagicInfo must both be set before the record is passed by reference. A
    // record without MagicInfo gives 0, just as a refused manager does. GetPower and GetPower13
    // below keep the same rule.
    return UserMagic && UserMagic->MagicInfo ? TMagicManager::MPow(*UserMagic) : 0;
  });
}

int32_t TMagicManager_GetPower(TMagicManager* Manager, int32_t nPower, const TUserMagic* UserMagic) {
  return on_manager<int32_t>("TMagicManager_GetPower", Manager, 0, [&](TMagicManager&) {
    return UserMagic && UserMagic->MagicInfo ? TMagicManager::GetPower(nPower, *UserMagic) : 0;
  });
}

// Takes the same arguments as TMagicManager_GetPower but calls a different routine, so the two are
// easy to swap without any compile error.
int32_t TMagicManager_GetPower13(TMagicManager* Manager, int32_t nPower, const TUserMagic* UserMagic) {
  return on_manager<int32_t>("TMagicManager_GetPower13", Manager, 0, [&](TMagicManager&) {
    return UserMagic && UserMagic->MagicInfo ? TMagicManager::GetPower13(nPower, *UserMagic) : 0;
  });
}

uint16_t TMagicManager_GetRPow(TMagicManager* Manager, int32_t wInt) {
  // Only the manager is checked. wInt is passed on as the module gave it, and the result comes
  // back as 16 bits.
  return on_manager<uint16_t>("TMagicManager_GetRPow", Manager, 0,
                              [&](TMagicManager&) { return TMagicManager::GetRPow(wInt); });
}

uint8_t TMagicManager_IsWarrSkill(TMagicManager* Manager, int32_t wMagIdx) {
  return on_manager<uint8_t>("TMagicManager_IsWarrSkill", Manager, 0, [&](TMagicManager&) -> uint8_t {
    // The range is tested before the cast because narrowing to 16 bits wraps: 65543 would become 7
    // and be answered as if it were skill 7. Numbers below 0 or above 65535 give 0 without asking
    // IsWarrSkill.
    return wMagIdx >= 0 && wMagIdx <= 0xFFFF && IsWarrSkill(static_cast<uint16_t>(wMagIdx)) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagBigHealing(TMagicManager* Manager, TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY) {
  return on_cast<uint8_t>("TMagicManager_MagBigHealing", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagBigHealing(c, nPower, nX, nY) ? 1 : 0;
  });
}

int32_t TMagicManager_MagPushArround(TMagicManager* Manager, TBaseObject* Caster, int32_t nPushLevel) {
  return on_cast<int32_t>("TMagicManager_MagPushArround", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> int32_t {
    // The routine's number is returned as it is, not reduced to 1 or 0 as in the yes-or-no
    // exports. A 0 may therefore be the routine's own answer or a failed check.
    return m.MagPushArround(c, nPushLevel);
  });
}

int32_t TMagicManager_MagPushArroundTaos(TMagicManager* Manager, TBaseObject* Caster, int32_t nPushLevel) {
  return on_cast<int32_t>("TMagicManager_MagPushArroundTaos", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> int32_t {
    // Ends in the same MagPushArround call as the export above, so a change to that routine
    // reaches both names.
    return m.MagPushArround(c, nPushLevel);
  });
}

uint8_t TMagicManager_MagTurnUndead(TMagicManager* Manager, TBaseObject* Caster, TBaseObject* Target, int32_t nTargetX, int32_t nTargetY, int32_t nLevel) {
  return on_cast<uint8_t>("TMagicManager_MagTurnUndead", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    // On success t holds the checked target, or null if none was given. Pass t to the routine and
    // not Target, so that the routine sees only what the check let through.
    if (!optional_actor(Target, t)) return 0;
    return m.MagTurnUndead(c, t, nTargetX, nTargetY, nLevel) ? 1 : 0;
  });
}

// The duration comes before the point here, while MagMakeGroupTransparent below takes the point
// first. All three are int32_t, so a swapped order compiles and simply casts with wrong values.
int32_t TMagicManager_MagMakeHolyCurtain(TMagicManager* Manager, TBaseObject* Caster, int32_t nSeconds, int32_t nX, int32_t nY) {
  return on_cast<int32_t>("TMagicManager_MagMakeHolyCurtain", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> int32_t {
    return m.MagMakeHolyCurtain(c, nSeconds, nX, nY);
  });
}

uint8_t TMagicManager_MagMakeGroupTransparent(TMagicManager* Manager, TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nSeconds) {
  return on_cast<uint8_t>("TMagicManager_MagMakeGroupTransparent", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagMakeGroupTransparent(c, nX, nY, nSeconds) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagTamming(TMagicManager* Manager, TBaseObject* Caster, TBaseObject* Target, int32_t nTargetX, int32_t nTargetY, int32_t nLevel) {
  return on_cast<uint8_t>("TMagicManager_MagTamming", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!optional_actor(Target, t)) return 0;
    return m.MagTamming(c, t, nTargetX, nTargetY, nLevel) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagSaceMove(TMagicManager* Manager, TBaseObject* Caster, int32_t nLevel) {
  return on_cast<uint8_t>("TMagicManager_MagSaceMove", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagSaceMove(c, nLevel) ? 1 : 0;
  });
}

// Damage, duration and point are four plain integers in a row, handed over in this order with no
// range check. Any limit on them has to come from the routine.
uint8_t TMagicManager_MagMakeFireCross(TMagicManager* Manager, TBaseObject* Caster, int32_t nDamage, int32_t nSeconds, int32_t nX, int32_t nY) {
  return on_cast<uint8_t>("TMagicManager_MagMakeFireCross", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagMakeFireCross(c, nDamage, nSeconds, nX, nY) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagBigExplosion(TMagicManager* Manager, TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY, int32_t nRange) {
  return on_cast<uint8_t>("TMagicManager_MagBigExplosion", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagBigExplosion(c, nPower, nX, nY, nRange) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagElecBlizzard(TMagicManager* Manager, TBaseObject* Caster, int32_t nPower) {
  return on_cast<uint8_t>("TMagicManager_MagElecBlizzard", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagElecBlizzard(c, nPower) ? 1 : 0;
  });
}

// Power and level come before the point here, whereas MagTurnUndead and MagTamming take the point
// first and the level last.
uint8_t TMagicManager_MabMabe(TMagicManager* Manager, TBaseObject* Caster, TBaseObject* Target, int32_t nPower, int32_t nLevel, int32_t nTargetX, int32_t nTargetY) {
  return on_cast<uint8_t>("TMagicManager_MabMabe", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!optional_actor(Target, t)) return 0;
    return m.MabMabe(c, t, nPower, nLevel, nTargetX, nTargetY) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagMakeSlave(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic) {
  return on_cast<uint8_t>("TMagicManager_MagMakeSlave", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    // There is nothing to cast without a record, so null gives 0 before the routine is called. The
    // sin-su slave and wind exports below follow the same pattern.
    if (!UserMagic) return 0;
    return m.MagMakeSlave(c, UserMagic) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagMakeSinSuSlave(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic) {
  return on_cast<uint8_t>("TMagicManager_MagMakeSinSuSlave", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return m.MagMakeSinSuSlave(c, UserMagic) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagWindTebo(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic) {
  return on_cast<uint8_t>("TMagicManager_MagWindTebo", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return m.MagWindTebo(c, UserMagic) ? 1 : 0;
  });
}

// The shape shared by several exports below: record and target are checked in one test, then the
// call goes through with the live manager and caster. The target is passed by value, so the
// module's own variable cannot change. Exports that can replace it take a TBaseObject** instead.
uint8_t TMagicManager_MagGroupAmyounsul(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagGroupAmyounsul", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagGroupAmyounsul(c, UserMagic, nTargetX, nTargetY, t) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagGroupDeDing(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagGroupDeDing", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagGroupDeDing(c, UserMagic, nTargetX, nTargetY, t) ? 1 : 0;
  });
}

// No point is passed to this routine, only the record and the optional target.
uint8_t TMagicManager_MagGroupMb(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagGroupMb", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagGroupMb(c, UserMagic, t) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagLightening(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagLightening", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagLightening(c, UserMagic, nTargetX, nTargetY, t) ? 1 : 0;
  });
}

int32_t TMagicManager_MagMakeSuperFireCross(TMagicManager* Manager, TBaseObject* Caster, int32_t nDamage, int32_t nStepTime, int32_t nUnused1, int32_t nUnused2, int32_t nPattern) {
  return on_cast<int32_t>("TMagicManager_MagMakeSuperFireCross", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> int32_t {
    // Both nUnused arguments are still forwarded in their places, so nPattern stays the last one.
    // Dropping them from the export would shift the arguments for modules built against it.
    return m.MagMakeSuperFireCross(c, nDamage, nStepTime, nUnused1, nUnused2, nPattern);
  });
}

uint8_t TMagicManager_MagMakeHellFire(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeHellFire", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagMakeHellFire(c, UserMagic, nTargetX, nTargetY, t) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagMakePrivateTransparent(TMagicManager* Manager, TBaseObject* Caster, int32_t nSeconds) {
  return on_cast<uint8_t>("TMagicManager_MagMakePrivateTransparent", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagMakePrivateTransparent(c, nSeconds) ? 1 : 0;
  });
}

// A null target passes the check here as it does elsewhere, so the routine has to cope with having
// none. The same goes for MagMakeArrestObject below.
uint8_t TMagicManager_MagMakeLivePlayObject(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeLivePlayObject", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagMakeLivePlayObject(c, UserMagic, t) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagMakeArrestObject(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeArrestObject", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    return m.MagMakeArrestObject(c, UserMagic, t) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagChangePosition(TMagicManager* Manager, TBaseObject* Caster, int32_t nTargetX, int32_t nTargetY) {
  return on_cast<uint8_t>("TMagicManager_MagChangePosition", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    return m.MagChangePosition(c, nTargetX, nTargetY) ? 1 : 0;
  });
}

uint8_t TMagicManager_MagHbFireBall(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
    int32_t nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagHbFireBall", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    // Tested before the target is read, so a missing record leaves *Target untouched. The outer
    // guard and the inner helper both give 0 on refusal.
    if (!UserMagic) return 0;
    // The lambda takes its target as a reference to the helper's local copy, which lets the
    // routine replace it. with_target_ref then stores the new value for the module. Taking t by
    // value would still compile if the routine only read it, but a changed target would be lost.
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagHbFireBall(c, UserMagic, nTargetX, nTargetY, t); });
  });
}

// From here to MagMakeFireDay the exports differ only in the routine they call. Each tests the
// record first and leaves the target to with_target_ref, so a change in how targets are checked or
// written back belongs in that helper and not in the single exports.
uint8_t TMagicManager_MagMakeFireball(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
    int32_t nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeFireball", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagMakeFireball(c, UserMagic, nTargetX, nTargetY, t); });
  });
}

uint8_t TMagicManager_MagMakeLighting(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
    int32_t nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeLighting", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagMakeLighting(c, UserMagic, nTargetX, nTargetY, t); });
  });
}

uint8_t TMagicManager_MagMakeFireCharm(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
    int32_t nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeFireCharm", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagMakeFireCharm(c, UserMagic, nTargetX, nTargetY, t); });
  });
}

// As in the neighbouring exports, 0 does not promise an unchanged target: after the routine has
// run, the module should read *Target again whatever the result.
uint8_t TMagicManager_MagMakeUnTreatment(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
    int32_t nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeUnTreatment", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagMakeUnTreatment(c, UserMagic, nTargetX, nTargetY, t); });
  });
}

uint8_t TMagicManager_MagMakeFireDay(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
    int32_t nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeFireDay", Manager, Caster, 0, [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    if (!UserMagic) return 0;
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagMakeFireDay(c, UserMagic, nTargetX, nTargetY, t); });
  });
}

uint8_t TMagicManager_MagGroupLightening(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic,
                                         int32_t nTargetX, int32_t nTargetY, TBaseObject* Target, uint8_t* boSpellFire) {
  return on_cast<uint8_t>("TMagicManager_MagGroupLightening", Manager, Caster, 0,
                          [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    if (!UserMagic || !optional_actor(Target, t)) return 0;
    // The flag is optional and goes both ways. A null pointer means true, so a module that ignores
    // it gets the effect. Otherwise any non-zero byte counts as true.
    bool send_effect = boSpellFire ? *boSpellFire != 0 : true;
    const bool ok = m.MagGroupLightening(c, UserMagic, nTargetX, nTargetY, t, send_effect);
    // The flag is written back after the routine whether or not it succeeded, and always as 1 or
    // 0: a module that passed 5 reads back 1 if the routine left the flag alone. A failed record
    // or target check returns earlier and leaves the byte as it was.
    if (boSpellFire) *boSpellFire = send_effect ? 1 : 0;
    return ok ? 1 : 0;
  });
}

uint8_t TMagicManager_MagMakeSlave_(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic,
                                    const char* sMonName, int32_t nCount, int32_t nHumLevel, int32_t nSlaveLevel) {
  return on_cast<uint8_t>("TMagicManager_MagMakeSlave_", Manager, Caster, 0,
                          [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    // The monster name must be given, since this variant names the creature instead of leaving it
    // to the routine as MagMakeSlave does. The counts and levels are forwarded unchecked.
    if (!UserMagic || !sMonName) return 0;
    return m.MagMakeSlave_(c, UserMagic, sMonName, nCount, nHumLevel, nSlaveLevel) ? 1 : 0;
  });
}

uint8_t TMagicManager_CheckAmulet(TMagicManager* Manager, TBaseObject* Caster, int32_t nCount, int32_t nType,
                                  int32_t* nSlot) {
  return on_cast<uint8_t>("TMagicManager_CheckAmulet", Manager, Caster, 0,
                          [&](TMagicManager&, TBaseObject* c) -> uint8_t {
    // A local int starts from the module's value, or from 0 without a pointer, so the check can
    // run even when the caller has no interest in the slot.
    int slot = nSlot ? *nSlot : 0;
    const bool ok = TMagicManager::CheckAmulet(c, nCount, nType, slot);
    // Stored even when the check fails, so the slot means something only when the export returned
    // 1.
    if (nSlot) *nSlot = slot;
    return ok ? 1 : 0;
  });
}

void TMagicManager_UseAmulet(TMagicManager* Manager, TBaseObject* Caster, int32_t nCount, int32_t nType,
                             int32_t* nSlot) {
  // on_cast has to return a value, so this void export uses int and drops it. The module is not
  // told whether anything was used up. The usual order is TMagicManager_CheckAmulet first, then
  // this call with the slot it stored. A null slot, or one such as 0, does nothing.
  on_cast<int>("TMagicManager_UseAmulet", Manager, Caster, 0, [&](TMagicManager&, TBaseObject* c) {
    // Only a worn slot that CheckAmulet gives out.
    if (nSlot && (*nSlot == 5 || *nSlot == 9)) TMagicManager::UseAmulet(c, nCount, nType, *nSlot);
    return 0;
  });
}

uint8_t TMagicManager_MagTreatment(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic,
                                   int32_t* nTargetX, int32_t* nTargetY, TBaseObject** Target) {
  return on_cast<uint8_t>("TMagicManager_MagTreatment", Manager, Caster, 0,
                          [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    // The point comes as two pointers and both are required, unlike the target, which may be
    // missing. They are tested here because the call below dereferences them.
    if (!UserMagic || !nTargetX || !nTargetY) return 0;
    // The coordinates have no local copy: the routine is given the module's own integers, so if it
    // takes them by reference, a change lands there at once. Only the target goes through the
    // write-back step, after the routine returns.
    return with_target_ref(Target, [&](TBaseObject*& t) { return m.MagTreatment(c, UserMagic, *nTargetX, *nTargetY, t); });
  });
}

// Coordinates come by pointer as in MagTreatment, but the target comes by value, so this export
// checks it with optional_actor and writes nothing back to the module's target variable.
uint8_t TMagicManager_MagMakeQuickLighting(TMagicManager* Manager, TBaseObject* Caster, TUserMagic* UserMagic,
                                           int32_t* nTargetX, int32_t* nTargetY, TBaseObject* Target) {
  return on_cast<uint8_t>("TMagicManager_MagMakeQuickLighting", Manager, Caster, 0,
                          [&](TMagicManager& m, TBaseObject* c) -> uint8_t {
    TBaseObject* t = nullptr;
    // The tests run from left to right and stop at the first failure, so the null tests on the
    // pointers are done before anything is read through them, and the target is looked up last.
    if (!UserMagic || !nTargetX || !nTargetY || !optional_actor(Target, t)) return 0;
    return m.MagMakeQuickLighting(c, UserMagic, *nTargetX, *nTargetY, t) ? 1 : 0;
  });
}

}  // extern "C"
