// The monsters that wait in the ground: they come out for whoever comes near, fight what stands
// within their attack range and go back down when nobody is left; the centipede king strikes
// and poisons everyone around it and keeps in or out of the ground for ten seconds at least.
#include <cstdlib>
#include <exception>
#include <vector>

#include "creatures/monster_rules.h"
#include "creatures/stationary.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/items.h"
#include "shared/logs.h"

using namespace monster_rules;

namespace {

constexpr int64_t kStayChanged = 10000;     // in or out of the ground at least this long
constexpr int64_t kCheckAfterChange = 3000;
constexpr int64_t kAreaStrikeDelay = 600;
constexpr int32_t kAreaStrikeRadius = 2;
constexpr int kPoisonChance = 4;
constexpr int kGreenPoisonChance = 3;       // two in three of the poisoned
constexpr int32_t kGreenPoisonSeconds = 60, kGreenPoisonPoints = 3;
constexpr int32_t kParalysisSeconds = 5;

bool live(const TBaseObject* actor) { return actor && !actor->boDeath && !actor->boGhost; }

// Both axes closer than the range.
bool closer_than(const TBaseObject& a, const TBaseObject& b, int32_t nRange) { return within(a, b, nRange - 1); }

}  // namespace

void TStickMonster::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this) && think_due(*this, now)) {
    dwThinkTick = now;
    if (boUnseen) {
      CheckComeOut();
    } else {
      if (attack_due(*this, now)) PickNearestTarget();
      const TBaseObject* target = TargetCret.get();
      if (!target || !within(*this, *target, nAttackRange))
        ComeDown();
      else
        AttackTarget();
    }
  }
  TAnimalObject::Run();
}

void TStickMonster::CheckComeOut() {
  if (first_noticed(*this, nComeOutRange, true)) ComeOut();
}

void TStickMonster::ComeOut() { come_out(*this, btDirection); }

void TStickMonster::ComeDown() {
  SendRefMsg(RM_GOUNDER, btDirection, nCurrX, nCurrY, 0, "");
  try {
    VisbleActors.clear();
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TStickMonster::VisbleActors Dispose");
  }
  boUnseen = 1;
}

bool TStickMonster::AttackTarget() {
  return strike_in_reach(*this, false, false, [this](TBaseObject& target, uint8_t dir) { Attack(&target, dir); });
}

void TCentipedeKingMonster::ComeOut() {
  TStickMonster::ComeOut();
  WAbility.HP = WAbility.MaxHP;
}

bool TCentipedeKingMonster::AttackTarget() {
  bool anyone = false;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (live(actor) && within(*this, *actor, nViewRange) && IsProperTarget(actor)) {
      anyone = true;
      break;
    }
  }
  if (!anyone) return false;
  const int64_t now = GetTickCount();
  if (!attack_due(*this, now)) return true;
  dwHitTick = now;
  SendAttackMsg(RM_HIT, btDirection, nCurrX, nCurrY);
  const int32_t power = roll_pair(WAbility.DC);
  // The list is copied: a poisoning or a new target may change what the king sees.
  std::vector<TBaseObject*> struck;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (live(actor) && closer_than(*this, *actor, nViewRange) && IsProperTarget(actor)) struck.push_back(actor);
  }
  for (TBaseObject* actor : struck) {
    dwTargetFocusTick = now;
    SendDelayMsg(this, RM_AREASTRIKE, static_cast<uint16_t>(power),
                 MakeLong(static_cast<uint16_t>(actor->nCurrX), static_cast<uint16_t>(actor->nCurrY)),
                 kAreaStrikeRadius, ActorParam(actor), "", kAreaStrikeDelay);
    if (Random(kPoisonChance) != 0) continue;
    if (Random(kGreenPoisonChance) != 0)
      actor->SetPoisoned(kPoisonStatus, kGreenPoisonSeconds, kGreenPoisonPoints);
    else
      actor->SetPoisoned(kParalysisStatus, kParalysisSeconds, 0);
    SetTargetCreat(actor);
  }
  return true;
}

void TCentipedeKingMonster::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this) && think_due(*this, now)) {
    dwThinkTick = now;
    if (boUnseen) {
      if (passed(now, dwLastChangeTick, kStayChanged) && first_noticed(*this, nComeOutRange, true)) {
        ComeOut();
        dwLastChangeTick = now;
      }
    } else if (passed(now, dwLastChangeTick, kCheckAfterChange) && !AttackTarget() &&
               passed(now, dwLastChangeTick, kStayChanged)) {
      ComeDown();
      dwLastChangeTick = now;
    }
  }
  TStickMonster::Run();
}
