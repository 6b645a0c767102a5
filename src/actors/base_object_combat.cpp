// The physical attack with the warrior's area strikes, the reduction of a hit by the armours,
// the wear that a hit brings to the worn items, and the strike on one cell.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <string>

#include "actors/base_object.h"
#include "actors/directions.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint8_t kUndeadLife = 1;
constexpr int kDressSlot = 0;
constexpr int kBubbleStatus = 11;
constexpr int kArmourPoisonStatus = 1;
constexpr int kStrikePoisonStatus = 5;
constexpr int kTopSkillLevel = 3;
constexpr int64_t kAreaStruckDelay = 500;
constexpr int64_t kStruckDelay = 200;
enum : int { LOG_ITEM_BROKEN = 3 };

// The skill pointers of the warrior's strikes (filled by the ability rebuild).
enum : int { kBasicSword = 0, kPowerHit = 1, kThrust = 2, kHalfMoon = 3, kFireSword = 4, kSweep = 5 };

bool human_like(const TBaseObject& actor) {
  return actor.btRaceServer == RC_PLAYOBJECT || actor.btRaceServer == RC_HEROOBJECT ||
         actor.btRaceServer == RC_PLAYMOSTER;
}

// A hit aimed at an actor misses when its agility roll reaches the attacker's accuracy.
bool misses(const TBaseObject& attacker, const TBaseObject& target) {
  return Random(target.btSpeedPoint) >= attacker.btHitPoint;
}

// What a hit leaves after an armour pair: a roll within the pair is taken off; the undead take
// the attacker's bonus against them; the magic shield scales what is left, and wears.
int32_t reduced_by(TBaseObject& struck, int32_t nArmourPair, const TBaseObject* Attacker, int32_t nDamage) {
  const int32_t low = LoWord(nArmourPair), high = HiWord(nArmourPair);
  const int32_t armour = low + Random(high - low + 1);
  int64_t result = std::max<int64_t>(0, int64_t{nDamage} - armour);
  if (struck.btLifeAttrib == kUndeadLife && Attacker) result += Attacker->AddAbil.UndeadPower;
  if (result > 0 && struck.boMagicShield) {
    result = Round(static_cast<double>(result) / 100.0 * (struck.btMagicShieldLevel + 2) * 8);
    struck.DamageBubbleDefence();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(result, 0, INT32_MAX));
}

// The struck notice a hit leaves on its target: the viewers see it after a delay.
void announce_struck(TBaseObject& target, const TBaseObject& attacker, int32_t nPower, int64_t dwDelay) {
  target.SendDelayedBroadcast(RM_STRUCK, static_cast<uint16_t>(nPower), target.WAbility.HP, target.WAbility.MaxHP,
                              ActorParam(&attacker), "", dwDelay);
}

// A warrior's strike at the first live actor of a cell beside the main target.
void strike_cell(TBaseObject& attacker, int32_t nX, int32_t nY, int32_t nPower) {
  MapActor* found = attacker.PEnvir ? attacker.PEnvir->ActorAt(nX, nY, true) : nullptr;
  TBaseObject* target = found ? found->AsBaseObject() : nullptr;
  if (!target) return;
  if (attacker.btRaceServer != RC_PLAYOBJECT && target->btRaceServer != RC_PLAYOBJECT && attacker.IsInSafeArea() &&
      target->IsInSafeArea())
    return;
  if (!attacker.IsProperTarget(target) || misses(attacker, *target)) return;
  target->TakeDamage(nPower);
  announce_struck(*target, attacker, nPower, kAreaStruckDelay);
  if (target->btRaceServer != RC_PLAYOBJECT)
    target->SendMsg(target, RM_STRUCK, static_cast<uint16_t>(nPower), target->WAbility.HP, target->WAbility.MaxHP,
                    ActorParam(&attacker), "");
  attacker.SetTargetCreat(target);
}

// The cell nSteps away in a direction from the actor.
void cell_toward(const TBaseObject& actor, int nDir, int nSteps, int32_t& nX, int32_t& nY) {
  nX = actor.nCurrX + kDirStepX[nDir] * nSteps;
  nY = actor.nCurrY + kDirStepY[nDir] * nSteps;
}

// The power of an area strike from the main power, by the skill's training.
int32_t skill_power(int32_t nPower, const TUserMagic& skill, int nLevelBase) {
  const int count = skill.MagicInfo ? skill.MagicInfo->LevelCount : 0;
  return static_cast<int32_t>(Round(static_cast<double>(nPower) / (count + nLevelBase) * (skill.btLevel + 2)));
}

// A landed hit trains a skill below its top level once the actor's level reaches the skill's
// need.
bool trains(const TBaseObject& actor, const TUserMagic* skill) {
  return skill && skill->MagicInfo && skill->btLevel < kTopSkillLevel &&
         skill->MagicInfo->NeedL[skill->btLevel] <= actor.WAbility.Level;
}

// Points that do not raise the level are told. The roll of the points is made only for a skill
// that trains.
template <typename Points>
void train_skill(TBaseObject& actor, TUserMagic* skill, Points points) {
  if (!trains(actor, skill)) return;
  actor.TrainSkillPoint(skill, points());
  if (!actor.CheckMagicLevelUp(skill)) actor.SendMagicTraining(*skill);
}

int32_t one_point() { return 1; }
int32_t one_to_three_points() { return Random(3) + 1; }

}  // namespace

bool TBaseObject::_Attack(uint16_t wHitMode, TBaseObject* Target) {
  bool result = false;
  int step = 0;
  try {
    // 1. The power, and the armed strikes.
    int32_t power = GetAttackPower(LoWord(WAbility.DC), HiWord(WAbility.DC) - LoWord(WAbility.DC));
    bool power_hit_trained = false;
    if (wHitMode == 3 && boStrikeFlag3) {
      boStrikeFlag3 = 0;
      power += nHitPlus;
      power_hit_trained = true;
    }
    if (wHitMode == 7 && boStrikeFlag7) {
      boStrikeFlag7 = 0;
      dwFireSwordTick = GetTickCount();
      power += static_cast<int32_t>(Round(power / 100.0 * nHitDouble * 10));
      power_hit_trained = true;
    }
    if (wHitMode == 10) boStrikeFlag10 = 0;
    if (wHitMode == 11) boStrikeFlag11 = 0;

    // 2. The thrust reaches the second cell ahead.
    step = 2;
    const bool warrior_kind = human_like(*this) && PEnvir && IsDirection(btDirection);
    if (wHitMode == 4 && warrior_kind && SkillMagics[kThrust]) {
      int32_t x, y;
      cell_toward(*this, btDirection, 2, x, y);
      const int32_t second = skill_power(power, *SkillMagics[kThrust], 2);
      if (second > 0) strike_cell(*this, x, y, static_cast<int32_t>(Round(second * Config.nSwordLongPowerRate / 100.0)));
      if (Config.boLimitSwordLong && !PEnvir->ActorAt(x, y, true)) wHitMode = 0;
    }

    // 3. The half-moon and the sweep reach the cells around.
    step = 3;
    const bool half_moon = wHitMode == 5 && SkillMagics[kHalfMoon];
    const bool sweep = wHitMode == 8 && SkillMagics[kSweep];
    if (warrior_kind && (half_moon || sweep)) {
      const TUserMagic& skill = *SkillMagics[half_moon ? kHalfMoon : kSweep];
      const int32_t around = skill_power(power, skill, 10);
      const uint8_t* turns = half_moon ? Config.WideAttack : Config.CrsAttack;
      const size_t count = half_moon ? std::size(Config.WideAttack) : std::size(Config.CrsAttack);
      for (size_t i = 0; i < count; ++i) {
        int32_t x, y;
        cell_toward(*this, (btDirection + turns[i]) % kDirectionCount, 1, x, y);
        strike_cell(*this, x, y, around);
      }
    }

    // 5. The main target.
    step = 5;
    int32_t weapon_wear = 0;
    if (Target && IsProperTarget(Target) && !misses(*this, *Target)) {
      power = Target->ArmorReduce(this, power);
      weapon_wear = Random(5) - AddAbil.WeaponStrong + 2;
    } else {
      power = 0;
    }

    // 6. What a landed hit does.
    step = 6;
    if (power > 0) {
      Target->TakeDamage(power);
      announce_struck(*Target, *this, power, kStruckDelay);
      if (WornEffects.boAttackEffectItem && !Target->WornEffects.boParalysisItem &&
          Random(Target->btAntiPoison + Config.nAttackPosionRate) == 0)
        Target->SetPoisoned(kStrikePoisonStatus, Config.nAttackPosionTime, 0);
      if (WornEffects.nAttackBonus > 0) {
        const int64_t drained = int64_t{power} * WornEffects.nAttackBonus / 100;
        if (drained >= 2) ReduceHP(static_cast<int32_t>(-std::min<int64_t>(drained, INT32_MAX)));
      }
      if (btRaceServer == RC_PLAYOBJECT || btRaceServer == RC_HEROOBJECT) {
        train_skill(*this, SkillMagics[kBasicSword], one_to_three_points);
        if (power_hit_trained) train_skill(*this, SkillMagics[kPowerHit], one_to_three_points);
        switch (wHitMode) {
          case 4: train_skill(*this, SkillMagics[kThrust], one_point); break;
          case 5: train_skill(*this, SkillMagics[kHalfMoon], one_point); break;
          case 7: train_skill(*this, SkillMagics[kFireSword], one_point); break;
          case 8: train_skill(*this, SkillMagics[kSweep], one_point); break;
          default: break;
        }
      }
      result = true;
    }

    // 7.
    step = 7;
    if (weapon_wear > 0 && UseItems[kWeaponSlot].wStdIdx != 0) DamageWeapon(weapon_wear);

    // 8. A non-player target always hears of the hit at once, even of a miss.
    step = 8;
    if (Target && Target->btRaceServer != RC_PLAYOBJECT)
      Target->SendMsg(Target, RM_STRUCK, static_cast<uint16_t>(power), Target->WAbility.HP, Target->WAbility.MaxHP,
                      ActorParam(this), "");
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TBaseObject::_Attack Name:= " + sCharName.str() + " Code:=" + std::to_string(step));
    MainOutMessage(e.what());
  }
  return result;
}

void TBaseObject::SendAttackMsg(uint16_t wIdent, uint8_t btDir, int32_t nX, int32_t nY) {
  SendRefMsg(wIdent, btDir, nX, nY, 0, "");
}

int32_t TBaseObject::ArmorReduce(TBaseObject* Attacker, int32_t nDamage) {
  return reduced_by(*this, WAbility.AC, Attacker, nDamage);
}

int32_t TBaseObject::MagicArmorReduce(TBaseObject* Attacker, int32_t nDamage) {
  return reduced_by(*this, WAbility.MAC, Attacker, nDamage);
}

void TBaseObject::DamageBubbleDefence() {
  uint16_t& seconds = wStatusTimeArr[kBubbleStatus];
  if (seconds != 0) seconds = static_cast<uint16_t>(seconds > 3 ? seconds - 3 : 1);
}

void TBaseObject::TakeDamage(int32_t nDamage) {
  if (nDamage <= 0) return;
  int64_t wear = Random(10) + 5;
  int64_t damage = nDamage;
  if (wStatusTimeArr[kArmourPoisonStatus] > 0) {
    const double rate = Config.nPosionDamagarmor / 10.0;
    wear = Round(static_cast<double>(wear) * rate);
    damage = Round(static_cast<double>(damage) * rate);
  }
  bool broke = false;
  auto wear_slot = [&](int slot) {
    TUserItem& item = UseItems[slot];
    const int64_t old_dura = item.Dura;
    const int64_t new_dura = std::max<int64_t>(0, old_dura - wear);
    const uint16_t dura_max = item.DuraMax;
    if (new_dura <= 0) {
      if (btRaceServer == RC_PLAYOBJECT) {
        SendDelItem(&item);
        const TStdItem* std = find_std_item(item.wStdIdx);
        if (std && std->boGameLog)
          AddGameDataLog(GameDataLogLine(LOG_ITEM_BROKEN, sMapName.view(), nCurrX, nCurrY, sCharName.view(),
                                         std->Name.view(), item.MakeIndex, true, "0"));
      }
      item = TUserItem{};
      broke = true;
    } else {
      item.Dura = static_cast<uint16_t>(new_dura);
    }
    if (Round(old_dura / 1000.0) != Round(new_dura / 1000.0))
      SendMsg(this, RM_DURACHANGE, static_cast<uint16_t>(slot), static_cast<int32_t>(new_dura), dura_max, 0, "");
  };
  if (UseItems[kDressSlot].wStdIdx != 0) wear_slot(kDressSlot);
  for (int slot = 0; slot < kUseItemCount; ++slot)
    if (UseItems[slot].wStdIdx != 0 && Random(8) == 0) wear_slot(slot);
  if (broke) {
    RecalcAbility();
    // The looks go out once the broken items are off.
    if (btRaceServer == RC_PLAYOBJECT) FeatureChanged();
  }
  ReduceHP(static_cast<int32_t>(std::min<int64_t>(damage, INT32_MAX)));
}

void TBaseObject::HitTargetCell(TBaseObject* Target, int32_t nPower, int32_t nMagPower) {
  if (!Target || !Target->PEnvir) return;
  const int dir = GetNextDirection(nCurrX, nCurrY, Target->nCurrX, Target->nCurrY);
  if (IsDirection(dir)) btDirection = static_cast<uint8_t>(dir);
  std::vector<MapActor*> here;
  Target->PEnvir->ActorsAt(Target->nCurrX, Target->nCurrY, here, true);
  for (MapActor* found : here) {
    TBaseObject* actor = found->AsBaseObject();
    if (!actor || !IsProperTarget(actor)) continue;
    const int64_t damage = int64_t{actor->ArmorReduce(this, nPower)} + actor->MagicArmorReduce(this, nMagPower);
    if (damage <= 0) continue;
    const auto hit = static_cast<int32_t>(std::min<int64_t>(damage, INT32_MAX));
    actor->TakeDamage(hit);
    announce_struck(*actor, *this, hit, kStruckDelay);
  }
  SendRefMsg(RM_HIT, btDirection, nCurrX, nCurrY, 0, "");
}
