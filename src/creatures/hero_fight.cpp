// How the hero fights: the magic it chooses by its job, whether it keeps its distance, its attack
// at the job's interval, the amulet it puts on, and its casts through the spell engine.
#include <array>
#include <exception>
#include <string>

#include "creatures/companion_items.h"
#include "creatures/hero_object.h"
#include "creatures/magic_manager.h"
#include "data/magic.h"
#include "maps/envirnoment.h"
#include "maps/event_manager.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr int kParalysisStatus = 5;
constexpr int kGreenPoisonStatus = 0;
constexpr int kRedPoisonStatus = 1;
constexpr int kDefenceStatus = 9;
constexpr int kMagicShieldStatus = 11;
constexpr int kBuffSC = 2;
constexpr int kTimedBonusCount = 6;
constexpr int kAmuletSlot = 5;
constexpr int kFireWallEventType = 5;
constexpr int32_t kFireWallNear = 6;
constexpr int64_t kFireSwordRearm = 10000;
constexpr int32_t kCastNear = 1;
constexpr int32_t kJointCastNear = 6;
constexpr int kMagicTickCount = 60;

int64_t reuse_delay() { return SecondEdition() ? 30000 : 10000; }

bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

bool is_joint_magic(int32_t id) { return id >= 60 && id <= 65; }

// One entry of an order of magics: its id and the rule it is taken by.
enum class R : uint8_t { Castable, Reuse, Arm, FireWall, Tempt };
// A Pick written as an id alone takes the rule Castable. Rows shorter than their array are filled
// with Picks of id 0, which first_of passes over.
struct Pick {
  int32_t id;
  R rule = R::Castable;
};

// Used when two or more targets are near. The first usable entry wins, so the place in a row is
// its priority, and the ending 11, 5, 1 is the fallback of each row.
const Pick kWizardNearOrders[5][12] = {
    {{24}, {23}, {22, R::FireWall}, {33}, {37}, {45}, {47}, {11}, {5}, {1}},
    {{24}, {33}, {22, R::FireWall}, {23}, {37}, {45}, {47}, {8, R::Tempt}, {56}, {11}, {5}, {1}},
    {{24}, {47}, {33}, {22, R::FireWall}, {23}, {37}, {45}, {8, R::Tempt}, {56}, {11}, {5}, {1}},
    {{24}, {37}, {22, R::FireWall}, {23}, {33}, {45}, {47}, {8, R::Tempt}, {56}, {11}, {5}, {1}},
    {{24}, {47}, {22, R::FireWall}, {23}, {33}, {45}, {37}, {8, R::Tempt}, {56}, {11}, {5}, {1}},
};
const Pick kWizardFarOrders[5][9] = {
    {{23}, {22, R::FireWall}, {33}, {37}, {45}, {47}, {11}, {5}, {1}},
    {{33}, {22, R::FireWall}, {23}, {37}, {45}, {47}, {11}, {5}, {1}},
    {{47}, {33}, {22, R::FireWall}, {23}, {37}, {45}, {11}, {5}, {1}},
    {{37}, {22, R::FireWall}, {23}, {33}, {45}, {47}, {11}, {5}, {1}},
    {{47}, {22, R::FireWall}, {23}, {33}, {45}, {37}, {11}, {5}, {1}},
};
const Pick kWarriorOrders[3][4] = {
    {{25, R::Arm}, {12, R::Arm}, {40, R::Arm}, {39, R::Reuse}},
    {{12, R::Arm}, {25, R::Arm}, {40, R::Arm}, {39, R::Reuse}},
    {{40, R::Arm}, {12, R::Arm}, {25, R::Arm}, {39, R::Reuse}},
};

// The switch of a warrior skill, armed when it is off.
void arm_switch(TBaseObject& hero, int32_t id) {
  // Only ever switches on: a skill already armed is left alone, whereas CastMagic flips the same
  // switches and could turn it off.
  if (id == 12 && !hero.boThrust) TBaseObject::SkillSwitchThrust(&hero, true);
  if (id == 25 && !hero.boHalfMoon) TBaseObject::SkillSwitchHalfMoon(&hero, true);
  if (id == 40 && !hero.boGaleSlash) TBaseObject::SkillSwitchGaleSlash(&hero, true);
}

}  // namespace

TUserMagic* THeroObject::FindMagic(int32_t nMagId) const {
  for (int i = 0; i < MagicList.Count(); ++i)
    if (TUserMagic* magic = MagicList[i]; magic && magic->wMagIdx == nMagId) return magic;
  return nullptr;
}

// The MP must exceed the cost, not just equal it: with a cost of 20, 20 MP is refused and 21
// passes.
bool THeroObject::CanCastMagic(int32_t nMagId) const {
  const TUserMagic* magic = FindMagic(nMagId);
  return magic && WAbility.MP > MagicSpellCost(*magic);
}

// A true answer also claims the use by setting the tick, so this must be the last condition
// tested; asked earlier, a magic then refused for another reason would still have to wait. Ids
// from 60 up have no tick and pass at once.
bool THeroObject::reuse_due(int32_t nMagId) {
  if (nMagId < 0 || nMagId >= kMagicTickCount) return true;
  const int64_t now = GetTickCount();
  if (!passed(now, dwMagicUseTick[nMagId], reuse_delay())) return false;
  dwMagicUseTick[nMagId] = now;
  return true;
}

bool THeroObject::amulet_at_hand(bool boPoison) const { return AmuletAtHand(*this, kAmuletSlot, boPoison); }

// Not a plain query: the choice can arm switches, claim reuse ticks and make the hero its own
// target. 0 means no magic, and is the answer for an unknown job.
int32_t THeroObject::SelectMagic() {
  switch (btJob) {
    case 0: return select_warrior_magic();
    case 1: return select_wizard_magic();
    case 2: return select_taoist_magic();
    default: return 0;
  }
}

int32_t THeroObject::select_warrior_magic() {
  const int64_t now = GetTickCount();
  if (CanCastMagic(26) && !boStrikeFlag7 && passed(now, dwFireSwordTick, kFireSwordRearm) &&
      TBaseObject::AllowFireSword(this))
    return 26;
  // The crowd is counted only when one of its skills could come of it.
  if ((CanCastMagic(41) || CanCastMagic(39) || CanCastMagic(40)) && CountTargetsNear(nCurrX, nCurrY, 2) >= 4) {
    if (CanCastMagic(41) && reuse_due(41)) return 41;
    if (CanCastMagic(39) && reuse_due(39)) return 39;
    if (CanCastMagic(40)) {
      arm_switch(*this, 40);
      return 40;
    }
  }
  const int32_t hp = WAbility.HP;
  // wSkillHP is the HP remembered from an earlier choice, and a loss of more than a fifth of the
  // maximum brings the first castable of 12, 25 and 40. With MaxHP 500 and 450 remembered, 340 HP
  // is a loss of 110 and counts; 350 is a loss of 100 and does not.
  if (wSkillHP > hp && wSkillHP - hp > WAbility.MaxHP / 5) {
    for (const int32_t id : {12, 25, 40}) {
      if (!CanCastMagic(id)) continue;
      arm_switch(*this, id);
      wSkillHP = WAbility.HP;
      return id;
    }
    if (CanCastMagic(39) && reuse_due(39)) return 39;
    wSkillHP = WAbility.HP;
    return 0;
  }
  wSkillHP = WAbility.HP;
  for (const Pick& pick : kWarriorOrders[Random(3)]) {
    if (!CanCastMagic(pick.id)) continue;
    if (pick.rule == R::Reuse && !reuse_due(pick.id)) continue;
    if (pick.rule == R::Arm) arm_switch(*this, pick.id);
    return pick.id;
  }
  return 0;
}

int32_t THeroObject::select_wizard_magic() {
  if (CanCastMagic(31) && wStatusTimeArr[kMagicShieldStatus] == 0) return 31;
  const TBaseObject* target = TargetCret.get();
  const auto takes = [&](const Pick& pick) {
    if (!CanCastMagic(pick.id)) return false;
    switch (pick.rule) {
      case R::FireWall:
        // An event of the fire wall type near the hero rules out another. This is counted before
        // reuse_due, which would otherwise spend the wait for nothing.
        if (EventManager && EventManager->CountEventsNear(this, nCurrX, nCurrY, kFireWallNear, kFireWallEventType) > 0)
          return false;
        return reuse_due(pick.id);
      case R::Tempt:
        if (!target || target->Ability.Level > Ability.Level) return false;
        return reuse_due(pick.id);
      default: return true;
    }
  };
  const auto first_of = [&](const auto& order) -> int32_t {
    for (const Pick& pick : order)
      if (pick.id != 0 && takes(pick)) return pick.id;
    return 0;
  };
  if (CountTargetsNear(nCurrX, nCurrY, 2) >= 2) return first_of(kWizardNearOrders[Random(5)]);
  if (CountTargetsInLine(nTargetX, nTargetY, 3, btDirection) == 1) {
    static constexpr Pick kBolts[] = {{11}, {5}, {1}};
    return first_of(kBolts);
  }
  return first_of(kWizardFarOrders[Random(5)]);
}

int32_t THeroObject::select_taoist_magic() {
  if (WAbility.HP <= WAbility.MaxHP / 2) {
    // The roll favours 2 over 29 two to one, and only the rolled magic is tried: if it cannot be
    // cast, the choice goes on below. The hero becomes its own target, so that the attack that
    // follows casts the heal on itself.
    const int32_t heal = Random(3) < 2 ? 2 : 29;
    if (CanCastMagic(heal)) {
      SetTargetCreat(this);
      return heal;
    }
  }
  if (CanCastMagic(15) && wStatusTimeArr[kDefenceStatus] == 0 && amulet_at_hand(false)) {
    SetTargetCreat(this);
    return 15;
  }
  const TBaseObject* target = TargetCret.get();
  // Poison is considered only when neither poison status runs on the target. If it is at hand but
  // none of the three magics can be cast, the answer is 0 and the magics below are not reached.
  if (target && target->wStatusTimeArr[kGreenPoisonStatus] == 0 && target->wStatusTimeArr[kRedPoisonStatus] == 0 &&
      amulet_at_hand(true)) {
    for (const int32_t id : {38, 6, 13})
      if (CanCastMagic(id)) return id;
    return 0;
  }
  const bool talisman = amulet_at_hand(false);
  if (CanCastMagic(13) && talisman) return 13;
  // The job is checked against 6 because it indexes the timed bonuses; a value of 0 there means
  // that no such bonus is set. As 13 is tried first under the same talisman, 52 comes up only when
  // 13 cannot be cast.
  if (CanCastMagic(52) && talisman && target && target->btJob < kTimedBonusCount &&
      target->wStatusArrValue[target->btJob] == 0)
    return 52;
  if (CanCastMagic(50) && reuse_due(50)) return 50;
  return 0;
}

void THeroObject::ChooseMagic() {
  nSelectMagic = SelectMagic();
  boRangedMagic = FindMagic(nSelectMagic) ? CanKeepDistance() : false;
}

// Reads nSelectMagic, so ChooseMagic has to store the choice first. Jobs 0 and 1 may keep away
// with any magic chosen. The others need a listed magic of job 2 or 99 together with its amulet:
// poison for 6 and 38, the other kind for 13, 16, 17 and 52.
bool THeroObject::CanKeepDistance() const {
  if (nSelectMagic == 0) return false;
  if (btJob == 0 || btJob == 1) return true;
  for (int i = 0; i < MagicList.Count(); ++i) {
    const TUserMagic* magic = MagicList[i];
    if (!magic || !magic->MagicInfo || (magic->MagicInfo->Job != 2 && magic->MagicInfo->Job != 99)) continue;
    const int32_t id = magic->wMagIdx;
    if ((id == 6 || id == 38) && amulet_at_hand(true)) return true;
    if ((id == 13 || id == 16 || id == 17 || id == 52) && amulet_at_hand(false)) return true;
  }
  return false;
}

bool THeroObject::HeroAttack() {
  if (rests()) return false;
  if (!TargetCret.get()) return false;
  const int64_t now = GetTickCount();
  dwTargetFocusTick = now;
  const int32_t interval = btJob == 0   ? Config.nHeroWarrorAttackTime
                           : btJob == 1 ? Config.nHeroWizardAttackTime
                                        : Config.nHeroTaoistAttackTime;
  if (!passed(now, dwHitTick, interval)) return false;
  // The interval is spent before the attack is tried, so an attack that fails still waits the full
  // time.
  dwHitTick = now;
  switch (btJob) {
    case 0: return WarriorAttack();
    case 1: return WizardAttack();
    default: return TaoistAttack();
  }
}

// 39, 41 and the joint magics are cast as spells; 7, 12, 25, 26 and 40 only choose the hit mode of
// a blow. Keeping 12, 25 and 40 out of CastMagic matters, since it would flip off the switches
// that arm_switch has set.
bool THeroObject::WarriorAttack() {
  wHitMode = 0;
  if (TUserMagic* magic = nSelectMagic != 0 ? FindMagic(nSelectMagic) : nullptr) {
    TBaseObject* target = TargetCret.get();
    if (target && (nSelectMagic == 39 || nSelectMagic == 41 || is_joint_magic(nSelectMagic)))
      return CastMagic(magic, target->nCurrX, target, target->nCurrY);
    switch (nSelectMagic) {
      case 7: wHitMode = 3; break;
      case 12: wHitMode = 4; break;
      case 25: wHitMode = 5; break;
      case 26: wHitMode = 7; break;
      case 40: wHitMode = 8; break;
      default: break;
    }
  }
  return AttackTarget();
}

bool THeroObject::WizardAttack() {
  wHitMode = 0;
  TBaseObject* target = TargetCret.get();
  if (TUserMagic* magic = nSelectMagic != 0 ? FindMagic(nSelectMagic) : nullptr; magic && target)
    return CastMagic(magic, target->nCurrX, target, target->nCurrY);
  return AttackTarget();
}

bool THeroObject::TaoistAttack() {
  wHitMode = 0;
  if (nSelectMagic != 0) {
    // The amulet is put on before the cast, poison for 6 and 38 and the other kind for 13 to 19,
    // 52 and 57. A chosen magic that is not in the list, or a lost target, ends in the plain
    // attack.
    if (nSelectMagic == 6 || nSelectMagic == 38) PutOnAmulet(true);
    if ((nSelectMagic >= 13 && nSelectMagic <= 19) || nSelectMagic == 52 || nSelectMagic == 57) PutOnAmulet(false);
    TBaseObject* target = TargetCret.get();
    if (TUserMagic* magic = FindMagic(nSelectMagic); magic && target)
      return CastMagic(magic, target->nCurrX, target, target->nCurrY);
  }
  return AttackTarget();
}

bool THeroObject::AttackTarget() { return AttackAdjacentTarget(*this); }

void THeroObject::PutOnAmulet(bool boPoison) {
  TUserItem* back = nullptr;
  TUserItem* worn = PutAmuletOn(*this, kAmuletSlot, boPoison, [this](TUserItem* item) { return AddItemToBag(item); }, back);
  if (worn) SendItemSwap(kAmuletSlot, kAmuletSlot, back, worn);
}

// True means that the cast was let through, not that it worked: the result of DoSpellEx is
// dropped, and a fire sword that was not allowed also gives true.
bool THeroObject::CastMagic(TUserMagic* UserMagic, int32_t nTargetX, TBaseObject* Target, int32_t nTargetY) {
  if (!UserMagic || !UserMagic->MagicInfo || !boAllowSpell || boDeath) return false;
  if (wStatusTimeArr[kParalysisStatus] > 0 && !Config.boParalyCanSpell) return false;
  const std::string name = UserMagic->MagicInfo->MagName.str();
  if (PEnvir && !PEnvir->MagicAllowed(name)) {
    HeroSysMsgToMaster("当前地图不允许使用："_gbk + name, mcRed, mtNotice);
    return false;
  }
  switch (UserMagic->wMagIdx) {
    case 12:
      if (HasMagic(12)) TBaseObject::SkillSwitchThrust(this, !boThrust);
      break;
    case 25:
      if (HasMagic(25)) TBaseObject::SkillSwitchHalfMoon(this, !boHalfMoon);
      break;
    case 26:
      if (TBaseObject::AllowFireSword(this)) {
        const int32_t cost = MagicSpellCost(*UserMagic);
        if (cost > 0 && WAbility.MP >= cost) {
          ReduceMP(cost);
          HPMPChanged();
        }
      }
      break;
    case 40:
      if (HasMagic(40)) TBaseObject::SkillSwitchGaleSlash(this, !boGaleSlash);
      break;
    case 42:
      if (HasMagic(42)) TBaseObject::SkillSwitchStormSlash(this, !boStormSlash);
      break;
    case 43:
      if (HasMagic(43)) TBaseObject::SkillSwitchSkyPierce(this, !boSkyPierce);
      break;
    default: {
      btDirection = static_cast<uint8_t>(GetNextDirection(nCurrX, nCurrY, nTargetX, nTargetY));
      const int32_t near = is_joint_magic(UserMagic->wMagIdx) ? kJointCastNear : kCastNear;
      // The target may stand away from the cell aimed at. Within 1 cell on both axes, or 6 for a
      // joint magic, the spell follows it; further off, the target is dropped and the spell goes
      // to the bare cell. Aimed at x 100, a target at 101 is followed, one at 102 is lost.
      if (Target && std::abs(Target->nCurrX - nTargetX) <= near && std::abs(Target->nCurrY - nTargetY) <= near) {
        nTargetX = Target->nCurrX;
        nTargetY = Target->nCurrY;
      } else {
        Target = nullptr;
      }
      DoSpellEx(UserMagic, nTargetX, Target, nTargetY);
      break;
    }
  }
  return true;
}

bool THeroObject::DoSpellEx(TUserMagic* UserMagic, int32_t nTargetX, TBaseObject* Target, int32_t nTargetY) {
  if (!UserMagic) return false;
  try {
    if (IsWarrSkill(UserMagic->wMagIdx)) return false;
    const int32_t cost = MagicSpellCost(*UserMagic);
    // The MP is taken before the spell is run and is not given back if DoSpell returns false or
    // throws. Warrior skills are turned away above, before any MP is spent.
    if (cost > 0) {
      if (cost > WAbility.MP) return false;
      ReduceMP(cost);
      HPMPChanged();
    }
    return MagicManager && MagicManager->DoSpell(this, UserMagic, nTargetX, nTargetY, Target);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] THeroObject.DoSpell MagID:" + std::to_string(UserMagic->wMagIdx) +
                   " X:" + std::to_string(nTargetX) + " Y:" + std::to_string(nTargetY));
    MainOutMessage(e.what());
    return false;
  }
}

bool THeroObject::SpellBuffSC(const TUserMagic* UserMagic) {
  if (!UserMagic) return false;
  const int32_t cost = MagicSpellCost(*UserMagic);
  if (cost <= 0 || cost > WAbility.MP) return false;
  const int32_t level = UserMagic->btLevel;
  // At level 3 the roll is 0 to 12, so the time is 9 to 45 seconds; at level 0 it is 0 seconds.
  const int32_t seconds = (Random(level + 10) + level) * level;
  wStatusArrValue[kBuffSC] = static_cast<uint16_t>(2 * LoWord(WAbility.SC));
  dwStatusArrTimeOutTick[kBuffSC] = GetTickCount() + int64_t{seconds} * 1000;
  HeroSysMsgToMaster((SecondEdition() ? std::string("Hero Ability Increased") : "道术增加"_gbk) +
                         std::to_string(wStatusArrValue[kBuffSC]) + "点 "_gbk + std::to_string(seconds) + "秒"_gbk,
                     mcGreen, mtHint);
  // Recalculated after the value and its end time are stored, and before the two messages that
  // tell the master of the hero's abilities.
  RecalcAbility();
  SendMsgToMaster(this, RM_HEROABILITY, 0, 0, 0, 0, "");
  SendMsgToMaster(this, RM_HEROSUBABILITY, 0, 0, 0, 0, "");
  return true;
}
