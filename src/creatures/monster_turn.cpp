// The common thinking loop of the monsters, their attack on an adjacent target and the clone
// that takes a monster's place; the aggressive monsters' search and the fleeing chicken deer.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "actors/directions.h"
#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/game_routines.h"

using namespace monster_rules;

namespace {

constexpr int64_t kCrowdCheckInterval = 3000;
constexpr int kCrowdedCount = 2;
constexpr int32_t kFleeNotice = 6;
constexpr int kFleeSteps = 5;

// A crowded monster tries one random step; true when it moved.
bool step_out_of_crowd(TMonster& m) { return m.WalkTo(static_cast<uint8_t>(Random(kDirectionCount)), false); }

}  // namespace

// Stricter than may_act: a hidden or petrified monster is inert too, and its turn is reduced to
// the upkeep in TAnimalObject::Run.
bool TMonster::inert() const { return boGhost || boDeath || boUnseen || boStoneMode || paralysed(*this); }

void TMonster::Run() {
  if (inert()) {
    TAnimalObject::Run();
    return;
  }
  const int64_t now = GetTickCount();
  // What follows is skipped by a think that is over; the actor's upkeep always runs.
  [&] {
    // The count on the cell is refreshed only at this interval, but boCrowded stays set in
    // between, so each turn tries another step until one succeeds. The same beat drops a target
    // that is no longer proper.
    if (passed(now, dwCrowdCheckTick, kCrowdCheckInterval)) {
      dwCrowdCheckTick = now;
      boCrowded = PEnvir && PEnvir->ActorCountAt(nCurrX, nCurrY) >= kCrowdedCount;
      if (TBaseObject* target = TargetCret.get(); target && !IsProperTarget(target)) DelTargetCreat();
    }
    if (boCrowded && step_out_of_crowd(*this)) {
      boCrowded = 0;
      return;
    }
    // A rest holds back thinking but not the crowd check above.
    if (boResting) {
      if (!passed(now, dwRestTick, dwRestTime)) return;
      boResting = 0;
    }
    if (!think_due(*this, now)) return;
    dwThinkTick = now;
    // With nThinkCount 10 the 11th think starts the rest. That think still runs to its end; the
    // rest takes hold from the next turn.
    if (++nThinkCounter > nThinkCount) {
      nThinkCounter = 0;
      boResting = 1;
      dwRestTick = now;
    }
    TBaseObject* master = Master.get();
    if (!boRunAwayMode) {
      if (!boNoTarget) {
        if (TargetCret.get()) {
          // AttackTarget is true whenever the target is in reach, even if the next blow is not
          // due, so the monster stands its ground. When false it has already set the point to walk
          // to or dropped the target.
          if (AttackTarget()) return;
        } else {
          // An nTargetX of -1 means there is nowhere to go; a mission point replaces it at once.
          nTargetX = -1;
          if (boMission) SetTargetXY(nMissionX, nMissionY);
        }
      }
      // The master is fetched again because the attack may have changed it.
      master = Master.get();
      if (master) {
        if (!TargetCret.get()) aim_behind_master(*this, *master, nTargetX, nTargetY);
        // A slave left too far behind is moved to its master's map, to the back cell if it has no
        // point yet. A relaxed master's slaves stay where they are.
        if (!master->boSlaveRelax && far_from_master(*this, *master) && master->PEnvir) {
          if (nTargetX == -1) master->GetBackPosition(nTargetX, nTargetY);
          SpaceMove(master->PEnvir->sMapName, nTargetX, nTargetY, 1);
        }
      }
    } else if (nRunAwayTime > 0 && passed(now, dwRunAwayStart, nRunAwayTime)) {
      // Fleeing times out only with a positive nRunAwayTime; with 0 the mode lasts until other
      // code ends it.
      boRunAwayMode = 0;
    }
    master = Master.get();
    // Relaxed slaves do not walk, yet they have already had their chance to strike an adjacent
    // target above.
    if (master && master->boSlaveRelax) return;
    if (nTargetX != -1)
      StepToTargetXY();
    else if (!TargetCret.get())
      Wander();
  }();
  TAnimalObject::Run();
}

bool TMonster::AttackTarget() {
  // Only adjacent cells count as reach, and a blow also ends the walk lock.
  return strike_in_reach(*this, false, true, [this](TBaseObject& target, uint8_t dir) { Attack(&target, dir); });
}

TBaseObject* TMonster::MakeClone(std::string_view sName, TBaseObject* Source) {
  if (!UserEngine || !Source || !PEnvir) return nullptr;
  // The clone appears on this monster's cell, while its master, condition and target come from
  // Source. Any failure before this point or in the spawn returns null with nothing changed on
  // Source.
  TBaseObject* clone = UserEngine->SpawnMonsterByName(sMapName.view(), nCurrX, nCurrY, sName);
  if (!clone) return nullptr;
  TBaseObject* master = Source->Master.get();
  clone->Master = master;
  clone->dwMasterRoyaltyTick = Source->dwMasterRoyaltyTick;
  clone->btSlaveMakeLevel = Source->btSlaveMakeLevel;
  clone->btSlaveExpLevel = Source->btSlaveExpLevel;
  // The recalculation comes before WAbility is copied, so that Source's values, current HP
  // included, are the ones that remain.
  clone->RecalcAbility();
  clone->RefNameColor();
  // Ownership is linked both ways: the clone names its master and the master lists the clone.
  if (master) master->SlaveList.emplace_back(clone);
  clone->WAbility = Source->WAbility;
  std::copy(std::begin(Source->wStatusTimeArr), std::end(Source->wStatusTimeArr), clone->wStatusTimeArr);
  clone->TargetCret = Source->TargetCret;
  clone->dwTargetFocusTick = Source->dwTargetFocusTick;
  clone->LastHiter = Source->LastHiter;
  clone->LastHitTick = Source->LastHitTick;
  clone->btDirection = Source->btDirection;
  return clone;
}

void TATMonster::Run() {
  // Searching first lets a target found now be attacked or followed in the same turn.
  search_on_schedule(*this, GetTickCount());
  TMonster::Run();
}

void TChickenDeer::Run() {
  const int64_t now = GetTickCount();
  // dwThinkTick is only read here. Setting it would make the think in TMonster::Run look not yet
  // due, and the deer would never walk.
  if (may_act(*this) && think_due(*this, now)) {
    TBaseObject* nearest = nullptr;
    int64_t best = 0;
    for (const TVisibleBaseObject& seen : VisbleActors) {
      TBaseObject* actor = seen.Actor();
      if (!actor || actor->boDeath || actor->boGhost || !IsProperTarget(actor)) continue;
      if (actor->boTransparent && !boCoolEye) continue;
      // Distance is the sum of both axes, so (3, 3) counts 6 and loses to (5, 0). On a tie the
      // actor seen first stays.
      const int64_t d = std::abs(int64_t{actor->nCurrX} - nCurrX) + std::abs(int64_t{actor->nCurrY} - nCurrY);
      if (!nearest || d < best) {
        nearest = actor;
        best = d;
      }
    }
    if (nearest) {
      SetTargetCreat(nearest);
      // This mode makes TMonster::Run skip the attack and go straight to walking; with nobody in
      // view it is switched off again.
      boRunAwayMode = 1;
    } else {
      TargetCret.clear();
      boRunAwayMode = 0;
    }
    TBaseObject* hunter = TargetCret.get();
    if (boRunAwayMode && hunter && PEnvir && within(*this, *hunter, kFleeNotice)) {
      const int dir = GetNextDirection(nCurrX, nCurrY, hunter->nCurrX, hunter->nCurrY);
      point_along(*PEnvir, hunter->nCurrX, hunter->nCurrY, dir, kFleeSteps, nTargetX, nTargetY);
    }
  }
  TMonster::Run();
}
