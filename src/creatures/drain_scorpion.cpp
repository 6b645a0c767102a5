// The electronic scorpion: while hurt, or with its target exactly two cells off, it drains the
// target's life with magic and heals by a share of what it took.
#include <cstdlib>

#include "actors/directions.h"
#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "platform/clock.h"
#include "shared/game_routines.h"
#include "shared/items.h"

using namespace monster_rules;

namespace {

constexpr int64_t kSearchWithoutTarget = 1000;
constexpr int32_t kDrainReach = 2;
constexpr int64_t kStruckDelay = 200;

}  // namespace

void TElectronicScolpionMon::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this)) {
    // Dividing by 2.0 keeps the half: with MaxHP 101, an HP of 50 is below 50.5 and counts as
    // wounded, which whole-number division would miss.
    boWounded = WAbility.HP < WAbility.MaxHP / 2.0;
    if (!TargetCret.get() && passed(now, dwSearchEnemyTick, kSearchWithoutTarget)) {
      dwSearchEnemyTick = now;
      PickNearestTarget();
    }
    // Read again after the search, so a target just found can be drained in this same turn. An
    // unhurt scorpion drains at offset (2, 1) but not at (1, 1).
    TBaseObject* target = TargetCret.get();
    if (target && within(*this, *target, kDrainReach) &&
        (boWounded || std::abs(target->nCurrX - nCurrX) == kDrainReach ||
         std::abs(target->nCurrY - nCurrY) == kDrainReach) &&
        attack_due(*this, now)) {
      // Set before the damage is known, so a drain that is wholly absorbed still uses up the
      // attack interval.
      dwHitTick = now;
      const int dir = GetNextDirection(nCurrX, nCurrY, target->nCurrX, target->nCurrY);
      if (IsDirection(dir)) btDirection = static_cast<uint8_t>(dir);
      const int32_t low = LoWord(WAbility.MC);
      const int32_t damage = target->MagicArmorReduce(this, GetAttackPower(low, HiWord(WAbility.MC) - low));
      if (damage > 0) {
        target->TakeDamage(damage);
        struck_later(*target, *this, damage, kStruckDelay);
        // The low byte of MaxMP is the divisor: 5 turns 32 damage into 6 HP, and 0 means no
        // healing.
        const int32_t share = WAbility.MaxMP & 0xFF;
        if (share != 0) AddHPMP(damage / share, 0);
      }
      SendRefMsg(RM_LIGHTING, 1, nCurrX, nCurrY, ActorParam(target), "");
    }
  }
  TMonster::Run();
}
