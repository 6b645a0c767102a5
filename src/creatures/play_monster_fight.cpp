// How the player-like monster fights: its attack step at its job's interval, the warrior's skill
// switches, the wizard's and the taoist's choice of magic, its own casts (the spell routines
// called directly, its costs paid from its own MP, its magics never trained), the amulet slot
// (worn slot 9), and keeping its distance as a wizard or taoist.
#include <cstdlib>

#include "creatures/companion_items.h"
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "creatures/play_monster.h"
#include "data/magic.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

namespace {

// Decides and carries out one attack per interval, and separately moves a caster away from danger
// or back towards its target. PlayMonAttackStep picks the routine of the job; a choice function
// returns a magic id, or 0 for none, and UseMagic turns that id into an aim point for PlayMonCast,
// which checks reach and MP, pays and runs the spell. Warriors instead set strike flags that
// become the hit mode. The routines share wHitMode, the MP, the worn amulet slot and the last
// destination, so amulets must be put on before the cast.
constexpr int kAmuletSlot = 9;
constexpr int kGreenPoisonStatus = 0;
constexpr int kRedPoisonStatus = 1;
constexpr int kDefenceStatus = 9;
constexpr int kMagicShieldStatus = 11;
constexpr int kCountCap = 3;
constexpr int32_t kCrowdNear = 3;
constexpr int32_t kEscapeNear = 6;
constexpr int32_t kEscapeBand = 6;
constexpr int32_t kEscapeSteps = 10;
constexpr int32_t kApproachNear = 10;
constexpr int32_t kApproachShort = 5;
constexpr int32_t kApproachLevel = 4;
constexpr int64_t kFireSwordRearm = 10000;
constexpr int64_t kBoltDelay = 600;
constexpr int32_t kBoltRadius = 2;
constexpr uint16_t kSpentAmulet = 100;
constexpr uint16_t RM_SPELL_FAILED = 10121;
constexpr int kTalisman = 1;
constexpr int kPoison = 2;

// The steps of the escape search by direction (0 toward larger y, then on clockwise).
constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Read together with kStepX at the same index: direction 1 steps (1, 1), direction 3 steps (1, -1)
// and direction 6 steps (-1, 0).
constexpr int kStepY[8] = {1, 1, 0, -1, -1, -1, 0, 1};
// An actor's facing (0 toward smaller y) as a direction of the band and the escape steps.
constexpr uint8_t kFacingAsStep[8] = {4, 3, 2, 1, 0, 7, 6, 5};

// Strictly greater: with an interval of 600, a tick exactly 600 old has not passed yet.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

// Diagonal neighbours count, and so does sharing the same cell.
bool adjacent(const TBaseObject& a, const TBaseObject& b) {
  return std::abs(a.nCurrX - b.nCurrX) <= 1 && std::abs(a.nCurrY - b.nCurrY) <= 1;
}

int32_t lo(int32_t pair) { return LoWord(pair); }
int32_t hi(int32_t pair) { return HiWord(pair); }

}  // namespace

TUserMagic* TPlayMonster::FindMagic(int32_t nMagId) const {
  for (int i = 0; i < MagicList.Count(); ++i)
    if (TUserMagic* magic = MagicList[i]; magic && magic->wMagIdx == nMagId) return magic;
  return nullptr;
}

int TPlayMonster::CountNear(int32_t nX, int32_t nY, int32_t nRange) {
  int count = 0;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    // The two axis distances are added: with a range of 3, an offset of (2, 1) is inside and (2,
    // 2) is outside.
    if (!actor || std::abs(actor->nCurrX - nX) + std::abs(actor->nCurrY - nY) > nRange || !proper(actor)) continue;
    // Stopping early loses nothing, as the callers here ask only for more than 0 or at least 2.
    if (++count >= kCountCap) break;
  }
  return count;
}

int TPlayMonster::CountTargetsInLine(int32_t nX, int32_t nY, int32_t nRange, int nDir) {
  int count = 0;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || !InDirectionBand(nDir, actor->nCurrX - nX, actor->nCurrY - nY, nRange) || !proper(actor)) continue;
    if (++count >= kCountCap) break;
  }
  return count;
}

bool TPlayMonster::HasAmulet(bool boPoison) const { return AmuletAtHand(*this, kAmuletSlot, boPoison); }

int TPlayMonster::FindAmulet(bool boPoison) const { return FindAmuletIndex(*this, boPoison); }

void TPlayMonster::PutOnAmulet(bool boPoison) {
  TUserItem* back = nullptr;
  PutAmuletOn(*this, kAmuletSlot, boPoison, [this](TUserItem* item) {
    ItemList.Add(item);
    return true;
  }, back);
}

bool TPlayMonster::AttackTarget(uint16_t wMode) {
  // Stored before the strike because Attack takes its mode from wHitMode and not from a parameter.
  wHitMode = static_cast<int16_t>(wMode);
  return AttackAdjacentTarget(*this);
}

bool TPlayMonster::PlayMonAttackStep() {
  const int64_t now = GetTickCount();
  const int32_t interval = btJob == 0   ? Config.nWarrorAttackTime
                           : btJob == 1 ? Config.nWizardAttackTime
                                        : Config.nTaoistAttackTime;
  if (!passed(now, dwHitTick, interval)) return false;
  // The interval is used up before the job's routine runs, so a failed cast or a turn with nothing
  // to cast also waits the full time.
  dwHitTick = now;
  switch (btJob) {
    case 1: return wizard_attack();
    case 2: return taoist_attack();
    default: return warrior_attack();
  }
}

bool TPlayMonster::warrior_attack() {
  wHitMode = 0;
  if (WAbility.MP > 0) {
    if (wMag25) {
      // The mask keeps the index within the eight entries of the table. Two targets within one
      // cell in the facing band choose boHalfMoon and clear boThrust; with fewer, boThrust takes
      // over when magic 12 is known.
      const bool crowd = CountTargetsInLine(nCurrX, nCurrY, 1, kFacingAsStep[btDirection & 7]) >= 2;
      boHalfMoon = crowd ? 1 : 0;
      if (crowd)
        boThrust = 0;
      else if (wMag12)
        boThrust = 1;
    } else if (wMag12) {
      boThrust = 1;
    }
    if (wMag26) UseMagic(26);
  }
  // Later tests override earlier ones, so with boThrust and boStrikeFlag7 both set the mode is 7.
  uint16_t mode = 0;
  if (boThrust) mode = 4;
  if (boHalfMoon) mode = 5;
  if (boStrikeFlag7) mode = 7;
  return AttackTarget(mode);
}

bool TPlayMonster::UseMagic(int32_t nMagId) {
  // Magics 12, 25 and 26 only change strike flags, so they need no target and report true even
  // when nothing changed. Other ids go on to a real cast.
  switch (nMagId) {
    case 12:
      if (wMag12) boThrust = boThrust ? 0 : 1;
      return true;
    case 25:
      if (wMag25) boHalfMoon = boHalfMoon ? 0 : 1;
      return true;
    case 26: {
      const int64_t now = GetTickCount();
      TUserMagic* magic = FindMagic(26);
      // Not being ready yet counts as handled, which lets warrior_attack ask on every attack
      // without a timer of its own.
      if (!magic || !passed(now, dwFireSwordTick, kFireSwordRearm)) return true;
      boStrikeFlag7 = 1;
      dwFireSwordTick = now;
      const int32_t cost = SpellCost(*magic);
      if (cost > 0 && cost <= WAbility.MP) WAbility.MP = static_cast<uint16_t>(WAbility.MP - cost);
      return true;
    }
    default: break;
  }
  TUserMagic* magic = FindMagic(nMagId);
  TBaseObject* target = TargetCret.get();
  if (!magic || !target) return false;
  btDirection = DirectionToward(nCurrX, nCurrY, target->nCurrX, target->nCurrY);
  int32_t x = target->nCurrX, y = target->nCurrY;
  TBaseObject* aimed = target;
  // The point it knows the target at: where it last set out for.
  if (nTargetX != -1 && (std::abs(target->nCurrX - nTargetX) > 1 || std::abs(target->nCurrY - nTargetY) > 1)) {
    // With a destination of (12, 10) and the target at (10, 10), the gap of 2 sends the cast to
    // (12, 10) with no actor. A destination of (11, 10) is close enough to keep aiming at the
    // target itself.
    x = nTargetX;
    y = nTargetY;
    aimed = nullptr;
  }
  return PlayMonCast(magic, x, y, aimed);
}

bool TPlayMonster::PlayMonCast(TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target) {
  if (!UserMagic || !UserMagic->MagicInfo || !MagicManager) return false;
  // Widened to 64 bits so that subtracting far apart coordinates cannot overflow. Each axis is
  // tested alone, which makes the reach a square.
  const int64_t reach = Config.nMagicAttackRage;
  if (std::abs(int64_t{nTargetX} - nCurrX) > reach || std::abs(int64_t{nTargetY} - nCurrY) > reach) return false;
  // It pays for every cast from its own MP, and casts nothing it cannot pay for.
  const int32_t cost = SpellCost(*UserMagic);
  if (cost > WAbility.MP) return false;
  const TMagic& info = *UserMagic->MagicInfo;
  const uint16_t id = UserMagic->wMagIdx;
  // Reach and MP are settled by now, but the outcome is not: a spell that fails further down has
  // still been shown and paid for.
  SendRefMsg(RM_SPELL, info.Effect, nTargetX, nTargetY, id, "");
  if (cost > 0) WAbility.MP = static_cast<uint16_t>(WAbility.MP - cost);
  if (Target && Target->boDeath) {
    // This resets the members nTargetX and nTargetY, but the parameters of the same names hide
    // them here, so the cast goes on at its original point without an actor.
    DelTargetCreat();
    Target = nullptr;
  }
  TMagicManager& m = *MagicManager;
  const int32_t mc_min = lo(WAbility.MC), mc_max = hi(WAbility.MC);
  const int32_t sc_min = lo(WAbility.SC), sc_max = hi(WAbility.SC);
  // The power is rolled anew at each call. With MC 10 to 20 and a spell power of 8 it calls
  // GetAttackPower(18, 11), where 11 counts both ends of the range.
  const auto mc_power = [&] {
    return GetAttackPower(mc_min + TMagicManager::GetPower(TMagicManager::MPow(*UserMagic), *UserMagic),
                          mc_max - mc_min + 1);
  };
  int slot = 0;
  bool ok = false;
  switch (id) {
    case 6: ok = m.MagLightening(this, UserMagic, nTargetX, nTargetY, Target); break;
    case 11:
      // An nAntiMagic of 3 lets 7 casts in 10 through; at 10 or more none gets through.
      if (Target && IsProperTarget(Target) && Random(10) >= Target->nAntiMagic) {
        int32_t power = mc_power();
        if (Target->btLifeAttrib == 1) power = ClampToInt32(Round(power * 1.5));
        magic_rules::queue_area_strike(this, power, nTargetX, nTargetY, kBoltRadius, Target, kBoltDelay);
        ok = true;
      } else {
        // A resisted bolt also gives up the target, just as a missing or improper one does.
        DelTargetCreat();
      }
      break;
    case 13:
    case 14:
    case 15:
      // CheckAmulet fills in the slot that UseAmulet then draws on, so the order matters. Without
      // an amulet ok stays false.
      if (!TMagicManager::CheckAmulet(this, 1, kTalisman, slot)) break;
      TMagicManager::UseAmulet(this, 1, kTalisman, slot);
      if (id == 13) {
        ok = m.MagMakeFireCharm(this, UserMagic, nTargetX, nTargetY, Target);
      } else {
        // With SC 5 to 10 the base gains 50 and the spread is 6.
        const int32_t power =
            GetAttackPower(TMagicManager::GetPower13(60, *UserMagic) + sc_min * 10, sc_max - sc_min + 1);
        ok = MagMakeDefenceArea(nTargetX, nTargetY, 3, power, id == 14) > 0;
      }
      break;
    case 24: ok = m.MagElecBlizzard(this, mc_power()); break;
    case 29:
      ok = m.MagBigHealing(
          this,
          GetAttackPower(sc_min * 2 + TMagicManager::GetPower(TMagicManager::MPow(*UserMagic), *UserMagic),
                         (sc_max - sc_min) * 2 + 1),
          nTargetX, nTargetY);
      break;
    case 31:
      ok = MagBubbleDefenceUp(UserMagic->btLevel,
                              TMagicManager::GetPower(TMagicManager::GetRPow(WAbility.MC) + 15, *UserMagic));
      break;
    case 33:
    case 47:
      ok = m.MagBigExplosion(this, mc_power(), nTargetX, nTargetY,
                             id == 33 ? Config.nSnowWindRange : Config.nFireBoomRage);
      break;
    case 38:
      if (!TMagicManager::CheckAmulet(this, 1, kPoison, slot)) break;
      TMagicManager::UseAmulet(this, 1, kPoison, slot);
      ok = m.MagGroupAmyounsul(this, UserMagic, nTargetX, nTargetY, Target);
      break;
    default: break;
  }
  // Runs after the spell because the use above may have worn the amulet down. A Dura of 99 empties
  // the slot, while 100 stays, and an empty slot lets PutOnAmulet supply another.
  if ((id >= 13 && id <= 15) || id == 38) {
    TUserItem& amulet = UseItems[kAmuletSlot];
    if (amulet.wStdIdx != 0 && amulet.Dura < kSpentAmulet) amulet = {};
  }
  // Sent whatever ok says, so watchers see the spell finish even when it had no effect.
  TMagicManager::SendSpellEffect(this, *UserMagic, nTargetX, nTargetY, Target);
  return ok;
}

bool TPlayMonster::wizard_attack() {
  wHitMode = 0;
  // Without its main magics it strikes by hand in the plain mode.
  if (!boMagicReady) return AttackTarget(0);
  const int32_t id = wizard_choice();
  if (id == 0) return false;
  // A failed cast is announced, yet the turn still counts as taken.
  if (!UseMagic(id)) SendRefMsg(RM_SPELL_FAILED, 0, 0, 0, 0, "");
  return true;
}

int32_t TPlayMonster::wizard_choice() {
  const TBaseObject* target = TargetCret.get();
  if (!target) return 0;
  // The shield comes before any attack, but it goes through UseMagic too, so the target must be
  // within reach for it to be cast.
  if (wMag31 && wStatusTimeArr[kMagicShieldStatus] == 0) return 31;
  const auto first_known = [](std::initializer_list<int16_t> ids) -> int32_t {
    for (const int16_t id : ids)
      if (id) return id;
    return 0;
  };
  // The count is centred on the target, which is itself counted when seen and proper, so 2 then
  // means one more beside it.
  if (CountNear(target->nCurrX, target->nCurrY, kCrowdNear) >= 2) {
    // Magic 24 is cast without an aim point, so it is considered only with the target adjacent.
    if (adjacent(*this, *target)) return first_known({wMag24, wMag33, wMag47, wMag11});
    if (wMag33 && wMag47) return Random(2) == 0 ? 33 : 47;
    return first_known({wMag33, wMag47, wMag11});
  }
  return first_known({wMag11, wMag33, wMag47});
}

bool TPlayMonster::taoist_attack() {
  wHitMode = 0;
  if (!boMagicReady) return AttackTarget(0);
  const int32_t id = taoist_choice();
  // Unlike the wizard, who lets the turn pass, a taoist with nothing to cast strikes by hand.
  if (id == 0) return AttackTarget(0);
  // The kind of amulet follows the magic, and it has to be worn before UseMagic reaches the amulet
  // check of the cast.
  if (id == 6 || id == 38) PutOnAmulet(true);
  if (id == 13 || id == 15) PutOnAmulet(false);
  if (!UseMagic(id)) SendRefMsg(RM_SPELL_FAILED, 0, 0, 0, 0, "");
  return true;
}

int32_t TPlayMonster::taoist_choice() {
  const TBaseObject* target = TargetCret.get();
  if (!target) return 0;
  const bool talisman = HasAmulet(false);
  if (adjacent(*this, *target) && wMag15 && wStatusTimeArr[kDefenceStatus] == 0 && talisman) return 15;
  // Either poison is enough to hold back another one until both have run out.
  const bool poisoned = target->wStatusTimeArr[kGreenPoisonStatus] != 0 || target->wStatusTimeArr[kRedPoisonStatus] != 0;
  int32_t poison = 0;
  if (!poisoned && HasAmulet(true)) {
    const bool crowd = CountNear(target->nCurrX, target->nCurrY, kCrowdNear) >= 2;
    if (crowd)
      poison = wMag38 ? 38 : wMag6;
    else
      poison = wMag6 ? 6 : wMag38;
  }
  const int32_t charm = wMag13 && talisman ? 13 : 0;
  // Knowing 6 and 13 with both amulets at hand, it casts 6 on a fresh target, then 13 for as long
  // as the poison lasts.
  if (!poisoned) return poison ? poison : charm;
  return charm ? charm : poison;
}

// --- Keeping its distance ---

void TPlayMonster::KeepDistance() {
  if (!TargetCret.get()) return;
  int32_t x = 0, y = 0;
  // The coordinates are set only when escape_point succeeds, so it must be tested before they are
  // used.
  if (CountNear(nCurrX, nCurrY, kEscapeNear) > 0 && escape_point(x, y)) StepToTargetXY(x, y);
  Approach();
}

bool TPlayMonster::escape_in(uint8_t btDir, int32_t& nX, int32_t& nY) {
  if (!PEnvir) return false;
  for (int32_t n = 1; n <= kEscapeSteps; ++n) {
    const int32_t x = nCurrX + kStepX[btDir] * n, y = nCurrY + kStepY[btDir] * n;
    // An unfit cell is skipped and does not end the search: one walkable cell among the ten with
    // no proper target in its band is enough to accept the direction.
    if (!PEnvir->CellIsWalkableNearCastle(x, y, true) || CountTargetsInLine(x, y, kEscapeBand, btDir) > 0) continue;
    // The goal is the tenth step even when a nearer cell passed: from (50, 50) in direction 1 it
    // is (60, 60). It serves as a heading, since StepToTargetXY makes one move towards it per
    // call.
    nX = nCurrX + kStepX[btDir] * kEscapeSteps;
    nY = nCurrY + kStepY[btDir] * kEscapeSteps;
    return true;
  }
  return false;
}

bool TPlayMonster::escape_point(int32_t& nX, int32_t& nY) {
  const TBaseObject* target = TargetCret.get();
  if (!target) return false;
  // Away from the target, in the steps' directions (0 toward larger y).
  uint8_t start;
  // A target at smaller x and equal y gives 2, the step towards larger x. Sharing its cell gives
  // 0.
  if (target->nCurrX > nCurrX)
    start = target->nCurrY < nCurrY ? 7 : target->nCurrY > nCurrY ? 5 : 6;
  else if (target->nCurrX < nCurrX)
    start = target->nCurrY < nCurrY ? 1 : target->nCurrY > nCurrY ? 3 : 2;
  else
    start = target->nCurrY > nCurrY ? 4 : 0;
  // Climbs to 7 without wrapping, so a start of 6 tries 6 and 7.
  for (uint8_t dir = start; dir < 8; ++dir)
    if (escape_in(dir, nX, nY)) return true;
  // The random start gives lower directions a chance as well; a draw of 0 tries all eight.
  for (auto dir = static_cast<uint8_t>(Random(8)); dir < 8; ++dir)
    if (escape_in(dir, nX, nY)) return true;
  return false;
}

void TPlayMonster::Approach() {
  const TBaseObject* target = TargetCret.get();
  // One proper target within 10 is enough to stay put, even if it is not the current target.
  if (!target || CountNear(nCurrX, nCurrY, kApproachNear) > 0) return;
  const auto short_of = [](int32_t own, int32_t aim) {
    const int32_t d = aim - own;
    // Each axis is handled alone. From 20, an aim of 32 gives 27 and an aim of 8 gives 13, while
    // an aim of 24 is near enough to stay at 20.
    if (std::abs(d) <= kApproachLevel) return own;
    return d > 0 ? aim - kApproachShort : aim + kApproachShort;
  };
  StepToTargetXY(short_of(nCurrX, target->nCurrX), short_of(nCurrY, target->nCurrY));
}
