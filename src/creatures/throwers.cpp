// The throwers (axe, thorn and arrow): they pick the nearest target every five seconds, keep it
// at a distance, throw at it from up to 7 cells in bursts along a clear path, and follow it up to
// 11 cells.
#include <algorithm>
#include <cstdlib>

#include "actors/directions.h"
#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/game_routines.h"

using namespace monster_rules;

namespace {

constexpr int64_t kSearchInterval = 4999;
constexpr int32_t kKeepAwayWithin = 4;
constexpr int32_t kCloseIn = 2;
constexpr int kBackOffChance = 5;
constexpr int32_t kThrowReach = 7;
constexpr int32_t kFollowReach = 11;
constexpr int kBurstRestartChance = 5;
constexpr int64_t kFlightBase = 600, kFlightPerCell = 50;

// The nearest live proper target in view by |dx| + |dy|; actors transparent by their own spell
// only when the thrower sees them.
TBaseObject* nearest_visible(TMonster& self) {
  TBaseObject* nearest = nullptr;
  int64_t best = 0;
  for (const TVisibleBaseObject& seen : self.VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || actor->boDeath || actor->boGhost) continue;
    if (actor->boHideMode && !self.boCoolEye) continue;
    if (!self.IsProperTarget(actor)) continue;
    const int64_t d = std::abs(int64_t{actor->nCurrX} - self.nCurrX) + std::abs(int64_t{actor->nCurrY} - self.nCurrY);
    if (!nearest || d < best) {
      nearest = actor;
      best = d;
    }
  }
  return nearest;
}

}  // namespace

void TDualAxeMonster::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this)) {
    if (passed(now, dwSearchEnemyTick, kSearchInterval)) {
      dwSearchEnemyTick = now;
      if (TBaseObject* nearest = nearest_visible(*this)) SetTargetCreat(nearest);
    }
    const TBaseObject* target = TargetCret.get();
    if (target && think_due(*this, now) && within(*this, *target, kKeepAwayWithin)) {
      if (!within(*this, *target, kCloseIn) || Random(kBackOffChance) == 0) GetBackPosition(nTargetX, nTargetY);
    }
  }
  TMonster::Run();
}

bool TDualAxeMonster::AttackTarget() {
  TBaseObject* target = TargetCret.get();
  const int64_t now = GetTickCount();
  if (!target || !attack_due(*this, now)) return false;
  dwHitTick = now;
  if (within(*this, *target, kThrowReach)) {
    if (nThrowsMade < nThrowsPerBurst - 1) {
      ++nThrowsMade;
      dwTargetFocusTick = now;
      throw_at(*target);
    } else if (Random(kBurstRestartChance) == 0) {
      nThrowsMade = 0;
    }
    return true;
  }
  if (target->PEnvir != PEnvir)
    DelTargetCreat();
  else if (within(*this, *target, kFollowReach))
    SetTargetXY(target->nCurrX, target->nCurrY);
  return false;
}

void TDualAxeMonster::throw_at(TBaseObject& target) {
  if (!PEnvir || !PEnvir->PathClear(nCurrX, nCurrY, target.nCurrX, target.nCurrY)) return;
  const int dir = GetNextDirection(nCurrX, nCurrY, target.nCurrX, target.nCurrY);
  if (IsDirection(dir)) btDirection = static_cast<uint8_t>(dir);
  int32_t power = roll_pair(WAbility.DC);
  if (power > 0) power = target.ArmorReduce(this, power);
  if (power > 0) {
    target.TakeDamage(power);
    struck_later(target, *this, power, kFlightBase + kFlightPerCell * axis_distance(*this, target));
  }
  SendRefMsg(RM_FLYAXE, btDirection, nCurrX, nCurrY, ActorParam(&target), "");
}
