// What the spell engine asks of one actor: its learned magics, their cost, training and level,
// the cast entry, the tests of the pulling and reviving spells, the area buffs and debuffs, the
// magic shield and the timed drains.
#include <algorithm>
#include <exception>
#include <iterator>
#include <vector>

#include "actors/actor_hooks.h"
#include "actors/base_object.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/message_texts.h"
#include "shared/text_routines.h"

namespace {

constexpr uint16_t kHealthBarMagic = 28;
constexpr int64_t kLevelUpNoticeDelay = 800;
constexpr int kStatusDefence = 9;
constexpr int kStatusMagicDefence = 10;
constexpr int kStatusMagicShield = 11;
constexpr int kBuffSC = 2;
// Indexes wStatusArrValue, while the three kStatus numbers index wStatusTimeArr, so the two uses
// of 9 do not collide.
constexpr int kFirstDrainBuff = 9;

// Clamps instead of wrapping: -5 becomes 0 and 70000 becomes 65535.
uint16_t seconds_word(int32_t nSeconds) { return static_cast<uint16_t>(std::clamp(nSeconds, 0, 65535)); }

bool is_npc_race(uint8_t race) { return race >= 10 && race <= 15; }
bool is_archer_guard_race(uint8_t race) { return race >= 110 && race <= 112; }

// The buff slot a job's power lies in and the word of the line that tells its loss.
struct JobPower {
  // Index into wStatusArrValue and dwStatusArrTimeOutTick.
  int slot;
  const char* lost;  // UTF-8
};
// Indexed by btJob, so the rows must keep the same job order that job_power uses.
constexpr JobPower kJobPowers[] = {{6, "攻击力减少"}, {7, "魔法力减少"}, {8, "道术减少"}};

// The power pair of a job (warrior DC, wizard MC, taoist SC), read by value: the record is packed.
int32_t job_power(const TAbility& a, uint8_t job) { return job == 0 ? a.DC : job == 1 ? a.MC : a.SC; }

}  // namespace

// Returns the actor's own record, not a copy, so changes through the pointer train the real magic.
// Null means the magic is not learned.
TUserMagic* TBaseObject::FindUserMagic(uint16_t wMagId) {
  for (int i = 0; i < MagicList.Count(); ++i)
    if (MagicList[i]->wMagIdx == wMagId) return MagicList[i];
  return nullptr;
}

TUserMagic* TBaseObject::FindUserMagicByName(std::string_view sName) {
  for (int i = 0; i < MagicList.Count(); ++i) {
    TUserMagic* magic = MagicList[i];
    // Records without MagicInfo have no name to compare and are passed over.
    if (magic->MagicInfo && same_text(magic->MagicInfo->MagName.view(), sName)) return magic;
  }
  return nullptr;
}

// Compares at full width, so an id such as 65537 matches nothing, whereas narrowing it to a word
// would make it 1.
bool TBaseObject::HasMagic(int32_t nMagId) const {
  for (int i = 0; i < MagicList.Count(); ++i)
    if (MagicList[i]->wMagIdx == nMagId) return true;
  return false;
}

// Each level adds an equal share of Spell on top of DefSpell. With Spell 20, LevelCount 3 and
// DefSpell 4 the share is 5, so level 1 costs 10 + 4 = 14 and level 3 costs 24. Without MagicInfo
// the cost is 0, which DoSpell takes as free and MagSCUp as a refusal.
int32_t TBaseObject::SpellCost(const TUserMagic& UserMagic) {
  const TMagic* magic = UserMagic.MagicInfo;
  if (!magic) return 0;
  const double per_level = static_cast<double>(magic->Spell) / (magic->LevelCount + 1);
  return static_cast<int32_t>(Round(per_level * (UserMagic.btLevel + 1))) + magic->DefSpell;
}

// A hero's progress goes to its master, with the hero as sender; a hero without a master sends
// nothing.
void TBaseObject::SendMagicTraining(const TUserMagic& UserMagic) {
  if (btRaceServer == RC_HEROOBJECT) {
    if (TBaseObject* master = Master.get())
      master->ReplaceDelayMsg(this, RM_HEROMAGIC_LVEXP, 0, UserMagic.wMagIdx, UserMagic.btLevel, UserMagic.nTranPoint,
                              "", kLevelUpNoticeDelay);
  } else {
    ReplaceDelayMsg(this, RM_MAGIC_LVEXP, 0, UserMagic.wMagIdx, UserMagic.btLevel, UserMagic.nTranPoint, "",
                    kLevelUpNoticeDelay);
  }
}

// Only adds points; spending them on a level is up to CheckMagicLevelUp. The sum is made in 64
// bits and clamped, so tripled points cannot wrap around.
void TBaseObject::TrainSkillPoint(TUserMagic* UserMagic, int32_t nPoint) {
  if (!UserMagic) return;
  const int64_t gained = WornEffects.boFastTrainItem ? 3LL * nPoint : nPoint;
  UserMagic->nTranPoint = static_cast<int32_t>(std::clamp<int64_t>(UserMagic->nTranPoint + gained, INT32_MIN, INT32_MAX));
}

// Raises one level at most per call and keeps the surplus: 130 points against a need of 100 leave
// 30 towards the next level.
bool TBaseObject::CheckMagicLevelUp(TUserMagic* UserMagic) {
  if (!UserMagic || !UserMagic->MagicInfo) return false;
  const TMagic& magic = *UserMagic->MagicInfo;
  // Keeps the index into LTrain between 0 and 3; a level above 3 uses the requirement in entry 0.
  const int level = UserMagic->btLevel > 3 || UserMagic->btLevel > magic.LevelCount ? 0 : UserMagic->btLevel;
  if (UserMagic->btLevel >= magic.LevelCount) return false;
  const int32_t need = magic.LTrain[level];
  if (UserMagic->nTranPoint < need) return false;
  UserMagic->nTranPoint -= need;
  ++UserMagic->btLevel;
  // Follows the subtraction and the increment, so the message carries the new level and the
  // remaining points.
  SendMagicTraining(*UserMagic);
  CheckShowHPMagic(*UserMagic);
  return true;
}

void TBaseObject::CheckShowHPMagic(const TUserMagic& UserMagic) {
  // Whoever knows the health-bar magic well sees the HP of those it heals.
  if (UserMagic.wMagIdx == kHealthBarMagic && UserMagic.btLevel > 1) boSeeHealth = 1;
}

// False covers a null magic, one the engine does not cast this way, too little mana, an exception,
// and whatever the engine itself refuses.
bool TBaseObject::DoSpell(TUserMagic* UserMagic, int32_t nTargetX, int32_t nTargetY, TBaseObject* Target) {
  if (!UserMagic) return false;
  try {
    TSpellEngine* engine = SpellEngine();
    if (!engine || !engine->CastsThroughDoSpell(*UserMagic)) return false;
    const int32_t cost = SpellCost(*UserMagic);
    // The mana is taken before the engine runs and is not given back if the engine returns false.
    // A cost of 0 or less leaves MP alone and sends no update.
    if (cost >= 1) {
      if (WAbility.MP < cost) return false;
      WAbility.MP = static_cast<uint16_t>(WAbility.MP - cost);
      HPMPChanged();
    }
    return engine->DoSpell(this, UserMagic, nTargetX, nTargetY, Target);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject.DoSpell MagID:" + IntToStr(UserMagic->wMagIdx) + " X:" + IntToStr(nTargetX) +
                   " Y:" + IntToStr(nTargetY));
    MainOutMessage(e.what());
    return false;
  }
}

// The level limit is inclusive: with nLevel 40 a target of level 40 passes and one of 41 does not.
bool TBaseObject::CanArrestTarget(int32_t nLevel, TBaseObject* Target) {
  if (!Target || Target == this) return false;
  const uint8_t race = Target->btRaceServer;
  if (is_npc_race(race) || race == RC_GUARD || is_archer_guard_race(race)) return false;
  if (Target->WAbility.Level > nLevel || Target->boGhost || Target->boDeath) return false;
  if (race == RC_PLAYOBJECT) {
    if (!Config.boPullPlayObject) return false;
    // When set, this option refuses targets standing in a safe area; the same test below covers
    // creatures that have a master.
    if (Config.boPullCrossInSafeZone && Target->IsInSafeArea()) return false;
  }
  if (Target->Master.get() && Config.boPullCrossInSafeZone && Target->IsInSafeArea()) return false;
  return true;
}

bool TBaseObject::IsDeadPlayer(const TBaseObject* Target) const {
  return Target && Target != this && Target->btRaceServer == RC_PLAYOBJECT && Target->boDeath;
}

// The caster is told only when the dead player forbids revival; a target that is not a dead player
// fails silently.
bool TBaseObject::CanReviveTarget(TBaseObject* Target) {
  if (!IsDeadPlayer(Target)) return false;
  if (Target->AllowsReAlive()) return true;
  SysMsg("对方禁止复活！！！"_gbk, mcGreen, mtHint);
  return false;
}

// Returns how many living friends were reached, including those whose running buff was already
// longer.
int TBaseObject::MagMakeDefenceArea(int32_t nX, int32_t nY, int32_t nRange, int32_t nSeconds, bool boMagic) {
  std::vector<TBaseObject*> around;
  GetMapBaseObjectsRange(PEnvir, nX, nY, nRange, &around);
  int count = 0;
  for (TBaseObject* actor : around) {
    if (actor->boDeath || actor->boGhost || !IsProperFriend(actor)) continue;
    if (boMagic) actor->MagicDefenceUp(nSeconds);
    else actor->DefenceUp(nSeconds);
    ++count;
  }
  return count;
}

namespace {

// Timed status i for the seconds unless it already runs longer; true when it was set.
bool raise_status(TBaseObject& actor, int i, int32_t nSeconds) {
  const uint16_t seconds = seconds_word(nSeconds);
  // With 100 left, a request for 60 keeps 100 and returns false; an equal time counts as set. The
  // tick restarts in both cases.
  const bool set = actor.wStatusTimeArr[i] <= seconds;
  if (set) actor.wStatusTimeArr[i] = seconds;
  actor.dwStatusArrTick[i] = GetTickCount();
  return set;
}

}  // namespace

bool TBaseObject::DefenceUp(int32_t nSeconds) {
  const bool set = raise_status(*this, kStatusDefence, nSeconds);
  SysMsg(StringIniTexts.sDefenceUpTime.format(nSeconds), mcGreen, mtHint);
  // The timer has to be set before the abilities are recomputed, and they before RM_ABILITY is
  // sent, so that the message announces the new values. These steps run even if a longer buff
  // stayed in place.
  RecalcAbility();
  SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  return set;
}

// Keeps the same order as DefenceUp but uses its own timer, so both defences can run side by side.
bool TBaseObject::MagicDefenceUp(int32_t nSeconds) {
  const bool set = raise_status(*this, kStatusMagicDefence, nSeconds);
  SysMsg(StringIniTexts.sMagDefenceUpTime.format(nSeconds), mcGreen, mtHint);
  RecalcAbility();
  SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  return set;
}

// Handles living enemies in range; which power suffers depends on the target's job, not the
// caster's.
int TBaseObject::MagDebuffArea(int32_t nX, int32_t nY, int32_t nSeconds, int32_t nRange) {
  std::vector<TBaseObject*> around;
  GetMapBaseObjectsRange(PEnvir, nX, nY, nRange, &around);
  int count = 0;
  for (TBaseObject* actor : around) {
    if (actor->boDeath || actor->boGhost || !IsProperTarget(actor)) continue;
    // Counted before the tests below, so the result includes targets of other jobs and those
    // already weakened.
    ++count;
    if (actor->btJob >= std::size(kJobPowers)) continue;
    const JobPower& power = kJobPowers[actor->btJob];
    // A slot in use is left alone, so a repeated cast neither stacks nor prolongs the loss.
    if (actor->wStatusArrValue[power.slot] != 0) continue;
    // The slot is one word: of the packed pair (low value, lowered high value) it keeps the low
    // value.
    const int32_t pair = job_power(actor->WAbility, actor->btJob);
    const uint16_t lowered = static_cast<uint16_t>(HiWord(pair) - (actor->WAbility.Level / 7 + 2));
    actor->wStatusArrValue[power.slot] = LoWord(MakeLong(LoWord(pair), lowered));
    // This is an end time in milliseconds, unlike the seconds in wStatusTimeArr. The widening
    // keeps a long duration from overflowing.
    actor->dwStatusArrTimeOutTick[power.slot] = GetTickCount() + static_cast<int64_t>(nSeconds) * 1000;
    actor->SysMsg(to_gbk(power.lost) + IntToStr(nSeconds) + "秒"_gbk, mcGreen, mtHint);
    actor->RecalcAbility();
    actor->SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  }
  return count;
}

// Tests that the mana suffices but takes none, and refuses a magic whose cost is below 1.
bool TBaseObject::MagSCUp(const TUserMagic* UserMagic) {
  if (!UserMagic) return false;
  const int32_t cost = SpellCost(*UserMagic);
  if (cost < 1 || WAbility.MP < cost) return false;
  const int32_t level = UserMagic->btLevel;
  // At level 3 the roll is 0 to 12, giving (0 + 3) * 3 = 9 up to (12 + 3) * 3 = 45 seconds. At
  // level 0 the duration is 0.
  const int32_t seconds = (Random(level + 10) + level) * level;
  // Overwrites the former end time, even one that lay later.
  dwStatusArrTimeOutTick[kBuffSC] = GetTickCount() + static_cast<int64_t>(seconds) * 1000;
  const uint16_t lowered = static_cast<uint16_t>(HiWord(WAbility.SC) - WAbility.Level / 7 - 2);
  // The slot is one word: it keeps the low word of twice the packed pair.
  const uint32_t doubled = 2u * static_cast<uint32_t>(MakeLong(LoWord(WAbility.SC), lowered));
  wStatusArrValue[kBuffSC] = static_cast<uint16_t>(doubled & 0xFFFF);
  SysMsg("道术增加"_gbk + IntToStr(wStatusArrValue[kBuffSC]) + "点 "_gbk + IntToStr(seconds) + "秒"_gbk, mcGreen,
         mtHint);
  RecalcAbility();
  SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  return true;
}

// nIndex 0 maps to slot 9. A drain already running in the slot is neither replaced nor prolonged.
void TBaseObject::StartTimedDrain(int nIndex, int32_t nSeconds, int32_t nValue) {
  const int slot = kFirstDrainBuff + nIndex;
  // The range tests stand before the array read, so a bad index is turned away without touching
  // the array.
  if (nIndex < 0 || slot >= kStatusCount || wStatusArrValue[slot] != 0) return;
  // A value of 0 or less stores 0, which leaves the slot counting as free for the next call.
  wStatusArrValue[slot] = static_cast<uint16_t>(std::clamp(nValue, 0, 65535));
  dwStatusArrTimeOutTick[slot] = GetTickCount() + static_cast<int64_t>(nSeconds) * 1000;
  dwDrainTick[nIndex] = GetTickCount();  // the first bite a second from now
}

// A running shield is not renewed: the call returns false and leaves its time and level as they
// were.
bool TBaseObject::MagBubbleDefenceUp(uint8_t btLevel, int32_t nSeconds) {
  if (wStatusTimeArr[kStatusMagicShield] != 0) return false;
  wStatusTimeArr[kStatusMagicShield] = seconds_word(nSeconds);
  dwStatusArrTick[kStatusMagicShield] = GetTickCount();
  const int32_t old_status = nCharStatus;
  // Computed after the timer is set so the word can reflect the shield; viewers hear of it only if
  // the word changed.
  nCharStatus = GetCharStatus();
  if (nCharStatus != old_status) StatusChanged();
  boMagicShield = 1;
  btMagicShieldLevel = btLevel;
  return true;
}
