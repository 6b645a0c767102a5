#pragma once
// The small rules the attack routines share: who counts as a monster or undead, the dodge of a
// magic, the tests of a bolt, the messages that carry a hit, a poison and a cell effect, and the
// actors of a square that a routine may consider.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "actors/base_object.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/items.h"

namespace magic_rules {

constexpr int64_t kBoltDelay = 600;
constexpr int32_t kBoltRadius = 2;

inline bool is_monster(const TBaseObject* actor) { return actor->btRaceServer >= RC_ANIMAL; }
inline bool is_undead(const TBaseObject* actor) { return actor->btLifeAttrib == 1; }
// Heroes and player-like monsters count every hit of theirs as a success.
inline bool is_companion(const TBaseObject* actor) {
  return actor->btRaceServer == RC_PLAYMOSTER || actor->btRaceServer == RC_HEROOBJECT;
}

// The magic resistance is a signed byte: a negative one never dodges.
inline bool dodges(const TBaseObject* target) { return Random(10) < static_cast<int8_t>(target->nAntiMagic); }

inline bool within(const TBaseObject* actor, int32_t nX, int32_t nY, int32_t nRange) {
  return std::abs(int64_t{actor->nCurrX} - nX) <= nRange && std::abs(int64_t{actor->nCurrY} - nY) <= nRange;
}

inline int32_t point_param(int32_t nX, int32_t nY) {
  return MakeLong(static_cast<uint16_t>(nX), static_cast<uint16_t>(nY));
}

// A power as the 16 bits a delayed strike carries.
inline uint16_t power_word(int64_t power) { return static_cast<uint16_t>(std::clamp<int64_t>(power, 0, 65535)); }

inline int32_t rounded(double value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Round(value), INT32_MIN, INT32_MAX));
}

// A power scaled by a percentage setting, rounded.
inline int32_t by_rate(int64_t power, int32_t nRate) { return rounded(static_cast<double>(power) * nRate / 100); }

// One and a half times the power on the undead.
inline int32_t against(const TBaseObject* target, int32_t nPower) {
  return is_undead(target) ? rounded(nPower * 1.5) : nPower;
}

// The delayed strike the caster queues to itself: on arrival the target, while still within the
// radius of the point, is struck by the power.
inline void queue_area_strike(TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY, int32_t nRadius,
                              const TBaseObject* Target, int64_t dwDelay) {
  Caster->SendDelayMsg(Caster, RM_AREASTRIKE, power_word(nPower), point_param(nX, nY), nRadius, ActorParam(Target), "",
                       dwDelay);
}

inline void strike_now(TBaseObject* Caster, TBaseObject* Target, int32_t nPower) {
  Target->SendMsg(Caster, RM_MAGSTRUCK, 0, nPower, 0, 0, "");
}

inline void queue_poison(TBaseObject* Caster, TBaseObject* Target, int nKind, int32_t nSeconds, int32_t nPoints,
                         int64_t dwDelay) {
  Target->SendDelayMsg(Caster, RM_POISON, static_cast<uint16_t>(nKind), nSeconds, ActorParam(Caster), nPoints, "",
                       dwDelay);
}

inline void cell_effect(TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nKind) {
  Caster->SendRefMsg(RM_CELLEFFECT, 0, nX, nY, nKind, "");
}

// The live actors of the square of half width nRange around a point of the caster's map, the
// caster left out.
inline std::vector<TBaseObject*> others_around(TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nRange) {
  std::vector<TBaseObject*> around;
  Caster->GetMapBaseObjectsRange(Caster->PEnvir, nX, nY, nRange, &around);
  std::erase_if(around, [Caster](const TBaseObject* a) { return a == Caster || a->boDeath || a->boGhost; });
  return around;
}

// The bolt's tests in their order: the line from the caster's cell, a proper target, no dodge,
// and the target within a cell of the aimed point. Which one failed decides what a routine clears.
enum class TBoltTest { Passed, Reach, Proper, Dodge, Near };

inline TBoltTest test_bolt(TBaseObject* Caster, TBaseObject* Target, int32_t nX, int32_t nY, bool boReach,
                           bool boNear) {
  if (boReach && !Caster->MagCanHitTarget(Caster->nCurrX, Caster->nCurrY, Target)) return TBoltTest::Reach;
  if (!Target || !Caster->IsProperTarget(Target)) return TBoltTest::Proper;
  if (dodges(Target)) return TBoltTest::Dodge;
  if (boNear && !within(Target, nX, nY, 1)) return TBoltTest::Near;
  return TBoltTest::Passed;
}

}  // namespace magic_rules
