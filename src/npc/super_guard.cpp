// The town guard: it strikes the wrongdoers it sees from the cell behind them and is back on its
// own cell at once.
#include "npc/norm_npc.h"

#include "actors/directions.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/game_routines.h"

namespace {

constexpr int32_t kWrongdoerPKLevel = 2;

}  // namespace

bool TSuperGuard::IsWrongdoer(const TBaseObject* Actor) {
  if (Actor->btRaceServer == RC_HEROOBJECT) return false;
  if (Actor->btRaceServer == RC_PLAYMOSTER && !Config.boAllowGuardAttack) return false;
  return Actor->PKLevel() >= kWrongdoerPKLevel || (Actor->btRaceServer >= RC_MONSTER && !Actor->boMission);
}

void TSuperGuard::Run() {
  Master.clear();
  if (GetTickCount() - dwHitTick > nNextHitTime) {
    for (const TVisibleBaseObject& seen : VisbleActors) {
      TBaseObject* actor = seen.Actor();
      if (actor && !actor->boDeath && !actor->boGhost && IsWrongdoer(actor)) {
        SetTargetCreat(actor);
        break;
      }
    }
  }
  if (TargetCret.get()) GuardStrike();
  TNormNpc::Run();
}

bool TSuperGuard::GuardStrike() {
  TBaseObject* target = TargetCret.get();
  if (!target) return false;
  if (target->PEnvir != PEnvir) {
    TargetCret.clear();
    return false;
  }
  const int64_t now = GetTickCount();
  if (now - dwHitTick <= nNextHitTime) return true;
  dwHitTick = now;
  dwTargetFocusTick = now;
  const int32_t own_x = nCurrX, own_y = nCurrY;
  const uint8_t own_dir = btDirection;
  // For this one strike it stands behind the target; its map cell stays where it is.
  int32_t x = target->nCurrX, y = target->nCurrY;
  target->GetBackPosition(x, y);
  const int dir = GetNextDirection(x, y, target->nCurrX, target->nCurrY);
  nCurrX = x;
  nCurrY = y;
  if (IsDirection(dir)) btDirection = static_cast<uint8_t>(dir);
  SendAttackMsg(RM_HIT, btDirection, x, y);
  _Attack(0, target);
  target->SetLastHiter(this);
  target->ExpHitter.clear();
  nCurrX = own_x;
  nCurrY = own_y;
  TurnTo(own_dir);
  boWalkLock = 0;
  return true;
}
