/*
 * Gives a self-walking creature its target point, its step toward that point and its answer to a
 * hit. A hit arrives as a queued RM_STRUCK message: Operate resolves the attacker, records it as
 * the last hitter and passes it to OnStruck, which may make it the target.
 */
#include "actors/animal_object.h"

#include <algorithm>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"

TAnimalObject::TAnimalObject() {
  const int64_t now = GetTickCount();
  btRaceServer = RC_ANIMAL;
  // The random draws keep this order: walk interval, enemy search, hit.
  dwWalkIntervalTime = 1000 + 500 * Random(4);
  dwWalkTick = now;
  // Set back by up to 2999 ms, so creatures made together do not all search and strike at once.
  dwSearchEnemyTick = now - Random(3000);
  dwHitTick = now - Random(3000);
  dwThinkTick = now;
  dwRunAwayStart = now;
  nActorKind = 0;
}

void TAnimalObject::SetTargetXY(int32_t nX, int32_t nY) {
  nTargetX = nX;
  nTargetY = nY;
}

void TAnimalObject::DelTargetCreat() {
  TBaseObject::DelTargetCreat();
  nTargetX = -1;
  nTargetY = -1;
}

namespace {

// The direction toward a point by the signs of the differences alone.
uint8_t direction_by_signs(int dx, int dy) {
  // Directions run clockwise from 0 (y falling). The slope does not count: dx 5, dy -1 gives the
  // diagonal 1.
  if (dx > 0) return dy < 0 ? 1 : (dy == 0 ? 2 : 3);
  if (dx < 0) return dy < 0 ? 7 : (dy == 0 ? 6 : 5);
  return dy < 0 ? 0 : 4;
}

}  // namespace

bool TAnimalObject::StepToTargetXY() {
  if (nCurrX == nTargetX && nCurrY == nTargetY) return false;
  dwWalkTick = GetTickCount();
  const int32_t old_x = nCurrX, old_y = nCurrY;
  uint8_t dir = direction_by_signs(nTargetX - nCurrX, nTargetY - nCurrY);
  WalkTo(dir, false);
  // One draw decides which way a blocked actor turns: clockwise two times in three.
  const bool clockwise = Random(3) != 0;
  // Success is read from the position, not from WalkTo. Adding 7 turns back one step without going
  // negative: from 0 to 7.
  for (int i = 0; i < 8 && nCurrX == old_x && nCurrY == old_y; ++i) {
    dir = static_cast<uint8_t>(clockwise ? (dir + 1) % 8 : (dir + 7) % 8);
    WalkTo(dir, false);
  }
  return nCurrX != old_x || nCurrY != old_y;
}

void TAnimalObject::Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) { AttackDir(TargeTBaseObject, 0, nDir); }

void StruckLikeAnAnimal(TBaseObject& Actor, TBaseObject* AttackBaseObject) {
  Actor.dwStruckTick = GetTickCount();
  if (AttackBaseObject) {
    const TBaseObject* target = Actor.TargetCret.get();
    const bool target_near =
        target && std::abs(target->nCurrX - Actor.nCurrX) <= 1 && std::abs(target->nCurrY - Actor.nCurrY) <= 1;
    // The draw happens only with a distant target, because the tests short-circuit.
    if ((!target || target_near || Random(6) == 0) && Actor.IsProperTarget(AttackBaseObject))
      Actor.SetTargetCreat(AttackBaseObject);
  }
  if (Actor.boAnimal) Actor.nMeatQuality = std::max(0, Actor.nMeatQuality - Random(300));
  // Level 10 delays the search by 110 ms; from level 33 on the delay stays 20 ms.
  Actor.dwSearchEnemyTick += 150 - std::min(130, 4 * static_cast<int>(Actor.WAbility.Level));
}

void TAnimalObject::OnStruck(TBaseObject* AttackBaseObject) { StruckLikeAnAnimal(*this, AttackBaseObject); }

bool TAnimalObject::Operate(TProcessMessage& ProcessMsg) {
  if (ProcessMsg.wIdent != RM_STRUCK || ProcessMsg.boFromClient) return TBaseObject::Operate(ProcessMsg);
  TBaseObject* attacker = ParamActor(ProcessMsg.nParam3);
  // The struck actor is itself the sender and the attacker travels in nParam3; if that one is
  // already freed, the message is used up without effect.
  if (ProcessMsg.Sender != Ident() || !attacker) return true;
  SetLastHiter(attacker);
  OnStruck(attacker);
  boWalkLock = 0;
  if (TBaseObject* master = Master.get(); master && master != attacker && attacker->btRaceServer == RC_PLAYOBJECT)
    master->MarkPKAttacker(attacker);
  if (Config.boMonSayMsg) MonsterSayMsg(attacker, MONSAY_STRUCK);
  return true;
}

void TAnimalObject::Run() { TBaseObject::Run(); }
