// The exploding spider: beside its target, or a minute after its birth, it bursts, hurting every
// proper target of the eight cells around it, and dies.
#include "creatures/monster_rules.h"
#include "creatures/stationary.h"
#include "platform/clock.h"

using namespace monster_rules;

namespace {

constexpr int64_t kLifetime = 60000;
constexpr int32_t kBlastReach = 1;
constexpr int64_t kStruckDelay = 700;

}  // namespace

bool TExplosionSpider::AttackTarget() {
  return strike_in_reach(*this, false, false, [this](TBaseObject&, uint8_t) { explode(); });
}

void TExplosionSpider::Run() {
  const int64_t now = GetTickCount();
  if (!boDeath && !boGhost && passed(now, dwBirthTick, kLifetime)) {
    dwBirthTick = now;
    explode();
  }
  TMonster::Run();
}

void TExplosionSpider::explode() {
  // A spider that burst once is done: its death comes with its upkeep.
  if (WAbility.HP == 0) return;
  WAbility.HP = 0;
  const int32_t power = roll_pair(WAbility.DC);
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || actor->boDeath || actor->boGhost || !within(*this, *actor, kBlastReach) || !IsProperTarget(actor))
      continue;
    const int64_t damage = int64_t{actor->ArmorReduce(this, power / 2)} + actor->MagicArmorReduce(this, power / 2);
    if (damage <= 0) continue;
    const auto hit = static_cast<int32_t>(damage);
    actor->TakeDamage(hit);
    struck_later(*actor, *this, hit, kStruckDelay);
  }
}
