/*
 * Supplies the stateless helpers that monster turns are built from; what they remember lives in
 * the actor's own ticks, target and target point. The gates (may_act, think_due, attack_due) only
 * read, and the code that acts must set the think or hit tick itself, whereas search_on_schedule
 * stamps its own. Reach is measured per axis, so a range covers a square, not a circle. Movement
 * helpers only choose a point or drop the target; the walking is done later by the monster's turn.
 */
#include "creatures/monster_rules.h"

#include <algorithm>
#include <cstdlib>

#include "actors/directions.h"
#include "maps/envirnoment.h"
#include "platform/random.h"
#include "shared/items.h"

namespace monster_rules {

namespace {

constexpr int64_t kSearchInterval = 8000;
constexpr int64_t kSearchIntervalWithoutTarget = 1000;

// The difference is taken in 64 bits, so coordinates far apart cannot overflow it.
int64_t axis(int32_t a, int32_t b) { return std::abs(int64_t{a} - b); }

}  // namespace

// The comparison is strict: with a tick of 1000 and an interval of 500, 1500 is still too early
// and 1501 is due.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

bool paralysed(const TBaseObject& actor) { return actor.wStatusTimeArr[kParalysisStatus] > 0; }

bool may_act(const TBaseObject& actor) { return !actor.boDeath && !actor.boGhost && !paralysed(actor); }

bool think_due(const TBaseObject& actor, int64_t now) { return passed(now, actor.dwThinkTick, actor.nWalkSpeed); }

bool attack_due(const TBaseObject& actor, int64_t now) { return passed(now, actor.dwHitTick, actor.nNextHitTime); }

bool within(const TBaseObject& a, const TBaseObject& b, int32_t nRange) {
  return axis(a.nCurrX, b.nCurrX) <= nRange && axis(a.nCurrY, b.nCurrY) <= nRange;
}

void aim_behind_master(const TBaseObject& m, const TBaseObject& master, int32_t& nX, int32_t& nY) {
  constexpr int32_t kBackCellSlack = 1;
  constexpr int32_t kOccupiedBackCellNear = 2;
  int32_t x = 0, y = 0;
  master.GetBackPosition(x, y);
  // A point close enough is kept, which spares the slave a new destination at each small move of
  // its master. With the back cell at (10, 10), an aim at (11, 9) stays.
  if (axis(nX, x) <= kBackCellSlack && axis(nY, y) <= kBackCellSlack) return;
  nX = x;
  nY = y;
  // Aiming at its own cell makes the slave wait near a taken back cell instead of pressing towards
  // it.
  if (axis(m.nCurrX, x) <= kOccupiedBackCellNear && axis(m.nCurrY, y) <= kOccupiedBackCellNear && m.PEnvir &&
      m.PEnvir->ActorAt(x, y, true)) {
    nX = m.nCurrX;
    nY = m.nCurrY;
  }
}

bool far_from_master(const TBaseObject& m, const TBaseObject& master) {
  constexpr int32_t kMasterReach = 20;
  return m.PEnvir != master.PEnvir || axis(m.nCurrX, master.nCurrX) > kMasterReach ||
         axis(m.nCurrY, master.nCurrY) > kMasterReach;
}

int32_t axis_distance(const TBaseObject& a, const TBaseObject& b) {
  return static_cast<int32_t>(std::max(axis(a.nCurrX, b.nCurrX), axis(a.nCurrY, b.nCurrY)));
}

int32_t roll_pair(int32_t nPair) {
  const int32_t low = LoWord(nPair), high = HiWord(nPair);
  // Both ends are included: halves 5 and 8 draw from 4 values and give 5 to 8. The clamp keeps a
  // high half below the low one from producing a negative argument.
  return low + Random(std::max(0, high - low + 1));
}

void struck_later(TBaseObject& target, const TBaseObject& attacker, int32_t nDamage, int64_t dwDelay) {
  // HP and MaxHP are read when the message is queued, not when it arrives, so the damage must
  // already be taken off for viewers to see the new HP. The damage itself travels in 16 bits.
  target.SendDelayedBroadcast(RM_STRUCK, static_cast<uint16_t>(nDamage), target.WAbility.HP, target.WAbility.MaxHP,
                              ActorParam(&attacker), "", dwDelay);
}

TBaseObject* first_noticed(TBaseObject& self, int32_t nRange, bool boCloser) {
  // The view list's order decides, not the distance. With nRange 3 and boCloser the reach is 2.
  const int32_t reach = boCloser ? nRange - 1 : nRange;
  for (const TVisibleBaseObject& seen : self.VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || actor->boDeath || actor->boGhost) continue;
    if (actor->boTransparent && !self.boCoolEye) continue;
    if (!within(self, *actor, reach) || !self.IsProperTarget(actor)) continue;
    return actor;
  }
  return nullptr;
}

bool search_on_schedule(TAnimalObject& self, int64_t now, bool boAny) {
  if (!may_act(self)) return false;
  const int64_t since = now - self.dwSearchEnemyTick;
  // A monster with a target waits out the long interval; one without needs only the short one.
  if (since <= kSearchInterval && (since <= kSearchIntervalWithoutTarget || self.TargetCret.get())) return false;
  // The tick is set before the result is known, so a search that finds nobody also waits for its
  // next turn. True therefore does not promise a target.
  self.dwSearchEnemyTick = now;
  if (boAny)
    self.PickNearestTargetAny();
  else
    self.PickNearestTarget();
  return true;
}

void come_out(TBaseObject& self, uint8_t btDir, int32_t nHole) {
  self.boUnseen = 0;
  self.SendRefMsg(RM_DIGUP, btDir, self.nCurrX, self.nCurrY, nHole, "");
}

void follow_or_forget(TAnimalObject& self, const TBaseObject& target) {
  if (target.PEnvir == self.PEnvir)
    self.SetTargetXY(target.nCurrX, target.nCurrY);
  else
    self.DelTargetCreat();
}

void point_along(const TEnvirnoment& envir, int32_t nX, int32_t nY, int btDir, int nSteps, int32_t& nOutX,
                 int32_t& nOutY) {
  nOutX = nX;
  nOutY = nY;
  if (!IsDirection(btDir)) return;
  for (int i = 0; i < nSteps; ++i) {
    const int32_t x = nOutX + kDirStepX[btDir], y = nOutY + kDirStepY[btDir];
    // The bounds are tested before the step is stored, so the result stays on the map: 5 steps
    // towards smaller x from (2, 5) end at (0, 5). Whether the cells can be walked is not tested,
    // and an invalid direction returns the starting point.
    if (x < 0 || y < 0 || x >= envir.nWidth || y >= envir.nHeight) return;
    nOutX = x;
    nOutY = y;
  }
}

}  // namespace monster_rules
