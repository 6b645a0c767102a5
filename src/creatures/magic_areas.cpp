// The spells over an area around the aimed point or around the caster, and the joint magics that
// strike a line or an area.
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "shared/config.h"

using namespace magic_rules;

namespace {

// Casts the spells that reach several actors at once. The routines share one path: gather the
// actors around a point, around the caster or along a line, drop those that are not proper
// targets, then strike, poison or paralyse those left. Some roll the power afresh for each actor,
// while others are handed a power and use it for the whole cast. The result is no measure of
// damage: each routine has its own rule for what makes the cast a success.
constexpr int64_t kGroundStrikeDelay = 200;
constexpr int32_t kGroundStrikeRadius = 1;
constexpr int32_t kCellEffectStrike = 1;
constexpr int32_t kCellEffectLightning = 4;
constexpr int kParalysisKind = 5;
constexpr int64_t kPoisonDelay = 1000;
constexpr int32_t kJointLineLength = 10;

// Level 0 still reaches one cell around the point, the same as level 1; level 3 reaches three.
int32_t area_range(const TUserMagic& UserMagic) { return std::max<int32_t>(1, UserMagic.btLevel); }

// A physical strike on one actor: a roll of the pair, taken at once through its armour and shown
// as a delayed strike of the caster; the amount taken (0 for none).
int32_t ground_strike(TBaseObject* Caster, TBaseObject* Actor, int32_t nPair, bool boHitTest, int32_t nRate) {
  // The pair packs the low bound in its low word and the high bound in its high word.
  // GetAttackPower takes the low bound and the spread, so 10 and 25 go in as 10 and 15.
  const int32_t low = LoWord(nPair), high = HiWord(nPair);
  int32_t power = Caster->GetAttackPower(low, high - low);
  // With a speed of 15 and a hit of 10 the draw gives 0 to 14, and 10 to 14 miss.
  if (boHitTest && Random(Actor->btSpeedPoint) >= Caster->btHitPoint) power = 0;
  if (power <= 0) return 0;
  power = Actor->ArmorReduce(Caster, power);
  if (power <= 0) return 0;
  // The rate comes after the armour, so it scales what got through and not the raw roll.
  power = by_rate(power, nRate);
  if (power <= 0) return 0;
  Actor->TakeDamage(power);
  queue_area_strike(Caster, power, Actor->nCurrX, Actor->nCurrY, kGroundStrikeRadius, Actor, kGroundStrikeDelay);
  return power;
}

}  // namespace

// Sends the spell effect itself and clears boSendEffect for the caller. Succeeds once a strike is
// queued on a monster, or on any proper target when the caster is a companion.
bool TMagicManager::MagGroupLightening(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
                                       int32_t nTargetY, TBaseObject* Target, bool& boSendEffect) {
  boSendEffect = false;
  SendSpellEffect(Caster, *UserMagic, nTargetX, nTargetY, Target);
  bool result = false;
  for (TBaseObject* actor : others_around(Caster, nTargetX, nTargetY, area_range(*UserMagic))) {
    if (!Caster->IsProperTarget(actor)) continue;
    if (!dodges(actor)) {
      const int32_t power = against(actor, RollPower(Caster, *UserMagic, Caster->WAbility.MC));
      queue_area_strike(Caster, power, actor->nCurrX, actor->nCurrY, kBoltRadius, actor, kBoltDelay);
      if (is_companion(Caster) || is_monster(actor)) result = true;
    }
    // Reached by an actor that dodged as well. The aimed cell is left out because SendSpellEffect
    // was already given that point.
    if (actor->nCurrX != nTargetX || actor->nCurrY != nTargetY)
      cell_effect(Caster, actor->nCurrX, actor->nCurrY, kCellEffectLightning);
  }
  return result;
}

bool TMagicManager::MagGroupDeDing(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                   TBaseObject* /*Target*/) {
  bool result = false;
  for (TBaseObject* actor : others_around(Caster, nTargetX, nTargetY, area_range(*UserMagic))) {
    // With this setting off, players are passed over before the effect too; other actors that are
    // not proper targets still show the effect but take no strike.
    if (actor->btRaceServer == RC_PLAYOBJECT && !Config.boDedingAllowPK) continue;
    if (Caster->IsProperTarget(actor)) {
      ground_strike(Caster, actor, Caster->WAbility.DC, true, Config.nDidingPowerRate);
      // The amount from ground_strike is not looked at, so a monster that was missed counts as
      // well.
      if (is_monster(actor)) result = true;
    }
    cell_effect(Caster, actor->nCurrX, actor->nCurrY, kCellEffectStrike);
  }
  return result;
}

bool TMagicManager::MagGroupStrikeSC(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY,
                                     TBaseObject* /*Target*/) {
  bool result = false;
  for (TBaseObject* actor : others_around(Caster, nTargetX, nTargetY, area_range(*UserMagic))) {
    if (!Caster->IsProperTarget(actor)) continue;
    // No hit test here: speed does not help the actor, only its armour or a poor roll does.
    ground_strike(Caster, actor, Caster->WAbility.SC, false, 100);
    if (is_monster(actor)) result = true;
  }
  return result;
}

bool TMagicManager::MagBigExplosion(TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY, int32_t nRange) {
  bool result = false;
  for (TBaseObject* actor : others_around(Caster, nX, nY, nRange)) {
    if (!Caster->IsProperTarget(actor)) continue;
    Caster->SetTargetCreat(actor);
    strike_now(Caster, actor, nPower);
    result = true;
  }
  return result;
}

bool TMagicManager::MagElecBlizzard(TBaseObject* Caster, int32_t nPower) {
  bool result = false;
  for (TBaseObject* actor : others_around(Caster, Caster->nCurrX, Caster->nCurrY, Config.nElecBlizzardRange)) {
    if (!Caster->IsProperTarget(actor)) continue;
    // The undead take the full power. For the others 85 becomes 8, and a power below 10 becomes 0.
    strike_now(Caster, actor, is_undead(actor) ? nPower : nPower / 10);
    result = true;
  }
  return result;
}

bool TMagicManager::MagGroupMb(TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* /*Target*/) {
  bool result = is_companion(Caster);
  const int32_t level = UserMagic->btLevel;
  const int32_t caster_level = Caster->WAbility.Level;
  // Level 0 reaches 2 cells around the caster, level 3 reaches 5.
  for (TBaseObject* actor : others_around(Caster, Caster->nCurrX, Caster->nCurrY, level + 2)) {
    if (actor->btRaceServer == RC_PLAYOBJECT) {
      if (!Config.boGroupMbAttackPlayObject) continue;
    } else if (actor->Master.get() && !Config.boGroupMbAttackSlave) {
      continue;
    }
    if (!Caster->IsProperTarget(actor)) continue;
    // Set before the resistance and level checks, so a monster that is not held in the end still
    // counts.
    if (is_monster(actor)) result = true;
    // An anti-poison of 5 lets one draw in five through.
    if (actor->WornEffects.boParalysisItem || Random(actor->btAntiPoison) != 0) continue;
    // A lower target is held, an equal one too (its draw of Random(0) always passes); a higher one
    // never: the levels are compared first, since a draw over a negative gap would pass as well.
    if (actor->WAbility.Level > caster_level) continue;
    // The length is 1 at level 0 and 16 at level 3.
    actor->SetPoisoned(kParalysisKind, level * 5 + 1, 0);
    actor->boFastParalysis = 1;
  }
  return result;
}

bool TMagicManager::MagJointLineStrike(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nPower) {
  std::vector<TBaseObject*> line;
  Caster->GetMapBaseObjects(Caster->btDirection, kJointLineLength, &line);
  // Scaled once before the loop, so the whole line is struck with the same power.
  const int32_t power = by_rate(nPower, Config.nHeroAttackRate);
  bool result = false;
  for (TBaseObject* actor : line) {
    if (actor == Caster || !Caster->IsProperTarget(actor)) continue;
    Caster->SetTargetCreat(actor);
    strike_now(Caster, actor, power);
    SendSpellEffect(Caster, *UserMagic, actor->nCurrX, actor->nCurrY, actor);
    result = true;
  }
  return result;
}

bool TMagicManager::MagJointPoisonArea(TBaseObject* Caster, TUserMagic* UserMagic, int32_t nTargetX,
                                       int32_t nTargetY, TBaseObject* /*Target*/) {
  bool result = false;
  for (TBaseObject* actor : others_around(Caster, nTargetX, nTargetY, area_range(*UserMagic))) {
    if (!Caster->IsProperTarget(actor)) continue;
    const int64_t roll = RollPower(Caster, *UserMagic, Caster->WAbility.SC);
    strike_now(Caster, actor, by_rate(roll * 2, Config.nHeroAttackRate));
    // The poison is worked out apart from the roll above: a lucky strike does not lengthen it.
    const int64_t base = int64_t{GetRPow(Caster->WAbility.SC)} * 4 + int64_t{GetPower13(40, *UserMagic)} * 2;
    const int32_t seconds = by_rate(base, Config.nHeroAttackRate);
    // Dividing as double keeps the fraction until the final rounding: 50 seconds with a setting of
    // 20 at level 3 is 2.5 before it. Level 0 gives 0 points, and a setting below 1 counts as 1.
    const int32_t points =
        rounded(static_cast<double>(seconds) / std::max(1, Config.nAmyOunsulPoint) * UserMagic->btLevel / 3);
    queue_poison(Caster, actor, 0, seconds, points, kPoisonDelay);
    actor->SetLastHiter(Caster);
    Caster->SetTargetCreat(actor);
    result = true;
  }
  return result;
}

bool TMagicManager::MagJointBlast(TBaseObject* Caster, int32_t nPower) {
  bool result = false;
  // Widened to 64 bits before doubling, so a large nPower cannot overflow. Unlike MagElecBlizzard,
  // which uses the same range setting, this makes no difference between undead and others.
  const int32_t power = by_rate(int64_t{nPower} * 2, Config.nHeroAttackRate);
  for (TBaseObject* actor : others_around(Caster, Caster->nCurrX, Caster->nCurrY, Config.nElecBlizzardRange)) {
    if (!Caster->IsProperTarget(actor)) continue;
    strike_now(Caster, actor, power);
    result = true;
  }
  return result;
}
