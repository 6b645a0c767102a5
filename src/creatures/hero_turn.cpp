// The hero's turn: stepping out of a crowd, the joint magic's energy, the end of the flaming
// sword, the choice of target, then at most every AI step interval the step itself (back to the
// guard point, fighting its target, following its master or wandering); and how it moves.
#include <cstdlib>
#include <limits>

#include "creatures/companion_items.h"
#include "creatures/hero_object.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/game_routines.h"
#include "shared/message_texts.h"

namespace {

constexpr int kParalysisStatus = 5;
constexpr int64_t kFireSwordLasts = 20000;
// The two guard distances work together: from 6 to 10 cells off the hero heads back to the point
// by itself, and beyond 10 it is moved there at once.
constexpr int32_t kGuardReturnReach = 10;  // cells on either axis before the hero is brought back
constexpr int32_t kGuardReach = 5;
constexpr int32_t kBackCellSlack = 1;
constexpr int32_t kOccupiedBackCellNear = 2;
constexpr int32_t kMasterReach = 20;
constexpr int32_t kStepMasterFar = 10;
constexpr int32_t kStepBand = 8;
constexpr int kRandomStepTries = 7;

bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

int64_t ai_step_interval() { return SecondEdition() ? 400 : 10; }
int64_t crowd_check_interval() { return SecondEdition() ? 3000 : 1000; }
int64_t keep_distance_interval() { return SecondEdition() ? 2000 : 1000; }

// The range is a square with its edges included: with nRange 1, the cell itself and its eight
// neighbours are within.
bool within(int32_t x, int32_t y, int32_t nX, int32_t nY, int32_t nRange) {
  return std::abs(x - nX) <= nRange && std::abs(y - nY) <= nRange;
}

// The steps of the search for a cell to keep its distance from: two cells a try, direction 0
// toward larger y. The band of CountTargetsInLine runs the same way.
constexpr int kTryStepX[8] = {0, 2, 2, 2, 0, -2, -2, -2};
// Read the two tables in pairs: direction 1 is (2, 2) and direction 3 is (2, -2).
constexpr int kTryStepY[8] = {2, 2, 0, -2, -2, -2, 0, 2};
// The same directions turned over on the y axis: the search step that goes toward a point lying
// in a direction of direction_to.
constexpr uint8_t kTowardInSteps[8] = {4, 3, 2, 1, 0, 7, 6, 5};
// The directions on either side of the wanted one, wrapping between 7 and 0: for direction 3 they
// are 2 and then 4.
constexpr uint8_t kFirstNeighbour[8] = {1, 0, 1, 2, 3, 4, 5, 6};
constexpr uint8_t kSecondNeighbour[8] = {7, 2, 3, 4, 5, 6, 7, 0};

}  // namespace

// A master that is not a player, or no master at all, counts as not resting.
bool THeroObject::master_rests() const {
  const auto* master = dynamic_cast<const TPlayObject*>(Master.get());
  return master && master->boHeroRest;
}

bool THeroObject::IsHeroTarget(TBaseObject* Actor) {
  if (!Actor || Actor->boDeath || Actor->boGhost) return false;
  if (Actor->boTransparent && !boCoolEye) return false;
  return IsProperTarget(Actor);
}

// Distance here is the sum of both axes, not the square of within: an actor 2 across and 2 down is
// at 4 and falls outside a range of 3. The cheap distance test comes before IsHeroTarget.
int THeroObject::CountTargetsNear(int32_t nX, int32_t nY, int32_t nRange) {
  int count = 0;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || std::abs(actor->nCurrX - nX) + std::abs(actor->nCurrY - nY) > nRange) continue;
    if (IsHeroTarget(actor)) ++count;
  }
  return count;
}

int THeroObject::CountTargetsInLine(int32_t nX, int32_t nY, int32_t nRange, int nDir) {
  int count = 0;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || !InDirectionBand(nDir, actor->nCurrX - nX, actor->nCurrY - nY, nRange)) continue;
    if (IsHeroTarget(actor)) ++count;
  }
  return count;
}

void THeroObject::Run() {
  const bool inert = boGhost || boDeath || boUnseen || wStatusTimeArr[kParalysisStatus] > 0;
  // An inert hero never reaches CheckCrowded, so it drinks no potions and drops no targets. Both
  // ways out of this method still call the base Run, exactly once.
  if (inert || CheckCrowded()) {
    TBaseObject::Run();
    return;
  }
  const int64_t now = GetTickCount();
  joint_step(now);
  if (boStrikeFlag7 && passed(now, dwFireSwordTick, kFireSwordLasts)) {
    boStrikeFlag7 = 0;
    HeroSysMsgToMaster(StringIniTexts.sSpiritsGone.text(), mcRed, mtHint);
  }
  // The target is chosen before the step, so that ai_step acts on this turn's choice. It runs on
  // every turn that gets here, not only when a step is due.
  SearchTarget();
  // Heroes take no rest pauses: the step comes round at its own short interval.
  nWalkSpeed = static_cast<int32_t>(ai_step_interval());
  dwRestTime = 10;
  if (passed(now, dwThinkTick, nWalkSpeed)) {
    dwThinkTick = now;
    ai_step();
  }
  TBaseObject::Run();
}

// Besides the crowd test this drinks potions and, at its own interval, drops a target that is no
// longer proper. A true result ends the hero's own part of the turn. Without a master none of this
// happens.
bool THeroObject::CheckCrowded() {
  TBaseObject* master = Master.get();
  if (!master) return false;
  const int64_t now = GetTickCount();
  if (master->PEnvir == PEnvir && master->nCurrX == nCurrX && master->nCurrY == nCurrY) {
    // Sharing the master's cell counts as crowded at once; other crowding is noted only when the
    // interval has passed.
    boCrowded = 1;
  } else if (passed(now, dwCrowdCheckTick, crowd_check_interval())) {
    dwCrowdCheckTick = now;
    NoteCrowd(*this, boCrowded);
    if (TBaseObject* target = TargetCret.get(); target && !IsHeroTarget(target)) DelTargetCreat();
  }
  AutoEatPotion();
  return StepOutOfCrowd(*this, boCrowded);
}

void THeroObject::SearchTarget() {
  // A lock lasts only while its target exists and lives. Clearing it here lets the same call go on
  // to choose a new target.
  if (boTargetLocked) {
    const TBaseObject* target = TargetCret.get();
    if (!target || target->boDeath || target->boGhost) boTargetLocked = 0;
  }
  // The hero picks its own targets only in mode 1, and never while guarding or while a locked
  // target lives.
  if (btHeroMode != 1 || boGuardMode || boTargetLocked) return;
  TBaseObject* nearest = nullptr;
  int32_t best = std::numeric_limits<int32_t>::max();
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor) continue;
    const int32_t distance = std::abs(actor->nCurrX - nCurrX) + std::abs(actor->nCurrY - nCurrY);
    // The distance is compared first, so IsHeroTarget is asked only about actors that would beat
    // the best so far. If nobody qualifies, the present target stays as it is.
    if (distance >= best || !IsHeroTarget(actor)) continue;
    best = distance;
    nearest = actor;
  }
  if (nearest) SetTargetCreat(nearest);
}

// Each step does the first thing that applies: keep distance, chase, attack, pick up, follow,
// wander. An attack that does not come off falls through to the later ones. In stone mode the
// whole fighting part is skipped.
void THeroObject::ai_step() {
  if (!boStoneMode) {
    if (boGuardMode && !within(nCurrX, nCurrY, nGuardX, nGuardY, kGuardReturnReach)) {
      // Dropping the target first makes the test below find none, so the hero does not go straight
      // back to the fight that drew it away.
      DelTargetCreat();
      SpaceMove(sMapName.view(), nGuardX, nGuardY, 1);
    }
    if (TBaseObject* target = TargetCret.get()) {
      // The magic is settled before the movement tests because NeedKeepDistance and NeedChase both
      // read nSelectMagic. A pending joint magic takes the place of the usual choice until
      // HeroAttack succeeds; each failed try is counted.
      if (boJointPending)
        take_joint_magic();
      else
        ChooseMagic();
      if (NeedKeepDistance()) {
        KeepDistance();
        return;
      }
      if (NeedChase()) {
        GotoTargetXY(target->nCurrX, target->nCurrY);
        return;
      }
      if (HeroAttack()) {
        boJointPending = 0;
        return;
      }
      if (boJointPending) ++nJointTries;
    } else if (!boGuardMode) {
      // An nTargetX of -1 means that there is no place to go. follow_master may set one below; if
      // it does not, the hero wanders.
      nTargetX = -1;
    }
  }
  if (const TBaseObject* target = TargetCret.get()) SetTargetXY(target->nCurrX, target->nCurrY);
  if (WantPickUp()) {
    PickUpItems(500);
    return;
  }
  follow_master();
  // The rest order is tested after follow_master, so a resting hero still has its destination kept
  // up to date but does not walk to it.
  if (master_rests()) return;
  if (TargetCret.get()) return;
  if (nTargetX == -1)
    Wander();
  else if (!within(nCurrX, nCurrY, nTargetX, nTargetY, 1))
    GotoTargetXY(nTargetX, nTargetY);
}

// Mostly this sets the destination, and ai_step does the walking. The exception is the move at the
// end, which brings a hero left behind straight to its master's map.
void THeroObject::follow_master() {
  TBaseObject* master = Master.get();
  if (!master) return;
  if (boGuardMode) {
    if (!within(nCurrX, nCurrY, nGuardX, nGuardY, kGuardReach)) {
      DelTargetCreat();
      SetTargetXY(nGuardX, nGuardY);
    } else {
      nTargetX = -1;
    }
    return;
  }
  if (!TargetCret.get()) {
    int32_t x = 0, y = 0;
    master->GetBackPosition(x, y);
    // The destination changes only when the master's back cell is more than one cell from it on
    // some axis, so a single step of the master does not send the hero off again.
    if (!within(nTargetX, nTargetY, x, y, kBackCellSlack)) {
      SetTargetXY(x, y);
      if (within(nCurrX, nCurrY, x, y, kOccupiedBackCellNear) && PEnvir && PEnvir->ActorAt(x, y, true))
        SetTargetXY(nCurrX, nCurrY);
    }
  }
  if (master_rests() || !master->PEnvir) return;
  if (master->PEnvir != PEnvir || !within(nCurrX, nCurrY, master->nCurrX, master->nCurrY, kMasterReach)) {
    // The move needs a landing cell. A hero with no destination takes the master's back cell;
    // otherwise the stored destination is used.
    if (nTargetX == -1) master->GetBackPosition(nTargetX, nTargetY);
    SpaceMove(master->PEnvir->sMapName, nTargetX, nTargetY, 1);
  }
}

bool THeroObject::NeedKeepDistance() {
  const int64_t now = GetTickCount();
  if (!passed(now, dwRangedCheckTick, keep_distance_interval())) return false;
  // The tick is set before the other tests, so a refusal also uses up the interval. Calling this
  // twice in a turn would make the second answer false.
  dwRangedCheckTick = now;
  if (btJob == 0 || rests() || nSelectMagic == 0 || !boRangedMagic) return false;
  return CountTargetsNear(nCurrX, nCurrY, 3) > 0;
}

void THeroObject::KeepDistance() {
  const TBaseObject* target = TargetCret.get();
  if (!target || target->boDeath) return;
  const uint8_t kept_dir = btStepDir;
  int32_t x = nCurrX, y = nCurrY;
  bool found = HeroStepTowardMaster(x, y);
  if (!found) {
    // The try toward the master overwrites btStepDir with each direction it tests. The old value
    // is put back because HeroTryRandomStep begins its search from it.
    btStepDir = kept_dir;
    found = HeroTryRandomStep(x, y);
  }
  if (found) GotoTargetXY(x, y);
}

bool THeroObject::HeroStepTowardMaster(int32_t& nX, int32_t& nY) {
  const TBaseObject* master = Master.get();
  // The hero heads for its master only when at least 10 cells away on some axis; at 9 on both it
  // leaves the choice to the random search.
  if (!master || boGuardMode || within(nCurrX, nCurrY, master->nCurrX, master->nCurrY, kStepMasterFar - 1))
    return false;
  const uint8_t dir = kTowardInSteps[DirectionToward(nCurrX, nCurrY, master->nCurrX, master->nCurrY)];
  for (const uint8_t tried : {dir, kFirstNeighbour[dir], kSecondNeighbour[dir]}) {
    btStepDir = tried;
    if (HeroTryStep(tried, nX, nY)) return true;
  }
  return false;
}

// Looks along one direction, starting at the hero's own cell, for a walkable cell with no targets
// in the band ahead, and returns the cell one step past it. From (100, 100) in direction 1, a
// clear first test gives (102, 102). On failure nX and nY are left untouched, so callers can try
// another direction with the same variables.
bool THeroObject::HeroTryStep(uint8_t btDir, int32_t& nX, int32_t& nY) {
  if (!PEnvir || btDir >= 8) return false;
  const int grow = btDir == 3 ? 1 : 2;
  int32_t x = nCurrX, y = nCurrY;
  for (int counter = 0; counter <= 10; counter += grow) {
    if (PEnvir->CellIsWalkable(x, y, true) && CountTargetsInLine(x, y, kStepBand, btDir) == 0) {
      nX = x + kTryStepX[btDir];
      nY = y + kTryStepY[btDir];
      return true;
    }
    x += kTryStepX[btDir];
    y += kTryStepY[btDir];
  }
  return false;
}

bool THeroObject::HeroTryRandomStep(int32_t& nX, int32_t& nY) {
  uint8_t dir = 0;
  bool found = HeroTryStep(btStepDir, nX, nY);
  for (int i = 0; !found && i < kRandomStepTries; ++i) {
    dir = static_cast<uint8_t>(Random(7));
    found = HeroTryStep(dir, nX, nY);
  }
  btStepDir = dir;
  return found;
}

bool THeroObject::NeedChase() const {
  const TBaseObject* target = TargetCret.get();
  if (!target) return false;
  // A hero with a ranged magic selected fights from where it stands. Job 0 is never held back by
  // this and closes in until it is next to the target.
  if ((nSelectMagic != 0 && boRangedMagic && btJob != 0) || rests()) return false;
  return !within(nCurrX, nCurrY, target->nCurrX, target->nCurrY, 1);
}

// The result tells whether the hero is now within one cell of the point, not whether it moved. If
// the run fails, a walk is tried in its place.
bool THeroObject::RunToXY(int32_t nX, int32_t nY) {
  dwWalkTick = GetTickCount();
  if (!RunTo(DirectionToward(nCurrX, nCurrY, nX, nY))) WalkToXY(nX, nY);
  return within(nCurrX, nCurrY, nX, nY, 1);
}

// True means that this very call brought the hero to the point. It is false when the hero was
// already there, when it moved but has farther to go, and when it is blocked on all sides.
bool THeroObject::walk_to(int32_t nX, int32_t nY, bool boExact) {
  const auto arrived = [&] { return boExact ? nCurrX == nX && nCurrY == nY : within(nCurrX, nCurrY, nX, nY, 1); };
  if (arrived()) return false;
  dwWalkTick = GetTickCount();
  const int32_t old_x = nCurrX, old_y = nCurrY;
  int dir = GetNextDirection(nCurrX, nCurrY, nX, nY);
  WalkTo(static_cast<uint8_t>(dir), false);
  if (arrived()) return true;
  if (nCurrX != old_x || nCurrY != old_y) return false;
  // One draw decides which way a blocked hero turns: clockwise two times in three.
  const bool clockwise = Random(3) != 0;
  for (int i = 0; i < 8; ++i) {
    // Adding 7 modulo 8 turns one direction back without going negative: 2 becomes 1 and 0 becomes
    // 7. The loop ends at the first direction that really moves the hero, judged by its position
    // and not by what WalkTo returns.
    dir = clockwise ? (dir + 1) % 8 : (dir + 7) % 8;
    WalkTo(static_cast<uint8_t>(dir), false);
    if (nCurrX != old_x || nCurrY != old_y) return arrived();
  }
  return false;
}

bool THeroObject::WalkToXY(int32_t nX, int32_t nY) { return walk_to(nX, nY, false); }

// Picking up needs this form, because HeroPickUpAt takes from the hero's own cell and a
// neighbouring one would not do.
bool THeroObject::WalkToXYExact(int32_t nX, int32_t nY) { return walk_to(nX, nY, true); }

// Within two cells the hero walks to the exact cell; farther off it runs, where coming within one
// cell is enough.
bool THeroObject::GotoTargetXY(int32_t nX, int32_t nY) {
  if (within(nCurrX, nCurrY, nX, nY, 2)) return WalkToXYExact(nX, nY);
  return RunToXY(nX, nY);
}
