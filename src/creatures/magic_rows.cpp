// The built-in rows of the dispatch table: for each magic id its routine, the builder of the
// values the routine takes, the amulet it spends and what it may change by reference, with the
// rows of the healing, hiding, moving, taming and summoning routines.
#include <algorithm>

#include "actors/base_object.h"
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "platform/clock.h"
#include "player/play_object.h"
#include "shared/config.h"

using namespace magic_rules;

namespace {

using M = TMagicManager;
using A = TAmuletMode;

constexpr int32_t kAreaBuffRange = 3;
constexpr int64_t kHealthBarDelay = 1500;

int32_t lo(int32_t nPair) { return LoWord(nPair); }
// The number of values in the pair, both ends included: 5 and 9 give 5. GetAttackPower takes it as
// its second argument, as in RollPower.
int32_t spread(int32_t nPair) { return HiWord(nPair) - LoWord(nPair) + 1; }

// --- Argument builders ---
void power_of_mc(TSpellCast& c) { c.nPower = M::RollPower(c.Caster, *c.UserMagic, c.Caster->WAbility.MC); }
void fire_boom(TSpellCast& c) {
  power_of_mc(c);
  // The range is read from the configuration at each cast, not fixed in the table, which is why
  // ids 23 and 47 share this builder while 33 runs the same routine with its own range.
  c.nRange = Config.nFireBoomRage;
}
void snow_wind(TSpellCast& c) {
  power_of_mc(c);
  c.nRange = Config.nSnowWindRange;
}
void fire_wall(TSpellCast& c) {
  c.nPower = by_rate(M::RollPower(c.Caster, *c.UserMagic, c.Caster->WAbility.MC), Config.nFirePowerRate);
  // MC is rolled again here, apart from the roll behind the damage, so a strong wall need not be a
  // long one. A base of 10 and a roll of 7 give 13.5 seconds; a rate of 200 makes that 27.
  // Dividing by 2.0 keeps the half until the final rounding.
  const double seconds = M::GetPower(10, *c.UserMagic) + M::GetRPow(c.Caster->WAbility.MC) / 2.0;
  c.nSeconds = rounded(seconds * Config.nFireDelayTimeRate / 100);
}
void defence_seconds(TSpellCast& c) {
  const int32_t sc = c.Caster->WAbility.SC;
  // SC weighs heavily through its minimum: at level 0 with a LevelCount of 3 and no added power,
  // GetPower13 gives 30, and an SC of 5 to 9 makes the call GetAttackPower(80, 5).
  c.nSeconds = c.Caster->GetAttackPower(M::GetPower13(60, *c.UserMagic) + lo(sc) * 10, spread(sc));
  c.nRange = kAreaBuffRange;
}
void debuff_seconds(TSpellCast& c) {
  const int32_t sc = c.Caster->WAbility.SC;
  // Built like defence_seconds but much shorter: the same level and SC give 10 + 10 = 20 as the
  // base, with a spread of 5.
  c.nSeconds = c.Caster->GetAttackPower(M::GetPower13(20, *c.UserMagic) + lo(sc) * 2, spread(sc));
  c.nRange = kAreaBuffRange;
}
// The MC roll is added before the scaling, so training multiplies it too: a roll of 9 makes 24,
// which at level 1 with a LevelCount of 3 becomes 12, before the magic's added power.
void shield_seconds(TSpellCast& c) { c.nSeconds = M::GetPower(M::GetRPow(c.Caster->WAbility.MC) + 15, *c.UserMagic); }
// The power comes from DC, unlike the MC builders above. The product is formed in 64 bits and
// clamped, so five times a large roll cannot wrap, and a negative one becomes 0.
void joint_line_power(TSpellCast& c) {
  c.nPower = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{M::RollPower(c.Caster, *c.UserMagic, c.Caster->WAbility.DC)} * 5, 0, INT32_MAX));
}

// --- Routines, each called with what its row passes ---
bool fireball(TSpellCast& c) {
  // The routine takes the target by reference and so writes to the working copy; the row needs
  // kRefTarget for a cleared target to reach the effect message. The same holds for the other
  // bolts.
  return c.Manager->MagMakeFireball(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool lightening(TSpellCast& c) {
  return c.Manager->MagLightening(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool hell_fire(TSpellCast& c) {
  return c.Manager->MagMakeHellFire(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool quick_lighting(TSpellCast& c) {
  // The routine moves the point in the working copy, and kRefPoint in its row carries the new
  // point to the effect message.
  return c.Manager->MagMakeQuickLighting(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool lighting(TSpellCast& c) {
  return c.Manager->MagMakeLighting(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool fire_charm(TSpellCast& c) {
  return c.Manager->MagMakeFireCharm(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool magic_defence_area(TSpellCast& c) {
  // Ids 14 and 15 share this call and differ only in the last flag. A result of 0 means no
  // training, though the charm is spent and the effect is still shown.
  return c.Caster->MagMakeDefenceArea(c.nTargetX, c.nTargetY, c.nRange, c.nSeconds, true) > 0;
}
bool defence_area(TSpellCast& c) {
  return c.Caster->MagMakeDefenceArea(c.nTargetX, c.nTargetY, c.nRange, c.nSeconds, false) > 0;
}
bool fire_cross(TSpellCast& c) {
  return c.Manager->MagMakeFireCross(c.Caster, c.nPower, c.nSeconds, c.nTargetX, c.nTargetY);
}
bool big_explosion(TSpellCast& c) {
  return c.Manager->MagBigExplosion(c.Caster, c.nPower, c.nTargetX, c.nTargetY, c.nRange);
}
bool elec_blizzard(TSpellCast& c) { return c.Manager->MagElecBlizzard(c.Caster, c.nPower); }
bool magic_shield(TSpellCast& c) { return c.Caster->MagBubbleDefenceUp(c.UserMagic->btLevel, c.nSeconds); }
bool mab_mabe(TSpellCast& c) {
  return c.Manager->MabMabe(c.Caster, c.Target, c.nPower, c.UserMagic->btLevel, c.nTargetX, c.nTargetY);
}
bool group_lightening(TSpellCast& c) {
  // The routine may switch off the closing effect message through the last argument, which counts
  // only because the row carries kRefSendEffect.
  return c.Manager->MagGroupLightening(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target, c.boSendEffect);
}
bool group_amyounsul(TSpellCast& c) {
  return c.Manager->MagGroupAmyounsul(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool group_mb(TSpellCast& c) { return c.Manager->MagGroupMb(c.Caster, c.UserMagic, c.Target); }
bool hb_fireball(TSpellCast& c) {
  return c.Manager->MagHbFireBall(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool fire_day(TSpellCast& c) {
  return c.Manager->MagMakeFireDay(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool group_strike_sc(TSpellCast& c) {
  return c.Manager->MagGroupStrikeSC(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool debuff_area(TSpellCast& c) {
  return c.Caster->MagDebuffArea(c.nTargetX, c.nTargetY, c.nSeconds, c.nRange) > 0;
}
// Row 60 needs no kRefSendEffect: DoSpell skips the closing effect for this id by its number.
bool joint_line_strike(TSpellCast& c) { return c.Manager->MagJointLineStrike(c.Caster, c.UserMagic, c.nPower); }
bool joint_strike(TSpellCast& c) {
  return c.Manager->MagJointStrike(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool joint_drain_strike(TSpellCast& c) {
  return c.Manager->MagJointDrainStrike(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool joint_poison_area(TSpellCast& c) {
  return c.Manager->MagJointPoisonArea(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool joint_double_drain(TSpellCast& c) {
  // This routine takes the target by value, so its row has no kRefTarget and the effect keeps the
  // target the cast began with.
  return c.Manager->MagJointDoubleDrain(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool joint_blast(TSpellCast& c) { return c.Manager->MagJointBlast(c.Caster, c.nPower); }

// --- The inline rows ---
// The target's health bar, shown to those around it for a while after a short delay.
bool health_bar(TSpellCast& c) {
  TBaseObject* target = c.Target;
  // A bar already shown is left to run its time; casting again neither extends it nor trains the
  // magic.
  if (!target || target->boShowHP) return false;
  // Random(6) gives 0 to 5: at level 0 the rolls 4 and 5 fail, at level 1 only 5 fails, and from
  // level 2 on none does.
  if (Random(6) > c.UserMagic->btLevel + 3) return false;
  target->dwShowHPTick = GetTickCount();
  // A roll of 6 makes 42, and at level 0 with a LevelCount of 3 GetPower13 keeps 14 and adds 28 /
  // 4, giving 21 seconds before the magic's added power. The next line stores them as
  // milliseconds, widened first so that the product cannot overflow.
  const int32_t seconds = M::GetPower13(M::GetRPow(c.Caster->WAbility.SC) * 2 + 30, *c.UserMagic);
  target->dwShowHPInterval = int64_t{seconds} * 1000;
  target->SendDelayMsg(target, RM_DOOPENHEALTH, 0, 0, 0, 0, "", kHealthBarDelay);
  return true;
}

// The ground strike around the point: a player waits out its cooldown between two starts, any
// other caster needs a target.
bool ground_strike_with_cooldown(TSpellCast& c) {
  auto* player = c.Caster->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(c.Caster) : nullptr;
  if (player) {
    const int64_t now = GetTickCount();
    // The wait must be exceeded, not just reached. A cast made too early answers false, so it does
    // not train, but DoSpell still counts it as made.
    if (now - player->dwDedingUseTick <= int64_t{Config.nMagicDedingUseTime} * 1000) return false;
    // The time is stamped before the strike, so one that hits nothing starts the cooldown as well.
    player->dwDedingUseTick = now;
  } else if (!c.Target) {
    return false;
  }
  return c.Manager->MagGroupDeDing(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}

// Answering true makes the cast count as made: its effect is shown and the magic trains. Without
// these rows the ids would go to the plug-in slot.
bool nothing_to_do(TSpellCast&) { return true; }

// A player's taoist-power buff. A hero casts its own, which it brings with its fighting; until
// then, as for any other caster, the row does nothing.
bool sc_up_by_kind(TSpellCast& c) {
  // Answering false for another caster withholds only the training; the effect message is still
  // sent.
  return c.Caster->btRaceServer == RC_PLAYOBJECT && c.Caster->MagSCUp(c.UserMagic);
}

struct TBuiltInRow {
  uint16_t wMagId;
  TSpellRow Row;
};

// The order of the rows does not matter, since each is stored under its id, but an id listed twice
// would keep only its last row. Members left out take the defaults of TSpellRow: no builder, no
// amulet and nothing brought back. A row for an id that IsWarrSkill accepts would not be reached,
// because DoSpell refuses such ids first.
constexpr TBuiltInRow kBuiltInRows[] = {
    {1, {fireball, nullptr, A::None, kRefTarget}},
    {5, {fireball, nullptr, A::None, kRefTarget}},
    {6, {lightening}},
    {9, {hell_fire}},
    {10, {quick_lighting, nullptr, A::None, kRefPoint}},
    {11, {lighting, nullptr, A::None, kRefTarget}},
    {13, {fire_charm, nullptr, A::OneUse, kRefTarget}},
    {14, {magic_defence_area, defence_seconds, A::OneUse}},
    {15, {defence_area, defence_seconds, A::OneUse}},
    {22, {fire_cross, fire_wall}},
    {23, {big_explosion, fire_boom}},
    {24, {elec_blizzard, power_of_mc}},
    {28, {health_bar}},
    {31, {magic_shield, shield_seconds}},
    {33, {big_explosion, snow_wind}},
    {36, {mab_mabe, power_of_mc}},
    {37, {group_lightening, nullptr, A::None, kRefSendEffect}},
    {38, {group_amyounsul}},
    {39, {ground_strike_with_cooldown}},
    {41, {group_mb}},
    {42, {hb_fireball, nullptr, A::None, kRefTarget}},
    {43, {hb_fireball, nullptr, A::None, kRefTarget}},
    {44, {hb_fireball, nullptr, A::None, kRefTarget}},
    {45, {fire_day, nullptr, A::None, kRefTarget}},
    {47, {big_explosion, fire_boom}},
    {49, {nothing_to_do}},
    {50, {sc_up_by_kind}},
    {51, {group_strike_sc}},
    {52, {debuff_area, debuff_seconds, A::OneUse}},
    {53, {nothing_to_do}},
    {60, {joint_line_strike, joint_line_power}},
    {61, {joint_strike, nullptr, A::None, kRefTarget}},
    {62, {joint_drain_strike, nullptr, A::None, kRefTarget}},
    {63, {joint_poison_area}},
    {64, {joint_double_drain}},
    {65, {joint_blast, power_of_mc}},
};

// --- The support rows ---
void heal_power(TSpellCast& c) {
  const int32_t sc = c.Caster->WAbility.SC;
  // Both the minimum and the width of SC count double: a base of 20 with an SC of 5 to 9 asks for
  // GetAttackPower(30, 9). The caster's level is added afterwards, outside the roll.
  c.nPower = c.Caster->GetAttackPower(M::GetPower(M::MPow(*c.UserMagic), *c.UserMagic) + lo(sc) * 2,
                                      (HiWord(sc) - lo(sc)) * 2 + 1) +
             c.Caster->WAbility.Level;
}
void curtain_seconds(TSpellCast& c) {
  // At level 0 with a LevelCount of 3 and no added power the base is 20, and an SC roll of 7 adds
  // 21, giving 41 seconds.
  c.nSeconds = M::GetPower13(40, *c.UserMagic) + M::GetRPow(c.Caster->WAbility.SC) * 3;
}
void transparent_seconds(TSpellCast& c) {
  // The same sum as for the curtain on a smaller base: the same level and roll give 15 + 21 = 36
  // seconds.
  c.nSeconds = M::GetPower13(30, *c.UserMagic) + M::GetRPow(c.Caster->WAbility.SC) * 3;
}

bool treatment(TSpellCast& c) {
  // The routine may turn the cast on the caster itself, so the row brings back both the point and
  // the target; with only one of them the effect message would mix the old aim with the new.
  return c.Manager->MagTreatment(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
// The number returned is reduced to whether it is above 0, which decides the training. Ids 8 and
// 48 both come here.
bool push_around(TSpellCast& c) { return c.Manager->MagPushArround(c.Caster, c.UserMagic->btLevel) > 0; }
bool holy_curtain(TSpellCast& c) {
  return c.Manager->MagMakeHolyCurtain(c.Caster, c.nSeconds, c.nTargetX, c.nTargetY) > 0;
}
bool make_slave(TSpellCast& c) {
  return c.Caster->btRaceServer == RC_PLAYOBJECT && c.Manager->MagMakeSlave(c.Caster, c.UserMagic);
}
bool private_transparent(TSpellCast& c) { return c.Manager->MagMakePrivateTransparent(c.Caster, c.nSeconds); }
bool group_transparent(TSpellCast& c) {
  return c.Manager->MagMakeGroupTransparent(c.Caster, c.nTargetX, c.nTargetY, c.nSeconds);
}
bool tamming(TSpellCast& c) {
  // The null test must stay first; it keeps a cast without a target away from both calls after it.
  return c.Target && c.Caster->IsProperTarget(c.Target) &&
         c.Manager->MagTamming(c.Caster, c.Target, c.nTargetX, c.nTargetY, c.UserMagic->btLevel);
}
// The effect goes out before the caster vanishes.
bool space_move(TSpellCast& c) {
  M::SendSpellEffect(c.Caster, *c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
  // Without this, DoSpell would send the effect a second time after the move. It works on the
  // copy, so the row's kRefSendEffect is what makes it count.
  c.boSendEffect = false;
  return c.Manager->MagSaceMove(c.Caster, c.UserMagic->btLevel);
}
bool big_healing(TSpellCast& c) { return c.Manager->MagBigHealing(c.Caster, c.nPower, c.nTargetX, c.nTargetY); }
bool sinsu_slave(TSpellCast& c) {
  return c.Caster->btRaceServer == RC_PLAYOBJECT && c.Manager->MagMakeSinSuSlave(c.Caster, c.UserMagic);
}
bool turn_undead(TSpellCast& c) {
  return c.Target && c.Caster->IsProperTarget(c.Target) &&
         c.Manager->MagTurnUndead(c.Caster, c.Target, c.nTargetX, c.nTargetY, c.UserMagic->btLevel);
}
bool un_treatment(TSpellCast& c) {
  return c.Manager->MagMakeUnTreatment(c.Caster, c.UserMagic, c.nTargetX, c.nTargetY, c.Target);
}
bool wind_tebo(TSpellCast& c) { return c.Manager->MagWindTebo(c.Caster, c.UserMagic); }
bool human_clone(TSpellCast& c) { return c.Manager->MagMakeHumanClone(c.Caster, c.Target, c.UserMagic); }
bool revive_slave(TSpellCast& c) {
  // The dead target gets this far only because DoSpell keeps it for id 54. A living or unsuitable
  // target ends here with false, and so without training.
  return c.Caster->IsDeadPlayer(c.Target) &&
         c.Manager->MagReviveSlave(c.Caster, c.Target, c.UserMagic->btLevel, c.nTargetX, c.nTargetY);
}
bool arrest_object(TSpellCast& c) { return c.Manager->MagMakeArrestObject(c.Caster, c.UserMagic, c.Target); }
// The point goes in by value, so the effect message still names the cell that was aimed at.
bool change_position(TSpellCast& c) { return c.Manager->MagChangePosition(c.Caster, c.nTargetX, c.nTargetY); }
bool live_play_object(TSpellCast& c) { return c.Manager->MagMakeLivePlayObject(c.Caster, c.UserMagic, c.Target); }

// Ids here must not repeat those of kBuiltInRows: this table is registered second, so its row
// would silently replace the other. Row 30 spends five charm uses at once and therefore skips the
// removal of a nearly spent charm that follows the OneUse rows.
constexpr TBuiltInRow kSupportRows[] = {
    {2, {treatment, nullptr, A::None, kRefPoint | kRefTarget}},
    {8, {push_around}},
    {16, {holy_curtain, curtain_seconds, A::OneUse}},
    {17, {make_slave, nullptr, A::OneUse}},
    {18, {private_transparent, transparent_seconds, A::OneUse}},
    {19, {group_transparent, transparent_seconds, A::OneUse}},
    {20, {tamming}},
    {21, {space_move, nullptr, A::None, kRefSendEffect}},
    {29, {big_healing, heal_power}},
    {30, {sinsu_slave, nullptr, A::FiveUses}},
    {32, {turn_undead}},
    {34, {un_treatment, nullptr, A::None, kRefTarget}},
    {35, {wind_tebo}},
    {46, {human_clone}},
    {48, {push_around}},
    {54, {revive_slave}},
    {55, {arrest_object}},
    {56, {change_position}},
    {57, {live_play_object, nullptr, A::OneUse}},
};

}  // namespace

void RegisterSupportSpells(TMagicManager& Manager) {
  for (const TBuiltInRow& row : kSupportRows) Manager.RegisterSpell(row.wMagId, row.Row);
}

// The manager's constructor calls this while it is still being built, so registering may use only
// the table. A row registered by other code must come after it, or the built-in row of the same id
// would overwrite it.
void RegisterBuiltInSpells(TMagicManager& Manager) {
  for (const TBuiltInRow& row : kBuiltInRows) Manager.RegisterSpell(row.wMagId, row.Row);
  RegisterSupportSpells(Manager);
}
