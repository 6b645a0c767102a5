// The undead: the lightning zombi that keeps its distance, the zombi that digs out of the ground,
// the zombi that comes back from death, and the summoned white skeleton.
#include <algorithm>
#include <cstdlib>

#include "actors/directions.h"
#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/game_routines.h"

using namespace monster_rules;

namespace {

// Gate for the zombi's whole turn, not just its search; times in this block are in milliseconds.
constexpr int64_t kLightingSearchGap = 8000;
constexpr int32_t kBackOffNear = 4;
constexpr int32_t kStandNear = 2;
constexpr int kStandChance = 3;  // two in three stand their ground
constexpr int32_t kLightingReach = 5;
constexpr int kLightingLine = 9;
constexpr int32_t kDigOutNotice = 3;
constexpr int64_t kHoleLifetime = 300000;
constexpr int64_t kRisingPause = 1000;
constexpr int kRevivalDelaySeconds = 20;
constexpr int64_t kRevivalDelayBase = 4000;
constexpr int32_t kSkeletonAttackBase = 3000, kSkeletonAttackStep = 600;
constexpr int32_t kSkeletonWalkBase = 1200, kSkeletonWalkStep = 250;
constexpr int64_t kSummonedPause = 2000;
constexpr uint8_t kSkeletonDirection = 5;

}  // namespace

// The search tick is renewed only when there is no target, so while a target is held and the 8000
// ms have passed, the block opens on each run. Backing off and the lightning both sit behind that
// same gate. TMonster::Run follows on every path and does the ordinary monster work.
void TLightingZombi::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this) && passed(now, dwSearchEnemyTick, kLightingSearchGap)) {
    if (!TargetCret.get()) {
      dwSearchEnemyTick = now;
      PickNearestTarget();
    }
    TBaseObject* target = TargetCret.get();
    if (target && think_due(*this, now) && within(*this, *target, kBackOffNear)) {
      // At 3 or 4 cells it backs off whenever a think is due. Within 2 cells a draw of 1 or 2 out
      // of 0..2 makes it stand, and the early return also skips the lightning for this run.
      if (within(*this, *target, kStandNear) && Random(kStandChance) != 0) {
        TMonster::Run();
        return;
      }
      GetBackPosition(nTargetX, nTargetY);
    }
    target = TargetCret.get();
    if (target && PEnvir && within(*this, *target, kLightingReach) && attack_due(*this, now)) {
      dwHitTick = now;
      const int dir = GetNextDirection(nCurrX, nCurrY, target->nCurrX, target->nCurrY);
      if (IsDirection(dir)) btDirection = static_cast<uint8_t>(dir);
      SendRefMsg(RM_LIGHTING, 1, nCurrX, nCurrY, ActorParam(target), "");
      int32_t x, y;
      // With no cell ahead there is no line to strike: the lightning has been shown and the hit
      // tick spent, but no damage is rolled. Otherwise the line starts one cell ahead and aims 9
      // cells out, further than the 5 cells that trigger it.
      if (PEnvir->StepPoint(nCurrX, nCurrY, btDirection, 1, x, y)) {
        int32_t tx, ty;
        point_along(*PEnvir, nCurrX, nCurrY, btDirection, kLightingLine, tx, ty);
        MagLineAttack(x, y, roll_pair(WAbility.DC), true, tx, ty);
      }
      boWalkLock = 0;
    }
  }
  TMonster::Run();
}

void TDigOutZombi::Run() {
  const int64_t now = GetTickCount();
  if (may_act(*this) && think_due(*this, now)) {
    if (boUnseen) {
      if (PEnvir && first_noticed(*this, kDigOutNotice)) {
        auto* hole = new TEvent(PEnvir, nCurrX, nCurrY, ET_DIGOUT, kHoleLifetime, true);
        // The id is taken before the event is handed over or deleted, so hole is not touched after
        // either branch. Without an EventManager the zombi still comes out, with 0 as the hole id.
        const int32_t hole_id = IdentityParam(hole->Ident());
        if (EventManager)
          EventManager->AddEvent(hole);
        else
          delete hole;
        come_out(*this, btDirection, EventManager ? hole_id : 0);
        // Puts the think tick 1000 ms into the future, which holds back the first search after
        // rising.
        dwThinkTick = now + kRisingPause;
      }
    } else {
      search_on_schedule(*this, now);
    }
  }
  TMonster::Run();
}

// The timer is set only while a revival is left, but the count drops on every death. Starting from
// 1, the first death leaves 0 and Run may revive it; the second leaves -1 and it stays dead. The
// delay runs from 4000 ms to 23000 ms.
void TZilKinZombi::Die() {
  TATMonster::Die();
  if (nRevivalsLeft > 0) {
    dwDeathTick2 = GetTickCount();
    dwRevivalDelay = Random(kRevivalDelaySeconds) * 1000 + kRevivalDelayBase;
  }
  --nRevivalsLeft;
}

void TZilKinZombi::Run() {
  const int64_t now = GetTickCount();
  // An empty view keeps the body down even after the delay has run out.
  if (boDeath && !boGhost && nRevivalsLeft >= 0 && !paralysed(*this) && !VisbleActors.empty() &&
      passed(now, dwDeathTick2, dwRevivalDelay)) {
    // Each return halves what it is worth, keeping at least one HP.
    Ability.MaxHP = static_cast<uint16_t>(std::max(1, Ability.MaxHP / 2));
    dwFightExp /= 2;
    // Both ability records get the halved value before Revive, so it stands up with full but
    // smaller HP: 100, then 50, then 25.
    Ability.HP = Ability.MaxHP;
    WAbility.MaxHP = Ability.MaxHP;
    WAbility.HP = Ability.MaxHP;
    Revive();
    dwThinkTick = now + kRisingPause;
  }
  TATMonster::Run();
}

// The base recalculation goes first so that these speeds are the ones that stand. At make level 3
// the hit time is 3000 - 1800 = 1200 and the walk time 1200 - 750 = 450. Every recalculation also
// holds thinking back by 2000 ms.
void TWhiteSkeleton::RecalcAbility() {
  TATMonster::RecalcAbility();
  nNextHitTime = kSkeletonAttackBase - kSkeletonAttackStep * btSlaveMakeLevel;
  nWalkSpeed = kSkeletonWalkBase - kSkeletonWalkStep * btSlaveMakeLevel;
  dwThinkTick = GetTickCount() + kSummonedPause;
}

void TWhiteSkeleton::Run() {
  if (boEmergePending) {
    // Cleared first, so the emergence plays once, before the first ordinary run.
    boEmergePending = 0;
    btDirection = kSkeletonDirection;
    come_out(*this, kSkeletonDirection);
  }
  TATMonster::Run();
}
