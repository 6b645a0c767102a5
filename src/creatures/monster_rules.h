#pragma once
// The small rules that many monster kinds share: their clocks, what they notice, how they roll a
// strike and show that it struck, how they come out of hiding, and where a line of cells ends.
#include <cstdint>

#include "actors/animal_object.h"
#include "platform/clock.h"

class TEnvirnoment;

namespace monster_rules {

constexpr int kParalysisStatus = 5;
constexpr int kTransparentStatus = 8;
constexpr int kPoisonStatus = 0;

// Whether more than the interval has passed since the tick (a tick in the future is not due).
bool passed(int64_t now, int64_t tick, int64_t interval);

bool paralysed(const TBaseObject& actor);
// Alive, no ghost and not paralysed: the monster may act of its own this turn.
bool may_act(const TBaseObject& actor);
// The walk interval has passed since the last think.
bool think_due(const TBaseObject& actor, int64_t now);
// The attack interval has passed since the last attack.
bool attack_due(const TBaseObject& actor, int64_t now);

// Both axes within the range of the other actor.
bool within(const TBaseObject& a, const TBaseObject& b, int32_t nRange);
// A slave's point (nX, nY) becomes the cell behind its master unless it is within a cell of it
// already, or its own cell when that one is taken and within 2 cells.
void aim_behind_master(const TBaseObject& m, const TBaseObject& master, int32_t& nX, int32_t& nY);
// On another map than its master, or more than 20 cells from it on either axis.
bool far_from_master(const TBaseObject& m, const TBaseObject& master);
// The larger of the two axis distances.
int32_t axis_distance(const TBaseObject& a, const TBaseObject& b);

// One roll of an ability pair: its low half plus 0 to the spread between the halves.
int32_t roll_pair(int32_t nPair);

// The viewers of the struck actor see it struck by the attacker after the delay.
void struck_later(TBaseObject& target, const TBaseObject& attacker, int32_t nDamage, int64_t dwDelay);

// The first actor of the view list that is alive, a proper target and not transparent (unless the
// viewer sees transparent actors), within nRange on both axes (closer than nRange when boCloser).
TBaseObject* first_noticed(TBaseObject& self, int32_t nRange, bool boCloser = false);

// The aggressive monsters' search: at most every 8000 ms, or every 1000 ms while without a target,
// the nearest proper target in view (transparent ones only by the viewer that sees them, unless
// boAny). True when it searched.
bool search_on_schedule(TAnimalObject& self, int64_t now, bool boAny = false);

// A monster that was out of sight shows itself: it is visible from now on and its viewers see it
// come out facing btDir (10200, with the hole it left, if any).
void come_out(TBaseObject& self, uint8_t btDir, int32_t nHole = 0);

// A target out of reach is walked after on the same map and forgotten on another.
void follow_or_forget(TAnimalObject& self, const TBaseObject& target);

// The target within reach (adjacent, or within the spit reach when boWithinTwo) is struck in its
// direction once the attack interval has passed: the attack and focus ticks become now, and the
// walk lock ends when boEndsWalkLock. One out of reach is followed or forgotten. True when within
// reach.
template <typename Strike>
bool strike_in_reach(TAnimalObject& self, bool boWithinTwo, bool boEndsWalkLock, Strike&& strike) {
  TBaseObject* target = self.TargetCret.get();
  if (!target) return false;
  uint8_t dir = 0;
  if (!(boWithinTwo ? self.IsWithinTwo(target, dir) : self.IsAdjacent(target, dir))) {
    follow_or_forget(self, *target);
    return false;
  }
  const int64_t now = GetTickCount();
  if (attack_due(self, now)) {
    self.dwHitTick = now;
    self.dwTargetFocusTick = now;
    strike(*target, dir);
    if (boEndsWalkLock) self.boWalkLock = 0;
  }
  return true;
}

// The point nSteps cells from (nX, nY) in the direction, stopping at the map's edge.
void point_along(const TEnvirnoment& envir, int32_t nX, int32_t nY, int btDir, int nSteps, int32_t& nOutX,
                 int32_t& nOutY);

}  // namespace monster_rules
