// The cow king: every 30 seconds it jumps out of a ring of blockers around its target, or, as its
// HP falls into a new seventh, gathers its strength (slow attacks) and then rages (quick attacks
// and steps) for a while.
#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "shared/items.h"

using namespace monster_rules;

namespace {

constexpr int64_t kCheckInterval = 30000;
constexpr int kRingBlockedLimit = 4;  // more blocked cells of the eight around the target
constexpr int32_t kStages = 7;
constexpr int32_t kFirstRageStage = 2;
constexpr int64_t kPhaseTime = 8000;
constexpr int32_t kGatheringAttackTime = 10000;
constexpr int32_t kRagingAttackTime = 500;
constexpr int32_t kRagingWalkTime = 400;

}  // namespace

bool TCowKingMonster::Initialize() {
  nSavedAttackTime = nNextHitTime;
  nSavedWalkTime = nWalkSpeed;
  return TATMonster::Initialize();
}

void TCowKingMonster::Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) {
  const int32_t low = LoWord(WAbility.DC);
  const int32_t power = GetAttackPower(low, HiWord(WAbility.DC) - low) / 2;
  btDirection = nDir;
  HitTargetCell(TargeTBaseObject, power, power);
}

int32_t TCowKingMonster::RageStageNow() const {
  const int32_t seventh = WAbility.MaxHP / kStages;
  return seventh > 0 ? kStages - WAbility.HP / seventh : 0;
}

bool TCowKingMonster::jump_out_of_ring() {
  const TBaseObject* target = TargetCret.get();
  if (!target || !PEnvir || target->CountBlockedAround() <= kRingBlockedLimit) return false;
  int32_t x, y;
  target->GetBackPosition(x, y);
  if (PEnvir->CellIsWalkable(x, y, false))
    SpaceMove(PEnvir->sMapName, x, y, 0);
  else
    MapRandomMove(PEnvir->sMapName, 0);
  return true;
}

void TCowKingMonster::change_rage(int64_t now) {
  const int32_t stage = RageStageNow();
  if (stage >= kFirstRageStage && stage != nRageStage) {
    boGathering = 1;
    dwGatherTick = now;
  }
  nRageStage = stage;
  if (boGathering) {
    if (!passed(now, dwGatherTick, kPhaseTime)) {
      nNextHitTime = kGatheringAttackTime;
    } else {
      boGathering = 0;
      boRaging = 1;
      dwRageTick = now;
    }
  }
  if (boRaging) {
    if (!passed(now, dwRageTick, kPhaseTime)) {
      nNextHitTime = kRagingAttackTime;
      nWalkSpeed = kRagingWalkTime;
    } else {
      boRaging = 0;
      nNextHitTime = nSavedAttackTime;
      nWalkSpeed = nSavedWalkTime;
    }
  }
}

void TCowKingMonster::Run() {
  const int64_t now = GetTickCount();
  if (!boDeath && !boGhost && passed(now, dwCheckTick, kCheckInterval)) {
    dwCheckTick = now;
    if (jump_out_of_ring()) return;
    change_rage(now);
  }
  TATMonster::Run();
}
