// The spells aimed at one target (the bolts, the two-stage strike and the poison amulet) and the
// two line spells.
#include "actors/directions.h"
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "maps/envirnoment.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/world_lookups.h"

using namespace magic_rules;

namespace {

// Casts the spells aimed at one target, the two line spells and the amulet poisons. An aimed spell
// first tests the target, then rolls its power and queues a strike that lands after a delay, so
// damage is not yet done when the routine returns. Several routines take the target by reference
// and set it to null when the test fails, which is how the caller learns that the bolt has no
// target. The amulet poisons follow another path: find an amulet, spend it, then draw whether the
// poison takes.
constexpr int64_t kFireCharmDelay = 1200;
constexpr int64_t kPoisonDelay = 1000;
constexpr int64_t kParalysisDelay = 650;
constexpr int kParalysisKind = 5;
constexpr int32_t kHellFireLength = 5;
constexpr int32_t kQuickLightingLength = 8;

// These are the values btJob is compared with in job_pair.
enum : uint8_t { kWarrior = 0, kWizard = 1, kTaoist = 2 };

// The pair of working abilities a joint magic draws on by the caster's job; none for the others.
int32_t job_pair(const TBaseObject* Caster, int32_t nWarrior, int32_t nWizard, int32_t nTaoist) {
  switch (Caster->btJob) {
    case kWarrior: return nWarrior;
    case kWizard: return nWizard;
    case kTaoist: return nTaoist;
    // The 0 stands for a pair with both bounds at 0, so the roll gets nothing from an ability.
    // Callers pass 0 in the same way for a job their magic does not serve.
    default: return 0;
  }
}

// The bolt of the fire-ball shape: the four tests, the power, the strike; a failed test clears
// the target. The result on success is the caller's.
bool fire_bolt(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t nX, int32_t nY, TBaseObject*& Target,
               int32_t nPair) {
  // The two true flags ask for all four tests; lightning_bolt passes false for both and so makes
  // fewer.
  if (test_bolt(Caster, Target, nX, nY, true, true) != TBoltTest::Passed) {
    Target = nullptr;
    return false;
  }
  // The strike is centred on the aimed point, not on the cell the target stands on.
  queue_area_strike(Caster, TMagicManager::RollPower(Caster, UserMagic, nPair), nX, nY, kBoltRadius, Target,
                    kBoltDelay);
  return true;
}

// The lightning shape: a proper target that does not dodge, struck with half as much again when
// it is undead; a failed test clears the target. The power is given back.
bool lightning_bolt(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t nX, int32_t nY, TBaseObject*& Target,
                    int32_t& nPower) {
  if (test_bolt(Caster, Target, nX, nY, false, false) != TBoltTest::Passed) {
    Target = nullptr;
    return false;
  }
  // Written only on success. The bonus against undead is already in it, so a caller that uses the
  // value, as MagMakeFireDay does, works with the same power as the strike.
  nPower = against(Target, TMagicManager::RollPower(Caster, UserMagic, Caster->WAbility.MC));
  queue_area_strike(Caster, nPower, nX, nY, kBoltRadius, Target, kBoltDelay);
  return true;
}

bool lightning_result(const TBaseObject* Caster, const TBaseObject* Target) {
  return is_companion(Caster) || is_monster(Target);
}

// The drain a joint magic lays on its target: the value each second for (Random(10) + level)
// x 2 + 1 seconds.
void start_drain(TBaseObject* Target, int nIndex, int32_t nPower, int32_t nLevel) {
  // At level 3 the sum is 3 to 12, which gives an odd length from 7 to 25 seconds.
  const int32_t seconds = (Random(10) + nLevel) * 2 + 1;
  // A power of 85 drains 9 each second; the added 1 keeps a drain going when the power is below
  // 10.
  Target->StartTimedDrain(nIndex, seconds, nPower / 10 + 1);
}

}  // namespace

bool TMagicManager::MagMakeFireball(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                    TBaseObject*& Target) {
  // After a failure Target is null, so the early return also keeps it away from is_monster. A
  // strike on a player is queued all the same but gives false.
  if (!fire_bolt(Caster, *UserMagic, nTargetX, nTargetY, Target, Caster->WAbility.MC)) return false;
  return is_monster(Target);
}

bool TMagicManager::MagMakeLighting(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                    TBaseObject*& Target) {
  int32_t power = 0;
  if (!lightning_bolt(Caster, *UserMagic, nTargetX, nTargetY, Target, power)) return false;
  return lightning_result(Caster, Target);
}

bool TMagicManager::MagMakeFireCharm(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                     TBaseObject*& Target) {
  const TBoltTest test = test_bolt(Caster, Target, nTargetX, nTargetY, true, true);
  if (test != TBoltTest::Passed) {
    // Only a failure of reach drops the target; after any other failed test the caller keeps it,
    // unlike with the other bolts.
    if (test == TBoltTest::Reach) Target = nullptr;
    return false;
  }
  queue_area_strike(Caster, RollPower(Caster, *UserMagic, Caster->WAbility.SC), nTargetX, nTargetY, kBoltRadius,
                    Target, kFireCharmDelay);
  // A companion succeeds on any target, a player only on a monster, and any other caster gets
  // false though its strike is queued.
  if (is_companion(Caster)) return true;
  return Caster->btRaceServer == RC_PLAYOBJECT && is_monster(Target);
}

bool TMagicManager::MagMakeFireDay(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                   TBaseObject*& Target) {
  int32_t power = 0;
  if (!lightning_bolt(Caster, *UserMagic, nTargetX, nTargetY, Target, power)) return false;
  // The MP goes at once, by the full power of the strike, while the strike itself still waits for
  // its delay.
  if (Config.boDamageMP) Target->ReduceMP(power);
  return lightning_result(Caster, Target);
}

bool TMagicManager::MagHbFireBall(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                  TBaseObject*& Target) {
  if (!fire_bolt(Caster, *UserMagic, nTargetX, nTargetY, Target, Caster->WAbility.MC)) return false;
  const int32_t level = UserMagic->btLevel;
  const int32_t caster_level = Caster->WAbility.Level, target_level = Target->WAbility.Level;
  // Only a lower target that is not fixed in place can be pushed. At level 3, caster level 40 and
  // target level 35 the sum is 9 + 5 + 6 = 20, so the draw always passes; with a level gap of 1 it
  // is 16, or four times in five.
  if (target_level < caster_level && !Target->boStickMode &&
      Random(20) < level * 3 + caster_level - target_level + 6) {
    // At level 3 this gives -1, 0 or 1, so one draw in three moves the target, by one cell; 0 and
    // below queue nothing.
    const int32_t cells = Random(level) - 1;
    if (cells > 0) {
      const int dir = GetNextDirection(Caster->nCurrX, Caster->nCurrY, Target->nCurrX, Target->nCurrY);
      // The caster sends the push to itself with the delay of the bolt, so that the target is not
      // moved before the strike is due.
      Caster->SendDelayMsg(Caster, RM_PUSHACTOR, static_cast<uint16_t>(dir), point_param(nTargetX, nTargetY), cells,
                           ActorParam(Target), "", kBoltDelay);
    }
  }
  return is_monster(Target);
}

bool TMagicManager::MagJointStrike(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                   TBaseObject*& Target) {
  if (test_bolt(Caster, Target, nTargetX, nTargetY, true, true) != TBoltTest::Passed) {
    Target = nullptr;
    return false;
  }
  const TAbility& a = Caster->WAbility;
  // Warriors roll on DC and taoists on SC; a wizard has no pair here. The roll is held in 64 bits
  // so that doubling it cannot overflow.
  const int64_t roll = RollPower(Caster, *UserMagic, job_pair(Caster, a.DC, 0, a.SC));
  queue_area_strike(Caster, by_rate(roll * 2, Config.nHeroAttackRate), nTargetX, nTargetY, kBoltRadius, Target,
                    kBoltDelay);
  return true;
}

bool TMagicManager::MagJointDrainStrike(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
                                        int32_t nTargetY, TBaseObject*& Target) {
  if (test_bolt(Caster, Target, nTargetX, nTargetY, true, true) != TBoltTest::Passed) {
    Target = nullptr;
    return false;
  }
  const TAbility& a = Caster->WAbility;
  // Warriors roll on DC and wizards on MC. The power is not doubled as in the other two joint
  // strikes, and the drain is worked out from the scaled value.
  const int32_t power =
      by_rate(RollPower(Caster, *UserMagic, job_pair(Caster, a.DC, a.MC, 0)), Config.nHeroAttackRate);
  start_drain(Target, 0, power, UserMagic->btLevel);
  queue_area_strike(Caster, power, nTargetX, nTargetY, kBoltRadius, Target, kBoltDelay);
  return true;
}

bool TMagicManager::MagJointDoubleDrain(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
                                        int32_t nTargetY, TBaseObject* Target) {
  // Target is a plain pointer here, so a failed test leaves the caller's own target as it was.
  if (test_bolt(Caster, Target, nTargetX, nTargetY, true, true) != TBoltTest::Passed) return false;
  const TAbility& a = Caster->WAbility;
  const int64_t roll = RollPower(Caster, *UserMagic, job_pair(Caster, 0, a.MC, a.SC));
  const int32_t power = by_rate(roll * 2, Config.nHeroAttackRate);
  // Each call draws its own length, so the two drains may end at different times though they take
  // the same value each second.
  start_drain(Target, 0, power, UserMagic->btLevel);
  start_drain(Target, 1, power, UserMagic->btLevel);
  queue_area_strike(Caster, power, nTargetX, nTargetY, kBoltRadius, Target, kBoltDelay);
  return true;
}

// The first stage queues a third of the power on any target that passes the tests. The second adds
// a strike with the full power, less magic armour, and may paralyse. The result speaks for the
// second stage alone: false can still mean that the first strike is on its way.
bool TMagicManager::MabMabe(TBaseObject* Caster, TBaseObject* Target, int32_t nPower, int32_t nLevel,
                            int32_t nTargetX, int32_t nTargetY) {
  if (!Caster->MagCanHitTarget(Caster->nCurrX, Caster->nCurrY, Target) || !Caster->IsProperTarget(Target) ||
      Target == Caster || dodges(Target) || !within(Target, nTargetX, nTargetY, 1))
    return false;
  queue_area_strike(Caster, nPower / 3, nTargetX, nTargetY, kBoltRadius, Target, kBoltDelay);
  // The second stage reaches only a target below the caster's level.
  const int32_t caster_level = Caster->WAbility.Level, target_level = Target->WAbility.Level;
  // For a caster of level 40 the bound is 39 or 40: a target of level 38 always passes, one of 39
  // half the time, one of 40 never.
  if (target_level >= Random(2) + caster_level - 1) return false;
  // At level 3, caster 40 against target 30, this is 21 + 10 + 15 = 46; the setting is a floor
  // that keeps a small gap from lowering it further.
  const int32_t chance = std::max(Config.nMabMabeHitMinLvLimit, nLevel * 7 + caster_level - target_level + 15);
  // Both draws must pass. The second looks at the spell level alone: at level 3 it needs a value
  // below 10.
  if (Random(Config.nMabMabeHitRandRate) >= chance || Random(Config.nMabMabeHitSucessRate) >= nLevel * 2 + 4)
    return false;
  if (Target->btRaceServer == RC_PLAYOBJECT) {
    Target->MarkPKAttacker(Caster);
    Caster->SetTargetCreat(Target);
  }
  Target->SetLastHiter(Caster);
  const int32_t power = Target->MagicArmorReduce(Caster, nPower);
  queue_area_strike(Caster, power, nTargetX, nTargetY, kBoltRadius, Target, kBoltDelay);
  if (!Target->WornEffects.boParalysisItem) {
    // With a power of 60, a setting of 20 and level 3 this is 3 plus 0 to 2 seconds. The power is
    // the one left after magic armour, so good armour shortens the paralysis as well.
    const int32_t seconds = Random(nLevel) + power / std::max(1, Config.nMabMabeHitMabeTimeRate);
    queue_poison(Caster, Target, kParalysisKind, seconds, nLevel, kParalysisDelay);
  }
  return true;
}

namespace {

// The line from the cell next to the caster toward the point, nLength cells out; false when the
// first cell lies off the map. The end is given back.
bool line_attack(TBaseObject* Caster, const TUserMagic& UserMagic, int32_t& nX, int32_t& nY, int32_t nLength,
                 bool boPower15) {
  TEnvirnoment* envir = Caster->PEnvir;
  if (!envir) return false;
  // The direction must be taken before nX and nY are overwritten below: they come in as the aimed
  // point and go out as the end of the line.
  const int dir = GetNextDirection(Caster->nCurrX, Caster->nCurrY, nX, nY);
  int32_t first_x = Caster->nCurrX, first_y = Caster->nCurrY;
  // Leaves before anything is written or rolled, so the caller's point stays as it was aimed.
  if (!envir->StepPoint(Caster->nCurrX, Caster->nCurrY, dir, 1, first_x, first_y)) return false;
  // Starts at the caster's cell, so the end has a value even if the longer step is refused; the
  // result of that step is not checked.
  int32_t end_x = Caster->nCurrX, end_y = Caster->nCurrY;
  envir->StepPoint(Caster->nCurrX, Caster->nCurrY, dir, nLength, end_x, end_y);
  nX = end_x;
  nY = end_y;
  const int32_t power = TMagicManager::RollPower(Caster, UserMagic, Caster->WAbility.MC);
  // Succeeds only if the line attack reports more than 0.
  return Caster->MagLineAttack(first_x, first_y, power, boPower15, end_x, end_y) > 0;
}

}  // namespace

bool TMagicManager::MagMakeHellFire(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                    TBaseObject* /*Target*/) {
  // The coordinates are copies here, so the end of the line does not reach the caller.
  return line_attack(Caster, *UserMagic, nTargetX, nTargetY, kHellFireLength, false);
}

bool TMagicManager::MagMakeQuickLighting(TBaseObject* Caster, TUserMagic* UserMagic, int32_t& nTargetX,
                                         int32_t& nTargetY, TBaseObject* /*Target*/) {
  // The coordinates are references, so after a cast the caller holds the end of the line instead
  // of the aimed point.
  return line_attack(Caster, *UserMagic, nTargetX, nTargetY, kQuickLightingLength, true);
}

namespace {

// The poison of the amulet in the slot on one target, once the draw lets it through: green
// poison from shape 1, red from shape 2, nothing from shape 0.
void poison_by_amulet(TBaseObject* Caster, const TUserMagic& UserMagic, TBaseObject* Target, uint8_t btShape) {
  int kind = 0, base = 0;
  if (btShape == 1) {
    kind = 0;
    base = 40;
  } else if (btShape == 2) {
    kind = 1;
    base = 30;
  } else {
    return;
  }
  // Twice the roll on SC is added to a base scaled by the spell, so green poison, with 40 against
  // 30, tends to last longer than red.
  const int32_t seconds = TMagicManager::GetPower13(base, UserMagic) + TMagicManager::GetRPow(Caster->WAbility.SC) * 2;
  // 60 seconds with a setting of 10 at level 3 gives 6 points, at level 1 it gives 2, and at level
  // 0 none.
  const int32_t points =
      rounded(static_cast<double>(seconds) / std::max(1, Config.nAmyOunsulPoint) * UserMagic.btLevel / 3);
  queue_poison(Caster, Target, kind, seconds, points, kPoisonDelay);
}

// The shape of the standard item of the amulet that pays, or none when it has no standard item.
const TStdItem* amulet_item(TBaseObject* Caster, int& nSlot) {
  // nSlot means something only after the check succeeds; callers hand the same slot to UseAmulet.
  if (!TMagicManager::CheckAmulet(Caster, 1, 2, nSlot)) return nullptr;
  return find_std_item(Caster->UseItems[nSlot].wStdIdx);
}

// An anti-poison of 0 draws 0 to 6 and always lets the poison through; 3 draws 0 to 9 and lets 7
// in 10 through.
bool poison_draw(const TBaseObject* Target) { return Random(Target->btAntiPoison + 7) <= 6; }

}  // namespace

bool TMagicManager::MagLightening(TBaseObject* Caster, TUserMagic* UserMagic, int32_t /*nTargetX*/,
                                  int32_t /*nTargetY*/, TBaseObject* Target) {
  if (!Target || !Caster->IsProperTarget(Target)) return false;
  int slot = 0;
  const TStdItem* amulet = amulet_item(Caster, slot);
  if (!amulet) return false;
  // Read before UseAmulet, so that the poison does not depend on what is left in the slot
  // afterwards.
  const uint8_t shape = amulet->Shape;
  // Spent before the draw: a target that resists costs the amulet too.
  UseAmulet(Caster, 1, 2, slot);
  bool result = false;
  if (poison_draw(Target)) {
    poison_by_amulet(Caster, *UserMagic, Target, shape);
    // A target whose race is 1 to 49 is poisoned like the others, but the cast gives false.
    result = !(Target->btRaceServer >= 1 && Target->btRaceServer <= 49);
  }
  Caster->SetTargetCreat(Target);
  return result;
}

bool TMagicManager::MagGroupAmyounsul(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
                                      int32_t nTargetY, TBaseObject* /*Target*/) {
  bool result = false;
  const int32_t range = std::max<int32_t>(1, UserMagic->btLevel);
  for (TBaseObject* actor : others_around(Caster, nTargetX, nTargetY, range)) {
    if (!Caster->IsProperTarget(actor)) continue;
    // Looked up again for each target, because the use for the one before may have emptied the
    // slot. One target may so get another poison than the next.
    int slot = 0;
    const TStdItem* amulet = amulet_item(Caster, slot);
    // Out of amulets: the targets already reached keep their poison and the result so far stands.
    if (!amulet) break;
    const uint8_t shape = amulet->Shape;
    UseAmulet(Caster, 1, 2, slot);
    // A target that resists has used up its amulet but is not marked as hit and does not become
    // the caster's target.
    if (!poison_draw(actor)) continue;
    poison_by_amulet(Caster, *UserMagic, actor, shape);
    actor->SetLastHiter(Caster);
    Caster->SetTargetCreat(actor);
    if (actor->btRaceServer == RC_PLAYOBJECT || is_monster(actor)) result = true;
  }
  return result;
}
