// The hero's side of its master's orders: the guard point and the locked target.
#include "creatures/hero_object.h"

void THeroObject::SetGuard(bool boOn, int32_t nX, int32_t nY) {
  boGuardMode = boOn ? 1 : 0;
  nGuardX = boOn ? nX : -1;
  nGuardY = boOn ? nY : -1;
}

void THeroObject::LockTarget(TBaseObject* Target) {
  if (!Target) {
    DelTargetCreat();
    boTargetLocked = 0;
    return;
  }
  SetTargetXY(Target->nCurrX, Target->nCurrY);
  SetTargetCreat(Target);
  boTargetLocked = 1;
}
