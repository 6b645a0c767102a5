// The big heart: while it sees anyone, it strikes every proper target of its wide view, each on
// its own cell, at every attack interval.
#include "creatures/monster_rules.h"
#include "creatures/stationary.h"
#include "platform/clock.h"
#include "shared/items.h"

using namespace monster_rules;

namespace {

constexpr int64_t kAreaStrikeDelay = 200;
constexpr int32_t kAreaStrikeRadius = 1;
constexpr int32_t kStrikeEffect = 1;

}  // namespace

void TBigHeartMonster::Run() {
  if (may_act(*this) && !VisbleActors.empty()) AttackTarget();
  TAnimalObject::Run();
}

bool TBigHeartMonster::AttackTarget() {
  const int64_t now = GetTickCount();
  if (!attack_due(*this, now)) return false;
  dwHitTick = now;
  SendRefMsg(RM_HIT, btDirection, nCurrX, nCurrY, 0, "");
  const int32_t power = roll_pair(WAbility.DC);
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || actor->boDeath || actor->boGhost || !within(*this, *actor, nViewRange) || !IsProperTarget(actor))
      continue;
    SendDelayMsg(this, RM_AREASTRIKE, static_cast<uint16_t>(power),
                 MakeLong(static_cast<uint16_t>(actor->nCurrX), static_cast<uint16_t>(actor->nCurrY)),
                 kAreaStrikeRadius, ActorParam(actor), "", kAreaStrikeDelay);
    SendRefMsg(RM_CELLEFFECT, 0, actor->nCurrX, actor->nCurrY, kStrikeEffect, "");
  }
  return true;
}
